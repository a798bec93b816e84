#include "messaging/gateway_settings.h"

#include "app/services/globals.h"

#include <algorithm>

namespace smsbot {

QString gateway_setting(const char* parameter)
{
    return or_empty(gnv_function->of_get_sys_parm(parameter));
}

std::chrono::milliseconds gateway_time_limit()
{
    using namespace std::chrono;
    const decimal stated = to_decimal(or_empty(notifier_ini().read("gateway/timeout_seconds")));
    const milliseconds limit((stated * 1000).to_whole());
    // Never 0, which would mean no limit at all.
    return limit > 0ms ? std::min<milliseconds>(limit, 24h) : 30s;
}

} // namespace smsbot
