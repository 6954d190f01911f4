#include "viewer/engine/base/parallel_work.h"

#include "platform/processor_cores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The cores this process may run on, which a restricted affinity (taskset, a cpuset) makes fewer.
std::int32_t Cores()
{
    return platform::UsableProcessorCores();
}

// Restores the machine's full count after a test that limits it.
class ParallelWork : public ::testing::Test {
protected:
    void TearDown() override { SetWorkerThreadLimit(Cores()); }
};

// Every part once, on no more threads than the machine has cores, whatever the limit asks.
TEST_F(ParallelWork, RunsEveryPartOnceOnAtMostTheCores)
{
    for (std::int32_t limit : {1, 2, Cores(), 4 * Cores()}) {
        SetWorkerThreadLimit(limit);
        EXPECT_EQ(WorkerThreadCount(), std::min(limit, Cores()));
        std::vector<std::atomic<int>> runs(1000);
        std::mutex guard;
        std::set<std::thread::id> threads;
        ParallelFor(static_cast<std::int32_t>(runs.size()), [&](std::int32_t part) {
            ++runs[static_cast<std::size_t>(part)];
            const std::lock_guard<std::mutex> lock(guard);
            threads.insert(std::this_thread::get_id());
        });
        for (const std::atomic<int>& count : runs)
            ASSERT_EQ(count.load(), 1) << "limit " << limit;
        EXPECT_LE(static_cast<std::int32_t>(threads.size()), WorkerThreadCount());
        if (limit == 1) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
        }
    }
}

TEST_F(ParallelWork, WorkInsideAPartStaysOnThatPartsThread)
{
    std::atomic<int> nestedElsewhere{0}, nestedParts{0};
    ParallelFor(8, [&](std::int32_t) {
        EXPECT_EQ(WorkerThreadCount(), 1);
        const std::thread::id here = std::this_thread::get_id();
        ParallelFor(50, [&](std::int32_t) {
            ++nestedParts;
            if (std::this_thread::get_id() != here)
                ++nestedElsewhere;
        });
    });
    EXPECT_EQ(nestedParts.load(), 400);
    EXPECT_EQ(nestedElsewhere.load(), 0);
    EXPECT_EQ(WorkerThreadCount(), Cores());
}

// The first failure comes back to the caller; the parts after it no longer start. Each part
// takes 20 us, so that all of them would need seconds: an unwinding slowed down by the
// sanitizers or a loaded machine must not let the other threads finish them first.
TEST_F(ParallelWork, AFailingPartStopsTheRestAndItsExceptionReachesTheCaller)
{
    constexpr std::int32_t kParts = 100000;
    for (std::int32_t limit : {1, Cores()}) {
        SetWorkerThreadLimit(limit);
        std::atomic<int> started{0};
        EXPECT_THROW(ParallelFor(kParts,
                                 [&](std::int32_t part) {
                                     ++started;
                                     if (part == 10)
                                         throw std::runtime_error("part 10");
                                     std::this_thread::sleep_for(std::chrono::microseconds(20));
                                 }),
                     std::runtime_error);
        EXPECT_LT(started.load(), kParts / 2) << "limit " << limit;
        EXPECT_EQ(WorkerThreadCount(), limit);
    }
}

TEST_F(ParallelWork, NoPartsRunNothing)
{
    bool ran = false;
    ParallelFor(0, [&](std::int32_t) { ran = true; });
    EXPECT_FALSE(ran);
}

}  // namespace
