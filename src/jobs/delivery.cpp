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

sql_arguments history_values(const notification& message, const send_outcome& outcome)
{
    return {{"source", message.source},
            {"cust_no", message.cust_no},
            {"mobile", message.mobile},
            {"mess", as_sent(message.text)},
            {"memo", message.memo},
            {"detail", message.detail},
            {"region", outcome.sent() ? "1" : "0"},
            {"send_date", message.event_time.isValid() ? message.event_time : current_time()},
            {"error", outcome.failure},
            {"failures", outcome.sent() ? 0 : 1},
            {"in_doubt", outcome.in_doubt ? "1" : "0"}};
}

bool insert_history(const notification& message, const send_outcome& outcome)
{
    return SQLCA.execute("insert_history", history_values(message, outcome));
}

// The row that a job writes for its message, claimed as in doubt before the request.
class history_row final : public message_record {
public:
    history_row(notification message, handled_mark mark)
        : message_(std::move(message)), mark_(std::move(mark))
    {
    }

    bool claim() override
    {
        flow_id_ =
            SQLCA.insert_named_with_key("insert_history", history_values(message_, {outcome_unknown, true}));
        return flow_id_ && mark_.write();
    }

    bool settle(const std::optional<send_outcome>& outcome) override
    {
        if (!flow_id_)
            return insert_history(message_, *outcome) && mark_.write_after(*outcome);
        if (!outcome)
            return SQLCA.execute("take_back_history", {{"flow_id", *flow_id_}}) && mark_.take_back();
        return SQLCA.execute("settle_history", {{"flow_id", *flow_id_},
                                                {"region", outcome->sent() ? "1" : "0"},
                                                {"error", outcome->failure},
                                                {"failures", outcome->sent() ? 0 : 1},
                                                {"in_doubt", outcome->in_doubt ? "1" : "0"}}) &&
               (!mark_.leaves_due(*outcome) || mark_.take_back());
    }

private:
    notification message_;
    handled_mark mark_;
    std::optional<qint64> flow_id_;
};

} // namespace

handled_mark flag_row(const QString& statement, const sql_value& key)
{
    return {.statement = statement,
            .arguments = {{"key", key}, {"flag", "1"}},
            .undo_statement = statement,
            .undo_arguments = {{"key", key}, {"flag", "0"}}};
}

handled_mark marker_row(const job_context& context, const QString& kind, const QString& cust_no,
                        const QString& period)
{
    const sql_arguments marker{
        {"kind", kind}, {"cust_no", cust_no}, {"period", period}, {"stock_no", context.stock_no}};
    return {.statement = "insert_marker",
            .arguments = marker,
            .undo_statement = "delete_marker",
            .undo_arguments = marker};
}

bool handled_mark::write() const
{
    return SQLCA.execute(statement, arguments);
}

bool handled_mark::take_back() const
{
    return SQLCA.execute(undo_statement, undo_arguments);
}

bool handled_mark::write_after(const send_outcome& outcome) const
{
    return leaves_due(outcome) || write();
}

void deliver(const notification& message, const handled_mark& mark)
{
    attempt(message.cust_no, message.mobile, message.text, std::make_shared<history_row>(message, mark));
}

void dismiss(const handled_mark& mark)
{
    commit_record([&] { return mark.write(); });
}

recipient recipient::from(const sql_row& row)
{
    return {row.text_or_empty("cust_no"), row.text_or_empty("mobile"), row.text("status")};
}

} // namespace smsbot
