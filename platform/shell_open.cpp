#include "platform/shell_open.h"

#include <cerrno>
#include <spawn.h>
#include <system_error>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

pid_t SpawnDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return -1;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the program still runs; its entry is reaped once we exit.
    }
    return pid;
}

bool ShellOpen(const std::string& target)
{
    if (target.empty())
        return false;
    // xdg-open takes any argument starting with "-" for an option.
    std::string argument = target[0] == '-' ? "./" + target : target;
    return SpawnDetached({"xdg-open", argument}) > 0;
}

}  // namespace platform
