#include "jobs/jobs.h"
#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using server_text = test::sql_server_shop;

TEST_F(server_text, is_read_whole_at_any_length_in_wide_and_narrow_columns)
{
    server.declare("t_rm_vip_info", "cust_name", "VARCHAR(20)");
    till.set_mess_parm("vip_new", "1/#cust");
    const QString chinese = QString("短信内容").repeated(22) + "完";
    const QString ascii = QString("x").repeated(300);
    const QString shop = "北京王府井旗舰店";
    for (const QString& text : {chinese, ascii})
        till.run(
            "INSERT INTO t_ms_send (mess, mobile, send_date, group_no) VALUES (?, '13800000001', ?, '01')",
            {text, format_date_time(clock.now.addSecs(-60))});
    add_member(1, "sms_flag = '0'");
    till.run("UPDATE t_rm_vip_info SET cust_name = ? WHERE cust_no = '1'", {shop});

    EXPECT_THAT(tick(), ElementsAre("13800000001;" + chinese + "[店]", "13800000001;" + ascii + "[店]",
                                    "13800000001;" + shop + "[店]"));
    EXPECT_THAT(till.rows("SELECT error FROM t_ms_send WHERE error IS NOT NULL"), IsEmpty());
}

TEST_F(server_text, keeps_a_character_outside_gbk_and_is_prepared_once_whatever_its_length)
{
    const QStringList values{"1", "1/生日快乐𠀀", QString("长").repeated(1500), "1/😀 "};
    take_requests(tds::received_request::rpc);
    for (const QString& value : values) {
        ASSERT_TRUE(gnv_function->of_set_mess_parm("vip", value));
        EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'vip'"), value);
        EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), value);
    }

    QStringList prepares;
    for (const QString& request : take_requests(tds::received_request::rpc))
        if (request.startsWith("sp_prep") && request.contains("UPDATE t_ms_parm"))
            prepares << request;
    EXPECT_EQ(prepares.size(), 1) << prepares.join("\n").toStdString();
}

TEST_F(server_text, is_cut_between_characters_to_fit_a_narrower_column_and_the_record_kept)
{
    server.declare("t_ms_send", "error", "NVARCHAR(5)");
    server.declare("t_ms_send", "mess", "VARCHAR(21)");
    SQLCA.disconnect();
    ASSERT_TRUE(gnv_function->of_connect_db());
    till.set_mess_parm("vip_new", "1/欢迎光临本店的新会员#cust");
    add_member(1, "sms_flag = '0'");
    gateway.always({.body = "-2"});

    EXPECT_THAT(tick(), ElementsAre("13800000001;欢迎光临本店的新会员张三[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT mess || '|' || error FROM t_ms_send"), "欢迎光临本店的新会员|连接网址参");
}

} // namespace
} // namespace smsbot
