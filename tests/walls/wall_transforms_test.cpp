#include "walls/wall_transforms.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "walls/hole_in_floor.h"
#include "walls/room_walls.h"
#include "walls/wall.h"

namespace {

CPlWall MakeWall(double x1, double y1, double x2, double y2, int alignment = kPlWallBodyRight, double thickness = 10,
                 double h1 = 265, double h2 = 265)
{
    CPlWall wall;
    wall.Init();
    wall.rightAppearance = 1;
    wall.leftAppearance = 2;
    wall.Set(x1, y1, x2, y2, alignment, thickness, h1, h2);
    return wall;
}

CPlDPoint Mid(const CPlDPoint& a, const CPlDPoint& b)
{
    return CPlDPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

bool Near(const CPlDPoint& a, const CPlDPoint& b)
{
    return std::fabs(a.x - b.x) < 0.02 && std::fabs(a.y - b.y) < 0.02;
}

// The transformed wall is the image of the original: the body lies where the body went,
// and each physical face keeps its appearance.
void ExpectImageOf(const CPlWall& before, const CPlWall& after, const std::function<CPlDPoint(const CPlDPoint&)>& map)
{
    const CPlDPoint body =
        map(Mid(Mid(before.corners[0], before.corners[3]), Mid(before.corners[1], before.corners[2])));
    const CPlDPoint bodyAfter = Mid(Mid(after.corners[0], after.corners[3]), Mid(after.corners[1], after.corners[2]));
    EXPECT_TRUE(Near(body, bodyAfter)) << "body at " << bodyAfter.x << "," << bodyAfter.y << " expected " << body.x
                                       << "," << body.y;

    const CPlDPoint left = map(Mid(before.corners[0], before.corners[1]));
    const CPlDPoint right = map(Mid(before.corners[2], before.corners[3]));
    const CPlDPoint leftAfter = Mid(after.corners[0], after.corners[1]);
    const CPlDPoint rightAfter = Mid(after.corners[2], after.corners[3]);
    if (Near(left, leftAfter)) {
        EXPECT_TRUE(Near(right, rightAfter));
        EXPECT_EQ(after.leftAppearance, before.leftAppearance);
        EXPECT_EQ(after.rightAppearance, before.rightAppearance);
    } else {
        EXPECT_TRUE(Near(left, rightAfter));
        EXPECT_TRUE(Near(right, leftAfter));
        EXPECT_EQ(after.rightAppearance, before.leftAppearance);
        EXPECT_EQ(after.leftAppearance, before.rightAppearance);
    }
}

TEST(WallTransforms, HalfTurnExchangesTheEndsAndKeepsTheBodyInPlace)
{
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyRight, 10, 200, 300);
    wall.Rotate(180);
    EXPECT_EQ(wall.start.x, -400);
    EXPECT_EQ(wall.start.y, 0);
    EXPECT_EQ(wall.end.x, 0);
    EXPECT_EQ(wall.end.y, 0);
    EXPECT_EQ(wall.alignment, kPlWallBodyLeft);
    EXPECT_EQ(wall.startHeight, 300);
    EXPECT_EQ(wall.endHeight, 200);
    EXPECT_EQ(wall.rightAppearance, 2);
    EXPECT_EQ(wall.leftAppearance, 1);
}

TEST(WallTransforms, QuarterTurnGivesExactCoordinates)
{
    CPlWall wall = MakeWall(0, 0, 400, 0);
    wall.Rotate(90);
    EXPECT_EQ(wall.start.x, 0);
    EXPECT_EQ(wall.start.y, 0);
    EXPECT_EQ(wall.end.x, 0);
    EXPECT_EQ(wall.end.y, 400);
    EXPECT_EQ(wall.alignment, kPlWallBodyRight);
    EXPECT_FALSE(std::signbit(wall.end.x));
}

TEST(WallTransforms, EveryTurnKeepsTheBodyAndTheFaces)
{
    const CPlWall walls[] = {
        MakeWall(0, 0, 400, 0, kPlWallBodyRight),       MakeWall(0, 0, 400, 0, kPlWallBodyLeft),
        MakeWall(0, 0, 0, 300, kPlWallBodyRight),       MakeWall(-50, 20, 150, 259.81, kPlWallBodyLeft),
        MakeWall(10, 10, 210, -90, kPlWallBodyCentred),
    };
    for (const CPlWall& before : walls) {
        for (int degrees : {90, -90, 180, -180, 270, -270, 30, 45, 135, -45, 360}) {
            SCOPED_TRACE(testing::Message() << before.ToText() << " by " << degrees);
            CPlWall after = before;
            after.Rotate(degrees);
            const double r = degrees * M_PI / 180;
            ExpectImageOf(before, after, [r](const CPlDPoint& p) {
                return CPlDPoint(p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r));
            });
            EXPECT_TRUE(WallEndsInOrder(after.start, after.end));
        }
    }
}

TEST(WallTransforms, MirrorsGiveTheMirrorImage)
{
    struct Row {
        double x1, y1, x2, y2;
        int alignment;
        bool vertical;
        double ex1, ey1, ex2, ey2;
        int expectedAlignment;
    };
    const Row rows[] = {
        {0, 0, 0, 300, kPlWallBodyRight, false, 0, 0, 0, 300, kPlWallBodyLeft},
        {0, 0, 400, 0, kPlWallBodyRight, true, 0, 0, 400, 0, kPlWallBodyLeft},
        {0, 0, 150, 259.81, kPlWallBodyRight, false, -150, 259.81, 0, 0, kPlWallBodyRight},
        {0, 0, 400, 0, kPlWallBodyRight, false, -400, 0, 0, 0, kPlWallBodyRight},
        {0, 0, 150, 259.81, kPlWallBodyCentred, true, 0, 0, 150, -259.81, kPlWallBodyCentred},
    };
    for (const Row& row : rows) {
        CPlWall before = MakeWall(row.x1, row.y1, row.x2, row.y2, row.alignment);
        SCOPED_TRACE(testing::Message() << before.ToText() << (row.vertical ? " top-bottom" : " left-right"));
        CPlWall after = before;
        after.Mirror(row.vertical);
        EXPECT_EQ(after.start.x, row.ex1);
        EXPECT_EQ(after.start.y, row.ey1);
        EXPECT_EQ(after.end.x, row.ex2);
        EXPECT_EQ(after.end.y, row.ey2);
        EXPECT_EQ(after.alignment, row.expectedAlignment);
        const bool vertical = row.vertical;
        ExpectImageOf(before, after, [vertical](const CPlDPoint& p) {
            return vertical ? CPlDPoint(p.x, -p.y) : CPlDPoint(-p.x, p.y);
        });
    }
}

TEST(WallTransforms, MirroredZeroStaysAPlainZero)
{
    CPlWall wall = MakeWall(0, 0, 0, 300);
    wall.fillStyle = 0;
    wall.Mirror(false);
    EXPECT_EQ(wall.ToText(), CPlStringA("0|0|0|300|2|10|265|265|2|1|0|0|"));
}

TEST(WallTransforms, ScaleTakesTheThicknessFromTheXFactor)
{
    CPlWall wall = MakeWall(0, 0, 400, 0, kPlWallBodyRight, 10, 250, 260);
    CPlWall wider = wall;
    wider.Scale(2, 1, 1);
    EXPECT_EQ(wider.thickness, 20);
    EXPECT_EQ(wider.end.x, 800);
    CPlWall deeper = wall;
    deeper.Scale(1, 2, 1);
    EXPECT_EQ(deeper.thickness, 10);
    CPlWall odd = wall;
    odd.Scale(1.0 / 3, 1.0 / 3, 1.0 / 3);
    EXPECT_DOUBLE_EQ(odd.end.x, 133.33);
    EXPECT_DOUBLE_EQ(odd.thickness, 3.33);
    EXPECT_DOUBLE_EQ(odd.startHeight, 83.33);
    EXPECT_DOUBLE_EQ(odd.endHeight, 86.67);
    EXPECT_DOUBLE_EQ(odd.corners[2].y, -3.33);
}

TEST(WallTransforms, TranslateRoundsToHundredths)
{
    CPlWall wall = MakeWall(0, 0, 400, 0);
    wall.Translate(0.006, -12.3449);
    EXPECT_DOUBLE_EQ(wall.start.x, 0.01);
    EXPECT_DOUBLE_EQ(wall.start.y, -12.34);
    EXPECT_DOUBLE_EQ(wall.end.x, 400.01);
    EXPECT_DOUBLE_EQ(wall.corners[1].x, 400.01);
}

TEST(HoleTransforms, MirrorPutsTheFarCornerAtTheMirroredNearCorner)
{
    CPlHoleInFloor hole;
    hole.position = CPlDPoint(100, 50);
    hole.width = 80;
    hole.depth = 60;
    CPlHoleInFloor flipped = hole;
    flipped.Mirror(true);
    EXPECT_EQ(flipped.position.x, 100);
    EXPECT_EQ(flipped.position.y, -110);
    EXPECT_TRUE(flipped.Contains(140, -80, 1));
    EXPECT_FALSE(flipped.Contains(140, -40, 1));
    CPlHoleInFloor mirrored = hole;
    mirrored.Mirror(false);
    EXPECT_EQ(mirrored.position.x, -180);
    EXPECT_EQ(mirrored.position.y, 50);
}

TEST(HoleTransforms, PolygonMirrorExchangesTheOrientationRoles)
{
    CPlHoleInFloor hole;
    hole.kind = kPlHolePolygon;
    hole.polygon.Points = {{0, 0}, {100, 0}, {0, 50}};
    hole.polygon.Orientation = 1;
    hole.Mirror(false);
    EXPECT_EQ(hole.polygon.Points[1].x, -100);
    EXPECT_EQ(hole.polygon.Orientation, 2);
    hole.Mirror(true);
    EXPECT_EQ(hole.polygon.Points[2].y, -50);
    EXPECT_EQ(hole.polygon.Orientation, 1);
}

TEST(HoleTransforms, PolygonTurnsWithTheWallsAboutTheOrigin)
{
    CPlRoomWalls room;
    room.MakeRectangle(400, 300, 10, 265);
    CPlHoleInFloor hole;
    hole.kind = kPlHolePolygon;
    hole.polygon.Points = {{100, 100}, {200, 100}, {150, 200}};
    room.holes.push_back(hole);
    for (CPlWall& wall : room.walls)
        wall.Rotate(90);
    room.holes[0].Rotate(90);
    room.UpdateJoins();
    // The room now spans x from -300 to 0 and y from 0 to 400; the opening stays inside,
    // the same distance from the turned walls.
    const CPlDPoint& p = room.holes[0].polygon.Points[0];
    EXPECT_NEAR(p.x, -100, 1e-9);
    EXPECT_NEAR(p.y, 100, 1e-9);
    CPlDRect bounds;
    ASSERT_TRUE(room.GetBounds(&bounds));
    EXPECT_EQ(bounds.left, -300);
    EXPECT_EQ(bounds.bottom, 400);
    EXPECT_EQ(room.FindHoleAt(-150, 150, 1), 0);
}

class RecordingRounding : public IPlPositionRounding {
public:
    void RoundPoint(double& x, double& y, int kind) override
    {
        kinds.push_back(kind);
        x = std::round(x * 10) / 10;
        y = std::round(y * 10) / 10;
    }
    std::vector<int> kinds;
};

TEST(HoleTransforms, PositionsAreRoundedByTheProjectRule)
{
    RecordingRounding rounding;
    SetPositionRounding(&rounding);
    CPlHoleInFloor hole;
    hole.position = CPlDPoint(10, 20);
    hole.width = 10;
    hole.depth = 10;
    hole.Translate(0.04, 0.06);
    EXPECT_DOUBLE_EQ(hole.position.x, 10.0);
    EXPECT_DOUBLE_EQ(hole.position.y, 20.1);
    hole.Scale(1.5, 1.0 / 3);
    EXPECT_DOUBLE_EQ(hole.position.x, 15.0);
    EXPECT_DOUBLE_EQ(hole.position.y, 6.7);
    EXPECT_DOUBLE_EQ(hole.width, 15);
    EXPECT_DOUBLE_EQ(hole.depth, 3.33);
    hole.Rotate(-90);
    EXPECT_DOUBLE_EQ(hole.position.x, 6.7);
    EXPECT_DOUBLE_EQ(hole.position.y, -15.0);
    EXPECT_EQ(hole.angle, 270);
    SetPositionRounding(nullptr);
    EXPECT_EQ(rounding.kinds, std::vector<int>({4, 4, 4}));

    // Without a project the rule of a new one applies: whole units.
    hole.Translate(0.4, 0.6);
    EXPECT_EQ(hole.position.x, 7);
    EXPECT_EQ(hole.position.y, -14);
}

TEST(HoleTransforms, PolygonPointsAreNotRounded)
{
    CPlHoleInFloor hole;
    hole.kind = kPlHolePolygon;
    hole.polygon.Points = {{0, 0}, {10, 0}, {0, 10}};
    hole.Translate(0.123, 0.456);
    EXPECT_DOUBLE_EQ(hole.polygon.Points[1].x, 10.123);
    hole.Scale(2, 3);
    EXPECT_NEAR(hole.polygon.Points[2].y, 31.368, 1e-12);
}

TEST(HoleTransforms, MovedOpeningShowsItsNewPlaceAtTheSameZoom)
{
    CPlHoleInFloor hole;
    hole.position = CPlDPoint(10, 10);
    hole.width = 20;
    hole.depth = 20;
    EXPECT_EQ(hole.GetScreenCorners(0, 0, 2)[0].x, 20);
    hole.Translate(5, 0);
    EXPECT_EQ(hole.GetScreenCorners(0, 0, 2)[0].x, 30);
    hole.Mirror(false);
    EXPECT_EQ(hole.GetScreenCorners(0, 0, 2)[0].x, -70);
}

}  // namespace
