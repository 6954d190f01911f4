#include "viewer/engine/base/stack_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>

void ReserveStackForDeepWalks()
{
    static std::atomic<bool> reserved{false};
    // Called for every node at the top of a scene: once asked, a load is all.
    if (reserved.load(std::memory_order_relaxed) || reserved.exchange(true))
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= DeepWalkStackBytes)
        return;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY ? DeepWalkStackBytes : std::min<rlim_t>(DeepWalkStackBytes, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
}
