#include "jobs/queue.h"

#include "app/services/globals.h"
#include "jobs/jobs.h"
#include "jobs/low_balance.h"
#include "jobs/time_limits.h"
#include "messaging/f_ms_mess_build.h"
#include "messaging/gateway_settings.h"
#include "platform/os/clock.h"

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
    return attempt(row.mobile, text_of(context, row), [&](const send_outcome& outcome) {
        // The low-balance job tries a failed reminder again, and would send this one a second time. One that
        // may have gone out counts as sent.
        const bool reminded_by_hand = (outcome.sent() || outcome.in_doubt) && row.source == "card_little";
        return save_outcome(row, time, outcome) &&
               (!reminded_by_hand || mark_card_little_reminded(context, row.cust_no.value_or(QString())));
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
    if (gateway_setting(gateway_parameter::address).isEmpty()) {
        tell_operator("请输入连接网址参数！");
        return false;
    }
    if (gateway_setting(gateway_parameter::user).isEmpty()) {
        tell_operator("请输入连接网址用户！");
        return false;
    }
    return true;
}

void wf_send_queue(const job_context& context)
{
    if (!on_restaurant_database())
        return;

    const auto window = recent_hours::read();
    const auto rows = SQLCA.select_all(
        window.on ? "dw_ms_send_hotel_hour" : "dw_ms_send_hotel",
        {{"start", window.since}, {"end", current_time()}, {"rows", rows_per_run}}, stored_message::from);
    if (rows.empty() || !gateway_is_set_up())
        return;

    // The statement has left out the rows without a usable number, as far as the database can tell. One that
    // it counts otherwise than we do would hold its place at the head of the queue for ever.
    for (const auto& row : rows) {
        if (row.has_usable_number())
            send(context, row);
        else
            refuse(row);
    }
}

std::optional<send_outcome> send_by_hand(const job_context& context, qint64 flow_id)
{
    const auto row = SQLCA.select_one("unsent_message", {{"flow_id", flow_id}}, stored_message::from);
    if (!row)
        return std::nullopt;
    // The low-balance job leaves a failure row at every tick on which the gateway refuses, so one reminder
    // may stand here many times over.
    if (row->source == "card_little") {
        const auto reminded = card_little_reminded(row->cust_no.value_or(QString()));
        if (!reminded)
            return std::nullopt;
        if (*reminded)
            return refuse(*row, "该会员已收到余额提醒，未重复发送。");
    }
    return row->has_usable_number() ? send(context, *row) : refuse(*row);
}

} // namespace smsbot
