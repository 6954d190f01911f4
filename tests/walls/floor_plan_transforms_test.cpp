// Moving the floor plan's graph with its walls, so that stored room data finds its rooms
// again after the walls were moved the same way.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"
#include "walls/floor_plan.h"
#include "walls/wall.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

CPlRoomWalls Rectangle()
{
    CPlRoomWalls walls;
    walls.AppendWall().Set(0, 0, 400, 0, kPlWallBodyRight, 10, 265, 265);
    walls.AppendWall().Set(400, 0, 400, 300, kPlWallBodyRight, 10, 265, 265);
    walls.AppendWall().Set(0, 300, 400, 300, kPlWallBodyRight, 10, 265, 265);
    walls.AppendWall().Set(0, 0, 0, 300, kPlWallBodyRight, 10, 265, 265);
    walls.UpdateJoins();
    return walls;
}

using Point = std::pair<double, double>;

Point At(const CPlPlanVertex* v)
{
    return {v->x, v->y};
}

Points Cycle(const CPlFloorRegion& region)
{
    Points points;
    for (const CPlPlanVertex* v : region.vertices)
        points.emplace_back(v->x, v->y);
    return points;
}

class FloorPlanTransforms : public ::testing::Test {
protected:
    void SetUp() override
    {
        walls = Rectangle();
        plan.Rebuild(walls, CPlFloorPlanDef(), SPlRegionDefaults());
        ASSERT_EQ(plan.rooms.size(), 1u);
        ASSERT_EQ(Cycle(plan.rooms[0]), (Points{{0, 0}, {400, 0}, {400, 300}, {0, 300}}));
    }
    // The edge that runs between the two points, in either direction.
    const CPlPlanEdge* EdgeOf(const Point& a, const Point& b) const
    {
        for (const CPlPlanEdge* edge : plan.edges) {
            const Point ea = At(edge->A);
            const Point eb = At(edge->B);
            if ((ea == a && eb == b) || (ea == b && eb == a))
                return edge;
        }
        return nullptr;
    }

    CPlRoomWalls walls;
    CPlFloorPlan plan;
};

TEST_F(FloorPlanTransforms, RotatingBackToTheOriginKeepsTheRoomsOrder)
{
    plan.Rotate(90, true);
    EXPECT_EQ(Cycle(plan.rooms[0]), (Points{{300, 0}, {300, 400}, {0, 400}, {0, 0}}));
    const CPlPlanEdge* first = EdgeOf({300, 0}, {300, 400});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(At(first->A), Point(300, 0));
    EXPECT_EQ(At(first->B), Point(300, 400));
    EXPECT_DOUBLE_EQ(first->angle, 90.0);
}

TEST_F(FloorPlanTransforms, EdgesAreTurnedToRunTowardsGrowingX)
{
    // The bottom wall: angle 0 from (0, 0) to (400, 0).
    plan.Rotate(180, false);
    const CPlPlanEdge* bottom = EdgeOf({0, 0}, {-400, 0});
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(At(bottom->A), Point(-400, 0));
    EXPECT_EQ(At(bottom->B), Point(0, 0));
    EXPECT_DOUBLE_EQ(bottom->angle, 0.0);
}

TEST_F(FloorPlanTransforms, MirroringReversesTheRoomsCycleOnly)
{
    const std::vector<int32_t> wallsBefore = plan.rooms[0].wallIndices;
    plan.Mirror(false, true);
    EXPECT_EQ(Cycle(plan.rooms[0]), (Points{{400, 300}, {0, 300}, {0, 0}, {400, 0}}));
    EXPECT_EQ(Cycle(plan.outlines[0]), (Points{{400, 0}, {0, 0}, {0, 300}, {400, 300}}));
    EXPECT_EQ(plan.rooms[0].wallIndices, wallsBefore);
}

TEST_F(FloorPlanTransforms, CoordinatesAreRoundedToHundredths)
{
    const struct {
        const char* what;
        std::function<void(CPlFloorPlan&)> transform;
        double expectedX;  // of the vertex that started at (400, 0)
    } rows[] = {
        {"a shift below half a hundredth", [](CPlFloorPlan& p) { p.Translate(0.004, 0); }, 400.0},
        {"a shift of half a hundredth", [](CPlFloorPlan& p) { p.Translate(0.005, 0); }, 400.01},
        {"a scale keeping hundredths", [](CPlFloorPlan& p) { p.Scale(0.3125, 1, 1); }, 125.0},
        {"a scale to thousandths", [](CPlFloorPlan& p) { p.Scale(0.0000125, 1, 1); }, 0.01},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CPlFloorPlan fresh;
        fresh.Rebuild(walls, CPlFloorPlanDef(), SPlRegionDefaults());
        row.transform(fresh);
        EXPECT_DOUBLE_EQ(fresh.rooms[0].vertices[1]->x, row.expectedX);
    }
}

TEST_F(FloorPlanTransforms, ScalingRescalesTheFloorTilingButNotTheWalls)
{
    plan.rooms[0].floorAppearance.tileWidth = 50;
    plan.rooms[0].wallsAppearance.tileWidth = 50;
    plan.outlines[0].floorAppearance.tileWidth = 20;
    plan.Scale(2, 2, 2);
    EXPECT_DOUBLE_EQ(plan.rooms[0].floorAppearance.tileWidth, 100);
    EXPECT_DOUBLE_EQ(plan.rooms[0].wallsAppearance.tileWidth, 50);
    EXPECT_DOUBLE_EQ(plan.outlines[0].floorAppearance.tileWidth, 40);
    EXPECT_EQ(At(plan.rooms[0].vertices[2]), Point(800, 600));
}

// The walls and the plan take the same transform; the room data exported from the plan
// must meet its room again when the transformed walls are traced afresh.
TEST_F(FloorPlanTransforms, ExportedDefinitionsFindTheirRoomAfterTheWallsMoved)
{
    const struct {
        const char* what;
        std::function<void(CPlWall&)> wall;
        std::function<void(CPlFloorPlan&)> graph;
    } rows[] = {
        {"translate", [](CPlWall& w) { w.Translate(120, -40); }, [](CPlFloorPlan& p) { p.Translate(120, -40); }},
        {"scale", [](CPlWall& w) { w.Scale(2.5, 2.5, 1); }, [](CPlFloorPlan& p) { p.Scale(2.5, 2.5, 1); }},
        {"rotate 90", [](CPlWall& w) { w.Rotate(90); }, [](CPlFloorPlan& p) { p.Rotate(90, false); }},
        {"rotate 270", [](CPlWall& w) { w.Rotate(270); }, [](CPlFloorPlan& p) { p.Rotate(270, false); }},
        {"mirror x", [](CPlWall& w) { w.Mirror(false); }, [](CPlFloorPlan& p) { p.Mirror(false, false); }},
        {"mirror y", [](CPlWall& w) { w.Mirror(true); }, [](CPlFloorPlan& p) { p.Mirror(true, false); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CPlRoomWalls moved = Rectangle();
        CPlFloorPlan before;
        before.Rebuild(moved, CPlFloorPlanDef(), SPlRegionDefaults());
        before.rooms[0].name = u"Kitchen";
        before.rooms[0].floorAppearance.color = 0x123456;
        for (CPlWall& wall : moved.walls)
            row.wall(wall);
        moved.UpdateJoins();
        row.graph(before);
        const CPlFloorPlanDef definitions = before.ExportDefinitions();

        CPlFloorPlan after;
        after.Rebuild(moved, definitions, SPlRegionDefaults());
        ASSERT_EQ(after.rooms.size(), 1u);
        EXPECT_EQ(after.rooms[0].name, CPlStringW(u"Kitchen"));
        EXPECT_EQ(after.rooms[0].floorAppearance.color, 0x123456u);
    }
}

}  // namespace
