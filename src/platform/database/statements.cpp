#include "platform/database/statements.h"

#include "platform/runtime/script_error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace smsbot {
namespace {

using catalogue = QHash<QString, QString>;

void read_into(catalogue& statements, const QString& path)
{
    constexpr QStringView heading = u"-- name:";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw script_error(error_number::database, "不能读取 " + path);

    QString name;
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(heading)) {
            name = line.sliced(heading.size()).trimmed();
            text.clear();
        } else if (!line.trimmed().startsWith("--")) {
            text += line + u'\n';
            if (line.endsWith(u';'))
                statements[name] = text.trimmed().chopped(1);
        }
    }
}

catalogue read_catalogue(const QString& dialect_folder)
{
    catalogue statements;
    for (const QFileInfo& file : QDir(":/db/statements").entryInfoList())
        read_into(statements, file.filePath());
    read_into(statements, ":/db/" + dialect_folder + "/dialect.sql");
    return statements;
}

} // namespace

const QString& statement_text(sql_dialect dialect, const QString& name)
{
    static const catalogue sqlite = read_catalogue("sqlite");
    static const catalogue sql_server = read_catalogue("sqlserver");

    const catalogue& statements = dialect == sql_dialect::sqlite ? sqlite : sql_server;
    const auto found = statements.constFind(name);
    if (found == statements.cend())
        throw script_error(error_number::database, "没有这条 SQL 语句：" + name);
    return *found;
}

positional_statement to_positional(const QString& text)
{
    static const QRegularExpression literal_or_parameter(R"('[^']*'|"[^"]*"|:([A-Za-z_]\w*))");

    positional_statement result;
    qsizetype copied = 0;
    for (const auto& match : literal_or_parameter.globalMatch(text)) {
        if (!match.hasCaptured(1))
            continue;
        result.text += text.sliced(copied, match.capturedStart() - copied) + u'?';
        result.parameters << match.captured(1);
        copied = match.capturedEnd();
    }
    result.text += text.sliced(copied);
    return result;
}

} // namespace smsbot
