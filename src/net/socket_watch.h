#pragma once

#include "net/ws_constants.h"

#include <QSocketNotifier>

#include <atomic>

namespace smsbot::net {

// Posts a socket's network events to a window, which owns the watch. An event is posted once and not again
// until the socket call that answers it has been made, so a window that takes its time is not flooded.
class socket_watch : public QObject {
public:
    socket_watch(quint16 handle, quint16 message, qint32 events, QObject* window);
    ~socket_watch() override;

    // From another thread, whose close has taken the socket away: the watch posts nothing more, ends on its
    // own thread and only then lets go of the descriptor.
    void close_socket_later();

    // After a receive or an accept.
    void resume_reading();
    // After a send that would have blocked.
    void resume_writing();
    // After a connect or a listen.
    void resume_all();
    // Watches an accepted connection for the same window and events.
    void pass_on_to(quint16 accepted) const;

private:
    enum class phase { unconnected, listening, connected, closed, datagrams };

    void on_activated(QSocketNotifier& notifier);
    void look_for_connection();
    void on_readable();
    void post(qint32 event, ws_error error = no_error) const;

    quint16 handle_;
    quint16 message_;
    qint32 events_;
    phase phase_;
    std::atomic<bool> closes_socket_ = false;
    QSocketNotifier readable_{handle_, QSocketNotifier::Read, this};
    QSocketNotifier writable_{handle_, QSocketNotifier::Write, this};
    QSocketNotifier urgent_{handle_, QSocketNotifier::Exception, this};
};

} // namespace smsbot::net
