#include "platform/processor_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

std::int32_t UsableProcessorCores()
{
    const std::int32_t machine = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return machine;
    return std::clamp(static_cast<std::int32_t>(CPU_COUNT(&allowed)), 1, machine);
}

}  // namespace platform
