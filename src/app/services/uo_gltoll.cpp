#include "app/services/uo_gltoll.h"

#include <algorithm>
#include <array>

namespace smsbot {
namespace {

constexpr int first_year = 1900;
const QDate first_day(1900, 1, 31);
const QDate last_day(2051, 2, 10);

// Bits 15 to 4: months 1 to 12 have 30 days, not 29. Bits 3 to 0: the month that a leap month follows, or 0.
// Bit 16: that leap month has 30 days.
constexpr std::array<qint32, 151> lunar_years{
    0x04BD8, 0x04AE0, 0x0A570, 0x054D5, 0x0D260, 0x0D950, 0x16554, 0x056A0, 0x09AD0, 0x055D2, // 1900
    0x04AE0, 0x0A5B6, 0x0A4D0, 0x0D250, 0x1D255, 0x0B540, 0x0D6A0, 0x0ADA2, 0x095B0, 0x14977, // 1910
    0x04970, 0x0A4B0, 0x0B4B5, 0x06A50, 0x06D40, 0x1AB54, 0x02B60, 0x09570, 0x052F2, 0x04970, // 1920
    0x06566, 0x0D4A0, 0x0EA50, 0x06E95, 0x05AD0, 0x02B60, 0x186E3, 0x092E0, 0x1C8D7, 0x0C950, // 1930
    0x0D4A0, 0x1D8A6, 0x0B550, 0x056A0, 0x1A5B4, 0x025D0, 0x092D0, 0x0D2B2, 0x0A950, 0x0B557, // 1940
    0x06CA0, 0x0B550, 0x15355, 0x04DA0, 0x0A5B0, 0x14573, 0x052B0, 0x0A9A8, 0x0E950, 0x06AA0, // 1950
    0x0AEA6, 0x0AB50, 0x04B60, 0x0AAE4, 0x0A570, 0x05260, 0x0F263, 0x0D950, 0x05B57, 0x056A0, // 1960
    0x096D0, 0x04DD5, 0x04AD0, 0x0A4D0, 0x0D4D4, 0x0D250, 0x0D558, 0x0B540, 0x0B6A0, 0x195A6, // 1970
    0x095B0, 0x049B0, 0x0A974, 0x0A4B0, 0x0B27A, 0x06A50, 0x06D40, 0x0AF46, 0x0AB60, 0x09570, // 1980
    0x04AF5, 0x04970, 0x064B0, 0x074A3, 0x0EA50, 0x06B58, 0x05AC0, 0x0AB60, 0x096D5, 0x092E0, // 1990
    0x0C960, 0x0D954, 0x0D4A0, 0x0DA50, 0x07552, 0x056A0, 0x0ABB7, 0x025D0, 0x092D0, 0x0CAB5, // 2000
    0x0A950, 0x0B4A0, 0x0BAA4, 0x0AD50, 0x055D9, 0x04BA0, 0x0A5B0, 0x15176, 0x052B0, 0x0A930, // 2010
    0x07954, 0x06AA0, 0x0AD50, 0x05B52, 0x04B60, 0x0A6E6, 0x0A4E0, 0x0D260, 0x0EA65, 0x0D530, // 2020
    0x05AA0, 0x076A3, 0x096D0, 0x04AFB, 0x04AD0, 0x0A4D0, 0x1D0B6, 0x0D250, 0x0D520, 0x0DD45, // 2030
    0x0B5A0, 0x056D0, 0x055B2, 0x049B0, 0x0A577, 0x0A4B0, 0x0AA50, 0x1B255, 0x06D20, 0x0ADA0, // 2040
    0x14B63,                                                                                  // 2050
};

constexpr qint32 long_leap_month_bit = 0x10000;
constexpr qint32 leap_month_mask = 0xF;

int month_length(qint32 year, qint32 bit)
{
    return (year & bit) != 0 ? 30 : 29;
}

int year_length(qint32 year)
{
    int days = (year & leap_month_mask) != 0 ? month_length(year, long_leap_month_bit) : 0;
    for (int month = 1; month <= 12; ++month)
        days += month_length(year, long_leap_month_bit >> month);
    return days;
}

} // namespace

std::optional<QDate> uo_gltoll::of_new_year(int lunar_year)
{
    const auto years = static_cast<int>(lunar_years.size());
    if (lunar_year < first_year || lunar_year > first_year + years)
        return std::nullopt;
    QDate day = first_day;
    for (int year = first_year; year < lunar_year; ++year)
        day = day.addDays(year_length(lunar_years.at(year - first_year)));
    return day;
}

std::optional<lunar_date> uo_gltoll::of_lunar_date(QDate solar)
{
    if (!solar.isValid() || solar < first_day || solar > last_day)
        return std::nullopt;

    auto day = static_cast<int>(first_day.daysTo(solar)) + 1;
    for (int year = first_year;; ++year) {
        const qint32 entry = lunar_years.at(year - first_year);
        for (int month = 1; month <= 12; ++month) {
            const int ordinary = month_length(entry, long_leap_month_bit >> month);
            const int leap =
                month == (entry & leap_month_mask) ? month_length(entry, long_leap_month_bit) : 0;
            if (day <= ordinary + leap)
                return lunar_date{year, month, day <= ordinary ? day : day - ordinary};
            day -= ordinary + leap;
        }
    }
}

QString uo_gltoll::of_solar_to_lunar(QDate solar)
{
    const lunar_date lunar = *of_lunar_date(std::clamp(solar, first_day, last_day));
    const int days_in_month = QDate(lunar.year, lunar.month, 1).daysInMonth();
    return QDate(lunar.year, lunar.month, std::min(lunar.day, days_in_month)).toString(Qt::ISODate);
}

QString uo_gltoll::of_pad_zero(const QString& text, qint32 width)
{
    return text.rightJustified(width, u'0').right(std::max(width, 0));
}

qint32 uo_gltoll::of_bin_to_long(const QString& text)
{
    return text.toInt(nullptr, 2);
}

QString uo_gltoll::of_long_to_bin(qint32 n)
{
    return QString::number(n, 2).rightJustified(2, u'0');
}

QString uo_gltoll::of_long_to_bin_width(qint32 n, qint32 width)
{
    return of_pad_zero(of_long_to_bin(n), width);
}

} // namespace smsbot
