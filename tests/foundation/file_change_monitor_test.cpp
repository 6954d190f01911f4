#include "foundation/file_change_monitor.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/code_page.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;
using namespace std::chrono_literals;

// Stands for the main window: queues what the worker posts, and the test drains it as the
// user-interface thread would.
class FakeDispatcher : public IPlFileChangeTarget {
public:
    void PostFileChange(unsigned message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(message);
        m_posted.notify_all();
    }

    // Waits until something was posted (or the time is up), then takes the queue.
    std::vector<unsigned> DrainAfter(std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_posted.wait_for(lock, wait, [this] { return !m_queue.empty(); });
        std::vector<unsigned> drained;
        drained.swap(m_queue);
        return drained;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::vector<unsigned> m_queue;
};

// Another program's write: the file is opened, written and closed.
void Rewrite(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

class FileChangeMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Ok());
        m_project = m_folder.Write("plan.mvp", "[Room]\r\nVersion=720\r\n");
        // Let the clock move past the file's time, so the next write gets another one.
        std::this_thread::sleep_for(20ms);
        m_monitor.SetTarget(&m_dispatcher, kPlFileChangedMessage);
    }

    bool StartOnProject() { return m_monitor.Start(Utf8ToWide(m_project)); }

    // Quiet periods: long enough for a worker to have reacted to what came before.
    static constexpr std::chrono::milliseconds kQuiet = 300ms;
    static constexpr std::chrono::milliseconds kPatience = 5000ms;

    ScratchFolder m_folder;
    std::string m_project;
    FakeDispatcher m_dispatcher;
    CPlFileChangeMonitor m_monitor;
};

TEST_F(FileChangeMonitorTest, RewriteByAnotherProgramNotifiesOnce)
{
    ASSERT_TRUE(StartOnProject());
    // The same bytes again: only the time differs, and within the same second.
    Rewrite(m_project, "[Room]\r\nVersion=720\r\n");
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience), std::vector<unsigned>{kPlFileChangedMessage});
    // One-shot: further writes go unreported until the watch is started again.
    Rewrite(m_project, "[Room]\r\nVersion=721\r\n");
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
    EXPECT_TRUE(m_monitor.IsActive());
}

TEST_F(FileChangeMonitorTest, WriteToTempThenRenameNotifiesOnce)
{
    ASSERT_TRUE(StartOnProject());
    const std::string temp = m_folder.Write("plan.mvp.tmp", "[Room]\r\nVersion=721\r\n");
    ASSERT_EQ(std::rename(temp.c_str(), m_project.c_str()), 0);
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience), std::vector<unsigned>{kPlFileChangedMessage});
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
}

TEST_F(FileChangeMonitorTest, OwnSaveBetweenStopAndStartGivesNothing)
{
    ASSERT_TRUE(StartOnProject());
    m_monitor.Stop();
    EXPECT_FALSE(m_monitor.IsActive());
    Rewrite(m_project, "[Room]\r\nVersion=720\r\nSaved=1\r\n");
    ASSERT_TRUE(StartOnProject());
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
    // The new watch still sees the next outside change.
    Rewrite(m_project, "changed elsewhere");
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience).size(), 1u);
}

TEST_F(FileChangeMonitorTest, ChangeOfSiblingFileGivesNothingAndTheWatchGoesOn)
{
    ASSERT_TRUE(StartOnProject());
    Rewrite(m_folder / "other.mvp", "x");
    Rewrite(m_folder / "plan.mvp.bak", "y");
    Rewrite(m_folder / "plan", "z");
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
    Rewrite(m_project, "changed elsewhere");
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience).size(), 1u);
}

TEST_F(FileChangeMonitorTest, DeletedFileCountsOnlyOnceItIsBack)
{
    ASSERT_TRUE(StartOnProject());
    ASSERT_TRUE(std::filesystem::remove(m_project));
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
    Rewrite(m_project, "written anew");
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience).size(), 1u);
}

TEST_F(FileChangeMonitorTest, VanishedFolderEndsTheWatchWithoutMessage)
{
    const std::string inner = m_folder / "project";
    std::filesystem::create_directory(inner);
    const std::string file = inner + "/plan.mvp";
    Rewrite(file, "x");
    ASSERT_TRUE(m_monitor.Start(Utf8ToWide(file)));
    std::filesystem::remove_all(inner);
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
    EXPECT_TRUE(m_monitor.IsActive());  // until stopped, as after a message
    auto start = std::chrono::steady_clock::now();
    m_monitor.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_FALSE(m_monitor.IsActive());
}

TEST_F(FileChangeMonitorTest, PostsTheBoundMessageNumber)
{
    m_monitor.SetTarget(&m_dispatcher, 4242);
    ASSERT_TRUE(StartOnProject());
    Rewrite(m_project, "new");
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience), std::vector<unsigned>{4242});
}

TEST_F(FileChangeMonitorTest, StartFailsWhereNothingCanBeWatched)
{
    CPlFileChangeMonitor untargeted;
    EXPECT_FALSE(untargeted.Start(Utf8ToWide(m_project)));
    EXPECT_FALSE(untargeted.IsActive());

    for (const std::string& path : {std::string("plan.mvp"), m_folder / "missing/plan.mvp", std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m_monitor.Start(Utf8ToWide(path)));
        EXPECT_FALSE(m_monitor.IsActive());
    }
}

TEST_F(FileChangeMonitorTest, BackslashPathsWatchTheirFolder)
{
    std::string windowsStyle = m_project;
    windowsStyle[windowsStyle.rfind('/')] = '\\';
    ASSERT_TRUE(m_monitor.Start(Utf8ToWide(windowsStyle)));
    Rewrite(m_project, "new");
    EXPECT_EQ(m_dispatcher.DrainAfter(kPatience).size(), 1u);
}

TEST_F(FileChangeMonitorTest, StopAndDestructionEndTheWorkerPromptly)
{
    m_monitor.Stop();  // idle: nothing happens
    EXPECT_FALSE(m_monitor.IsActive());

    auto start = std::chrono::steady_clock::now();
    {
        CPlFileChangeMonitor watching;
        watching.SetTarget(&m_dispatcher, kPlFileChangedMessage);
        ASSERT_TRUE(watching.Start(Utf8ToWide(m_project)));
        ASSERT_TRUE(watching.Start(Utf8ToWide(m_project)));  // restarting stops the first worker
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    Rewrite(m_project, "after the end");
    EXPECT_TRUE(m_dispatcher.DrainAfter(kQuiet).empty());
}

}  // namespace
