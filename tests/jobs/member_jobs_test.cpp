#include "app/services/sqlca.h"
#include "jobs/history_source.h"
#include "support/sending_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using member_jobs = test::sending_shop;

TEST_F(member_jobs, birthdays_are_met_in_their_own_calendar_from_the_send_hour_once_a_year)
{
    // 2023-03-21 is the 30th of the second lunar month.
    till.set_mess_parm("vip", "1/3/#cust生日快乐/09");
    add_member(1, "birthday = '1990-03-21'");
    add_member(2, "birthday = '1990-02-30', bth_flag = '农历'");
    add_member(3, "birthday = '1990-03-21', bth_flag = '农历'");
    add_member(4, "birthday = '1990-02-28', bth_flag = '农历'");
    add_member(5, "birthday = '1990-03-21', mobile = '  '");

    clock.set("2023-03-18 08:59:59");
    EXPECT_THAT(tick(), IsEmpty());
    clock.set("2023-03-18 09:00:00");
    EXPECT_THAT(tick(), ElementsAre("13800000001;张三生日快乐[店]", "13800000002;张三生日快乐[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT * FROM t_ms_marker"), ElementsAre("vip|1|2023|01", "vip|2|农历2023|01"));
    EXPECT_EQ(
        till.value("SELECT source, cust_no, mobile, mess, memo, region, send_date, error FROM t_ms_send"),
        "vip|1|13800000001|张三生日快乐[店]|会员生日自动发送短信|1|2023-03-18 09:00:00|NULL");

    clock.set("2024-03-18 23:00:00");
    EXPECT_THAT(tick(), ElementsAre("13800000001;张三生日快乐[店]"));
}

// The first of the twelfth lunar month falls on 2024-01-11 and 2024-12-31, and on no day of 2025.
class lunar_birthdays : public member_jobs {
protected:
    lunar_birthdays()
    {
        till.set_mess_parm("vip", "1/0/#cust生日快乐");
        add_member(1, "birthday = '1990-12-01', bth_flag = '农历'");
        add_member(2, "birthday = '1990-12-01', bth_flag = '农历'");
    }
};

TEST_F(lunar_birthdays, are_greeted_once_in_each_lunar_year_that_they_fall_in)
{
    const auto both = ElementsAre("13800000001;张三生日快乐[店]", "13800000002;张三生日快乐[店]");
    clock.set("2024-01-11 10:00:00");
    EXPECT_THAT(tick(), both);
    clock.set("2024-12-31 10:00:00");
    EXPECT_THAT(tick(), both);
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT cust_no, period FROM t_ms_marker WHERE cust_no = '1'"),
                ElementsAre("1|农历2023", "1|农历2024"));
}

TEST_F(lunar_birthdays, marked_by_the_solar_year_of_sending_are_not_greeted_twice_on_one_day)
{
    // Member 1 was greeted in January, member 2 earlier today.
    till.run_script(R"(
        INSERT INTO t_ms_marker (kind, cust_no, period, stock_no) VALUES ('vip', '1', '2024', '01'), ('vip', '2', '2024', '01');
        INSERT INTO t_ms_send (source, cust_no, mobile, mess, region, send_date)
        VALUES ('vip', '1', '13800000001', 'a', '1', '2024-01-11 10:00:00'),
               ('vip', '2', '13800000002', 'a', '0', '2024-12-31 00:00:00');
    )");
    clock.set("2024-12-31 10:00:00");
    EXPECT_THAT(tick(), ElementsAre("13800000001;张三生日快乐[店]"));
}

TEST_F(member_jobs, birthdays_that_the_year_lacks_are_met_on_the_last_day_of_their_month)
{
    till.set_mess_parm("vip", "1/0/生日快乐");
    add_member(1, "birthday = '1992-02-29'");
    add_member(2, "birthday = '1990-12-30', bth_flag = '农历'");
    add_member(3, "birthday = '1990-12-29', bth_flag = '农历'");

    const std::pair<const char*, std::vector<int>> days[]{
        {"2023-02-28", {1}},
        {"2023-03-01", {}},
        {"2024-02-28", {}},
        {"2024-02-29", {1}},
        // The twelfth lunar month of 2023 has 30 days, those of 2024 and 2025 have 29.
        {"2024-02-08", {3}},
        {"2024-02-09", {2}},
        {"2025-01-28", {2, 3}},
        {"2025-01-29", {}},
        {"2026-02-16", {2, 3}},
    };
    for (const auto& [day, members] : days) {
        clock.set(QString(day) + " 10:00:00");
        QStringList greeted;
        for (const int member : members)
            greeted << QString("1380000000%1;生日快乐[店]").arg(member);
        EXPECT_EQ(tick(), greeted) << day;
        EXPECT_THAT(tick(), IsEmpty()) << day;
    }
}

// 2023 has a leap second lunar month: the 2nd of the second month falls on 2023-02-21 and on 2023-03-23.
TEST_F(member_jobs, an_old_bare_year_marker_stands_for_the_lunar_year_in_which_it_was_written)
{
    till.set_mess_parm("vip", "1/0/生日快乐");
    add_member(1, "birthday = '1990-02-02', bth_flag = '农历'");
    add_member(2, "birthday = '1990-02-02', bth_flag = '农历'");
    // Member 1 was greeted on the first of the two days, member 2 in the lunar year before.
    till.run_script(R"(
        INSERT INTO t_ms_marker (kind, cust_no, period, stock_no) VALUES ('vip', '1', '2023', '01'), ('vip', '2', '2023', '01');
        INSERT INTO t_ms_send (source, cust_no, mobile, mess, region, send_date)
        VALUES ('vip', '1', '13800000001', 'a', '1', '2023-02-21 09:00:00'),
               ('vip', '2', '13800000002', 'a', '1', '2023-01-10 09:00:00');
    )");
    clock.set("2023-03-23 10:00:00");
    EXPECT_THAT(tick(), ElementsAre("13800000002;生日快乐[店]"));
    EXPECT_THAT(tick(), IsEmpty());
}

TEST_F(member_jobs, a_birthday_setting_without_a_usable_day_finds_nobody)
{
    add_member(1, "birthday = '1990-05-20'");
    for (const char* setting : {"1", "1/99999999999999999999/x", " 1/0/x", "0/0/x"}) {
        till.set_mess_parm("vip", setting);
        EXPECT_THAT(tick(), IsEmpty()) << setting;
    }
    // An empty box means today.
    till.set_mess_parm("vip", "1/ /x");
    EXPECT_THAT(tick(), ElementsAre("13800000001;x[店]"));
}

// A number box of the previous version stored whatever was typed into it.
TEST_F(member_jobs, a_kind_whose_stored_number_is_no_number_sends_nothing_and_says_so_once)
{
    add_member(1, "birthday = '1990-05-20', points = 0, balance_text = '5'");
    till.run("INSERT INTO t_rm_sale (cust_no, amount) VALUES ('1', 2)");
    const std::tuple<const char*, const char*, const char*, const char*> kinds[]{
        {"vip", "1/abc/生日快乐", "1/0/生日快乐",
         "会员生日的提前天数“abc”不是数字，会员生日短信暂停发送。请改正后保存设置。"},
        {"acc_num", "1/1000分/达标", "1/0/达标",
         "积分达标的积分“1000分”不是数字，积分达标短信暂停发送。请改正后保存设置。"},
        {"card_little", "1/１００/余额", "1/100/余额",
         "余额提醒的余额“１００”不是数字，余额提醒短信暂停发送。请改正后保存设置。"},
        {"consumer_auto", "1/1.2.3/消费", "1/1/消费",
         "消费通知的最低金额“1.2.3”不是数字，消费通知短信暂停发送。请改正后保存设置。"},
        {"card_little", "1/123456789012345678901234567890/余额", "1/100.0/余额",
         "余额提醒的余额“123456789012345678901234567890”太大，余额提醒短信暂停发送。请改正后保存设置。"},
        // An hour that is no number would otherwise mean midnight.
        {"vip", "1/0/生日快乐/9点", "1/0/生日快乐/09",
         "会员生日的发送时间“9点”不是数字，会员生日短信暂停发送。请改正后保存设置。"},
        {"daysum", "1/0/３０/139", "1/0/30/139",
         "销售日报的发送时间（分）“３０”不是数字，销售日报短信暂停发送。请改正后保存设置。"},
    };
    for (const auto& [key, stored, mended, notice] : kinds) {
        till.set_mess_parm(key, stored);
        EXPECT_THAT(tick(), IsEmpty()) << key;
        EXPECT_THAT(tick(), IsEmpty()) << key;
        EXPECT_THAT(boxes.take_texts(), ElementsAre(notice)) << key;

        till.set_mess_parm(key, mended);
        EXPECT_THAT(tick(), SizeIs(1)) << key;
        EXPECT_THAT(boxes.take_texts(), IsEmpty()) << key;
        till.set_mess_parm(key, "0");
        till.run("DELETE FROM t_ms_marker");
    }
}

// Neither greeting has words of its own, and a placeholder may stand for nothing, in any kind's own text.
TEST_F(member_jobs, a_text_that_says_nothing_but_the_signature_is_not_sent_and_stays_due)
{
    add_member(1, "birthday = '1990-05-20', points = 5, balance_text = '5', cust_name = '', sms_flag = '0'");
    till.run_script(R"(
        INSERT INTO t_rm_sale (cust_no, amount) VALUES ('1', 2);
        INSERT INTO t_rm_vip_upgrade (flow_no, cust_no) VALUES ('u', '1');
        INSERT INTO t_rm_card_save (cust_no, amount) VALUES ('1', 20);
    )");
    till.set_mess_parm("vip", "1/0/ ");
    till.set_mess_parm("acc_num", "1/0/ ");
    till.set_mess_parm("card_little", "1/100/#cust");
    till.set_mess_parm("consumer_auto", "1/0/ #cust ");
    for (const char* key : {"vip_new", "card_type", "card_save"})
        till.set_mess_parm(key, "1/#cust");

    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(tick(), IsEmpty());
    QStringList told;
    for (const char* caption :
         {"会员生日", "积分达标", "会员升级", "余额提醒", "会员充值", "新增会员", "消费通知"})
        told << QString("%1短信除签名外没有内容，未发送。请填写%1的短信内容并保存设置。").arg(caption);
    EXPECT_EQ(boxes.take_texts(), told);
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_rm_vip_info WHERE sms_flag = '0'"), "1");
    EXPECT_EQ(till.value("SELECT (SELECT COUNT(*) FROM t_ms_send) + (SELECT COUNT(*) FROM t_ms_marker)"),
              "0");

    till.set_mess_parm("vip", "1/0/生日快乐");
    till.set_mess_parm("acc_num", "1/0/达标");
    till.set_mess_parm("card_little", "1/100/余额");
    till.set_mess_parm("consumer_auto", "1/0/消费");
    till.set_mess_parm("vip_new", "1/欢迎");
    till.set_mess_parm("card_type", "1/升级");
    till.set_mess_parm("card_save", "1/充值");
    EXPECT_THAT(tick(), ElementsAre("13800000001;生日快乐[店]", "13800000001;达标[店]",
                                    "13800000001;升级[店]", "13800000001;余额[店]", "13800000001;充值[店]",
                                    "13800000001;欢迎[店]", "13800000001;消费[店]"));
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
}

TEST_F(member_jobs, a_points_threshold_is_told_once_for_each_value)
{
    add_member(1, "points = 999.99");
    add_member(2, "points = 1000");
    add_member(3, "points = 2000.5");

    till.set_mess_parm("acc_num", "1/1000/#point");
    EXPECT_THAT(tick(), ElementsAre("13800000002;1000.00[店]", "13800000003;2000.50[店]"));
    till.set_mess_parm("acc_num", "1/1000.00/#point");
    EXPECT_THAT(tick(), IsEmpty());
    till.set_mess_parm("acc_num", "1/2000.5/#point");
    EXPECT_THAT(tick(), ElementsAre("13800000003;2000.50[店]"));
}

TEST_F(member_jobs, a_low_balance_is_reminded_until_one_reminder_succeeds)
{
    till.set_mess_parm("card_little", "1/1234.51/ ");
    add_member(1, "balance_text = '1234.5'");
    add_member(2, "balance_text = '1234.51'");
    add_member(3, "balance_text = NULL");
    const QString reminder =
        "13800000001;您目前的卡内余额为1,234.50,为了不影响您正常使用,请尽快充值,谢谢.[店]";

    gateway.always({.status = 500});
    EXPECT_THAT(tick(), ElementsAre(reminder));
    gateway.always({});
    EXPECT_THAT(tick(), ElementsAre(reminder));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT region FROM t_ms_send"), ElementsAre("0", "1"));

    till.set_mess_parm("card_little", "1/1234.510/余额#save");
    EXPECT_THAT(tick(), ElementsAre("13800000001;余额1234.50[店]"));
}

TEST_F(member_jobs, a_low_balance_reminder_row_asks_a_send_by_hand_for_what_the_job_itself_writes)
{
    till.set_mess_parm("card_little", "1/100/余额");
    add_member(1, "balance_text = '5'");
    const history_source& rows = history_source::of("card_little");
    const send_verdict due;
    const send_verdict reminded = send_verdict::refused("该会员已收到余额提醒，未重复发送。");
    const auto by_hand = [&](const send_outcome& outcome) {
        const auto mark = rows.mark(context, "1");
        ASSERT_TRUE(mark.has_value());
        ASSERT_TRUE(mark->write_after(outcome));
        SQLCA.commit();
    };

    EXPECT_EQ(rows.verdict("1"), due);
    by_hand({"拒绝"});
    EXPECT_EQ(rows.verdict("1"), due);
    by_hand({"超时", true});
    EXPECT_EQ(rows.verdict("1"), reminded);
    EXPECT_THAT(tick(), IsEmpty());

    // A new threshold text makes the reminder due again, and the job's own reminder then bars the operator's.
    till.set_mess_parm("card_little", "1/100.0/余额");
    EXPECT_EQ(rows.verdict("1"), due);
    EXPECT_THAT(tick(), ElementsAre("13800000001;余额[店]"));
    EXPECT_EQ(rows.verdict("1"), reminded);

    for (const char* other : {"queue", "vip_new", "book_pt"}) {
        EXPECT_EQ(history_source::of(other).verdict("1"), due) << other;
        EXPECT_EQ(history_source::of(other).mark(context, "1"), std::nullopt) << other;
    }
}

TEST_F(member_jobs, members_on_hold_are_passed_over_in_send_mode_3)
{
    till.set_mess_parm("vip", "1/0/a");
    till.set_mess_parm("acc_num", "1/0/b");
    till.set_mess_parm("card_little", "1/5/c");
    add_member(1, "birthday = '1990-05-20', balance_text = '', status = '4'");

    context.send_mode = "3";
    EXPECT_THAT(tick(), IsEmpty());
    context.send_mode = "";
    EXPECT_THAT(tick(), ElementsAre("13800000001;a[店]", "13800000001;b[店]", "13800000001;c[店]"));
}

TEST_F(member_jobs, the_daily_report_lists_every_branch_once_a_day_and_never_without_its_figures)
{
    // An empty box for the minutes is the hour's start, not midnight.
    till.set_mess_parm("daysum", "1/18/ /139,137");
    clock.set("2024-05-20 17:59:59");
    EXPECT_THAT(tick(), IsEmpty());

    till.set_mess_parm("daysum", "1/18/30/139,137");
    till.run_script(R"(
        INSERT INTO t_bd_branch_info VALUES ('03', '店三', '0'), ('02', '店二', '0'), ('01', '店一', '1');
        INSERT INTO t_rm_sale (branch_no, amount, oper_time)
        VALUES ('01', 100, '2024-05-20 09:00:00'), ('01', 9, '2024-05-19 23:59:59'),
               ('02', 0.1, '2024-05-20 09:00:00'), ('02', 0.2, '2024-05-20 10:00:00');
    )");

    clock.set("2024-05-20 18:29:59");
    EXPECT_THAT(tick(), IsEmpty());

    clock.set("2024-05-20 18:30:00");
    for (const QString table : {"t_rm_sale", "t_ms_marker"}) {
        till.run("ALTER TABLE " + table + " RENAME TO away");
        EXPECT_THAT(tick(), IsEmpty());
        till.run("ALTER TABLE away RENAME TO " + table);
    }
    EXPECT_THAT(tick(),
                ElementsAre("139,137;2024-05-20各店销售额:店一销售额:100店二销售额:0.3店三销售额:0[店]"));
    EXPECT_THAT(tick(), IsEmpty());
}

} // namespace
} // namespace smsbot
