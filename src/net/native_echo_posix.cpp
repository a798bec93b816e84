#include "net/native.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtEndian>

#include <netinet/ip_icmp.h>

namespace smsbot::net::native {
namespace {

enum ip_status : qint32 {
    ip_dest_net_unreachable = 11002,
    ip_dest_host_unreachable = 11003,
    ip_req_timed_out = 11010,
    ip_bad_destination = 11018,
    ip_general_failure = 11050,
};

ip_status to_ip_status(ws_error error)
{
    switch (error) {
    case wsaenetunreach:
        return ip_dest_net_unreachable;
    case wsaehostunreach:
        return ip_dest_host_unreachable;
    case wsaetimedout:
        return ip_req_timed_out;
    case wsaeacces:
        return ip_bad_destination;
    default:
        return ip_general_failure;
    }
}

// The Internet checksum of RFC 1071.
quint16 checksum(QByteArray packet)
{
    packet.append(packet.size() % 2, '\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < packet.size(); i += 2)
        sum += qFromUnaligned<quint16>(packet.constData() + i);
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

class echo_request {
public:
    explicit echo_request(QByteArrayView data) : data_(data)
    {
        header_.un.echo.id = static_cast<quint16>(QRandomGenerator::global()->generate());
        header_.un.echo.sequence = static_cast<quint16>(QRandomGenerator::global()->generate());
        header_.checksum = checksum(bytes());
    }

    QByteArray bytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(&header_), sizeof header_).append(data_);
    }

    // A raw socket gets every ICMP packet of the host, on loopback even the request, each behind its IP
    // header. A datagram socket gets only its own replies, under an identifier that the kernel chose.
    bool is_answered_by(QByteArray packet, bool raw) const
    {
        if (raw && !packet.isEmpty())
            packet.remove(0, (packet.front() & 0x0F) * sizeof(quint32));
        if (packet.size() < qsizetype{sizeof header_} || packet.mid(sizeof header_) != data_)
            return false;
        const auto reply = qFromUnaligned<icmphdr>(packet.constData());
        return reply.type == ICMP_ECHOREPLY && reply.un.echo.sequence == header_.un.echo.sequence &&
               (!raw || reply.un.echo.id == header_.un.echo.id);
    }

private:
    icmphdr header_{.type = ICMP_ECHO};
    QByteArrayView data_;
};

ws_error exchange(descriptor fd, bool raw, quint32 address, const echo_request& request,
                  QDeadlineTimer deadline)
{
    // Once connected, the socket hears no other host.
    if (const ws_error error = connect(fd, {address}))
        return error;
    if (const ws_error error = send(fd, request.bytes(), 0, std::nullopt).error)
        return error;

    std::array<char, IP_MSS> packet{};
    interest reply{fd, readiness::read};
    endpoint sender;
    do {
        wait({&reply, 1}, std::chrono::milliseconds(deadline.remainingTime()));
        const auto [size, error] = receive(fd, packet, 0, sender);
        if (!error && request.is_answered_by({packet.data(), size}, raw))
            return no_error;
        if (error && error != wsaewouldblock && error != wsaemsgsize)
            return error;
    } while (!deadline.hasExpired());
    return wsaetimedout;
}

} // namespace

std::optional<echo_result> echo(quint32 address, QByteArrayView data, std::chrono::milliseconds limit)
{
    // The first needs a group in net.ipv4.ping_group_range, the second a privilege.
    for (const int type : {sock_dgram, sock_raw}) {
        const auto channel = open(type, IPPROTO_ICMP);
        if (channel.error)
            continue;
        const QScopeGuard closing([&] { close(channel.value); });
        const ws_error error =
            exchange(channel.value, type == sock_raw, address, echo_request(data), QDeadlineTimer(limit));
        return error ? echo_result{.error = to_ip_status(error)} : echo_result{.replies = 1};
    }
    return std::nullopt;
}

} // namespace smsbot::net::native
