#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <type_traits>

namespace smsbot {

// A call that may block for seconds, such as a request to the gateway or a statement on a distant server,
// runs on a worker thread while the calling thread goes on handling events: the window repaints, switches
// pages and answers the operator. Only one call runs at a time, and the caller touches nothing that the call
// uses until it has returned, so the call may use what the caller made.
//
// Answers what the call answers, or throws what it threw.
template <class Call>
std::invoke_result_t<Call&> while_handling_events(Call&& call);

// Handles events for about `time`, as between two attempts at a lock.
void handle_events_for(std::chrono::milliseconds time);

// True while this thread handles events inside one of the waits above. Whatever the operator does then runs
// in the middle of the work that waits, so anything that reaches the database or the gateway is refused.
bool is_waiting();

namespace waiting {
void run_on_worker(const std::function<void()>& work);
} // namespace waiting

template <class Call>
std::invoke_result_t<Call&> while_handling_events(Call&& call)
{
    std::packaged_task<std::invoke_result_t<Call&>()> task([&call] { return call(); });
    auto result = task.get_future();
    waiting::run_on_worker([&task] { task(); });
    return result.get();
}

} // namespace smsbot
