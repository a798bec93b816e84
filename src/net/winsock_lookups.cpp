#include "net/winsock.h"

namespace smsbot::net {
namespace {

struct limits {
    qint16 name_length;
    qint16 alias_slots;
    qint16 protocol_length;
};

constexpr limits host_limits{winsock::ii_host_name_len, winsock::ii_host_alias_slots,
                             winsock::ii_host_name_len};
constexpr limits protocol_limits{winsock::ii_proto_name_len, winsock::ii_proto_alias_slots};
constexpr limits service_limits{winsock::ii_serv_name_len, winsock::ii_serv_alias_slots,
                                winsock::ii_proto_name_len};

void cut_names(QString& name, QStringList& aliases, limits most)
{
    name.truncate(most.name_length);
    aliases = aliases.mid(0, most.alias_slots);
    for (QString& alias : aliases)
        alias.truncate(most.name_length);
}

void cut(ws_hostent& host, limits most)
{
    cut_names(host.h_name, host.h_aliases, most);
    // 0.0.0.0 is no host's address; it ends the list.
    host.h_addr_list =
        host.h_addr_list.mid(0, host.h_addr_list.indexOf(0U)).mid(0, winsock::ii_host_addr_slots);
}

void cut(ws_protoent& protocol, limits most)
{
    cut_names(protocol.p_name, protocol.p_aliases, most);
}

void cut(ws_servent& service, limits most)
{
    cut_names(service.s_name, service.s_aliases, most);
    service.s_proto.truncate(most.protocol_length);
}

template <class Entry>
std::optional<Entry> within(limits most, std::optional<Entry> entry)
{
    if (entry)
        cut(*entry, most);
    return entry;
}

QString blank_name()
{
    return QString(winsock::ii_host_name_len, u' ');
}

} // namespace

ws_hostent winsock::of_gethostbyname(const QString& name) const
{
    return within(host_limits, ws_library::wsgethostbyname(name)).value_or(ws_hostent{});
}

std::optional<ws_hostent> winsock::of_gethostbyaddr(quint32 address) const
{
    return within(host_limits, ws_library::wsgethostbyaddr(address));
}

std::optional<ws_protoent> winsock::of_getprotobyname(const QString& name) const
{
    return within(protocol_limits, ws_library::wsgetprotobyname(name));
}

std::optional<ws_protoent> winsock::of_getprotobynumber(qint16 number) const
{
    return within(protocol_limits, ws_library::wsgetprotobynumber(number));
}

std::optional<ws_servent> winsock::of_getservbyname(const QString& name, const QString& protocol) const
{
    return within(service_limits, ws_library::wsgetservbyname(name, protocol));
}

std::optional<ws_servent> winsock::of_getservbyport(qint16 port, const QString& protocol) const
{
    return within(service_limits, ws_library::wsgetservbyport(port, protocol));
}

quint16 winsock::of_async_gethostbyname(QObject* window, quint16 message, const QString& name,
                                        QByteArray& buffer, qint16 length) const
{
    return ws_library::wsWSAAsyncGetHostByName(window, message, name, buffer, length);
}

quint16 winsock::of_async_gethostbyaddr(QObject* window, quint16 message, quint32 address, QByteArray& buffer,
                                        qint16 length) const
{
    return ws_library::wswsaasyncgethostbyaddr(window, message, address, buffer, length);
}

quint16 winsock::of_async_getprotobyname(QObject* window, quint16 message, const QString& name,
                                         QByteArray& buffer, qint16 length) const
{
    return ws_library::wsWSAAsyncGetProtoByName(window, message, name, buffer, length);
}

quint16 winsock::of_async_getservbyname(QObject* window, quint16 message, const QString& name,
                                        const QString& protocol, QByteArray& buffer, qint16 length) const
{
    return ws_library::wsWSAAsyncGetServByName(window, message, name, protocol, buffer, length);
}

quint16 winsock::of_async_getservbyport(QObject* window, quint16 message, qint16 port,
                                        const QString& protocol, QByteArray& buffer, qint16 length) const
{
    return ws_library::wswsaasyncgetservbyport(window, message, port, protocol, buffer, length);
}

ws_hostent winsock::of_read_hostent(const QByteArray& buffer) const
{
    return within(host_limits, ws_library::read_hostent(buffer)).value_or(ws_hostent{.h_name = blank_name()});
}

ws_protoent winsock::of_read_protoent(const QByteArray& buffer) const
{
    return within(host_limits, ws_library::read_protoent(buffer))
        .value_or(ws_protoent{.p_name = blank_name()});
}

ws_servent winsock::of_read_servent(const QByteArray& buffer) const
{
    return within(host_limits, ws_library::read_servent(buffer))
        .value_or(ws_servent{.s_name = blank_name(), .s_proto = blank_name()});
}

} // namespace smsbot::net
