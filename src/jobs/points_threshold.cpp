#include "app/services/edition.h"
#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/member_greeting.h"

namespace smsbot {
namespace {

enum field { threshold = 2, message_template };

} // namespace

void wf_auto_acc_num(const job_context& context)
{
    constexpr auto caption = "积分达标";
    const auto setting = kind_setting::read("acc_num");
    if (!setting.enabled() || !on_restaurant_database())
        return;
    const auto points = setting.number(threshold, caption, "积分");
    if (!points)
        return;

    // Marked by the number, not the text: 1000 and 1000.00 are one threshold.
    const QString period = points->to_text();
    for (const auto& member : SQLCA.select_all("due_points_thresholds",
                                               {{"points", *points}, {"period", period}}, recipient::from))
        greet_member(context, setting, message_template, member, caption, "满积分自动发送", period);
}

} // namespace smsbot
