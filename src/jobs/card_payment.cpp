#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/time_limits.h"
#include "messaging/f_get_dec_restv5.h"
#include "platform/text/display_mask.h"

namespace smsbot {
namespace {

constexpr auto charge_card = "3";

struct payment {
    QString key;
    QString cust_no;
    QString mobile;
    decimal amount;
    // The balance of a stored-value card, or the remaining credit of a charge card.
    nullable_text stored_remainder;
    nullable_text card_kind;
    QDateTime time;

    static payment from(const sql_row& row)
    {
        return {.key = row.text_or_empty("flow_no"),
                .cust_no = row.text_or_empty("cust_no"),
                .mobile = row.text_or_empty("mobile"),
                .amount = row.number_or_zero("amount"),
                .stored_remainder = row.text("balance_text"),
                .card_kind = row.text("card_kind"),
                .time = row.date_time("oper_time")};
    }
};

QString payment_text(const payment& event)
{
    constexpr QStringView money = u"###,##0.00";
    const QString text = event.card_kind == charge_card ? "您本次使用挂账卡付款金额为%1,您的卡还可挂账额为%2"
                                                        : "您本次使用储值卡付款金额为%1,您的卡内余额为%2";
    return text.arg(format_number(event.amount, money),
                    format_number(f_get_dec_restv5(event.stored_remainder).value_or(0), money)) +
           ",谢谢您对本店的支持,欢迎您下次光临.";
}

} // namespace

void wf_auto_savecard_pay(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().card_payment);
    if (!setting.enabled())
        return;

    for (const auto& event :
         SQLCA.select_all("due_card_payments", recent_hours::read().arguments(), payment::from)) {
        deliver({.source = setting.key(),
                 .cust_no = event.cust_no,
                 .mobile = event.mobile,
                 .text = context.sign(payment_text(event)),
                 .event_time = event.time},
                flag_row("flag_card_payment", event.key));
    }
}

} // namespace smsbot
