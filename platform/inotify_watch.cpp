#include "platform/inotify_watch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr uint32_t kFinishedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;
constexpr uint32_t kFolderGoneEvents = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

}  // namespace

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) { }

WakeEvent::~WakeEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeEvent::Signal()
{
    if (m_fd < 0)
        return;
    uint64_t one = 1;
    // A full counter still reads as signalled, so a failed write loses nothing.
    ssize_t written = ::write(m_fd, &one, sizeof one);
    (void)written;
}

InotifyWatch::~InotifyWatch()
{
    Close();
}

bool InotifyWatch::Open(const std::string& folder)
{
    Close();
    if (folder.empty())
        return false;
    m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_fd < 0)
        return false;
    m_watch = ::inotify_add_watch(m_fd, folder.c_str(), kFinishedEvents | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF);
    if (m_watch < 0) {
        Close();
        return false;
    }
    return true;
}

void InotifyWatch::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);  // drops the watch with it
    m_fd = -1;
    m_watch = -1;
}

FolderWaitResult InotifyWatch::WaitForEntry(const std::string& name, const WakeEvent& wake)
{
    if (m_fd < 0 || !wake.IsValid())
        return FolderWaitResult::Failed;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[2] = {{wake.Handle(), POLLIN, 0}, {m_fd, POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return FolderWaitResult::Failed;
        }
        if (fds[0].revents != 0)
            return FolderWaitResult::Woken;
        if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return FolderWaitResult::Failed;
        if ((fds[1].revents & POLLIN) == 0)
            continue;

        ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return FolderWaitResult::Failed;
        }
        bool changed = false;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* eventName = buffer + offset + sizeof(inotify_event);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if ((event.mask & kFolderGoneEvents) != 0)
                return FolderWaitResult::Failed;
            // Lost events may have held ours: let the caller look at the file again.
            if ((event.mask & IN_Q_OVERFLOW) != 0)
                changed = true;
            if ((event.mask & kFinishedEvents) != 0 && event.len > 0 && ::strnlen(eventName, event.len) == name.size()
                && std::memcmp(eventName, name.data(), name.size()) == 0)
                changed = true;
        }
        if (changed)
            return FolderWaitResult::EntryChanged;
    }
}

}  // namespace platform
