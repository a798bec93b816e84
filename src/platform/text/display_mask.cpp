#include "platform/text/display_mask.h"

#include <algorithm>

namespace smsbot {

QString format_number(decimal value, QStringView mask)
{
    const qsizetype digits_end = std::max(mask.lastIndexOf(u'0'), mask.lastIndexOf(u'#')) + 1;
    const QString suffix = digits_end > 0 ? mask.sliced(digits_end).toString() : QString();
    if (suffix.contains(u'%'))
        value = value * 100;

    const qsizetype point = mask.indexOf(u'.');
    const QStringView whole_mask = point < 0 ? mask : mask.first(point);
    const QStringView fraction_mask = point < 0 ? QStringView() : mask.sliced(point + 1);

    const auto places = static_cast<int>(fraction_mask.count(u'0') + fraction_mask.count(u'#'));
    QString digits = value.to_fixed(places);
    const QString sign = digits.startsWith(u'-') ? "-" : "";
    digits.remove(0, sign.size());

    QString whole = digits.section(u'.', 0, 0);
    if (whole == "0")
        whole.clear();
    whole = whole.rightJustified(whole_mask.count(u'0'), u'0');
    if (whole_mask.contains(u',')) {
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    }

    QString fraction = digits.right(places);
    while (fraction.size() > fraction_mask.count(u'0') && fraction.endsWith(u'0'))
        fraction.chop(1);
    return sign + whole + (fraction.isEmpty() ? "" : u'.' + fraction) + suffix;
}

QString format_date_time(const QDateTime& value, QStringView mask)
{
    if (!value.isValid())
        return {};

    const QDate date = value.date();
    const QTime time = value.time();
    QString text;
    bool after_hours = false;
    while (!mask.isEmpty()) {
        const QChar letter = mask.front().toLower();
        const auto run_end = std::ranges::find_if(mask, [&](QChar c) { return c.toLower() != letter; });
        const auto width = static_cast<int>(run_end - mask.begin());
        const QStringView run = mask.first(width);
        mask = mask.sliced(width);

        const auto write = [&](int number) { text += QString::number(number).rightJustified(width, u'0'); };
        if (letter == u'y')
            write(width > 2 ? date.year() : date.year() % 100);
        else if (letter == u'm')
            write(after_hours || mask.startsWith(u":s", Qt::CaseInsensitive) ? time.minute() : date.month());
        else if (letter == u'd')
            write(date.day());
        else if (letter == u'h')
            write(time.hour());
        else if (letter == u's')
            write(time.second());
        else
            text += run;

        if (QStringView(u"ymdhs").contains(letter))
            after_hours = letter == u'h';
    }
    return text;
}

QDateTime parse_date_time(QStringView text)
{
    return QDateTime::fromString(text.trimmed(), Qt::ISODate);
}

} // namespace smsbot
