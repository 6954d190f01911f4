#include "viewer/engine/base/parallel_work.h"

#include "platform/processor_cores.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::int32_t Cores()
{
    static const std::int32_t cores = platform::UsableProcessorCores();
    return cores;
}

std::atomic<std::int32_t> Limit{0};  // 0: no limit below the cores

// Set on the threads that run parts, so that nested work stays where it is.
thread_local bool InsideParallelWork = false;

class TParallelRun {
public:
    TParallelRun(std::int32_t count, const std::function<void(std::int32_t)>& work) : m_count(count), m_work(work) { }

    void Work()
    {
        const bool outer = InsideParallelWork;
        InsideParallelWork = true;
        for (std::int32_t part = m_next++; part < m_count && !m_failed; part = m_next++) {
            try {
                m_work(part);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(m_failure);
                if (!m_firstFailure)
                    m_firstFailure = std::current_exception();
                m_failed = true;
            }
        }
        InsideParallelWork = outer;
    }
    void RethrowFailure() const
    {
        if (m_firstFailure)
            std::rethrow_exception(m_firstFailure);
    }

private:
    const std::int32_t m_count;
    const std::function<void(std::int32_t)>& m_work;
    std::atomic<std::int32_t> m_next{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_failure;
    std::exception_ptr m_firstFailure;
};

}  // namespace

std::int32_t WorkerThreadCount()
{
    if (InsideParallelWork)
        return 1;
    const std::int32_t limit = Limit.load();
    return limit > 0 ? std::min(limit, Cores()) : Cores();
}

void SetWorkerThreadLimit(std::int32_t limit)
{
    Limit.store(std::max(limit, 1));
}

void ParallelFor(std::int32_t count, const std::function<void(std::int32_t)>& work)
{
    const std::int32_t threads = std::min(WorkerThreadCount(), count);
    if (threads <= 1) {
        for (std::int32_t part = 0; part < count; ++part)
            work(part);
        return;
    }
    TParallelRun run(count, work);
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        try {
            for (std::int32_t t = 1; t < threads; ++t)
                helpers.emplace_back([&run] { run.Work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: the ones there are do the work.
        }
        run.Work();
    }
    run.RethrowFailure();
}
