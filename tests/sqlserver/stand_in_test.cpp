#include "sqlserver/sql_server_shop.h"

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
