#pragma once

// What every job does with a message that is due.

#include "jobs/attempt.h"
#include "jobs/job_context.h"
#include "jobs/kind_setting.h"
#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/text/text.h"

namespace smsbot {

// A message and its history row.
struct notification {
    // The job's settings key.
    QString source;
    // The member's number, or the booking's.
    QString cust_no;
    QString mobile;
    nullable_text text;
    // Names the kind for whoever reads the history.
    nullable_text memo;
    nullable_text detail;
    // When given, the history row is dated by the event and not by the attempt.
    QDateTime event_time;
};

// The write that keeps a message from being due again, and the write that takes it back.
struct handled_mark {
    QString statement;
    sql_arguments arguments;
    QString undo_statement;
    sql_arguments undo_arguments;
    // A definite failure leaves the message due.
    bool retry_after_failure = false;

    // Uncommitted, as are the others. False when the write fails.
    bool write() const;
    bool take_back() const;
    // For a message that was not claimed, so that no mark stands yet.
    bool write_after(const send_outcome& outcome) const;
    bool leaves_due(const send_outcome& outcome) const
    {
        return retry_after_failure && !outcome.sent() && !outcome.in_doubt;
    }
};

// Sets sms_flag on the row that the message is about; the statement takes the flag.
handled_mark flag_row(const QString& statement, const sql_value& key);

// A row in t_ms_marker: this member has had this kind of message for this year, day or threshold.
handled_mark marker_row(const job_context& context, const QString& kind, const QString& cust_no,
                        const QString& period);

// Sends the message. Its history row and its mark are claimed together before the request, and the row is
// settled after it. See attempt() for the errors.
void deliver(const notification& message, const handled_mark& mark);

// Marks a row that is to get no message.
void dismiss(const handled_mark& mark);

// A member who is due a message for what the member is, not for an event.
struct recipient {
    QString cust_no;
    QString mobile;
    nullable_text status;

    static recipient from(const sql_row& row);
};

} // namespace smsbot
