#include "foundation/angles.h"

#include <cmath>

double NormalizeAngle360(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // Far from one turn the stepwise loop would take too long (or never end once 360 is
    // below the value's precision); fmod gives exactly what the steps would reach, and
    // adding 0 keeps a whole number of turns from coming back as -0.
    if (std::fabs(degrees) >= 720.0)
        degrees = std::fmod(degrees, 360.0) + 0.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    while (degrees < 0.0)
        degrees += 360.0;
    // A tiny negative angle plus 360 rounds to 360 itself, which is outside the turn
    // (and would index a fifth quadrant); it is the angle 0.
    return degrees < 360.0 ? degrees : 0.0;
}
