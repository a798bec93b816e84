#include "jobs/notification_kinds.h"

#include "app/services/edition.h"

#include <algorithm>
#include <concepts>

namespace smsbot {

const kind_field& notification_kind::field(int position) const
{
    const auto found = std::ranges::find(fields, position, &kind_field::position);
    Q_ASSERT(found != fields.end());
    return *found;
}

bool notification_kind::is_sent_here() const
{
    switch (sent) {
    case sent_on::restaurant_databases:
        return on_restaurant_database();
    case sent_on::hotel:
        return on_edition(edition::hotel);
    case sent_on::every_edition:
        break;
    }
    return true;
}

bool notification_kind::is_offered_here() const
{
    switch (set) {
    case set_on::off_restaurant_databases:
        return !on_restaurant_database();
    case set_on::off_head_office:
        return !on_edition(edition::head_office);
    case set_on::no_page:
        return false;
    case set_on::every_edition:
    case set_on::head_office:
        break;
    }
    return true;
}

QString notification_kind::default_text_here() const
{
    return on_edition(edition::hotel) && !hotel_default_text.isEmpty() ? hotel_default_text : default_text;
}

namespace {

// Each member once: the struct has room for no more, and the count lets none be left out.
std::array<const notification_kind*, notification_kinds::count>
listed(const std::same_as<notification_kind> auto&... each)
{
    static_assert(sizeof...(each) == notification_kinds::count);
    return {&each...};
}

} // namespace

std::array<const notification_kind*, notification_kinds::count> notification_kinds::all() const
{
    return listed(birthday, points_threshold, upgrade, daily_report, low_balance, table_booking,
                  banquet_booking, top_up, welcome, card_payment, points_for_gift, points_to_balance,
                  points_as_cash, receipt, room_booking, agreement_charge);
}

const notification_kinds& kinds()
{
    static const notification_kinds table{
        .birthday = {.key = "vip",
                     .caption = "会员生日",
                     .fields = {{.position = birthday_field::days_ahead,
                                 .label = "提前天数",
                                 .initial = "0",
                                 .form = number_form::whole},
                                {.position = birthday_field::send_hour,
                                 .label = "发送时间",
                                 .initial = "09",
                                 .form = number_form::hour}},
                     .template_field = birthday_field::message_template,
                     .default_text = "尊敬的#cust#sex,今天是您的生日,#company全体员工祝您生日快乐！",
                     .hotel_default_text = "尊敬的#cust,今天是您的生日,#company全体员工祝您生日快乐！",
                     .has_built_in_text = false},
        .points_threshold =
            {.key = "acc_num",
             .caption = "积分达标",
             .fields = {{.position = points_threshold_field::points, .label = "积分", .initial = "1000"}},
             .template_field = points_threshold_field::message_template,
             .default_text = "尊敬的#cust#sex,您的积分已达到金卡级别,请前往我店办理会员卡升级！",
             .hotel_default_text = "尊敬的#cust,您的积分已达到金卡级别,请前往我店办理会员卡升级！",
             .has_built_in_text = false},
        .upgrade = {.key = "card_type",
                    .caption = "会员升级",
                    .default_text = "尊敬的#cust#sex,您已升级为本店#vip_type，今后可享受本店#vip_type优惠，"
                                    "谢谢您对本店的支持，您目前的积分为#point_now，欢迎前来兑换礼品.",
                    .old_events = old_events_query{"old_upgrades"}},
        .daily_report = {.key = "daysum",
                         .caption = "销售日报",
                         .fields = {{.position = daily_report_field::hour,
                                     .label = "发送时间（时）",
                                     .initial = "22",
                                     .form = number_form::hour},
                                    {.position = daily_report_field::minute,
                                     .label = "发送时间（分）",
                                     .initial = "00",
                                     .form = number_form::minute},
                                    {.position = daily_report_field::owner_mobile,
                                     .label = "手机号码",
                                     .form = std::nullopt}},
                         .template_field = 0},
        .low_balance =
            {.key = "card_little",
             .caption = "余额提醒",
             .fields = {{.position = low_balance_field::balance, .label = "余额", .initial = "100"}},
             .template_field = low_balance_field::message_template,
             .default_text = "您目前的卡内余额为#save,为了不影响您正常使用,请尽快充值,谢谢."},
        .table_booking = {.key = "book_pt",
                          .caption = "餐桌预定",
                          .default_text =
                              "#book_oper#book_sex您好:您已成功预定#book_company#book_table,恭候您的光临!",
                          .event_code = "pt",
                          .sent = sent_on::every_edition,
                          .set = set_on::off_head_office},
        .banquet_booking = {.key = "book_yh",
                            .caption = "宴会预定",
                            .default_text =
                                "#book_oper#book_sex您好:您已成功预定#book_company宴席#book_num桌,"
                                "恭候您的光临!",
                            .event_code = "yh",
                            .sent = sent_on::every_edition,
                            .set = set_on::off_head_office},
        .top_up =
            {.key = "card_save",
             .caption = "会员充值",
             .default_text =
                 "尊敬的#cust#sex:您本次充值金额为#save_amt,您目前的卡内余额为#save,谢谢您对本店的支持.",
             .old_events = old_events_query{"old_top_ups"}},
        .welcome = {.key = "vip_new",
                    .caption = "新增会员",
                    .default_text =
                        "尊敬的#cust#sex:您好!欢迎您成为我们公司的会员，从入会日起，您将拥有购物享受会员"
                        "价、积分换礼品、生日双倍积分、免费新品体验等多重优惠...谢谢您对本店的支持.",
                    .hotel_default_text =
                        "尊敬的#cust:您好!欢迎您成为我们公司的会员，从入会日起，您将享受会员价、"
                        "积分、积分换礼品、免费新品体验等多重优惠...谢谢您对本店的支持.",
                    .old_events = old_events_query{"old_welcomes"}},
        .card_payment = {.key = "savecard_pay",
                         .caption = "刷卡付款",
                         .default_text = "您本次使用储值卡付款金额为#save_this,您的卡内余额为#save,"
                                         "谢谢您对本店的支持,欢迎您下次光临.",
                         .old_events = old_events_query{"old_card_payments"},
                         .set = set_on::head_office},
        .points_for_gift = {.key = "vip_giv3",
                            .caption = "积分换礼品",
                            .default_text =
                                "积分兑换商品成功,您本次使用积分#point_used,您的剩余积分为#point_now,"
                                "欢迎您再次使用.",
                            .event_code = "3",
                            .old_events = old_events_query{"old_points_uses"}},
        .points_to_balance = {.key = "vip_giv6",
                              .caption = "积分转储值",
                              .default_text =
                                  "积分转储值成功，您本次使用积分#point_used分转储值#change_amt元,"
                                  "您的剩余积分为#point_now,欢迎您再次使用.",
                              .event_code = "6",
                              .old_events = old_events_query{"old_points_uses"}},
        .points_as_cash = {.key = "vip_givf",
                           .caption = "积分当现金",
                           .default_text = "积分当现金付款成功,您本次使用积分#point_used分付款#change_cash元,"
                                           "您目前的剩余积分为#point_now,欢迎您再次使用.",
                           .event_code = "F",
                           .old_events = old_events_query{"old_points_uses"},
                           .set = set_on::off_restaurant_databases,
                           .absence_note = "本版本不设置积分当现金付款的短信"},
        .receipt =
            {.key = "consumer_auto",
             .caption = "消费通知",
             .fields = {{.position = receipt_field::minimum_amount, .label = "最低金额", .initial = "0"}},
             .template_field = receipt_field::message_template,
             .default_text = "您本次的消费金额为：#consume_this，本次消费积分：#point_this分,"
                             "您目前的剩余积分为#point_now,谢谢您对本店的支持,欢迎您下次光临.",
             .old_events = old_events_query{"old_receipts", receipt_field::minimum_amount},
             .set = set_on::head_office},
        .room_booking = {.key = "ht_dm",
                         .caption = "房间预定",
                         .sent = sent_on::hotel,
                         .set = set_on::no_page},
        .agreement_charge = {.key = "ht_xorder",
                             .caption = "协议挂帐",
                             .sent = sent_on::hotel,
                             .set = set_on::no_page},
    };
    return table;
}

} // namespace smsbot
