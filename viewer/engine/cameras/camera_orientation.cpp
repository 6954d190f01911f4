#include "viewer/engine/cameras/camera_orientation.h"

#include "viewer/engine/base/planes.h"

#include <algorithm>
#include <cmath>

// The angle between unit vectors from both sine and cosine: arccos alone
// loses half the digits near 0 and pi (1e-7 of rounding in the cosine is
// 3e-4 of angle).
static float AngleBetweenNormals(const TVector3Single& a, const TVector3Single& b)
{
    return std::atan2(VectorLen(VectorProduct(a, b)), std::clamp(VectorDotProduct(a, b), -1.0f, 1.0f));
}

TRotationQuaternion OrientationQuaternionFromDirectionUp(const TVector3Single& direction, const TVector3Single& up)
{
    const TVector3Single d = Normalized(direction);
    const TVector3Single u = Normalized(up);

    // First turn the default direction onto d ...
    TVector3Single axis1 = VectorProduct(DefaultCameraDirection, d);
    if (IsZeroVector(axis1))
        axis1 = DefaultCameraUp;
    else
        NormalizeVar(axis1);
    const TRotationQuaternion q1 =
        QuaternionFromAxisAngle(axis1, false, AngleBetweenNormals(DefaultCameraDirection, d));

    // ... then roll around d until the turned default up meets u.
    const TVector3Single newUp = QuaternionRotatePoint(q1, DefaultCameraUp);
    const TVector3Single axis2 = VectorsSameDirection(VectorProduct(newUp, u), d) ? d : VectorNegate(d);
    const TRotationQuaternion q2 = QuaternionFromAxisAngle(axis2, false, AngleBetweenNormals(newUp, u));
    return QuaternionMultiply(q2, q1);
}

void OrientationFromDirectionUpAxisAngle(const TVector3Single& direction, const TVector3Single& up,
                                         TVector3Single& axis, float& angleRad)
{
    QuaternionToAxisAngle(OrientationQuaternionFromDirectionUp(direction, up), axis, angleRad);
}
