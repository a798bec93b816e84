#include "platform/text/decimal.h"

#include <algorithm>
#include <limits>

namespace smsbot {

std::optional<decimal> decimal::parse(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);

    short exponent = 0;
    if (const qsizetype e = text.indexOf(u'e', 0, Qt::CaseInsensitive); e >= 0) {
        bool ok = false;
        exponent = text.sliced(e + 1).toShort(&ok);
        if (!ok)
            return std::nullopt;
        text = text.first(e);
    }

    const qsizetype point = text.indexOf(u'.');
    const qsizetype digit_count = text.size() - (point >= 0 ? 1 : 0);
    if (digit_count == 0)
        return std::nullopt;

    constexpr wide limit = power_of_ten(max_digits);
    // How many more digits, written or implied zeros, lie at or above the smallest unit.
    qsizetype wanted = (point >= 0 ? point : text.size()) + exponent + scale;
    wide units = 0;
    for (qsizetype i = 0; i < text.size() || wanted > 0; ++i) {
        if (i == point)
            continue;
        const int digit = i < text.size() ? text[i].unicode() - u'0' : 0;
        if (digit < 0 || digit > 9)
            return std::nullopt;
        if (wanted > 0)
            units = units * 10 + digit;
        else if (wanted == 0 && digit >= 5)
            ++units;
        if (units >= limit)
            return std::nullopt;
        --wanted;
    }
    return from_units(negative ? -units : units);
}

QString decimal::to_fixed(int places) const
{
    const int kept = std::clamp(places, 0, scale);
    const wide step = power_of_ten(scale - kept);
    wide rest = ((units_ < 0 ? -units_ : units_) + step / 2) / step;
    const bool negative = units_ < 0 && rest != 0;

    QString text;
    for (; rest != 0 || text.size() <= kept; rest /= 10)
        text.prepend(QChar(u'0' + static_cast<int>(rest % 10)));
    if (kept > 0)
        text.insert(text.size() - kept, u'.').append(QString(places - kept, u'0'));
    return negative ? u'-' + text : text;
}

QString decimal::to_text() const
{
    QString text = to_fixed(scale);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

qint64 decimal::to_whole() const
{
    using range = std::numeric_limits<qint64>;
    return static_cast<qint64>(std::clamp<wide>(units_ / units_per_one, range::min(), range::max()));
}

decimal operator*(decimal a, int factor)
{
    if (factor == 0)
        return 0;
    const decimal::wide bound = decimal::power_of_ten(decimal::max_digits) / qAbs(qint64{factor});
    return decimal::from_units(std::clamp(a.units_, -bound, bound) * factor);
}

decimal to_decimal(QStringView text)
{
    return decimal::parse(text).value_or(0);
}

qint64 to_whole_number(QStringView text)
{
    return to_decimal(text).to_whole();
}

} // namespace smsbot
