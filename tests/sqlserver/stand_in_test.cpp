#include "sqlserver/sql_server_shop.h"

#include "platform/database/statements.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <future>

namespace smsbot {
namespace {

using testing::ElementsAre;

// Plain QtSql connections to the stand-in, for what the program's own statements do not show.
class stand_in : public test::sql_server_shop {
protected:
    ~stand_in() override
    {
        for (const QString& name : std::as_const(names_))
            QSqlDatabase::removeDatabase(name);
    }

    QSqlDatabase open(const QString& computer = "柜台")
    {
        names_ << QUuid::createUuid().toString();
        return open_as(names_.back(), computer);
    }

    QSqlDatabase open_as(const QString& name, const QString& computer = "柜台") const
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QODBC", name);
        database.setDatabaseName(QString("DRIVER=FreeTDS;SERVER=%1;DATABASE=%2;UID=shop;PWD=secret;APP=till;"
                                         "WSID=%3;ClientCharset=UTF-8;")
                                     .arg(server.server_name(), database_name, computer));
        if (!database.open())
            throw std::runtime_error(database.lastError().text().toStdString());
        return database;
    }

    // A till in a thread of its own, which may wait on the server as long as the server likes. It logs in,
    // says its session, waits for its turn and then runs the statement. A connection is used only by the
    // thread that opened it.
    struct distant_till {
        std::promise<int> logged_in;
        std::promise<void> turn;
        std::future<QStringList> answer;

        void go() { turn.set_value(); }
        bool answered(std::chrono::milliseconds within) const
        {
            return answer.wait_for(within) == std::future_status::ready;
        }
    };

    std::unique_ptr<distant_till> start_till(const QString& statement)
    {
        auto started = std::make_unique<distant_till>();
        started->answer = std::async(std::launch::async, [this, &thread = *started, statement] {
            const QString name = QUuid::createUuid().toString();
            QStringList found;
            {
                try {
                    const QSqlDatabase database = open_as(name);
                    thread.logged_in.set_value(rows(database, "SELECT @@SPID").value(0).toInt());
                    thread.turn.get_future().wait();
                    found = rows(database, statement);
                } catch (const std::runtime_error& failure) {
                    thread.logged_in.set_value(0);
                    found = {failure.what()};
                }
            }
            QSqlDatabase::removeDatabase(name);
            return found;
        });
        return started;
    }

    static QStringList rows(QSqlQuery& query, const QString& statement)
    {
        QStringList found;
        if (!query.exec(statement))
            return {query.lastError().text()};
        while (query.next())
            found << query.value(0).toString();
        return found;
    }

    static QStringList rows(const QSqlDatabase& database, const QString& statement)
    {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        return rows(query, statement);
    }

    static constexpr auto level = "SELECT transaction_isolation_level FROM sys.dm_exec_sessions "
                                  "WHERE session_id = @@SPID";

private:
    QStringList names_;
};

TEST_F(stand_in, a_set_lasts_for_the_session_from_a_batch_but_only_for_the_call_from_a_cursor)
{
    const QSqlDatabase database = open();
    QSqlQuery batch(database);
    batch.setForwardOnly(true);
    ASSERT_TRUE(batch.exec("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    EXPECT_THAT(rows(database, level), ElementsAre("1"));

    QSqlQuery scrolling(database);
    ASSERT_TRUE(scrolling.exec("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    EXPECT_THAT(rows(database, level), ElementsAre("1"));
    till.run("INSERT INTO t_bd_branch_info (branch_no, branch_name) VALUES ('01', '店一'), ('02', '店二')");
    EXPECT_THAT(rows(scrolling, "SELECT branch_name FROM t_bd_branch_info ORDER BY branch_no"),
                ElementsAre("店一", "店二"));
    ASSERT_TRUE(scrolling.last());
    EXPECT_EQ(scrolling.value(0).toString(), "店二");
    EXPECT_EQ(scrolling.at(), 1);
    ASSERT_TRUE(scrolling.previous());
    EXPECT_EQ(scrolling.value(0).toString(), "店一");
}

// What SQL Server answers where SQLite, left to itself, would answer otherwise.
TEST_F(stand_in, answers_as_sql_server_under_its_collation)
{
    till.run("INSERT INTO t_bd_branch_info (branch_no, branch_name) VALUES ('01', 'Shop ')");
    const QSqlDatabase database = open();
    const std::vector<std::pair<QString, QString>> cases{
        {"SELECT 'a' + 'b'", "ab"},
        {"SELECT N'号' + branch_name FROM t_bd_branch_info", "号Shop "},
        {"SELECT CAST(CAST(1 AS DECIMAL(18,4)) / 3 AS DECIMAL(18,4))", "0.3333"},
        {"SELECT 7 / 2", "3"},
        {"SELECT CASE WHEN 'abc' = 'abc ' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN N'Abc' = N'abc' THEN 1 ELSE 0 END", "1"},
        {"SELECT COUNT(*) FROM t_bd_branch_info WHERE branch_name = N'SHOP'", "1"},
        // LIKE leaves out trailing blanks only where both sides are narrow.
        {"SELECT COUNT(*) FROM t_bd_branch_info WHERE branch_name LIKE 'SHOP%'", "1"},
        {"SELECT COUNT(*) FROM t_bd_branch_info WHERE branch_name LIKE 'shop'", "0"},
        {"SELECT CASE WHEN 'ab ' LIKE 'AB' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN N'ab ' LIKE N'ab' THEN 1 ELSE 0 END", "0"},
        {"SELECT CONVERT(varchar(10), DATEADD(day, 1, '2024-02-28 10:00:00'), 120)", "2024-02-29"},
        {"SELECT CONVERT(varchar(8), DATEADD(mi, -30, '2024-03-01 00:10:00'), 112)", "20240229"},
        {"SELECT LEN('ab  ')", "2"},
        {"SELECT ISNULL(NULL, 'x')", "x"},
    };
    for (const auto& [statement, answer] : cases)
        EXPECT_THAT(rows(database, statement), ElementsAre(answer)) << statement.toStdString();
}

TEST_F(stand_in, refuses_what_only_sqlite_accepts_with_sql_server_s_error)
{
    const QSqlDatabase database = open();
    const std::vector<std::pair<QString, QString>> cases{
        {"SELECT 'a' || 'b'", "Incorrect syntax near '|'"},
        {"SELECT branch_no FROM t_bd_branch_info LIMIT 1", "Incorrect syntax near 'LIMIT'"},
        {"SELECT IFNULL(NULL, 1)", "'IFNULL' is not a recognized built-in function name"},
        {"SELECT substr('abc', 1, 1)", "'substr' is not a recognized built-in function name"},
        {"SELECT datetime('now')", "'datetime' is not a recognized built-in function name"},
        {"SELECT COUNT(*) FROM t_bd_branch_info WHERE branch_name = \"x\"", "Invalid column name 'x'"},
        {"SELECT name FROM sqlite_master", "Invalid object name 'sqlite_master'"},
        {"CREATE TABLE IF NOT EXISTS t_other (a INT)", "Incorrect syntax near 'IF'"},
    };
    for (const auto& [statement, error] : cases) {
        const QStringList answer = rows(database, statement);
        ASSERT_EQ(answer.size(), 1) << statement.toStdString();
        EXPECT_THAT(answer[0].toStdString(), testing::HasSubstr(error.toStdString()))
            << statement.toStdString();
    }
}

// A schema script's control of flow: only the branch that its condition picks runs, but the batch is taken
// whole first, so a statement that the server cannot take fails it even where it would be passed by.
TEST_F(stand_in, runs_if_and_blocks_and_takes_the_batch_whole_first)
{
    const QSqlDatabase database = open();
    const std::vector<std::pair<QString, QStringList>> cases{
        {"IF OBJECT_ID(N't_ms_send', N'U') IS NOT NULL SELECT 'table'", {"table"}},
        {"IF OBJECT_ID(N'[dbo].[T_MS_SEND]') IS NULL SELECT 'none'", {}},
        {"IF OBJECT_ID(N't_ms_send', N'V') IS NULL BEGIN SELECT 'no view'; END", {"no view"}},
        {"IF OBJECT_ID(N'other.dbo.t_ms_send') IS NULL OR OBJECT_ID(N'sqlite_master') IS NULL SELECT 1",
         {"1"}},
        {"IF EXISTS (SELECT 1 FROM t_bd_branch_info) SELECT 'rows'", {}},
        {"IF 1 = 1 BEGIN IF 1 = 0 BEGIN SELECT 'inner'; END; SELECT 'outer'; END; SELECT 'after'", {"outer"}},
        {"BEGIN SELECT 'block'; END", {"block"}},
        {"IF 1 = 0 BEGIN SELECT substr('a', 1, 1); END",
         {"'substr' is not a recognized built-in function name"}},
        {"IF 1 = 1 BEGIN SELECT 1;", {"Incorrect syntax near"}},
        {"SELECT 1; END", {"Incorrect syntax near 'END'"}},
        {"IF OBJECT_ID(N't_ms_send') IS NULL", {"Incorrect syntax near"}},
    };
    for (const auto& [statement, answer] : cases) {
        const QStringList found = rows(database, statement);
        ASSERT_EQ(found.size(), answer.size())
            << statement.toStdString() << ": " << found.join(u'|').toStdString();
        for (qsizetype i = 0; i < answer.size(); ++i)
            EXPECT_THAT(found[i].toStdString(), testing::HasSubstr(answer[i].toStdString()))
                << statement.toStdString();
    }
}

// The tests answer as the oldest server that smsbot supports, and CONCAT came only with the next.
TEST_F(stand_in, refuses_concat_as_sql_server_2008_r2_and_takes_it_as_2012)
{
    const QSqlDatabase database = open();
    EXPECT_THAT(rows(database, "SELECT CONCAT('a', NULL, 1)").value(0).toStdString(),
                testing::HasSubstr("'CONCAT' is not a recognized built-in function name"));
    server.answer_as(tds::server_version::sql_server_2012);
    EXPECT_THAT(rows(database, "SELECT CONCAT('a', NULL, 1)"), ElementsAre("a1"));
}

// Every statement that the program may send, with each parameter NULL. It may fail, as on a real server, for
// a NULL where a value must be; never because the server does not take its syntax, names or functions.
TEST_F(stand_in, takes_every_statement_of_ours_as_t_sql)
{
    static const QRegularExpression heading(R"(^-- name: (\w+)\s*$)", QRegularExpression::MultilineOption);
    QStringList names;
    QDirIterator files(":/db", {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains("/sqlite/") || path.endsWith("schema.sql"))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QRegularExpressionMatch& match : heading.globalMatch(QString::fromUtf8(file.readAll())))
            names << match.captured(1);
    }
    names.removeDuplicates();
    // Both the shared statements and SQL Server's own.
    ASSERT_TRUE(names.contains("dw_ms_send_hotel") && names.contains("isolation_level"));

    const QSqlDatabase database = open();
    for (const QString& name : std::as_const(names)) {
        const positional_statement statement = to_positional(statement_text(sql_dialect::sql_server, name));
        QSqlQuery query(database);
        query.setForwardOnly(true);
        ASSERT_TRUE(query.prepare(statement.text)) << name.toStdString();
        for (qsizetype i = 0; i < statement.parameters.size(); ++i)
            query.addBindValue(QVariant(QMetaType::fromType<QString>()));
        constexpr auto null_into_not_null = "515";
        EXPECT_TRUE(query.exec() || query.lastError().nativeErrorCode() == null_into_not_null)
            << name.toStdString() << ": " << query.lastError().databaseText().toStdString();
    }
}

TEST_F(stand_in, hangs_up_one_session_refuses_new_ones_and_accepts_again)
{
    const QSqlDatabase kept = open();
    const QSqlDatabase dropped = open();
    const std::vector<tds::session_info> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 3U);
    server.hang_up(sessions.back().spid);
    EXPECT_THAT(rows(kept, "SELECT DB_NAME()"), ElementsAre(database_name));
    EXPECT_THAT(rows(dropped, "SELECT DB_NAME()"), testing::Not(ElementsAre(database_name)));

    server.refuse();
    EXPECT_THROW(open(), std::runtime_error);
    server.accept();
    EXPECT_THAT(rows(open(), "SELECT COUNT(*) FROM master.dbo.sysprocesses WHERE program_name = 'TILL'"),
                ElementsAre("2"));
}

// How long a silent server is watched to show that it says nothing.
constexpr std::chrono::milliseconds quiet{300};

TEST_F(stand_in, stays_silent_to_new_sessions_until_released)
{
    const QSqlDatabase before = open();
    server.go_silent();
    const std::unique_ptr<distant_till> distant = start_till("SELECT DB_NAME()");
    std::future<int> spid = distant->logged_in.get_future();
    EXPECT_EQ(spid.wait_for(quiet), std::future_status::timeout);
    EXPECT_THAT(rows(before, "SELECT DB_NAME()"), ElementsAre(database_name));

    server.release();
    EXPECT_NE(spid.get(), 0);
    distant->go();
    EXPECT_THAT(distant->answer.get(), ElementsAre(database_name));
}

TEST_F(stand_in, freezes_live_sessions_without_hanging_up_until_released)
{
    const std::unique_ptr<distant_till> distant = start_till("SELECT DB_NAME()");
    const int spid = distant->logged_in.get_future().get();
    ASSERT_NE(spid, 0);
    QSqlDatabase leaving = open();
    ASSERT_TRUE(sessions_become(3));
    server.freeze_all();
    distant->go();
    EXPECT_FALSE(distant->answered(quiet));
    EXPECT_EQ(std::ranges::count(server.sessions(), spid, &tds::session_info::spid), 1);
    // A frozen session still sees its client leave.
    leaving.close();
    EXPECT_TRUE(sessions_become(2));
    // Only the sessions live at the freeze stall.
    EXPECT_THAT(rows(open(), "SELECT DB_NAME()"), ElementsAre(database_name));

    server.release();
    EXPECT_THAT(distant->answer.get(), ElementsAre(database_name));
}

} // namespace
} // namespace smsbot
