#include "net/ws_library.h"

#include "net/blocking_call.h"
#include "net/c_text.h"
#include "net/ws_state.h"

#include <QtEndian>

#include <vector>

namespace smsbot::net {
namespace {

using namespace ws_state;
using native::readiness;

qint16 start_up(qint16 version, wsadata& record)
{
    const ws_error error = native::start(static_cast<quint16>(version), record);
    if (!error)
        ++start_count;
    return error;
}

ws_error clean_up()
{
    if (const ws_error error = check_started())
        return error;
    --start_count;
    return native::stop();
}

// The sockets are held until the select returns.
ws_error add_interests(std::vector<native::interest>& interests, std::vector<socket_use>& uses,
                       const ws_fd_set* set, readiness wanted)
{
    if (!set)
        return no_error;
    if (set->fd_count < 0 || set->fd_count > fd_setsize)
        return wsaeinval;
    for (const quint16 handle : std::span(set->fd_array).first(set->fd_count)) {
        if (const ws_error error = check_socket(uses.emplace_back(handle), handle))
            return error;
        interests.push_back({handle, wanted});
    }
    return no_error;
}

qint16 keep_ready(ws_fd_set& set, readiness wanted, std::span<const native::interest> interests)
{
    set.fd_count = 0;
    for (const native::interest& interest : interests)
        if (interest.wanted == wanted && interest.ready)
            set.fd_array[set.fd_count++] = static_cast<quint16>(interest.fd);
    return set.fd_count;
}

} // namespace

seam<qint16(qint16, wsadata&)> ws_library::wsWSAStartup(start_up);

qint16 ws_library::wsWSACleanup()
{
    return report(clean_up());
}

qint16 ws_library::wsWSAGetLastError()
{
    return last_error;
}

void ws_library::wsWSASetLastError(qint16 error)
{
    last_error = error;
}

qint16 ws_library::wsWSAIsBlocking()
{
    return blocking_call::any_in_progress() ? 1 : 0;
}

qint16 ws_library::wsWSACancelBlockingCall()
{
    if (const ws_error error = check_started())
        return report(error);
    if (!blocking_call::any_in_progress())
        return report(wsaeinval);
    blocking_call::cancel_all();
    return 0;
}

qint16 ws_library::wsWSAUnhookBlockingHook()
{
    // No entry sets a hook, so the standard way of waiting is always in force.
    return report(check_started());
}

quint32 ws_library::wsinet_addr(const QString& text)
{
    return report(check_started()) == socket_error ? inaddr_none
                                                   : native::parse_address(c_text(text).constData());
}

nullable_text ws_library::wsinet_ntoa(quint32 address)
{
    if (report(check_started()) == socket_error)
        return std::nullopt;
    QStringList octets;
    for (const int shift : {0, 8, 16, 24})
        octets << QString::number(address >> shift & 0xFF);
    return octets.join(u'.');
}

quint32 ws_library::wshtonl(quint32 value)
{
    return qToBigEndian(value);
}

quint32 ws_library::wsntohl(quint32 value)
{
    return qFromBigEndian(value);
}

qint16 ws_library::wshtons(qint16 value)
{
    return qToBigEndian(value);
}

qint16 ws_library::wsntohs(qint16 value)
{
    return qFromBigEndian(value);
}

qint32 ws_library::wswsselect(ws_fd_set* read, ws_fd_set* write, ws_fd_set* error, timeval time_out)
{
    const std::pair<ws_fd_set*, readiness> sets[]{
        {read, readiness::read}, {write, readiness::write}, {error, readiness::error}};

    std::vector<native::interest> interests;
    std::vector<socket_use> uses;
    for (const auto& [set, wanted] : sets)
        if (const ws_error refusal = add_interests(interests, uses, set, wanted))
            return report(refusal);
    if (interests.empty() || time_out.tv_sec < 0 || time_out.tv_usec < 0)
        return report(wsaeinval);

    const blocking_call call(
        QDeadlineTimer(std::chrono::seconds(time_out.tv_sec) + std::chrono::microseconds(time_out.tv_usec)));
    if (const ws_error failure = call.wait_until_ready(interests); failure && failure != wsaetimedout)
        return report(failure);

    qint32 ready = 0;
    for (const auto& [set, wanted] : sets)
        if (set)
            ready += keep_ready(*set, wanted, interests);
    return ready;
}

} // namespace smsbot::net
