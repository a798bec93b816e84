#include "net/winsock.h"

#include "net/socket.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/script_error.h"

namespace smsbot::net {
namespace {

constexpr int start_attempts = 3;

std::optional<ws_fd_set> handles_of(const fd_set* set)
{
    if (!set)
        return std::nullopt;
    if (set->fd_count < 0 || set->fd_count > fd_setsize)
        throw script_error(error_number::out_of_bounds,
                           QString("fd_count 超出数组范围：%1").arg(set->fd_count));

    ws_fd_set handles{set->fd_count};
    for (int i = 0; i < set->fd_count; ++i) {
        if (!set->fd_array[i])
            throw script_error(error_number::null_object,
                               QString("fd_array 的第 %1 项为空对象。").arg(i + 1));
        handles.fd_array[i] = set->fd_array[i]->of_get_handle();
    }
    return handles;
}

// The ready handles are in the order of the set, so one pass finds their sockets.
void keep_ready(fd_set* set, const std::optional<ws_fd_set>& ready)
{
    if (!set)
        return;
    qint16 kept = 0;
    for (int i = 0; i < set->fd_count && kept < ready->fd_count; ++i)
        if (set->fd_array[i]->of_get_handle() == ready->fd_array[kept])
            set->fd_array[kept++] = set->fd_array[i];
    set->fd_count = kept;
}

} // namespace

winsock::winsock()
{
    for (int attempt = 0; attempt < start_attempts; ++attempt)
        if (of_startup(version_1_1, istr_wsadata_) == 0)
            return;
    message_box("Error", "WSAStartup() failed! Winsock not ready!", box_icon::stop_sign);
}

winsock::~winsock()
{
    of_cancel_blocking_call();
}

qint32 winsock::of_select(fd_set* read, fd_set* write, fd_set* error, timeval time_out) const
{
    std::array handles{handles_of(read), handles_of(write), handles_of(error)};
    const auto or_null = [](std::optional<ws_fd_set>& set) { return set ? &*set : nullptr; };
    const qint32 result =
        ws_library::wswsselect(or_null(handles[0]), or_null(handles[1]), or_null(handles[2]), time_out);
    keep_ready(read, handles[0]);
    keep_ready(write, handles[1]);
    keep_ready(error, handles[2]);
    return result;
}

} // namespace smsbot::net
