#pragma once

#include <QString>

namespace smsbot::net {

// Pings with one ICMP echo request and waits 200 ms at most. Needs no winsock object.
class nvo_winsock {
public:
    // The number of replies, or -1 when ICMP is not available. The report says how it went.
    qint16 of_icmp_echo(quint32 address, QString& report) const;
    // Whether the host with this dotted address answered, exactly once.
    bool of_ping(const QString& address) const;
};

} // namespace smsbot::net
