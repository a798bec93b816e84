#pragma once

#include "jobs/delivery.h"

#include <optional>

namespace smsbot {

// Whether the message of a history row may be sent now.
struct send_verdict {
    enum class state {
        due,
        refused,
        // The database could not tell.
        unknown,
    };

    state is = state::due;
    // Why, when refused.
    QString reason;

    static send_verdict refused(const QString& reason) { return {state::refused, reason}; }
    bool operator==(const send_verdict&) const = default;
};

// What the job that wrote a history row asks of a send of that row outside the job: the operator's send by
// hand. Most jobs mark a message handled however its attempt ended, and ask nothing.
class history_source {
public:
    // By the row's source: a job's settings key, or "queue" for a row that another system wrote.
    static const history_source& of(const QString& source);

    virtual ~history_source() = default;

    virtual send_verdict verdict(const QString& cust_no) const;

    // What the job writes when it sends the message itself, where the row's failure has left that unwritten.
    virtual std::optional<handled_mark> mark(const job_context& context, const QString& cust_no) const;
};

} // namespace smsbot
