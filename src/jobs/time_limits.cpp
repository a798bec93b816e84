#include "jobs/time_limits.h"

#include "app/services/plain_settings.h"
#include "platform/os/clock.h"
#include "platform/text/text.h"

#include <algorithm>

namespace smsbot {
namespace {

// A century is as good as no limit, and still a date that SQL Server accepts.
constexpr qint64 max_hours = qint64{100} * 365 * 24;

} // namespace

recent_hours recent_hours::read()
{
    return of(recent_hours_only_setting.read(), recent_hours_setting.stored());
}

recent_hours recent_hours::of(bool on, const QString& hours)
{
    const QDateTime now = current_time();
    if (!on)
        return {.on = false, .since = now};
    return {.on = true, .since = now.addSecs(-hours_in(hours) * 3600)};
}

qint64 recent_hours::hours_in(const QString& hours)
{
    return std::min(recent_hours_setting.parsed(hours).value_or(recent_hours_setting.fallback()), max_hours);
}

bool time_of_day_has_come(const QString& time)
{
    for (const char* form : {"H", "H:m", "H:m:s"}) {
        if (const QTime start = QTime::fromString(QString(time).remove(u' '), form); start.isValid())
            return current_time().time() >= start;
    }
    return true;
}

} // namespace smsbot
