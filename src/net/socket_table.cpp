#include "net/socket_table.h"

#include "net/native.h"
#include "net/socket_watch.h"

#include <QThread>

namespace smsbot::net {

void socket_table::add(quint16 handle, bool non_blocking)
{
    const QMutexLocker locked(&lock_);
    sockets_.insert(handle, {.non_blocking = non_blocking});
}

void socket_table::forget(quint16 handle)
{
    const QMutexLocker locked(&lock_);
    sockets_.remove(handle);
}

ws_error socket_table::close(quint16 handle)
{
    QMutexLocker locked(&lock_);
    const auto found = sockets_.constFind(handle);
    if (found == sockets_.cend())
        return wsaenotsock;
    socket_watch* const watch = found->watch;
    sockets_.erase(found);
    if (watch && watch->thread() != QThread::currentThread()) {
        // Still under the lock, so that the watch cannot be destroyed meanwhile.
        watch->close_socket_later();
        return no_error;
    }
    locked.unlock();
    delete watch;
    return native::close(handle);
}

bool socket_table::holds(quint16 handle) const
{
    const QMutexLocker locked(&lock_);
    return sockets_.contains(handle);
}

bool socket_table::is_non_blocking(quint16 handle) const
{
    const QMutexLocker locked(&lock_);
    return sockets_.value(handle).non_blocking;
}

ws_error socket_table::set_non_blocking(quint16 handle, bool non_blocking)
{
    const QMutexLocker locked(&lock_);
    const auto found = sockets_.find(handle);
    if (found == sockets_.end())
        return no_error;
    if (!non_blocking && found->watch && found->watch->thread() == QThread::currentThread())
        return wsaeinval;
    found->non_blocking = non_blocking;
    return no_error;
}

socket_watch* socket_table::watch_here(quint16 handle) const
{
    const QMutexLocker locked(&lock_);
    socket_watch* const watch = sockets_.value(handle).watch;
    return watch && watch->thread() == QThread::currentThread() ? watch : nullptr;
}

void socket_table::set_watch(quint16 handle, socket_watch* watch)
{
    const QMutexLocker locked(&lock_);
    if (const auto found = sockets_.find(handle); found != sockets_.end())
        found->watch = watch;
}

void socket_table::drop_watch(quint16 handle, const socket_watch* watch)
{
    const QMutexLocker locked(&lock_);
    if (const auto found = sockets_.find(handle); found != sockets_.end() && found->watch == watch)
        found->watch = nullptr;
}

socket_table& our_sockets()
{
    static auto* const table = new socket_table;
    return *table;
}

} // namespace smsbot::net
