#include "viewer/engine/base/matrices.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// A fixed, well-conditioned matrix with a projection row.
TMatrix4Single SampleMatrix()
{
    TMatrix4Single m;
    const float values[16] = {2, 0.5f, -1, 0.1f, 1, 3, 0, 0.2f, -0.5f, 1, 4, 0, 3, -2, 1, 1};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = values[4 * c + r];
    return m;
}

void ExpectMatrixNear(const TMatrix4Single& a, const TMatrix4Single& b, float tolerance)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], tolerance) << "column " << c << " row " << r;
}

void ExpectVectorNear(const TVector3Single& a, const TVector3Single& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

std::string ThrownMessage(void (*call)())
{
    try {
        call();
    } catch (const ETransformedResultInvalid& e) {
        return e.Message();
    }
    return "nothing thrown";
}

TEST(MatrixProducts, ProductAppliesTheRightFactorFirst)
{
    const TMatrix4Single t = TranslationMatrix(Vector3Single(1, 0, 0));
    const TMatrix4Single s = ScalingMatrix(Vector3Single(2, 2, 2));
    const TVector3Single p = Vector3Single(1, 1, 1);
    // Scale, then translate.
    ExpectVectorNear(MatrixMultPoint(t * s, p), Vector3Single(3, 2, 2), 0);
    ExpectVectorNear(MatrixMultPoint(MatrixMult(s, t), p), Vector3Single(4, 2, 2), 0);

    const TMatrix4Single m = SampleMatrix();
    const TVector4Single v = Vector4Single(1, -2, 3, 0.5f);
    const TVector4Single mv = MatrixMultVector4Single(m, v);
    for (int r = 0; r < 4; ++r)
        EXPECT_FLOAT_EQ(mv[r], VectorDotProduct4Single(MatrixRow(m, r), v)) << r;
    EXPECT_TRUE(MatricesPerfectlyEqual(MatrixMult(m, IdentityMatrix4Single), m));
    EXPECT_TRUE(MatricesPerfectlyEqual(MatrixMult(IdentityMatrix4Single, m), m));

    const TMatrix3Double a{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
    const TVector3Double x = MatrixMultVector3Double(a, Vector3Double(1, 0, -1));
    EXPECT_TRUE(VectorsPerfectlyEqual3Double(x, Vector3Double(-6, -6, -7)));
    const TMatrix3Single b{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    EXPECT_TRUE(VectorsPerfectlyEqual(MatrixMultVector3Single(MatrixMult3Single(b, b), Vector3Single(1, 0, 0)),
                                      Vector3Single(-1, 0, 0)));
}

TEST(MatrixElementWise, ArithmeticAndInterpolationPerElement)
{
    const TMatrix4Single m = SampleMatrix();
    const TMatrix4Single twice = MatrixAdd(m, m);
    EXPECT_TRUE(MatricesPerfectlyEqual(twice, MatrixScale(m, 2)));
    EXPECT_TRUE(MatricesPerfectlyEqual(MatrixSubtract(twice, m), m));
    EXPECT_TRUE(MatricesEqualEpsilon(MatrixAdd(m, MatrixNegate(m)), ZeroMatrix4Single, 1e-9f));
    EXPECT_TRUE(MatricesPerfectlyEqual(LerpMatrix(0.5f, m, twice), MatrixScale(m, 1.5f)));
    const TMatrix3Double d{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    EXPECT_TRUE(MatricesPerfectlyEqual3Double(LerpMatrix3Double(1, MatrixNegate3Double(d), d), d));
    EXPECT_EQ(MatrixScale4Double(Matrix4SingleToDouble(m), 0.5)[3][0], 1.5);
    EXPECT_EQ(Matrix4SingleFromDouble(Matrix4SingleToDouble(m))[2][2], 4.0f);
    EXPECT_EQ(Matrix3SingleFromDouble(d)[2][1], 8.0f);
}

TEST(MatrixComparison, EpsilonZeroComparesTheBytes)
{
    TMatrix4Single a = IdentityMatrix4Single, b = IdentityMatrix4Single;
    a[1][0] = 0;
    b[1][0] = -0.0f;
    EXPECT_FALSE(MatricesEqualEpsilon(a, b, 0));
    EXPECT_TRUE(MatricesEqualEpsilon(a, b, 1e-6f));
    EXPECT_FALSE(MatricesPerfectlyEqual(a, b));
    b[1][0] = 1e-6f;
    EXPECT_FALSE(MatricesEqualEpsilon(a, b, 1e-6f));  // strictly below
    EXPECT_TRUE(MatricesEqualEpsilon(a, b, 2e-6f));
    const TMatrix3Single c{}, d{};
    EXPECT_TRUE(MatricesEqualEpsilon3Single(c, d, 0));
}

TEST(MatrixTransforms, PointsAndDirections)
{
    const TMatrix4Single t = TranslationMatrix(Vector3Single(1, 2, 3));
    EXPECT_TRUE(VectorsPerfectlyEqual(MatrixMultPoint(t, Vector3Single(1, 1, 1)), Vector3Single(2, 3, 4)));
    EXPECT_TRUE(VectorsPerfectlyEqual(MatrixMultDirection(t, Vector3Single(1, 0, 0)), Vector3Single(1, 0, 0)));

    const TMatrix4Single p = PerspectiveProjMatrixRad(Pi / 2, 1, 1, 10);
    // A point in front of the camera is divided by w = -z.
    const TVector3Single projected = MatrixMultPoint(p, Vector3Single(1, 1, -2));
    EXPECT_NEAR(projected[0], 0.5f, 1e-6f);
    EXPECT_NEAR(projected[1], 0.5f, 1e-6f);
    // The direction (1, 0, 0) has w = 0 and is returned undivided.
    ExpectVectorNear(MatrixMultDirection(p, Vector3Single(1, 0, 0)), Vector3Single(1, 0, 0), 1e-6f);
}

TEST(MatrixTransforms, ProjectionToInfinityIsReported)
{
    EXPECT_EQ(ThrownMessage([] { MatrixMultPoint(PerspectiveProjMatrixRad(Pi / 2, 1, 1, 10), ZeroVector3Single); }),
              "3D point transformed by 4x4 matrix to a direction");
    EXPECT_EQ(ThrownMessage([] { MatrixMultPoint(PerspectiveProjMatrixRad(Pi / 2, 1, 1, 0), ZeroVector3Single); }),
              "3D point transformed by 4x4 matrix to a direction");
    EXPECT_EQ(
        ThrownMessage([] { MatrixMultDirection(PerspectiveProjMatrixRad(Pi / 2, 1, 1, 10), Vector3Single(0, 0, 1)); }),
        "3D direction transformed by 4x4 matrix to a point");
    // Both derive from the vector exception.
    EXPECT_THROW(MatrixMultPoint(ZeroMatrix4Single, Vector3Single(1, 2, 3)), EVectorInvalidOp);
}

TEST(MatrixTransforms, TheHomogeneousZeroTestFollowsTheEpsilon)
{
    TMatrix4Single m = IdentityMatrix4Single;
    m[3][3] = 5e-8f;  // w below SingleEpsilon
    EXPECT_THROW(MatrixMultPoint(m, ZeroVector3Single), ETransformedResultInvalid);
    const float saved = SingleEpsilon;
    SingleEpsilon = 0;
    const TVector3Single p = MatrixMultPoint(m, Vector3Single(1e-7f, 0, 0));
    SingleEpsilon = saved;
    EXPECT_NEAR(p[0], 2, 1e-5f);
}

TEST(MatrixBuilders, PerspectiveWithInfiniteFarPlane)
{
    const TMatrix4Single m = PerspectiveProjMatrixRad(Pi / 2, 1, 1, 0);
    TMatrix4Single expected = ZeroMatrix4Single;
    expected[0][0] = 1;
    expected[1][1] = 1;
    expected[2][2] = -1;
    expected[3][2] = -2;
    expected[2][3] = -1;
    ExpectMatrixNear(m, expected, 1e-6f);
    ExpectMatrixNear(PerspectiveProjMatrixDeg(90, 1, 1, 0), m, 1e-6f);

    const TMatrix4Single finite = PerspectiveProjMatrixRad(Pi / 2, 2, 1, 3);
    EXPECT_NEAR(finite[0][0], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(finite[2][2], -2);
    EXPECT_FLOAT_EQ(finite[3][2], -3);
}

TEST(MatrixBuilders, OrthographicMapsTheBoxToTheUnitCube)
{
    const TMatrix4Single m = OrthoProjMatrix(-2, 2, 0, 4, 1, 3);
    ExpectVectorNear(MatrixMultPoint(m, Vector3Single(-2, 0, -1)), Vector3Single(-1, -1, -1), 1e-6f);
    ExpectVectorNear(MatrixMultPoint(m, Vector3Single(2, 4, -3)), Vector3Single(1, 1, 1), 1e-6f);
}

TEST(MatrixBuilders, RotationIsRightHandedAndNormalisesItsAxis)
{
    const TMatrix4Single m = RotationMatrixRad(Pi / 2, Vector3Single(0, 0, 1));
    ExpectVectorNear(MatrixMultPoint(m, Vector3Single(1, 0, 0)), Vector3Single(0, 1, 0), 1e-6f);
    ExpectMatrixNear(RotationMatrixRad(Pi / 2, Vector3Single(0, 0, 5)), m, 1e-6f);
    ExpectMatrixNear(RotationMatrixDeg(90, Vector3Single(0, 0, 1)), m, 1e-6f);
    ExpectMatrixNear(RotationMatrixRadXYZ(Pi / 2, 0, 0, 1), m, 1e-6f);
    ExpectVectorNear(MatrixMultPoint(RotationMatrixDeg(90, Vector3Single(1, 0, 0)), Vector3Single(0, 1, 0)),
                     Vector3Single(0, 0, 1), 1e-6f);

    TMatrix4Single r, inverse;
    const TVector3Single axis = Vector3Single(1, 2, -0.5f);
    RotationMatricesRad(0.7f, axis, r, inverse);
    ExpectMatrixNear(r, RotationMatrixRad(0.7f, axis), 0);
    ExpectMatrixNear(MatrixMult(r, inverse), IdentityMatrix4Single, 1e-6f);
    TMatrix4Single r2, inverse2;
    RotationMatricesRadAxisAngle(Vector4Single(1, 2, -0.5f, 0.7f), r2, inverse2);
    ExpectMatrixNear(r2, r, 0);
    ExpectMatrixNear(inverse2, inverse, 0);
}

TEST(MatrixBuilders, TranslationPairsAndTheirDirectProducts)
{
    const TVector3Single t = Vector3Single(1, -2, 3);
    TMatrix4Single m, inverse;
    TranslationMatrices(t, m, inverse);
    ExpectMatrixNear(MatrixMult(m, inverse), IdentityMatrix4Single, 0);

    TMatrix4Single a = RotationMatrixRad(0.3f, Vector3Single(0, 1, 1));
    TMatrix4Single aInverse;
    ASSERT_TRUE(TryMatrixInverse(a, aInverse));
    const TMatrix4Single expectedA = MatrixMult(a, TranslationMatrix(t));
    const TMatrix4Single expectedInverse = MatrixMult(TranslationMatrix(VectorNegate(t)), aInverse);
    MultMatricesTranslation(a, aInverse, t);
    ExpectMatrixNear(a, expectedA, 1e-6f);
    ExpectMatrixNear(aInverse, expectedInverse, 1e-6f);

    TMatrix4Single b = SampleMatrix();
    const TMatrix4Single expectedB = MatrixMult(b, TranslationMatrix(t));
    MultMatrixTranslation(b, t);
    ExpectMatrixNear(b, expectedB, 1e-6f);
}

TEST(MatrixBuilders, ScalingInverseStaysIdentityForAZeroScaleWhenAsked)
{
    TMatrix4Single m, inverse;
    ScalingMatrices(Vector3Single(2, 0, 1), true, m, inverse);
    EXPECT_TRUE(MatricesPerfectlyEqual(inverse, IdentityMatrix4Single));
    EXPECT_EQ(m[0][0], 2);
    ScalingMatrices(Vector3Single(2, 4, 1), true, m, inverse);
    EXPECT_EQ(inverse[0][0], 0.5f);
    EXPECT_EQ(inverse[1][1], 0.25f);
    EXPECT_EQ(inverse[2][2], 1);
    ScalingMatrices(Vector3Single(2, 5e-8f, 1), false, m, inverse);
    EXPECT_FLOAT_EQ(inverse[1][1], 2e7f);
}

TEST(MatrixBuilders, OuterProductAndCoordinateChanges)
{
    const TMatrix4Single outer = VectorOuterProductMatrix(Vector3Single(1, 2, 3));
    EXPECT_EQ(outer[2][1], 6);  // row 1, column 2
    EXPECT_EQ(outer[0][2], 3);
    EXPECT_EQ(outer[3][0], 0);
    EXPECT_EQ(outer[0][3], 0);
    EXPECT_EQ(outer[3][3], 1);

    // An orthonormal frame: From undoes To.
    const TVector3Single origin = Vector3Single(5, -1, 2);
    const TVector3Single x = Vector3Single(0, 1, 0), y = Vector3Single(-1, 0, 0), z = Vector3Single(0, 0, 1);
    const TMatrix4Single to = TransformToCoordsMatrix(origin, x, y, z);
    const TMatrix4Single from = TransformFromCoordsMatrix(origin, x, y, z);
    ExpectMatrixNear(MatrixMult(from, to), IdentityMatrix4Single, 1e-6f);
    ExpectVectorNear(MatrixMultPoint(to, Vector3Single(1, 2, 3)), Vector3Single(3, 0, 5), 0);
    ExpectVectorNear(TransformToCoords(Vector3Single(1, 2, 3), x, y, z), Vector3Single(-2, 1, 3), 0);
}

TEST(MatrixBuilders, LookDirBuildsTheViewingMatrix)
{
    ExpectMatrixNear(LookDirMatrix(ZeroVector3Single, Vector3Single(0, 0, -1), Vector3Single(0, 1, 0)),
                     IdentityMatrix4Single, 0);
    ExpectMatrixNear(LookDirMatrix(Vector3Single(0, 0, 5), Vector3Single(0, 0, -1), Vector3Single(0, 2, 0)),
                     TranslationMatrix(Vector3Single(0, 0, -5)), 0);
    // Looking along +x from (1, 0, 0): the point (3, 0, 0) lies 2 ahead, at z = -2.
    // The given up counts only through the side vector, so a tilted up changes nothing.
    const TMatrix4Single m = LookAtMatrix(Vector3Single(1, 0, 0), Vector3Single(3, 0, 0), Vector3Single(0.5f, 2, 0));
    ExpectVectorNear(MatrixMultPoint(m, Vector3Single(3, 0, 0)), Vector3Single(0, 0, -2), 1e-6f);
    ExpectVectorNear(MatrixMultPoint(m, Vector3Single(1, 1, 0)), Vector3Single(0, 1, 0), 1e-6f);
    ExpectVectorNear(MatrixMultPoint(m, Vector3Single(1, 0, 1)), Vector3Single(1, 0, 0), 1e-6f);
    const TMatrix4Single fast = FastLookDirMatrix(Vector3Single(1, 0, 0), Vector3Single(0, 1, 0));
    ExpectVectorNear(MatrixMultDirection(fast, Vector3Single(1, 0, 0)), Vector3Single(0, 0, -1), 0);
    ExpectVectorNear(MatrixMultDirection(fast, Vector3Single(0, 0, 1)), Vector3Single(1, 0, 0), 0);
}

TEST(MatrixInverse, InverseOfAGeneralMatrixUndoesIt)
{
    const TMatrix4Single m = SampleMatrix();
    TMatrix4Single inverse;
    ASSERT_TRUE(TryMatrixInverse(m, inverse));
    ExpectMatrixNear(MatrixMult(m, inverse), IdentityMatrix4Single, 1e-5f);
    ExpectMatrixNear(MatrixMult(inverse, m), IdentityMatrix4Single, 1e-5f);

    const TMatrix4Double d = Matrix4SingleToDouble(m);
    const double det = MatrixDeterminant4Double(d);
    // The determinant of the inverse is the reciprocal.
    EXPECT_NEAR(MatrixDeterminant4Double(MatrixInverse4Double(d, det)) * det, 1, 1e-12);
    const TMatrix4Double permutation{{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(MatrixDeterminant4Double(permutation), -1);
    EXPECT_EQ(MatrixDeterminant4Double(Matrix4SingleToDouble(ScalingMatrix(Vector3Single(2, 3, 4)))), 24);
}

TEST(MatrixInverse, ScalingInverseAndTheSingularThreshold)
{
    TMatrix4Single inverse;
    ASSERT_TRUE(TryMatrixInverse(ScalingMatrix(Vector3Single(2, 4, 8)), inverse));
    EXPECT_EQ(inverse[0][0], 0.5f);
    EXPECT_EQ(inverse[1][1], 0.25f);
    EXPECT_EQ(inverse[2][2], 0.125f);
    EXPECT_EQ(inverse[3][3], 1);

    // Untouched when singular.
    TMatrix4Single untouched = SampleMatrix();
    EXPECT_FALSE(TryMatrixInverse(ZeroMatrix4Single, untouched));
    EXPECT_TRUE(MatricesPerfectlyEqual(untouched, SampleMatrix()));
    // Determinant about 1e-13, below DoubleEpsilon = 1e-12.
    EXPECT_FALSE(TryMatrixInverse(ScalingMatrix(Vector3Single(1e-5f, 1e-4f, 1e-4f)), inverse));
    // About 1e-11 is above it.
    EXPECT_TRUE(TryMatrixInverse(ScalingMatrix(Vector3Single(1e-3f, 1e-4f, 1e-4f)), inverse));
    EXPECT_NEAR(inverse[0][0], 1000, 1e-3);

    const double saved = DoubleEpsilon;
    DoubleEpsilon = 0;
    const bool tinyInvertible = TryMatrixInverse(ScalingMatrix(Vector3Single(1e-5f, 1e-4f, 1e-4f)), inverse);
    DoubleEpsilon = saved;
    EXPECT_TRUE(tinyInvertible);
}

TEST(MatrixText, NiceTextRightAlignsTheRawNumbers)
{
    EXPECT_EQ(MatrixToNiceStr(IdentityMatrix4Single, ""),
              "[    1    0    0    0 ]\r\n"
              "|    0    1    0    0 |\r\n"
              "|    0    0    1    0 |\r\n"
              "[    0    0    0    1 ]");
    const std::string text = MatrixToNiceStr(ScalingMatrix(Vector3Single(0.5f, 12345, -2)), "  ");
    EXPECT_EQ(text.substr(0, text.find('\r')), "  [  0.5    0    0    0 ]");
    EXPECT_NE(text.find("|    0 12345    0    0 |"), std::string::npos);
    EXPECT_NE(text.find("|    0    0   -2    0 |"), std::string::npos);
}

}  // namespace
