#pragma once

#include "net/ws_constants.h"

#include <QHash>
#include <QMutex>

namespace smsbot::net {

class socket_watch;

// The sockets that the entries have made and not closed, by handle, each with the mode that the caller asked
// for and the watch that posts its events. The system hands a closed socket's number to the next file or
// socket at once, which may be another library's, so an entry touches no descriptor that is not here.
class socket_table {
public:
    // To the caller a new socket blocks; to the system all our sockets are non-blocking.
    void add(quint16 handle, bool non_blocking = false);
    // For a descriptor that is closed before it is handed out.
    void forget(quint16 handle);
    // Of two closes at once, one gets the socket; the other gives wsaenotsock. Ends the socket's watch, on
    // whichever thread it is. The notifiers of another thread's watch can only be ended there, so that thread
    // closes the socket once it has its turn: until then the number stays taken, and the watch posts nothing.
    ws_error close(quint16 handle);

    bool holds(quint16 handle) const;
    bool is_non_blocking(quint16 handle) const;
    // wsaeinval for making blocking a socket that the calling thread watches.
    ws_error set_non_blocking(quint16 handle, bool non_blocking);

    // Only a watch of the calling thread, which alone may use or end it.
    socket_watch* watch_here(quint16 handle) const;
    // A socket has one watch at a time; the watch itself comes and goes.
    void set_watch(quint16 handle, socket_watch* watch);
    void drop_watch(quint16 handle, const socket_watch* watch);

private:
    struct entry {
        bool non_blocking = false;
        socket_watch* watch = nullptr;
    };

    mutable QMutex lock_;
    QHash<quint16, entry> sockets_;
};

// Never destroyed: a window, and a watch with it, may outlive the statics.
socket_table& our_sockets();

} // namespace smsbot::net
