#pragma once

#include "jobs/jobs.h"
#include "mainwindow/pages/number_form.h"

#include <QString>

#include <span>
#include <vector>

namespace smsbot {

// A label or a number box in the sentence that says when a kind of message goes out.
struct condition_part {
    QString name;
    // A label's text, or what a box is for.
    QString text;
    // The field of the setting that a box shows; 0 for a label.
    int field = 0;
    QString initial;
    number_form form = number_form::decimal;
};

// Which editions let the operator set a kind of notification.
enum class offered {
    everywhere,
    // Shown everywhere, and changed only at head office: a store has it set there, and no other edition sends
    // it.
    at_head_office,
    // Not on the restaurant databases, where the row keeps only its picker and the absence note.
    off_restaurant_databases,
    // Not at head office, which takes no bookings.
    off_head_office,
};

// One row of the notification page: its setting, its controls and its default texts.
struct notification_kind {
    QString key;
    QString caption;
    QString check_box;
    std::vector<condition_part> condition;
    QString template_box;
    int template_field = 2;
    QString picker;
    QString default_text;
    // Empty where the hotel edition has no text of its own.
    QString hotel_default_text;
    // Without one, a blank template would send the signature alone.
    bool has_built_in_text = true;
    // The statement that counts the events from before a time that the kind's job would still text; empty
    // for a kind that texts no past events.
    QString old_events;
    // Given to that statement as :kind.
    QString event_code;
    offered where = offered::everywhere;
    // What the row says where the kind is not offered, under the name "st_" and the key.
    QString absence_note;
    // The switch of the main loop that follows the check box as it is ticked on the screen, saved or not.
    bool booking_switches::*on_screen = nullptr;
};

struct notification_group {
    QString name;
    QString caption;
    std::vector<notification_kind> kinds;
};

std::span<const notification_group> notification_groups();

} // namespace smsbot
