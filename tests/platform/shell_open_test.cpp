#include "platform/shell_open.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

#include "platform/file_system.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::EnvironmentGuard;
using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

// Polls until the condition holds, for at most five seconds.
template <typename Condition> bool Eventually(Condition condition)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Gone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST(ShellOpen, SpawnPassesArgumentsVerbatimAndLeavesNoZombie)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string odd = dir / "a b;$(echo x)`c`";
    pid_t pid = platform::SpawnDetached({"touch", odd});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Eventually([&] { return platform::PathExists(odd); }));
    // A zombie still answers kill(0); a reaped child does not.
    EXPECT_TRUE(Eventually([&] { return Gone(pid); }));
}

TEST(ShellOpen, SpawnOfAMissingProgramFails)
{
    EXPECT_EQ(platform::SpawnDetached({"mirvale-no-such-program"}), -1);
    EXPECT_EQ(platform::SpawnDetached({}), -1);
}

// A started program's end is waited for within a bound, and the system tells of the end of
// any process by a descriptor that becomes readable.
TEST(ShellOpen, TheEndOfAStartedProgramCanBeAwaitedAndWatched)
{
    const std::shared_ptr<platform::ChildProcess> sleeper = platform::SpawnChild({"sleep", "0.5"});
    ASSERT_NE(sleeper, nullptr);
    const int watch = platform::OpenProcessEndWatch(sleeper->Pid());
    ASSERT_GE(watch, 0) << "no process watch on this system";
    pollfd ready{watch, POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 0), 0) << "it still runs";
    EXPECT_FALSE(sleeper->WaitForEnd(50));
    EXPECT_TRUE(sleeper->WaitForEnd(5000));
    EXPECT_EQ(::poll(&ready, 1, 5000), 1);
    ::close(watch);
    EXPECT_TRUE(Eventually([&] { return Gone(sleeper->Pid()); })) << "not reaped";
    EXPECT_TRUE(sleeper->WaitForEnd(0)) << "an ended program stays ended";
    EXPECT_EQ(platform::SpawnChild({"mirvale-no-such-program"}), nullptr);
    EXPECT_EQ(platform::OpenProcessEndWatch(0), -1);
}

class ShellOpenWithStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.Ok());
        // A stand-in for xdg-open that records its arguments, one a line.
        std::string script = bin.Write("xdg-open",
                                       "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                                       "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n");
        ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
        env.Set("PATH", bin.Path() + ":/usr/bin:/bin");
    }
    std::string ArgumentsSeen()
    {
        std::string args = bin / "args";
        if (!Eventually([&] { return platform::PathExists(args); }))
            return "<not started>";
        std::string seen = ReadBytes(args);
        platform::DeleteFile(args);
        return seen;
    }
    ScratchFolder bin;
    EnvironmentGuard env;
};

TEST_F(ShellOpenWithStandIn, OpensTheTargetAsOneArgument)
{
    struct Row {
        std::string target, argument;
    } rows[] = {
        {"https://example.org/a?b=1&c=2", "https://example.org/a?b=1&c=2"},
        {"/home/u/My Plans/house; rm -rf x.mvp", "/home/u/My Plans/house; rm -rf x.mvp"},
        {"--version", "./--version"},  // a name, not an option
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(platform::ShellOpen(row.target));
        EXPECT_EQ(ArgumentsSeen(), row.argument + "\n") << row.target;
    }
    EXPECT_FALSE(platform::ShellOpen(""));
}

TEST(ShellOpen, MissingOpenerIsReportedAsFailure)
{
    ScratchFolder empty;
    ASSERT_TRUE(empty.Ok());
    EnvironmentGuard env;
    env.Set("PATH", empty.Path());
    EXPECT_FALSE(platform::ShellOpen("/tmp/file.pdf"));
}

}  // namespace
