#include "foundation/polygon.h"

#include <clocale>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"

namespace {

CPlDPolygon Polygon(std::initializer_list<CPlDPoint> points, std::vector<bool> flags = {}, int orientation = 0)
{
    CPlDPolygon polygon;
    polygon.Points = points;
    polygon.Flags = std::move(flags);
    polygon.Orientation = orientation;
    return polygon;
}

CPlDPolygon Square()
{
    return Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// The square whose edge 0 is curved between straight neighbours: the control points lie
// 5 beyond its ends, at (0,-5) and (10,-5), so the curve y(t) = -15 t (1 - t) bulges
// to -3.75 at its middle.
CPlDPolygon SquareWithCurvedTop()
{
    return Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {true, false, false, false});
}

void ExpectPoints(const CPlDPolygon& polygon, std::initializer_list<CPlDPoint> expected)
{
    ASSERT_EQ(polygon.Points.size(), expected.size());
    size_t i = 0;
    for (const CPlDPoint& p : expected) {
        EXPECT_NEAR(polygon.Points[i].x, p.x, 1e-12) << "point " << i;
        EXPECT_NEAR(polygon.Points[i].y, p.y, 1e-12) << "point " << i;
        ++i;
    }
}

TEST(Polygon, AreaReportsTheSignOfTheShoelaceSum)
{
    bool negative = true;
    EXPECT_EQ(Square().Area(&negative), 100);
    EXPECT_FALSE(negative);
    EXPECT_EQ(Polygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}}).Area(&negative), 100);
    EXPECT_TRUE(negative);
    EXPECT_EQ(Polygon({{0, 0}, {3, 0}, {0, 4}}).Area(), 6);

    bool untouched = true;
    EXPECT_EQ(Polygon({{0, 0}, {10, 10}}).Area(&untouched), 0);
    EXPECT_TRUE(untouched);
}

TEST(Polygon, MeasuresTakeEveryEdgeAsStraight)
{
    const CPlDPolygon curved = SquareWithCurvedTop();
    EXPECT_EQ(curved.Area(), 100);
    EXPECT_EQ(curved.Perimeter(), 40);
    EXPECT_EQ(Polygon({{0, 0}, {3, 0}, {0, 4}}).Perimeter(), 12);  // the closing edge counts
    EXPECT_EQ(Polygon({{0, 0}, {10, 0}}).Perimeter(), 0);
}

TEST(Polygon, CentroidIsTheSameForBothDirections)
{
    for (const CPlDPolygon& polygon : {Square(), Polygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}})}) {
        const CPlDPoint c = polygon.Centroid();
        EXPECT_DOUBLE_EQ(c.x, 5);
        EXPECT_DOUBLE_EQ(c.y, 5);
    }
    const CPlDPoint c = Polygon({{0, 0}, {6, 0}, {0, 6}}).Centroid();
    EXPECT_DOUBLE_EQ(c.x, 2);
    EXPECT_DOUBLE_EQ(c.y, 2);
    // No area: the origin.
    const CPlDPoint flat = Polygon({{1, 1}, {2, 2}, {3, 3}}).Centroid();
    EXPECT_EQ(flat.x, 0);
    EXPECT_EQ(flat.y, 0);
}

TEST(Polygon, BoundingBoxOfNoPointsIsInverted)
{
    const CPlDRect empty = CPlDPolygon().BoundingBox();
    EXPECT_EQ(empty.left, 16777215);
    EXPECT_EQ(empty.top, 16777215);
    EXPECT_EQ(empty.right, -16777215);
    EXPECT_EQ(empty.bottom, -16777215);
    const CPlDRect box = Polygon({{3, -2}, {-1, 5}, {7, 4}}).BoundingBox();
    EXPECT_EQ(box.left, -1);
    EXPECT_EQ(box.top, -2);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 5);
}

TEST(Polygon, CurveBoundingBoxTakesInTheCurvesSamples)
{
    const CPlDPolygon curved = SquareWithCurvedTop();
    EXPECT_EQ(curved.BoundingBox().top, 0);
    EXPECT_DOUBLE_EQ(curved.CurveBoundingBox().top, -3.75);
    EXPECT_EQ(curved.CurveBoundingBox().bottom, 10);
    // More flags than points still count; fewer do not.
    CPlDPolygon extra = curved;
    extra.Flags.push_back(true);
    EXPECT_DOUBLE_EQ(extra.CurveBoundingBox().top, -3.75);
    CPlDPolygon fewer = curved;
    fewer.Flags.pop_back();
    EXPECT_EQ(fewer.CurveBoundingBox().top, 0);
}

TEST(Polygon, TransformsKeepFlagsAndOrientation)
{
    CPlDPolygon p = Polygon({{10, 10}, {20, 10}, {10, 20}}, {true, false, true}, 2);
    p.Translate(5, -5);
    ExpectPoints(p, {{15, 5}, {25, 5}, {15, 15}});
    p.Scale(2, 0.5);
    ExpectPoints(p, {{30, 2.5}, {50, 2.5}, {30, 7.5}});
    EXPECT_EQ(p.Flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p.Orientation, 2);
}

TEST(Polygon, RotateTurnsAboutTheBoxesMinimumCorner)
{
    CPlDPolygon p = Polygon({{10, 10}, {20, 10}, {10, 20}}, {}, 1);
    p.Rotate(90);
    ExpectPoints(p, {{10, 10}, {10, 20}, {0, 10}});
    EXPECT_EQ(p.Orientation, 1);
    // The pivot is the smallest x and the smallest y, not a vertex.
    CPlDPolygon q = Polygon({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    q.Rotate(180);
    ExpectPoints(q, {{-5, 0}, {-10, -5}, {-5, -10}, {0, -5}});
}

TEST(Polygon, MirrorFlipsInsideTheBoxAndSwapsTheOrientation)
{
    CPlDPolygon p = Polygon({{10, 10}, {20, 10}, {10, 20}}, {true, false, false}, 2);
    p.Mirror(true);
    ExpectPoints(p, {{20, 10}, {10, 10}, {20, 20}});
    EXPECT_EQ(p.Orientation, 1);
    EXPECT_EQ(p.Flags, (std::vector<bool>{true, false, false}));
    p.Mirror(false);
    ExpectPoints(p, {{20, 20}, {10, 20}, {20, 10}});
    EXPECT_EQ(p.Orientation, 2);

    CPlDPolygon undetermined = Polygon({{0, 0}, {4, 0}, {0, 4}});
    undetermined.Mirror(true);
    EXPECT_EQ(undetermined.Orientation, 0);
}

TEST(Polygon, MirrorOfAFlatOrTinyPolygonDoesNothing)
{
    for (CPlDPolygon p : {Polygon({{0, 5}, {4, 5}, {9, 5}}, {}, 2), Polygon({{0, 0}, {4, 4}}, {}, 2)}) {
        const std::vector<CPlDPoint> before = p.Points;
        p.Mirror(true);
        p.Mirror(false);
        ASSERT_EQ(p.Points.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(p.Points[i].x, before[i].x);
        EXPECT_EQ(p.Orientation, 2);
    }
}

TEST(Polygon, ContainsOnTheSquare)
{
    const CPlDPolygon square = Square();
    const struct Row {
        CPlDPoint p;
        bool inside;
        const char* why;
    } rows[] = {
        {{5, 5}, true, "centre"},
        {{0, 5}, false, "left edge: crossings at the ray's start and at the right edge"},
        {{10, 5}, true, "right edge: one crossing at the ray's start"},
        {{15, 5}, false, "outside the box"},
        {{5, -1}, false, "above"},
        {{9.9999999, 0.5}, true, "just inside"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(square.Contains(row.p), row.inside) << row.why;
    EXPECT_FALSE(Polygon({{0, 0}, {10, 10}}).Contains({5, 5}));
}

TEST(Polygon, ContainsCountsARayThroughAVertexOnce)
{
    // The ray from the centre passes exactly through the vertex (10, 5).
    const CPlDPolygon diamond = Polygon({{0, 5}, {5, 0}, {10, 5}, {5, 10}});
    EXPECT_TRUE(diamond.Contains({5, 5}));
    EXPECT_TRUE(diamond.Contains({2, 5}));
    EXPECT_TRUE(Polygon({{5, 10}, {10, 5}, {5, 0}, {0, 5}}).Contains({5, 5}));
    // A vertex that the outline only touches counts twice or not at all: the notch
    // (8,10)-(6,5)-(4,10) reaches up to the ray from (2, 5).
    const CPlDPolygon notched = Polygon({{0, 0}, {12, 0}, {12, 10}, {8, 10}, {6, 5}, {4, 10}, {0, 10}});
    EXPECT_TRUE(notched.Contains({2, 5}));
    EXPECT_FALSE(notched.Contains({6, 8}));
    const CPlDPolygon peak = Polygon({{0, 0}, {10, 0}, {5, 5}});
    EXPECT_FALSE(peak.Contains({2, 5}));
    EXPECT_TRUE(peak.Contains({5, 2}));
}

TEST(Polygon, ContainsFollowsCurvedEdges)
{
    const CPlDPolygon curved = SquareWithCurvedTop();
    EXPECT_TRUE(curved.Contains({5, -2}));  // inside the bulge
    EXPECT_FALSE(Square().Contains({5, -2}));
    EXPECT_FALSE(curved.Contains({5, -3.9}));  // beyond the curve's box
    EXPECT_TRUE(curved.Contains({5, 5}));
    // Flags that do not match the points are ignored.
    CPlDPolygon mismatched = curved;
    mismatched.Flags.push_back(false);
    EXPECT_FALSE(mismatched.Contains({5, -2}));
}

TEST(Polygon, ContainsOrVertexAcceptsTheVerticesWithinTheTolerance)
{
    const CPlDPolygon square = Square();
    EXPECT_FALSE(square.Contains({0, 0}));
    EXPECT_TRUE(square.ContainsOrVertex({0, 0}));
    EXPECT_TRUE(square.ContainsOrVertex({0.00000009, -0.00000009}));
    EXPECT_FALSE(square.ContainsOrVertex({0.0000001, 0}));
    EXPECT_TRUE(square.ContainsOrVertex({5, 5}));
}

TEST(Polygon, FindNearestEdgeNeedsTheFootInsideTheEdge)
{
    const CPlDPolygon square = Square();
    const struct Row {
        CPlDPoint p;
        double maxDistance;
        int edge;
    } rows[] = {
        {{5, 1}, 2, 0},    {{9, 5}, 2, 1}, {{5, 11}, 2, 2}, {{-1.5, 5}, 2, 3}, {{5, 3}, 2, -1},  // too far
        {{5, 3}, 3, 0},  // the maximum is inclusive
        {{11, -1}, 5, -1},  // near a convex corner: no foot on either edge
        {{5, 5}, 10, 0},  // equal distances: the first edge stays
        {{0, 0}, 10, -1},  // on a vertex: parameters 0 and 1 are outside
    };
    for (const Row& row : rows) {
        int edge = 99;
        EXPECT_EQ(square.FindNearestEdge(row.p, row.maxDistance, &edge), row.edge >= 0);
        EXPECT_EQ(edge, row.edge) << row.p.x << ", " << row.p.y;
    }
    EXPECT_TRUE(square.FindNearestEdge({5, 1}, 2));
    // A straight edge of no length never qualifies.
    int edge = 99;
    EXPECT_TRUE(Polygon({{0, 0}, {0, 0}, {10, 0}, {10, 10}}).FindNearestEdge({5, 1}, 2, &edge));
    EXPECT_EQ(edge, 1);
}

TEST(Polygon, FindNearestEdgeMeasuresCurvesAlongTheirChords)
{
    const CPlDPolygon curved = SquareWithCurvedTop();
    int edge = 99;
    EXPECT_TRUE(curved.FindNearestEdge({5, -3.75}, 0.01, &edge));
    EXPECT_EQ(edge, 0);
    EXPECT_FALSE(Square().FindNearestEdge({5, -3.75}, 1, &edge));
    EXPECT_EQ(edge, -1);
    // The last sixth of the curve is not measured: only the chords up to 5/6 count, so a
    // point on the curve next to its end is about 2 away from them.
    EXPECT_FALSE(curved.FindNearestEdge(curved.PointOnEdge(0, 0.99), 0.2, &edge));
    EXPECT_TRUE(curved.FindNearestEdge(curved.PointOnEdge(0, 0.75), 0.2, &edge));
}

TEST(Polygon, PointOnEdgeFollowsStraightAndCurvedEdges)
{
    const CPlDPoint straight = Square().PointOnEdge(3, 0.25);
    EXPECT_DOUBLE_EQ(straight.x, 0);
    EXPECT_DOUBLE_EQ(straight.y, 7.5);
    const CPlDPoint curve = SquareWithCurvedTop().PointOnEdge(0, 0.5);
    EXPECT_DOUBLE_EQ(curve.x, 5);
    EXPECT_DOUBLE_EQ(curve.y, -3.75);
    const CPlDPoint last = SquareWithCurvedTop().PointOnEdge(3, 0.5);  // closing edge
    EXPECT_DOUBLE_EQ(last.x, 0);
    EXPECT_DOUBLE_EQ(last.y, 5);
}

TEST(Polygon, RemoveDuplicatePointsKeepsTheLastOfARun)
{
    const CPlDPoint a(0, 0), a2(0.00000005, 0), b(10, 0), c(10, 10);
    CPlDPolygon p = Polygon({a, a2, b, c}, {true, false, true, false}, 1);
    EXPECT_TRUE(p.RemoveDuplicatePoints());
    ExpectPoints(p, {a2, b, c});
    EXPECT_EQ(p.Flags, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(p.Orientation, 1);

    CPlDPolygon closed = Polygon({a, b, c, a});
    EXPECT_TRUE(closed.RemoveDuplicatePoints());
    ExpectPoints(closed, {a, b, c});  // the closing repeat goes
    EXPECT_TRUE(closed.Flags.empty());

    CPlDPolygon mismatched = Polygon({a, b, b, c}, {true});
    EXPECT_TRUE(mismatched.RemoveDuplicatePoints());
    ExpectPoints(mismatched, {a, b, c});
    EXPECT_TRUE(mismatched.Flags.empty());

    CPlDPolygon same = Polygon({a, a, a2});
    EXPECT_FALSE(same.RemoveDuplicatePoints());
    EXPECT_TRUE(same.Points.empty());

    CPlDPolygon triangle = Polygon({a, b, b});
    EXPECT_FALSE(triangle.RemoveDuplicatePoints());
    EXPECT_EQ(triangle.Points.size(), 2u);
}

TEST(Polygon, ClearResetsEverything)
{
    CPlDPolygon p = Polygon({{1, 2}, {3, 4}}, {true, false}, 2);
    p.Clear();
    EXPECT_TRUE(p.Points.empty());
    EXPECT_TRUE(p.Flags.empty());
    EXPECT_EQ(p.Orientation, 0);
}

TEST(PolygonText, ToTextWritesCountOrientationAndPoints)
{
    EXPECT_EQ(Polygon({{0, 0}, {100, 0}, {100, 200}, {0, 200}}, {false, false, true, false}, 2).ToText(),
              u"4|2|0;0;0|100;0;0|100;200;1|0;200;0|");
    // A point without a flag writes 0; coordinates take the stored-number form.
    EXPECT_EQ(Polygon({{1.5, -2.25}, {0.123456789, 3}, {1e-9, 7}}, {true, true}, 1).ToText(),
              u"3|1|1.5;-2.25;1|0.123457;3;1|0;7;0|");
    EXPECT_EQ(CPlDPolygon().ToText(), u"0|0|");
}

TEST(PolygonText, FromTextReadsPointTokens)
{
    const struct Row {
        const char16_t* text;
        bool result;
        int orientation;
        std::vector<CPlDPoint> points;
        std::vector<bool> flags;
    } rows[] = {
        {u"3|1|0;0;0|10;0;0|", true, 1, {{0, 0}, {10, 0}}, {false, false}},
        {u"2|0|0;0|5;5;0|", true, 0, {{5, 5}}, {false}},  // the first lacks its flag
        {u"0|2|", false, 2, {}, {}},
        {u"1|x|1.5;-2;7", true, 0, {{1.5, -2}}, {true}},
        {u"1|2|a;b;c||3;4;-1|", true, 2, {{3, 4}}, {false}},
        {u"9", false, 0, {}, {}},
        // Points whose numbers are no finite numbers or do not fit are passed over.
        {u"4|0|nan;1;0|1;inf;0|1e999;2;0|2;3;99999999999|6;7;1|", true, 0, {{6, 7}}, {true}},
        {u"1|0|1e-999;-1e-999;0|", true, 0, {{0, 0}}, {false}},
    };
    for (const Row& row : rows) {
        CPlDPolygon p;
        EXPECT_EQ(p.FromText(row.text), row.result) << WideToUtf8(row.text);
        EXPECT_EQ(p.Orientation, row.orientation) << WideToUtf8(row.text);
        ASSERT_EQ(p.Points.size(), row.points.size()) << WideToUtf8(row.text);
        for (size_t i = 0; i < row.points.size(); ++i) {
            EXPECT_EQ(p.Points[i].x, row.points[i].x);
            EXPECT_EQ(p.Points[i].y, row.points[i].y);
        }
        EXPECT_EQ(p.Flags, row.flags) << WideToUtf8(row.text);
    }
}

TEST(PolygonText, FromTextOfAnEmptyTextChangesNothing)
{
    CPlDPolygon p = Polygon({{1, 1}}, {true}, 2);
    EXPECT_FALSE(p.FromText(u""));
    EXPECT_EQ(p.Points.size(), 1u);
    EXPECT_EQ(p.Orientation, 2);
}

TEST(PolygonText, FromTextAppendsToWhatThePolygonHolds)
{
    CPlDPolygon p = Polygon({{1, 1}}, {true}, 2);
    EXPECT_TRUE(p.FromText(u"1|1|5;6;0|"));
    ExpectPoints(p, {{1, 1}, {5, 6}});
    EXPECT_EQ(p.Flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(p.Orientation, 1);
}

TEST(PolygonText, FromTextDoesNotTrustTheCount)
{
    CPlDPolygon p;
    EXPECT_TRUE(p.FromText(u"2000000000|1|1;2;0|"));
    EXPECT_EQ(p.Points.size(), 1u);
    EXPECT_LT(p.Points.capacity(), 1000u);
    CPlDPolygon negative;
    EXPECT_TRUE(negative.FromText(u"-5|1|1;2;0|3;4;1|"));
    EXPECT_EQ(negative.Points.size(), 2u);
}

TEST(PolygonText, TextRoundTrips)
{
    const CPlDPolygon original = Polygon({{-12.5, 3.25}, {1000000, 0.5}, {7, -0.125}}, {false, true, false}, 1);
    CPlDPolygon copy;
    ASSERT_TRUE(copy.FromText(original.ToText()));
    EXPECT_EQ(copy.ToText(), original.ToText());
    EXPECT_EQ(copy.Flags, original.Flags);
    EXPECT_EQ(copy.Orientation, 1);
}

TEST(PolygonText, TextKeepsThePointUnderAGermanLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing: run ./mirvale's set-up";
    CPlDPolygon p;
    const bool read = p.FromText(u"1|2|1.5;-2.25;1|");
    const CPlStringW text = p.ToText();
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(read);
    ExpectPoints(p, {{1.5, -2.25}});
    EXPECT_EQ(text, u"1|2|1.5;-2.25;1|");
}

}  // namespace
