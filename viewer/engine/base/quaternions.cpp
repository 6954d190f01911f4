#include "viewer/engine/base/quaternions.h"

#include <cmath>

TRotationQuaternion QuaternionFromAxisAngle(const TVector3Single& axis, bool normalizeAxis, float angleRad)
{
    // A zero axis turns around nothing: no rotation, whatever the angle.
    if (IsZeroVector(axis))
        return {{0, 0, 0}, 1};
    const float halfAngle = angleRad / 2;
    float s = std::sin(halfAngle);
    if (normalizeAxis)
        s /= VectorLen(axis);
    return {axis * s, std::cos(halfAngle)};
}

TRotationQuaternion QuaternionFromRotation(const TVector4Single& rotation, bool normalizeAxis)
{
    return QuaternionFromAxisAngle({rotation[0], rotation[1], rotation[2]}, normalizeAxis, rotation[3]);
}

TRotationQuaternion QuaternionMultiply(const TRotationQuaternion& q1, const TRotationQuaternion& q2)
{
    return {VectorProduct(q1.ImagPart, q2.ImagPart) + q1.ImagPart * q2.RealPart + q2.ImagPart * q1.RealPart,
            q1.RealPart * q2.RealPart - VectorDotProduct(q1.ImagPart, q2.ImagPart)};
}

TRotationQuaternion QuaternionConjugate(const TRotationQuaternion& q)
{
    return {-q.ImagPart, q.RealPart};
}

void QuaternionToAxisAngle(const TRotationQuaternion& q, TVector3Single& axis, float& angleRad)
{
    const float halfAngle = std::acos(ClampedSingle(q.RealPart, -1, 1));
    const float sinHalfAngle = std::sin(halfAngle);
    angleRad = halfAngle * 2;
    if (std::fabs(sinHalfAngle) < 1e-7f)
        axis = {0, 0, 1};
    else
        axis = q.ImagPart / sinHalfAngle;
}

TVector4Single QuaternionToRotation(const TRotationQuaternion& q)
{
    TVector3Single axis;
    float angle;
    QuaternionToAxisAngle(q, axis, angle);
    return {axis[0], axis[1], axis[2], angle};
}

TRotationQuaternion QuaternionRotate(const TRotationQuaternion& q, const TRotationQuaternion& p)
{
    return QuaternionMultiply(QuaternionMultiply(q, p), QuaternionConjugate(q));
}

TVector3Single QuaternionRotatePoint(const TRotationQuaternion& q, const TVector3Single& point)
{
    return QuaternionRotate(q, {point, 0}).ImagPart;
}

TMatrix4Single QuaternionToRotationMatrix(const TRotationQuaternion& q)
{
    const float x = q.ImagPart[0], y = q.ImagPart[1], z = q.ImagPart[2], w = q.RealPart;
    TMatrix4Single m = IdentityMatrix4Single;
    m[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0};
    m[1] = {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0};
    m[2] = {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0};
    return m;
}

void QuaternionRenormalizeIfLong(TRotationQuaternion& q)
{
    const float lenSqr = VectorLenSqr4Single(q.Vector4());
    if (lenSqr - 1 <= 0.001f)
        return;
    const float len = std::sqrt(lenSqr);
    if (len == 0)
        return;
    q = TRotationQuaternion::FromVector4(VectorScale4Single(q.Vector4(), 1 / len));
}

TRotationQuaternion QuaternionInterpolate(const TRotationQuaternion& q1, const TRotationQuaternion& q2, float a)
{
    const TVector4Single v1 = q1.Vector4(), v2 = q2.Vector4();
    long double cosTheta = 0;
    for (int i = 0; i < 4; ++i)
        cosTheta += static_cast<long double>(v1[i]) * v2[i];
    float sign = 1;
    if (cosTheta < 0) {
        sign = -1;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1)
        cosTheta = 1;
    const long double theta = std::acos(cosTheta);
    const float sinTheta = static_cast<float>(std::sin(theta));
    float w1, w2;
    if (sinTheta <= 0.001f) {
        w1 = (1 - a) * sign;
        w2 = a;
    } else {
        w1 = static_cast<float>(std::sin((1 - a) * theta)) * sign / sinTheta;
        w2 = static_cast<float>(std::sin(a * theta)) / sinTheta;
    }
    return TRotationQuaternion::FromVector4(VectorAdd4Single(VectorScale4Single(v1, w1), VectorScale4Single(v2, w2)));
}

TVector4Single SlerpAxisAngle(const TVector4Single& rot1, const TVector4Single& rot2, float a)
{
    return QuaternionToRotation(
        QuaternionInterpolate(QuaternionFromRotation(rot1, true), QuaternionFromRotation(rot2, true), a));
}
