// Which instances of a program run for this user: each instance holds a lock on a
// marker file "<prefix><process id>.lock" of its own in a private folder for as long as
// it runs. A marker whose lock nobody holds was left by an instance that is gone and is
// removed when seen.
#pragma once

#include <string>

namespace platform {

class InstanceMarker {
public:
    InstanceMarker() = default;
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // Creates and locks this instance's marker in the folder (with a trailing "/"); false
    // when it cannot. A marker of the same name left behind is taken over.
    bool Register(const std::string& folder, const std::string& prefix);
    // Removes the marker and lets its lock go.
    void Unregister();
    bool IsRegistered() const { return m_fd >= 0; }

    // Whether an instance other than this one holds a marker of the prefix in the folder.
    bool OtherRunning() const;

private:
    int m_fd = -1;
    std::string m_folder;
    std::string m_prefix;
    std::string m_name;  // the marker's file name
};

}  // namespace platform
