#include "platform/inotify_watch.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;
using namespace std::chrono_literals;

// Runs the wait on another thread, so that the test can act while it waits.
std::future<platform::FolderWaitResult> WaitAsync(platform::InotifyWatch& watch, const std::string& name,
                                                  platform::WakeEvent& wake)
{
    return std::async(std::launch::async, [&watch, name, &wake] { return watch.WaitForEntry(name, wake); });
}

// Wakes a wait that a failed assertion left running, so the test can end.
struct WakeOnExit {
    platform::WakeEvent& wake;
    ~WakeOnExit() { wake.Signal(); }
};

TEST(InotifyWatch, FinishedWritesOfTheEntryEndTheWait)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder.Write("plan.mvp", "a");
    platform::InotifyWatch watch;
    ASSERT_TRUE(watch.Open(folder.Path()));
    platform::WakeEvent wake;

    // Setting the times (as touch does) counts; another entry's write does not.
    auto waiting = WaitAsync(watch, "plan.mvp", wake);
    WakeOnExit guard{wake};
    folder.Write("plan.mvp.bak", "b");
    EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
    const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), now, 0), 0);
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), platform::FolderWaitResult::EntryChanged);
}

TEST(InotifyWatch, WakeUpAndVanishedFolderEndTheWait)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string inner = folder / "project";
    std::filesystem::create_directory(inner);

    platform::InotifyWatch watch;
    ASSERT_TRUE(watch.Open(inner));
    platform::WakeEvent wake;
    platform::WakeEvent unsignalled;
    auto waiting = WaitAsync(watch, "plan.mvp", wake);
    WakeOnExit guard{unsignalled};
    wake.Signal();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), platform::FolderWaitResult::Woken);

    waiting = WaitAsync(watch, "plan.mvp", unsignalled);
    std::filesystem::remove_all(inner);
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), platform::FolderWaitResult::Failed);
}

TEST(InotifyWatch, MissingFolderOrFileCannotBeWatched)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    platform::InotifyWatch watch;
    EXPECT_FALSE(watch.Open(folder / "missing"));
    EXPECT_FALSE(watch.Open(folder.Write("file", "x")));
    EXPECT_FALSE(watch.Open(""));
    platform::WakeEvent wake;
    EXPECT_EQ(watch.WaitForEntry("file", wake), platform::FolderWaitResult::Failed);
}

}  // namespace
