#include "viewer/engine/base/quaternions.h"
#include "viewer/engine/base/planes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

TEST(Quaternions, AxisAngleAndProducts)
{
    const TRotationQuaternion q = QuaternionFromAxisAngle({0, 1, 0}, false, Pi / 2);
    EXPECT_NEAR(q.ImagPart[1], std::sin(Pi / 4), 1e-6);
    EXPECT_NEAR(q.RealPart, std::cos(Pi / 4), 1e-6);
    EXPECT_EQ(q.ImagPart[0], 0);

    TVector3Single axis;
    float angle;
    QuaternionToAxisAngle(IdentityQuaternion, axis, angle);
    EXPECT_TRUE(VectorsPerfectlyEqual(axis, TVector3Single{0, 0, 1}));
    EXPECT_EQ(angle, 0);
    EXPECT_TRUE(MatricesPerfectlyEqual(QuaternionToRotationMatrix(IdentityQuaternion), IdentityMatrix4Single));

    const TRotationQuaternion r{{1, 2, 3}, 4};
    const TRotationQuaternion p = QuaternionMultiply(r, QuaternionConjugate(r));
    EXPECT_NEAR(VectorLen(p.ImagPart), 0, 1e-6);
    EXPECT_FLOAT_EQ(p.RealPart, 30);

    // Rotating by the quaternion agrees with the rotation matrix.
    const TRotationQuaternion z90 = QuaternionFromAxisAngle({0, 0, 2}, true, Pi / 2);
    const TVector3Single rotated = QuaternionRotatePoint(z90, {1, 0, 0});
    EXPECT_TRUE(VectorsEqualEpsilon(rotated, TVector3Single{0, 1, 0}, 1e-6f));
    EXPECT_TRUE(VectorsEqualEpsilon(MatrixMultPoint(QuaternionToRotationMatrix(z90), {1, 0, 0}), rotated, 1e-6f));
}

TEST(Quaternions, RenormalizeOnlyWhenLong)
{
    struct TCase {
        float lenSqr;
        bool scaled;
    };
    for (const TCase c : {TCase{0.5f, false}, TCase{1.001f, false}, TCase{1.01f, true}}) {
        TRotationQuaternion q{{0, 0, 0}, std::sqrt(c.lenSqr)};
        const float before = q.RealPart;
        QuaternionRenormalizeIfLong(q);
        if (c.scaled) {
            EXPECT_NEAR(q.RealPart, 1, 1e-6) << c.lenSqr;
        } else {
            EXPECT_EQ(q.RealPart, before) << c.lenSqr;
        }
    }
}

TEST(Quaternions, InterpolateEndsAndOppositeQuaternions)
{
    const TRotationQuaternion q1 = QuaternionFromAxisAngle({0, 1, 0}, false, 0.3f);
    const TRotationQuaternion q2 = QuaternionFromAxisAngle({1, 0, 0}, false, 1.2f);
    EXPECT_TRUE(VectorsEqualEpsilon4Single(QuaternionInterpolate(q1, q2, 0).Vector4(), q1.Vector4(), 1e-6f));
    EXPECT_TRUE(VectorsEqualEpsilon4Single(QuaternionInterpolate(q1, q2, 1).Vector4(), q2.Vector4(), 1e-6f));
    const TRotationQuaternion minusQ1 = TRotationQuaternion::FromVector4(VectorNegate4Single(q1.Vector4()));
    for (float a : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(VectorLen4Single(QuaternionInterpolate(q1, minusQ1, a).Vector4()), 1, 1e-5) << a;
}

TEST(Quaternions, SlerpTakesTheShorterArc)
{
    const float deg = Pi / 180;
    const TVector4Single halfway = SlerpAxisAngle({0, 0, 1, 350 * deg}, {0, 0, 1, 10 * deg}, 0.5f);
    // 0 degrees (any axis), never 180.
    const float angle = std::fmod(halfway[3], 2 * Pi);
    EXPECT_TRUE(angle < 0.01f || angle > 2 * Pi - 0.01f) << halfway[3];
}

}  // namespace

TEST(Quaternions, AZeroAxisIsNoRotationWhateverTheAngle)
{
    const TVector3Single point{1, 2, 3};
    for (const float angle : {0.0f, 1.0f, Pi}) {
        SCOPED_TRACE(angle);
        EXPECT_TRUE(VectorsPerfectlyEqual4Single(QuaternionFromAxisAngle({0, 0, 0}, true, angle).Vector4(),
                                                 IdentityQuaternion.Vector4()));
        EXPECT_TRUE(MatricesPerfectlyEqual(RotationMatrixRad(angle, {0, 0, 0}), IdentityMatrix4Single));
        EXPECT_TRUE(VectorsPerfectlyEqual(RotatePointAroundAxisRad(angle, point, {0, 0, 0}), point));
        // An interpolator's key values of zero rotations give zero rotations, never a NaN.
        for (const float a : {0.0f, 0.5f, 1.0f}) {
            const TVector4Single between = SlerpAxisAngle({0, 0, 0, angle}, {0, 0, 0, 0}, a);
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(std::isfinite(between[c])) << a;
            EXPECT_NEAR(between[3], 0, 1e-6) << a;
        }
    }
}
