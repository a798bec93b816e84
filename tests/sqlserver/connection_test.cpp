#include "app/services/application_names.h"
#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "sqlserver/sql_server_shop.h"

#include <QRegularExpression>

namespace smsbot {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

using sql_server = test::sql_server_shop;
using received = tds::received_request;
using namespace Qt::StringLiterals;

TEST_F(sql_server, the_login_names_the_program_the_computer_and_the_database)
{
    const std::vector<tds::session_info> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1U);
    EXPECT_EQ(sessions[0].program, gs_key_word);
    EXPECT_EQ(sessions[0].host, QSysInfo::machineHostName());
    EXPECT_EQ(sessions[0].database, database_name);
    EXPECT_EQ(sessions[0].login, "shop");
    EXPECT_THAT(server.received().front().values, ElementsAre("secret"));
}

TEST_F(sql_server, commits_rolls_back_and_does_not_commit_on_disconnect)
{
    const auto write = [](const char* key) {
        return SQLCA.execute("insert_mess_parm", {{"key", key}, {"value", "值"}});
    };
    ASSERT_TRUE(write("kept") && SQLCA.commit());
    EXPECT_EQ(gnv_function->of_get_mess_parm("kept"), "值");
    ASSERT_TRUE(write("rolled back"));
    EXPECT_FALSE(write("kept"));
    EXPECT_EQ(SQLCA.SQLDBCode, 2627);
    SQLCA.rollback();
    ASSERT_TRUE(write("pending"));
    SQLCA.disconnect();
    EXPECT_THAT(till.rows("SELECT parm_id FROM t_ms_parm WHERE parm_value = '值'"), ElementsAre("kept"));
}

TEST_F(sql_server, a_value_too_wide_for_its_column_fails_with_the_server_s_number)
{
    EXPECT_FALSE(gnv_function->of_set_mess_parm(QString(51, u'键'), "1"));
    EXPECT_EQ(SQLCA.SQLDBCode, 8152);
    EXPECT_THAT(SQLCA.SQLErrText.toStdString(), HasSubstr("truncated"));
    ASSERT_TRUE(gnv_function->of_set_mess_parm(QString(50, u'键'), QString(2000, u'值')));
    EXPECT_EQ(
        till.value("SELECT length(parm_id), length(parm_value) FROM t_ms_parm WHERE parm_id LIKE '键%'"),
        "50|2000");
}

TEST_F(sql_server, the_catalogue_gives_each_column_s_declared_width)
{
    server.declare("t_bd_branch_info", "branch_name", "VARCHAR(20)");
    QStringList widths;
    ASSERT_TRUE(SQLCA.for_each_row_of_text(
        "SELECT COLUMN_NAME AS name, DATA_TYPE AS type, CHARACTER_MAXIMUM_LENGTH AS width "
        "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME IN ('t_ms_send', 't_bd_branch_info') "
        "AND COLUMN_NAME IN ('mess', 'memo', 'send_date', 'branch_name') ORDER BY COLUMN_NAME",
        {}, [&](const sql_row& row) {
            widths << row.text_or_empty("name") + u' ' + row.text_or_empty("type") + u' ' +
                          row.text_or_empty("width");
        }));
    EXPECT_THAT(widths, ElementsAre("branch_name varchar 20", "memo nvarchar 200", "mess nvarchar -1",
                                    "send_date datetime "));
}

// The level is set through a server cursor, and SQL Server undoes a SET when the cursor's call returns.
TEST_F(sql_server, reads_go_uncommitted_since_the_level_is_set_as_a_plain_batch)
{
    int level = 0;
    ASSERT_TRUE(SQLCA.for_each_row_of_text(
        "SELECT transaction_isolation_level AS level FROM sys.dm_exec_sessions WHERE session_id = @@SPID", {},
        [&](const sql_row& row) { level = static_cast<int>(row.number_or_zero("level").to_whole()); }));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(server.sessions().at(0).isolation_level, 1);
}

TEST_F(sql_server, parameters_keep_chinese_and_quotes_and_a_text_may_fill_its_column)
{
    ASSERT_TRUE(gnv_function->of_set_mess_parm("vip", " 1/'生日' :key? "));
    ASSERT_TRUE(gnv_function->of_set_sys_parm("link_net_id", QString()));
    ASSERT_TRUE(gnv_function->of_set_sys_parm("link_net_ref", "http://网关/z_send.aspx?"));
    EXPECT_THAT(till.rows("SELECT * FROM t_ms_parm WHERE parm_id = 'vip'"),
                ElementsAre("vip|vip| 1/'生日' :key? "));
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), " 1/'生日' :key? ");
    EXPECT_EQ(gnv_function->of_get_sys_parm("link_net_id"), "");
    EXPECT_EQ(gnv_function->of_get_sys_parm("link_net_ref"), "http://网关/z_send.aspx?");
    till.set_mess_parm("vip", {});
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), std::nullopt);
}

// A shop's trigger that refuses a write speaks after the write's own result.
TEST_F(sql_server, an_error_after_the_first_result_fails_the_statement)
{
    const QString duplicate = "INSERT INTO t_ms_parm (parm_id) VALUES ('auto_time')";
    int rows = 0;
    EXPECT_FALSE(
        SQLCA.for_each_row_of_text("SELECT 1 AS one; " + duplicate, {}, [&](const sql_row&) { ++rows; }));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(SQLCA.SQLDBCode, 2627);
    EXPECT_FALSE(
        SQLCA.execute_text("UPDATE t_ms_parm SET parm_name = 'x' WHERE parm_id = 'auto_time'; " + duplicate));
    EXPECT_EQ(SQLCA.SQLDBCode, 2627);
    SQLCA.rollback();
    EXPECT_TRUE(SQLCA.is_connected());
    EXPECT_EQ(gnv_function->of_get_mess_parm("auto_time"), "1");
    EXPECT_THAT(till.rows("SELECT parm_name FROM t_ms_parm"), ElementsAre("auto_time"));
}

// No byte-order mark in UTF-16 that comes from the server. (U+FFFE, which would have the rest swapped, cannot
// pass through the stand-in's SQLite.)
TEST_F(sql_server, a_text_that_begins_with_a_byte_order_mark_reads_back_unit_for_unit)
{
    for (const QString& value : QStringList{u"\uFEFFabc"_s, u"\uFEFF"_s}) {
        ASSERT_TRUE(gnv_function->of_set_mess_parm("mark", value));
        EXPECT_EQ(gnv_function->of_get_mess_parm("mark"), value);
    }
}

// Narrow reads: a value longer than the driver's buffer reads as NULL.
TEST_F(sql_server, a_long_chinese_parameter_reads_back_whole)
{
    const QString value = QString(2000, u'值');
    ASSERT_TRUE(gnv_function->of_set_mess_parm("long", value));
    EXPECT_EQ(gnv_function->of_get_mess_parm("long"), value);
}

// Text parameters go as VARCHAR(n) with n their own length, so a new length means a new prepare.
TEST_F(sql_server, a_statement_is_prepared_once_whatever_the_length_of_its_values)
{
    server.forget_received();
    for (const QString value : {"1", "2", "12", "123456"})
        ASSERT_TRUE(gnv_function->of_set_mess_parm("vip", value));
    QStringList prepares;
    int runs = 0;
    for (const received& request : server.received()) {
        if (!request.text.startsWith("UPDATE t_ms_parm"))
            continue;
        if (request.procedure.contains("prep"))
            prepares << request.declaration;
        if (request.procedure.contains("exec"))
            ++runs;
    }
    EXPECT_EQ(runs, 4);
    EXPECT_LE(prepares.size(), 1) << prepares.join("\n").toStdString();
}

using guard = sql_server;

TEST_F(guard, refuses_a_copy_on_another_computer_or_a_second_one_on_this_computer)
{
    const QString here = QSysInfo::machineHostName();
    SQLCA.disconnect();
    ASSERT_TRUE(sessions_become(0));
    auto other = other_copy("收银台");
    EXPECT_FALSE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts(), ElementsAre("短信自动发送系统已经在计算机[收银台]上运行！"));

    other->disconnect();
    SQLCA.disconnect();
    ASSERT_TRUE(sessions_become(0));
    EXPECT_TRUE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts(), IsEmpty());

    other = other_copy(here);
    EXPECT_FALSE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts(), ElementsAre("短信自动发送系统已经在计算机[" + here + "]上运行！"));
}

// A blank Database leaves the connection in the login's default database.
TEST_F(guard, finds_a_copy_also_in_a_login_s_default_database)
{
    for (const QString& computer : {QSysInfo::machineHostName(), QString("收银台")}) {
        SQLCA.disconnect();
        ASSERT_TRUE(sessions_become(0));
        store("Database", "");
        const auto other = other_copy(computer, gs_key_word, "");
        EXPECT_FALSE(gnv_function->of_connect_db());
        EXPECT_THAT(boxes.take_texts(),
                    ElementsAre("短信自动发送系统已经在计算机[" + computer + "]上运行！"));
    }
}

// Finding no other copy for want of a permission would let two copies send the same messages.
TEST_F(guard, a_check_that_the_server_refuses_refuses_the_start_with_the_reason)
{
    SQLCA.disconnect();
    ASSERT_TRUE(sessions_become(0));
    server.deny("sysprocesses");
    EXPECT_FALSE(gnv_function->of_connect_db());
    const QStringList texts = boxes.take_texts();
    ASSERT_THAT(texts, SizeIs(1));
    EXPECT_THAT(
        texts[0].toStdString(),
        AllOf(StartsWith(
                  "不能连接到数据库:torveat6！\n(错误信息：不能查看数据库上运行的其他短信自动发送系统："),
              HasSubstr("The SELECT permission was denied on the object 'sysprocesses'")));
}

TEST_F(guard, counts_only_the_program_s_own_connections_to_this_database)
{
    SQLCA.disconnect();
    ASSERT_TRUE(sessions_become(0));
    const auto till_program = other_copy("收银台", "till");
    const auto other_database = other_copy(QSysInfo::machineHostName(), gs_key_word, "elsewhere");

    EXPECT_TRUE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
    EXPECT_EQ(server.sessions().size(), 3U);
}

TEST_F(sql_server, takes_the_edition_s_tables_as_the_collation_names_them_and_refuses_a_queue_of_old)
{
    SQLCA.disconnect();
    gnv_gvar->is_app_ver_name = edition::hotel;
    const auto connects_to = [&](const QString& schema) {
        const tds::stand_in other(home.database_path(), schema);
        store("ServerName", other.server_name());
        const bool connected = gnv_function->of_connect_db();
        SQLCA.disconnect();
        return connected;
    };

    // A case-insensitive collation finds it; the restaurant's tables are none of the hotel's business.
    till.run_script("DROP TABLE t_ht_charge;\nCREATE TABLE T_HT_CHARGE (flow_no TEXT PRIMARY KEY);\n");
    QString shop_schema = schema().replace("CREATE TABLE t_ht_charge", "CREATE TABLE T_HT_CHARGE");
    shop_schema.replace("CREATE TABLE t_rm_sale", "CREATE TABLE t_rm_sale_of_another_till");
    EXPECT_TRUE(connects_to(shop_schema)) << boxes.take_texts().join("|").toStdString();

    shop_schema.remove(QRegularExpression(R"(\n\s*in_doubt [^\n]*)"));
    shop_schema.replace("DEFAULT 0, -- failed", "DEFAULT 0 -- failed");
    EXPECT_FALSE(connects_to(shop_schema));
    EXPECT_THAT(boxes.take_texts().value(0).toStdString(),
                HasSubstr("(错误信息：数据表中缺少这些列：t_ms_send.in_doubt)"));
}

} // namespace
} // namespace smsbot
