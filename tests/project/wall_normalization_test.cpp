// Walls kept in step with their floor plan: split at vertices, merged in straight runs,
// sorted, and the objects that name walls by index following them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/project.h"
#include "project/wall_normalization.h"
#include "tests/project/wall_test_floor.h"

using namespace mirvale_test;

namespace {

// The pieces of the floor that lie on y = 0, by start x.
std::vector<CPlWall> PiecesOnXAxis(const CPlFloor& floor)
{
    std::vector<CPlWall> pieces;
    for (const CPlWall& wall : floor.RoomWalls.walls)
        if (wall.start.y == 0 && wall.end.y == 0)
            pieces.push_back(wall);
    std::sort(pieces.begin(), pieces.end(), [](const CPlWall& a, const CPlWall& b) { return a.start.x < b.start.x; });
    return pieces;
}

TEST(WallSplitTest, CrossedSlopedWallBecomesThreePiecesOnItsSlope)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 0, 0, 300, 0, 0, 10, 200, 300);
    PutWall(floor, 100, -50, 100, 50);
    PutWall(floor, 200, -50, 200, 50);
    CPlFloorPlan plan;
    Rebuild(floor, plan);

    ASSERT_TRUE(SplitWallsAtPlanVertices(floor, plan, true));
    const CPlWall& first = floor.RoomWalls.walls[0];
    EXPECT_EQ(XY(first.start), XY(0, 0));
    EXPECT_EQ(XY(first.end), XY(100, 0)) << "the first piece keeps the index";
    const std::vector<CPlWall> pieces = PiecesOnXAxis(floor);
    ASSERT_EQ(pieces.size(), 3u);
    const double expected[3][2] = {{200, 700.0 / 3}, {700.0 / 3, 800.0 / 3}, {800.0 / 3, 300}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pieces[i].startHeight, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(pieces[i].endHeight, expected[i][1], 1e-9) << i;
    }
    EXPECT_EQ(floor.RoomWalls.wallCount, 7) << "the two crossing walls are cut at y 0 too";
    EXPECT_EQ(floor.RoomWalls.wallCount, static_cast<int>(floor.RoomWalls.walls.size()));
    EXPECT_EQ(plan.edges.size(), 7u) << "the plan was rebuilt";
}

TEST(WallSplitTest, UncrossedWallsCostNoChange)
{
    CPlFloor floor = EmptyFloor();
    PutRoom(floor, 0, 0, 400, 300);
    CPlFloorPlan plan;
    Rebuild(floor, plan);
    const std::vector<CPlWall> before = floor.RoomWalls.walls;
    EXPECT_FALSE(SplitWallsAtPlanVertices(floor, plan, true));
    ASSERT_EQ(floor.RoomWalls.walls.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(XY(floor.RoomWalls.walls[i].end), XY(before[i].end));
}

TEST(WallSplitTest, ZeroLengthWallGoesAndReferencesFollowTheWallsAfterIt)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 50, 50, 50, 50);
    PutWall(floor, 0, 0, 300, 0);
    const int onGone = AttachedLine(floor, 0);
    const int onKept = AttachedLine(floor, 1);
    CPlFloorPlan plan;
    Rebuild(floor, plan);

    EXPECT_TRUE(SplitWallsAtPlanVertices(floor, plan, false));
    ASSERT_EQ(floor.RoomWalls.wallCount, 1);
    EXPECT_EQ(XY(floor.RoomWalls.walls[0].end), XY(300, 0));
    EXPECT_EQ(floor.Parts[onGone].WallLink, -1) << "its wall is gone: detached";
    EXPECT_EQ(floor.Parts[onKept].WallLink, 0);
}

// The split as its rule reads, wall by wall over all of the plan's edges: the pieces, in
// the order they end up in, that the split of the floor must give.
std::vector<std::array<double, 6>> PiecesByTheRule(const CPlFloor& floor, const CPlFloorPlan& plan)
{
    std::vector<CPlWall> walls = floor.RoomWalls.walls;
    const size_t count = walls.size();
    for (size_t i = 0; i < count; ++i) {
        const CPlWall uncut = walls[i];
        const double length = std::hypot(uncut.end.x - uncut.start.x, uncut.end.y - uncut.start.y);
        const auto height = [&](const CPlDPoint& p) {
            const double s = std::hypot(p.x - uncut.start.x, p.y - uncut.start.y) / length;
            return (1 - s) * uncut.startHeight + s * uncut.endHeight;
        };
        bool first = true;
        for (const CPlPlanEdge* edge : plan.edges) {
            if (edge->wallIndex != static_cast<int32_t>(i))
                continue;
            CPlDPoint a = edge->A->Position(), b = edge->B->Position();
            if (!WallEndsInOrder(a, b))
                std::swap(a, b);
            if (a.x == uncut.start.x && a.y == uncut.start.y && b.x == uncut.end.x && b.y == uncut.end.y)
                break;
            CPlWall piece = uncut;
            piece.start = a;
            piece.end = b;
            piece.startHeight = height(a);
            piece.endHeight = height(b);
            if (first)
                walls[i] = piece;
            else
                walls.push_back(piece);
            first = false;
        }
    }
    std::vector<std::array<double, 6>> pieces;
    for (const CPlWall& w : walls)
        if (std::fabs(w.start.x - w.end.x) >= 1e-7 || std::fabs(w.start.y - w.end.y) >= 1e-7)
            pieces.push_back({w.start.x, w.start.y, w.end.x, w.end.y, w.startHeight, w.endHeight});
    return pieces;
}

// Plans of crossing, touching and overlapping walls on a coarse grid, sloped ones among
// them: the split gives the pieces its rule gives, one for one and in the same order.
TEST(WallSplitTest, PiecesFollowTheRuleOnCrossingPlans)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        CPlFloor floor = EmptyFloor();
        for (int i = 0; i < 60; ++i) {
            const auto coordinate = [] { return 50.0 * (std::rand() % 12); };
            PutWall(floor, coordinate(), coordinate(), coordinate(), coordinate(), 0, 10, 200 + std::rand() % 3 * 40,
                    265);
        }
        CPlFloorPlan plan;
        Rebuild(floor, plan);
        const std::vector<std::array<double, 6>> expected = PiecesByTheRule(floor, plan);
        SplitWallsAtPlanVertices(floor, plan, false);
        std::vector<std::array<double, 6>> pieces;
        for (const CPlWall& w : floor.RoomWalls.walls)
            pieces.push_back({w.start.x, w.start.y, w.end.x, w.end.y, w.startHeight, w.endHeight});
        ASSERT_EQ(pieces.size(), expected.size());
        for (size_t i = 0; i < pieces.size(); ++i)
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(pieces[i][k], expected[i][k], 1e-9) << "piece " << i << ", value " << k;
    }
}

TEST(WallMergeTest, StraightRunOfThreeBecomesOneWallInOnePass)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 0, 0, 100, 0, 0, 10, 200, 220);
    PutWall(floor, 100, 0, 200, 0, 0, 10, 220, 240);
    PutWall(floor, 200, 0, 300, 0, 0, 10, 240, 260);
    const int onLast = AttachedLine(floor, 2);
    CPlFloorPlan plan;
    Rebuild(floor, plan);

    ASSERT_TRUE(MergeCollinearWalls(floor, plan, true, 0));
    ASSERT_EQ(floor.RoomWalls.wallCount, 1);
    const CPlWall& wall = floor.RoomWalls.walls[0];
    EXPECT_EQ(XY(wall.start), XY(0, 0));
    EXPECT_EQ(XY(wall.end), XY(300, 0));
    EXPECT_DOUBLE_EQ(wall.startHeight, 200);
    EXPECT_DOUBLE_EQ(wall.endHeight, 260);
    EXPECT_EQ(floor.Parts[onLast].WallLink, 0) << "a line on an absorbed wall measures the merged one";
}

struct MergeCase {
    const char* name;
    double thickness;
    int alignment;
    double heights[2];
    int sides[2];  // right, left appearance of the second wall
    bool merges;
};

TEST(WallMergeTest, OnlyWallsAlikeAtTheVertexMerge)
{
    const MergeCase cases[] = {
        {"alike", 10, 0, {265, 265}, {1, 2}, true},
        {"thickness off by 1e-6", 10 + 1e-6, 0, {265, 265}, {1, 2}, false},
        {"other alignment", 10, 1, {265, 265}, {1, 2}, false},
        {"heights at V differ", 10, 0, {266, 266}, {1, 2}, false},
        {"slope bends", 10, 0, {265, 270}, {1, 2}, false},
        // The walls run the same way: the same physical side is the same index.
        {"sides swapped", 10, 0, {265, 265}, {2, 1}, false},
    };
    for (const MergeCase& c : cases) {
        CPlFloor floor = EmptyFloor();
        CPlWall& first = PutWall(floor, 0, 0, 100, 0);
        first.rightAppearance = 1;
        first.leftAppearance = 2;
        CPlWall& second = PutWall(floor, 100, 0, 200, 0, c.alignment, c.thickness, c.heights[0], c.heights[1]);
        second.rightAppearance = c.sides[0];
        second.leftAppearance = c.sides[1];
        CPlFloorPlan plan;
        Rebuild(floor, plan);
        EXPECT_EQ(MergeCollinearWalls(floor, plan, true, 0), c.merges) << c.name;
        EXPECT_EQ(floor.RoomWalls.wallCount, c.merges ? 1 : 2) << c.name;
    }
}

TEST(WallMergeTest, DegreeTwoSkipsAVertexOfThreeWalls)
{
    for (int degree : {2, 0}) {
        CPlFloor floor = EmptyFloor();
        PutWall(floor, 0, 0, 100, 0);
        PutWall(floor, 100, 0, 200, 0);
        PutWall(floor, 100, 0, 100, 100);
        CPlFloorPlan plan;
        Rebuild(floor, plan);
        EXPECT_EQ(MergeCollinearWalls(floor, plan, false, degree), degree == 0) << degree;
    }
}

TEST(WallMergeTest, WallMountedObjectsAfterAnAbsorbedWallAreRenumbered)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 0, 0, 100, 0);
    PutWall(floor, 100, 0, 200, 0);
    PutWall(floor, 0, 0, 0, 100);
    int index = -1;
    CPlPart& door = *floor.AddPart(&index, true);
    door.Type = EPlPartType::Door;
    door.Present = true;
    door.SnapToWall = true;
    door.WallLink = 2 | (90 << 16);
    CPlFloorPlan plan;
    Rebuild(floor, plan);

    ASSERT_TRUE(MergeCollinearWalls(floor, plan, false, 0));
    ASSERT_EQ(floor.RoomWalls.wallCount, 2);
    EXPECT_EQ(floor.Parts[index].WallLink, 1 | (90 << 16)) << "index follows, side kept";
    EXPECT_EQ(XY(floor.RoomWalls.walls[1].end), XY(0, 100));
}

TEST(WallSortTest, WallsOrderedByStartYThenXAndReferencesFollow)
{
    CPlFloor floor = EmptyFloor();
    PutWall(floor, 0, 300, 400, 300);
    PutWall(floor, 400, 0, 400, 300);
    PutWall(floor, 0, 0, 400, 0);
    PutWall(floor, 0, 0, 0, 300);
    const int line = AttachedLine(floor, 1);
    CPlFloorPlan plan;
    Rebuild(floor, plan);

    SortWalls(floor, plan, true);
    const std::vector<CPlWall>& walls = floor.RoomWalls.walls;
    EXPECT_EQ(XY(walls[0].end), XY(400, 0)) << "same start: the smaller end y first";
    EXPECT_EQ(XY(walls[1].end), XY(0, 300));
    EXPECT_EQ(XY(walls[2].start), XY(400, 0));
    EXPECT_EQ(XY(walls[3].start), XY(0, 300));
    EXPECT_EQ(floor.Parts[line].WallLink, 2);
}

// Walls of one start and one end y keep the order the sort has always given them, which
// the plan's rooms and the saved room data follow: more of them than the sort handles by
// plain insertion, among walls of other keys.
TEST(WallSortTest, WallsOfEqualKeysKeepTheirRecordedOrder)
{
    CPlFloor floor = EmptyFloor();
    for (int i = 0; i < 40; ++i) {
        const double length = 100 + (i * 37) % 40 * 10;
        if (i % 5 == 0)
            PutWall(floor, (i * 13) % 7 * 50.0, 500, (i * 13) % 7 * 50.0 + 50, 600);
        else
            PutWall(floor, 0, 0, length, 0);
    }
    CPlFloorPlan plan;
    SortWalls(floor, plan, false);
    std::string order;
    for (const CPlWall& wall : floor.RoomWalls.walls)
        order += std::to_string(static_cast<int>(wall.end.x)) + " ";
    EXPECT_EQ(order,
              "430 330 270 240 210 180 120 490 460 470 370 340 310 280 220 190 160 130 390 440 410 380 320 290 "
              "260 230 170 140 110 480 420 360 50 50 100 150 200 250 300 350 ");
}

TEST(ProjectAreaTest, ContentAtNegativeCoordinatesGrowsTheMargins)
{
    CPlProject project;
    project.SpaceAround[0] = 20;
    project.SpaceAround[1] = 60;
    SetProjectAreaFromBounds(project, -30, -30, 700, 400, true);
    EXPECT_EQ(project.Width, 700);
    EXPECT_EQ(project.Height, 400);
    EXPECT_EQ(project.SpaceAround[0], 35);
    EXPECT_EQ(project.SpaceAround[1], 60) << "wide enough already";

    project.SpaceAround[0] = 20;
    SetProjectAreaFromBounds(project, -30, 0, 700, 400, false);
    EXPECT_EQ(project.SpaceAround[0], 20);
}

}  // namespace
