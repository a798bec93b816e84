#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using server_text = test::sql_server_shop;

TEST_F(server_text, keeps_a_character_outside_gbk_in_a_wide_column)
{
    for (const QString value : {"1/生日快乐𠀀", "1/😀 ", "1/繁體·ㄅ"}) {
        ASSERT_TRUE(gnv_function->of_set_mess_parm("vip", value));
        EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'vip'"), value);
        EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), value);
    }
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

// What a statement declares it writes is cut, whichever form the statement takes: a NOT NULL column, and a
// row of INSERT ... SELECT.
TEST_F(server_text, every_value_that_a_statement_declares_is_cut_to_its_column)
{
    server.declare("t_ms_send", "source", "NVARCHAR(4)");
    server.declare("t_ms_marker", "stock_no", "NVARCHAR(3)");
    SQLCA.disconnect();
    ASSERT_TRUE(gnv_function->of_connect_db());
    till.set_mess_parm("vip_new", "1/欢迎#cust");
    add_member(1, "sms_flag = '0'");

    EXPECT_THAT(tick(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_EQ(till.value("SELECT source FROM t_ms_send"), "vip_");
    ASSERT_TRUE(SQLCA.execute(
        "insert_marker_once",
        {{"kind", "card_little"}, {"cust_no", "1"}, {"period", "100"}, {"stock_no", "仓库一号"}}))
        << SQLCA.SQLErrText.toStdString();
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_EQ(till.value("SELECT stock_no FROM t_ms_marker WHERE kind = 'card_little'"), "仓库一");
}

} // namespace
} // namespace smsbot
