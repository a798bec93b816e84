#pragma once

#include "support/shop.h"

#include <QStringList>

namespace smsbot::test {

// The events that the jobs tell members of in their own words, and those words, for a shop on either engine.
template <class engine_shop>
class built_in_texts_of : public engine_shop {
protected:
    // Member 2 has no name, no points and no card kind: what is missing reads as empty or 0.
    void add_member_events() const
    {
        for (const char* key :
             {"card_type", "vip_new", "savecard_pay", "vip_giv3", "vip_giv6", "vip_givf", "consumer_auto"})
            this->till.set_mess_parm(key, "1");
        this->add_member(1, "points = 1234.5, card_kind = '3', balance_text = '8000', sms_flag = '1'");
        this->add_member(
            2, "cust_name = NULL, points = NULL, sms_flag = '0', card_kind = ' 3', balance_text = ''");
        this->till.run_script(R"(
            INSERT INTO t_rm_vip_upgrade (flow_no, cust_no, level_name, oper_time)
            VALUES ('u1', '1', '金卡', '2024-05-20 10:00:00'), ('u2', '2', NULL, '2024-05-20 11:00:00');
            INSERT INTO t_rm_booking (book_no, kind, mobile, guest_name, table_name, arrive_time)
            VALUES ('t', 'pt', '139', '李四', 'A1', '2024-05-20 19:00:00'), ('b', 'yh', '139', NULL, NULL, '2024-05-20 18:00:00');
            INSERT INTO t_rm_card_pay (flow_no, cust_no, amount, oper_time)
            VALUES ('c1', '1', 1234.5, '2024-05-20 10:00:00'), ('c2', '2', 20, '2024-05-20 11:00:00');
            INSERT INTO t_rm_point_use (flow_no, cust_no, kind, points_used, points_left, amount)
            VALUES ('3', '1', '3', 100, 900, 0), ('6', '1', '6', 200, 700, 2), ('F', '1', 'F', 200, 800, 2);
            INSERT INTO t_rm_sale (cust_no, amount, points) VALUES ('1', 1234.5, 12), ('2', 0.5, 0);
        )");
    }

    // In the order of the jobs. A top-up would come after the bookings.
    static QStringList member_event_texts()
    {
        return {"13800000001;尊敬的张三,您已升级为本店金卡，今后可享受本店金卡优惠，谢谢您对本店的支持，"
                "您目前的积分为1234.5，欢迎前来兑换礼品.[店]",
                "13800000002;尊敬的,您已升级为本店，今后可享受本店优惠，谢谢您对本店的支持，"
                "您目前的积分为0，欢迎前来兑换礼品.[店]",
                "139;李四您好,您已成功预定桌A1,请在2024-05-20 19:00:00之前到达[店]",
                "139;您好,您已成功预定宴会,桌,请在2024-05-20 18:00:00之前到达宴会[店]",
                "13800000002;尊敬的:您好!欢迎您成为我们公司的会员，从入会日起，您将享受会员价、"
                "积分、积分换礼品、免费新品体验等多重优惠...谢谢您对本店的支持.[店]",
                "13800000001;您本次使用挂账卡付款金额为1,234.50,您的卡还可挂账额为8,000.00,"
                "谢谢您对本店的支持,欢迎您下次光临.[店]",
                "13800000002;您本次使用储值卡付款金额为20.00,您的卡内余额为0.00,"
                "谢谢您对本店的支持,欢迎您下次光临.[店]",
                "13800000001;积分兑换商品成功,您本次使用积分100,您的剩余积分为900,欢迎您再次使用.[店]",
                "13800000001;积分转储值成功，您本次使用积分200分转储值2元,您的剩余积分为700,"
                "欢迎您再次使用.[店]",
                "13800000001;积分当现金付款成功,您本次使用积分200分付款2元,您目前的剩余积分为800,"
                "欢迎您再次使用.[店]",
                "13800000001;您本次的消费金额为：1,234.50，本次消费积分：12.00分,您目前的剩余积分为1234.5,"
                "谢谢您对本店的支持,欢迎您下次光临[店]",
                "13800000002;您本次的消费金额为：0.50,谢谢您对本店的支持,欢迎您下次光临[店]"};
    }

    // Switches to the hotel edition at branch "H", and adds that branch's events.
    void add_hotel_events() const
    {
        gnv_gvar->is_app_ver_name = edition::hotel;
        gnv_gvar->is_branch_no = "H";
        this->till.set_mess_parm("ht_dm", "1/ ");
        this->till.set_mess_parm("ht_xorder", "1");
        this->till.run_script(R"(
            INSERT INTO t_ht_booking (flow_no, branch_no, book_no) VALUES ('1', 'H', 'G1'), ('2', 'H', 'G2');
            INSERT INTO t_ht_contact (book_no, kind, mobile, room_type) VALUES ('G1', 'G', '131', '标准间'), ('G2', 'G', '132', NULL);
            INSERT INTO t_ht_charge (flow_no, branch_no, ref_no, mobile, amount)
            VALUES ('1', 'H', 'r', '133', 1234.5), ('2', 'H', 'r', '133', 0.5), ('3', 'H', 'r', '133', -20);
        )");
    }

    // Built-in, and so unsigned.
    static QStringList hotel_event_texts()
    {
        return {"131;您本次预定的房型为:标准间,谢谢您对本店的支持,欢迎您下次光临.",
                "132;您本次预定的房型为:,谢谢您对本店的支持,欢迎您下次光临.",
                "133;您本次使用协议客户付款金额为:1234.50,谢谢您对本店的支持,欢迎您下次光临!",
                "133;您本次使用协议客户付款金额为:.50,谢谢您对本店的支持,欢迎您下次光临!",
                "133;您本次使用协议客户付款金额为:-20.00,谢谢您对本店的支持,欢迎您下次光临!"};
    }
};

} // namespace smsbot::test
