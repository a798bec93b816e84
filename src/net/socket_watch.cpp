#include "net/socket_watch.h"

#include "net/native.h"
#include "net/socket_table.h"
#include "net/ws_message.h"

#include <QCoreApplication>

namespace smsbot::net {
namespace {

native::result<int> peek(quint16 handle, int flags = 0)
{
    char byte = 0;
    native::endpoint sender;
    return native::receive(handle, {&byte, 1}, msg_peek | flags, sender);
}

int socket_option(quint16 handle, int name)
{
    return native::option(handle, sol_socket, name).value;
}

} // namespace

socket_watch::socket_watch(quint16 handle, quint16 message, qint32 events, QObject* window)
    : QObject(window), handle_(handle), message_(message), events_(events),
      phase_(socket_option(handle, so_type) == sock_stream ? phase::unconnected : phase::datagrams)
{
    our_sockets().set_watch(handle, this);
    for (QSocketNotifier* notifier : {&readable_, &writable_, &urgent_})
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] { on_activated(*notifier); });
}

socket_watch::~socket_watch()
{
    // The table may close the descriptor now, and no notifier may outlast it.
    if (closes_socket_) {
        for (QSocketNotifier* notifier : {&readable_, &writable_, &urgent_})
            notifier->setEnabled(false);
    }
    our_sockets().drop_watch(handle_, this);
}

void socket_watch::close_socket_later()
{
    closes_socket_ = true;
    deleteLater();
}

void socket_watch::resume_reading()
{
    readable_.setEnabled(true);
    urgent_.setEnabled(true);
}

void socket_watch::resume_writing()
{
    writable_.setEnabled(true);
}

void socket_watch::resume_all()
{
    for (QSocketNotifier* notifier : {&readable_, &writable_, &urgent_}) {
        // Switching it off first drops an activation that is still due from before the call.
        notifier->setEnabled(false);
        notifier->setEnabled(true);
    }
}

void socket_watch::pass_on_to(quint16 accepted) const
{
    auto* const watch = new socket_watch(accepted, message_, events_, parent());
    watch->phase_ = phase::connected;
}

void socket_watch::on_activated(QSocketNotifier& notifier)
{
    notifier.setEnabled(false);
    if (closes_socket_)
        return;
    if (phase_ == phase::unconnected)
        look_for_connection();
    if (phase_ == phase::unconnected || phase_ == phase::closed)
        return;

    if (&notifier == &readable_)
        on_readable();
    else if (&notifier == &writable_)
        post(fd_write);
    else if (phase_ == phase::connected && peek(handle_, msg_oob).value > 0)
        post(fd_oob);
}

void socket_watch::look_for_connection()
{
    if (socket_option(handle_, so_acceptconn) != 0) {
        phase_ = phase::listening;
    } else if (const int error = socket_option(handle_, so_error)) {
        post(fd_connect, static_cast<ws_error>(error));
    } else if (!native::peer_endpoint(handle_).error) {
        phase_ = phase::connected;
        post(fd_connect);
    }
}

void socket_watch::on_readable()
{
    if (phase_ != phase::connected) {
        post(phase_ == phase::listening ? fd_accept : fd_read);
        return;
    }

    const auto [bytes, error] = peek(handle_);
    if (error == wsaewouldblock) {
        readable_.setEnabled(true);
    } else if (bytes > 0) {
        post(fd_read);
    } else {
        phase_ = phase::closed;
        post(fd_close, error);
    }
}

void socket_watch::post(qint32 event, ws_error error) const
{
    if ((events_ & event) != 0)
        QCoreApplication::postEvent(parent(),
                                    new ws_message(message_, handle_, static_cast<quint16>(event), error));
}

} // namespace smsbot::net
