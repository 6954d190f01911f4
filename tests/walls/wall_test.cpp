#include "walls/wall.h"

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/options.h"
#include "tests/foundation/string_printers.h"

namespace {

CPlWall MakeWall(double x1, double y1, double x2, double y2, int alignment = kPlWallBodyRight, double thickness = 10,
                 double h1 = 265, double h2 = 265)
{
    CPlWall wall;
    wall.Init();
    wall.Set(x1, y1, x2, y2, alignment, thickness, h1, h2);
    return wall;
}

void ExpectPoint(const CPlDPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(WallRecord, StoredFormWritesTwelveBarredFields)
{
    CPlWall wall = MakeWall(0, 0, 400, 0);
    wall.fillStyle = 3;
    EXPECT_EQ(wall.ToText(), CPlStringA("0|0|400|0|0|10|265|265|-1|-1|0|3|"));
}

TEST(WallRecord, StoredFormKeepsSixDecimalsWhenEightDoNotEndInZero)
{
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyRight, 1.0 / 3);
    wall.fillStyle = 0;
    EXPECT_EQ(wall.ToText(), CPlStringA("0|0|400|0|0|0.333333|265|265|-1|-1|0|0|"));
}

TEST(WallRecord, ReversedEntryIsStoredInEndPointOrderWithEndsExchanged)
{
    CPlWall wall;
    wall.Init();
    wall.rightAppearance = 1;
    wall.leftAppearance = 2;
    wall.Set(400, 0, 0, 0, kPlWallBodyRight, 10, 200, 300);
    ExpectPoint(wall.start, 0, 0);
    ExpectPoint(wall.end, 400, 0);
    EXPECT_EQ(wall.startHeight, 300);
    EXPECT_EQ(wall.endHeight, 200);
    EXPECT_EQ(wall.rightAppearance, 2);
    EXPECT_EQ(wall.leftAppearance, 1);
    EXPECT_EQ(wall.angle, 0);
}

TEST(WallRecord, VerticalWallRunsDownwardsWithLeftNormalTowardsMinusX)
{
    CPlWall wall = MakeWall(0, 100, 0, 0, kPlWallBodyLeft, 10);
    ExpectPoint(wall.start, 0, 0);
    ExpectPoint(wall.end, 0, 100);
    EXPECT_DOUBLE_EQ(wall.angle, 90);
    // The body lies on the left: P0 is one thickness along the left normal (-1, 0).
    ExpectPoint(wall.corners[0], -10, 0);
    ExpectPoint(wall.corners[2], 0, 0);
}

TEST(WallRecord, CoincidingEndsGiveUnitDirectionAlongX)
{
    CPlWall wall = MakeWall(5, 5, 5, 5);
    EXPECT_EQ(wall.dirX, 1);
    EXPECT_EQ(wall.dirY, 0);
    EXPECT_EQ(wall.length, 1);
    EXPECT_EQ(wall.angle, 0);
    EXPECT_EQ(wall.dirXPerLength, 1);
}

TEST(WallRecord, AngleStaysInsideTheHalfTurnOfTheEndPointOrder)
{
    struct Row {
        double x1, y1, x2, y2, angle;
    };
    const Row rows[] = {
        {0, 0, 100, 100, 45}, {0, 0, 100, -100, -45}, {100, 0, 0, 100, -45}, {0, 0, 0, -50, 90}, {0, 0, -100, 0, 0},
    };
    for (const Row& row : rows) {
        CPlWall wall = MakeWall(row.x1, row.y1, row.x2, row.y2);
        EXPECT_NEAR(wall.angle, row.angle, 1e-9) << row.x1 << "," << row.y1 << " " << row.x2 << "," << row.y2;
        EXPECT_TRUE(WallEndsInOrder(wall.start, wall.end));
    }
}

TEST(WallRecord, CornersFollowTheAlignment)
{
    struct Row {
        int alignment;
        double p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y;
    };
    const Row rows[] = {
        {kPlWallBodyRight, 0, 0, 400, 0, 0, -10, 400, -10},
        {kPlWallBodyCentred, 0, 5, 400, 5, 0, -5, 400, -5},
        {kPlWallBodyLeft, 0, 10, 400, 10, 0, 0, 400, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alignment);
        CPlWall wall = MakeWall(0, 0, 400, 0, row.alignment, 10);
        ExpectPoint(wall.corners[0], row.p0x, row.p0y);
        ExpectPoint(wall.corners[1], row.p1x, row.p1y);
        ExpectPoint(wall.corners[2], row.p2x, row.p2y);
        ExpectPoint(wall.corners[3], row.p3x, row.p3y);
    }
}

TEST(WallRecord, UnknownAlignmentKeepsTheCornersItHad)
{
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyCentred, 10);
    wall.alignment = 7;
    wall.end.x = 800;
    wall.UpdateDirection();
    ExpectPoint(wall.corners[1], 400, 5);
    EXPECT_EQ(wall.length, 800);
}

TEST(WallRecord, ShortTextsKeepPresetsForMissingFields)
{
    CPlWall wall;
    wall.Init();
    wall.FromText(CPlStringW(u"0|0|400|0|0|10|265|"));
    EXPECT_EQ(wall.thickness, 10);
    EXPECT_EQ(wall.startHeight, 265);
    EXPECT_EQ(wall.endHeight, 265);
    EXPECT_EQ(wall.rightAppearance, -1);
    EXPECT_EQ(wall.leftAppearance, -1);
    EXPECT_EQ(wall.lineStyle, 0);
    EXPECT_EQ(wall.fillStyle, 0);
    EXPECT_EQ(wall.length, 400);
}

TEST(WallRecord, TextEndingBeforeTheBodyGetsTheDefaultBody)
{
    CPlWall wall;
    wall.Init();
    wall.FromText(CPlStringW(u"0|0|0|300|"));
    EXPECT_EQ(wall.alignment, kPlWallBodyRight);
    EXPECT_EQ(wall.thickness, kPlDefaultWallThickness);
    EXPECT_EQ(wall.startHeight, kPlDefaultWallHeight);
    EXPECT_EQ(wall.endHeight, kPlDefaultWallHeight);
    ExpectPoint(wall.corners[2], 10, 0);
}

TEST(WallRecord, FieldsThatDoNotReadAsFiniteNumbersKeepTheirValues)
{
    CPlWall wall;
    wall.Init();
    wall.FromText(CPlStringW(u"0|nan|400|inf|x|-infinity|1e999|250|0x2|3|1|5|"));
    EXPECT_EQ(wall.start.y, 0);
    EXPECT_EQ(wall.end.y, 0);
    EXPECT_EQ(wall.alignment, kPlWallBodyRight);
    EXPECT_EQ(wall.thickness, kPlDefaultWallThickness);
    EXPECT_EQ(wall.startHeight, kPlDefaultWallHeight);
    EXPECT_EQ(wall.endHeight, 250);
    EXPECT_EQ(wall.rightAppearance, 2);  // "0x" reads as hexadecimal
    EXPECT_EQ(wall.leftAppearance, 3);
    EXPECT_EQ(wall.lineStyle, 1);
    EXPECT_EQ(wall.fillStyle, 5);
    EXPECT_TRUE(std::isfinite(wall.angle));
}

TEST(WallRecord, StoredFormReadsBackToTheSameRecord)
{
    CPlWall wall = MakeWall(12.5, -3.25, 80, 40.125, kPlWallBodyCentred, 12, 250, 280);
    wall.rightAppearance = 4;
    wall.leftAppearance = 0;
    wall.lineStyle = 2;
    wall.fillStyle = 7;
    CPlWall copy;
    copy.Init();
    copy.FromText(CPlStringW(wall.ToText()));
    EXPECT_EQ(copy.ToText(), wall.ToText());
    EXPECT_EQ(copy.angle, wall.angle);
    ExpectPoint(copy.corners[3], wall.corners[3].x, wall.corners[3].y);
}

TEST(WallRecord, TextReadInReverseOrderIsReordered)
{
    CPlWall wall;
    wall.Init();
    wall.FromText(CPlStringW(u"400|0|0|0|0|10|200|300|1|2|0|0|extra|"));
    ExpectPoint(wall.start, 0, 0);
    EXPECT_EQ(wall.startHeight, 300);
    EXPECT_EQ(wall.rightAppearance, 2);
}

TEST(WallRecord, InitTakesFillStyleFromTheSettings)
{
    CPlOptions* options = CPlOptions::GetInstance();
    const int saved = options->DefWallFillStyle;
    options->DefWallFillStyle = 4;
    CPlWall wall;
    wall.Init();
    options->DefWallFillStyle = saved;
    EXPECT_EQ(wall.fillStyle, 4);
    EXPECT_EQ(wall.runKey, 0);
    EXPECT_TRUE(std::isnan(wall.joinCut[0]));
}

TEST(WallRecord, DisplayTextListsBothEnds)
{
    CPlWall wall = MakeWall(0, 12.5, 400, 0);
    EXPECT_EQ(wall.GetDisplayText(), CPlStringW(u"[0; 12.5] -> [400; 0]"));
}

TEST(WallDistances, DistanceToRoundsToTenThousandthsOfTheNearerFace)
{
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyRight, 10);
    double t = -1;
    EXPECT_EQ(wall.DistanceTo(100, 0.00003, t), 0);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_EQ(wall.DistanceTo(100, 0.00007, t), 1);
    // Right face (y = -10) is nearer.
    EXPECT_EQ(wall.DistanceTo(300, -12, t), 20000);
    EXPECT_DOUBLE_EQ(t, 0.75);
}

TEST(WallDistances, EqualFaceDistancesGiveTheRightFacePosition)
{
    // Faces at y = 5 and y = -5, the right one shifted along the wall (corners of a record
    // read with an unknown alignment stay as they were), so the two positions differ.
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyCentred, 10);
    wall.alignment = 9;
    wall.corners[2] = CPlDPoint(100, -5);
    wall.corners[3] = CPlDPoint(500, -5);
    double t = -1;
    EXPECT_EQ(wall.DistanceTo(200, 0, t), 50000);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_EQ(wall.DistanceTo(200, 1, t), 40000);
    EXPECT_DOUBLE_EQ(t, 0.5);
}

TEST(WallDistances, DistanceToEdgeClampsBeyondTheEnds)
{
    CPlWall wall = MakeWall(0, 0, 400, 0);
    double t = 0;
    EXPECT_DOUBLE_EQ(wall.DistanceToEdge(wall.start, wall.end, -3, 4, t), 5);
    EXPECT_EQ(t, 0);
    EXPECT_DOUBLE_EQ(wall.DistanceToEdge(wall.start, wall.end, 406, -8, t), 10);
    EXPECT_EQ(t, 1);
    EXPECT_DOUBLE_EQ(wall.DistanceToEdge(wall.start, wall.end, 100, -8, t), 8);
    EXPECT_DOUBLE_EQ(t, 0.25);
}

TEST(WallDistances, ProjectionOnALineIsRoundedToHundredThousandths)
{
    double t = 0;
    double s = 0;
    const CPlDPoint p = ProjectPointOnLine(CPlDPoint(0, 0), CPlDPoint(300, 0), 100.0000041, 7, &t, &s);
    EXPECT_DOUBLE_EQ(p.x, 100.0);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(t, 100.0000041 / 300, 1e-12);
    EXPECT_NEAR(s, 100.0000041, 1e-9);
    // Unclamped beyond the end.
    ProjectPointOnLine(CPlDPoint(0, 0), CPlDPoint(0, 10), 0, 25, &t, nullptr);
    EXPECT_DOUBLE_EQ(t, 2.5);
    // A point line runs one unit along x.
    const CPlDPoint q = ProjectPointOnLine(CPlDPoint(2, 2), CPlDPoint(2, 2), 5, 9, &t, nullptr);
    EXPECT_DOUBLE_EQ(t, 3);
    EXPECT_DOUBLE_EQ(q.x, 2);
}

TEST(WallHeights, HeightIsLinearAlongTheAxis)
{
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyRight, 10, 200, 300);
    EXPECT_DOUBLE_EQ(wall.HeightAt(200, 0), 250);
    EXPECT_EQ(wall.HeightAt(0, 0), 200);
    EXPECT_EQ(wall.HeightAt(400, 0), 300);
    EXPECT_DOUBLE_EQ(wall.HeightAt(800, 0), 400);
    EXPECT_EQ(wall.MaxHeight(), 300);
}

}  // namespace
