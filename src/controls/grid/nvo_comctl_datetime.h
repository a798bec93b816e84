#pragma once

#include "controls/grid/date_time_picker.h"

#include <QPointer>

namespace smsbot {

// A date and time to the second.
struct system_time {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Drives one date_time_picker, which belongs to its parent and may go at any time. Without one the setters
// answer false and the getters give null values.
class nvo_comctl_datetime {
public:
    // What of_getrange answers: no_picker, or the sum of the limits that are set.
    static constexpr int no_picker = -1;
    static constexpr int has_lower = 1;
    static constexpr int has_upper = 2;

    static QDateTime of_systemtimetodatetime(const system_time& time);
    static system_time of_datetimetosystemtime(const QDateTime& time);

    // Makes a picker unless one is held already. Null without a parent.
    date_time_picker* of_create(QWidget* parent, picker_style style, const QRect& pixels);
    // Destroys the picker held so far, unless it is the same one. A null picker changes nothing.
    void of_attach(date_time_picker* picker);
    bool of_destroy();
    date_time_picker* of_gethandle() const { return il_hwnd; }

    // Null means no date. Fractions of a second are dropped both ways.
    QDateTime of_getdatetime() const;
    bool of_setdatetime(const QDateTime& value);

    // Null means no limit on that side.
    int of_getrange(QDateTime& lower, QDateTime& upper) const;
    bool of_setrange(const QDateTime& lower, const QDateTime& upper);

    bool of_setformat(const QString& format);
    QColor of_getmccolor(calendar_colour part) const;
    bool of_setmccolor(calendar_colour part, QColor colour);

private:
    QPointer<date_time_picker> il_hwnd;
};

} // namespace smsbot
