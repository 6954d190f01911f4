#include "platform/termination_cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

constexpr int SlotCount = 16;
constexpr std::size_t PathCapacity = 256;

// A slot's path is written before it is marked used and read by the
// handler only while it is: the flag is the handler's whole view of it.
struct TNotedFile {
    std::atomic<bool> Used{false};
    char Path[PathCapacity] = {};
};

TNotedFile g_notedFiles[SlotCount];
// Taking and freeing slots, from any thread (never from the handler).
std::mutex g_slotsMutex;

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flags");

extern "C" void RemoveNotedFilesAndEnd(int signalNumber)
{
    const int savedErrno = errno;
    for (TNotedFile& file : g_notedFiles)
        if (file.Used.load(std::memory_order_acquire))
            ::unlink(file.Path);
    // Ended by the same signal, as without the handler: the parent sees why.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
    errno = savedErrno;
}

void InstallFor(int signalNumber)
{
    struct sigaction current { };
    if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action { };
    action.sa_handler = RemoveNotedFilesAndEnd;
    sigemptyset(&action.sa_mask);
    // Neither signal interrupts the other's cleanup.
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

int NoteFileToRemoveOnTermination(const std::string& path)
{
    if (path.size() >= PathCapacity)
        return -1;
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    for (int slot = 0; slot < SlotCount; ++slot) {
        TNotedFile& file = g_notedFiles[slot];
        if (file.Used.load(std::memory_order_relaxed))
            continue;
        std::memcpy(file.Path, path.c_str(), path.size() + 1);
        file.Used.store(true, std::memory_order_release);
        return slot;
    }
    return -1;
}

void ForgetFileToRemoveOnTermination(int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    g_notedFiles[slot].Used.store(false, std::memory_order_release);
}

void RemoveNotedFilesOnTermination()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        InstallFor(SIGTERM);
        InstallFor(SIGINT);
    });
}

}  // namespace platform
