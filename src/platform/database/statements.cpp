#include "platform/database/statements.h"

#include "platform/runtime/script_error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace smsbot {
namespace {

struct named_statement {
    QString text;
    written_columns writes;
};
using catalogue = QHash<QString, named_statement>;

// A dialect file may define a fragment on a line of its own, "-- fragment: f(x) = text". In every statement
// of that dialect, f(column) then stands for the text with each word x in it replaced by the column.
struct fragment {
    QRegularExpression use;
    QRegularExpression parameter;
    QString text;
};

fragment fragment_of(const QString& definition, const QString& path)
{
    static const QRegularExpression form(R"(^\s*(\w+)\((\w+)\)\s*=\s*(.+?)\s*$)");
    const QRegularExpressionMatch parts = form.match(definition);
    if (!parts.hasMatch())
        throw script_error(error_number::database, "不能读取 " + path + " 中的片段：" + definition);
    return {QRegularExpression(R"(\b)" + parts.captured(1) + R"(\(([\w.]+)\))"),
            QRegularExpression(R"(\b)" + parts.captured(2) + R"(\b)"), parts.captured(3)};
}

// "-- writes <table>: <column> [= :<parameter>], ..."
void declare_writes(written_columns& writes, const QString& declaration, const QString& path)
{
    static const QRegularExpression form(R"(^--\s+writes\s+(\w+)\s*:(.+)$)");
    static const QRegularExpression item(R"(^\s*(\w+)\s*(?:=\s*:(\w+)\s*)?$)");
    const QRegularExpressionMatch parts = form.match(declaration.trimmed());
    if (!parts.hasMatch())
        throw script_error(error_number::database, "不能读取 " + path + " 中的列声明：" + declaration);
    for (const QString& each : parts.captured(2).split(u',')) {
        const QRegularExpressionMatch written = item.match(each);
        if (!written.hasMatch())
            throw script_error(error_number::database, "不能读取 " + path + " 中的列声明：" + declaration);
        const QString parameter = written.hasCaptured(2) ? written.captured(2) : written.captured(1);
        writes.insert(parameter, {.table = parts.captured(1), .column = written.captured(1)});
    }
}

void read_into(catalogue& statements, std::vector<fragment>& fragments, const QString& path)
{
    constexpr QStringView heading = u"-- name:";
    constexpr QStringView fragment_heading = u"-- fragment:";
    constexpr QStringView writes_heading = u"-- writes ";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw script_error(error_number::database, "不能读取 " + path);

    QString name;
    QString text;
    written_columns writes;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(heading)) {
            name = line.sliced(heading.size()).trimmed();
            text.clear();
            writes.clear();
        } else if (line.startsWith(fragment_heading)) {
            fragments.push_back(fragment_of(line.sliced(fragment_heading.size()), path));
        } else if (line.startsWith(writes_heading)) {
            declare_writes(writes, line, path);
        } else if (!line.trimmed().startsWith("--")) {
            text += line + u'\n';
            if (line.endsWith(u';'))
                statements[name] = {.text = text.trimmed().chopped(1), .writes = writes};
        }
    }
}

QString expanded(const QString& text, const fragment& used)
{
    QString result;
    qsizetype copied = 0;
    for (const auto& found : used.use.globalMatch(text)) {
        result += text.sliced(copied, found.capturedStart() - copied) +
                  QString(used.text).replace(used.parameter, found.captured(1));
        copied = found.capturedEnd();
    }
    return result + text.sliced(copied);
}

catalogue read_catalogue(const QString& dialect_folder)
{
    catalogue statements;
    std::vector<fragment> fragments;
    for (const QFileInfo& file : QDir(":/db/statements").entryInfoList())
        read_into(statements, fragments, file.filePath());
    read_into(statements, fragments, ":/db/" + dialect_folder + "/dialect.sql");
    for (named_statement& statement : statements)
        for (const fragment& used : fragments)
            statement.text = expanded(statement.text, used);
    return statements;
}

const named_statement& named(sql_dialect dialect, const QString& name)
{
    static const catalogue sqlite = read_catalogue("sqlite");
    static const catalogue sql_server = read_catalogue("sqlserver");

    const catalogue& statements = dialect == sql_dialect::sqlite ? sqlite : sql_server;
    const auto found = statements.constFind(name);
    if (found == statements.cend())
        throw script_error(error_number::database, "没有这条 SQL 语句：" + name);
    return *found;
}

} // namespace

const QString& statement_text(sql_dialect dialect, const QString& name)
{
    return named(dialect, name).text;
}

const written_columns& statement_writes(sql_dialect dialect, const QString& name)
{
    return named(dialect, name).writes;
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
