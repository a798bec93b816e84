#include "net/blocking_call.h"

#include "net/socket_table.h"

#include <algorithm>
#include <atomic>

namespace smsbot::net {
namespace {

// The longest that a cancellation goes unnoticed. A socket that becomes ready ends the wait at once.
constexpr std::chrono::nanoseconds moment = std::chrono::milliseconds(50);

std::atomic<int> calls_in_progress = 0;
std::atomic<unsigned> cancellations = 0;

bool any_ready(std::span<const native::interest> interests)
{
    return std::ranges::any_of(interests, &native::interest::ready);
}

// By another thread, while the call holds the descriptor open.
bool any_closed(std::span<const native::interest> interests)
{
    return std::ranges::any_of(interests,
                               [](const native::interest& asked) { return !our_sockets().holds(asked.fd); });
}

} // namespace

blocking_call::blocking_call(QDeadlineTimer deadline)
    : deadline_(deadline), earlier_cancellations_(cancellations)
{
    ++calls_in_progress;
}

blocking_call::~blocking_call()
{
    --calls_in_progress;
}

bool blocking_call::any_in_progress()
{
    return calls_in_progress > 0;
}

void blocking_call::cancel_all()
{
    ++cancellations;
}

bool blocking_call::is_cancelled() const
{
    return cancellations != earlier_cancellations_;
}

ws_error blocking_call::wait_until_ready(std::span<native::interest> interests) const
{
    ws_error error = no_error;
    while (!error && !any_ready(interests))
        error = wait_a_moment(interests);
    return error;
}

ws_error blocking_call::wait_a_moment(std::span<native::interest> interests) const
{
    // A close ends the call as a cancellation does, and what the wait found on that socket counts no more.
    const auto limit = std::min(moment, deadline_.remainingTimeAsDuration());
    if (any_closed(interests))
        return wsaeintr;
    if (const ws_error error = native::wait(interests, std::chrono::ceil<std::chrono::milliseconds>(limit)))
        return error;
    if (is_cancelled() || any_closed(interests))
        return wsaeintr;
    return !any_ready(interests) && deadline_.hasExpired() ? wsaetimedout : no_error;
}

} // namespace smsbot::net
