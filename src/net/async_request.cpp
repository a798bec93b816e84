#include "net/async_request.h"

#include "net/ws_message.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace smsbot::net {
namespace {

using destination = async_request::destination;

// The requests that are neither delivered nor cancelled. The connection to the window owns the destination,
// so an entry also lapses with its window. The lock is held while a buffer is filled: once cancel() has
// returned, on whatever thread, that can no longer happen.
std::mutex pending_lock;
std::map<quint16, std::weak_ptr<const destination>> pending;
quint16 latest_handle = 0;

// 0 when every handle is in use.
quint16 enrol(const std::shared_ptr<const destination>& to)
{
    const std::scoped_lock locked(pending_lock);
    for (int tried = 0; tried <= std::numeric_limits<quint16>::max(); ++tried) {
        if (++latest_handle != 0 && pending[latest_handle].expired()) {
            pending[latest_handle] = to;
            return latest_handle;
        }
    }
    return 0;
}

ws_error fill_buffer(const destination& to, const QByteArray& entry)
{
    // The caller may have shortened the buffer since the start.
    if (entry.size() > std::min<qsizetype>(to.length, to.buffer->size()))
        return wsaenobufs;
    std::ranges::copy(entry, to.buffer->begin());
    return no_error;
}

void deliver(quint16 handle, const std::shared_ptr<const destination>& to, const QByteArray& entry,
             ws_error error)
{
    {
        const std::scoped_lock locked(pending_lock);
        const auto found = pending.find(handle);
        if (found == pending.end() || found->second.lock() != to)
            return;
        pending.erase(found);
        if (!error)
            error = fill_buffer(*to, entry);
    }
    const auto length = std::min<qsizetype>(entry.size(), std::numeric_limits<quint16>::max());
    ws_message completion(to->message, handle, static_cast<quint16>(length), error);
    QCoreApplication::sendEvent(to->window, &completion);
}

} // namespace

native::result<quint16> async_request::start(const destination& to, std::function<answer()> look_up)
{
    const auto kept = std::make_shared<const destination>(to);
    const quint16 handle = enrol(kept);
    if (handle == 0)
        return {.error = wsaenobufs};

    const auto request = std::make_shared<async_request>();
    connect(
        request.get(), &async_request::answered, to.window,
        [handle, kept](const QByteArray& entry, qint16 error) {
            deliver(handle, kept, entry, static_cast<ws_error>(error));
        },
        Qt::QueuedConnection);
    // Belonging to no thread, it may be destroyed by whichever lets go of it last.
    request->moveToThread(nullptr);

    QThreadPool::globalInstance()->start([request, look_up = std::move(look_up)] {
        const auto [entry, error] = look_up();
        emit request->answered(entry, error);
    });
    return {handle};
}

bool async_request::cancel(quint16 handle)
{
    const std::scoped_lock locked(pending_lock);
    const auto removed = pending.extract(handle);
    return removed && !removed.mapped().expired();
}

} // namespace smsbot::net
