#pragma once

#include "net/ws_records.h"

#include <QtEndian>

// Copies of the system's hostent, protoent and servent, whose fields have the same names everywhere.
namespace smsbot::net::native {

inline QStringList copy_names(const char* const* names)
{
    QStringList copies;
    for (; names && *names; ++names)
        copies << QString::fromLocal8Bit(*names);
    return copies;
}

ws_hostent copy_host(const auto& host)
{
    ws_hostent copy{QString::fromLocal8Bit(host.h_name), copy_names(host.h_aliases), af_inet,
                    sizeof(quint32)};
    for (auto address = host.h_addr_list; *address; ++address)
        copy.h_addr_list << qFromLittleEndian<quint32>(*address);
    return copy;
}

ws_protoent copy_protocol(const auto& protocol)
{
    return {QString::fromLocal8Bit(protocol.p_name), copy_names(protocol.p_aliases),
            static_cast<qint16>(protocol.p_proto)};
}

ws_servent copy_service(const auto& service)
{
    return {QString::fromLocal8Bit(service.s_name), copy_names(service.s_aliases),
            static_cast<qint16>(service.s_port), QString::fromLocal8Bit(service.s_proto)};
}

} // namespace smsbot::net::native
