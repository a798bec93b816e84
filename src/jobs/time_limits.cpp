#include "jobs/time_limits.h"

#include "app/services/gnv_function.h"
#include "platform/os/clock.h"
#include "platform/text/text.h"

#include <algorithm>

namespace smsbot {
namespace {

constexpr qint64 default_hours = 3;
// A century is as good as no limit, and still a date that SQL Server accepts.
constexpr qint64 max_hours = qint64{100} * 365 * 24;

} // namespace

recent_hours recent_hours::read()
{
    const QDateTime now = current_time();
    if (gnv_function->of_get_mess_parm("auto_hour_open") != "1")
        return {.on = false, .since = now};

    const qint64 stated = to_whole_number(or_empty(gnv_function->of_get_mess_parm("auto_hour")));
    const qint64 hours = stated < 1 ? default_hours : std::min(stated, max_hours);
    return {.on = true, .since = now.addSecs(-hours * 3600)};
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
