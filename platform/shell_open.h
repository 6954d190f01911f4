// Opening a file or an address with the user's preferred program.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts the program (looked up on PATH) with the argument vector, no shell
// involved, and does not wait for it; a background thread reaps it so that
// no zombie is left. The process id, or -1 when it could not be started.
pid_t SpawnDetached(const std::vector<std::string>& arguments);

// Opens the file or URL with xdg-open; false when xdg-open could not be
// started (its own failures are not seen).
bool ShellOpen(const std::string& target);

}  // namespace platform
