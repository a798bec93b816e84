#pragma once

#include "jobs/delivery.h"

#include <optional>

namespace smsbot {

// What the job that wrote a history row asks of a send of that row outside the job: the operator's send by
// hand. Most jobs mark a message handled however its attempt ended, and ask nothing.
class history_source {
public:
    // By the row's source: a job's settings key, or "queue" for a row that another system wrote.
    static const history_source& of(const QString& source);

    virtual ~history_source() = default;

    // Null while the row's message is due; otherwise why it is not sent. Nothing when the database cannot
    // tell.
    virtual std::optional<nullable_text> refusal(const QString& cust_no) const;

    // What the job writes when it sends the message itself, where the row's failure has left that unwritten.
    virtual std::optional<handled_mark> mark(const job_context& context, const QString& cust_no) const;
};

} // namespace smsbot
