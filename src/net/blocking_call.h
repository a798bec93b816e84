#pragma once

#include "net/native.h"

#include <QDeadlineTimer>

namespace smsbot::net {

// Exists while an entry holds up its caller, so that another thread can see that and cancel it.
class blocking_call {
public:
    explicit blocking_call(QDeadlineTimer deadline = QDeadlineTimer::Forever);
    ~blocking_call();
    Q_DISABLE_COPY_MOVE(blocking_call)

    static bool any_in_progress();
    static void cancel_all();

    bool is_cancelled() const;

    // Both end with wsaeintr when the call is cancelled and with wsaetimedout at the deadline.
    ws_error wait_until_ready(std::span<native::interest> interests) const;
    ws_error wait_a_moment(std::span<native::interest> interests) const;

private:
    QDeadlineTimer deadline_;
    unsigned earlier_cancellations_;
};

} // namespace smsbot::net
