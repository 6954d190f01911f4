// Opening a file or an address with the user's preferred program.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts the program (looked up on PATH) with the argument vector, no shell
// involved, and does not wait for it; a background thread reaps it so that
// no zombie is left. The process id, or -1 when it could not be started.
pid_t SpawnDetached(const std::vector<std::string>& arguments);

// A program started by SpawnChild: it is reaped as SpawnDetached's are, and its end can be
// waited for (as an editor waits, within a bound, for the viewer it handed files to).
class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    virtual pid_t Pid() const = 0;
    // True once the program has ended, waiting for that at most timeoutMs.
    virtual bool WaitForEnd(int timeoutMs) = 0;
};

// SpawnDetached, keeping hold of the program; null when it could not be started.
std::shared_ptr<ChildProcess> SpawnChild(const std::vector<std::string>& arguments);

// A descriptor that becomes readable when the process of that id ends (the process need
// not be a child); -1 when the system offers none. The caller closes it.
int OpenProcessEndWatch(pid_t pid);

// Opens the file or URL with xdg-open; false when xdg-open could not be
// started (its own failures are not seen).
bool ShellOpen(const std::string& target);

}  // namespace platform
