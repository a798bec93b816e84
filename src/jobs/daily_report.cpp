#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/time_limits.h"
#include "platform/os/clock.h"

namespace smsbot {
namespace {

// False as well when the markers cannot be read.
bool is_known_unreported(const QString& day)
{
    return SQLCA.select_one("count_daily_reports", {{"day", day}},
                            [](const sql_row& row) { return row.number_or_zero("reports"); }) == 0;
}

// Null when the sales cannot be read: a report with branches missing would pass for a true one.
nullable_text sales_by_branch(QDate day)
{
    QString text;
    const bool complete = SQLCA.for_each_row(
        "branch_sales", {{"start", day.startOfDay()}, {"end", day.addDays(1).startOfDay()}},
        [&](const sql_row& row) {
            text += row.text_or_empty("branch_name") + "销售额:" + row.number_or_zero("amount").to_text();
        });
    return complete ? nullable_text(text) : std::nullopt;
}

} // namespace

void wf_auto_daysum(const job_context& context)
{
    using namespace daily_report_field;
    const auto setting = kind_setting::read(kinds().daily_report);
    if (!setting.enabled() || !setting.is_set(owner_mobile))
        return;
    // An empty box is the hour's or the day's start.
    const auto from_hour = setting.number(hour);
    const auto from_minute = setting.number(minute);
    if (!from_hour || !from_minute)
        return;

    // Taken before the time is tested, so that a tick across midnight cannot report on the new, empty day.
    const QDate today = current_time().date();
    const QString day = today.toString(Qt::ISODate);
    if (!time_of_day_has_come(from_hour->to_text() + u':' + from_minute->to_text()) ||
        !is_known_unreported(day))
        return;

    if (const nullable_text sales = sales_by_branch(today)) {
        deliver({.source = setting.key(),
                 .mobile = setting.field(owner_mobile),
                 .text = context.sign(day + "各店销售额:" + *sales)},
                marker_row(context, setting.key(), "", day));
    }
}

} // namespace smsbot
