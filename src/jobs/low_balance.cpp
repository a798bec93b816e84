#include "jobs/low_balance.h"

#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "messaging/f_get_dec_restv5.h"
#include "messaging/f_ms_mess_build.h"
#include "platform/text/display_mask.h"

namespace smsbot {
namespace {

enum field { threshold = 2, message_template };

struct card {
    recipient holder;
    decimal balance;
};

// Balances are stored in a form that the database cannot compare, so every card not yet reminded is read.
std::vector<card> cards_below(const QString& threshold_text)
{
    const decimal limit = to_decimal(threshold_text);
    std::vector<card> low;
    SQLCA.for_each_row("unreminded_cards", {{"period", threshold_text}}, [&](const sql_row& row) {
        if (const auto balance = f_get_dec_restv5(row.text("balance_text")); balance && *balance < limit)
            low.push_back({recipient::from(row), *balance});
    });
    return low;
}

nullable_text reminder_text(const kind_setting& setting, const card& low)
{
    if (setting.is_set(message_template))
        return f_ms_mess_build(setting.field(message_template), type_code::member, low.holder.cust_no);
    return "您目前的卡内余额为" + format_number(low.balance, u"###,##0.00") +
           ",为了不影响您正常使用,请尽快充值,谢谢.";
}

} // namespace

bool mark_card_little_reminded(const job_context& context, const QString& cust_no)
{
    const auto setting = kind_setting::read("card_little");
    return SQLCA.execute("insert_marker_once", {{"kind", setting.key()},
                                                {"cust_no", cust_no},
                                                {"period", setting.field(threshold)},
                                                {"stock_no", context.stock_no}});
}

std::optional<bool> card_little_reminded(const QString& cust_no)
{
    const auto setting = kind_setting::read("card_little");
    bool reminded = false;
    const bool read = SQLCA.for_each_row(
        "card_little_reminders", {{"period", setting.field(threshold)}, {"cust_no", cust_no}},
        [&](const sql_row& row) { reminded = row.number_or_zero("reminders") > 0; });
    return read ? std::optional(reminded) : std::nullopt;
}

void wf_auto_card_little(const job_context& context)
{
    const auto setting = kind_setting::read("card_little");
    if (!setting.enabled() || !on_restaurant_database())
        return;

    for (const card& low : cards_below(setting.field(threshold))) {
        if (context.holds(low.holder.status))
            continue;
        handled_mark reminded =
            marker_row(context, setting.key(), low.holder.cust_no, setting.field(threshold));
        reminded.retry_after_failure = true;
        deliver({.source = setting.key(),
                 .cust_no = low.holder.cust_no,
                 .mobile = low.holder.mobile,
                 .text = context.sign(reminder_text(setting, low)),
                 .memo = "储值卡余额提醒自动发送"},
                reminded);
    }
}

} // namespace smsbot
