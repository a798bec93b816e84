#pragma once

#include <chrono>
#include <optional>

namespace smsbot {

// When to try a lost database again. At every tick for the first minute, since a short break is the usual
// case; then once a minute, since an attempt on a server that does not answer holds the program for its
// login time-out.
class reconnect_schedule {
public:
    using clock = std::chrono::steady_clock;

    static constexpr std::chrono::minutes eager_period{1};
    static constexpr std::chrono::minutes pause{1};

    // Also marks the attempt that is then made.
    bool is_due(clock::time_point now)
    {
        if (!lost_since_)
            lost_since_ = now;
        if (last_attempt_ && now - *lost_since_ >= eager_period && now - *last_attempt_ < pause)
            return false;
        last_attempt_ = now;
        return true;
    }

    void connected()
    {
        lost_since_.reset();
        last_attempt_.reset();
    }

private:
    std::optional<clock::time_point> lost_since_;
    std::optional<clock::time_point> last_attempt_;
};

} // namespace smsbot
