#include "net/async_request.h"
#include "net/blocking_call.h"
#include "net/c_text.h"
#include "net/result_buffer.h"
#include "net/ws_library.h"
#include "net/ws_state.h"
#include "platform/os/host.h"

namespace smsbot::net {
namespace {

using namespace ws_state;

// The questions. Each owns its key, so that it can be asked now or later on a worker.

auto host_named(const QString& name)
{
    return [key = c_text(name)] {
        // The systems disagree on what an empty name means.
        return key.isEmpty() ? native::result<ws_hostent>{.error = wsahost_not_found}
                             : native::host_by_name(key.constData());
    };
}

auto host_at(quint32 address)
{
    return [=] { return native::host_by_address(address); };
}

auto protocol_named(const QString& name)
{
    return [key = c_text(name)] { return native::protocol_by_name(key.constData()); };
}

auto protocol_numbered(qint16 number)
{
    return [=] { return native::protocol_by_number(number); };
}

auto service_named(const QString& name, const QString& protocol)
{
    return [=] {
        return native::service_by_name(c_text(name).constData(),
                                       protocol.isEmpty() ? nullptr : c_text(protocol).constData());
    };
}

auto service_at(qint16 port, const QString& protocol)
{
    return [=] {
        return native::service_by_port(port, protocol.isEmpty() ? nullptr : c_text(protocol).constData());
    };
}

auto ask_now(auto question) -> std::optional<decltype(question().value)>
{
    if (report(check_started()) == socket_error)
        return std::nullopt;
    const blocking_call call;
    auto answer = question();
    if (report(call.is_cancelled() ? wsaeintr : answer.error) == socket_error)
        return std::nullopt;
    return std::move(answer.value);
}

ws_error check_destination(const async_request::destination& to)
{
    if (const ws_error error = check_started())
        return error;
    return to.window ? check_length(to.length, to.buffer->size()) : wsaeinval;
}

quint16 ask_later(auto question, const async_request::destination& to)
{
    if (report(check_destination(to)) == socket_error)
        return 0;
    const auto started = async_request::start(to, [question] {
        const auto [entry, error] = question();
        return async_request::answer{error ? QByteArray() : result_buffer::pack(entry), error};
    });
    report(started.error);
    return started.value;
}

} // namespace

qint16 ws_library::wsgethostname(QString& buffer, qint16 length)
{
    if (const ws_error error = check_started())
        return report(error);
    const QString name = host::computer_name();
    if (length > buffer.size() || length <= name.size())
        return report(wsaefault);
    buffer = name;
    return 0;
}

std::optional<ws_hostent> ws_library::wsgethostbyname(const QString& name)
{
    return ask_now(host_named(name));
}

std::optional<ws_hostent> ws_library::wsgethostbyaddr(quint32 address)
{
    return ask_now(host_at(address));
}

std::optional<ws_protoent> ws_library::wsgetprotobyname(const QString& name)
{
    return ask_now(protocol_named(name));
}

std::optional<ws_protoent> ws_library::wsgetprotobynumber(qint16 number)
{
    return ask_now(protocol_numbered(number));
}

std::optional<ws_servent> ws_library::wsgetservbyname(const QString& name, const QString& protocol)
{
    return ask_now(service_named(name, protocol));
}

std::optional<ws_servent> ws_library::wsgetservbyport(qint16 port, const QString& protocol)
{
    return ask_now(service_at(port, protocol));
}

quint16 ws_library::wsWSAAsyncGetHostByName(QObject* window, quint16 message, const QString& name,
                                            QByteArray& buffer, qint16 length)
{
    return ask_later(host_named(name), {window, message, &buffer, length});
}

quint16 ws_library::wswsaasyncgethostbyaddr(QObject* window, quint16 message, quint32 address,
                                            QByteArray& buffer, qint16 length)
{
    return ask_later(host_at(address), {window, message, &buffer, length});
}

quint16 ws_library::wsWSAAsyncGetProtoByName(QObject* window, quint16 message, const QString& name,
                                             QByteArray& buffer, qint16 length)
{
    return ask_later(protocol_named(name), {window, message, &buffer, length});
}

quint16 ws_library::wsWSAAsyncGetProtoByNumber(QObject* window, quint16 message, qint16 number,
                                               QByteArray& buffer, qint16 length)
{
    return ask_later(protocol_numbered(number), {window, message, &buffer, length});
}

quint16 ws_library::wsWSAAsyncGetServByName(QObject* window, quint16 message, const QString& name,
                                            const QString& protocol, QByteArray& buffer, qint16 length)
{
    return ask_later(service_named(name, protocol), {window, message, &buffer, length});
}

quint16 ws_library::wswsaasyncgetservbyport(QObject* window, quint16 message, qint16 port,
                                            const QString& protocol, QByteArray& buffer, qint16 length)
{
    return ask_later(service_at(port, protocol), {window, message, &buffer, length});
}

qint16 ws_library::wsWSACancelAsyncRequest(quint16 request)
{
    return report(async_request::cancel(request) ? no_error : wsaeinval);
}

std::optional<ws_hostent> ws_library::read_hostent(const QByteArray& buffer)
{
    return result_buffer::unpack_host(buffer);
}

std::optional<ws_protoent> ws_library::read_protoent(const QByteArray& buffer)
{
    return result_buffer::unpack_protocol(buffer);
}

std::optional<ws_servent> ws_library::read_servent(const QByteArray& buffer)
{
    return result_buffer::unpack_service(buffer);
}

} // namespace smsbot::net
