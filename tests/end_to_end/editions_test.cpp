#include "end_to_end/installation.h"

#include <QDir>

namespace smsbot {
namespace {

using testing::ElementsAreArray;

const QStringList booking_messages{
    "13900000001;王先生您好,您已成功预定桌A8,请在2999-01-01 18:30:00之前到达[好味馆]",
    "13900000002;李女士您好,您已成功预定宴会,桌牡丹厅,请在2999-01-02 11:00:00之前到达宴会[好味馆]",
};

// One of everything is due, on every edition.
class editions : public test::installation, public testing::WithParamInterface<const char*> {
protected:
    editions()
    {
        // The program reads the real clock: a time zone in which it is about noon keeps midnight out of the
        // test. Under Wine it keeps the computer's own zone, so the hours to send at are those that every
        // time of day has reached.
        qputenv("TZ", "<NOON>" + QByteArray::number(QDateTime::currentDateTimeUtc().time().hour() - 12));
        tzset();
        home.install(GetParam());
        till.run_script(R"(
            INSERT INTO t_ms_parm (parm_id, parm_value)
            VALUES ('vip', '1/0/#cust#sex,生日快乐！/00'), ('acc_num', '1/1000/#cust已有#point分'), ('card_type', '1/ '),
                   ('daysum', '1/0/0/13700000000'), ('card_little', '1/100/ '), ('card_save', '1/ '),
                   ('vip_new', '1/ '), ('savecard_pay', '1/不用'), ('vip_giv3', '1/ '), ('vip_giv6', '1/ '),
                   ('vip_givf', '1/ '), ('consumer_auto', '1/0/ '), ('book_pt', '1/ '), ('book_yh', '1/ '),
                   ('ht_dm', '1/ '), ('ht_xorder', '1/ ');
            INSERT INTO t_sys_parm (parm_id, parm_value) VALUES ('g_branch_no', '01');
            INSERT INTO t_bd_branch_info VALUES ('01', '店一', '1'), ('02', '店二', '0');
            INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile, birthday, points, balance_text, card_kind, sms_flag)
            VALUES ('1', '张三', '13800000001', '1988' || strftime('-%m-%d', 'now', 'localtime'), 1200.5, '88.8', '1', '0'),
                   ('2', '李四', '13800000002', NULL, 0, '8000', '3', '1');
            INSERT INTO t_rm_vip_upgrade (flow_no, cust_no, level_name) VALUES ('u', '1', '金卡');
            INSERT INTO t_rm_card_save (cust_no, amount) VALUES ('1', 50);
            INSERT INTO t_rm_card_pay (flow_no, cust_no, amount) VALUES ('a', '1', 12), ('b', '2', 1234.5);
            INSERT INTO t_rm_point_use (flow_no, cust_no, kind, points_used, points_left, amount)
            VALUES ('a', '1', 'F', 200, 800, 2), ('b', '1', '6', 150, 1000, 1.5), ('c', '1', '3', 50, 1150, 0);
            INSERT INTO t_rm_sale (branch_no, cust_no, amount, points) VALUES ('01', '1', 1234.5, 12), ('02', NULL, 100, 0);
            INSERT INTO t_rm_booking (book_no, kind, guest_name, mobile, table_name, arrive_time)
            VALUES ('1', 'pt', '王先生', '13900000001', 'A8', '2999-01-01 18:30:00'),
                   ('2', 'yh', '李女士', '13900000002', '牡丹厅', '2999-01-02 11:00:00');
            INSERT INTO t_ht_booking (flow_no, branch_no, book_no) VALUES ('1', '01', 'G1');
            INSERT INTO t_ht_contact (book_no, kind, mobile, room_type) VALUES ('G1', 'G', '13600000001', '大床房');
            INSERT INTO t_ht_charge (flow_no, branch_no, mobile, amount) VALUES ('1', '01', '13600000002', 0.5);
            INSERT INTO t_ms_send (mess, group_no, cust_no, mobile) VALUES ('#cust,今日#realnum', '01', '2', '13800000002');
        )");
    }

    QStringList restaurant_messages(const QString& takings) const
    {
        return QStringList{
                   "13800000002;李四,今日" + takings + "[好味馆]",
                   "13800000001;张三,生日快乐！[好味馆]",
                   "13800000001;张三已有1200.50分[好味馆]",
                   "13800000001;尊敬的张三,您已升级为本店金卡，今后可享受本店金卡优惠，谢谢您对本店的支持，"
                   "您目前的积分为1200.5，欢迎前来兑换礼品.[好味馆]",
                   "13700000000;" + till.value("SELECT date('now', 'localtime')") +
                       "各店销售额:店一销售额:1234.5店二销售额:100[好味馆]",
                   "13800000001;您目前的卡内余额为88.80,为了不影响您正常使用,请尽快充值,谢谢.[好味馆]",
               } +
               booking_messages +
               QStringList{
                   "13800000001;尊敬的张三:您本次充值金额为50,您目前的卡内余额为88.8,谢谢您对本店的支持.["
                   "好味馆]",
                   "13800000001;尊敬的张三:您好!欢迎您成为我们公司的会员，从入会日起，您将享受会员价、积分、"
                   "积分换礼品、免费新品体验等多重优惠...谢谢您对本店的支持.[好味馆]",
                   "13800000001;您本次使用储值卡付款金额为12.00,您的卡内余额为88.80,谢谢您对本店的支持,"
                   "欢迎您下次光临.[好味馆]",
                   "13800000002;您本次使用挂账卡付款金额为1,234.50,您的卡还可挂账额为8,000.00,"
                   "谢谢您对本店的支持,"
                   "欢迎您下次光临.[好味馆]",
                   "13800000001;积分兑换商品成功,您本次使用积分50,您的剩余积分为1150,欢迎您再次使用.[好味馆]",
                   "13800000001;积分转储值成功，您本次使用积分150分转储值1.5元,您的剩余积分为1000,"
                   "欢迎您再次使用.[好味馆]",
                   "13800000001;积分当现金付款成功,您本次使用积分200分付款2元,您目前的剩余积分为800,"
                   "欢迎您再次使用.[好味馆]",
                   "13800000001;您本次的消费金额为：1,234.50，本次消费积分：12.00分,您目前的剩余积分为1200.5,"
                   "谢谢您对本店的支持,欢迎您下次光临[好味馆]",
               };
    }
};

TEST_P(editions, every_kind_arrives_once_with_its_exact_text)
{
    const QHash<QString, QStringList> by_edition{
        {"torveat6", restaurant_messages("1234.50")},
        {"torveat6_hq", restaurant_messages("1334.50")},
        {"qenhotelv4",
         booking_messages +
             QStringList{"13600000001;您本次预定的房型为:大床房,谢谢您对本店的支持,欢迎您下次光临.",
                         "13600000002;您本次使用协议客户付款金额为:.50,谢谢您对本店的支持,欢迎您下次光临!"}},
    };
    const QStringList expected = by_edition[GetParam()];

    smsbot.launch_smsbot();
    wait_for_a_tick();
    wait_for_a_tick();
    EXPECT_THAT(gateway.take_messages(), ElementsAreArray(expected));
    EXPECT_EQ(count("t_ms_send WHERE region = '1' AND error IS NULL"), expected.size());
    // Nothing writes a log, so no folder is made for one.
    EXPECT_FALSE(QDir(home.path("log")).exists());
}

INSTANTIATE_TEST_SUITE_P(end_to_end, editions, testing::Values("torveat6", "torveat6_hq", "qenhotelv4"),
                         [](const auto& test) { return test.param; });

} // namespace
} // namespace smsbot
