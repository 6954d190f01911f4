#include "foundation/axis_rotation.h"

#include <cmath>

namespace {

SPlVector3f UnitAxis(char name)
{
    switch (name) {
    case 'x': return {1.0f, 0.0f, 0.0f};
    case 'y': return {0.0f, 1.0f, 0.0f};
    case 'z': return {0.0f, 0.0f, 1.0f};
    default: return {};
    }
}

}  // namespace

SPlQuaternion QuatFromAxisAngle(const SPlVector3f& axis, float angle)
{
    const double h = angle / 2.0;
    const double s = std::sin(h);
    return {static_cast<float>(s * axis.x), static_cast<float>(s * axis.y), static_cast<float>(s * axis.z),
            static_cast<float>(std::cos(h))};
}

void QuatToAxisAngle(const SPlQuaternion& q, SPlVector3f& axis, float& angle)
{
    // Rounding can carry w just past +-1, where arccos has no value.
    double w = q.w;
    if (w > 1.0)
        w = 1.0;
    else if (w < -1.0)
        w = -1.0;
    const double a = 2.0 * std::acos(w);
    const double s = std::sin(a / 2.0);
    angle = static_cast<float>(a);
    // No turn (or a whole one) has no axis of its own; the divisor would be zero, so the
    // scene gets the vertical axis instead of numbers that are not numbers.
    if (std::fabs(s) < 1e-6) {
        axis = {0.0f, 1.0f, 0.0f};
        return;
    }
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

SPlQuaternion QuatMultiply(const SPlQuaternion& q1, const SPlQuaternion& q2)
{
    const double x1 = q1.x, y1 = q1.y, z1 = q1.z, w1 = q1.w;
    const double x2 = q2.x, y2 = q2.y, z2 = q2.z, w2 = q2.w;
    return {static_cast<float>(w2 * x1 + x2 * w1 + y2 * z1 - z2 * y1),
            static_cast<float>(w2 * y1 + w1 * y2 + x1 * z2 - x2 * z1),
            static_cast<float>(w2 * z1 + w1 * z2 + x2 * y1 - x1 * y2),
            static_cast<float>(w2 * w1 - x1 * x2 - y2 * y1 - z1 * z2)};
}

void CombineAxisRotations(char firstAxis, float firstAngle, char secondAxis, float secondAngle, SPlVector3f& axis,
                          float& angle)
{
    const SPlQuaternion first = QuatFromAxisAngle(UnitAxis(firstAxis), firstAngle);
    const SPlQuaternion second = QuatFromAxisAngle(UnitAxis(secondAxis), secondAngle);
    QuatToAxisAngle(QuatMultiply(first, second), axis, angle);
}
