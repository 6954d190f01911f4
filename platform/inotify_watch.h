// Change notifications of the entries of one folder (inotify), for a worker thread that
// waits on them together with a wake-up event that tells it to end.
#pragma once

#include <string>

namespace platform {

// A signal that another thread can raise once and a waiting thread sees (an eventfd).
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    bool IsValid() const { return m_fd >= 0; }
    void Signal();
    int Handle() const { return m_fd; }

private:
    int m_fd = -1;
};

enum class FolderWaitResult {
    EntryChanged,  // the named entry was written and closed, renamed into place or touched
    Woken,  // the wake-up event was signalled
    Failed,  // the folder went away or the wait itself failed
};

class InotifyWatch {
public:
    InotifyWatch() = default;
    ~InotifyWatch();
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    // Watches the folder's own entries, not its subfolders; false when the folder
    // cannot be watched (missing, no access, no watches left).
    [[nodiscard]] bool Open(const std::string& folder);
    void Close();

    // Waits without a time limit until the entry of that name is finished by a writer
    // (written and closed, renamed or moved into the folder, its times or attributes
    // set) or the event is signalled. Changes of other entries are skipped. Writes still
    // in progress are not reported: the writer's close is. A wake-up wins over changes
    // that arrived at the same time.
    FolderWaitResult WaitForEntry(const std::string& name, const WakeEvent& wake);

private:
    int m_fd = -1;
    int m_watch = -1;
};

}  // namespace platform
