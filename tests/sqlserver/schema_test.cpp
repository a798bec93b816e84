#include "sqlserver/sql_server_shop.h"

#include <QSqlError>
#include <QSqlQuery>

namespace smsbot {
namespace {

using schema_script = test::sql_server_shop;

// An administrator runs the script on a shop's database, which has the point-of-sale system's tables and
// perhaps ours: it creates only what is missing and leaves every row where it was.
TEST_F(schema_script, runs_on_a_shop_s_database_and_leaves_what_it_has)
{
    add_member(1, "sms_flag = '0'");
    till.set_mess_parm("auto_time", "5");
    till.run("DROP TABLE t_ms_comm_used");

    ASSERT_TRUE(SQLCA.execute_text(schema())) << SQLCA.SQLErrText.toStdString();
    ASSERT_TRUE(SQLCA.commit()) << SQLCA.SQLErrText.toStdString();

    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_rm_vip_info"), "1");
    EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'auto_time'"), "5");
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_comm_used"), "0");
}

// On a database without tables, the script makes them all with their defaults and numbered keys, and a till
// fills them as it would on SQL Server. The program itself refuses such a database, so an administrator's
// tool of its own connects.
TEST_F(schema_script, makes_every_table_of_a_new_database)
{
    const QString tables = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'";
    for (const QString& table : till.rows(tables))
        till.run("DROP TABLE " + table);
    {
        QSqlDatabase tool = QSqlDatabase::addDatabase("QODBC", "administrator");
        tool.setDatabaseName(
            QString("DRIVER=FreeTDS;SERVER=%1;DATABASE=%2;UID=shop;PWD=secret;ClientCharset=UTF-8;")
                .arg(server.server_name(), database_name));
        ASSERT_TRUE(tool.open()) << tool.lastError().text().toStdString();
        QSqlQuery query(tool);
        ASSERT_TRUE(query.exec(schema())) << query.lastError().text().toStdString();

        EXPECT_EQ(till.rows(tables).size(), 17);
        EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'auto_time'"), "1");
        till.run("INSERT INTO t_rm_vip_info (cust_no) VALUES ('1')");
        EXPECT_EQ(till.value("SELECT bth_flag || '/' || sms_flag || '/' || points FROM t_rm_vip_info"),
                  "公历/0/0");
        EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_rm_vip_info WHERE oper_time > '2000'"), "1");
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(query.exec("INSERT INTO t_ms_send (mess) VALUES (N'a')"))
                << query.lastError().text().toStdString();
        EXPECT_EQ(till.rows("SELECT flow_id || source FROM t_ms_send ORDER BY flow_id"),
                  QStringList({"1queue", "2queue"}));
        // The new tables keep their widths, as SQL Server's do.
        EXPECT_FALSE(query.exec("INSERT INTO t_ms_send (group_no) VALUES (N'12345678901')"));
        EXPECT_THAT(query.lastError().text().toStdString(), testing::HasSubstr("would be truncated"));
    }
    QSqlDatabase::removeDatabase("administrator");
}

} // namespace
} // namespace smsbot
