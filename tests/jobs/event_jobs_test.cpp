#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "support/sending_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using event_jobs = test::sending_shop;

TEST_F(event_jobs, templates_replace_the_built_in_texts_and_see_their_own_event)
{
    add_member(1, "balance_text = '120.5', points = 3");
    add_member(2, "balance_text = '0', sms_flag = '1'");
    till.set_mess_parm("card_type", "1/升级#point");
    till.set_mess_parm("card_save", "1/充#save_amt余#save");
    till.set_mess_parm("vip_new", "1/欢迎#cust");
    till.set_mess_parm("consumer_auto", "1/ /消费#consume_this");
    till.run_script(R"(
        INSERT INTO t_rm_vip_upgrade (flow_no, cust_no) VALUES ('u', '1');
        INSERT INTO t_rm_card_save (cust_no, amount, oper_time)
        VALUES ('1', 20, '2024-05-20 11:00:00'), ('1', 1000, '2024-05-20 10:00:00'), ('2', 5, '2024-05-20 11:30:00');
        INSERT INTO t_rm_sale (cust_no, amount) VALUES (NULL, 1), ('1', 2);
    )");

    EXPECT_THAT(
        tick(),
        ElementsAre("13800000001;升级3.00[店]", "13800000001;充1,000.00余120.50[店]",
                    "13800000001;充20.00余120.50[店]",
                    "13800000002;尊敬的张三:您本次充值金额为5,您目前的卡内余额为0,谢谢您对本店的支持.[店]",
                    "13800000001;欢迎张三[店]", "13800000001;消费2.00[店]"));
}

TEST_F(event_jobs, old_events_and_members_without_a_number_wait_unflagged)
{
    for (const char* key : {"card_type", "card_save", "vip_new", "savecard_pay", "vip_giv3", "consumer_auto"})
        till.set_mess_parm(key, "1");
    add_member(1, "oper_time = '2024-05-20 09:00:00'");
    till.run_script(R"(
        INSERT INTO t_rm_vip_upgrade (flow_no, cust_no, oper_time) VALUES ('a', '1', '2024-05-20 09:00:00');
        INSERT INTO t_rm_card_save (cust_no, oper_time) VALUES ('1', '2024-05-20 09:00:00');
        INSERT INTO t_rm_card_pay (flow_no, cust_no, oper_time) VALUES ('a', '1', '2024-05-20 09:00:00');
        INSERT INTO t_rm_point_use (flow_no, cust_no, kind, oper_time)
        VALUES ('a', '1', '3', '2024-05-20 09:00:00'), ('switched off', '1', '6', '2024-05-20 09:00:00');
        INSERT INTO t_rm_sale (cust_no, oper_time) VALUES ('1', '2024-05-20 09:00:00');
    )");
    till.set_mess_parm("auto_hour_open", "1");
    till.set_mess_parm("auto_hour", "2");
    EXPECT_THAT(tick(), IsEmpty());

    // No number means three hours.
    till.set_mess_parm("auto_hour", "abc");
    clock.set("2024-05-20 12:00:01");
    EXPECT_THAT(tick(), IsEmpty());

    clock.set("2024-05-20 12:00:00");
    till.run("UPDATE t_rm_vip_info SET mobile = ' '");
    EXPECT_THAT(tick(), IsEmpty());
    till.run("UPDATE t_rm_vip_info SET mobile = '139'");
    EXPECT_THAT(tick(), SizeIs(6));
    EXPECT_THAT(tick(), IsEmpty());
}

TEST_F(event_jobs, a_sale_below_the_minimum_is_flagged_without_a_message)
{
    till.set_mess_parm("consumer_auto", "1/50/ ");
    add_member(1);
    till.run(R"(INSERT INTO t_rm_sale (cust_no, amount, points, oper_time)
                VALUES ('1', 49.99, 1, '2024-05-19 08:00:00'), ('1', 50, NULL, '2024-05-19 09:00:00'))");

    EXPECT_THAT(tick(),
                ElementsAre("13800000001;您本次的消费金额为：50.00,谢谢您对本店的支持,欢迎您下次光临[店]"));
    EXPECT_THAT(till.rows("SELECT sms_flag FROM t_rm_sale"), ElementsAre("1", "1"));
    EXPECT_THAT(till.rows("SELECT send_date FROM t_ms_send"), ElementsAre("2024-05-19 09:00:00"));
}

TEST_F(event_jobs, a_coming_booking_is_confirmed_once_even_if_the_history_is_cleared)
{
    till.run_script(R"(
        INSERT INTO t_rm_booking (book_no, kind, mobile, arrive_time)
        VALUES ('new', 'pt', NULL, '2024-05-20 18:00:00'), ('past', 'pt', '139', '2024-05-20 11:00:00'),
               ('told', 'yh', '139', '2024-05-20 18:00:00');
        INSERT INTO t_ms_send (source, cust_no) VALUES ('book_yh', 'told');
    )");
    run_jobs(context, {.tables = false, .banquets = true});
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    EXPECT_THAT(tick(), ElementsAre(";您好,您已成功预定桌,请在2024-05-20 18:00:00之前到达[店]"));
    till.run("DELETE FROM t_ms_send WHERE cust_no = 'new'");
    EXPECT_THAT(tick(), IsEmpty());
}

TEST_F(event_jobs, hotel_jobs_serve_their_own_branch_and_sign_only_templates)
{
    till.set_mess_parm("ht_dm", "1/订房#roomtype");
    till.set_mess_parm("ht_xorder", "1/挂账#gamount");
    till.run_script(R"(
        INSERT INTO t_ht_booking (flow_no, branch_no, book_no)
        VALUES ('1', 'H', 'Y-none'), ('2', 'H', 'g1'), ('3', 'H', 'y1'), ('4', 'H', '77'), ('5', 'other', '77'),
               ('6', 'H', NULL);
        INSERT INTO t_ht_contact (book_no, kind, mobile, detail)
        VALUES ('g1', 'G', '131', '团队'), ('g1', 'O', '130', NULL), ('y1', 'Y', '132', NULL), ('77', 'O', '133', NULL),
               ('', 'O', '136', NULL);
        INSERT INTO t_ht_charge (flow_no, branch_no, ref_no, mobile, amount)
        VALUES ('1', 'H', 'r', '134', 0), ('2', 'H', 'r', '134', NULL), ('3', 'H', 'r', '', 1), ('4', 'H', 'r', '135', -20);
    )");
    gnv_gvar->is_branch_no = "H";
    EXPECT_THAT(tick(), IsEmpty());

    gnv_gvar->is_app_ver_name = edition::hotel;
    EXPECT_THAT(tick(), ElementsAre("131;订房[店]", "132;订房[店]", "133;订房[店]", "135;挂账[店]"));
    EXPECT_EQ(till.value("SELECT cust_no, memo, detail FROM t_ms_send"), "g1|房间预定|团队");
    EXPECT_THAT(till.rows("SELECT flow_no FROM t_ht_booking WHERE sms_flag = '0' ORDER BY 1"),
                ElementsAre("1", "5", "6"));
    EXPECT_THAT(till.rows("SELECT flow_no FROM t_ht_charge WHERE sms_flag = '1'"), ElementsAre("4"));

    // These two placeholders always stand for nothing.
    till.run("INSERT INTO t_ht_booking (flow_no, branch_no, book_no) VALUES ('7', 'H', 'y1')");
    till.run("INSERT INTO t_ht_charge (flow_no, branch_no, ref_no, mobile, amount) VALUES ('5', 'H', 'r', "
             "'134', 1)");
    till.set_mess_parm("ht_dm", "1/#roomtype");
    till.set_mess_parm("ht_xorder", "1/ #gamount");
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("房间预定短信除签名外没有内容，未发送。请填写房间预定的短信内容并保存设置。",
                            "协议挂帐短信除签名外没有内容，未发送。请填写协议挂帐的短信内容并保存设置。"));
    EXPECT_THAT(till.rows("SELECT flow_no FROM t_ht_booking WHERE sms_flag = '0' ORDER BY 1"),
                ElementsAre("1", "5", "6", "7"));
    EXPECT_THAT(till.rows("SELECT flow_no FROM t_ht_charge WHERE sms_flag = '1'"), ElementsAre("4"));
}

} // namespace
} // namespace smsbot
