#pragma once

#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"

#include <QString>

#include <span>
#include <vector>

namespace smsbot {

// A label of the sentence that says when a kind of message goes out, or the box of one of the kind's fields.
struct condition_part {
    QString name;
    // A label's text.
    QString text;
    // The field that a box shows; 0 for a label.
    int field = 0;
};

// The controls of one kind on the notifications page, by their object names.
struct notification_row {
    const notification_kind& kind;
    QString check_box;
    std::vector<condition_part> condition;
    QString template_box;
    QString picker;
    // The switch of the main loop that follows the check box as it is ticked on the screen, saved or not.
    bool booking_switches::*on_screen = nullptr;
};

struct notification_group {
    QString name;
    QString caption;
    std::vector<notification_row> rows;
};

std::span<const notification_group> notification_groups();

} // namespace smsbot
