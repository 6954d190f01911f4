// Doors and windows seated in the walls of a floor.
#include <array>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "document/length_units.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

class UnitsCore : public IPlPartCore {
public:
    const CPlProjectUnits* CurrentProjectUnits() override { return &units; }
    CPlProjectUnits units;
};

class WallSnapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.units.BaseZoom = 1.0;
        core.units.SubUnitMoves = true;
        SetPartCore(&core);
    }
    void TearDown() override { SetPartCore(nullptr); }

    void AddWall(double x1, double y1, double x2, double y2, double thickness = 10)
    {
        walls.AppendWall().Set(x1, y1, x2, y2, kPlWallBodyRight, thickness, 265, 265);
    }

    // A 400 x 300 room whose bottom side is given as walls.
    void BuildRoom(std::initializer_list<std::array<double, 2>> bottom)
    {
        for (const auto& piece : bottom)
            AddWall(piece[0], 0, piece[1], 0);
        AddWall(400, 0, 400, 300);
        AddWall(0, 300, 400, 300);
        AddWall(0, 0, 0, 300);
        walls.UpdateJoins();
        CPlFloorPlan plan;
        plan.Rebuild(walls, CPlFloorPlanDef(), SPlRegionDefaults());
        walls.AssignRunKeys(plan);
    }

    CPlPart Object(EPlPartType type, double x, double y, double width, double rotation)
    {
        CPlPart part;
        part.Type = type;
        part.Present = true;
        part.SnapToWall = true;
        part.PosX = x;
        part.PosY = y;
        part.Width = width;
        part.Height = width;
        part.ZHeight = 100;
        part.Rotation = rotation;
        return part;
    }

    UnitsCore core;
    CPlRoomWalls walls;
};

int Side(const CPlPart& part)
{
    return part.WallLink >> 16;
}

TEST_F(WallSnapTest, DoorsTurnInQuarterTurnsToTheNearestSide)
{
    AddWall(0, 0, 400, 0);
    struct Case {
        double rotation;
        int side;
        double snapped;
    };
    for (const Case& c : {Case{44, 0, 0}, Case{46, 90, 90}, Case{-44, 0, 0}, Case{181, 180, 180}}) {
        // The door's far corner across its depth probes for the wall.
        CPlPart door = Object(EPlPartType::Door, 100, -80, 80, c.rotation);
        door.SnapToWalls(walls);
        EXPECT_EQ(door.WallLink & 0xFFFF, 0) << c.rotation;
        EXPECT_EQ(Side(door), c.side) << c.rotation;
        EXPECT_DOUBLE_EQ(door.Rotation, c.snapped) << c.rotation;
    }
}

TEST_F(WallSnapTest, WindowsTakeAFaceAndTheWallsDepth)
{
    BuildRoom({{0, 400}});
    CPlPart window = Object(EPlPartType::Window, 100, -3, 50, 0);
    window.SnapToWalls(walls);
    EXPECT_EQ(window.WallLink, 0);
    EXPECT_DOUBLE_EQ(window.Rotation, 0);
    EXPECT_DOUBLE_EQ(window.Height, 10);
    EXPECT_DOUBLE_EQ(window.PosX, 100);
    EXPECT_DOUBLE_EQ(window.PosY, walls.walls[0].corners[2].y);

    // Turned round: the other face, running back towards the wall's start.
    CPlPart turned = Object(EPlPartType::Window, 100, -3, 50, 200);
    turned.SnapToWalls(walls);
    EXPECT_EQ(Side(turned), 180);
    EXPECT_DOUBLE_EQ(turned.Rotation, walls.walls[0].angle + 180);
    EXPECT_DOUBLE_EQ(turned.PosY, walls.walls[0].corners[0].y);
    const SPlWallOpening opening = turned.GetWallOpening(walls, 0, true);
    EXPECT_NEAR(opening.end, turned.PosX, 1e-9);
    EXPECT_NEAR(opening.start, turned.PosX - 50, 1e-9);
    EXPECT_DOUBLE_EQ(opening.top, 100);

    // Dragged over the end of its run it slides back until its far end meets it.
    CPlPart over = Object(EPlPartType::Window, 380, -3, 50, 0);
    over.SnapToWalls(walls);
    EXPECT_NEAR(over.PosX, 350, 1e-9);
}

// Snapping again leaves a seated object where it is, on a long wall and on short walls of
// a row (each its own run): one longer than its run starts where the run starts, in its
// wall, and reaches beyond, rather than being pushed back off its wall towards the next.
TEST_F(WallSnapTest, SnappingAgainLeavesASeatedObjectWhereItIs)
{
    for (double wallLength : {1000.0, 30.0}) {
        walls = CPlRoomWalls();
        walls.walls.clear();
        walls.wallCount = 0;
        for (double x = 0; x < 400; x += wallLength + 10)
            AddWall(x, 0, x + wallLength, 0);
        walls.UpdateJoins();
        CPlFloorPlan plan;
        plan.Rebuild(walls, CPlFloorPlanDef(), SPlRegionDefaults());
        walls.AssignRunKeys(plan);
        struct Case {
            EPlPartType type;
            double rotation;
        };
        for (const Case& c :
             {Case{EPlPartType::Door, 0}, Case{EPlPartType::Door, 90}, Case{EPlPartType::Door, 180},
              Case{EPlPartType::Door, 270}, Case{EPlPartType::Window, 0}, Case{EPlPartType::Window, 180}}) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(c.type) << " at " << c.rotation << " on walls of " << wallLength);
            CPlPart part = Object(c.type, 200, -20, 100, c.rotation);
            part.SnapToWalls(walls);
            const CPlPart seated = part;
            for (int again = 0; again < 3; ++again)
                part.SnapToWalls(walls);
            EXPECT_EQ(part.WallLink, seated.WallLink);
            EXPECT_DOUBLE_EQ(part.PosX, seated.PosX);
            EXPECT_DOUBLE_EQ(part.PosY, seated.PosY);
            EXPECT_DOUBLE_EQ(part.Rotation, seated.Rotation);
        }
    }
}

TEST_F(WallSnapTest, WindowInAWallWithoutThicknessGetsOneCentimetre)
{
    AddWall(0, 0, 400, 0, 0);
    for (const auto& [baseZoom, depth] : {std::pair{1.0, 1.0}, std::pair{100.0, 0.01}}) {
        core.units.BaseZoom = baseZoom;
        CPlPart window = Object(EPlPartType::Window, 100, 5, 50, 0);
        window.SnapToWalls(walls);
        EXPECT_DOUBLE_EQ(window.Height, depth) << baseZoom;
    }
}

TEST_F(WallSnapTest, WallsWithoutLengthAreNotSnappedTo)
{
    walls.AppendWall().Set(50, 50, 50, 50, kPlWallBodyRight, 10, 265, 265);
    CPlPart window = Object(EPlPartType::Window, 100, 5, 50, 30);
    window.WallLink = 0;
    window.SnapToWalls(walls);
    EXPECT_EQ(window.WallLink, -1);
    EXPECT_DOUBLE_EQ(window.PosX, 100);
    EXPECT_DOUBLE_EQ(window.Rotation, 30);
    EXPECT_EQ(window.GetWallOpening(walls, 0, false).end, 0);
}

TEST_F(WallSnapTest, OpeningAcrossAJointIsReportedForBothWallsOfTheRun)
{
    BuildRoom({{0, 200}, {200, 300}, {300, 400}});
    ASSERT_EQ(walls.walls[0].runKey, walls.walls[1].runKey);
    CPlPart window = Object(EPlPartType::Window, 180, -3, 50, 0);
    window.SnapToWalls(walls);
    ASSERT_EQ(window.WallLink & 0xFFFF, 0);
    const SPlWallOpening first = window.GetWallOpening(walls, 0, true);
    const SPlWallOpening second = window.GetWallOpening(walls, 1, true);
    EXPECT_NEAR(first.start, 180, 1e-9);
    EXPECT_NEAR(first.end, 230, 1e-9);
    EXPECT_NEAR(second.start, -20, 1e-9);
    EXPECT_NEAR(second.end, 30, 1e-9);
    // The third piece of the side is not reached; without clipping it is reported.
    EXPECT_EQ(window.GetWallOpening(walls, 2, true).end, 0);
    EXPECT_NEAR(window.GetWallOpening(walls, 2, false).start, -120, 1e-9);
    // The right wall bounds another side.
    EXPECT_EQ(window.GetWallOpening(walls, 3, false).end, 0);
}

}  // namespace
