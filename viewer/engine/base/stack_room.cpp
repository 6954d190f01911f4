#include "viewer/engine/base/stack_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>

void ReserveStackForDeepWalks()
{
    static std::atomic<bool> reserved{false};
    if (reserved.exchange(true))
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= DeepWalkStackBytes)
        return;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY ? DeepWalkStackBytes : std::min<rlim_t>(DeepWalkStackBytes, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
}
