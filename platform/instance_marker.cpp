#include "platform/instance_marker.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folder_listing.h"

namespace platform {

namespace {

bool IsMarkerName(const std::string& name, const std::string& prefix)
{
    static const std::string suffix = ".lock";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

// Whether somebody holds the marker's lock; a marker nobody holds is removed.
bool MarkerHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info { };
    bool held = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Left by an instance that is gone: removed while locked, so that an instance
            // starting now cannot have taken it over in between.
            ::unlink(path.c_str());
            ::flock(fd, LOCK_UN);
        } else {
            held = errno == EWOULDBLOCK;
        }
    }
    ::close(fd);
    return held;
}

}  // namespace

InstanceMarker::~InstanceMarker()
{
    Unregister();
}

bool InstanceMarker::Register(const std::string& folder, const std::string& prefix)
{
    Unregister();
    if (folder.empty() || prefix.empty())
        return false;
    m_folder = folder;
    m_prefix = prefix;
    m_name = prefix + std::to_string(static_cast<long>(::getpid())) + ".lock";
    const std::string path = m_folder + m_name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceMarker::Unregister()
{
    if (m_fd < 0)
        return;
    ::unlink((m_folder + m_name).c_str());
    ::close(m_fd);
    m_fd = -1;
}

bool InstanceMarker::OtherRunning() const
{
    if (m_folder.empty())
        return false;
    FolderListing listing;
    if (!listing.Open(m_folder))
        return false;
    FolderEntry entry;
    bool found = false;
    while (listing.Next(entry)) {
        if (entry.isFolder || entry.name == m_name || !IsMarkerName(entry.name, m_prefix))
            continue;
        if (MarkerHeld(m_folder + entry.name))
            found = true;
    }
    return found;
}

}  // namespace platform
