#include "jobs/delivery.h"

#include "app/services/sqlca.h"
#include "platform/os/clock.h"
#include "platform/text/gbk.h"

namespace smsbot {
namespace {

// A character that GBK lacks reaches the phone as "?", and the history should say so.
nullable_text as_sent(const nullable_text& text)
{
    return text ? nullable_text(from_gbk(to_gbk(*text))) : std::nullopt;
}

bool insert_history(const notification& message, const send_outcome& outcome)
{
    return SQLCA.execute("insert_history",
                         {{"source", message.source},
                          {"cust_no", message.cust_no},
                          {"mobile", message.mobile},
                          {"mess", as_sent(message.text)},
                          {"memo", message.memo},
                          {"detail", message.detail},
                          {"region", outcome.sent() ? "1" : "0"},
                          {"send_date", message.event_time.isValid() ? message.event_time : current_time()},
                          {"error", outcome.failure},
                          {"failures", outcome.sent() ? 0 : 1},
                          {"in_doubt", outcome.in_doubt ? "1" : "0"}});
}

} // namespace

handled_mark flag_row(const QString& statement, const sql_value& key)
{
    return {statement, {{"key", key}}};
}

handled_mark marker_row(const job_context& context, const QString& kind, const QString& cust_no,
                        const QString& period)
{
    return {"insert_marker",
            {{"kind", kind}, {"cust_no", cust_no}, {"period", period}, {"stock_no", context.stock_no}}};
}

bool handled_mark::write_after(const send_outcome& outcome) const
{
    const bool stays_due = retry_after_failure && !outcome.sent() && !outcome.in_doubt;
    return stays_due || SQLCA.execute(statement, arguments);
}

void deliver(const notification& message, const handled_mark& mark)
{
    attempt(message.cust_no, message.mobile, message.text, [&](const send_outcome& outcome) {
        return insert_history(message, outcome) && mark.write_after(outcome);
    });
}

void dismiss(const handled_mark& mark)
{
    commit_record([&] { return SQLCA.execute(mark.statement, mark.arguments); });
}

recipient recipient::from(const sql_row& row)
{
    return {row.text_or_empty("cust_no"), row.text_or_empty("mobile"), row.text("status")};
}

} // namespace smsbot
