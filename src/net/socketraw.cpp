#include "net/socketraw.h"

#include "net/blocking_call.h"
#include "net/socket_watch.h"
#include "net/ws_state.h"

#include <QThread>

#include <algorithm>
#include <limits>

namespace smsbot::net {
namespace {

using namespace ws_state;
using native::endpoint;
using native::readiness;
using native::result;

qint16 on_socket(quint16 handle, auto operation)
{
    const socket_use use(handle);
    const ws_error error = check_socket(use, handle);
    return report(error ? error : operation());
}

void tell_watch(quint16 handle, void (socket_watch::*resume)())
{
    if (socket_watch* const watch = our_sockets().watch_here(handle))
        (watch->*resume)();
}

// On a blocking socket, repeats the attempt until it no longer would block.
auto persist(quint16 handle, readiness wanted, auto attempt)
{
    // A send goes on in pieces, and another thread may have closed the socket after the last one.
    if (!our_sockets().holds(handle))
        return decltype(attempt()){.error = wsaeintr};
    auto outcome = attempt();
    if (outcome.error != wsaewouldblock || our_sockets().is_non_blocking(handle))
        return outcome;

    const int milliseconds =
        native::option(handle, sol_socket, wanted == readiness::read ? so_rcvtimeo : so_sndtimeo).value;
    const blocking_call call(milliseconds > 0 ? QDeadlineTimer(milliseconds) : QDeadlineTimer::Forever);
    native::interest interest{handle, wanted};
    while (outcome.error == wsaewouldblock) {
        outcome.error = call.wait_a_moment({&interest, 1});
        if (!outcome.error)
            outcome = attempt();
    }
    return outcome;
}

ws_error await_connection(quint16 handle)
{
    native::interest ends[]{{handle, readiness::write}, {handle, readiness::error}};
    if (const ws_error error = blocking_call().wait_until_ready(ends))
        return error;
    return static_cast<ws_error>(native::option(handle, sol_socket, so_error).value);
}

ws_error check_transfer(const socket_use& use, quint16 handle, const QByteArray& buffer, qint16 length,
                        qint16 flags)
{
    if (const ws_error error = check_socket(use, handle))
        return error;
    if ((flags & ~(msg_oob | msg_peek | msg_dontroute)) != 0)
        return wsaeopnotsupp;
    return check_length(length, buffer.size());
}

qint16 send(quint16 handle, const QByteArray& data, qint16 length, qint16 flags, std::optional<endpoint> to)
{
    const socket_use use(handle);
    if (const ws_error error = check_transfer(use, handle, data, length, flags))
        return report(error);

    qint16 sent = 0;
    do {
        const auto rest = std::span(data).subspan(sent, length - sent);
        const auto [bytes, error] =
            persist(handle, readiness::write, [&] { return native::send(handle, rest, flags, to); });
        if (error == wsaewouldblock)
            tell_watch(handle, &socket_watch::resume_writing);
        // Bytes that have left are reported even so, or the caller would send them again.
        if (error)
            return sent > 0 ? sent : report(error);
        sent += bytes;
    } while (sent < length);
    return sent;
}

ws_error hand_over(const result<endpoint>& found, quint32& address, qint16& port)
{
    if (!found.error) {
        address = found.value.address;
        port = found.value.port;
    }
    return found.error;
}

bool is_about_lingering(qint16 level, qint16 option)
{
    return level == sol_socket && (option == so_linger || option == so_dontlinger);
}

ws_error set_mode(quint16 handle, bool non_blocking)
{
    if (const ws_error refusal = our_sockets().set_non_blocking(handle, non_blocking))
        return refusal;
    // A socket that was opened elsewhere may still block.
    return native::set_non_blocking(handle);
}

} // namespace

quint16 socketraw::wssocket(qint16 family, qint16 type, qint16 protocol) const
{
    if (const ws_error error = family == af_inet ? check_started() : wsaeafnosupport)
        return to_handle({.error = error});
    return to_handle(native::open(type, protocol));
}

// Holds no use of the socket itself, or the close would always wait for its own call to end.
qint16 socketraw::wsclosesocket(quint16 handle) const
{
    const ws_error error = check_started();
    return report(error ? error : our_sockets().close(handle));
}

// An IPv4 address looks the same for every protocol.
qint16 socketraw::wsbind(quint16 handle, quint32 address, qint16 port, qint16 /*protocol*/) const
{
    return on_socket(handle, [&] { return native::bind(handle, {address, port}); });
}

qint16 socketraw::wslisten(quint16 handle, qint16 backlog) const
{
    return on_socket(handle, [&] {
        tell_watch(handle, &socket_watch::resume_all);
        return native::listen(handle, backlog);
    });
}

quint16 socketraw::wsaccept(quint16 handle, quint32& address, qint16& port) const
{
    const socket_use use(handle);
    if (const ws_error error = check_socket(use, handle))
        return to_handle({.error = error});

    endpoint peer;
    const quint16 accepted =
        to_handle(persist(handle, readiness::read, [&] { return native::accept(handle, peer); }));
    tell_watch(handle, &socket_watch::resume_reading);
    if (accepted == invalid_socket)
        return invalid_socket;

    hand_over({peer}, address, port);
    our_sockets().set_non_blocking(accepted, our_sockets().is_non_blocking(handle));
    if (const socket_watch* const watch = our_sockets().watch_here(handle))
        watch->pass_on_to(accepted);
    return accepted;
}

qint16 socketraw::wsconnect(quint16 handle, quint32 address, qint16 port) const
{
    return on_socket(handle, [&] {
        tell_watch(handle, &socket_watch::resume_all);
        if (native::option(handle, sol_socket, so_type).value == sock_stream &&
            !native::peer_endpoint(handle).error)
            return wsaeisconn;
        const ws_error error = native::connect(handle, {address, port});
        const bool blocks = !our_sockets().is_non_blocking(handle);
        return error == wsaewouldblock && blocks ? await_connection(handle) : error;
    });
}

qint16 socketraw::wsshutdown(quint16 handle, qint16 how) const
{
    return on_socket(handle, [&] { return native::shutdown(handle, how); });
}

qint16 socketraw::wsgetsockname(quint16 handle, quint32& address, qint16& port) const
{
    return on_socket(handle, [&] { return hand_over(native::local_endpoint(handle), address, port); });
}

qint16 socketraw::wsgetpeername(quint16 handle, quint32& address, qint16& port) const
{
    return on_socket(handle, [&] { return hand_over(native::peer_endpoint(handle), address, port); });
}

qint16 socketraw::wsrecv(quint16 handle, QByteArray& buffer, qint16 length, qint16 flags) const
{
    endpoint ignored;
    return wsrecvfrom(handle, buffer, length, flags, ignored.address, ignored.port);
}

qint16 socketraw::wsrecvfrom(quint16 handle, QByteArray& buffer, qint16 length, qint16 flags,
                             quint32& address, qint16& port) const
{
    const socket_use use(handle);
    if (const ws_error error = check_transfer(use, handle, buffer, length, flags))
        return report(error);

    endpoint sender;
    const auto room = std::span(buffer).first(length);
    const auto [bytes, error] =
        persist(handle, readiness::read, [&] { return native::receive(handle, room, flags, sender); });
    tell_watch(handle, &socket_watch::resume_reading);
    return hand_over({sender, error}, address, port) ? report(error) : static_cast<qint16>(bytes);
}

qint16 socketraw::wssend(quint16 handle, const QByteArray& data, qint16 length, qint16 flags) const
{
    return send(handle, data, length, flags, std::nullopt);
}

qint16 socketraw::wssendto(quint16 handle, const QByteArray& data, qint16 length, qint16 flags,
                           quint32 address, qint16 port) const
{
    return send(handle, data, length, flags, endpoint{address, port});
}

qint16 socketraw::wsgetsockopt(quint16 handle, qint16 level, qint16 option, qint16& value,
                               linger& record) const
{
    return on_socket(handle, [&] {
        if (!is_about_lingering(level, option)) {
            const auto [number, error] = native::option(handle, level, option);
            if (!error)
                value = static_cast<qint16>(std::min<int>(number, std::numeric_limits<qint16>::max()));
            return error;
        }
        const auto [current, error] = native::linger_option(handle);
        if (!error && option == so_linger)
            record = current;
        else if (!error)
            value = current.l_onoff == 0 ? 1 : 0;
        return error;
    });
}

qint16 socketraw::wssetsockopt(quint16 handle, qint16 level, qint16 option, qint16 value, linger record) const
{
    return on_socket(handle, [&] {
        if (!is_about_lingering(level, option))
            return native::set_option(handle, level, option, value);
        if (option == so_dontlinger)
            record = {.l_onoff = value == 0, .l_linger = native::linger_option(handle).value.l_linger};
        return native::set_linger_option(handle, record);
    });
}

qint16 socketraw::wsioctlsocket(quint16 handle, qint32 command, quint32& argument) const
{
    return on_socket(handle, [&] {
        if (command == fionbio)
            return set_mode(handle, argument != 0);
        if (command != fionread && command != siocatmark)
            return wsaeinval;
        const auto [answer, error] = native::query(handle, command);
        if (!error)
            argument = answer;
        return error;
    });
}

qint16 socketraw::wsWSAAsyncSelect(quint16 handle, QObject* window, quint16 message, qint32 events) const
{
    return on_socket(handle, [&] {
        if (events != 0 && (!window || window->thread() != QThread::currentThread()))
            return wsaeinval;
        delete our_sockets().watch_here(handle);
        if (events != 0)
            new socket_watch(handle, message, events, window);
        return set_mode(handle, true);
    });
}

} // namespace smsbot::net
