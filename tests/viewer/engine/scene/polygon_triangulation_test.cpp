#include "scene_core_test_support.h"

#include "viewer/engine/scene/polygon_triangulation.h"
#include "viewer/engine/scene/triangle.h"

#include "vector_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace scene_test;

namespace {

std::vector<TVector3LongInt> Triangulate(const std::vector<TVector3Single>& points, std::int32_t add = 0)
{
    std::vector<TVector3LongInt> triangles;
    TriangulateIndexedPolygon(
        nullptr, static_cast<std::int32_t>(points.size()), points.data(), static_cast<std::int32_t>(points.size()),
        [&](const TVector3LongInt& t) { triangles.push_back(t); }, add);
    return triangles;
}

TTriangle3Single TriangleOf(const std::vector<TVector3Single>& points, const TVector3LongInt& t)
{
    return {points[t[0]], points[t[1]], points[t[2]]};
}

float TotalArea(const std::vector<TVector3Single>& points, const std::vector<TVector3LongInt>& triangles)
{
    float area = 0;
    for (const TVector3LongInt& t : triangles)
        area += TriangleAreaOf(TriangleOf(points, t));
    return area;
}

// Strictly inside, in the XY plane.
bool Covers(const TTriangle3Single& t, float x, float y)
{
    const auto side = [&](int a, int b) {
        return (t[b][0] - t[a][0]) * (y - t[a][1]) - (t[b][1] - t[a][1]) * (x - t[a][0]);
    };
    const float s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
    return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
}

std::vector<TVector3Single> Star(bool counterClockwise)
{
    std::vector<TVector3Single> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * 0.6283185f * (counterClockwise ? 1 : -1);
        const float radius = i % 2 == 0 ? 2.0f : 0.8f;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
    }
    return points;
}

}  // namespace

TEST(CutEars, TrianglesAndConvexQuadsOffsetByTheCaller)
{
    EXPECT_EQ(Triangulate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 5), (std::vector<TVector3LongInt>{{5, 6, 7}}));
    // Farthest corner 2: the diagonal joins its neighbours 1 and 3.
    const std::vector<TVector3Single> quad{{0, 0, 0}, {1, 0, 0}, {3, 3, 0}, {0, 1, 0}};
    EXPECT_EQ(Triangulate(quad), (std::vector<TVector3LongInt>{{1, 2, 3}, {3, 0, 1}}));
    EXPECT_TRUE(Triangulate({{0, 0, 0}, {1, 0, 0}}).empty());
}

TEST(CutEars, ConcavePolygonsAreCoveredLeavingTheNotchOut)
{
    struct TCase {
        const char* Name;
        std::vector<TVector3Single> Points;
        std::size_t Triangles;
        float Area;
        float NotchX, NotchY;
    };
    const TCase cases[] = {
        // Corner (0, 4) is the farthest; the opposite corner (0, 1) is reflex.
        {"dart", {{0, 4, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 2, 3, 0, 0.5f},
        {"L", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 4, 3, 1.5f, 1.5f},
    };
    for (const TCase& c : cases) {
        const auto triangles = Triangulate(c.Points);
        ASSERT_EQ(triangles.size(), c.Triangles) << c.Name;
        EXPECT_NEAR(TotalArea(c.Points, triangles), c.Area, 1e-5f) << c.Name;
        for (const TVector3LongInt& t : triangles)
            EXPECT_FALSE(Covers(TriangleOf(c.Points, t), c.NotchX, c.NotchY)) << c.Name;
    }
}

TEST(CutEars, DegeneratePolygonsGiveNoTriangles)
{
    TWarningCatcher warnings;
    const std::vector<TVector3Single> same(5, TVector3Single{1, 1, 1});
    EXPECT_TRUE(Triangulate(same).empty());
    EXPECT_TRUE(Triangulate({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}).empty());
    EXPECT_TRUE(Warnings().empty());
}

TEST(CutEars, SelfIntersectingPolygonWarnsOncePerCall)
{
    TWarningCatcher warnings;
    // Edges crossing each other: some circuit finds no ear.
    const std::vector<TVector3Single> bowTie{{0, 0, 0}, {2, 2, 0},   {2, 0, 0}, {0, 2, 0},
                                             {1, 5, 0}, {-1, -3, 0}, {3, 1, 0}};
    Triangulate(bowTie);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].rfind("Triangulator: Triangulation of concave polygon failed.", 0), 0u);
}

TEST(ConcavePolygonNormal, FollowsTheWindingOfAStar)
{
    const auto ccw = Star(true);
    const auto cw = Star(false);
    const TVector3Single fallback{9, 9, 9};
    EXPECT_TRUE(VectorsEqualEpsilon(ConcavePolygonNormal(nullptr, 10, ccw.data(), 10, fallback), {0, 0, 1}, 1e-5f));
    EXPECT_TRUE(VectorsEqualEpsilon(ConcavePolygonNormal(nullptr, 10, cw.data(), 10, fallback), {0, 0, -1}, 1e-5f));
    EXPECT_EQ(ConcavePolygonNormal(nullptr, 2, ccw.data(), 10, fallback), fallback);
    const std::vector<TVector3Single> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(ConcavePolygonNormal(nullptr, 3, line.data(), 3, fallback), fallback);
}

TEST(AnyPolygonNormal, NonFiniteCornersGiveTheFallback)
{
    const std::vector<TVector3Single> points{{0, 0, 0}, {INFINITY, 0, 0}, {0, 1, 0}};
    const std::int32_t indices[] = {0, 1, 2};
    for (bool convex : {true, false}) {
        const TVector3Single n = AnyPolygonNormal(indices, 3, points.data(), 3, {0, 0, 0}, convex);
        EXPECT_EQ(n, (TVector3Single{0, 0, 0})) << convex;
    }
}
