#include "viewer/engine/scene/triangle.h"

#include <gtest/gtest.h>

namespace {

const TTriangle3Single Unit{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};

TEST(TriangleMath, NormalsAreasDegeneracy)
{
    EXPECT_TRUE(VectorsPerfectlyEqual(TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), TVector3Single{0, 0, 1}));
    EXPECT_TRUE(VectorsPerfectlyEqual(TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), ZeroVector3Single));
    EXPECT_FLOAT_EQ(TriangleAreaOf({{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}}), 2);
    // Direction (0, 0, 1e-7): squared length exactly representable near 1e-14.
    const float e = 1e-7f;
    EXPECT_FALSE(TriangleNonDegenerate({{{0, 0, 0}, {1, 0, 0}, {0, e, 0}}}));
    EXPECT_TRUE(TriangleNonDegenerate({{{0, 0, 0}, {1, 0, 0}, {0, 2e-7f, 0}}}));
    const TVector4Single plane = TriangleUnitPlane({{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}});
    EXPECT_TRUE(VectorsEqualEpsilon4Single(plane, TVector4Single{0, 0, 1, -5}, 1e-6f));
    const TTriangle3Single moved = TransformTriangleAsPoints(Unit, TranslationMatrix({0, 0, 2}));
    EXPECT_TRUE(VectorsPerfectlyEqual(moved[1], TVector3Single{1, 0, 2}));
}

TEST(TriangleMath, PointInsideWithTolerance)
{
    const TVector4Single plane = TriangleUnitPlane(Unit);
    struct TCase {
        TVector3Single point;
        bool inside;
    };
    for (const TCase& c : {TCase{{0.5f, 0, 0}, true}, TCase{{0, 0, 0}, true}, TCase{{0.5f, 0.5f, 0}, true},
                           TCase{{0.25f, 0.25f, 0}, true}, TCase{{0.5f, -1e-6f, 0}, false},
                           TCase{{-1e-6f, 0.5f, 0}, false}, TCase{{0.5f, 0.5f + 1e-6f, 0}, false}})
        EXPECT_EQ(PointInTriangleOnPlane(c.point, Unit, plane), c.inside) << VectorToRawStr(c.point);
}

TEST(TriangleMath, SegmentAndRayHits)
{
    const TVector4Single plane = TriangleUnitPlane(Unit);
    TVector3Single hit{9, 9, 9};
    float t = -1;
    EXPECT_TRUE(TriangleSegmentHit(hit, t, Unit, plane, {0.2f, 0.2f, 1}, {0, 0, -1}));
    EXPECT_FLOAT_EQ(t, 1);
    EXPECT_TRUE(VectorsEqualEpsilon(hit, TVector3Single{0.2f, 0.2f, 0}, 1e-6f));
    // Too short, parallel, outside: nothing written.
    hit = {9, 9, 9};
    EXPECT_FALSE(TriangleSegmentHit(hit, t, Unit, plane, {0.2f, 0.2f, 1}, {0, 0, -0.5f}));
    EXPECT_FALSE(TriangleSegmentHit(hit, t, Unit, plane, {0.2f, 0.2f, 1}, {1, 0, 0}));
    EXPECT_FALSE(TriangleRayHit(hit, t, Unit, plane, {2, 2, 1}, {0, 0, -1}));
    EXPECT_TRUE(VectorsPerfectlyEqual(hit, TVector3Single{9, 9, 9}));
    EXPECT_TRUE(TriangleRayHit(hit, t, Unit, plane, {0.2f, 0.2f, 1}, {0, 0, -0.25f}));
    EXPECT_FLOAT_EQ(t, 4);
    EXPECT_FALSE(TriangleRayHit(hit, t, Unit, plane, {0.2f, 0.2f, 1}, {0, 0, 1}));
}

TEST(TriangleMath, SphereTouches)
{
    const TVector4Single plane = TriangleUnitPlane(Unit);
    // Beyond the middle of the edge y = 0, below the plane region: touches by the edge.
    EXPECT_TRUE(TriangleTouchesSphere(Unit, plane, {0.5f, -1, 0}, 1));
    // Near the edge's line beyond its end, away from the corners.
    EXPECT_FALSE(TriangleTouchesSphere(Unit, plane, {2.5f, -0.5f, 0}, 0.9f));
    EXPECT_TRUE(TriangleTouchesSphere(Unit, plane, {0.2f, 0.2f, 0.5f}, 0.5f));
    EXPECT_FALSE(TriangleTouchesSphere(Unit, plane, {0.2f, 0.2f, 0.5f}, 0.49f));
}

TEST(TriangleMath, PolygonNormalFan)
{
    const TVector3Single square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const TVector3Single fallback{7, 7, 7};
    const std::int32_t ccw[] = {0, 1, 2, 3};
    EXPECT_TRUE(VectorsEqualEpsilon(PolygonNormalFan(ccw, 4, square, 4, fallback), TVector3Single{0, 0, 1}, 1e-6f));
    const std::int32_t twoDistinct[] = {0, 1, 0, 1};
    EXPECT_TRUE(VectorsPerfectlyEqual(PolygonNormalFan(twoDistinct, 4, square, 4, fallback), fallback));
    // Index 4 (= the count) is skipped: the rest is still the square's triangle.
    const std::int32_t withBad[] = {0, 4, 1, 2};
    EXPECT_TRUE(VectorsEqualEpsilon(PolygonNormalFan(withBad, 4, square, 4, fallback), TVector3Single{0, 0, 1}, 1e-6f));
    const std::int32_t tooFew[] = {0, 1, 4};
    EXPECT_TRUE(VectorsPerfectlyEqual(PolygonNormalFan(tooFew, 3, square, 4, fallback), fallback));
}

struct TStandInShape : TTriangleShape {
    TMatrix4Single Transform = IdentityMatrix4Single;
    float Transparency = 0;
    const TMatrix4Single& TriangleTransform() const override { return Transform; }
    float TriangleMaterialTransparency() const override { return Transparency; }
};

TEST(TriangleRecord, WorldGeometryAndTransparency)
{
    TStandInShape shape;
    shape.Transform = ScalingMatrix({2, 2, 2});
    TTriangle triangle;
    triangle.Setup(Unit, &shape);
    EXPECT_FLOAT_EQ(triangle.WorldGeom.Area, 0.5f);
    triangle.RefreshWorld();
    EXPECT_FLOAT_EQ(triangle.WorldGeom.Area, 2);
    EXPECT_FLOAT_EQ(triangle.LocalGeom.Area, 0.5f);
    EXPECT_TRUE(VectorsPerfectlyEqual(triangle.WorldGeom.Points[2], TVector3Single{0, 2, 0}));
    EXPECT_FALSE(triangle.IsSeeThrough());
    shape.Transparency = 0.5f;
    EXPECT_TRUE(triangle.IsSeeThrough());

    const std::int64_t before = TriangleCollisionTestsCounter;
    TVector3Single hit;
    float t;
    EXPECT_TRUE(triangle.RayHit(hit, t, {0.1f, 0.1f, 1}, {0, 0, -1}));
    EXPECT_FALSE(triangle.SegmentHit(hit, t, {0.9f, 0.9f, 1}, {0, 0, -2}));
    EXPECT_EQ(TriangleCollisionTestsCounter, before + 2);
}

}  // namespace
