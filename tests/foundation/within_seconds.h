// Runs a piece of work under a time limit, for tests of inputs that once kept the
// program busy for good. Past the limit the whole test program stops with the input's
// name: a loop that does not end cannot be stopped from outside its thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace mirvale_test {

template <typename Work> void WithinSeconds(int seconds, const std::string& what, Work work)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread worker([&] {
        work();
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        finished.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    if (!finished.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
        std::fprintf(stderr, "%s is still busy after %d s\n", what.c_str(), seconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
    lock.unlock();
    worker.join();
}

}  // namespace mirvale_test
