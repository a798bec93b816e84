#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/member_greeting.h"
#include "jobs/notification_kinds.h"

namespace smsbot {
void wf_auto_acc_num(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().points_threshold);
    if (!setting.enabled())
        return;
    const auto points = setting.number(points_threshold_field::points);
    if (!points)
        return;

    // Marked by the number, not the text: 1000 and 1000.00 are one threshold.
    const QString period = points->to_text();
    for (const auto& member : SQLCA.select_all("due_points_thresholds",
                                               {{"points", *points}, {"period", period}}, recipient::from))
        greet_member(context, setting, member, "满积分自动发送", period);
}

} // namespace smsbot
