#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "jobs/time_limits.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {
namespace {

struct new_member {
    QString cust_no;
    QString mobile;
    QString name;
    // The member's fields, as the placeholders would read them.
    placeholder_rows already_read;

    static new_member from(const sql_row& row)
    {
        return {row.text_or_empty("cust_no"),
                row.text_or_empty("mobile"),
                row.text_or_empty("cust_name"),
                {{"member", row}}};
    }
};

nullable_text welcome_text(const kind_setting& setting, const new_member& member)
{
    return own_text(setting, type_code::member, member.cust_no, {}, member.already_read)
        .value_or("尊敬的" + member.name +
                  ":您好!欢迎您成为我们公司的会员，从入会日起，您将享受会员价、"
                  "积分、积分换礼品、免费新品体验等多重优惠...谢谢您对本店的支持.");
}

} // namespace

void wf_auto_vip_new(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().welcome);
    if (!setting.enabled())
        return;

    for (const auto& member :
         SQLCA.select_all("due_welcomes", recent_hours::read().arguments(), new_member::from)) {
        const nullable_text text = welcome_text(setting, member);
        if (!setting.has_words(text))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = member.cust_no,
                 .mobile = member.mobile,
                 .text = context.sign(text),
                 .memo = "新增会员自动发短信"},
                flag_row("flag_welcome", member.cust_no));
    }
}

} // namespace smsbot
