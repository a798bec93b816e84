#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "jobs/time_limits.h"
#include "messaging/f_get_dec_restv5.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {
namespace {

struct top_up {
    qint64 key;
    QString cust_no;
    QString mobile;
    QString name;
    decimal amount;
    nullable_text stored_balance;
    QDateTime time;
    // The member's fields and the top-up itself, as the placeholders would read them.
    placeholder_rows already_read;

    static top_up from(const sql_row& row)
    {
        return {.key = row.number_or_zero("flow_id").to_whole(),
                .cust_no = row.text_or_empty("cust_no"),
                .mobile = row.text_or_empty("mobile"),
                .name = row.text_or_empty("cust_name"),
                .amount = row.number_or_zero("amount"),
                .stored_balance = row.text("balance_text"),
                .time = row.date_time("oper_time"),
                .already_read = {{"member", row}, {"top_up", row}}};
    }
};

nullable_text top_up_text(const kind_setting& setting, const top_up& event)
{
    const decimal balance = f_get_dec_restv5(event.stored_balance).value_or(0);
    if (balance != 0) {
        if (auto own = own_text(setting, type_code::member, event.cust_no, QString::number(event.key),
                                event.already_read))
            return *own;
    }
    return "尊敬的" + event.name + ":您本次充值金额为" + event.amount.to_text() + ",您目前的卡内余额为" +
           balance.to_text() + ",谢谢您对本店的支持.";
}

} // namespace

void wf_auto_card_save(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().top_up);
    if (!setting.enabled())
        return;

    for (const auto& event :
         SQLCA.select_all("due_top_ups", recent_hours::read().arguments(), top_up::from)) {
        const nullable_text text = top_up_text(setting, event);
        if (!setting.has_words(text))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = event.cust_no,
                 .mobile = event.mobile,
                 .text = context.sign(text),
                 .memo = "会员充值自动发送",
                 .event_time = event.time},
                flag_row("flag_top_up", event.key));
    }
}

} // namespace smsbot
