#include "controls/grid/nvo_comctl_datetime.h"

namespace smsbot {
namespace {

QDateTime whole_seconds(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return nvo_comctl_datetime::of_systemtimetodatetime(nvo_comctl_datetime::of_datetimetosystemtime(time));
}

} // namespace

QDateTime nvo_comctl_datetime::of_systemtimetodatetime(const system_time& time)
{
    return {QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
}

system_time nvo_comctl_datetime::of_datetimetosystemtime(const QDateTime& time)
{
    const QDate day = time.date();
    const QTime clock = time.time();
    return {day.year(), day.month(), day.day(), clock.hour(), clock.minute(), clock.second()};
}

date_time_picker* nvo_comctl_datetime::of_create(QWidget* parent, picker_style style, const QRect& pixels)
{
    if (!il_hwnd && parent) {
        il_hwnd = new date_time_picker(style, parent);
        il_hwnd->setGeometry(pixels);
        il_hwnd->show();
    }
    return il_hwnd;
}

void nvo_comctl_datetime::of_attach(date_time_picker* picker)
{
    if (!picker || picker == il_hwnd)
        return;
    of_destroy();
    il_hwnd = picker;
}

bool nvo_comctl_datetime::of_destroy()
{
    delete il_hwnd;
    return true;
}

QDateTime nvo_comctl_datetime::of_getdatetime() const
{
    return il_hwnd ? whole_seconds(il_hwnd->value()) : QDateTime();
}

bool nvo_comctl_datetime::of_setdatetime(const QDateTime& value)
{
    return il_hwnd && il_hwnd->set_value(whole_seconds(value));
}

int nvo_comctl_datetime::of_getrange(QDateTime& lower, QDateTime& upper) const
{
    if (!il_hwnd) {
        lower = upper = {};
        return no_picker;
    }
    lower = il_hwnd->lower_limit();
    upper = il_hwnd->upper_limit();
    return (lower.isValid() ? has_lower : 0) | (upper.isValid() ? has_upper : 0);
}

bool nvo_comctl_datetime::of_setrange(const QDateTime& lower, const QDateTime& upper)
{
    return il_hwnd && il_hwnd->set_range(whole_seconds(lower), whole_seconds(upper));
}

bool nvo_comctl_datetime::of_setformat(const QString& format)
{
    return il_hwnd && il_hwnd->set_format(format);
}

QColor nvo_comctl_datetime::of_getmccolor(calendar_colour part) const
{
    return il_hwnd ? il_hwnd->colour(part) : QColor();
}

bool nvo_comctl_datetime::of_setmccolor(calendar_colour part, QColor colour)
{
    return il_hwnd && il_hwnd->set_colour(part, colour);
}

} // namespace smsbot
