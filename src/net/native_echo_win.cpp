#include "net/native.h"

#include <QScopeGuard>

#include <winsock2.h>

#include <iphlpapi.h>

#include <icmpapi.h>

namespace smsbot::net::native {
namespace {

constexpr DWORD reply_size = 282;

struct icmp_echo_reply : ICMP_ECHO_REPLY {
    char echoed_data[reply_size - sizeof(ICMP_ECHO_REPLY)];
};

} // namespace

std::optional<echo_result> echo(quint32 address, QByteArrayView data, std::chrono::milliseconds limit)
{
    const HANDLE channel = IcmpCreateFile();
    if (channel == INVALID_HANDLE_VALUE || !channel)
        return std::nullopt;
    // Closing overwrites the thread's last error, so it has to wait until the result is made.
    const QScopeGuard closing([&] { IcmpCloseHandle(channel); });

    QByteArray request = data.toByteArray();
    icmp_echo_reply reply{};
    const DWORD replies = IcmpSendEcho(channel, address, request.data(), static_cast<WORD>(request.size()),
                                       nullptr, &reply, reply_size, static_cast<DWORD>(limit.count()));
    if (replies == 0)
        return echo_result{.error = static_cast<qint32>(GetLastError())};
    return echo_result{.replies = static_cast<int>(replies), .status = reply.Status};
}

} // namespace smsbot::net::native
