// The orientation of a camera as a rotation of the default camera (looking
// along -Z with up +Y): the quaternion the cameras combine, and the same
// rotation as axis and angle.
#pragma once

#include "viewer/engine/base/quaternions.h"
#include "viewer/engine/base/vectors.h"

inline constexpr TVector3Single DefaultCameraDirection{0, 0, -1};
inline constexpr TVector3Single DefaultCameraUp{0, 1, 0};

// Direction and up need not be unit length; they are expected orthogonal.
TRotationQuaternion OrientationQuaternionFromDirectionUp(const TVector3Single& direction, const TVector3Single& up);
void OrientationFromDirectionUpAxisAngle(const TVector3Single& direction, const TVector3Single& up,
                                         TVector3Single& axis, float& angleRad);
