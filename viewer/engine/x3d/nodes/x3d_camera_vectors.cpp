#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"

#include "viewer/engine/base/planes.h"

#include <algorithm>
#include <cmath>

TVector4Single OrientationFromDirectionUp(const TVector3Single& direction, const TVector3Single& up)
{
    // The rotation maps x to side, y to up and z to -direction (orthonormal
    // axes); it is turned into a quaternion and that into axis and angle.
    TVector3Double d = Vector3SingleToDouble(direction);
    const double dLen = VectorLen3Double(d);
    if (dLen == 0)
        return {0, 0, 1, 0};
    d = VectorScale3Double(d, 1 / dLen);

    TVector3Double u = Vector3SingleToDouble(up);
    u = VectorSubtract3Double(u, VectorScale3Double(d, VectorDotProduct3Double(u, d)));
    double uLen = VectorLen3Double(u);
    if (uLen < 1e-9) {
        u = Vector3SingleToDouble(AnyOrthogonalVector(Vector3SingleFromDouble(d)));
        u = VectorSubtract3Double(u, VectorScale3Double(d, VectorDotProduct3Double(u, d)));
        uLen = VectorLen3Double(u);
    }
    u = VectorScale3Double(u, 1 / uLen);
    const TVector3Double s = VectorProduct3Double(d, u);
    const TVector3Double z = VectorNegate3Double(d);

    // m[row][column], the columns being s, u, z.
    const double m[3][3] = {{s[0], u[0], z[0]}, {s[1], u[1], z[1]}, {s[2], u[2], z[2]}};
    double w, x, y, zq;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const double r = std::sqrt(1 + trace) * 2;
        w = r / 4;
        x = (m[2][1] - m[1][2]) / r;
        y = (m[0][2] - m[2][0]) / r;
        zq = (m[1][0] - m[0][1]) / r;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double r = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
        w = (m[2][1] - m[1][2]) / r;
        x = r / 4;
        y = (m[0][1] + m[1][0]) / r;
        zq = (m[0][2] + m[2][0]) / r;
    } else if (m[1][1] > m[2][2]) {
        const double r = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
        w = (m[0][2] - m[2][0]) / r;
        x = (m[0][1] + m[1][0]) / r;
        y = r / 4;
        zq = (m[1][2] + m[2][1]) / r;
    } else {
        const double r = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
        w = (m[1][0] - m[0][1]) / r;
        x = (m[0][2] + m[2][0]) / r;
        y = (m[1][2] + m[2][1]) / r;
        zq = r / 4;
    }
    // The same rotation with an angle in [0, pi].
    if (w < 0) {
        w = -w;
        x = -x;
        y = -y;
        zq = -zq;
    }
    const double sinHalf = std::sqrt(x * x + y * y + zq * zq);
    if (sinHalf < 1e-12)
        return {0, 0, 1, 0};
    const double angle = 2 * std::atan2(sinHalf, w);
    return {static_cast<float>(x / sinHalf), static_cast<float>(y / sinHalf), static_cast<float>(zq / sinHalf),
            static_cast<float>(angle)};
}

void CameraViewForBox(const TBox3D& box, int directionAxis, int upAxis, bool directionPositive, bool upPositive,
                      TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                      TVector3Single& gravityUp)
{
    direction = {0, 0, 0};
    direction[directionAxis] = directionPositive ? 1.0f : -1.0f;
    up = {0, 0, 0};
    up[upAxis] = upPositive ? 1.0f : -1.0f;
    gravityUp = up;

    if (box.IsEmpty()) {
        position = {0, 0, 0};
        return;
    }
    position = box.Middle();
    const float offset = 2 * box.AverageSize(true, 0);
    position[directionAxis] = directionPositive ? box[0][directionAxis] - offset : box[1][directionAxis] + offset;
}
