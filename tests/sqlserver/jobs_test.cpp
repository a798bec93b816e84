#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "sqlserver/sql_server_shop.h"
#include "support/built_in_texts.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using jobs = test::built_in_texts_of<test::sql_server_shop>;

TEST_F(jobs, each_event_is_told_once_in_its_own_words_and_recorded)
{
    add_member_events();
    till.set_mess_parm("card_save", "1/充#save_amt余#save");
    till.run("INSERT INTO t_rm_card_save (cust_no, amount, oper_time) "
             "VALUES ('1', 1000.1, '2024-05-20 11:00:00')");

    QStringList texts = member_event_texts();
    // The top-up job runs after the two booking jobs.
    texts.insert(4, "13800000001;充1,000.10余8000.00[店]");
    EXPECT_THAT(tick(), ElementsAreArray(texts));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_send WHERE region = '1' AND error IS NULL"), "13");
    EXPECT_EQ(till.value(
                  "SELECT source || '|' || mess FROM t_ms_send WHERE cust_no = '1' AND source = 'card_save'"),
              "card_save|充1,000.10余8000.00[店]");
}

TEST_F(jobs, member_jobs_find_their_day_threshold_and_balance_once)
{
    till.set_mess_parm("vip", "1/3/#cust生日快乐/09");
    till.set_mess_parm("acc_num", "1/1000/#point");
    till.set_mess_parm("card_little", "1/1234.51/ ");
    till.set_mess_parm("daysum", "1/09/00/139,137");
    add_member(1, "birthday = '1990-05-23', points = 999.99, balance_text = '1234.5'");
    add_member(2, "birthday = '1990-04-16', bth_flag = '农历', points = 2000.5, balance_text = '1234.51'");
    till.run_script(R"(
        INSERT INTO t_bd_branch_info VALUES ('02', '店二', '0'), ('01', '店一', '1');
        INSERT INTO t_rm_sale (branch_no, amount, oper_time)
        VALUES ('01', 100, '2024-05-20 09:00:00'), ('02', 0.1, '2024-05-20 09:00:00'), ('02', 0.2, '2024-05-20 10:00:00');
    )");

    // 2024-05-23 is the 16th of the fourth lunar month.
    clock.set("2024-05-20 12:00:00");
    EXPECT_THAT(
        tick(),
        ElementsAre("13800000001;张三生日快乐[店]", "13800000002;张三生日快乐[店]", "13800000002;2000.50[店]",
                    "139,137;2024-05-20各店销售额:店一销售额:100店二销售额:0.3[店]",
                    "13800000001;您目前的卡内余额为1,234.50,为了不影响您正常使用,请尽快充值,谢谢.[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT kind, cust_no, period FROM t_ms_marker ORDER BY kind, cust_no"),
                ElementsAre("acc_num|2|1000", "card_little|1|1234.51", "daysum||2024-05-20", "vip|1|2024",
                            "vip|2|农历2024"));
}

TEST_F(jobs, the_hotel_s_own_texts_go_out_unsigned)
{
    add_hotel_events();
    EXPECT_THAT(tick(), ElementsAreArray(hotel_event_texts()));
    EXPECT_THAT(tick(), IsEmpty());
}

// Narrow reads: a VARCHAR value comes cut inside a character, as "北京王府井旗???店".
TEST_F(jobs, a_branch_name_in_a_code_page_column_reads_whole)
{
    server.declare("t_bd_branch_info", "branch_name", "VARCHAR(20)");
    SQLCA.disconnect();
    ASSERT_TRUE(sessions_become(0));
    ASSERT_TRUE(gnv_function->of_connect_db());
    till.set_mess_parm("daysum", "1/09/00/139");
    till.run_script(R"(
        INSERT INTO t_bd_branch_info VALUES ('01', '北京王府井旗舰店', '1');
        INSERT INTO t_rm_sale (branch_no, amount, oper_time) VALUES ('01', 100, '2024-05-20 09:00:00');
    )");
    EXPECT_THAT(tick(), ElementsAre("139;2024-05-20各店销售额:北京王府井旗舰店销售额:100[店]"));
}

} // namespace
} // namespace smsbot
