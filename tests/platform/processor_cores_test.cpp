#include "platform/processor_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace {

// A thread restricted to some of the cores counts only those; the machine's count
// stays the upper bound.
TEST(ProcessorCores, CountsTheCoresTheAffinityAllows)
{
    const std::int32_t all = platform::UsableProcessorCores();
    EXPECT_GE(all, 1);
    EXPECT_LE(all, static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency())));

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    std::int32_t restricted = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (::sched_setaffinity(0, sizeof one, &one) == 0)
            restricted = platform::UsableProcessorCores();
    }).join();
    EXPECT_EQ(restricted, 1);
    EXPECT_EQ(platform::UsableProcessorCores(), all) << "the other thread's affinity is its own";
}

}  // namespace
