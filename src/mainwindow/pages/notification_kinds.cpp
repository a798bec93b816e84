#include "mainwindow/pages/notification_kinds.h"

namespace smsbot {
namespace {

// These kinds store and show a template, but always send a text of their own.
constexpr auto fixed_text = "发送固定内容，模板仅作保存";

std::vector<notification_kind> member_kinds()
{
    return {
        {.key = "vip",
         .caption = "会员生日",
         .check_box = "cbx_vip",
         .condition =
             {{.name = "st_7", .text = "生日提前"},
              {.name = "sle_vip", .text = "提前天数", .field = 2, .initial = "0", .form = number_form::whole},
              {.name = "st_8", .text = "天，从"},
              {.name = "em_vip", .text = "发送时间", .field = 4, .initial = "09", .form = number_form::hour},
              {.name = "st_36", .text = "点起"}},
         .template_box = "sle_vip_info",
         .template_field = 3,
         .picker = "cb_vip",
         .default_text = "尊敬的#cust#sex,今天是您的生日,#company全体员工祝您生日快乐！",
         .hotel_default_text = "尊敬的#cust,今天是您的生日,#company全体员工祝您生日快乐！",
         .has_built_in_text = false},
        {.key = "acc_num",
         .caption = "积分达标",
         .check_box = "cbx_acc_num",
         .condition = {{.name = "st_9", .text = "积分达到"},
                       {.name = "sle_acc_num", .text = "积分", .field = 2, .initial = "1000"},
                       {.name = "st_10", .text = "分时"}},
         .template_box = "sle_acc_num_info",
         .template_field = 3,
         .picker = "cb_acc_num",
         .default_text = "尊敬的#cust#sex,您的积分已达到金卡级别,请前往我店办理会员卡升级！",
         .hotel_default_text = "尊敬的#cust,您的积分已达到金卡级别,请前往我店办理会员卡升级！",
         .has_built_in_text = false},
        {.key = "card_type",
         .caption = "会员升级",
         .check_box = "cbx_card_type",
         .condition = {{.name = "st_12", .text = "会员卡升级之后"}},
         .template_box = "sle_card_type_info",
         .picker = "cb_card_type",
         .default_text = "尊敬的#cust#sex,您已升级为本店#vip_type，今后可享受本店#vip_type优惠，"
                         "谢谢您对本店的支持，您目前的积分为#point_now，欢迎前来兑换礼品.",
         .old_events = "old_upgrades"},
        {.key = "vip_new",
         .caption = "新增会员",
         .check_box = "cbx_vip_new",
         .condition = {{.name = "st_vip_new", .text = "新会员入会之后"}},
         .template_box = "sle_vip_new",
         .picker = "cb_vip_new",
         .default_text = "尊敬的#cust#sex:您好!欢迎您成为我们公司的会员，从入会日起，您将拥有购物享受会员价、"
                         "积分换礼品、生日双倍积分、免费新品体验等多重优惠...谢谢您对本店的支持.",
         .hotel_default_text = "尊敬的#cust:您好!欢迎您成为我们公司的会员，从入会日起，您将享受会员价、积分、"
                               "积分换礼品、免费新品体验等多重优惠...谢谢您对本店的支持.",
         .old_events = "old_welcomes"},
    };
}

std::vector<notification_kind> card_kinds()
{
    return {
        {.key = "card_save",
         .caption = "会员充值",
         .check_box = "cbx_card_save",
         .condition = {{.name = "st_2", .text = "储值卡充值之后"}},
         .template_box = "sle_card_save_info",
         .picker = "cb_card_save",
         .default_text =
             "尊敬的#cust#sex:您本次充值金额为#save_amt,您目前的卡内余额为#save,谢谢您对本店的支持.",
         .old_events = "old_top_ups"},
        {.key = "card_little",
         .caption = "余额提醒",
         .check_box = "cbx_card_little",
         .condition = {{.name = "st_11", .text = "余额低于"},
                       {.name = "sle_card_little", .text = "余额", .field = 2, .initial = "100"},
                       {.name = "st_card_little", .text = "元时"}},
         .template_box = "sle_card_little_c",
         .template_field = 3,
         .picker = "cb_card_little",
         .default_text = "您目前的卡内余额为#save,为了不影响您正常使用,请尽快充值,谢谢."},
        {.key = "consumer_auto",
         .caption = "消费通知",
         .check_box = "cbx_consumer_auto",
         .condition = {{.name = "st_1", .text = "消费达到"},
                       {.name = "sle_consumer_auto", .text = "最低金额", .field = 2, .initial = "0"},
                       {.name = "st_consumer_auto", .text = "元时"}},
         .template_box = "sle_consumer_auto_c",
         .template_field = 3,
         .picker = "cb_consumer_auto",
         .default_text = "您本次的消费金额为：#consume_this，本次消费积分：#point_this分,"
                         "您目前的剩余积分为#point_now,谢谢您对本店的支持,欢迎您下次光临.",
         .old_events = "old_receipts",
         .where = offered::at_head_office},
        {.key = "savecard_pay",
         .caption = "刷卡付款",
         .check_box = "cbx_savecard_pay",
         .condition = {{.name = "st_3", .text = fixed_text}},
         .template_box = "sle_savecard_pay",
         .picker = "cb_savecard_pay",
         .default_text =
             "您本次使用储值卡付款金额为#save_this,您的卡内余额为#save,谢谢您对本店的支持,欢迎您下次光临.",
         .old_events = "old_card_payments",
         .where = offered::at_head_office},
    };
}

std::vector<notification_kind> points_kinds()
{
    return {
        {.key = "vip_giv3",
         .caption = "积分换礼品",
         .check_box = "cbx_vip_giv3",
         .condition = {{.name = "st_4", .text = fixed_text}},
         .template_box = "sle_vip_giv3",
         .picker = "cb_vip_giv3",
         .default_text =
             "积分兑换商品成功,您本次使用积分#point_used,您的剩余积分为#point_now,欢迎您再次使用.",
         .old_events = "old_points_uses",
         .event_code = "3"},
        {.key = "vip_giv6",
         .caption = "积分转储值",
         .check_box = "cbx_vip_giv6",
         .condition = {{.name = "st_5", .text = fixed_text}},
         .template_box = "sle_vip_giv6",
         .picker = "cb_vip_giv6",
         .default_text = "积分转储值成功，您本次使用积分#point_used分转储值#change_amt元,"
                         "您的剩余积分为#point_now,欢迎您再次使用.",
         .old_events = "old_points_uses",
         .event_code = "6"},
        {.key = "vip_givf",
         .caption = "积分当现金",
         .check_box = "cbx_vip_givf",
         .condition = {{.name = "st_6", .text = fixed_text}},
         .template_box = "sle_vip_givf",
         .picker = "cb_vip_givf",
         .default_text = "积分当现金付款成功,您本次使用积分#point_used分付款#change_cash元,"
                         "您目前的剩余积分为#point_now,欢迎您再次使用.",
         .old_events = "old_points_uses",
         .event_code = "F",
         .where = offered::off_restaurant_databases,
         .absence_note = "本版本不设置积分当现金付款的短信"},
    };
}

std::vector<notification_kind> booking_kinds()
{
    return {
        {.key = "book_pt",
         .caption = "餐桌预定",
         .check_box = "cbx_1",
         .condition = {{.name = "st_28", .text = fixed_text}},
         .template_box = "sle_1",
         .picker = "cb_6",
         .default_text = "#book_oper#book_sex您好:您已成功预定#book_company#book_table,恭候您的光临!",
         .where = offered::off_head_office,
         .on_screen = &booking_switches::tables},
        {.key = "book_yh",
         .caption = "宴会预定",
         .check_box = "cbx_2",
         .condition = {{.name = "st_29", .text = fixed_text}},
         .template_box = "sle_2",
         .picker = "cb_7",
         .default_text = "#book_oper#book_sex您好:您已成功预定#book_company宴席#book_num桌,恭候您的光临!",
         .where = offered::off_head_office,
         .on_screen = &booking_switches::banquets},
    };
}

} // namespace

std::span<const notification_group> notification_groups()
{
    static const notification_group groups[]{
        {"gb_1", "会员关怀", member_kinds()},
        {"gb_2", "储值与消费", card_kinds()},
        {"gb_3", "积分使用", points_kinds()},
        {"gb_8", "预定确认（勾选后立即生效）", booking_kinds()},
    };
    return groups;
}

} // namespace smsbot
