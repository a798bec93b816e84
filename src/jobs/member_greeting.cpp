#include "jobs/member_greeting.h"

#include "jobs/notification_kinds.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {

void greet_member(const job_context& context, const kind_setting& setting, const recipient& member,
                  const QString& memo, const QString& period)
{
    if (context.holds(member.status))
        return;
    const nullable_text text =
        f_ms_mess_build(setting.field(setting.kind().template_field), type_code::member, member.cust_no);
    if (!setting.has_words(text))
        return;
    deliver({.source = setting.key(),
             .cust_no = member.cust_no,
             .mobile = member.mobile,
             .text = context.sign(text),
             .memo = memo},
            marker_row(context, setting.key(), member.cust_no, period));
}

} // namespace smsbot
