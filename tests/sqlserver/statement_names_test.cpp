#include "platform/database/statements.h"
#include "platform/runtime/script_error.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gmock/gmock.h>

namespace smsbot {
namespace {

QString read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

QSet<QString> names_in(const QString& folder)
{
    static const QRegularExpression heading(R"(^-- name:\s*(\w+))", QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (QDirIterator files(folder, {"*.sql"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        for (const auto& match : heading.globalMatch(read(files.next())))
            names.insert(match.captured(1));
    }
    return names;
}

// Each word in quotes that names a statement, with the files that hold it.
QHash<QString, QStringList> asked_for(const QSet<QString>& statements)
{
    static const QRegularExpression literal(R"re("([a-z][a-z0-9_]*)")re");
    const QString sources = SMSBOT_DB_FOLDER "/../src";
    QHash<QString, QStringList> asked;
    for (QDirIterator files(sources, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        for (const auto& match : literal.globalMatch(read(path))) {
            if (statements.contains(match.captured(1)))
                asked[match.captured(1)] << QDir(sources).relativeFilePath(path);
        }
    }
    return asked;
}

bool defined(sql_dialect dialect, const QString& name)
{
    try {
        statement_text(dialect, name);
        return true;
    } catch (const script_error&) {
        return false;
    }
}

// A statement that one engine lacks fails only on that engine, at run time, in a shop. Each engine's
// connection asks for statements of its own, and the check for another copy on the server is SQL Server's: a
// SQLite file has its lock file.
TEST(statement_names, every_statement_that_the_program_asks_for_is_in_every_dialect_that_runs_it)
{
    const QSet<QString> server_only{"copy_on_other_computer", "copies_on_this_computer"};
    const std::pair<QString, sql_dialect> engines[]{
        {"platform/database/sqlite_backend.cpp", sql_dialect::sqlite},
        {"platform/database/odbc_backend.cpp", sql_dialect::sql_server},
    };
    const QHash<QString, QStringList> asked = asked_for(names_in(SMSBOT_DB_FOLDER));
    ASSERT_TRUE(asked.contains("insert_history"));
    ASSERT_TRUE(asked.contains("use_write_ahead_log"));
    ASSERT_TRUE(asked.contains("column_widths"));
    for (const auto& [name, files] : asked.asKeyValueRange()) {
        const auto own = std::ranges::find_if(
            engines, [&](const auto& engine) { return files == QStringList(files.size(), engine.first); });
        if (own != std::end(engines)) {
            EXPECT_TRUE(defined(own->second, name))
                << name.toStdString() << " in " << own->first.toStdString();
            continue;
        }
        EXPECT_TRUE(defined(sql_dialect::sql_server, name)) << name.toStdString() << " in SQL Server";
        EXPECT_TRUE(server_only.contains(name) || defined(sql_dialect::sqlite, name))
            << name.toStdString() << " in SQLite, asked for in " << files.join(", ").toStdString();
    }
}

} // namespace
} // namespace smsbot
