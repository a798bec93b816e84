#include "mainwindow/pages/notification_rows.h"

namespace smsbot {
namespace {

// These kinds store and show a template, but always send a text of their own.
constexpr auto fixed_text = "发送固定内容，模板仅作保存";

std::vector<notification_row> member_rows(const notification_kinds& of)
{
    return {
        {.kind = of.birthday,
         .check_box = "cbx_vip",
         .condition = {{.name = "st_7", .text = "生日提前"},
                       {.name = "sle_vip", .field = birthday_field::days_ahead},
                       {.name = "st_8", .text = "天，从"},
                       {.name = "em_vip", .field = birthday_field::send_hour},
                       {.name = "st_36", .text = "点起"}},
         .template_box = "sle_vip_info",
         .picker = "cb_vip"},
        {.kind = of.points_threshold,
         .check_box = "cbx_acc_num",
         .condition = {{.name = "st_9", .text = "积分达到"},
                       {.name = "sle_acc_num", .field = points_threshold_field::points},
                       {.name = "st_10", .text = "分时"}},
         .template_box = "sle_acc_num_info",
         .picker = "cb_acc_num"},
        {.kind = of.upgrade,
         .check_box = "cbx_card_type",
         .condition = {{.name = "st_12", .text = "会员卡升级之后"}},
         .template_box = "sle_card_type_info",
         .picker = "cb_card_type"},
        {.kind = of.welcome,
         .check_box = "cbx_vip_new",
         .condition = {{.name = "st_vip_new", .text = "新会员入会之后"}},
         .template_box = "sle_vip_new",
         .picker = "cb_vip_new"},
    };
}

std::vector<notification_row> card_rows(const notification_kinds& of)
{
    return {
        {.kind = of.top_up,
         .check_box = "cbx_card_save",
         .condition = {{.name = "st_2", .text = "储值卡充值之后"}},
         .template_box = "sle_card_save_info",
         .picker = "cb_card_save"},
        {.kind = of.low_balance,
         .check_box = "cbx_card_little",
         .condition = {{.name = "st_11", .text = "余额低于"},
                       {.name = "sle_card_little", .field = low_balance_field::balance},
                       {.name = "st_card_little", .text = "元时"}},
         .template_box = "sle_card_little_c",
         .picker = "cb_card_little"},
        {.kind = of.receipt,
         .check_box = "cbx_consumer_auto",
         .condition = {{.name = "st_1", .text = "消费达到"},
                       {.name = "sle_consumer_auto", .field = receipt_field::minimum_amount},
                       {.name = "st_consumer_auto", .text = "元时"}},
         .template_box = "sle_consumer_auto_c",
         .picker = "cb_consumer_auto"},
        {.kind = of.card_payment,
         .check_box = "cbx_savecard_pay",
         .condition = {{.name = "st_3", .text = fixed_text}},
         .template_box = "sle_savecard_pay",
         .picker = "cb_savecard_pay"},
    };
}

std::vector<notification_row> points_rows(const notification_kinds& of)
{
    return {
        {.kind = of.points_for_gift,
         .check_box = "cbx_vip_giv3",
         .condition = {{.name = "st_4", .text = fixed_text}},
         .template_box = "sle_vip_giv3",
         .picker = "cb_vip_giv3"},
        {.kind = of.points_to_balance,
         .check_box = "cbx_vip_giv6",
         .condition = {{.name = "st_5", .text = fixed_text}},
         .template_box = "sle_vip_giv6",
         .picker = "cb_vip_giv6"},
        {.kind = of.points_as_cash,
         .check_box = "cbx_vip_givf",
         .condition = {{.name = "st_6", .text = fixed_text}},
         .template_box = "sle_vip_givf",
         .picker = "cb_vip_givf"},
    };
}

std::vector<notification_row> booking_rows(const notification_kinds& of)
{
    return {
        {.kind = of.table_booking,
         .check_box = "cbx_1",
         .condition = {{.name = "st_28", .text = fixed_text}},
         .template_box = "sle_1",
         .picker = "cb_6",
         .on_screen = &booking_switches::tables},
        {.kind = of.banquet_booking,
         .check_box = "cbx_2",
         .condition = {{.name = "st_29", .text = fixed_text}},
         .template_box = "sle_2",
         .picker = "cb_7",
         .on_screen = &booking_switches::banquets},
    };
}

} // namespace

std::span<const notification_group> notification_groups()
{
    static const notification_group groups[]{
        {.name = "gb_1", .caption = "会员关怀", .rows = member_rows(kinds())},
        {.name = "gb_2", .caption = "储值与消费", .rows = card_rows(kinds())},
        {.name = "gb_3", .caption = "积分使用", .rows = points_rows(kinds())},
        {.name = "gb_8", .caption = "预定确认（勾选后立即生效）", .rows = booking_rows(kinds())},
    };
    return groups;
}

} // namespace smsbot
