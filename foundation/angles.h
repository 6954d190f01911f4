#pragma once
// Angles in degrees brought into one turn, and the constants that turn degrees into radians.

#include <numbers>

// Half a turn in radians, one degree in radians and one radian in degrees.
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDegree = kPi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;

// The same angle in [0, 360): 360 taken off while it is 360 or more, then added while
// it is negative. A value that is not finite has no angle and gives 0.
double NormalizeAngle360(double degrees);
