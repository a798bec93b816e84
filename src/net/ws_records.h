#pragma once

#include "net/ws_constants.h"

#include <QStringList>

#include <array>
#include <bit>

// Throughout the library addresses and ports are in network order, as the look-ups deliver them: the first
// octet of an address is its lowest byte, and port 80 is of_htons(80).
namespace smsbot::net {

static_assert(std::endian::native == std::endian::little);

struct ws_hostent {
    QString h_name;
    QStringList h_aliases;
    qint16 h_addrtype = 0;
    qint16 h_length = 0;
    QList<quint32> h_addr_list;

    bool operator==(const ws_hostent&) const = default;
};

struct ws_protoent {
    QString p_name;
    QStringList p_aliases;
    qint16 p_proto = 0;

    bool operator==(const ws_protoent&) const = default;
};

struct ws_servent {
    QString s_name;
    QStringList s_aliases;
    qint16 s_port = 0;
    QString s_proto;

    bool operator==(const ws_servent&) const = default;
};

struct wsadata {
    quint16 wVersion = 0;
    quint16 wHighVersion = 0;
    QString szDescription = QString(257, u' ');
    QString szSystemStatus = QString(129, u' ');
    quint16 iMaxSockets = 0;
    quint16 iMaxUdpDg = 0;
    QString lpVendorInfo = QString(256, u' ');
};

struct ws_fd_set {
    qint16 fd_count = 0;
    std::array<quint16, fd_setsize> fd_array{};
};

struct timeval {
    qint32 tv_sec = 0;
    qint32 tv_usec = 0;
};

struct linger {
    quint16 l_onoff = 0;
    // Seconds.
    quint16 l_linger = 0;
};

} // namespace smsbot::net
