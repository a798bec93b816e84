#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "jobs/time_limits.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {
namespace {

struct upgrade {
    QString key;
    QString cust_no;
    QString mobile;
    QString name;
    QString level;
    decimal points;
    QDateTime time;
    // The member's fields, as the placeholders would read them.
    placeholder_rows already_read;

    static upgrade from(const sql_row& row)
    {
        return {.key = row.text_or_empty("flow_no"),
                .cust_no = row.text_or_empty("cust_no"),
                .mobile = row.text_or_empty("mobile"),
                .name = row.text_or_empty("cust_name"),
                .level = row.text_or_empty("level_name"),
                .points = row.number_or_zero("points"),
                .time = row.date_time("oper_time"),
                .already_read = {{"member", row}}};
    }
};

nullable_text upgrade_text(const kind_setting& setting, const upgrade& event)
{
    return own_text(setting, type_code::member, event.cust_no, {}, event.already_read)
        .value_or("尊敬的" + event.name + ",您已升级为本店" + event.level + "，今后可享受本店" + event.level +
                  "优惠，谢谢您对本店的支持，您目前的积分为" + event.points.to_text() +
                  "，欢迎前来兑换礼品.");
}

} // namespace

void wf_auto_card_type(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().upgrade);
    if (!setting.enabled())
        return;

    for (const auto& event :
         SQLCA.select_all("due_upgrades", recent_hours::read().arguments(), upgrade::from)) {
        const nullable_text text = upgrade_text(setting, event);
        if (!setting.has_words(text))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = event.cust_no,
                 .mobile = event.mobile,
                 .text = context.sign(text),
                 .memo = "会员升级自动发送",
                 .event_time = event.time},
                flag_row("flag_upgrade", event.key));
    }
}

} // namespace smsbot
