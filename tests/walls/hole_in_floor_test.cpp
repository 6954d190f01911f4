#include "walls/hole_in_floor.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"

namespace {

CPlHoleInFloor Shape(int kind, double x, double y, double width, double depth, double angle)
{
    CPlHoleInFloor hole;
    hole.kind = kind;
    hole.position = CPlDPoint(x, y);
    hole.width = width;
    hole.depth = depth;
    hole.angle = angle;
    return hole;
}

CPlHoleInFloor PolygonHole(std::initializer_list<CPlDPoint> points)
{
    CPlHoleInFloor hole;
    hole.kind = kPlHolePolygon;
    hole.polygon.Points = points;
    return hole;
}

TEST(HoleInFloorText, RectangleRoundTrips)
{
    const CPlStringW text(u"Rectangle|100|50|80|60|0|");
    CPlHoleInFloor hole;
    hole.FromText(text);
    EXPECT_EQ(hole.kind, kPlHoleRectangle);
    EXPECT_EQ(hole.position.x, 100);
    EXPECT_EQ(hole.position.y, 50);
    EXPECT_EQ(hole.width, 80);
    EXPECT_EQ(hole.depth, 60);
    EXPECT_EQ(hole.angle, 0);
    EXPECT_EQ(hole.ToText(), text);
}

TEST(HoleInFloorText, KeywordsNameTheShape)
{
    struct Row {
        const char16_t* text;
        int kind;
    };
    const Row rows[] = {
        {u"Ellipse|1|2|3|4|5|", kPlHoleEllipse},     {u"Circle|1|2|3|4|5|", 1}, {u"PageArea|1|2|3|4|5|", 21},
        {u"ellipse|1|2|3|4|5|", kPlHoleRectangle},  // case matters
        {u"Stairwell|1|2|3|4|5|", kPlHoleRectangle},
    };
    for (const Row& row : rows) {
        CPlHoleInFloor hole;
        hole.kind = 5;
        hole.FromText(CPlStringW(row.text));
        EXPECT_EQ(hole.kind, row.kind) << WideToUtf8(CPlStringW(row.text));
    }
    EXPECT_EQ(HoleKindKeyword(99), CPlStringW(u"Rectangle"));
    EXPECT_EQ(HoleKindKeyword(-1), CPlStringW(u"Rectangle"));
    EXPECT_EQ(HoleKindKeyword(kPlHoleEllipse), CPlStringW(u"Ellipse"));
}

TEST(HoleInFloorText, NumbersThatAreNotReadKeepTheirValues)
{
    CPlHoleInFloor hole = Shape(kPlHoleRectangle, 1, 2, 3, 4, 5);
    hole.FromText(CPlStringW(u"Ellipse|10|20|"));
    EXPECT_EQ(hole.kind, kPlHoleEllipse);
    EXPECT_EQ(hole.position.x, 10);
    EXPECT_EQ(hole.position.y, 20);
    EXPECT_EQ(hole.width, 3);
    EXPECT_EQ(hole.angle, 5);

    // The scan stops at the first field it cannot read.
    hole.FromText(CPlStringW(u"Rectangle|7|x|30|40|50|"));
    EXPECT_EQ(hole.position.x, 7);
    EXPECT_EQ(hole.position.y, 20);
    EXPECT_EQ(hole.width, 3);

    // Non-finite numbers are refused field by field.
    hole.FromText(CPlStringW(u"Rectangle|nan|inf|30|-inf|1e400|"));
    EXPECT_EQ(hole.position.x, 7);
    EXPECT_EQ(hole.position.y, 20);
    EXPECT_EQ(hole.width, 30);
    EXPECT_EQ(hole.depth, 4);
    EXPECT_EQ(hole.angle, 5);
}

TEST(HoleInFloorText, TextWithoutBarChangesNothing)
{
    CPlHoleInFloor hole = Shape(kPlHoleEllipse, 1, 2, 3, 4, 5);
    hole.FromText(CPlStringW(u"Rectangle"));
    EXPECT_EQ(hole.kind, kPlHoleEllipse);
    EXPECT_EQ(hole.width, 3);
}

TEST(HoleInFloorText, PolygonRoundTripsAndReplacesEarlierPoints)
{
    CPlHoleInFloor hole = PolygonHole({{0, 0}, {100, 0}, {100, 50.5}});
    hole.polygon.Orientation = 1;
    const CPlStringW text = hole.ToText();
    EXPECT_EQ(text, CPlStringW(u"Polygon|3|1|0;0;0|100;0;0|100;50.5;0|"));
    CPlHoleInFloor copy = PolygonHole({{5, 5}});
    copy.FromText(text);
    EXPECT_EQ(copy.kind, kPlHolePolygon);
    ASSERT_EQ(copy.polygon.Count(), 3);
    EXPECT_EQ(copy.polygon.Points[2].y, 50.5);
    EXPECT_EQ(copy.ToText(), text);
}

TEST(HoleInFloorText, PolygonPointsThatAreNotFiniteAreDropped)
{
    CPlHoleInFloor hole;
    hole.FromText(CPlStringW(u"Polygon|4|1|0;0;0|nan;5;1|10;0;0|10;10;1|"));
    ASSERT_EQ(hole.polygon.Count(), 3);
    EXPECT_EQ(hole.polygon.Points[1].x, 10);
    ASSERT_EQ(hole.polygon.Flags.size(), 3u);
    EXPECT_TRUE(hole.polygon.Flags[2]);
}

TEST(HoleInFloorGeometry, TurnedRectangleCorners)
{
    CPlHoleInFloor hole = Shape(kPlHoleRectangle, 0, 0, 100, 50, 90);
    CPlDPoint c[4];
    hole.ComputeCorners(c, 1);
    const double expected[4][2] = {{0, 0}, {0, 100}, {-50, 100}, {-50, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(c[i].y, expected[i][1], 1e-9) << i;
    }
    EXPECT_TRUE(hole.Contains(-25, 50, 1));
    EXPECT_FALSE(hole.Contains(25, 50, 1));
    EXPECT_TRUE(hole.Contains(-50, 100, 2));
}

TEST(HoleInFloorGeometry, RectangleHoldsItsCornerButNotItsFarSides)
{
    CPlHoleInFloor hole = Shape(kPlHoleRectangle, 10, 20, 100, 50, 0);
    EXPECT_TRUE(hole.Contains(10, 20, 1));
    EXPECT_TRUE(hole.Contains(109.99, 69.99, 1));
    EXPECT_FALSE(hole.Contains(110, 30, 1));
    EXPECT_FALSE(hole.Contains(50, 70, 1));
    EXPECT_FALSE(hole.Contains(9.99, 30, 1));
}

TEST(HoleInFloorGeometry, OpeningWithoutSizeHoldsNothing)
{
    for (const CPlHoleInFloor& hole : {Shape(kPlHoleRectangle, 0, 0, 0, 50, 0), Shape(kPlHoleEllipse, 0, 0, 100, 0, 0),
                                       Shape(kPlHoleEllipse, 0, 0, -100, 50, 0)}) {
        EXPECT_FALSE(hole.Contains(0, 0, 1));
        EXPECT_FALSE(hole.Contains(-50, 25, 1));
    }
}

TEST(HoleInFloorGeometry, EllipseHoldsOnlyItsInscribedArea)
{
    CPlHoleInFloor hole = Shape(kPlHoleEllipse, 0, 0, 100, 50, 0);
    EXPECT_TRUE(hole.Contains(50, 25, 1));
    EXPECT_TRUE(hole.Contains(99, 25, 1));
    EXPECT_FALSE(hole.Contains(95, 5, 1));
}

TEST(HoleInFloorGeometry, PolygonHoldsItsVertices)
{
    CPlHoleInFloor hole = PolygonHole({{0, 0}, {100, 0}, {0, 100}});
    EXPECT_TRUE(hole.Contains(100, 0, 1));
    EXPECT_TRUE(hole.Contains(20, 20, 1));
    EXPECT_FALSE(hole.Contains(80, 80, 1));
    CPlDPoint c[4];
    hole.ComputeCorners(c, 2);
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[2].x, 200);
    EXPECT_EQ(c[2].y, 200);
    EXPECT_EQ(c[3].y, 200);
}

TEST(HoleInFloorOutline, EllipseStartsAtTheMiddleOfTheFarSideTowardsFallingAngles)
{
    CPlHoleInFloor hole = Shape(kPlHoleEllipse, 0, 0, 100, 50, 0);
    CPlDPolygon outline;
    outline.Flags = {true, true, true, true};
    hole.GetOutlinePolygon(outline);
    ASSERT_EQ(outline.Count(), 128);
    EXPECT_NEAR(outline.Points[0].x, 100, 1e-9);
    EXPECT_NEAR(outline.Points[0].y, 25, 1e-9);
    EXPECT_LT(outline.Points[1].y, 25);
    EXPECT_NEAR(outline.Points[32].x, 50, 1e-9);
    EXPECT_NEAR(outline.Points[32].y, 0, 1e-9);
    EXPECT_EQ(outline.Orientation, 1);
    EXPECT_TRUE(outline.Flags.empty());
    bool negative = false;
    outline.Area(&negative);
    EXPECT_TRUE(negative);
}

TEST(HoleInFloorOutline, RectangleGivesItsCornersInOrder)
{
    CPlHoleInFloor hole = Shape(kPlHoleRectangle, 10, 20, 80, 60, 0);
    CPlDPolygon outline;
    hole.GetOutlinePolygon(outline);
    ASSERT_EQ(outline.Count(), 4);
    EXPECT_EQ(outline.Points[0].x, 10);
    EXPECT_EQ(outline.Points[2].x, 90);
    EXPECT_EQ(outline.Points[2].y, 80);
    bool negative = true;
    outline.Area(&negative);
    EXPECT_FALSE(negative);
    EXPECT_EQ(outline.Orientation, 1);
}

TEST(HoleInFloorOutline, PolygonRunsTowardsFallingAngles)
{
    // Positive shoelace sum: reversed.
    CPlHoleInFloor positive = PolygonHole({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    positive.polygon.Flags = {true, false, false, false};
    positive.polygon.Orientation = 2;
    CPlDPolygon outline;
    positive.GetOutlinePolygon(outline);
    ASSERT_EQ(outline.Count(), 4);
    EXPECT_EQ(outline.Points[0].y, 100);
    EXPECT_EQ(outline.Points[3].x, 0);
    EXPECT_EQ(outline.Points[3].y, 0);
    EXPECT_EQ(outline.Flags, std::vector<bool>({true, false, false, false}));
    EXPECT_EQ(outline.Orientation, 1);
    EXPECT_EQ(positive.polygon.Orientation, 1);

    // Negative: kept.
    CPlHoleInFloor negative = PolygonHole({{0, 100}, {100, 100}, {100, 0}, {0, 0}});
    negative.GetOutlinePolygon(outline);
    EXPECT_EQ(outline.Points[0].y, 100);
    EXPECT_EQ(outline.Points[3].y, 0);
}

TEST(HoleInFloorOutline, OtherShapesHaveNoOutline)
{
    CPlHoleInFloor hole = Shape(1, 0, 0, 100, 100, 0);
    CPlDPolygon outline;
    outline.Points = {{1, 1}};
    hole.GetOutlinePolygon(outline);
    EXPECT_EQ(outline.Count(), 0);
    EXPECT_EQ(outline.Orientation, 1);
    EXPECT_TRUE(hole.Contains(50, 50, 1));
}

TEST(HoleInFloorCache, ScreenCornersMoveWithTheOffsetAndFollowTheZoom)
{
    CPlHoleInFloor hole = Shape(kPlHoleRectangle, 10, 20, 80, 60, 0);
    const SPlWindowPoint* corners = hole.GetScreenCorners(0.5, 0, 2);
    EXPECT_EQ(corners[0].x, 21);
    EXPECT_EQ(corners[2].y, 160);
    EXPECT_EQ(hole.cacheZoom, 2);

    // Same zoom: the zoomed corners are reused (a change behind the cache's back shows
    // that they were not recomputed).
    hole.position.x = 1000;
    corners = hole.GetScreenCorners(100, 0, 2);
    EXPECT_EQ(corners[0].x, 120);
    hole.InvalidateScreenCache();
    corners = hole.GetScreenCorners(100, 0, 2);
    EXPECT_EQ(corners[0].x, 2100);
}

TEST(HoleInFloorCache, ReadingMarksTheCacheStale)
{
    CPlHoleInFloor hole = Shape(kPlHoleRectangle, 10, 20, 80, 60, 0);
    hole.GetScreenCorners(0, 0, 1);
    hole.FromText(CPlStringW(u"Rectangle|30|20|80|60|0|"));
    EXPECT_EQ(hole.GetScreenCorners(0, 0, 1)[0].x, 30);
}

}  // namespace
