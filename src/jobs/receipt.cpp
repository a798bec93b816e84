#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "jobs/time_limits.h"
#include "messaging/f_ms_mess_build.h"
#include "platform/text/display_mask.h"

namespace smsbot {
namespace {

struct sale {
    qint64 key;
    QString cust_no;
    QString mobile;
    std::optional<decimal> amount;
    decimal points_earned;
    decimal points_held;
    QDateTime time;
    // The member's fields, as the placeholders would read them.
    placeholder_rows already_read;

    static sale from(const sql_row& row)
    {
        return {.key = row.number_or_zero("flow_id").to_whole(),
                .cust_no = row.text_or_empty("cust_no"),
                .mobile = row.text_or_empty("mobile"),
                .amount = row.number("amount"),
                .points_earned = row.number_or_zero("points_earned"),
                .points_held = row.number_or_zero("points"),
                .time = row.date_time("oper_time"),
                .already_read = {{"member", row}}};
    }
};

nullable_text receipt_text(const kind_setting& setting, const sale& event)
{
    if (auto own = own_text(setting, type_code::member, event.cust_no, QString::number(event.key),
                            event.already_read))
        return *own;

    constexpr QStringView figure = u"###,##0.00";
    QString text = "您本次的消费金额为：" + format_number(event.amount.value_or(0), figure);
    if (event.points_earned != 0) {
        text += "，本次消费积分：" + format_number(event.points_earned, figure) + "分,您目前的剩余积分为" +
                event.points_held.to_text();
    }
    return text + ",谢谢您对本店的支持,欢迎您下次光临";
}

} // namespace

void wf_auto_consumer(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().receipt);
    if (!setting.enabled())
        return;
    const auto minimum = setting.number(receipt_field::minimum_amount);
    if (!minimum)
        return;

    for (const auto& event : SQLCA.select_all("due_receipts", recent_hours::read().arguments(), sale::from)) {
        const handled_mark handled = flag_row("flag_sale", event.key);
        if (event.amount && *event.amount < *minimum) {
            dismiss(handled);
            continue;
        }
        const nullable_text text = receipt_text(setting, event);
        if (!setting.has_words(text))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = event.cust_no,
                 .mobile = event.mobile,
                 .text = context.sign(text),
                 .event_time = event.time},
                handled);
    }
}

} // namespace smsbot
