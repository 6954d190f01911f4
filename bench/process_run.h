// A program run from the start of its own process, as a user waits for it:
// the time from fork to its end and its peak memory, on two cores of this
// process's when asked.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

struct SProcessRun {
    bool Ended = false;  // with exit status 0
    double Seconds = 0;
    double PeakBytes = 0;
};

// Leaves this process the first two cores of those it may run on (all of
// them when it has fewer).
inline void KeepTwoCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int core = 0, kept = 0; core < CPU_SETSIZE && kept < 2; ++core)
        if (CPU_ISSET(core, &allowed)) {
            CPU_SET(core, &two);
            ++kept;
        }
    ::sched_setaffinity(0, sizeof two, &two);
}

// The program with its arguments, from fork to its end, its output
// discarded; on two cores of this process's when asked.
inline SProcessRun RunProcess(const std::vector<std::string>& arguments, bool onTwoCores = false)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (onTwoCores)
            KeepTwoCores();
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    SProcessRun run;
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.PeakBytes = double(usage.ru_maxrss) * 1024;  // kilobytes on Linux
    return run;
}

inline std::string ThisProgram()
{
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
}

// Each iteration one run of the program (what names it in an error), timed
// by hand, with the largest peak memory as the counter "peak_memory" that
// the benchmark table shows.
inline void MeasureProcess(benchmark::State& state, const std::vector<std::string>& arguments, const char* what,
                           bool onTwoCores = false)
{
    double peak = 0;
    for (auto _ : state) {
        const SProcessRun run = RunProcess(arguments, onTwoCores);
        if (!run.Ended) {
            state.SkipWithError((std::string(what) + " did not end with exit status 0").c_str());
            return;
        }
        state.SetIterationTime(run.Seconds);
        peak = std::max(peak, run.PeakBytes);
    }
    state.counters["peak_memory"] = peak;
}

}  // namespace bench
