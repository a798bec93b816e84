#pragma once

#include "net/native.h"
#include "net/socket_table.h"

#include <atomic>

// What the library's entries share.
namespace smsbot::net::ws_state {

// Start-ups that no clean-up has matched yet.
inline std::atomic<int> start_count = 0;
inline thread_local qint16 last_error = no_error;

inline ws_error check_started()
{
    return start_count > 0 ? no_error : wsanotinitialised;
}

// Whether the call may go on with the socket it holds. Keeps a stale handle away from whatever file has got
// its number since.
inline ws_error check_socket(const socket_use& use, quint16 handle)
{
    if (const ws_error error = check_started())
        return error;
    if (!use.is_held())
        return wsaenotsock;
    return native::option(handle, sol_socket, so_type).error;
}

inline ws_error check_length(qint16 length, qsizetype buffer_size)
{
    return length >= 0 && length <= buffer_size ? no_error : wsaefault;
}

// The result of an entry: 0, or socket_error with the reason kept as the last error.
inline qint16 report(ws_error error)
{
    if (!error)
        return 0;
    last_error = error;
    return socket_error;
}

// The result of an entry that makes a socket. A descriptor too large for a handle is closed: cut short, it
// would name somebody else's.
inline quint16 to_handle(native::result<native::descriptor> created, quint16 end_of_handles = invalid_socket)
{
    if (!created.error && created.value >= end_of_handles) {
        if (created.value < invalid_socket)
            our_sockets().forget(static_cast<quint16>(created.value));
        native::close(created.value);
        created.error = wsaemfile;
    }
    if (report(created.error) == socket_error)
        return invalid_socket;
    const auto handle = static_cast<quint16>(created.value);
    our_sockets().add(handle);
    return handle;
}

} // namespace smsbot::net::ws_state
