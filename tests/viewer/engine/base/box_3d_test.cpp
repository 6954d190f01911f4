#include "viewer/engine/base/box_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

const TBox3D UnitBox = Box3D(Vector3Single(0, 0, 0), Vector3Single(1, 1, 1));

void ExpectVectorNear(const TVector3Single& a, const TVector3Single& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

void ExpectBoxNear(const TBox3D& a, const TBox3D& b, float tolerance)
{
    ExpectVectorNear(a[0], b[0], tolerance);
    ExpectVectorNear(a[1], b[1], tolerance);
}

bool IsExactlyEmptyBox(const TBox3D& box)
{
    return std::memcmp(&box, &EmptyBox3D, sizeof box) == 0;
}

TEST(Box3D, OnlyXDecidesEmptiness)
{
    EXPECT_EQ(sizeof(TBox3D), 24u);
    EXPECT_TRUE(EmptyBox3D.IsEmpty());
    EXPECT_FALSE(Box3D(Vector3Single(0, 5, 5), Vector3Single(0, 4, 4)).IsEmpty());
    const TBox3D point = Box3D(Vector3Single(1, 2, 3), Vector3Single(1, 2, 3));
    EXPECT_FALSE(point.IsEmpty());
    EXPECT_TRUE(point.IsEmptyOrZero());
    EXPECT_TRUE(EmptyBox3D.IsEmptyOrZero());
    EXPECT_FALSE(UnitBox.IsEmptyOrZero());
}

TEST(Box3D, OperationsThatNeedABoxThrowForTheEmptyOne)
{
    try {
        EmptyBox3D.Middle();
        FAIL();
    } catch (const EBox3DEmpty& e) {
        EXPECT_EQ(e.Message(), "Empty box 3d: no middle point, no sizes etc.");
    }
    float a, b;
    EXPECT_THROW(EmptyBox3D.CheckNonEmpty(), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.Sizes(), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.AverageSizeChecked(), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.MaxSizeChecked(), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.MinSize(), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.PointDistance(ZeroVector3Single), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.PointDistancesSqr(ZeroVector3Single, a, b), EBox3DEmpty);
    EXPECT_THROW(EmptyBox3D.DirectionDistances(ZeroVector3Single, Vector3Single(1, 0, 0), a, b), EBox3DEmpty);

    // The operations with a default answer do not.
    EXPECT_EQ(EmptyBox3D.AverageSize(true, 5), 5);
    EXPECT_EQ(EmptyBox3D.MaxSize(true, 6), 6);
    EXPECT_EQ(EmptyBox3D.PointMaxDistance(ZeroVector3Single, 7), 7);
    EXPECT_EQ(EmptyBox3D.Diagonal(), 0);
    EXPECT_EQ(EmptyBox3D.Radius(), 0);
    EXPECT_EQ(EmptyBox3D.Radius2D(9), 0);  // before the index is checked
    TVector3Single center = Vector3Single(4, 4, 4);
    float radiusSqr = 3;
    EmptyBox3D.BoundingSphere(center, radiusSqr);
    EXPECT_EQ(radiusSqr, 0);
    EXPECT_EQ(center[0], 4);
    EXPECT_FALSE(EmptyBox3D.PointInside(ZeroVector3Single));
    EXPECT_FALSE(EmptyBox3D.PointInside2D(ZeroVector3Single, 0));
    EXPECT_FALSE(EmptyBox3D.Collision(UnitBox));
    EXPECT_EQ(EmptyBox3D.PlaneCollision(Vector4Single(1, 0, 0, 0)), psEmptyBox);
    EXPECT_FALSE(EmptyBox3D.IsEntirelyOnNegativeSide(Vector4Single(1, 0, 0, 100)));
    EXPECT_FALSE(EmptyBox3D.SphereCollision(ZeroVector3Single, 100));
    EXPECT_FALSE(EmptyBox3D.SphereSimpleCollision(ZeroVector3Single, 100));
    EXPECT_FALSE(EmptyBox3D.IsTriangleCollision(TTriangle3Single{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}));
    EXPECT_FALSE(EmptyBox3D.SegmentCollision(Vector3Single(-5, -5, -5), Vector3Single(5, 5, 5)));
    TVector3Single hit;
    EXPECT_FALSE(EmptyBox3D.TryRayClosestIntersection(hit, Vector3Single(-5, -0.5f, -0.5f), Vector3Single(1, 0, 0)));
}

TEST(Box3D, SizesAndTheirEmptyAndZeroRules)
{
    const TBox3D box = Box3D(Vector3Single(-1, 0, 2), Vector3Single(3, 1, 4));
    ExpectVectorNear(box.Middle(), Vector3Single(1, 0.5f, 3), 0);
    ExpectVectorNear(box.Sizes(), Vector3Single(4, 1, 2), 0);
    EXPECT_FLOAT_EQ(box.AverageSizeChecked(), 7.0f / 3);
    EXPECT_EQ(box.MaxSizeChecked(), 4);
    EXPECT_EQ(box.MinSize(), 1);
    EXPECT_EQ(box.MaxSize(false, 9), 4);

    const TBox3D point = Box3D(Vector3Single(1, 1, 1), Vector3Single(1, 1, 1));
    EXPECT_EQ(point.AverageSize(false, 5), 5);
    EXPECT_EQ(point.AverageSize(true, 5), 0);
    EXPECT_EQ(point.MaxSize(false, 5), 5);
    EXPECT_EQ(point.MaxSize(true, 5), 0);
}

TEST(Box3D, RadiusIsAroundTheOriginNotTheBox)
{
    EXPECT_FLOAT_EQ(UnitBox.Radius(), std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(UnitBox.Diagonal(), std::sqrt(3.0f));
    const TBox3D box = Box3D(Vector3Single(-3, 1, 1), Vector3Single(1, 2, 4));
    EXPECT_FLOAT_EQ(box.Radius(), std::sqrt(9.0f + 4 + 16));
    EXPECT_FLOAT_EQ(box.Radius2D(2), std::sqrt(9.0f + 4));
    EXPECT_FLOAT_EQ(box.Radius2D(0), std::sqrt(4.0f + 16));
    EXPECT_FLOAT_EQ(box.Radius2D(1), std::sqrt(9.0f + 16));
    try {
        box.Radius2D(3);
        FAIL();
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.Message(), std::string(InternalErrorPrefix) + "Invalid IgnoreIndex for TBox3D.Radius2D");
    }

    TVector3Single center;
    float radiusSqr;
    box.BoundingSphere(center, radiusSqr);
    ExpectVectorNear(center, Vector3Single(-1, 1.5f, 2.5f), 0);
    EXPECT_FLOAT_EQ(radiusSqr, 4 + 0.25f + 2.25f);
}

TEST(Box3D, CornersFollowTheBitsOfTheirNumber)
{
    TVector3Single corners[8];
    Box3D(Vector3Single(0, 10, 20), Vector3Single(1, 11, 21)).Corners(corners);
    ExpectVectorNear(corners[0], Vector3Single(0, 10, 20), 0);
    ExpectVectorNear(corners[1], Vector3Single(0, 10, 21), 0);
    ExpectVectorNear(corners[2], Vector3Single(0, 11, 20), 0);
    ExpectVectorNear(corners[4], Vector3Single(1, 10, 20), 0);
    ExpectVectorNear(corners[7], Vector3Single(1, 11, 21), 0);
}

TEST(Box3D, PointsInsideAndDistances)
{
    EXPECT_TRUE(UnitBox.PointInside(Vector3Single(1, 1, 1)));
    EXPECT_TRUE(UnitBox.PointInside(Vector3Single(0, 0.5f, 0)));
    EXPECT_FALSE(UnitBox.PointInside(Vector3Single(1.0001f, 0.5f, 0.5f)));
    EXPECT_TRUE(UnitBox.PointInside2D(Vector3Single(0.5f, 0.5f, 7), 2));
    EXPECT_FALSE(UnitBox.PointInside2D(Vector3Single(0.5f, 0.5f, 7), 1));
    EXPECT_TRUE(UnitBox.PointInside2D(Vector3Single(9, 0.5f, 0.5f), 0));
    try {
        UnitBox.PointInside2D(ZeroVector3Single, -1);
        FAIL();
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.Message(), std::string(InternalErrorPrefix) + "Invalid IgnoreIndex for TBox3D.PointInside2D");
    }

    float minSqr, maxSqr;
    UnitBox.PointDistancesSqr(Vector3Single(2, 0.5f, 0.5f), minSqr, maxSqr);
    EXPECT_FLOAT_EQ(minSqr, 1.5f);
    EXPECT_FLOAT_EQ(maxSqr, 4.5f);
    UnitBox.PointDistancesSqr(Vector3Single(0.5f, 0.5f, 0.5f), minSqr, maxSqr);
    EXPECT_EQ(minSqr, 0);
    EXPECT_FLOAT_EQ(maxSqr, 0.75f);

    EXPECT_FLOAT_EQ(UnitBox.PointDistance(Vector3Single(2, 0.5f, 0.5f)), 1);
    EXPECT_FLOAT_EQ(UnitBox.PointDistance(Vector3Single(-3, 5, 0.5f)), 5);
    EXPECT_EQ(UnitBox.PointDistance(Vector3Single(0.2f, 0.5f, 0.5f)), 0);
    EXPECT_FLOAT_EQ(UnitBox.PointMaxDistance(Vector3Single(2, 0.5f, 0.5f), 0), std::sqrt(4.5f));
    EXPECT_FLOAT_EQ(UnitBox.PointMaxDistance(Vector3Single(0.25f, 0.25f, 0.25f), 0), std::sqrt(3 * 0.5625f));
}

TEST(Box3D, DirectionDistancesAreSignedAlongTheDirection)
{
    const struct Row {
        TVector3Single p, dir;
        float minDist, maxDist;
    } rows[] = {
        {{-1, 0.5f, 0.5f}, {1, 0, 0}, 1, 2},
        {{2, 0.5f, 0.5f}, {1, 0, 0}, -2, -1},
        {{2, 0.5f, 0.5f}, {-1, 0, 0}, 1, 2},
        {{0.5f, 0.5f, 0.25f}, {0, 0, 3}, -0.25f, 0.75f},
    };
    for (const Row& row : rows) {
        float minDist, maxDist;
        UnitBox.DirectionDistances(row.p, row.dir, minDist, maxDist);
        EXPECT_FLOAT_EQ(minDist, row.minDist);
        EXPECT_FLOAT_EQ(maxDist, row.maxDist);
    }
}

TEST(Box3D, AddingBoxesAndPoints)
{
    TBox3D box = UnitBox;
    box.Add(EmptyBox3D);
    ExpectBoxNear(box, UnitBox, 0);
    TBox3D empty = EmptyBox3D;
    empty.Add(UnitBox);
    ExpectBoxNear(empty, UnitBox, 0);
    box.Add(Box3D(Vector3Single(-1, 0.5f, 0.5f), Vector3Single(0.5f, 3, 0.5f)));
    ExpectBoxNear(box, Box3D(Vector3Single(-1, 0, 0), Vector3Single(1, 3, 1)), 0);

    TBox3D grown = EmptyBox3D;
    grown.AddPoint(Vector3Single(1, 2, 3));
    ExpectBoxNear(grown, Box3D(Vector3Single(1, 2, 3), Vector3Single(1, 2, 3)), 0);
    grown.AddPoint(Vector3Single(0, 5, 3));
    ExpectBoxNear(grown, Box3D(Vector3Single(0, 2, 3), Vector3Single(1, 5, 3)), 0);

    ExpectBoxNear(Box3DSum(EmptyBox3D, UnitBox), UnitBox, 0);
    ExpectBoxNear(Box3DSum(UnitBox, EmptyBox3D), UnitBox, 0);
    ExpectBoxNear(Box3DSum(UnitBox, Box3D(Vector3Single(2, -1, 0), Vector3Single(3, 0, 0.5f))),
                  Box3D(Vector3Single(0, -1, 0), Vector3Single(3, 1, 1)), 0);
}

TEST(Box3D, ExpandingAndTranslating)
{
    TBox3D box = EmptyBox3D;
    box.ExpandVar(1);
    ExpectBoxNear(box, Box3D(Vector3Single(-1, -1, -1), Vector3Single(0, 0, 0)), 0);
    EXPECT_FALSE(box.IsEmpty());
    ExpectBoxNear(UnitBox.Expand(0.5f), Box3D(Vector3Single(-0.5f, -0.5f, -0.5f), Vector3Single(1.5f, 1.5f, 1.5f)), 0);

    ExpectBoxNear(UnitBox.Translate(Vector3Single(1, 2, 3)), Box3D(Vector3Single(1, 2, 3), Vector3Single(2, 3, 4)), 0);
    ExpectBoxNear(UnitBox + Vector3Single(1, 2, 3), UnitBox.Translate(Vector3Single(1, 2, 3)), 0);
    ExpectBoxNear(UnitBox.AntiTranslate(Vector3Single(1, 2, 3)),
                  Box3D(Vector3Single(-1, -2, -3), Vector3Single(0, -1, -2)), 0);
    EXPECT_TRUE(IsExactlyEmptyBox(EmptyBox3D.Translate(Vector3Single(5, 5, 5))));
    EXPECT_TRUE(
        IsExactlyEmptyBox(Box3D(Vector3Single(2, 0, 0), Vector3Single(1, 0, 0)).AntiTranslate(ZeroVector3Single)));

    ExpectBoxNear(Box3DAroundPoint(Vector3Single(1, 1, 1), 2), Box3D(Vector3Single(0, 0, 0), Vector3Single(2, 2, 2)),
                  0);
    ExpectBoxNear(Box3DAroundPointSizes(Vector3Single(0, 0, 0), Vector3Single(2, 4, 6)),
                  Box3D(Vector3Single(-1, -2, -3), Vector3Single(1, 2, 3)), 0);
    ExpectBoxNear(TriangleBoundingBox(TTriangle3Single{{{0, 5, 1}, {2, -1, 1}, {1, 0, 3}}}),
                  Box3D(Vector3Single(0, -1, 1), Vector3Single(2, 5, 3)), 0);
}

TEST(Box3D, TransformWithoutProjectionUsesTheAxisExtremes)
{
    const TBox3D rotated = UnitBox.Transform(RotationMatrixDeg(90, Vector3Single(0, 0, 1)));
    ExpectBoxNear(rotated, Box3D(Vector3Single(-1, 0, 0), Vector3Single(0, 1, 1)), 1e-6f);

    // The same as the box around the eight transformed corners.
    const TMatrix4Single m = MatrixMult(
        TranslationMatrix(Vector3Single(1, -2, 3)),
        MatrixMult(RotationMatrixRad(0.7f, Vector3Single(1, 2, 3)), ScalingMatrix(Vector3Single(2, -1, 0.5f))));
    const TBox3D box = Box3D(Vector3Single(-1, 0, 2), Vector3Single(3, 1, 4));
    TVector3Single corners[8];
    box.Corners(corners);
    TBox3D expected = EmptyBox3D;
    for (const TVector3Single& c : corners)
        expected.AddPoint(MatrixMultPoint(m, c));
    ExpectBoxNear(box.Transform(m), expected, 1e-5f);
    EXPECT_TRUE(IsExactlyEmptyBox(EmptyBox3D.Transform(m)));
}

TEST(Box3D, TransformWithProjectionTransformsTheCorners)
{
    const TMatrix4Single p = PerspectiveProjMatrixDeg(90, 1, 1, 100);
    const TBox3D box = Box3D(Vector3Single(-1, -1, -4), Vector3Single(1, 1, -2));
    const TBox3D projected = box.Transform(p);
    // The near face (z = -2) is the larger one on screen: x reaches 1 / 2.
    EXPECT_NEAR(projected[0][0], -0.5f, 1e-5f);
    EXPECT_NEAR(projected[1][0], 0.5f, 1e-5f);
    EXPECT_LT(projected[0][2], projected[1][2]);
    // A corner in the camera plane goes to infinity.
    EXPECT_THROW(Box3D(Vector3Single(-1, -1, 0), Vector3Single(1, 1, 1)).Transform(p), ETransformedResultInvalid);
}

TEST(Box3D, CollisionsWithBoxesPlanesAndSpheres)
{
    EXPECT_TRUE(UnitBox.Collision(Box3D(Vector3Single(1, 1, 1), Vector3Single(2, 2, 2))));
    EXPECT_FALSE(UnitBox.Collision(Box3D(Vector3Single(1.01f, 0, 0), Vector3Single(2, 2, 2))));
    EXPECT_FALSE(UnitBox.Collision(EmptyBox3D));

    const struct Row {
        TVector4Single plane;
        TPlaneSide side;
    } rows[] = {
        {{1, 0, 0, -2}, psNegative},    {{1, 0, 0, -1}, psCrossing},     {{1, 0, 0, 1}, psPositive},
        {{-1, 0, 0, 0}, psCrossing},    {{-1, 0, 0, -0.5f}, psNegative}, {{1, 1, 1, -3.5f}, psNegative},
        {{1, 1, 1, -2.9f}, psCrossing},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UnitBox.PlaneCollision(row.plane), row.side) << VectorToRawStr(row.plane);
        EXPECT_EQ(UnitBox.IsEntirelyOnNegativeSide(row.plane), row.side == psNegative) << VectorToRawStr(row.plane);
    }

    EXPECT_TRUE(UnitBox.SphereCollision(Vector3Single(2, 0.5f, 0.5f), 1));
    EXPECT_FALSE(UnitBox.SphereCollision(Vector3Single(2, 0.5f, 0.5f), 0.99f));
    // The simple test grows the box on every side, so a corner region counts.
    EXPECT_TRUE(UnitBox.SphereSimpleCollision(Vector3Single(1.9f, 1.9f, 1.9f), 1));
    EXPECT_FALSE(UnitBox.SphereCollision(Vector3Single(1.9f, 1.9f, 1.9f), 1));
    EXPECT_FALSE(UnitBox.SphereSimpleCollision(Vector3Single(2.1f, 0.5f, 0.5f), 1));
}

TEST(Box3D, TriangleCollisionToleratesTouchingWithinEpsilon)
{
    const struct Row {
        TTriangle3Single triangle;
        bool collides;
    } rows[] = {
        {{{{1.000001f, 0, 0}, {2, 1, 0}, {2, 0, 1}}}, true},  // touches within 1e-5
        {{{{1.1f, 0, 0}, {2, 1, 0}, {2, 0, 1}}}, false},  // apart along x
        {{{{0.2f, 0.2f, 0.5f}, {0.8f, 0.2f, 0.5f}, {0.5f, 0.8f, 0.5f}}}, true},  // inside
        {{{{-5, -5, 0.5f}, {5, -5, 0.5f}, {0, 10, 0.5f}}}, true},  // a big triangle through the box
        {{{{-5, -5, 1.5f}, {5, -5, 1.5f}, {0, 10, 1.5f}}}, false},  // above it
        // Its plane cuts the box and its x and y ranges overlap the box's: only the
        // axis of an edge crossed with z (x + y) separates them.
        {{{{0.9f, 1.4f, 0.5f}, {1.4f, 0.9f, 0.5f}, {1.5f, 1.5f, 0.5f}}}, false},
        {{{{2, 0.5f, -1}, {2, 0.5f, 2}, {0.5f, 2, 0.5f}}}, false},  // its plane passes by the corner edge
        {{{{1.1f, 0.5f, 0.5f}, {0.5f, 1.1f, 0.5f}, {0.5f, 0.5f, 1.1f}}}, true},  // vertices outside, middle inside
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(UnitBox.IsTriangleCollision(rows[i].triangle), rows[i].collides) << "row " << i;
}

// A triangle with a corner in the box, or on its faces, edges or corners:
// the box's own corner, a coordinate snapped to a face, or one between.
class TCornerInBoxCases {
public:
    explicit TCornerInBoxCases(unsigned seed) : m_random(seed) { }

    // Positions from 0 to far from the origin, sizes from tiny to large: the
    // pairs span both sides of CornerInBoxDecidesTriangleCollision's limit.
    void Next(TBox3D& box, TTriangle3Single& triangle)
    {
        static constexpr double Positions[] = {0, 1e-30, 1e-3, 1, 1e3, 1e5, 1e6, 3e6, 1e7};
        static constexpr double Sizes[] = {1e-30, 1e-6, 1e-3, 1, 10, 100, 400, 2000};
        const double position = Pick(Positions), size = Pick(Sizes);
        for (int k = 0; k < 3; ++k) {
            box[0][k] = static_cast<float>(Between(-position, position));
            // Now and then flat along an axis.
            box[1][k] = OneIn(20) ? box[0][k] : static_cast<float>(box[0][k] + Between(0, size));
        }
        TVector3Single corner;
        for (int k = 0; k < 3; ++k) {
            const int where = Index(3);
            corner[k] = where == 0 ? box[0][k] : where == 1 ? box[1][k] : Inside(box[0][k], box[1][k]);
        }
        triangle[0] = corner;
        const int shape = Index(5);
        for (int i = 1; i < 3; ++i) {
            TVector3Single away;
            for (int k = 0; k < 3; ++k) {
                // Shape 1: outward from the box only (touching at the corner
                // or along a face); 2: in the plane of a face through the corner.
                double step = Between(-3 * size, 3 * size);
                if (shape == 1)
                    step = corner[k] == box[0][k] ? -std::fabs(step) : corner[k] == box[1][k] ? std::fabs(step) : step;
                if (shape == 2 && k == 0)
                    step = 0;
                away[k] = static_cast<float>(corner[k] + step);
            }
            triangle[i] = away;
        }
        if (shape == 3)  // degenerate: one corner repeated
            triangle[2] = triangle[OneIn(2) ? 0 : 1];
        if (shape == 4)  // a sliver along one line
            for (int k = 0; k < 3; ++k)
                triangle[2][k] = static_cast<float>(corner[k] + 2.0 * (double(triangle[1][k]) - corner[k]));
        // Any corner may be the one in the box.
        std::swap(triangle[0], triangle[static_cast<std::size_t>(Index(3))]);
    }

private:
    double Between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    int Index(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool OneIn(int count) { return Index(count) == 0; }
    template <std::size_t N> double Pick(const double (&values)[N]) { return values[Index(static_cast<int>(N))]; }
    // Within [low, high] as floats, the bounds included.
    float Inside(float low, float high)
    {
        const auto value = static_cast<float>(Between(low, high));
        return std::clamp(value, low, high);
    }

    std::mt19937 m_random;
};

bool CornerInBox(const TBox3D& box, const TTriangle3Single& triangle)
{
    return box.PointInside(triangle[0]) || box.PointInside(triangle[1]) || box.PointInside(triangle[2]);
}

// Where the region allows, a corner in the box decides as the full test does;
// the cases reach the limit (doubled, the region no longer allows).
TEST(Box3D, ACornerInTheBoxDecidesTheTriangleCollisionWhereTheRegionAllows)
{
    TCornerInBoxCases cases(20261217);
    constexpr int Count = 400000;
    int decided = 0, nearLimit = 0;
    for (int i = 0; i < Count; ++i) {
        TBox3D box;
        TTriangle3Single triangle;
        cases.Next(box, triangle);
        ASSERT_TRUE(CornerInBox(box, triangle)) << "case " << i;
        const TBox3D region = Box3DSum(box, TriangleBoundingBox(triangle));
        if (!CornerInBoxDecidesTriangleCollision(region))
            continue;
        ++decided;
        const TBox3D doubled = Box3D(region[0] * 2.0f, region[1] * 2.0f);
        nearLimit += !CornerInBoxDecidesTriangleCollision(doubled);
        ASSERT_TRUE(box.IsTriangleCollision(triangle))
            << "case " << i << ": box " << VectorToRawStr(box[0]) << " - " << VectorToRawStr(box[1]) << ", triangle "
            << VectorToRawStr(triangle[0]) << ", " << VectorToRawStr(triangle[1]) << ", "
            << VectorToRawStr(triangle[2]);
    }
    EXPECT_GT(decided, Count / 3);
    EXPECT_GT(nearLimit, Count / 50);
    EXPECT_LT(decided, Count * 9 / 10);
}

TEST(Box3D, RegionsTooLargeOrNotFiniteDecideNothing)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(CornerInBoxDecidesTriangleCollision(Box3D({0, 0, 0}, {400, 400, 400})));
    EXPECT_TRUE(CornerInBoxDecidesTriangleCollision(Box3D({1e6f, 1e6f, 1e6f}, {1e6f + 8, 1e6f + 8, 1e6f + 8})));
    EXPECT_FALSE(CornerInBoxDecidesTriangleCollision(Box3D({-1e4f, 0, 0}, {1e4f, 1, 1})));
    EXPECT_FALSE(CornerInBoxDecidesTriangleCollision(Box3D({1e12f, 0, 0}, {1e12f, 0, 0})));
    EXPECT_FALSE(CornerInBoxDecidesTriangleCollision(Box3D({0, 0, -inf}, {1, 1, 1})));
    EXPECT_FALSE(CornerInBoxDecidesTriangleCollision(Box3D({0, nan, 0}, {1, 1, 1})));
    EXPECT_FALSE(CornerInBoxDecidesTriangleCollision(Box3D({0, 0, 0}, {1, nan, 1})));
    EXPECT_FALSE(CornerInBoxDecidesTriangleCollision(EmptyBox3D));
}

TEST(Box3D, SegmentsCollideOnlyWhenTheyCrossAFace)
{
    EXPECT_TRUE(UnitBox.SegmentCollision(Vector3Single(-1, 0.5f, 0.5f), Vector3Single(2, 0.5f, 0.5f)));
    EXPECT_FALSE(UnitBox.SegmentCollision(Vector3Single(0.2f, 0.5f, 0.5f), Vector3Single(0.8f, 0.5f, 0.5f)));
    EXPECT_TRUE(UnitBox.SegmentCollision(Vector3Single(0.5f, 0.5f, 0.5f), Vector3Single(0.5f, 3, 0.5f)));
    EXPECT_FALSE(UnitBox.SegmentCollision(Vector3Single(-1, 0.5f, 0.5f), Vector3Single(-0.1f, 0.5f, 0.5f)));
    EXPECT_FALSE(UnitBox.SegmentCollision(Vector3Single(-1, 2, 0.5f), Vector3Single(2, 2, 0.5f)));
}

TEST(Box3D, RaysHitTheNearestFace)
{
    TVector3Single point;
    float t = -1;
    ASSERT_TRUE(UnitBox.TryRayClosestIntersectionT(point, t, Vector3Single(-1, 0.5f, 0.5f), Vector3Single(1, 0, 0)));
    ExpectVectorNear(point, Vector3Single(0, 0.5f, 0.5f), 0);
    EXPECT_EQ(t, 1);
    ASSERT_TRUE(UnitBox.TryRayClosestIntersectionT(point, t, Vector3Single(0.5f, 0.5f, 0.5f), Vector3Single(1, 0, 0)));
    ExpectVectorNear(point, Vector3Single(1, 0.5f, 0.5f), 0);
    EXPECT_EQ(t, 0.5f);
    ASSERT_TRUE(UnitBox.TryRayEntranceT(point, t, Vector3Single(0.5f, 0.5f, 0.5f), Vector3Single(1, 0, 0)));
    ExpectVectorNear(point, Vector3Single(0.5f, 0.5f, 0.5f), 0);
    EXPECT_EQ(t, 0);
    // A face's plane counts only where the box is: y = 1 is met first, outside the box.
    ASSERT_TRUE(UnitBox.TryRayEntrance(point, Vector3Single(2, 1.5f, 0.5f), Vector3Single(-1, -1, 0)));
    ExpectVectorNear(point, Vector3Single(1, 0.5f, 0.5f), 0);
    // Entering through an edge: both faces give t = 1 and the first one found stays.
    ASSERT_TRUE(UnitBox.TryRayClosestIntersectionT(point, t, Vector3Single(-1, 2, 0.5f), Vector3Single(1, -1, 0)));
    ExpectVectorNear(point, Vector3Single(0, 1, 0.5f), 1e-6f);
    EXPECT_EQ(t, 1);

    point = Vector3Single(7, 7, 7);
    EXPECT_FALSE(UnitBox.TryRayClosestIntersection(point, Vector3Single(-1, 0.5f, 0.5f), Vector3Single(-1, 0, 0)));
    EXPECT_FALSE(UnitBox.TryRayEntrance(point, Vector3Single(-1, 2, 0.5f), Vector3Single(1, 0, 0)));
    ExpectVectorNear(point, Vector3Single(7, 7, 7), 0);
}

TEST(Box3D, BoundingBoxesOfVertexData)
{
    struct TVertex {
        TVector3Single Position;
        float Extra;
    };
    const std::vector<TVertex> interleaved = {{{1, 5, -1}, 100}, {{-2, 0, 3}, -100}, {{0, 7, 0}, 50}};
    ExpectBoxNear(CalculateBoundingBox(&interleaved[0].Position, 3, sizeof(TVertex)),
                  Box3D(Vector3Single(-2, 0, -1), Vector3Single(1, 7, 3)), 0);
    const TVector3Single packed[] = {{1, 1, 1}, {2, -2, 0}};
    ExpectBoxNear(CalculateBoundingBox(packed, 2, 0), Box3D(Vector3Single(1, -2, 0), Vector3Single(2, 1, 1)), 0);
    EXPECT_TRUE(IsExactlyEmptyBox(CalculateBoundingBox(packed, 0, 0)));
    ExpectBoxNear(CalculateBoundingBoxTransformed(packed, 2, 0, TranslationMatrix(Vector3Single(10, 0, 0))),
                  Box3D(Vector3Single(11, -2, 0), Vector3Single(12, 1, 1)), 0);

    TVector3SingleList list;
    for (const TVector3Single& v : packed)
        list.Add(v);
    ExpectBoxNear(CalculateBoundingBoxList(list), CalculateBoundingBox(packed, 2, 0), 0);
    ExpectBoxNear(CalculateBoundingBoxListTransformed(list, ScalingMatrix(Vector3Single(-1, 1, 1))),
                  Box3D(Vector3Single(-2, -2, 0), Vector3Single(-1, 1, 1)), 0);
    EXPECT_TRUE(IsExactlyEmptyBox(CalculateBoundingBoxList(TVector3SingleList())));
    EXPECT_THROW(CalculateBoundingBoxListTransformed(list, ZeroMatrix4Single), ETransformedResultInvalid);

    const auto getVertex = [&packed](std::int32_t index, TVector3Single& v) { v = packed[index]; };
    ExpectBoxNear(CalculateBoundingBoxCallback(getVertex, 2), CalculateBoundingBox(packed, 2, 0), 0);
    EXPECT_TRUE(IsExactlyEmptyBox(CalculateBoundingBoxCallback(getVertex, 0)));
}

TEST(Box3D, BoundingBoxesThroughIndicesSkipFaceSeparators)
{
    const TVector3Single vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {50, 50, 50}};
    const auto getVertex = [&vertices](std::int32_t index, TVector3Single& v) { v = vertices[index]; };
    const std::int32_t indices[] = {0, 1, -1, 2};
    const auto getIndex = [&indices](std::int32_t position) { return indices[position]; };
    ExpectBoxNear(CalculateBoundingBoxFromIndices(getIndex, 4, getVertex),
                  Box3D(Vector3Single(0, 0, 0), Vector3Single(1, 2, 0)), 0);
    const std::int32_t separators[] = {-1, -1};
    const auto getSeparator = [&separators](std::int32_t position) { return separators[position]; };
    EXPECT_TRUE(IsExactlyEmptyBox(CalculateBoundingBoxFromIndices(getSeparator, 2, getVertex)));
    EXPECT_TRUE(IsExactlyEmptyBox(CalculateBoundingBoxFromIndices(getIndex, 0, getVertex)));
    ExpectBoxNear(
        CalculateBoundingBoxFromIndicesTransformed(getIndex, 4, getVertex, TranslationMatrix(Vector3Single(0, 0, 1))),
        Box3D(Vector3Single(0, 0, 1), Vector3Single(1, 2, 1)), 0);
}

TEST(Box3D, ListsOfBoxesAreContiguous)
{
    TBox3DList boxes;
    boxes.Add(UnitBox);
    boxes.Add(EmptyBox3D);
    EXPECT_EQ(reinterpret_cast<const char*>(boxes.L() + 1) - reinterpret_cast<const char*>(boxes.L()), 24);
    EXPECT_TRUE(boxes.L()[1].IsEmpty());
}

}  // namespace
