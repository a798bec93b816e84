#pragma once

#include "net/native.h"

#include <array>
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

// The handles that the entries have made and not closed, by number. The system hands a closed socket's
// number to the next file or socket at once, which may be another library's.
inline std::array<std::atomic<bool>, invalid_socket> ours{};

// Keeps a stale handle away from whatever file has got its number since.
inline ws_error check_socket(quint16 handle)
{
    if (const ws_error error = check_started())
        return error;
    if (handle == invalid_socket || !ours[handle])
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
            ours[created.value] = false;
        native::close(created.value);
        created.error = wsaemfile;
    }
    if (report(created.error) == socket_error)
        return invalid_socket;
    ours[created.value] = true;
    return static_cast<quint16>(created.value);
}

} // namespace smsbot::net::ws_state
