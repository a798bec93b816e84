#pragma once

#include "jobs/number_form.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace smsbot {

// Where a kind's job sends.
enum class sent_on {
    every_edition,
    // The store's and the head office's.
    restaurant_databases,
    hotel,
};

// Where the notifications page lets the operator change a kind.
enum class set_on {
    every_edition,
    // Shown on every edition and changed only at head office, whose setting the stores send by.
    head_office,
    // Only on the editions that do not send it: on the restaurant databases the row keeps its picker and its
    // absence note, and the job sends by the setting as it was stored.
    off_restaurant_databases,
    // Not at head office, which takes no bookings.
    off_head_office,
    // No page of this program has a row for it.
    no_page,
};

// A field of a kind's stored setting, after the switch in field 1.
struct kind_field {
    int position = 0;
    // What the field is for; it names the field's box to the operator.
    QString label;
    // What the box holds before a setting is loaded.
    QString initial;
    // Nothing for a field that holds a text.
    std::optional<number_form> form = number_form::decimal;
};

// The statement that counts the events from before a time that a kind's job would still text.
struct old_events_query {
    QString statement;
    // The field whose amount the statement takes as :minimum, 0 for none.
    int minimum_field = 0;
};

// One kind of notification: its stored setting, what it is called, where it is sent and the texts that it
// suggests.
struct notification_kind {
    QString key;
    QString caption;
    // Its fields besides the switch and the template, each shown in a box of its own.
    std::vector<kind_field> fields;
    // The field of the operator's template, 0 for a kind without one.
    int template_field = 2;
    QString default_text;
    // Empty where the hotel edition has no text of its own.
    QString hotel_default_text;
    // Without one, a blank template would send the signature alone.
    bool has_built_in_text = true;
    // The code of the kind among the events of its table, given to statements as :kind.
    QString event_code;
    // For a kind that texts past events.
    std::optional<old_events_query> old_events;
    sent_on sent = sent_on::restaurant_databases;
    set_on set = set_on::every_edition;
    // What the page says where the row is not offered; without one the row is hidden.
    QString absence_note;

    const kind_field& field(int position) const;
    bool is_sent_here() const;
    // Whether the notifications page shows the row on this edition.
    bool is_offered_here() const;
    // What ticking the kind puts into an empty template on this edition.
    QString default_text_here() const;
};

// The fields that a job reads besides the template, by their position in the stored setting.
namespace birthday_field {
enum : int { days_ahead = 2, message_template, send_hour };
} // namespace birthday_field
namespace points_threshold_field {
enum : int { points = 2, message_template };
} // namespace points_threshold_field
namespace low_balance_field {
enum : int { balance = 2, message_template };
} // namespace low_balance_field
namespace receipt_field {
enum : int { minimum_amount = 2, message_template };
} // namespace receipt_field
namespace daily_report_field {
enum : int { hour = 2, minute, owner_mobile };
} // namespace daily_report_field

// Every kind, once. The members are in the order in which the jobs run.
struct notification_kinds {
    notification_kind birthday;
    notification_kind points_threshold;
    notification_kind upgrade;
    notification_kind daily_report;
    notification_kind low_balance;
    notification_kind table_booking;
    notification_kind banquet_booking;
    notification_kind top_up;
    notification_kind welcome;
    notification_kind card_payment;
    notification_kind points_for_gift;
    notification_kind points_to_balance;
    notification_kind points_as_cash;
    notification_kind receipt;
    notification_kind room_booking;
    notification_kind agreement_charge;

    static constexpr std::size_t count = 16;
    std::array<const notification_kind*, count> all() const;
};

// all() lists each member, so a kind added to the struct must be counted and listed there.
static_assert(sizeof(notification_kinds) == notification_kinds::count * sizeof(notification_kind));

const notification_kinds& kinds();

} // namespace smsbot
