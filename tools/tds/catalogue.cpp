#include "tds/catalogue.h"

#include <QRegularExpression>

#include <algorithm>

namespace smsbot::tds {
namespace {

bool same_name(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

catalogue catalogue::from_script(const QString& script)
{
    static const QRegularExpression create(R"(CREATE\s+TABLE\s+(\w+)\s*\((.*?)\n\s*\);)",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression definition(R"(^\s*(\w+)\s+(\w+(?:\s*\([^)]*\))?)(.*)$)");
    static const QRegularExpression constraint(R"(^(PRIMARY|UNIQUE|FOREIGN|CONSTRAINT|CHECK)$)",
                                               QRegularExpression::CaseInsensitiveOption);
    catalogue result;
    for (const QRegularExpressionMatch& match : create.globalMatch(script)) {
        table found{.name = match.captured(1)};
        for (QString line : match.captured(2).split(u'\n')) {
            line = line.section("--", 0, 0);
            const QRegularExpressionMatch column_match = definition.match(line);
            if (!column_match.hasMatch() || constraint.match(column_match.captured(1)).hasMatch())
                continue;
            std::optional<column_type> type = column_type::parse(column_match.captured(2));
            if (!type)
                continue;
            const QString rest = column_match.captured(3).toUpper();
            type->nullable = !rest.contains("NOT NULL") && !rest.contains("PRIMARY KEY");
            found.columns.push_back({column_match.captured(1), *type});
        }
        result.tables_.push_back(std::move(found));
    }
    return result;
}

std::optional<column_type> catalogue::find(const QString& table_name, const QString& column_name) const
{
    const auto table_found =
        std::ranges::find_if(tables_, [&](const table& each) { return same_name(each.name, table_name); });
    if (table_found == tables_.end())
        return std::nullopt;
    const auto column_found = std::ranges::find_if(
        table_found->columns, [&](const column& each) { return same_name(each.name, column_name); });
    if (column_found == table_found->columns.end())
        return std::nullopt;
    return column_found->type;
}

void catalogue::set(const QString& table_name, const QString& column_name, const column_type& type)
{
    auto table_found =
        std::ranges::find_if(tables_, [&](const table& each) { return same_name(each.name, table_name); });
    if (table_found == tables_.end())
        table_found = tables_.insert(tables_.end(), table{.name = table_name});
    auto column_found = std::ranges::find_if(
        table_found->columns, [&](const column& each) { return same_name(each.name, column_name); });
    if (column_found == table_found->columns.end())
        table_found->columns.push_back({column_name, type});
    else
        column_found->type = type;
}

} // namespace smsbot::tds
