#include "platform/http/http.h"
#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using server_connection = test::sql_server_shop;

TEST_F(server_connection, reads_uncommitted_rows_for_the_whole_session)
{
    const std::vector<tds::session_info> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1U);
    EXPECT_EQ(sessions[0].isolation_level, 1);
}

TEST_F(server_connection, commits_rolls_back_and_does_not_commit_on_disconnect)
{
    const auto write = [](const char* key) {
        return SQLCA.execute("insert_mess_parm", {{"key", key}, {"value", "值"}});
    };
    ASSERT_TRUE(write("kept") && SQLCA.commit());
    EXPECT_EQ(gnv_function->of_get_mess_parm("kept"), "值");
    ASSERT_TRUE(write("rolled back"));
    EXPECT_FALSE(write("kept"));
    SQLCA.rollback();
    ASSERT_TRUE(write("pending"));
    SQLCA.disconnect();
    EXPECT_THAT(till.rows("SELECT parm_id FROM t_ms_parm WHERE parm_value = '值'"), ElementsAre("kept"));
}

TEST_F(server_connection, a_job_sends_and_records)
{
    till.set_mess_parm("card_save", "1/#cust充值#save_amt");
    till.set_mess_parm("auto_hour_open", "1");
    add_member(1, "balance_text = '5'");
    till.run(R"(INSERT INTO t_rm_card_save (cust_no, amount, oper_time)
                VALUES ('1', 1000.1, '2024-05-20 11:00:00'), ('1', 7, '2024-05-20 08:00:00'))");

    EXPECT_THAT(tick(), ElementsAre("13800000001;张三充值1,000.10[店]"));
    EXPECT_THAT(tick(), testing::IsEmpty());
    EXPECT_THAT(till.rows("SELECT mess, region, datetime(send_date), error FROM t_ms_send"),
                ElementsAre("张三充值1,000.10[店]|1|2024-05-20 11:00:00|NULL"));
}

// Another copy of the program, as the server sees it.
class second_copy {
public:
    // In the login's default database.
    explicit second_copy(const QString& host)
    {
        copy.DBMS = SQLCA.DBMS;
        copy.ServerName = SQLCA.ServerName;
        copy.Database = "";
        copy.LogId = SQLCA.LogId;
        copy.LogPass = SQLCA.LogPass;
        copy.odbc_driver = SQLCA.odbc_driver;
        copy.DBParm = "AppName='" + gs_key_word + "',Host='" + host + "'";
    }

    transaction copy;
};

TEST_F(server_connection, a_second_copy_is_found_also_in_a_login_s_default_database)
{
    for (const QString& host : {QSysInfo::machineHostName(), QString("PC2")}) {
        SQLCA.disconnect();
        store("Database", "");
        second_copy other(host);
        ASSERT_TRUE(other.copy.connect()) << other.copy.SQLErrText.toStdString();

        EXPECT_FALSE(gnv_function->of_connect_db());
        EXPECT_THAT(boxes.take_texts(), ElementsAre("短信自动发送系统已经在计算机[" + host + "]上运行！"));
    }
}

TEST_F(server_connection, lost_is_told_once_sends_nothing_and_resumes_when_the_server_answers_again)
{
    till.set_mess_parm("vip_new", "1/欢迎#cust");
    add_member(1, "sms_flag = '0'");
    server.hang_up_all();
    server.refuse();

    EXPECT_THROW(tick(), connection_lost);
    EXPECT_FALSE(SQLCA.is_connected());
    EXPECT_FALSE(gnv_function->of_reconnect_db());
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT cust_no FROM t_ms_send"), IsEmpty());

    server.accept();
    ASSERT_TRUE(gnv_function->of_reconnect_db()) << SQLCA.SQLErrText.toStdString();
    EXPECT_THAT(tick(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(server.sessions().size(), 1U);
}

TEST_F(server_connection, a_record_lost_with_the_server_after_the_message_went_out_stops_sending)
{
    till.set_mess_parm("vip_new", "1/欢迎#cust");
    add_member(1, "sms_flag = '0'");
    add_member(2, "sms_flag = '0'");
    gateway.respond_with([&](const rig::received_sms&) {
        server.hang_up_all();
        return rig::gateway_reply{};
    });

    try {
        tick();
        ADD_FAILURE() << "the tick went on";
    } catch (const connection_lost&) {
        ADD_FAILURE() << "a message went out unrecorded, and sending would resume";
    } catch (const script_error& error) {
        EXPECT_EQ(error.number(), error_number::database);
    }
    EXPECT_EQ(gateway.take_messages().size(), 1);
}

} // namespace
} // namespace smsbot
