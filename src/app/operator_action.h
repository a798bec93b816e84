#pragma once

#include "platform/runtime/waiting.h"

#include <QTimer>

#include <utility>

namespace smsbot {

namespace operator_action {
bool may_act_now();
} // namespace operator_action

// The automatic sending, a manual send and the operator's own actions share one connection and one gateway.
// While one of them waits for the database or the gateway the window goes on answering, and an action that
// reaches either would run in the middle of that work. Such an action is connected through one of these.

// For what the operator asks to change: while something waits, it is refused with a word to the operator.
template <class Action>
auto refused_while_waiting(Action action)
{
    return [action = std::move(action)] {
        if (operator_action::may_act_now())
            action();
    };
}

// For what the operator asks to see: it runs now or, while something waits, as soon as nothing does.
template <class Action>
void once_nothing_waits(QObject* context, Action action)
{
    constexpr int retry_ms = 200;
    if (!is_waiting())
        action();
    else
        QTimer::singleShot(retry_ms, context, [context, action] { once_nothing_waits(context, action); });
}

} // namespace smsbot
