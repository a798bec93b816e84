#include "platform/database/connection_text.h"

#include <QRegularExpression>

namespace smsbot {

QString db_parm_quoted(QString value)
{
    return u'\'' + value.replace("'", "''") + u'\'';
}

QString db_parm_value(const QString& db_parm, const QString& key)
{
    static const QRegularExpression entry(R"((\w+)\s*=\s*(?:'((?:[^']|'')*)'|([^,]*)))");
    for (const auto& match : entry.globalMatch(db_parm)) {
        if (match.captured(1).compare(key, Qt::CaseInsensitive) == 0)
            return match.hasCaptured(2) ? match.captured(2).replace("''", "'") : match.captured(3).trimmed();
    }
    return {};
}

nullable_text odbc_quoted(const QString& driver, QString value)
{
    // FreeTDS 1.3 knows no escape for a brace: it ends a braced value at the first "};".
    if (driver.contains("tds", Qt::CaseInsensitive)) {
        if (value.contains("};"))
            return std::nullopt;
        const bool needs_braces = value.contains(u';') || value.startsWith(u'{') || value != value.trimmed();
        return needs_braces ? u'{' + value + u'}' : value;
    }

    // Not every driver takes braces off, so a plain value goes without.
    static const QRegularExpression plain(R"(\A[\w./\\:,-]*\z)");
    return plain.match(value).hasMatch() ? value : u'{' + value.replace("}", "}}") + u'}';
}

} // namespace smsbot
