#include "platform/datawindow/cell_text.h"

#include "platform/text/display_mask.h"

namespace smsbot::cell_text {
namespace {

QStringView plain_mask(dw_type type)
{
    if (type == dw_type::date)
        return u"yyyy-mm-dd";
    return type == dw_type::time ? u"hh:mm:ss" : u"yyyy-mm-dd hh:mm:ss";
}

std::optional<QString> parse_number(dw_type type, QString written)
{
    written = written.remove(u',').trimmed();
    if (written.endsWith(u'%'))
        written = written.chopped(1).trimmed() + "e-2";
    const auto number = decimal::parse(written);
    if (!number || (type == dw_type::whole && *number != number->to_whole()))
        return std::nullopt;
    return number->to_text();
}

} // namespace

bool is_numeric(dw_type type)
{
    return type == dw_type::whole || type == dw_type::number || type == dw_type::decimal;
}

nullable_text from_database(const sql_row& row, const dw_column& column)
{
    nullable_text text = row.text(column.name);
    if (!text || column.type == dw_type::text || column.type == dw_type::whole)
        return text;
    if (is_numeric(column.type))
        return parse_number(column.type, *text);
    // Both engines write ISO dates. Cutting them to size is many times faster than reading them.
    return text->left(plain_mask(column.type).size()).replace(u'T', u' ');
}

sql_value to_database(dw_type type, const nullable_text& plain)
{
    if (plain && type == dw_type::whole)
        return to_whole_number(*plain);
    if (plain && type == dw_type::date_time)
        return parse_date_time(*plain);
    return plain;
}

std::optional<QString> parse(dw_type type, const QString& written, const QString& mask)
{
    if (type == dw_type::text)
        return written;
    if (is_numeric(type))
        return parse_number(type, written);

    QDateTime time;
    if (type == dw_type::date && !mask.isEmpty())
        time =
            QDate::fromString(written.trimmed(), mask.trimmed().toLower().replace(u'm', u'M')).startOfDay();
    if (!time.isValid())
        time = to_date_time(type, written);
    return time.isValid() ? std::optional(format_date_time(time, plain_mask(type))) : std::nullopt;
}

QString format(dw_type type, const QString& plain, const QString& mask)
{
    if (type == dw_type::text || mask.isEmpty())
        return plain;
    if (is_numeric(type))
        return format_number(to_decimal(plain), mask);
    return format_date_time(to_date_time(type, plain), mask);
}

QDateTime to_date_time(dw_type type, const QString& plain)
{
    const QDateTime time = parse_date_time(plain);
    return time.isValid() || type != dw_type::time ? time : parse_date_time("2000-01-01 " + plain.trimmed());
}

} // namespace smsbot::cell_text
