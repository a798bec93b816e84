#include "app/services/reconnect_schedule.h"

#include <gtest/gtest.h>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

TEST(reconnect_schedule, tries_at_every_tick_for_a_minute_then_once_a_minute_and_anew_after_a_success)
{
    reconnect_schedule schedule;
    const reconnect_schedule::clock::time_point start{};
    // Seconds since the first attempt, and whether a tick then tries.
    const std::pair<int, bool> ticks[]{{0, true},    {3, true},   {30, true},   {59, true},   {62, false},
                                       {100, false}, {119, true}, {120, false}, {178, false}, {179, true}};
    for (const auto& [seconds, tries] : ticks)
        EXPECT_EQ(schedule.is_due(start + std::chrono::seconds(seconds)), tries) << seconds;

    schedule.connected();
    EXPECT_TRUE(schedule.is_due(start + 200s));
    EXPECT_TRUE(schedule.is_due(start + 203s));
}

} // namespace
} // namespace smsbot
