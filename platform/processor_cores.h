// How many processor cores this process may run on.
#pragma once

#include <cstdint>

namespace platform {

// The cores of the process's CPU affinity (what taskset or a container's cpuset
// leaves it), never more than the machine has and at least 1.
std::int32_t UsableProcessorCores();

}  // namespace platform
