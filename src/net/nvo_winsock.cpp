#include "net/nvo_winsock.h"

#include "net/c_text.h"
#include "net/native.h"

namespace smsbot::net {
namespace {

std::optional<native::echo_result> echo(quint32 address)
{
    constexpr QByteArrayView request_data = "    ";
    constexpr std::chrono::milliseconds time_out(200);
    return native::echo(address, request_data, time_out);
}

} // namespace

qint16 nvo_winsock::of_icmp_echo(quint32 address, QString& report) const
{
    const auto result = echo(address);
    if (!result) {
        report = "Can't open ICMP handle";
        return -1;
    }
    report = result->replies > 0 ? QString("status %1").arg(result->status)
                                 : QString("ping failed %1").arg(result->error);
    return static_cast<qint16>(result->replies);
}

bool nvo_winsock::of_ping(const QString& address) const
{
    const quint32 parsed = native::parse_address(c_text(address).constData());
    if (parsed == inaddr_none)
        return false;
    // Windows also counts a router's "host unreachable" as a reply; only its status tells.
    const auto result = echo(parsed);
    return result && result->replies == 1 && result->status == 0;
}

} // namespace smsbot::net
