#include "app/services/nvo_function.h"

#include "app/services/gnv_gvar.h"
#include "app/services/uo_gltoll.h"
#include "platform/os/clock.h"

namespace smsbot {

QString nvo_function::of_get_birthday_where(const nullable_text& days) const
{
    const bool lunar = gnv_gvar->ii_lunar_birthday != 0;
    const QString calendar = QString("And t_rm_vip_info.bth_flag = '%1' ").arg(lunar ? "农历" : "公历");

    bool is_whole = false;
    const qint64 day_count = or_empty(days).toLongLong(&is_whole);
    if (!is_whole)
        return calendar;

    const QString today = lunar ? QString("convert(datetime,'%1 00:00:00',120)")
                                      .arg(uo_gltoll::of_solar_to_lunar(current_time().date()))
                                : "getdate()";
    const QString days_ahead =
        QString("datediff(day,%1,dateadd(year,year(%1)-year(birthday),birthday))").arg(today);
    const QString gap = lunar ? " \t\t\t\t\t " : " \t\t\t\t \t";
    return QString("and (t_rm_vip_info.birthday is not null) and ( %1 <= %2)%3and (%1 >= 0 ) %4")
        .arg(days_ahead, QString::number(day_count), gap, calendar);
}

} // namespace smsbot
