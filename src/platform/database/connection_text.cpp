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

QString odbc_quoted(QString value)
{
    static const QRegularExpression plain(R"(\A[\w./\\:,-]*\z)");
    return plain.match(value).hasMatch() ? value : u'{' + value.replace("}", "}}") + u'}';
}

} // namespace smsbot
