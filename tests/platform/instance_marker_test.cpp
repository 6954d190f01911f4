#include <gtest/gtest.h>

#include <filesystem>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance_marker.h"
#include "scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;

// Another instance: a child process that registers, reports through the pipe and then
// waits until the pipe to it closes; with `leaveTrace` it ends without unregistering,
// as a crash would.
class ChildInstance {
public:
    ChildInstance(const std::string& folder, const std::string& prefix, bool leaveTrace)
    {
        int ready[2];
        int hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            platform::InstanceMarker marker;
            const char ok = marker.Register(folder, prefix) ? 1 : 0;
            if (::write(ready[1], &ok, 1) != 1)
                ::_exit(2);
            char byte = 0;
            while (::read(hold[0], &byte, 1) > 0) { }
            if (leaveTrace)
                ::_exit(0);
            marker.Unregister();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char ok = 0;
        m_registered = ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~ChildInstance() { End(); }
    bool Registered() const { return m_registered; }
    void End()
    {
        if (m_hold >= 0) {
            ::close(m_hold);
            m_hold = -1;
        }
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }
    std::string MarkerName(const std::string& prefix) const { return prefix + std::to_string(m_pid) + ".lock"; }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_registered = false;
};

TEST(InstanceMarker, SeesOtherLiveInstancesOfItsPrefixOnly)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.Path() + "/";
    platform::InstanceMarker self;
    ASSERT_TRUE(self.Register(path, "editor-"));
    EXPECT_FALSE(self.OtherRunning()) << "its own marker does not count";

    // Not markers of this prefix: another program's, and names that only look alike.
    ChildInstance viewer(path, "viewer-", false);
    ASSERT_TRUE(viewer.Registered());
    folder.Write("editor-abc.lock", "");
    folder.Write("editor-12.txt", "");
    EXPECT_FALSE(self.OtherRunning());

    {
        ChildInstance editor(path, "editor-", false);
        ASSERT_TRUE(editor.Registered());
        EXPECT_TRUE(self.OtherRunning());
        const std::string marker = path + editor.MarkerName("editor-");
        editor.End();
        EXPECT_FALSE(std::filesystem::exists(marker)) << "a regular end removes the marker";
    }
    EXPECT_FALSE(self.OtherRunning());
}

TEST(InstanceMarker, TraceOfAnEndedInstanceIsRemovedWhenSeen)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.Path() + "/";
    platform::InstanceMarker self;
    ASSERT_TRUE(self.Register(path, "editor-"));
    ChildInstance crashed(path, "editor-", true);
    ASSERT_TRUE(crashed.Registered());
    EXPECT_TRUE(self.OtherRunning());
    const std::string marker = path + crashed.MarkerName("editor-");
    crashed.End();
    ASSERT_TRUE(std::filesystem::exists(marker)) << "left behind";
    EXPECT_FALSE(self.OtherRunning());
    EXPECT_FALSE(std::filesystem::exists(marker));

    self.Unregister();
    EXPECT_FALSE(self.IsRegistered());
    EXPECT_FALSE(std::filesystem::exists(path + "editor-" + std::to_string(::getpid()) + ".lock"));
}

TEST(InstanceMarker, UnregisteredMarkerSeesNothing)
{
    platform::InstanceMarker marker;
    EXPECT_FALSE(marker.Register("", "editor-"));
    EXPECT_FALSE(marker.OtherRunning());
}

}  // namespace
