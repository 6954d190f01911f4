#include "platform/termination_request.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the flag");

extern "C" void NoteTerminationRequest(int signalNumber)
{
    const int savedErrno = errno;
    if (g_requested.exchange(true)) {
        // Asked again before the program could end: end now.
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
    } else {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

int WatchTerminationRequests()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction current { };
        if (::sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            return;
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            return;
        }
        struct sigaction action { };
        action.sa_handler = NoteTerminationRequest;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
    });
    return g_pipe[0];
}

bool TakeTerminationRequest()
{
    bool any = false;
    char bytes[16];
    while (g_pipe[0] >= 0 && ::read(g_pipe[0], bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

}  // namespace platform
