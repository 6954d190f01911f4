// How long the window, end-to-end and install tests wait before they call something a
// hang. Every bound comes from here and is scaled by MIRVALE_TEST_TIME_SCALE (a positive
// number, 1 when unset), which the set-up script raises on a busy or small machine: a
// test that waits for a program or a file fails only when it never comes, not when the
// machine is slow. The wait helpers (e2e::WaitUntil, TProgram::Ended, viewertest::WaitFor)
// scale the bounds they are given; a test that waits by other means scales with Scaled.
#pragma once

#include <cstdlib>

namespace testtime {

// The factor of every bound: MIRVALE_TEST_TIME_SCALE, or 1 when it is unset or no
// positive number.
inline double Scale()
{
    static const double scale = [] {
        const char* text = std::getenv("MIRVALE_TEST_TIME_SCALE");
        if (text == nullptr)
            return 1.0;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        return end != text && *end == '\0' && value > 0 && value < 1000 ? value : 1.0;
    }();
    return scale;
}

// A bound of that many milliseconds on an idle machine, scaled.
inline int Scaled(int milliseconds)
{
    return static_cast<int>(milliseconds * Scale());
}

// Bounds on an idle machine, before scaling:
// a program starts and shows its first window (or its first frame);
constexpr int ProcessStartMs = 60000;
// a program writes a file it was asked for (a scene, a PDF, a project);
constexpr int FileWriteMs = 30000;
// a running program reacts to a message, a key or a click (a window opens or closes).
constexpr int ReactionMs = 10000;

}  // namespace testtime
