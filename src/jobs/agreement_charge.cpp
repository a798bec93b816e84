#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "messaging/f_ms_mess_build.h"
#include "platform/text/display_mask.h"

namespace smsbot {
namespace {

struct charge {
    QString key;
    QString reference;
    QString mobile;
    nullable_text detail;
    decimal amount;

    static charge from(const sql_row& row)
    {
        return {.key = row.text_or_empty("flow_no"),
                .reference = row.text_or_empty("ref_no"),
                .mobile = row.text_or_empty("mobile"),
                .detail = row.text("detail"),
                .amount = row.number_or_zero("amount")};
    }
};

} // namespace

void wf_auto_ht_xorder(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().agreement_charge);
    if (!setting.enabled())
        return;

    for (const auto& event :
         SQLCA.select_all("due_agreement_charges", {{"branch_no", gnv_gvar->is_branch_no}}, charge::from)) {
        const auto own = own_text(setting, type_code::agreement_customer, event.key);
        if (own && !setting.has_words(*own))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = event.reference,
                 .mobile = event.mobile,
                 .text = hotel_text(context, own,
                                    "您本次使用协议客户付款金额为:" + format_number(event.amount, u"###.00") +
                                        ",谢谢您对本店的支持,欢迎您下次光临!"),
                 .memo = "挂协议客户帐",
                 .detail = event.detail},
                flag_row("flag_agreement_charge", event.key));
    }
}

} // namespace smsbot
