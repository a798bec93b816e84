#pragma once

#include "platform/text/decimal.h"

#include <QDateTime>

namespace smsbot {

// A number under a mask such as "0.00", "##.00" or "##,##0": "0" is a digit that is always written, "#" one
// that is written when it counts, and a comma groups the whole part in threes. What follows the last digit is
// copied, and a "%" there makes the number a percentage.
QString format_number(decimal value, QStringView mask);

// A date and time under a mask of yyyy, yy, mm, dd, hh and ss in either letter case. An "mm" after the hours
// or before the seconds is the minutes. An invalid value gives an empty text.
QString format_date_time(const QDateTime& value, QStringView mask = u"yyyy-mm-dd hh:mm:ss");

// Reads "yyyy-mm-dd", alone or followed by a time. Invalid for any other text.
QDateTime parse_date_time(QStringView text);

} // namespace smsbot
