#include "foundation/axis_rotation.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectAxisAngle(char first, float firstAngle, char second, float secondAngle, float x, float y, float z,
                     float angle)
{
    SPlVector3f axis{9, 9, 9};
    float result = 9;
    CombineAxisRotations(first, firstAngle, second, secondAngle, axis, result);
    EXPECT_NEAR(axis.x, x, 1e-6) << first << firstAngle << second << secondAngle;
    EXPECT_NEAR(axis.y, y, 1e-6) << first << firstAngle << second << secondAngle;
    EXPECT_NEAR(axis.z, z, 1e-6) << first << firstAngle << second << secondAngle;
    EXPECT_NEAR(result, angle, 1e-6) << first << firstAngle << second << secondAngle;
}

TEST(AxisRotation, CombinesTheFirstRotationThenTheSecond)
{
    const float r = 1.0f / std::sqrt(3.0f);
    ExpectAxisAngle('x', kPi / 2, 'y', kPi / 2, r, r, -r, 2 * kPi / 3);
    // The other order turns about another axis.
    ExpectAxisAngle('y', kPi / 2, 'x', kPi / 2, r, r, r, 2 * kPi / 3);
    ExpectAxisAngle('x', 0, 'y', 1.25f, 0, 1, 0, 1.25f);
    // The angle that comes back lies in [0, 2 pi]: a negative one turns the axis round.
    ExpectAxisAngle('x', 0, 'y', -1.25f, 0, -1, 0, 1.25f);
    ExpectAxisAngle('z', 0.5f, 'z', 0.25f, 0, 0, 1, 0.75f);
}

TEST(AxisRotation, TheIdentityGivesTheVerticalAxisAndNoNaN)
{
    ExpectAxisAngle('x', 0, 'y', 0, 0, 1, 0, 0);
    // A whole turn is the identity as well.
    SPlVector3f axis;
    float angle = 0;
    CombineAxisRotations('x', 2 * kPi, 'y', 0, axis, angle);
    EXPECT_EQ(axis.x, 0);
    EXPECT_EQ(axis.y, 1);
    EXPECT_EQ(axis.z, 0);
    EXPECT_TRUE(std::isfinite(angle));
}

TEST(AxisRotation, AQuaternionJustBeyondOneIsClamped)
{
    for (float w : {1.0000001f, 1.001f, -1.0000001f}) {
        SPlVector3f axis;
        float angle = 0;
        QuatToAxisAngle({0, 0, 0, w}, axis, angle);
        EXPECT_TRUE(std::isfinite(angle)) << w;
        EXPECT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z)) << w;
        EXPECT_EQ(axis.y, 1) << w;
    }
    SPlVector3f axis;
    float angle = 9;
    QuatToAxisAngle({0, 0, 0, 1.0000001f}, axis, angle);
    EXPECT_EQ(angle, 0);
}

TEST(AxisRotation, QuaternionHelpers)
{
    // The axis is used as given.
    const SPlQuaternion q = QuatFromAxisAngle({0, 2, 0}, kPi);
    EXPECT_NEAR(q.y, 2, 1e-6);
    EXPECT_NEAR(q.w, 0, 1e-6);
    // The product is q2 q1: with the identity on either side it is the other factor.
    const SPlQuaternion p = QuatFromAxisAngle({1, 0, 0}, 0.5f);
    for (const SPlQuaternion& r : {QuatMultiply(p, SPlQuaternion()), QuatMultiply(SPlQuaternion(), p)}) {
        EXPECT_FLOAT_EQ(r.x, p.x);
        EXPECT_FLOAT_EQ(r.w, p.w);
    }
    // An unknown axis character names the zero vector.
    ExpectAxisAngle('q', 1, 'x', 0, 0, 0, 0, 1);
}

}  // namespace
