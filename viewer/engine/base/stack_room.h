// Room on the stack for recursive walks of deep data. The main thread's
// stack grows on demand up to the process's soft stack limit, which is
// often no more than 8 MiB: too little for a scene graph nested thousands
// of levels deep in an instrumented build, whose frames are several times
// larger.
#pragma once

#include <cstdint>

// The soft stack limit this process asks for, far beyond what the deepest
// graph the readers accept takes in any build.
constexpr std::uint64_t DeepWalkStackBytes = std::uint64_t(64) << 20;

// Raises the soft stack limit to DeepWalkStackBytes, within the hard limit;
// a higher limit stays. Only the first call does anything.
void ReserveStackForDeepWalks();
