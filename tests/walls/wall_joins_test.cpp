#include "walls/wall_joins.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/polygon.h"
#include "walls/room_walls.h"
#include "walls/wall.h"

namespace {

CPlWall MakeWall(double x1, double y1, double x2, double y2, int alignment, double thickness)
{
    CPlWall wall;
    wall.Init();
    wall.Set(x1, y1, x2, y2, alignment, thickness, 265, 265);
    return wall;
}

std::vector<CPlWall> Joined(std::initializer_list<CPlWall> list)
{
    std::vector<CPlWall> walls(list);
    UpdateWallJoins(walls, static_cast<int>(walls.size()));
    return walls;
}

void ExpectOutline(const CPlWall& wall, std::initializer_list<CPlDPoint> expected, double tolerance = 1e-9)
{
    ASSERT_EQ(expected.size(), 6u);
    int i = 0;
    for (const CPlDPoint& p : expected) {
        EXPECT_NEAR(wall.outline[i].x, p.x, tolerance) << "point " << i;
        EXPECT_NEAR(wall.outline[i].y, p.y, tolerance) << "point " << i;
        ++i;
    }
}

void ExpectPlainRectangle(const CPlWall& wall)
{
    ExpectOutline(wall, {wall.start, wall.corners[0], wall.corners[1], wall.end, wall.corners[3], wall.corners[2]});
}

CPlDPolygon OutlinePolygon(const CPlWall& wall)
{
    CPlDPolygon polygon;
    polygon.Points.assign(wall.outline.begin(), wall.outline.end());
    return polygon;
}

TEST(WallJoins, RectangleRoomGetsMitredOuterCorners)
{
    CPlRoomWalls room;
    room.MakeRectangle(400, 300, 10, 265);
    room.UpdateJoins();
    const std::vector<CPlWall>& w = room.walls;

    ExpectOutline(w[0], {{0, 0}, {0, 0}, {400, 0}, {400, 0}, {410, -10}, {-10, -10}});
    ExpectOutline(w[1], {{0, 0}, {-10, -10}, {-10, 310}, {0, 300}, {0, 300}, {0, 0}});
    EXPECT_NEAR(w[1].joinCut[kPlJoinLeftStart], -1.0 / 30, 1e-12);
    EXPECT_NEAR(w[1].joinCut[kPlJoinLeftEnd], 31.0 / 30, 1e-12);
    EXPECT_NEAR(w[1].joinCut[kPlJoinRightEnd], 0, 1e-12);
    EXPECT_NEAR(w[1].joinCut[kPlJoinRightStart], 1, 1e-12);

    // The limits take the crossings with the neighbours' outer faces on both faces,
    // while the left face is cut at its plain corners.
    const double limits[4] = {-0.025, 1.025, -0.025, 1.025};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(w[0].joinLimit[i], limits[i], 1e-12) << i;
    EXPECT_NEAR(w[0].joinCut[kPlJoinLeftStart], 0, 1e-12);
    EXPECT_NEAR(w[0].joinCut[kPlJoinLeftEnd], 1, 1e-12);

    // The outer corners of the room.
    const CPlDPoint outer[4] = {{-10, -10}, {410, -10}, {410, 310}, {-10, 310}};
    for (const CPlDPoint& corner : outer) {
        int touching = 0;
        for (const CPlWall& wall : w)
            for (const CPlDPoint& p : wall.outline)
                if (std::fabs(p.x - corner.x) < 1e-9 && std::fabs(p.y - corner.y) < 1e-9) {
                    ++touching;
                    break;
                }
        EXPECT_EQ(touching, 2) << corner.x << "," << corner.y;
    }
}

TEST(WallJoins, CentredWallsAtSixtyDegreesMeetInAMitre)
{
    const double rad = 60 * M_PI / 180;
    std::vector<CPlWall> w = Joined({MakeWall(0, 0, 300, 0, kPlWallBodyCentred, 10),
                                     MakeWall(0, 0, 300 * std::cos(rad), 300 * std::sin(rad), kPlWallBodyCentred, 10)});
    EXPECT_NEAR(w[0].outline[1].x, 8.6603, 1e-4);
    EXPECT_NEAR(w[0].outline[1].y, 5, 1e-9);
    EXPECT_NEAR(w[0].outline[5].x, -8.6603, 1e-4);
    EXPECT_NEAR(w[0].outline[5].y, -5, 1e-9);
    EXPECT_NEAR(w[1].outline[1].x, -8.6603, 1e-4);
    EXPECT_NEAR(w[1].outline[1].y, -5, 1e-9);
    EXPECT_NEAR(w[1].outline[5].x, 8.6603, 1e-4);
    EXPECT_NEAR(w[1].outline[5].y, 5, 1e-9);
}

TEST(WallJoins, StraightContinuationOfTheSameProfileHidesTheJoint)
{
    std::vector<CPlWall> w =
        Joined({MakeWall(0, 0, 200, 0, kPlWallBodyCentred, 10), MakeWall(200, 0, 400, 0, kPlWallBodyCentred, 10)});
    EXPECT_EQ(w[0].joinCut[kPlJoinLeftEnd], 1);
    EXPECT_EQ(w[0].joinCut[kPlJoinRightEnd], 0);
    EXPECT_EQ(w[1].joinCut[kPlJoinLeftStart], 0);
    EXPECT_EQ(w[1].joinCut[kPlJoinRightStart], 1);
    EXPECT_EQ(w[0].joinCutAngle[kPlJoinLeftEnd], 180);
    EXPECT_EQ(w[1].joinCutAngle[kPlJoinRightStart], 180);
    ExpectPlainRectangle(w[0]);
    ExpectPlainRectangle(w[1]);

    SPlWindowPoint points[6];
    bool drawn[6];
    w[0].GetScreenOutline(points, drawn, 0, 0, 1);
    EXPECT_FALSE(drawn[2]);
    EXPECT_FALSE(drawn[3]);
    EXPECT_TRUE(drawn[0]);
    EXPECT_TRUE(drawn[5]);
    w[1].GetScreenOutline(points, drawn, 0, 0, 1);
    EXPECT_FALSE(drawn[0]);
    EXPECT_FALSE(drawn[5]);
    EXPECT_TRUE(drawn[2]);
}

TEST(WallJoins, StraightContinuationOfAnotherThicknessOnlyFixesTheLimits)
{
    std::vector<CPlWall> w =
        Joined({MakeWall(0, 0, 200, 0, kPlWallBodyCentred, 10), MakeWall(200, 0, 400, 0, kPlWallBodyCentred, 20)});
    for (const CPlWall& wall : w)
        for (double cut : wall.joinCut)
            EXPECT_TRUE(std::isnan(cut));
    EXPECT_EQ(w[0].joinLimit[kPlJoinLeftEnd], 1);
    EXPECT_EQ(w[0].joinLimit[kPlJoinRightEnd], 0);
    EXPECT_TRUE(w[0].joinLimitFixed[kPlJoinLeftEnd]);
    EXPECT_TRUE(w[0].joinLimitFixed[kPlJoinRightEnd]);
    EXPECT_FALSE(w[0].joinLimitFixed[kPlJoinLeftStart]);
    EXPECT_EQ(w[1].joinLimit[kPlJoinLeftStart], 0);
    EXPECT_EQ(w[1].joinLimit[kPlJoinRightStart], 1);

    SPlWindowPoint points[6];
    bool drawn[6];
    w[0].GetScreenOutline(points, drawn, 0, 0, 1);
    for (bool segment : drawn)
        EXPECT_TRUE(segment);
}

TEST(WallJoins, FixedLimitIsNotMovedByALaterNeighbour)
{
    // A third wall at the joint would offer crossings beyond the plain ends.
    std::vector<CPlWall> w =
        Joined({MakeWall(0, 0, 200, 0, kPlWallBodyCentred, 10), MakeWall(200, 0, 400, 0, kPlWallBodyCentred, 20),
                MakeWall(200, 0, 200, 300, kPlWallBodyCentred, 30)});
    EXPECT_EQ(w[0].joinLimit[kPlJoinLeftEnd], 1);
    EXPECT_EQ(w[0].joinLimit[kPlJoinRightEnd], 0);
    // The standing wall is cut against them all the same.
    EXPECT_FALSE(std::isnan(w[2].joinCut[kPlJoinLeftStart]));
}

TEST(WallJoins, WallStandingOnTheMiddleOfAnotherIsNotJoined)
{
    std::vector<CPlWall> w =
        Joined({MakeWall(0, 0, 400, 0, kPlWallBodyCentred, 10), MakeWall(200, 0, 200, 300, kPlWallBodyCentred, 10)});
    for (const CPlWall& wall : w) {
        ExpectPlainRectangle(wall);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::isnan(wall.joinLimit[i]));
            EXPECT_EQ(wall.joinCutAngle[i], 360);
        }
    }
}

TEST(WallJoins, LoneWallDrawsEverySegment)
{
    std::vector<CPlWall> w = Joined({MakeWall(0, 0, 100, 50, kPlWallBodyRight, 10)});
    ExpectPlainRectangle(w[0]);
    SPlWindowPoint points[6];
    bool drawn[6];
    w[0].GetScreenOutline(points, drawn, 0, 0, 1);
    for (bool segment : drawn)
        EXPECT_TRUE(segment);
}

TEST(WallJoins, ThreeWallsMeetingInAYTileTheJoint)
{
    const double r = M_PI / 180;
    std::vector<CPlWall> w = Joined({
        MakeWall(0, 0, 300, 0, kPlWallBodyCentred, 10),
        MakeWall(0, 0, 300 * std::cos(120 * r), 300 * std::sin(120 * r), kPlWallBodyCentred, 10),
        MakeWall(0, 0, 300 * std::cos(-120 * r), 300 * std::sin(-120 * r), kPlWallBodyCentred, 10),
    });
    // Sample points around the joint: each lies in at most one outline, and every point
    // near the joint that lies in some wall's body lies in one.
    int covered = 0;
    for (double x = -9.75; x < 10; x += 0.5) {
        for (double y = -9.75; y < 10; y += 0.5) {
            int inside = 0;
            for (const CPlWall& wall : w)
                inside += OutlinePolygon(wall).Contains(CPlDPoint(x, y));
            EXPECT_LE(inside, 1) << x << "," << y;
            covered += inside;
        }
    }
    EXPECT_GT(covered, 0);
    // Every face end at the joint got a cut, from the neighbour met first towards it.
    for (const CPlWall& wall : w) {
        const int left = DPointEquals(wall.start, CPlDPoint(0, 0)) ? kPlJoinLeftStart : kPlJoinLeftEnd;
        const int right = left == kPlJoinLeftStart ? kPlJoinRightStart : kPlJoinRightEnd;
        EXPECT_FALSE(std::isnan(wall.joinCut[left]));
        EXPECT_FALSE(std::isnan(wall.joinCut[right]));
    }
}

TEST(WallJoins, CrossingOfTheFirstNeighbourSweptTowardsAFaceWins)
{
    CPlWall wall = MakeWall(0, 0, 100, 0, kPlWallBodyRight, 10);
    EXPECT_TRUE(wall.RecordCrossing(kPlWallLeftFace, 0.2, true, 90, true));
    EXPECT_FALSE(wall.RecordCrossing(kPlWallLeftFace, 0.4, true, 120, true));
    EXPECT_EQ(wall.joinCut[kPlJoinLeftStart], 0.2);
    EXPECT_TRUE(wall.RecordCrossing(kPlWallLeftFace, 0.1, true, 45, true));
    EXPECT_EQ(wall.joinCut[kPlJoinLeftStart], 0.1);
    EXPECT_EQ(wall.joinCutAngle[kPlJoinLeftStart], 45);
    // At the end the key is turned the other way: -90 is 270.
    EXPECT_TRUE(wall.RecordCrossing(kPlWallRightFace, 0.3, false, 90, true));
    EXPECT_EQ(wall.joinCutAngle[kPlJoinRightEnd], 270);
    // Without apply only the limit can move: the smallest t for the face ends near t 0.
    EXPECT_TRUE(wall.RecordCrossing(kPlWallRightFace, -0.5, false, 10, false));
    EXPECT_EQ(wall.joinLimit[kPlJoinRightEnd], -0.5);
    EXPECT_EQ(wall.joinCut[kPlJoinRightEnd], 0.3);
    EXPECT_TRUE(wall.RecordCrossing(kPlWallRightFace, 1.5, true, 10, false));
    EXPECT_TRUE(wall.RecordCrossing(kPlWallRightFace, 1.2, true, 10, false));
    EXPECT_EQ(wall.joinLimit[kPlJoinRightStart], 1.5);
}

TEST(WallOutline, ScreenOutlineRoundsHalfAwayFromZero)
{
    std::vector<CPlWall> w = Joined({MakeWall(0, 0, 100.25, 0, kPlWallBodyRight, 10.25)});
    SPlWindowPoint points[6];
    w[0].GetScreenOutline(points, nullptr, -0.25, 0.5, 2);
    EXPECT_EQ(points[0].x, 0);  // -0.25 rounds to 0, not -1
    EXPECT_EQ(points[0].y, 1);  // 0.5 rounds up
    EXPECT_EQ(points[2].x, 200);  // 200.25
    EXPECT_EQ(points[4].y, -20);  // -20.5 + 0.5 = -20
    EXPECT_EQ(points[5].x, 0);
}

TEST(WallOutline, ScreenOutlineOfAFarWallStaysInTheIntegerRange)
{
    std::vector<CPlWall> w = Joined({MakeWall(0, 0, 3e9, 0, kPlWallBodyRight, 10)});
    SPlWindowPoint points[6];
    w[0].GetScreenOutline(points, nullptr, 0, 0, 1);
    EXPECT_EQ(points[2].x, 2147483647);
}

TEST(WallOutline, OutlineContainsTestsThePlanPoint)
{
    CPlRoomWalls room;
    room.MakeRectangle(400, 300, 10, 265);
    room.UpdateJoins();
    EXPECT_TRUE(room.walls[0].OutlineContains(200, -5, 1));
    EXPECT_TRUE(room.walls[0].OutlineContains(400, -10, 2));  // plan (200, -5)
    EXPECT_FALSE(room.walls[0].OutlineContains(200, 5, 1));
    // The mitred corner belongs to the bottom wall on one side of the diagonal only.
    EXPECT_TRUE(room.walls[0].OutlineContains(-2, -8, 1));
    EXPECT_FALSE(room.walls[0].OutlineContains(-8, -2, 1));
    EXPECT_TRUE(room.walls[1].OutlineContains(-8, -2, 1));
}

}  // namespace
