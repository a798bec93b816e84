#include "app/services/sqlca.h"
#include "app/services/uo_gltoll.h"
#include "jobs/jobs.h"
#include "jobs/member_greeting.h"
#include "jobs/notification_kinds.h"
#include "jobs/time_limits.h"
#include "platform/os/clock.h"

namespace smsbot {
namespace {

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

// The birthdays that the year lacks, met on the last day of their month instead: 02-29 in a common year, and
// a lunar 30th in a month of 29 days.
sql_value solar_last_day(QDate day)
{
    const bool lacks_29 = day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year());
    return lacks_29 ? sql_value(birthday_pattern(2, 29)) : sql_value();
}

sql_value lunar_last_day(const lunar_date& lunar, QDate day)
{
    const auto next = uo_gl2ll::of_lunar_date(day.addDays(1));
    const bool lacks_30 = lunar.day == 29 && next && next->day == 1;
    return lacks_30 ? sql_value(birthday_pattern(lunar.month, 30)) : sql_value();
}

// For a day outside the calendar's table they are all null, and no lunar birthday is met.
sql_arguments lunar_arguments(QDate day)
{
    const auto lunar = uo_gl2ll::of_lunar_date(day);
    if (!lunar) {
        sql_arguments nulls;
        for (const char* name :
             {"lunar_day", "lunar_last_day", "lunar_year", "first_solar_year", "second_solar_year",
              "lunar_year_begins", "second_solar_year_begins", "lunar_year_ends"})
            nulls.push_back({name, sql_value()});
        return nulls;
    }
    // Within the table, so both ends are known.
    const QDate begins = *uo_gl2ll::of_new_year(lunar->year);
    const QDate ends = *uo_gl2ll::of_new_year(lunar->year + 1);
    return {{"lunar_day", birthday_pattern(lunar->month, lunar->day)},
            {"lunar_last_day", lunar_last_day(*lunar, day)},
            {"lunar_year", lunar_period(lunar->year)},
            {"first_solar_year", QString::number(begins.year())},
            {"second_solar_year", QString::number(begins.year() + 1)},
            {"lunar_year_begins", begins.startOfDay()},
            {"second_solar_year_begins", QDate(begins.year() + 1, 1, 1).startOfDay()},
            {"lunar_year_ends", ends.startOfDay()}};
}

// Solar birthdays are marked by the year of `today`, lunar ones by the lunar year of `day`.
std::vector<birthday> members_born_on(QDate day, QDate today)
{
    if (!day.isValid())
        return {};
    sql_arguments arguments{{"solar", "公历"},
                            {"solar_day", birthday_pattern(day.month(), day.day())},
                            {"solar_last_day", solar_last_day(day)},
                            {"year", QString::number(today.year())},
                            {"lunar", "农历"}};
    std::ranges::move(lunar_arguments(day), std::back_inserter(arguments));
    return SQLCA.select_all("due_birthdays", arguments, birthday::from);
}

} // namespace

void wf_auto_vip(const job_context& context)
{
    using namespace birthday_field;
    const auto setting = kind_setting::read(kinds().birthday);
    if (!setting.enabled() || !setting.has_field(days_ahead))
        return;
    const auto days = setting.number(days_ahead);
    const auto hour = setting.number(send_hour);
    if (!days || !hour)
        return;
    const QDate today = current_time().date();
    if (!time_of_day_has_come(setting.field(send_hour)))
        return;

    for (const auto& [member, period] : members_born_on(today.addDays(days->to_whole()), today))
        greet_member(context, setting, member, "会员生日自动发送短信", period);
}

} // namespace smsbot
