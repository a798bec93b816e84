#pragma once

#include "platform/database/sql_value.h"

namespace smsbot {

// The operator's limit on the age of an event that is still worth a message.
struct recent_hours {
    bool on = false;
    // Now, less the hours.
    QDateTime since;

    static recent_hours read();
    // As a stored setting of that many hours would give, also when it is no number.
    static recent_hours of(bool on, const QString& hours);
    static qint64 hours_in(const QString& hours);

    // :any_age and :since, for a statement that finds due events.
    sql_arguments arguments() const { return {{"any_age", on ? "0" : "1"}, {"since", since}}; }
};

// Whether today has reached a time written as "9", "18:30" or "18:30:00". Any other text means midnight.
bool time_of_day_has_come(const QString& time);

} // namespace smsbot
