#include "platform/shell_open.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// The end of a started program, told by the thread that reaps it.
class ReapedChild : public ChildProcess {
public:
    explicit ReapedChild(pid_t pid) : m_pid(pid) { }
    pid_t Pid() const override { return m_pid; }
    bool WaitForEnd(int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_reaper) {
            // Without its thread nobody reaps it: look for its end here.
            lock.unlock();
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
            for (;;) {
                if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid || errno == ECHILD)
                    return true;
                if (std::chrono::steady_clock::now() >= end)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                  [this] { return m_ended; });
    }
    void StartReaper(const std::shared_ptr<ReapedChild>& self)
    {
        try {
            std::thread([self] {
                while (::waitpid(self->m_pid, nullptr, 0) < 0 && errno == EINTR) { }
                std::lock_guard<std::mutex> lock(self->m_mutex);
                self->m_ended = true;
                self->m_changed.notify_all();
            }).detach();
            m_reaper = true;
        } catch (const std::system_error&) {
            // No thread to be had: the program still runs; WaitForEnd reaps it.
        }
    }

private:
    const pid_t m_pid;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_reaper = false;
};

}  // namespace

std::shared_ptr<ChildProcess> SpawnChild(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return nullptr;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return nullptr;
    auto child = std::make_shared<ReapedChild>(pid);
    child->StartReaper(child);
    return child;
}

pid_t SpawnDetached(const std::vector<std::string>& arguments)
{
    const std::shared_ptr<ChildProcess> child = SpawnChild(arguments);
    return child ? child->Pid() : -1;
}

int OpenProcessEndWatch(pid_t pid)
{
#ifdef SYS_pidfd_open
    if (pid > 0)
        return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
    (void)pid;
    return -1;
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
