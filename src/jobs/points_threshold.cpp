#include "app/services/edition.h"
#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {
namespace {

enum field { threshold = 2, message_template };

} // namespace

void wf_auto_acc_num(const job_context& context)
{
    const auto setting = kind_setting::read("acc_num");
    if (!setting.enabled() || !on_restaurant_database())
        return;

    // Marked by the number, not the text: 1000 and 1000.00 are one threshold.
    const decimal points = to_decimal(setting.field(threshold));
    const QString period = points.to_text();
    for (const auto& member : SQLCA.select_all("due_points_thresholds",
                                               {{"points", points}, {"period", period}}, recipient::from)) {
        if (context.holds(member.status))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = member.cust_no,
                 .mobile = member.mobile,
                 .text = context.sign(
                     f_ms_mess_build(setting.field(message_template), type_code::member, member.cust_no)),
                 .memo = "满积分自动发送"},
                marker_row(context, setting.key(), member.cust_no, period));
    }
}

} // namespace smsbot
