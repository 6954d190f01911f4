#pragma once
// One rotation about an axis from two axis rotations, by way of unit quaternions: VRML
// gives an orientation as a single axis and angle. Angles are radians.

struct SPlVector3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Vector part first.
struct SPlQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The axis is used as given (not normalised).
SPlQuaternion QuatFromAxisAngle(const SPlVector3f& axis, float angle);
// angle in [0, 2 pi]. The identity (no turn to speak of) gives the axis (0, 1, 0).
void QuatToAxisAngle(const SPlQuaternion& q, SPlVector3f& axis, float& angle);
// The rotation q1 followed by q2 (the product q2 q1).
SPlQuaternion QuatMultiply(const SPlQuaternion& q1, const SPlQuaternion& q2);
// The first rotation about the axis named 'x', 'y' or 'z', then the second; any other
// character names the zero vector.
void CombineAxisRotations(char firstAxis, float firstAngle, char secondAxis, float secondAngle, SPlVector3f& axis,
                          float& angle);
