#include "jobs/own_text.h"

#include "jobs/notification_kinds.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {

std::optional<nullable_text> own_text(const kind_setting& setting, const char* type_code,
                                      const QString& about, const QString& flow,
                                      placeholder_rows already_read)
{
    const int field = setting.kind().template_field;
    if (!setting.is_set(field))
        return std::nullopt;
    return f_ms_mess_build(setting.field(field), type_code, about, flow, std::move(already_read));
}

nullable_text hotel_text(const job_context& context, const std::optional<nullable_text>& own,
                         const QString& built_in)
{
    return own ? context.sign(*own) : built_in;
}

} // namespace smsbot
