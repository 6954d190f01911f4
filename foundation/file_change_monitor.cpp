#include "foundation/file_change_monitor.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "platform/inotify_watch.h"

// What the file looked like: its modification time to the nanosecond and its size, so
// a rewrite within the same second is seen too. Outside the anonymous namespace, as the
// watch below, which has external linkage, holds one.
struct SPlFileStamp {
    bool exists = false;
    int64_t nanoseconds = 0;
    int64_t size = 0;
};

namespace {

constexpr int kStopWaitMs = 1000;

SPlFileStamp ReadStamp(const CPlStringW& path)
{
    SPlFileStamp stamp;
    stamp.exists = CurrentAppHelper()->GetFileStamp(path, stamp.nanoseconds, stamp.size);
    return stamp;
}

}  // namespace

// One watch, shared by the monitor and its worker, so a worker that outlives Stop's wait
// still owns what it waits on.
struct CPlFileChangeMonitor::CPlWatch {
    platform::InotifyWatch folder;
    platform::WakeEvent wake;
    CPlStringW path;
    std::string entryName;
    SPlFileStamp reference;
    IPlFileChangeTarget* target = nullptr;
    unsigned message = 0;

    // Held while the message is handed over, so that none is handed over after Stop.
    std::mutex postMutex;
    bool stopped = false;

    std::mutex doneMutex;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

CPlFileChangeMonitor::CPlFileChangeMonitor() = default;

CPlFileChangeMonitor::~CPlFileChangeMonitor()
{
    Stop();
}

void CPlFileChangeMonitor::SetTarget(IPlFileChangeTarget* target, unsigned message)
{
    m_target = target;
    m_message = message;
}

bool CPlFileChangeMonitor::Start(const CPlStringW& path)
{
    if (m_target == nullptr)
        return false;
    if (IsActive())
        Stop();
    m_file = path;

    CPlStringW slashed = path.BackslashesToSlashes();
    int slash = static_cast<int>(slashed.rfind(u'/'));
    if (slash < 0)
        return false;  // a bare file name has no folder to watch
    auto watch = std::make_shared<CPlWatch>();
    if (!watch->wake.IsValid() || !watch->folder.Open(WideToUtf8(slashed.Left(slash + 1))))
        return false;
    // The file as the folder watch names it.
    watch->path = slashed;
    watch->entryName = WideToUtf8(slashed.Mid(slash + 1));
    watch->target = m_target;
    watch->message = m_message;
    // Taken after the watch is armed, so no change after this call can slip through.
    watch->reference = ReadStamp(slashed);

    CPlWatch* raw = watch.get();
    watch->thread = std::thread([keep = watch, raw] {
        FileChangeWatchThread(*raw);
        {
            std::lock_guard<std::mutex> lock(raw->doneMutex);
            raw->done = true;
        }
        raw->ended.notify_all();
    });
    m_watch = std::move(watch);
    return true;
}

void CPlFileChangeMonitor::Stop()
{
    if (!m_watch)
        return;
    {
        std::lock_guard<std::mutex> lock(m_watch->postMutex);
        m_watch->stopped = true;
    }
    m_watch->wake.Signal();
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_watch->doneMutex);
        ended = m_watch->ended.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return m_watch->done; });
    }
    if (ended)
        m_watch->thread.join();
    else
        m_watch->thread.detach();  // it holds its own share of the watch and ends at its next wake-up
    m_watch.reset();
}

void CPlFileChangeMonitor::FileChangeWatchThread(CPlWatch& watch)
{
    for (;;) {
        platform::FolderWaitResult result = watch.folder.WaitForEntry(watch.entryName, watch.wake);
        if (result != platform::FolderWaitResult::EntryChanged)
            return;  // told to stop, or the folder can no longer be watched
        SPlFileStamp now = ReadStamp(watch.path);
        // A deleted file is not reported; it counts again once a file of that name is there.
        if (!now.exists)
            continue;
        if (watch.reference.exists && now.nanoseconds == watch.reference.nanoseconds
            && now.size == watch.reference.size)
            continue;
        std::lock_guard<std::mutex> lock(watch.postMutex);
        if (!watch.stopped && watch.target != nullptr)
            watch.target->PostFileChange(watch.message);
        return;
    }
}
