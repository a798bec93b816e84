#include "jobs/queue.h"

#include "app/services/edition.h"
#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "jobs/history_source.h"
#include "jobs/jobs.h"
#include "jobs/time_limits.h"
#include "messaging/f_ms_mess_build.h"
#include "messaging/gateway_settings.h"
#include "platform/database/sql_row.h"
#include "platform/os/clock.h"
#include "platform/text/text.h"

#include <QSet>

#include <algorithm>

namespace smsbot {
namespace {

constexpr int rows_per_run = 100;

struct stored_message {
    qint64 flow_id;
    // "queue" when another system wrote the row; otherwise the settings key of the job that failed to send
    // it.
    QString source;
    bool queued;
    nullable_text mess;
    nullable_text group_no;
    nullable_text cust_no;
    QString mobile;
    // As the last attempt left them.
    nullable_text error;
    bool in_doubt;

    static stored_message from(const sql_row& row)
    {
        const QString source = row.text_or_empty("source");
        return {.flow_id = row.number_or_zero("flow_id").to_whole(),
                .source = source,
                .queued = source == "queue",
                .mess = row.text("mess"),
                .group_no = row.text("group_no"),
                .cust_no = row.text("cust_no"),
                .mobile = row.text_or_empty("mobile"),
                .error = row.text("error"),
                .in_doubt = row.text("in_doubt") == "1"};
    }

    // Null while the row may go out. A job may write to several numbers at once; a queued row goes to one
    // mobile number.
    nullable_text why_unsendable() const
    {
        if (queued ? mobile.size() != 11 || !mobile.startsWith(u'1') : is_blank(mobile))
            return "手机号码不正确，未发送。";
        // Otherwise it would go out as the bare signature.
        if (queued && (!mess || is_blank(*mess)))
            return "短信内容为空，未发送。";
        return std::nullopt;
    }
};

nullable_text text_of(const job_context& context, const stored_message& row)
{
    // A job's row holds a finished text, in which a "#" belongs to somebody's name.
    const nullable_text text = row.queued ? f_ms_mess_build(row.mess, row.group_no, row.cust_no) : row.mess;
    return text && text->endsWith(u']') ? text : context.sign(text);
}

// The row itself is the record. A doubt that an earlier attempt left is never lifted by a later failure, and
// the reason that says so stays: that request may still have gone out.
class queued_row final : public message_record {
public:
    queued_row(stored_message row, std::optional<handled_mark> mark)
        : row_(std::move(row)), mark_(std::move(mark)), time_(current_time())
    {
    }

    bool claim() override
    {
        claimed_ = true;
        return SQLCA.execute("claim_message", {{"flow_id", row_.flow_id}, {"error", outcome_unknown}}) &&
               (!mark_ || mark_->write());
    }

    bool settle(const std::optional<send_outcome>& outcome) override
    {
        if (!outcome) {
            return SQLCA.execute("put_back_message", {{"flow_id", row_.flow_id},
                                                      {"error", row_.error},
                                                      {"in_doubt", row_.in_doubt ? "1" : "0"}}) &&
                   (!mark_ || mark_->take_back());
        }
        return saved(*outcome) && (!mark_ || (claimed_ ? !mark_->leaves_due(*outcome) || mark_->take_back()
                                                       : mark_->write_after(*outcome)));
    }

    bool saved(const send_outcome& outcome) const
    {
        if (outcome.sent()) {
            return SQLCA.execute(
                "mark_sent",
                {{"flow_id", row_.flow_id}, {"send_date", time_}, {"error", row_.error}, {"in_doubt", "0"}});
        }
        const bool doubted = row_.in_doubt || outcome.in_doubt;
        return SQLCA.execute("mark_failed", {{"flow_id", row_.flow_id},
                                             {"error", row_.in_doubt ? row_.error : outcome.failure},
                                             {"in_doubt", doubted ? "1" : "0"},
                                             {"unsendable", outcome.unsendable ? "1" : "0"}});
    }

private:
    stored_message row_;
    std::optional<handled_mark> mark_;
    QDateTime time_;
    bool claimed_ = false;
};

send_outcome send(const job_context& context, const stored_message& row)
{
    const QString cust_no = row.cust_no.value_or(QString());
    return attempt(cust_no, row.mobile, text_of(context, row),
                   std::make_shared<queued_row>(row, history_source::of(row.source).mark(context, cust_no)));
}

send_outcome unsendable(const QString& reason)
{
    return {.failure = reason, .unsendable = true};
}

// Settled at once, together, so that a row which can never go out costs nothing at later ticks.
void settle_unsendable(const std::vector<std::pair<stored_message, QString>>& rows)
{
    if (rows.empty())
        return;
    commit_record([&] {
        return std::ranges::all_of(rows, [](const auto& each) {
            return queued_row(each.first, std::nullopt).settle(unsendable(each.second));
        });
    });
}

} // namespace

bool gateway_is_set_up()
{
    const std::optional<account_part> missing = gateway_account::read().missing();
    if (missing)
        tell_operator(missing->request);
    return !missing;
}

void wf_send_queue(const job_context& context)
{
    if (!on_restaurant_database())
        return;

    const sql_arguments window = recent_hours::read().arguments();
    const auto read = [&] {
        sql_arguments arguments = window;
        arguments.push_back({"end", current_time()});
        arguments.push_back({"rows", rows_per_run});
        return SQLCA.select_all("dw_ms_send_hotel", arguments, stored_message::from);
    };
    auto rows = read();
    if (rows.empty() || !gateway_is_set_up())
        return;

    // The statement leaves out the rows without a usable number as far as the database can tell, and the rows
    // settled as unsendable. Those that it counts otherwise than we do are settled here and take no place, so
    // more rows are read until a hundred have had their turn. A failed row stays due, hence the set.
    QSet<qint64> seen;
    qsizetype tried = 0;
    for (;;) {
        std::vector<std::pair<stored_message, QString>> refused;
        std::vector<const stored_message*> to_send;
        for (const auto& row : rows) {
            if (seen.contains(row.flow_id))
                continue;
            seen.insert(row.flow_id);
            if (const nullable_text reason = row.why_unsendable())
                refused.emplace_back(row, *reason);
            else
                to_send.push_back(&row);
        }
        settle_unsendable(refused);
        for (const stored_message* row : to_send) {
            if (!send(context, *row).unsendable && ++tried == rows_per_run)
                return;
        }
        // A read holds the failed rows tried so far, behind or among as many others as there are places left.
        if (std::ssize(rows) < rows_per_run || (refused.empty() && to_send.empty()))
            return;
        rows = read();
    }
}

hand_send send_by_hand(const job_context& context, qint64 flow_id, bool doubt_accepted)
{
    const auto row = SQLCA.select_one("unsent_message", {{"flow_id", flow_id}}, stored_message::from);
    if (!row || (row->in_doubt && !doubt_accepted))
        return {};
    // What an earlier round left unwritten is part of what the verdict reads.
    sending_round round;
    const send_verdict verdict = history_source::of(row->source).verdict(row->cust_no.value_or(QString()));
    if (verdict.is == send_verdict::state::unknown)
        return {.undecided = true};
    const nullable_text reason =
        verdict.is == send_verdict::state::refused ? verdict.reason : row->why_unsendable();
    if (!reason) {
        const send_outcome outcome = send(context, *row);
        round.end();
        return {outcome};
    }
    settle_unsendable({{*row, *reason}});
    return {unsendable(*reason)};
}

} // namespace smsbot
