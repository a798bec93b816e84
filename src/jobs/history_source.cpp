#include "jobs/history_source.h"

#include "jobs/low_balance.h"
#include "jobs/notification_kinds.h"

#include <utility>

namespace smsbot {

const history_source& history_source::of(const QString& source)
{
    static const history_source asks_nothing;
    const std::pair<const notification_kind&, const history_source*> own_rules[]{
        {kinds().low_balance, &low_balance_history()},
    };
    for (const auto& [kind, rules] : own_rules)
        if (kind.key == source)
            return *rules;
    return asks_nothing;
}

send_verdict history_source::verdict(const QString& /*cust_no*/) const
{
    return {};
}

std::optional<handled_mark> history_source::mark(const job_context& /*context*/,
                                                 const QString& /*cust_no*/) const
{
    return std::nullopt;
}

} // namespace smsbot
