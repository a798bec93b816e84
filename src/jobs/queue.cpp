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

    static stored_message from(const sql_row& row)
    {
        const QString source = row.text_or_empty("source");
        return {.flow_id = row.number_or_zero("flow_id").to_whole(),
                .source = source,
                .queued = source == "queue",
                .mess = row.text("mess"),
                .group_no = row.text("group_no"),
                .cust_no = row.text("cust_no"),
                .mobile = row.text_or_empty("mobile")};
    }

    // A job may write to several numbers at once; a queued row goes to one mobile number.
    bool has_usable_number() const
    {
        return queued ? mobile.size() == 11 && mobile.startsWith(u'1') : !is_blank(mobile);
    }
};

nullable_text text_of(const job_context& context, const stored_message& row)
{
    // A job's row holds a finished text, in which a "#" belongs to somebody's name.
    const nullable_text text = row.queued ? f_ms_mess_build(row.mess, row.group_no, row.cust_no) : row.mess;
    return text && text->endsWith(u']') ? text : context.sign(text);
}

bool save_outcome(const stored_message& row, const QDateTime& time, const send_outcome& outcome)
{
    if (outcome.sent())
        return SQLCA.execute("mark_sent", {{"flow_id", row.flow_id}, {"send_date", time}});
    return SQLCA.execute(
        "mark_failed",
        {{"flow_id", row.flow_id}, {"error", outcome.failure}, {"in_doubt", outcome.in_doubt ? "1" : "0"}});
}

send_outcome send(const job_context& context, const stored_message& row)
{
    const QDateTime time = current_time();
    const QString cust_no = row.cust_no.value_or(QString());
    const auto mark = history_source::of(row.source).mark(context, cust_no);
    return attempt(cust_no, row.mobile, text_of(context, row), [&](const send_outcome& outcome) {
        return save_outcome(row, time, outcome) && (!mark || mark->write_after(outcome));
    });
}

// Recorded, so that the row goes behind those that have never failed.
send_outcome refuse(const stored_message& row, const QString& reason = "手机号码不正确，未发送。")
{
    const send_outcome refused{reason};
    commit_record([&] { return save_outcome(row, current_time(), refused); });
    return refused;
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
    const auto read = [&](qsizetype count) {
        sql_arguments arguments = window;
        arguments.push_back({"end", current_time()});
        arguments.push_back({"rows", count});
        return SQLCA.select_all("dw_ms_send_hotel", arguments, stored_message::from);
    };
    auto rows = read(rows_per_run);
    if (rows.empty() || !gateway_is_set_up())
        return;

    // The statement leaves out the rows without a usable number, as far as the database can tell. Those that
    // it counts otherwise than we do are refused without taking a place, so more rows are read until a
    // hundred usable ones have had their turn. A refusal moves a row back in the order, hence the set.
    QSet<qint64> seen;
    qsizetype tried = 0;
    for (qsizetype asked = rows_per_run;;) {
        for (const auto& row : rows) {
            if (seen.contains(row.flow_id))
                continue;
            seen.insert(row.flow_id);
            if (!row.has_usable_number()) {
                refuse(row);
                continue;
            }
            send(context, row);
            if (++tried == rows_per_run)
                return;
        }
        if (std::ssize(rows) < asked)
            return;
        // Holds every row seen that is still due, and at least as many new ones as there are places left.
        asked = std::max(2 * asked, seen.size() + rows_per_run - tried);
        rows = read(asked);
    }
}

hand_send send_by_hand(const job_context& context, qint64 flow_id)
{
    const auto row = SQLCA.select_one("unsent_message", {{"flow_id", flow_id}}, stored_message::from);
    if (!row)
        return {};
    switch (const send_verdict verdict =
                history_source::of(row->source).verdict(row->cust_no.value_or(QString()));
            verdict.is) {
    case send_verdict::state::unknown:
        return {.undecided = true};
    case send_verdict::state::refused:
        return {refuse(*row, verdict.reason)};
    case send_verdict::state::due:
        break;
    }
    return {row->has_usable_number() ? send(context, *row) : refuse(*row)};
}

} // namespace smsbot
