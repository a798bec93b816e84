#include "app/services/nvo_gvar.h"

#include "platform/os/ini_file.h"
#include "platform/text/decimal.h"

#include <algorithm>

namespace smsbot {

std::chrono::milliseconds read_gateway_time_limit(const QString& ini_path)
{
    using namespace std::chrono;
    const decimal stated = to_decimal(or_empty(ini_file(ini_path).read("gateway/timeout_seconds")));
    const milliseconds limit((stated * 1000).to_whole());
    // Never 0, which would mean no limit at all.
    return limit > 0ms ? std::min<milliseconds>(limit, 24h) : 30s;
}

} // namespace smsbot
