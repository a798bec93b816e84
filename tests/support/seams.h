#pragma once

#include "platform/os/clock.h"
#include "platform/runtime/message_box.h"
#include "platform/text/display_mask.h"

#include <QStringList>

#include <vector>

namespace smsbot::test {

// Takes the place of the operator at every message box.
struct box_recorder {
    std::vector<box_request> shown;
    // The answer to a Yes/No question.
    box_answer answer = box_answer::no;

    // The texts shown since the last call.
    QStringList take_texts()
    {
        QStringList texts;
        for (const box_request& box : std::exchange(shown, {}))
            texts << box.text;
        return texts;
    }

    const decltype(show_box)::replacement replaced = show_box.replace([this](const box_request& box) {
        shown.push_back(box);
        return box.buttons == box_buttons::ok ? box_answer::ok : answer;
    });
};

// A clock that stands still until it is set.
struct stopped_clock {
    QDateTime now = parse_date_time(u"2024-05-20 12:00:00");

    void set(const QString& time) { now = parse_date_time(time); }

    const decltype(current_time)::replacement replaced = current_time.replace([this] { return now; });
};

} // namespace smsbot::test
