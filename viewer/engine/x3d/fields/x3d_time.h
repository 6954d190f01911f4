// The time stamp every X3D event carries, and the order of time stamps:
// routes pass at most one event per time stamp.
#pragma once

#include "viewer/engine/base/value_lists.h"

#include <cstdint>

struct TX3DTime {
    // Seconds of the scene's time.
    double Seconds = 0;
    // Orders time stamps of equal Seconds.
    std::uint32_t Ticks = 0;
};

// Earlier than any real time stamp.
inline constexpr TX3DTime EarliestX3DTime{-1.7E308, 0};

// A later Seconds, or equal Seconds and more Ticks; equal stamps are not later.
inline bool X3DTimeIsLater(const TX3DTime& a, const TX3DTime& b)
{
    return a.Seconds > b.Seconds || (a.Seconds == b.Seconds && a.Ticks > b.Ticks);
}

class TX3DTimeList : public TZidariValueList<TX3DTime> { };
