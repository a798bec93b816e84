#include "app/services/edition.h"
#include "app/services/sqlca.h"
#include "app/services/uo_gltoll.h"
#include "jobs/jobs.h"
#include "jobs/member_greeting.h"
#include "jobs/time_limits.h"
#include "platform/os/clock.h"

namespace smsbot {
namespace {

enum field { days_ahead = 2, message_template, send_hour };

// Matches a stored birthday of any year.
QString birthday_pattern(int month, int day)
{
    return QString::asprintf("____-%02d-%02d%%", month, day);
}

// A member due a greeting, and the period under which the greeting is marked.
struct birthday {
    recipient member;
    QString period;

    static birthday from(const sql_row& row) { return {recipient::from(row), row.text_or_empty("period")}; }
};

// Apart from the years of solar birthdays, which are bare numbers.
QString lunar_period(int lunar_year)
{
    return "农历" + QString::number(lunar_year);
}

// Solar birthdays are marked by the year of `today`, lunar ones by the lunar year of `day`.
std::vector<birthday> members_born_on(QDate day, QDate today)
{
    if (!day.isValid())
        return {};
    const auto lunar = uo_gl2ll::of_lunar_date(day);
    return SQLCA.select_all(
        "due_birthdays",
        {{"solar", "公历"},
         {"solar_day", birthday_pattern(day.month(), day.day())},
         {"year", QString::number(today.year())},
         {"lunar", "农历"},
         {"lunar_day", lunar ? sql_value(birthday_pattern(lunar->month, lunar->day)) : sql_value()},
         {"lunar_year", lunar ? sql_value(lunar_period(lunar->year)) : sql_value()},
         {"today", today.startOfDay()}},
        birthday::from);
}

} // namespace

void wf_auto_vip(const job_context& context)
{
    const auto setting = kind_setting::read("vip");
    if (!setting.enabled() || !on_restaurant_database() || !setting.has_field(days_ahead))
        return;
    const QDate today = current_time().date();
    if (!time_of_day_has_come(setting.field(send_hour)))
        return;

    for (const auto& [member, period] :
         members_born_on(today.addDays(to_whole_number(setting.field(days_ahead))), today))
        greet_member(context, setting, message_template, member, "会员生日自动发送短信", period);
}

} // namespace smsbot
