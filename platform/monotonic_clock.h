// A millisecond clock for time stamps within one session.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the system started, time asleep included; wraps
// around after 2^32 ms (about 49.7 days).
std::uint32_t MillisecondsSinceBoot();

}  // namespace platform
