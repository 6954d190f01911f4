// The viewer program ended by a signal, as a session's end or Ctrl+C ends
// it: its window's message socket goes with it. Ctrl+C ends it by that signal;
// a session's end closes its window first. It runs on the tests' own X server.
#include "tests/viewer/app/viewer_window_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace viewertest {
namespace {

bool FolderEmpty(const std::filesystem::path& folder)
{
    std::error_code error;
    return !std::filesystem::exists(folder, error) || std::filesystem::is_empty(folder, error);
}

class MirscopeSignal : public ::testing::TestWithParam<int> { };

TEST_P(MirscopeSignal, LeavesNoSocketBehind)
{
    if (!Application())
        GTEST_SKIP() << SkipReason();
    const std::filesystem::path runtime = NewFolder("runtime-" + std::to_string(GetParam()));
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    const std::filesystem::path config = NewFolder("config-" + std::to_string(GetParam()));
    const std::filesystem::path sockets = runtime / "mirvale";

    // The program's environment: this one with its own runtime and settings folders.
    // An instrumented viewer that closes its window for real runs the leak check at its end,
    // which the desktop's own libraries (D-Bus) fail as at any window's close: it is off, as
    // for the other window runs.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtime.string(), "XDG_CONFIG_HOME=" + config.string(),
                                       std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("XDG_RUNTIME_DIR=", 0) != 0 && variable.rfind("XDG_CONFIG_HOME=", 0) != 0
            && variable.rfind("ASAN_OPTIONS=", 0) != 0)
            variables.push_back(variable);
    }
    std::vector<char*> envp = SpawnVector(variables);
    std::string program = MIRSCOPE_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A program started with the signal ignored (as a shell's background
    // job starts) rightly keeps ignoring it; the program here must hear it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t heard;
    sigemptyset(&heard);
    sigaddset(&heard, GetParam());
    posix_spawnattr_setsigdefault(&attributes, &heard);
    sigemptyset(&heard);
    posix_spawnattr_setsigmask(&attributes, &heard);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);

    // The window listens once it is shown.
    const bool listening = WaitFor([&] { return !FolderEmpty(sockets); }, testtime::ProcessStartMs);
    kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(listening) << "the viewer never listened";
    // SIGTERM, a desktop session's end, closes the window as the user would (its settings
    // written) and the viewer ends normally; SIGINT ends it as the signal does.
    if (GetParam() == SIGTERM) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    }
    EXPECT_TRUE(FolderEmpty(sockets)) << "a socket is left in " << sockets;
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, MirscopeSignal, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
}  // namespace viewertest
