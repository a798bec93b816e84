#include "platform/database/column_widths.h"

#include "platform/text/gbk.h"

namespace smsbot {
namespace {

QString key_of(const QString& table, const QString& column)
{
    return table.toLower() + u'.' + column.toLower();
}

} // namespace

void column_widths::learn(const QString& table, const QString& column, const QString& data_type,
                          qsizetype count)
{
    if (count < 1)
        return;
    const QString type = data_type.toLower();
    widths_.insert(key_of(table, column), {.count = count, .in_bytes = type == "varchar" || type == "char"});
}

std::optional<column_widths::width> column_widths::of(const QString& table, const QString& column) const
{
    const auto found = widths_.constFind(key_of(table, column));
    return found == widths_.cend() ? std::nullopt : std::optional(*found);
}

QString column_widths::cut(const QString& text, const width& limit)
{
    if (limit.in_bytes)
        return left_gbk_bytes(text, limit.count);
    if (text.size() <= limit.count)
        return text;
    qsizetype length = limit.count;
    if (length > 0 && text[length - 1].isHighSurrogate())
        --length;
    return text.first(length);
}

} // namespace smsbot
