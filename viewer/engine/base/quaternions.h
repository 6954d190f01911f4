// Unit quaternions for rotations that are combined or interpolated: the
// cameras accumulate their turns with them, the interpolators blend
// axis-angle rotations through them. An axis-angle rotation is a
// TVector4Single (axis x, y, z, angle in radians).
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

#include <type_traits>

// Laid out as x, y, z, w, so it can be viewed as a TVector4Single.
struct TRotationQuaternion {
    TVector3Single ImagPart;
    float RealPart;

    TVector4Single Vector4() const { return {ImagPart[0], ImagPart[1], ImagPart[2], RealPart}; }
    static TRotationQuaternion FromVector4(const TVector4Single& v) { return {{v[0], v[1], v[2]}, v[3]}; }
};
static_assert(sizeof(TRotationQuaternion) == sizeof(TVector4Single) && std::is_standard_layout_v<TRotationQuaternion>);

inline constexpr TRotationQuaternion IdentityQuaternion{{0, 0, 0}, 1};

TRotationQuaternion QuaternionFromAxisAngle(const TVector3Single& axis, bool normalizeAxis, float angleRad);
TRotationQuaternion QuaternionFromRotation(const TVector4Single& rotation, bool normalizeAxis);
// The Hamilton product q1 q2.
TRotationQuaternion QuaternionMultiply(const TRotationQuaternion& q1, const TRotationQuaternion& q2);
TRotationQuaternion QuaternionConjugate(const TRotationQuaternion& q);
// A rotation by (nearly) 0 gets the axis (0, 0, 1).
void QuaternionToAxisAngle(const TRotationQuaternion& q, TVector3Single& axis, float& angleRad);
TVector4Single QuaternionToRotation(const TRotationQuaternion& q);
// q p q*.
TRotationQuaternion QuaternionRotate(const TRotationQuaternion& q, const TRotationQuaternion& p);
TVector3Single QuaternionRotatePoint(const TRotationQuaternion& q, const TVector3Single& point);
TMatrix4Single QuaternionToRotationMatrix(const TRotationQuaternion& q);
// Scales back to unit length only once the squared length has grown more
// than 0.001 past 1, so repeated turns shed rounding growth cheaply.
void QuaternionRenormalizeIfLong(TRotationQuaternion& q);
// Spherical interpolation along the shorter arc, a in [0, 1]; not normalised.
TRotationQuaternion QuaternionInterpolate(const TRotationQuaternion& q1, const TRotationQuaternion& q2, float a);
TVector4Single SlerpAxisAngle(const TVector4Single& rot1, const TVector4Single& rot2, float a);
