#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "jobs/queue.h"
#include "platform/http/http.h"
#include "support/queue_shop.h"
#include "support/sending_shop.h"

namespace smsbot {
namespace {

using rig::gateway_reply;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using queue = test::queue_shop<test::sending_shop>;

TEST_F(queue, sends_what_is_due_expanded_and_signed_once)
{
    enqueue_signed_unsigned_and_later();
    for (const char* bad : {"1380000000", "1380000000 ", "23800000001", "+8613800000001"})
        enqueue("坏号码", bad);
    till.run("INSERT INTO t_ms_send (source, mess, mobile, send_date) VALUES ('vip', '失败', '13800000001', "
             "'2024-05-20')");

    EXPECT_THAT(tick(), ElementsAre("13800000002;已签名[别家]", "13800000001;张三您好[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT region, send_date FROM t_ms_send WHERE flow_id = 1"),
              "1|2024-05-20 12:00:00");
    EXPECT_EQ(till.value("SELECT COUNT(error) FROM t_ms_send"), "0");
}

TEST_F(queue, follows_its_switch_the_edition_and_the_hours_window)
{
    enqueue("旧", "13800000001", "2024-05-20 08:59:59");
    enqueue("新", "13800000001", "2024-05-20 09:00:00");
    till.set_mess_parm("auto_hour_open", "1");

    till.set_mess_parm("message_module", " 1");
    EXPECT_THAT(tick(), IsEmpty());
    till.set_mess_parm("message_module", " ");
    gnv_gvar->is_app_ver_name = edition::hotel;
    EXPECT_THAT(tick(), IsEmpty());
    gnv_gvar->is_app_ver_name = edition::head_office;
    EXPECT_THAT(tick(), ElementsAre("13800000001;新[店]"));
}

TEST_F(queue, takes_100_rows_a_run_and_bad_rows_keep_no_good_one_out)
{
    for (int i = 0; i < 101; ++i) {
        enqueue("坏号码", "123");
        enqueue("被拒");
    }
    gateway.always({.status = 500});
    EXPECT_THAT(tick(), SizeIs(100));
    EXPECT_EQ(till.value("SELECT region, send_date, error FROM t_ms_send WHERE flow_id = 2"),
              "0|2024-05-20 11:00:00|短信发送失败!");

    enqueue("好", "13800000002", "2024-05-20 11:59:00");
    EXPECT_THAT(tick(), testing::Contains("13800000002;好[店]"));
    // Now it has failed too, and still gets its turn.
    EXPECT_THAT(tick(), testing::Contains("13800000002;好[店]"));
}

// Such rows are settled the first time they come up, and are left alone from then on.
TEST_F(queue, rows_that_can_never_go_out_take_no_place_of_a_good_row_and_are_settled_once)
{
    // Eleven characters to SQLite, twelve UTF-16 units to us.
    const QString odd = "1380000000" + QString::fromUcs4(U"\U0001F600");
    for (int i = 0; i < 150; ++i)
        enqueue("怪号码", odd);
    for (int i = 0; i < 60; ++i) {
        till.run("INSERT INTO t_ms_send (mobile, send_date) VALUES ('13800000003', '2024-05-20 10:00:00')");
        enqueue(i % 2 ? "" : " ", "13800000003", "2024-05-20 10:00:00");
    }
    for (int i = 0; i < 101; ++i)
        enqueue("好", "13800000002", "2024-05-20 11:59:00");

    EXPECT_THAT(tick(), AllOf(SizeIs(100), Each("13800000002;好[店]")));
    const QString settled = "SELECT error, COUNT(*), SUM(failures) FROM t_ms_send WHERE region = '0' AND "
                            "unsendable = '1' GROUP BY error ORDER BY error";
    const QStringList expected{"手机号码不正确，未发送。|150|150", "短信内容为空，未发送。|120|120"};
    EXPECT_THAT(till.rows(settled), testing::ElementsAreArray(expected));
    EXPECT_THAT(tick(), ElementsAre("13800000002;好[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(till.rows(settled), testing::ElementsAreArray(expected));
}

TEST_F(queue, asks_for_the_gateway_settings_only_when_there_is_something_to_send)
{
    till.set_sys_parm("link_net_user", "");
    tick();
    enqueue("a");
    tick();
    till.set_sys_parm("link_net_ref", {});
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(boxes.take_texts(), ElementsAre("请输入连接网址用户！", "请输入连接网址参数！"));
}

TEST_F(queue, leaves_a_row_of_unknown_outcome_to_the_operator)
{
    enqueue("a");
    gateway.always({gateway_reply::hang_up});
    EXPECT_THROW(tick(), transport_error);
    gateway.always({.status = 500});
    EXPECT_FALSE(send_by_hand(context, 1).outcome.has_value());
    EXPECT_FALSE(send_by_hand(context, 1, true).outcome.value().sent());
    EXPECT_THAT(gateway.take_messages(), SizeIs(2));
    // The doubt stands, and so does the reason that tells of it.
    EXPECT_THAT(till.value("SELECT in_doubt, error FROM t_ms_send").toStdString(),
                testing::StartsWith("1|发送结果未知，短信可能已送达。请求已发出"));

    gateway.always({});
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_TRUE(send_by_hand(context, 1, true).outcome.value().sent());
    EXPECT_FALSE(send_by_hand(context, 1, true).outcome.has_value());
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[店]"));
}

TEST_F(queue, a_job_s_failure_is_sent_by_hand_as_it_was_written)
{
    till.set_mess_parm("vip_new", "1/#cust您好");
    add_member(1, "cust_name = '#realnum'");
    gateway.always({.status = 500});
    tick();
    enqueue("坏号码", "123");

    gateway.always({});
    send_by_hand(context, 1);
    send_by_hand(context, 2);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;#realnum您好[店]"));
    EXPECT_THAT(till.rows("SELECT region, error FROM t_ms_send"),
                ElementsAre("1|短信发送失败!", "0|手机号码不正确，未发送。"));
}

TEST_F(queue, a_low_balance_reminder_sent_by_hand_is_not_sent_again_by_the_job)
{
    till.set_mess_parm("card_little", "1/100/余额");
    add_member(1, "balance_text = '5'");
    gateway.always({.status = 500});
    tick();
    tick();

    gateway.always({});
    EXPECT_TRUE(send_by_hand(context, 1).outcome.value().sent());
    // The job's second failure row holds the same reminder.
    EXPECT_EQ(send_by_hand(context, 2).outcome.value().failure, "该会员已收到余额提醒，未重复发送。");
    EXPECT_THAT(gateway.take_messages(), SizeIs(1));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT region FROM t_ms_send"), ElementsAre("1", "0"));
}

TEST_F(queue, a_low_balance_reminder_of_unknown_outcome_by_hand_is_not_sent_again_by_the_job)
{
    till.set_mess_parm("card_little", "1/100/余额");
    add_member(1, "balance_text = '5'");
    gateway.always({.status = 500});
    tick();

    gateway.always({gateway_reply::hang_up});
    EXPECT_THROW(send_by_hand(context, 1), transport_error);
    gateway.always({});
    EXPECT_THAT(gateway.take_messages(), SizeIs(1));
    EXPECT_THAT(tick(), IsEmpty());
}

} // namespace
} // namespace smsbot
