#include "platform/database/column_widths.h"

#include "platform/text/gbk.h"

#include <QRegularExpression>

#include <map>

namespace smsbot {
namespace {

QString key_of(const QString& table, const QString& column)
{
    return table.toLower() + u'.' + column.toLower();
}

// The parts of a list between its top-level commas, each with its place in the text.
std::vector<std::pair<qsizetype, QString>> top_level_items(const QString& text, qsizetype from, qsizetype to)
{
    std::vector<std::pair<qsizetype, QString>> items;
    int depth = 0;
    QChar quote;
    qsizetype start = from;
    for (qsizetype at = from; at <= to; ++at) {
        const QChar c = at < to ? text[at] : QChar(u',');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            items.emplace_back(start, text.sliced(start, at - start));
            start = at + 1;
        }
    }
    return items;
}

// Where each parameter stands in the text, in the order in which they are bound.
std::vector<qsizetype> parameter_places(const QString& text)
{
    static const QRegularExpression literal_or_parameter(R"('[^']*'|"[^"]*"|:([A-Za-z_]\w*))");
    std::vector<qsizetype> places;
    for (const auto& match : literal_or_parameter.globalMatch(text)) {
        if (match.hasCaptured(1))
            places.push_back(match.capturedStart());
    }
    return places;
}

// A parameter that is the whole of an item: its place, or nothing.
std::optional<qsizetype> sole_parameter(const std::pair<qsizetype, QString>& item)
{
    static const QRegularExpression parameter(R"(\A\s*(:[A-Za-z_]\w*)\s*\z)");
    const auto match = parameter.match(item.second);
    if (!match.hasMatch())
        return std::nullopt;
    return item.first + match.capturedStart(1);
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

std::optional<column_widths::width> column_widths::find(const QString& table, const QString& column) const
{
    const auto found = widths_.constFind(key_of(table, column.trimmed()));
    return found == widths_.cend() ? std::nullopt : std::optional(*found);
}

std::vector<std::optional<column_widths::width>> column_widths::of_statement(const QString& text) const
{
    static const QRegularExpression insert(R"(\A\s*INSERT\s+INTO\s+(\w+)\s*\(([^)]*)\)\s*VALUES\s*\()",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression update(R"(\A\s*UPDATE\s+(\w+)\s+SET\s)",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(R"(\sWHERE\s)", QRegularExpression::CaseInsensitiveOption);

    std::map<qsizetype, width> written;
    if (const auto match = insert.match(text); match.hasMatch()) {
        const auto columns = top_level_items(text, match.capturedStart(2), match.capturedEnd(2));
        const qsizetype values_end = text.lastIndexOf(u')');
        const auto values =
            top_level_items(text, match.capturedEnd(), std::max(values_end, match.capturedEnd()));
        for (std::size_t i = 0; i < std::min(columns.size(), values.size()); ++i) {
            const auto place = sole_parameter(values[i]);
            const auto limit = find(match.captured(1), columns[i].second);
            if (place && limit)
                written[*place] = *limit;
        }
    } else if (const auto found = update.match(text); found.hasMatch()) {
        const auto end = where.match(text, found.capturedEnd());
        const qsizetype set_end = end.hasMatch() ? end.capturedStart() : text.size();
        for (const auto& [start, assignment] : top_level_items(text, found.capturedEnd(), set_end)) {
            const qsizetype equals = assignment.indexOf(u'=');
            if (equals < 0)
                continue;
            const auto place = sole_parameter({start + equals + 1, assignment.sliced(equals + 1)});
            const auto limit = find(found.captured(1), assignment.first(equals));
            if (place && limit)
                written[*place] = *limit;
        }
    }

    std::vector<std::optional<width>> result;
    for (const qsizetype place : parameter_places(text)) {
        const auto limit = written.find(place);
        result.push_back(limit == written.end() ? std::nullopt : std::optional(limit->second));
    }
    return result;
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
