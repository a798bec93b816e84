#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace smsbot {

// A leap month carries the number of the month before it.
struct lunar_date {
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(lunar_date, lunar_date) = default;
};

// Converts Gregorian dates from 1900-01-31 to 2051-02-10 to the Chinese lunar calendar.
class uo_gltoll {
public:
    // Nothing for a date outside the table.
    static std::optional<lunar_date> of_lunar_date(QDate solar);
    // The solar date of the first day of a lunar year, and of the day after the table's last year; nothing
    // for any other year.
    static std::optional<QDate> of_new_year(int lunar_year);

    // The lunar date as "yyyy-mm-dd", always valid as a Gregorian date too: a 29th or 30th of the second
    // month becomes the last day of February, and a date outside the table becomes the table's nearest end.
    static QString of_solar_to_lunar(QDate solar);

    // Base-2 digit texts of numbers that are not negative.
    static QString of_pad_zero(const QString& text, qint32 width);
    static qint32 of_bin_to_long(const QString& text);
    static QString of_long_to_bin(qint32 n);
    static QString of_long_to_bin_width(qint32 n, qint32 width);
    static qint32 of_bit_and(qint32 a, qint32 b) { return a & b; }
    static qint32 of_bit_or(qint32 a, qint32 b) { return a | b; }
};

using uo_gl2ll = uo_gltoll;

} // namespace smsbot
