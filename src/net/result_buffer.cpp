#include "net/result_buffer.h"

#include <QCborArray>

namespace smsbot::net::result_buffer {
namespace {

const QString host_kind = "hostent";
const QString protocol_kind = "protoent";
const QString service_kind = "servent";

QByteArray pack_fields(const QString& kind, QCborArray fields)
{
    fields.prepend(kind);
    return fields.toCborValue().toCbor();
}

std::optional<QCborArray> unpack_fields(const QString& kind, const QByteArray& buffer)
{
    QCborParserError parsing;
    QCborArray fields = QCborValue::fromCbor(buffer, &parsing).toArray();
    if (parsing.error != QCborError::NoError || fields.isEmpty() || fields.takeFirst() != kind)
        return std::nullopt;
    return fields;
}

QStringList to_names(const QCborValue& field)
{
    QStringList names;
    for (const QCborValue name : field.toArray())
        names << name.toString();
    return names;
}

qint16 to_number(const QCborValue& field)
{
    return static_cast<qint16>(field.toInteger());
}

} // namespace

QByteArray pack(const ws_hostent& host)
{
    QCborArray addresses;
    for (const qint64 address : host.h_addr_list)
        addresses << address;
    return pack_fields(host_kind, {host.h_name, QCborArray::fromStringList(host.h_aliases), host.h_addrtype,
                                   host.h_length, addresses});
}

QByteArray pack(const ws_protoent& protocol)
{
    return pack_fields(protocol_kind,
                       {protocol.p_name, QCborArray::fromStringList(protocol.p_aliases), protocol.p_proto});
}

QByteArray pack(const ws_servent& service)
{
    return pack_fields(service_kind, {service.s_name, QCborArray::fromStringList(service.s_aliases),
                                      service.s_port, service.s_proto});
}

std::optional<ws_hostent> unpack_host(const QByteArray& buffer)
{
    const auto fields = unpack_fields(host_kind, buffer);
    if (!fields)
        return std::nullopt;
    ws_hostent host{fields->at(0).toString(), to_names(fields->at(1)), to_number(fields->at(2)),
                    to_number(fields->at(3))};
    for (const QCborValue address : fields->at(4).toArray())
        host.h_addr_list << static_cast<quint32>(address.toInteger());
    return host;
}

std::optional<ws_protoent> unpack_protocol(const QByteArray& buffer)
{
    const auto fields = unpack_fields(protocol_kind, buffer);
    if (!fields)
        return std::nullopt;
    return ws_protoent{fields->at(0).toString(), to_names(fields->at(1)), to_number(fields->at(2))};
}

std::optional<ws_servent> unpack_service(const QByteArray& buffer)
{
    const auto fields = unpack_fields(service_kind, buffer);
    if (!fields)
        return std::nullopt;
    return ws_servent{fields->at(0).toString(), to_names(fields->at(1)), to_number(fields->at(2)),
                      fields->at(3).toString()};
}

} // namespace smsbot::net::result_buffer
