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
    const auto found = sockets_.find(handle);
    if (found == sockets_.end() || found->closed)
        return wsaenotsock;
    found->closed = true;
    socket_watch* const watch = std::exchange(found->watch, nullptr);
    if (watch && watch->thread() != QThread::currentThread()) {
        found->watch = watch;
        // Still under the lock, so that the watch cannot be destroyed meanwhile.
        watch->close_socket_later();
        return no_error;
    }
    if (watch) {
        locked.unlock();
        delete watch;
        locked.relock();
    }
    // Otherwise the last call in progress closes it, and its result is that call's.
    if (!let_go(sockets_.find(handle)))
        return no_error;
    locked.unlock();
    return native::close(handle);
}

bool socket_table::holds(quint16 handle) const
{
    const QMutexLocker locked(&lock_);
    const auto found = sockets_.constFind(handle);
    return found != sockets_.cend() && !found->closed;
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
    if (found == sockets_.end() || found->closed)
        return no_error;
    if (!non_blocking && found->watch && found->watch->thread() == QThread::currentThread())
        return wsaeinval;
    found->non_blocking = non_blocking;
    return no_error;
}

bool socket_table::begin_call(quint16 handle)
{
    const QMutexLocker locked(&lock_);
    const auto found = sockets_.find(handle);
    if (found == sockets_.end() || found->closed)
        return false;
    ++found->calls;
    return true;
}

void socket_table::end_call(quint16 handle)
{
    QMutexLocker locked(&lock_);
    const auto found = sockets_.find(handle);
    if (found == sockets_.end())
        return;
    --found->calls;
    if (!let_go(found))
        return;
    locked.unlock();
    native::close(handle);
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
    if (const auto found = sockets_.find(handle); found != sockets_.end() && !found->closed)
        found->watch = watch;
}

void socket_table::drop_watch(quint16 handle, const socket_watch* watch)
{
    QMutexLocker locked(&lock_);
    const auto found = sockets_.find(handle);
    if (found == sockets_.end() || found->watch != watch)
        return;
    found->watch = nullptr;
    if (!let_go(found))
        return;
    locked.unlock();
    native::close(handle);
}

// Erased before the descriptor closes: from then on the system may give its number to a socket that we add.
bool socket_table::let_go(iterator found)
{
    if (found == sockets_.end() || !found->closed || found->calls > 0 || found->watch)
        return false;
    sockets_.erase(found);
    return true;
}

socket_table& our_sockets()
{
    static auto* const table = new socket_table;
    return *table;
}

} // namespace smsbot::net
