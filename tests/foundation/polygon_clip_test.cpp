#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/polygon.h"

namespace {

CPlDPolygon Polygon(std::initializer_list<CPlDPoint> points, int orientation = 0)
{
    CPlDPolygon polygon;
    polygon.Points = points;
    polygon.Orientation = orientation;
    return polygon;
}

// Runs with a positive shoelace sum (orientation 2).
CPlDPolygon Square()
{
    return Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2);
}

// Crossings are interpolated along the walked segment, so a crossing that lies away from
// the segment's own line can carry the rounding of the interpolation: tolerance.
void ExpectPoints(const CPlDPolygon& result, const std::vector<CPlDPoint>& expected, double tolerance = 0)
{
    ASSERT_EQ(result.Points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(result.Points[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(result.Points[i].y, expected[i].y, tolerance) << "point " << i;
    }
    EXPECT_TRUE(result.Flags.empty());
    EXPECT_EQ(result.Orientation, 0);
}

TEST(PolygonClip, CutsAwayAnOppositeRunningPolygon)
{
    const struct Row {
        const char* what;
        CPlDPolygon b;
        std::vector<CPlDPoint> expected;
        double tolerance = 0;
    } rows[] = {
        {"rectangle over the right edge",
         Polygon({{8, 2}, {8, 8}, {12, 8}, {12, 2}}, 1),
         {{0, 0}, {10, 0}, {10, 2}, {8, 2}, {8, 8}, {10, 8}, {10, 10}, {0, 10}}},
        // A vertex of b on a's edge: the edge ending there is not taken (s = 1 is outside
        // the walk along a), the edge leaving it into a is.
        {"rectangle with a vertex on the right edge",
         Polygon({{8, 2}, {8, 8}, {12, 8}, {12, 2}, {10, 2}}, 1),
         {{0, 0}, {10, 0}, {10, 2}, {8, 2}, {8, 8}, {10, 8}, {10, 10}, {0, 10}}},
        // The walk along b leaves a exactly at b's next vertex (t = 1 is inside the walk
        // along b, whose best t starts at 1.00001).
        {"diamond on the right edge",
         Polygon({{10, 2}, {8, 5}, {10, 8}, {12, 5}}, 1),
         {{0, 0}, {10, 0}, {10, 2}, {8, 5}, {10, 8}, {10, 10}, {0, 10}}},
        // b leaves a through a's corner (10, 10), on the end of a's edge 1 (s = 1 is
        // inside the walk along b) and the start of edge 2 at the same t: the later edge
        // wins, so the walk goes on along edge 2 without repeating the corner.
        {"quadrilateral leaving through a's corner",
         Polygon({{8, 2}, {8, 8}, {12, 12}, {12, 2}}, 1),
         {{0, 0}, {10, 0}, {10, 2}, {8, 2}, {8, 8}, {10, 10}, {0, 10}}},
        {"rectangle over the corner",
         Polygon({{8, -2}, {8, 2}, {12, 2}, {12, -2}}, 1),
         {{0, 0}, {8, 0}, {8, 2}, {10, 2}, {10, 10}, {0, 10}}},
        {"strip across the middle",
         Polygon({{-2, 4}, {-2, 6}, {12, 6}, {12, 4}}, 1),
         {{0, 0}, {10, 0}, {10, 4}, {0, 4}},
         1e-12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectPoints(CPlDPolygon::Clip(Square(), row.b), row.expected, row.tolerance);
        // The walk of sound outlines closes, with the same ring.
        bool closed = false;
        ExpectPoints(CPlDPolygon::Clip(Square(), row.b, closed), row.expected, row.tolerance);
        EXPECT_TRUE(closed);
    }
}

TEST(PolygonClip, SameDirectionGivesTheOutlineOfBoth)
{
    ExpectPoints(CPlDPolygon::Clip(Square(), Polygon({{8, 2}, {12, 2}, {12, 8}, {8, 8}}, 2)),
                 {{0, 0}, {10, 0}, {10, 2}, {12, 2}, {12, 8}, {10, 8}, {10, 10}, {0, 10}});
}

TEST(PolygonClip, APolygonInsideTheOtherIsEmpty)
{
    const CPlDPolygon big = Polygon({{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}, 1);
    EXPECT_TRUE(CPlDPolygon::Clip(Square(), big).Points.empty());
    // Points on b's vertices count as inside too.
    EXPECT_TRUE(CPlDPolygon::Clip(Square(), Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}})).Points.empty());
    EXPECT_TRUE(CPlDPolygon::Clip(CPlDPolygon(), big).Points.empty());
}

TEST(PolygonClip, ADisjointPolygonLeavesAsPointsWithoutFlags)
{
    CPlDPolygon a = Square();
    a.Flags = {true, false, true, false};
    ExpectPoints(CPlDPolygon::Clip(a, Polygon({{20, 2}, {20, 8}, {24, 8}, {24, 2}}, 1)),
                 {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST(PolygonClip, TheWalkStartsAtTheFirstPointOfAOutsideB)
{
    ExpectPoints(CPlDPolygon::Clip(Square(), Polygon({{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, 1)),
                 {{10, 0}, {10, 10}, {0, 10}, {0, 2}, {2, 2}, {2, 0}}, 1e-12);
}

TEST(PolygonClip, APolygonInsideBecomesAHoleWithABridge)
{
    ExpectPoints(CPlDPolygon::Clip(Square(), Polygon({{4, 4}, {4, 6}, {6, 6}, {6, 4}}, 1)),
                 {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}});
    // The bridge runs from a's point nearest to b's first point to b's point nearest to
    // that one, the first of equal ones on both sides.
    ExpectPoints(CPlDPolygon::Clip(Square(), Polygon({{7, 5}, {7, 8}, {9, 8}, {9, 5}}, 1)),
                 {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {9, 5}, {7, 5}, {7, 8}, {9, 8}, {9, 5}});
}

TEST(PolygonClip, AVertexTouchingFromOutsideIsNoCrossing)
{
    // b's vertex (10, 5) lies on a's edge but b's edge leaving it runs away from a.
    ExpectPoints(CPlDPolygon::Clip(Square(), Polygon({{14, 8}, {14, 2}, {10, 5}}, 1)),
                 {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST(PolygonClip, TheBoundEndsAWalkThatKeepsSwitching)
{
    // The same-direction diamond on a's edge: the walk along a keeps entering it at
    // (10, 8) and the walk along b keeps leaving it at (10, 2), so it goes round until
    // the result holds 2 * (4 + 4) points, finishing the walk along b it is in.
    const CPlDPolygon result = CPlDPolygon::Clip(Square(), Polygon({{10, 2}, {12, 5}, {10, 8}, {8, 5}}, 2));
    ASSERT_EQ(result.Points.size(), 17u);
    const std::vector<CPlDPoint> cycle = {{10, 8}, {8, 5}, {10, 2}};
    EXPECT_EQ(result.Points[0].x, 0);
    EXPECT_EQ(result.Points[1].x, 10);
    EXPECT_EQ(result.Points[1].y, 0);
    for (size_t i = 2; i < result.Points.size(); ++i) {
        EXPECT_EQ(result.Points[i].x, cycle[(i - 2) % 3].x) << i;
        EXPECT_EQ(result.Points[i].y, cycle[(i - 2) % 3].y) << i;
    }
}

TEST(PolygonClip, AWalkThatComesBackToWhereItWasIsNotClosed)
{
    const struct Row {
        const char* what;
        CPlDPolygon a;
        CPlDPolygon b;
    } rows[] = {
        // The diamond of the bound's case: the second entry at (10, 8) is a repeat.
        {"a same-direction diamond on a's edge", Square(), Polygon({{10, 2}, {12, 5}, {10, 8}, {8, 5}}, 2)},
        // A wall's centre line walked out and back: where the strip crosses the needle
        // the walk leaves the strip onto the edge running back into it, again and again.
        {"a strip across a needle of a", Polygon({{0, 0}, {400, 0}, {0, 0}, {0, 300}, {400, 300}, {0, 300}}, 2),
         Polygon({{150, -10}, {250, -10}, {250, 310}, {150, 310}}, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t bound = 2 * (row.a.Points.size() + row.b.Points.size());
        // Without the report the walk goes on up to its bound...
        EXPECT_GE(CPlDPolygon::Clip(row.a, row.b).Points.size(), bound);
        // ...with it, it ends at the first repeat.
        bool closed = true;
        const CPlDPolygon stopped = CPlDPolygon::Clip(row.a, row.b, closed);
        EXPECT_FALSE(closed);
        EXPECT_LT(stopped.Points.size(), bound);
    }
    // Every subject vertex once round with nothing to cut, and the keyhole, are closed.
    bool closed = false;
    EXPECT_EQ(CPlDPolygon::Clip(Square(), Polygon({{20, 2}, {20, 8}, {24, 8}, {24, 2}}, 1), closed).Count(), 4);
    EXPECT_TRUE(closed);
    closed = false;
    EXPECT_EQ(CPlDPolygon::Clip(Square(), Polygon({{4, 4}, {4, 6}, {6, 6}, {6, 4}}, 1), closed).Count(), 10);
    EXPECT_TRUE(closed);
}

TEST(PolygonClip, NeitherInputChangesAndAnEmptyCutterLeavesA)
{
    CPlDPolygon a = Square();
    a.Flags = {false, true, false, false};
    const CPlDPolygon b = Polygon({{8, 2}, {8, 8}, {12, 8}, {12, 2}}, 1);
    const CPlDPolygon before = a;
    (void)CPlDPolygon::Clip(a, b);
    EXPECT_EQ(a.ToText(), before.ToText());
    EXPECT_EQ(b.Points.size(), 4u);
    ExpectPoints(CPlDPolygon::Clip(a, CPlDPolygon()), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

}  // namespace
