#include "platform/monotonic_clock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(MonotonicClock, AdvancesInMilliseconds)
{
    std::uint32_t before = platform::MillisecondsSinceBoot();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::uint32_t elapsed = platform::MillisecondsSinceBoot() - before;  // unsigned: right across a wrap
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 5000u);
}

}  // namespace
