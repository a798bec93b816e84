#pragma once

#include "platform/runtime/seam.h"

#include <QString>

#include <chrono>

namespace smsbot {

enum class box_icon { information, exclamation, stop_sign, question };
enum class box_buttons { ok, yes_no };
enum class box_answer { ok, yes, no };

struct box_request {
    QString title;
    QString text;
    box_icon icon = box_icon::information;
    box_buttons buttons = box_buttons::ok;
    bool beep = false;
    // False for a box that only tells: the caller goes on at once. Said while work waits beneath, a box that
    // waited for the operator would hold that work until it is closed.
    bool waits_for_answer = true;
};

// Shows a box and waits for the answer. The application points it at real windows; until then the text goes
// to the log and a question is answered with No.
extern seam<box_answer(const box_request&)> show_box;

// Shows a box for as long as the attempt, made every pause, fails, and answers true once it has succeeded;
// false when the operator gave up first. The box does not wait for the operator: the program may run
// unattended. Until the application points it at a real window the text goes to the log.
extern seam<bool(const box_request&, std::chrono::milliseconds pause, const std::function<bool()>& attempt)>
    show_box_while;

void message_box(const QString& title, const QString& text, box_icon icon = box_icon::information);

// Asks a Yes/No question with No preselected.
bool confirm(const QString& title, const QString& text, box_icon icon = box_icon::question);

} // namespace smsbot
