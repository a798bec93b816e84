#pragma once

#include "net/ws_constants.h"

#include <QHash>
#include <QMutex>

#include <utility>

namespace smsbot::net {

class socket_watch;

// The sockets that the entries have made and not closed, by handle, each with the mode that the caller asked
// for and the watch that posts its events. The system hands a closed socket's number to the next file or
// socket at once, which may be another library's, so an entry touches no descriptor that is not here.
//
// A call in progress holds its socket's descriptor open. A close meanwhile takes the socket away from every
// later call and from the ones in progress, which end at their next step; the descriptor itself is closed
// once the last of them has returned, so that its number cannot pass to somebody else while one of them may
// still touch it.
class socket_table {
public:
    // To the caller a new socket blocks; to the system all our sockets are non-blocking.
    void add(quint16 handle, bool non_blocking = false);
    // For a descriptor that is closed before it is handed out.
    void forget(quint16 handle);
    // Of two closes at once, one gets the socket; the other gives wsaenotsock. Ends the socket's watch, on
    // whichever thread it is. The notifiers of another thread's watch can only be ended there, so that thread
    // lets go of the socket once it has its turn: until then the number stays taken, and the watch posts
    // nothing.
    ws_error close(quint16 handle);

    // An open socket of ours, not closed since.
    bool holds(quint16 handle) const;
    bool is_non_blocking(quint16 handle) const;
    // wsaeinval for making blocking a socket that the calling thread watches.
    ws_error set_non_blocking(quint16 handle, bool non_blocking);

    // False when the socket is not ours or has been closed: the descriptor is then kept open for nobody.
    bool begin_call(quint16 handle);
    void end_call(quint16 handle);

    // Only a watch of the calling thread, which alone may use or end it.
    socket_watch* watch_here(quint16 handle) const;
    // A socket has one watch at a time; the watch itself comes and goes.
    void set_watch(quint16 handle, socket_watch* watch);
    void drop_watch(quint16 handle, const socket_watch* watch);

private:
    struct entry {
        bool non_blocking = false;
        socket_watch* watch = nullptr;
        int calls = 0;
        bool closed = false;
    };

    using iterator = QHash<quint16, entry>::iterator;
    // Takes a closed socket out once nothing holds it; the caller then closes the descriptor, unlocked.
    bool let_go(iterator found);

    mutable QMutex lock_;
    QHash<quint16, entry> sockets_;
};

// Never destroyed: a window, and a watch with it, may outlive the statics.
socket_table& our_sockets();

// One entry's call on one socket, from the checks to the result.
class socket_use {
public:
    explicit socket_use(quint16 handle)
        : handle_(handle), held_(handle != invalid_socket && our_sockets().begin_call(handle))
    {
    }
    ~socket_use() { release(); }
    socket_use(socket_use&& other) noexcept : handle_(other.handle_), held_(std::exchange(other.held_, false))
    {
    }
    socket_use& operator=(socket_use&&) = delete;
    Q_DISABLE_COPY(socket_use)

    bool is_held() const { return held_; }

private:
    void release()
    {
        if (std::exchange(held_, false))
            our_sockets().end_call(handle_);
    }

    quint16 handle_;
    bool held_;
};

} // namespace smsbot::net
