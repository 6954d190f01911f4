#include "viewer/engine/base/planes.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

void ExpectVectorNear(const TVector3Single& a, const TVector3Single& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(PlaneAngles, AnglesBetweenVectors)
{
    EXPECT_NEAR(AngleRadBetweenVectors(Vector3Single(1, 0, 0), Vector3Single(0, 1, 0)), Pi / 2, 1e-6f);
    EXPECT_NEAR(AngleRadBetweenVectors(Vector3Single(1, 0, 0), Vector3Single(-2, 0, 0)), Pi, 1e-6f);
    EXPECT_NEAR(CosAngleBetweenVectors(Vector3Single(1, 1, 0), Vector3Single(3, 0, 0)), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(AngleRadBetweenNormals(Vector3Single(0, 1, 0), Vector3Single(0, 0, 1)), Pi / 2, 1e-6f);
    // Slightly over-long normals are clamped rather than giving NaN.
    EXPECT_EQ(CosAngleBetweenNormals(Vector3Single(1.0001f, 0, 0), Vector3Single(1.0001f, 0, 0)), 1);
    EXPECT_EQ(AngleRadBetweenNormals(Vector3Single(1.0001f, 0, 0), Vector3Single(-1.0001f, 0, 0)), Pi);
}

TEST(PlaneAngles, ZeroAndTinyVectorsHaveNoAngle)
{
    try {
        AngleRadBetweenVectors(ZeroVector3Single, Vector3Single(1, 0, 0));
        FAIL();
    } catch (const EVectorInvalidOp& e) {
        EXPECT_EQ(e.Message(), "Cannot calculate angle between vectors, at least one of the vectors is zero");
    }
    // Lengths 1e-4 each: the product of the squared lengths, 1e-16, is below the epsilon.
    EXPECT_THROW(AngleRadBetweenVectors(Vector3Single(1e-4f, 0, 0), Vector3Single(0, 1e-4f, 0)), EVectorInvalidOp);
    EXPECT_NO_THROW(AngleRadBetweenVectors(Vector3Single(0.02f, 0, 0), Vector3Single(0, 0.02f, 0)));
}

TEST(PlaneAngles, SignedRotationAngleFollowsTheAxis)
{
    EXPECT_NEAR(RotationAngleRadAroundAxis(Vector3Single(1, 0, 0), Vector3Single(0, 1, 0), Vector3Single(0, 0, 1)),
                Pi / 2, 1e-6f);
    EXPECT_NEAR(RotationAngleRadAroundAxis(Vector3Single(1, 0, 0), Vector3Single(0, 1, 0), Vector3Single(0, 0, -1)),
                -Pi / 2, 1e-6f);
    EXPECT_NEAR(RotationAngleRadBetweenVectors(Vector3Single(0, 1, 0), Vector3Single(0, 0, 3)), Pi / 2, 1e-6f);
}

TEST(PlaneRotation, RotatingAPointMatchesTheRotationMatrix)
{
    const TVector3Single axis = Vector3Single(1, -2, 0.5f), point = Vector3Single(0.3f, 4, -1);
    ExpectVectorNear(RotatePointAroundAxisRad(1.1f, point, axis), MatrixMultPoint(RotationMatrixRad(1.1f, axis), point),
                     1e-5f);
    ExpectVectorNear(RotatePointAroundAxisDeg(90, Vector3Single(1, 0, 0), Vector3Single(0, 0, 7)),
                     Vector3Single(0, 1, 0), 1e-6f);
}

TEST(PlaneDirections, ParallelAndSameDirection)
{
    EXPECT_TRUE(VectorsParallel(ZeroVector3Single, Vector3Single(1, 2, 3)));
    EXPECT_TRUE(VectorsParallel(Vector3Single(1, 2, 3), Vector3Single(2, 4, 6)));
    EXPECT_TRUE(VectorsParallel(Vector3Single(1, 2, 3), Vector3Single(-1, -2, -3)));
    EXPECT_FALSE(VectorsParallel(Vector3Single(1, 2, 3), Vector3Single(1, 2, 4)));
    EXPECT_TRUE(VectorsSameDirection(Vector3Single(1, 2, 3), Vector3Single(2, 4, 6)));
    EXPECT_FALSE(VectorsSameDirection(Vector3Single(1, 2, 3), Vector3Single(-1, -2, -3)));
}

TEST(PlaneDirections, OrthogonalVectors)
{
    EXPECT_TRUE(VectorsPerfectlyEqual(AnyOrthogonalVector(Vector3Single(0, 0, 5)), Vector3Single(0, 5, 0)));
    EXPECT_TRUE(VectorsPerfectlyEqual(AnyOrthogonalVector(Vector3Single(1, 2, 3)), Vector3Single(2, -1, 0)));

    TVector3Single a = Vector3Single(1, 1, 0);
    MakeVectorsOrthoOnTheirPlane(a, Vector3Single(1, 0, 0));
    ExpectVectorNear(a, Vector3Single(0, std::sqrt(2.0f), 0), 1e-6f);
    // Parallel: the unscaled orthogonal vector of b.
    a = Vector3Single(2, 0, 0);
    MakeVectorsOrthoOnTheirPlane(a, Vector3Single(1, 0, 0));
    EXPECT_TRUE(VectorsPerfectlyEqual(a, Vector3Single(0, -1, 0)));

    TVector3Single c = Vector3Single(0, 2, 0);
    MakeVectorsAngleRadOnTheirPlane(c, Vector3Single(1, 0, 0), Pi / 4, ZeroVector3Single);
    ExpectVectorNear(c, Vector3Single(std::sqrt(2.0f), std::sqrt(2.0f), 0), 1e-6f);

    const TVector3Single up = Vector3Single(0, 0, 1);
    EXPECT_TRUE(VectorsSamePlaneSide(Vector3Single(1, 0, 2), Vector3Single(0, 3, 1), up));
    EXPECT_FALSE(VectorsSamePlaneSide(Vector3Single(1, 0, 2), Vector3Single(0, 3, -1), up));
    EXPECT_TRUE(VectorsSamePlaneSide(Vector3Single(1, 0, 0), Vector3Single(0, 3, -1), up));
}

TEST(PlanePoints, ClosestPointsDistancesAndMoves)
{
    const TVector4Single plane = Vector4Single(0, 0, 2, -4);  // z = 2
    ExpectVectorNear(PointOnPlaneClosestToPoint(plane, Vector3Single(1, 2, 7)), Vector3Single(1, 2, 2), 1e-6f);
    ExpectVectorNear(PointOnLineClosestToPoint(Vector3Single(0, 1, 0), Vector3Single(2, 0, 0), Vector3Single(5, 3, 0)),
                     Vector3Single(5, 1, 0), 1e-6f);
    EXPECT_FLOAT_EQ(PointToLineDistanceSqr(Vector3Single(5, 3, 4), Vector3Single(0, 1, 0), Vector3Single(2, 0, 0)), 20);
    const TVector4Single moved = PlaneMove(plane, Vector3Single(7, 7, 1));  // z = 3
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(moved, Vector4Single(0, 0, 2, -6)));
    EXPECT_EQ(AxisPlanePointDistance(Vector3Single(1, -2, 3), 1, 4), 6);
}

TEST(PlanePoints, TransformingAPlaneMovesItsPoints)
{
    const TVector4Single plane = Vector4Single(1, 0, 0, -1);  // x = 1
    const TMatrix4Single m =
        MatrixMult(TranslationMatrix(Vector3Single(2, 0, 0)), RotationMatrixDeg(90, Vector3Single(0, 0, 1)));
    // Rotated to y = 1, then moved along x: still y = 1.
    const TVector4Single t = TransformPlane(plane, m);
    EXPECT_NEAR(t[0], 0, 1e-6f);
    EXPECT_NEAR(t[1], 1, 1e-6f);
    EXPECT_NEAR(t[3], -1, 1e-6f);
    const TVector4Single shifted = TransformPlane(plane, TranslationMatrix(Vector3Single(3, 5, 0)));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(shifted, Vector4Single(1, 0, 0, -4)));
    TMatrix4Single projecting = IdentityMatrix4Single;
    projecting[0][3] = 1;
    projecting[3][3] = -1;  // w = x - 1 is zero at the plane's point (1, 0, 0)
    EXPECT_THROW(TransformPlane(plane, projecting), ETransformedResultInvalid);
}

TEST(PlaneIntersections, LinesRaysAndSegmentsMeetPlanes)
{
    const TVector4Single plane = Vector4Single(0, 0, 1, -2);  // z = 2
    float t = -1;
    ASSERT_TRUE(TryPlaneLineIntersectionT(t, plane, ZeroVector3Single, Vector3Single(0, 0, 4)));
    EXPECT_EQ(t, 0.5f);
    TVector3Single point = Vector3Single(9, 9, 9);
    EXPECT_FALSE(TryPlaneLineIntersection(point, plane, ZeroVector3Single, Vector3Single(1, 0, 0)));
    EXPECT_TRUE(VectorsPerfectlyEqual(point, Vector3Single(9, 9, 9)));  // untouched on false
    ASSERT_TRUE(TryPlaneLineIntersection(point, plane, Vector3Single(0, 0, 5), Vector3Single(1, 0, 1)));
    EXPECT_TRUE(VectorsPerfectlyEqual(point, Vector3Single(-3, 0, 2)));

    // A ray only forwards, a segment only between its ends.
    EXPECT_FALSE(TryPlaneRayIntersection(point, plane, Vector3Single(0, 0, 5), Vector3Single(0, 0, 1)));
    EXPECT_TRUE(TryPlaneRayIntersection(point, plane, Vector3Single(0, 0, 5), Vector3Single(0, 0, -1)));
    ASSERT_TRUE(TryPlaneRayIntersectionT(point, t, plane, Vector3Single(0, 0, 2), Vector3Single(0, 1, 1)));
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(TryPlaneSegmentDirIntersectionT(point, t, plane, ZeroVector3Single, Vector3Single(0, 0, 2)));
    EXPECT_EQ(t, 1);
    EXPECT_FALSE(TryPlaneSegmentDirIntersectionT(point, t, plane, ZeroVector3Single, Vector3Single(0, 0, 1.9f)));
    // A line at a right angle to the normal within the epsilon counts as parallel.
    EXPECT_FALSE(TryPlaneLineIntersectionT(t, plane, ZeroVector3Single, Vector3Single(1, 0, 5e-8f)));
}

TEST(PlaneIntersections, AxisPlanes)
{
    TVector3Single point;
    float t = -1;
    ASSERT_TRUE(TryAxisPlaneRayIntersectionT(point, t, 1, 2, ZeroVector3Single, Vector3Single(0, 4, 0)));
    EXPECT_EQ(t, 0.5f);
    EXPECT_TRUE(VectorsPerfectlyEqual(point, Vector3Single(0, 2, 0)));
    EXPECT_FALSE(TryAxisPlaneRayIntersectionT(point, t, 1, 2, ZeroVector3Single, Vector3Single(1, 0, 0)));
    EXPECT_FALSE(TryAxisPlaneRayIntersectionT(point, t, 1, -2, ZeroVector3Single, Vector3Single(0, 4, 0)));

    ASSERT_TRUE(TryAxisPlaneSegmentIntersectionT(point, t, 0, 1, Vector3Single(0, 0, 0), Vector3Single(4, 2, 0)));
    EXPECT_EQ(t, 0.25f);
    EXPECT_TRUE(VectorsPerfectlyEqual(point, Vector3Single(1, 0.5f, 0)));
    EXPECT_FALSE(TryAxisPlaneSegmentIntersection(point, 0, 5, Vector3Single(0, 0, 0), Vector3Single(4, 2, 0)));
    EXPECT_TRUE(TryAxisPlaneSegmentIntersection(point, 0, 4, Vector3Single(0, 0, 0), Vector3Single(4, 2, 0)));
}

TEST(PlaneIntersections, PointWithinSegmentUsesTheLongestCoordinate)
{
    const TVector3Single a = Vector3Single(0, 0, 0), b = Vector3Single(1, 4, 0);
    EXPECT_TRUE(PointOnLineWithinSegment(Vector3Single(0.5f, 2, 0), a, b));
    EXPECT_TRUE(PointOnLineWithinSegment(b, a, b));
    EXPECT_TRUE(PointOnLineWithinSegment(Vector3Single(0.5f, 2, 0), b, a));
    EXPECT_FALSE(PointOnLineWithinSegment(Vector3Single(1.25f, 5, 0), a, b));
}

TEST(PlaneIntersections, SmallestNonNegativeRoot)
{
    const struct Row {
        float a, b, c;
        bool found;
        float x;
    } rows[] = {
        {1, -3, 2, true, 1},  // roots 1 and 2
        {1, 0, -4, true, 2},  // roots -2 and 2
        {1, 2, 1, false, 0},  // double root -1
        {1, 0, 1, false, 0},  // none
        {1, 4, 3, false, 0},  // both negative
        {-1, 3, -2, true, 1},  // a < 0: roots ordered anyway
        {1, -4, 4, true, 2},  // double root 2
    };
    for (const Row& row : rows) {
        float x = -100;
        EXPECT_EQ(TrySmallestNonNegativeRoot(x, row.a, row.b, row.c), row.found)
            << row.a << " " << row.b << " " << row.c;
        if (row.found) {
            EXPECT_FLOAT_EQ(x, row.x);
        }
    }
    // A negative double root is written although the result is false.
    float x = 0;
    EXPECT_FALSE(TrySmallestNonNegativeRoot(x, 1, 2, 1));
    EXPECT_EQ(x, -1);
    x = 7;
    EXPECT_FALSE(TrySmallestNonNegativeRoot(x, 1, 4, 3));
    EXPECT_EQ(x, 7);
}

TEST(PlaneIntersections, SphereAndCylinder)
{
    TVector3Single point;
    ASSERT_TRUE(TrySphereRayIntersection(point, ZeroVector3Single, 1, Vector3Single(-5, 0, 0), Vector3Single(1, 0, 0)));
    ExpectVectorNear(point, Vector3Single(-1, 0, 0), 1e-6f);
    ASSERT_TRUE(TrySphereRayIntersection(point, ZeroVector3Single, 1, ZeroVector3Single, Vector3Single(1, 0, 0)));
    ExpectVectorNear(point, Vector3Single(1, 0, 0), 1e-6f);
    EXPECT_FALSE(
        TrySphereRayIntersection(point, ZeroVector3Single, 1, Vector3Single(-5, 0, 0), Vector3Single(-1, 0, 0)));
    EXPECT_FALSE(
        TrySphereRayIntersection(point, ZeroVector3Single, 1, Vector3Single(-5, 2, 0), Vector3Single(1, 0, 0)));

    ASSERT_TRUE(TryCylinderRayIntersection(point, ZeroVector3Single, Vector3Single(1, 0, 1), 1, Vector3Single(3, 0, -3),
                                           Vector3Single(-1, 0, 1)));
    const float t = 3 - 1 / std::sqrt(2.0f);
    ExpectVectorNear(point, Vector3Single(3 - t, 0, -3 + t), 1e-5f);
    EXPECT_NEAR(point[0], 0.7071f, 1e-4f);
    // A ray along the axis never reaches the surface.
    EXPECT_FALSE(TryCylinderRayIntersection(point, ZeroVector3Single, Vector3Single(0, 0, 1), 1, Vector3Single(5, 0, 0),
                                            Vector3Single(0, 0, 1)));
}

TEST(PlaneLines2D, LinesThroughPointsAndTheirIntersection)
{
    const TVector3Single a = Line2DThroughPoints(Vector2Single(0, 0), Vector2Single(2, 1));
    EXPECT_TRUE(VectorsPerfectlyEqual(a, Vector3Single(0.5f, -1, 0)));
    const TVector3Single b = Line2DThroughPoints(Vector2Single(0, 0), Vector2Single(1, 2));
    EXPECT_TRUE(VectorsPerfectlyEqual(b, Vector3Single(-1, 0.5f, 0)));
    const TVector3Single c = Line2DThroughPoints(Vector2Single(1, 5), Vector2Single(1, 7));  // x = 1
    EXPECT_EQ(c[0] * 1 + c[1] * 6 + c[2], 0);

    const TVector2Single p = Lines2DIntersection(Vector3Single(1, -1, 0), Vector3Single(1, 1, -2));
    EXPECT_TRUE(VectorsPerfectlyEqual2Single(p, Vector2Single(1, 1)));
    const TVector2Single q = Lines2DIntersection(Vector3Single(2, 1, -4), Vector3Single(0, 1, -2));  // |A| > |B|
    EXPECT_TRUE(VectorsEqual2Single(q, Vector2Single(1, 2)));
    try {
        Lines2DIntersection(Vector3Single(1, -1, 0), Vector3Single(2, -2, 5));
        FAIL();
    } catch (const ELinesParallel& e) {
        EXPECT_EQ(e.Message(), "Lines are parallel, Lines2DIntersection not possible");
    }
}

TEST(PlaneDouble, TwoAndThreePlanes)
{
    TVector3Double line0, lineVector;
    TwoPlanesIntersectionLine(TVector4Double{0, 0, 1, 0}, TVector4Double{1, 0, 0, -1}, line0, lineVector);
    EXPECT_TRUE(VectorsPerfectlyEqual3Double(lineVector, Vector3Double(0, 1, 0)));
    EXPECT_TRUE(VectorsPerfectlyEqual3Double(line0, Vector3Double(1, 0, 0)));

    // A general pair: the point lies on both planes.
    const TVector4Double p0{1, 2, -1, 3}, p1{-2, 0.5, 4, -1};
    TwoPlanesIntersectionLine(p0, p1, line0, lineVector);
    for (const TVector4Double& p : {p0, p1}) {
        EXPECT_NEAR(p[0] * line0[0] + p[1] * line0[1] + p[2] * line0[2] + p[3], 0, 1e-12);
        EXPECT_NEAR(p[0] * lineVector[0] + p[1] * lineVector[1] + p[2] * lineVector[2], 0, 1e-12);
    }

    try {
        TwoPlanesIntersectionLine(TVector4Double{0, 0, 1, 0}, TVector4Double{0, 0, 2, 5}, line0, lineVector);
        FAIL();
    } catch (const EPlanesParallel& e) {
        EXPECT_EQ(
            e.Message(),
            "Unable to calculate intersection line of two planes 0 0 1 0 and 0 0 2 5 because planes are parallel");
    }

    const TVector3Double point = ThreePlanesIntersectionPoint(TVector4Double{1, 0, 0, -1}, TVector4Double{0, 1, 0, -2},
                                                              TVector4Double{0, 0, 1, -3});
    EXPECT_TRUE(VectorsEqualEpsilon3Double(point, Vector3Double(1, 2, 3), 1e-12));
    try {
        ThreePlanesIntersectionPoint(TVector4Double{1, 0, 0, -1}, TVector4Double{0, 1, 0, -2},
                                     TVector4Double{1, 0, 0, 5});
        FAIL();
    } catch (const EPlanesParallel&) {
        FAIL() << "the first two planes are not parallel";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot calculate intersection point of three planes :intersection line of first two "
                  "planes is parallel to the 3rd plane");
    }

    double t = 0;
    EXPECT_TRUE(TryPlaneLineIntersectionT3Double(t, TVector4Double{0, 0, 1, -1}, Vector3Double(0, 0, 0),
                                                 Vector3Double(0, 0, 1e-10)));
    EXPECT_NEAR(t, 1e10, 1);
    TVector3Double hit;
    EXPECT_FALSE(TryPlaneLineIntersection3Double(hit, TVector4Double{0, 0, 1, -1}, Vector3Double(0, 0, 0),
                                                 Vector3Double(1, 0, 1e-13)));
}

}  // namespace
