// Work that splits into independent parts, run on the machine's cores: the
// caller's thread and at most as many more as the machine has cores beyond
// it, started for one piece of work and joined when it is done.
#pragma once

#include <cstdint>
#include <functional>

// The threads a ParallelFor called here would use: the cores the process may
// run on (platform::UsableProcessorCores), or fewer when limited;
// 1 inside a part of a ParallelFor.
std::int32_t WorkerThreadCount();
// At most this many threads from now on (never more than the cores); 1 runs
// every ParallelFor on the calling thread alone.
void SetWorkerThreadLimit(std::int32_t limit);

// Runs work(0) .. work(count - 1), each once, and returns when all have run.
// Parts are handed out in index order to up to WorkerThreadCount() threads,
// the caller's among them; a ParallelFor inside a part stays on that part's
// thread. After an exception no further part starts, and the first exception
// is rethrown once the running parts have finished.
void ParallelFor(std::int32_t count, const std::function<void(std::int32_t)>& work);
