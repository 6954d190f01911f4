#pragma once
// Angles in degrees brought into one turn.

// The same angle in [0, 360): 360 taken off while it is 360 or more, then added while
// it is negative. A value that is not finite has no angle and gives 0.
double NormalizeAngle360(double degrees);
