#include "sqlserver/sql_server_shop.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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
        QSqlDatabase database = QSqlDatabase::addDatabase("QODBC", names_.back());
        database.setDatabaseName(QString("DRIVER=FreeTDS;SERVER=%1;DATABASE=%2;UID=shop;PWD=secret;APP=till;"
                                         "WSID=%3;ClientCharset=UTF-8;")
                                     .arg(server.server_name(), database_name, computer));
        if (!database.open())
            throw std::runtime_error(database.lastError().text().toStdString());
        return database;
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

} // namespace
} // namespace smsbot
