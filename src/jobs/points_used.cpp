#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/time_limits.h"

#include <algorithm>

namespace smsbot {
namespace {

struct points_use {
    QString key;
    QString cust_no;
    QString mobile;
    decimal used;
    decimal left;
    decimal yuan;

    static points_use from(const sql_row& row)
    {
        return {.key = row.text_or_empty("flow_no"),
                .cust_no = row.text_or_empty("cust_no"),
                .mobile = row.text_or_empty("mobile"),
                .used = row.number_or_zero("points_used"),
                .left = row.number_or_zero("points_left"),
                .yuan = row.number_or_zero("amount")};
    }
};

struct kind_of_use {
    const notification_kind notification_kinds::*kind;
    const char* memo;
    const char* text;
};

constexpr kind_of_use uses[]{
    {&notification_kinds::points_for_gift, "积分换礼品自动发送",
     "积分兑换商品成功,您本次使用积分{used},您的剩余积分为{left},欢迎您再次使用."},
    {&notification_kinds::points_to_balance, "积分转储值自动发送",
     "积分转储值成功，您本次使用积分{used}分转储值{yuan}元,您的剩余积分为{left},欢迎您再次使用."},
    {&notification_kinds::points_as_cash, "积分当现金付款自动发送",
     "积分当现金付款成功,您本次使用积分{used}分付款{yuan}元,您目前的剩余积分为{left},欢迎您再次使用."},
};

QString use_text(const kind_of_use& kind, const points_use& use)
{
    return QString(kind.text)
        .replace("{used}", use.used.to_text())
        .replace("{yuan}", use.yuan.to_text())
        .replace("{left}", use.left.to_text());
}

} // namespace

void wf_auto_vip_giv(const job_context& context, const notification_kind& kind)
{
    const auto* wording =
        std::ranges::find_if(uses, [&](const kind_of_use& use) { return &(kinds().*use.kind) == &kind; });
    if (wording == std::end(uses) || !kind_setting::read(kind).enabled())
        return;

    sql_arguments arguments = recent_hours::read().arguments();
    arguments.push_back({"kind", kind.event_code});
    for (const auto& use : SQLCA.select_all("due_points_uses", arguments, points_use::from)) {
        deliver({.source = kind.key,
                 .cust_no = use.cust_no,
                 .mobile = use.mobile,
                 .text = context.sign(use_text(*wording, use)),
                 .memo = wording->memo},
                flag_row("flag_points_use", use.key));
    }
}

} // namespace smsbot
