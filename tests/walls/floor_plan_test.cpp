#include "walls/floor_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"
#include "tests/walls/plan_difference.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

void AddWall(CPlRoomWalls& walls, double x1, double y1, double x2, double y2, double thickness = 10,
             int alignment = kPlWallBodyRight)
{
    walls.AppendWall().Set(x1, y1, x2, y2, alignment, thickness, 265, 265);
}

CPlRoomWalls Rectangle(double thickness = 10, int alignment = kPlWallBodyRight)
{
    CPlRoomWalls walls;
    AddWall(walls, 0, 0, 400, 0, thickness, alignment);  // bottom 0
    AddWall(walls, 400, 0, 400, 300, thickness, alignment);  // right 1
    AddWall(walls, 0, 300, 400, 300, thickness, alignment);  // top 2
    AddWall(walls, 0, 0, 0, 300, thickness, alignment);  // left 3
    return walls;
}

Points Cycle(const CPlFloorRegion& region)
{
    Points points;
    for (const CPlPlanVertex* v : region.vertices)
        points.emplace_back(v->x, v->y);
    return points;
}

Points PolygonPoints(const CPlDPolygon& polygon)
{
    Points points;
    for (const CPlDPoint& p : polygon.Points)
        points.emplace_back(p.x, p.y);
    return points;
}

// Face corners lie on the 0.00001 grid, which doubles do not hold exactly.
void ExpectSize(const CPlDPolygon& polygon, double width, double depth)
{
    const CPlDRect box = polygon.BoundingBox();
    EXPECT_NEAR(box.right - box.left, width, 1e-9);
    EXPECT_NEAR(box.bottom - box.top, depth, 1e-9);
}

void ExpectPoints(const CPlDPolygon& polygon, const Points& expected)
{
    ASSERT_EQ(polygon.Points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(polygon.Points[i].x, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(polygon.Points[i].y, expected[i].second, 1e-9) << i;
    }
}

class FloorPlanTest : public ::testing::Test {
protected:
    void Build(const CPlRoomWalls& walls, const CPlFloorPlanDef& definitions = CPlFloorPlanDef())
    {
        m_walls = walls;
        plan.Rebuild(m_walls, definitions, defaults);
    }

    CPlFloorPlan plan;
    SPlRegionDefaults defaults;
    CPlRoomWalls m_walls;
};

TEST_F(FloorPlanTest, RectangleGivesOneOutlineAndOneRoomInWalkOrder)
{
    Build(Rectangle());
    ASSERT_EQ(plan.outlines.size(), 1u);
    ASSERT_EQ(plan.rooms.size(), 1u);
    const Points corners{{0, 0}, {400, 0}, {400, 300}, {0, 300}};
    for (const CPlFloorRegion* region : {&plan.outlines[0], &plan.rooms[0]}) {
        EXPECT_EQ(Cycle(*region), corners);
        EXPECT_EQ(region->wallIndices, (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(region->runNumbers, (std::vector<int32_t>{0, 1, 2, 3}));
    }
    EXPECT_TRUE(plan.outlines[0].isOutline);
    EXPECT_FALSE(plan.rooms[0].isOutline);
}

TEST_F(FloorPlanTest, StubIntoTheRoomSplitsTheWallItStandsOn)
{
    CPlRoomWalls walls = Rectangle();
    AddWall(walls, 200, 0, 200, 100);  // stub 4
    Build(walls);
    ASSERT_EQ(plan.outlines.size(), 1u);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_EQ(Cycle(plan.outlines[0]), (Points{{0, 0}, {200, 0}, {400, 0}, {400, 300}, {0, 300}}));
    const CPlFloorRegion& room = plan.rooms[0];
    EXPECT_EQ(Cycle(room), (Points{{0, 0}, {200, 0}, {200, 100}, {200, 0}, {400, 0}, {400, 300}, {0, 300}}));
    EXPECT_EQ(room.wallIndices, (std::vector<int32_t>{0, 4, 4, 0, 1, 2, 3}));
    EXPECT_EQ(room.runNumbers, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    // The detailed floor goes round the stub's free end on both faces; the simple
    // outline has a corner per vertex.
    EXPECT_EQ(room.outline.Count(), 7);
    EXPECT_EQ(room.floorPolygon.Count(), 8);
    const CPlWall& stub = m_walls.walls[4];
    int endCorners = 0;
    for (const CPlDPoint& p : room.floorPolygon.Points)
        endCorners += DPointEquals(p, stub.corners[1]) || DPointEquals(p, stub.corners[3]);
    EXPECT_EQ(endCorners, 2);
}

TEST_F(FloorPlanTest, CrossingWallsSplitEachOtherOnTheHundredthsGrid)
{
    CPlRoomWalls walls;
    AddWall(walls, 0, 0, 100, 60);
    AddWall(walls, 0, 30, 100, 0);
    Build(walls);
    EXPECT_EQ(plan.vertices.size(), 5u);
    EXPECT_EQ(plan.edges.size(), 4u);
    const CPlPlanVertex* crossing = plan.FindVertex(33.33, 20);
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->x, 33.33);
    EXPECT_EQ(crossing->edgeCount, 4);
    EXPECT_EQ(plan.componentCount, 1);
}

TEST_F(FloorPlanTest, GraphCasesFromWallLists)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> walls;
        size_t vertices, edges;
        int components;
    };
    const Case cases[] = {
        {"T-junction", {{0, 0, 100, 0}, {50, 0, 50, 80}}, 4, 3, 1},
        {"same wall twice", {{0, 0, 100, 0}, {100, 0, 0, 0}}, 2, 1, 1},
        {"two apart", {{0, 0, 100, 0}, {0, 50, 100, 50}}, 4, 2, 2},
        {"ends within 1e-7", {{5, 5, 5 + 5e-8, 5}}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        CPlRoomWalls walls;
        for (const auto& w : c.walls) {
            CPlWall& wall = walls.AppendWall();
            wall.Set(w[0], w[1], w[2], w[3], kPlWallBodyRight, 10, 265, 265);
        }
        CPlFloorPlan graph;
        graph.Rebuild(walls, CPlFloorPlanDef(), defaults);
        EXPECT_EQ(graph.vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(graph.edges.size(), c.edges) << c.what;
        EXPECT_EQ(graph.componentCount, c.components) << c.what;
    }
    CPlRoomWalls twice;
    AddWall(twice, 0, 0, 100, 0);
    AddWall(twice, 100, 0, 0, 0);
    Build(twice);
    EXPECT_EQ(plan.edges[0]->wallIndex, 0);
}

TEST_F(FloorPlanTest, EdgesAtAVertexFollowTheirExactDirection)
{
    CPlPlanVertex vertex;
    CPlPlanEdge a(&vertex, nullptr, 10.9, 0), b(&vertex, nullptr, 10.2, 1), c(&vertex, nullptr, 190, 2),
        d(&vertex, nullptr, 190, 3);
    vertex.InsertEdge(&a, 10.9);
    vertex.InsertEdge(&b, 10.2);
    vertex.InsertEdge(&c, -170);
    vertex.InsertEdge(&d, 190);
    EXPECT_EQ(vertex.edges, (std::vector<CPlPlanEdge*>{&b, &a, &c, &d}));
    EXPECT_EQ(vertex.edgeCount, 4);
    // An edge that is not filed here ends the walk quietly.
    CPlPlanEdge stranger(nullptr, nullptr, 0, 9);
    EXPECT_EQ(vertex.NextEdgeAround(&stranger, true), nullptr);
}

TEST_F(FloorPlanTest, DividedRectangleGivesTwoRoomsLeftFirst)
{
    CPlRoomWalls walls = Rectangle();
    AddWall(walls, 200, 0, 200, 300);
    Build(walls);
    ASSERT_EQ(plan.rooms.size(), 2u);
    EXPECT_EQ(plan.outlines.size(), 1u);
    EXPECT_EQ(Cycle(plan.rooms[0]).front(), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(Cycle(plan.rooms[1]).front(), (std::pair<double, double>{200, 0}));
    EXPECT_EQ(plan.FindRoomAt(CPlDPoint(300, 150)), 1);
    EXPECT_EQ(plan.FindRoomAt(CPlDPoint(500, 150)), -1);
}

TEST_F(FloorPlanTest, BoxStandingFreeInARoomIsItsOwnGroup)
{
    CPlRoomWalls walls = Rectangle();
    AddWall(walls, 100, 100, 200, 100);
    AddWall(walls, 200, 100, 200, 200);
    AddWall(walls, 100, 200, 200, 200);
    AddWall(walls, 100, 100, 100, 200);
    Build(walls);
    EXPECT_EQ(plan.outlines.size(), 2u);
    ASSERT_EQ(plan.rooms.size(), 2u);
    EXPECT_EQ(plan.rooms[0].vertices.size(), 4u);
    EXPECT_EQ(plan.rooms[1].vertices.size(), 4u);
}

// Walks that return to their start before the face is done go on round it, and faces
// running the other way round are no rooms.
TEST_F(FloorPlanTest, NoRoomOutsideTheWallsWhereWalksPassTheirStart)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> walls;
        size_t outlines, outlineVertices, rooms;
    };
    const Case cases[] = {
        {"single wall", {{0, 0, 100, 0}}, 0, 0, 0},
        {"L with its corner lowest", {{0, 0, 100, 0}, {0, 0, 0, 100}}, 1, 4, 0},
        {"L with a free end lowest", {{0, 0, 100, 0}, {100, 0, 100, 100}}, 1, 4, 0},
        {"triangle with a spur at its lowest vertex",
         {{0, 0, 400, 100}, {0, 300, 400, 100}, {0, 0, 0, 300}, {0, 0, 100, 10}},
         1,
         5,
         1},
        {"two squares touching at their lowest vertex",
         {{0, 0, 100, 100},
          {-100, 100, 0, 0},
          {-100, 100, 0, 200},
          {0, 200, 100, 100},
          {0, 0, 200, 10},
          {200, 10, 200, 100},
          {0, 0, 200, 100}},
         1,
         7,
         2},
    };
    for (const Case& c : cases) {
        CPlRoomWalls walls;
        for (const auto& w : c.walls)
            AddWall(walls, w[0], w[1], w[2], w[3]);
        CPlFloorPlan graph;
        graph.Rebuild(walls, CPlFloorPlanDef(), defaults);
        ASSERT_EQ(graph.outlines.size(), c.outlines) << c.what;
        if (c.outlines) {
            EXPECT_EQ(graph.outlines[0].vertices.size(), c.outlineVertices) << c.what;
        }
        EXPECT_EQ(graph.rooms.size(), c.rooms) << c.what;
        for (const CPlFloorRegion& room : graph.rooms) {
            bool negative = true;
            EXPECT_GT(room.outline.Area(&negative), 0) << c.what;
            EXPECT_FALSE(negative) << c.what;
        }
    }
}

TEST_F(FloorPlanTest, CentredWallsGiveFaceOutlines)
{
    Build(Rectangle(10, kPlWallBodyCentred));
    ASSERT_EQ(plan.rooms.size(), 1u);
    ASSERT_EQ(plan.outlines.size(), 1u);
    const CPlFloorRegion& room = plan.rooms[0];
    ExpectSize(room.outline, 390, 290);
    ExpectPoints(room.outline, Points{{5, 5}, {395, 5}, {395, 295}, {5, 295}});
    EXPECT_EQ(PolygonPoints(room.floorPolygon), PolygonPoints(room.outline));
    EXPECT_EQ(room.outline.Orientation, kPlRegionOrientation);
    const CPlFloorRegion& outline = plan.outlines[0];
    ExpectSize(outline.wallFacePolygon, 410, 310);
    ExpectPoints(outline.outline, Points{{0, 0}, {400, 0}, {400, 300}, {0, 300}});
    EXPECT_EQ(PolygonPoints(outline.floorPolygon), PolygonPoints(outline.outline));
    EXPECT_NEAR(plan.RoomsArea(), 390.0 * 290, 1e-6);
    EXPECT_NEAR(plan.OutlinesArea(), 410.0 * 310, 1e-6);
}

TEST_F(FloorPlanTest, CollinearWallsOfOtherThicknessStepTheDetailedFloor)
{
    CPlRoomWalls walls;
    AddWall(walls, 0, 0, 200, 0, 10, kPlWallBodyLeft);
    AddWall(walls, 200, 0, 400, 0, 20, kPlWallBodyLeft);
    AddWall(walls, 400, 0, 400, 300);
    AddWall(walls, 0, 300, 400, 300, 10, kPlWallBodyLeft);
    AddWall(walls, 0, 0, 0, 300, 10, kPlWallBodyLeft);
    Build(walls);
    ASSERT_EQ(plan.rooms.size(), 1u);
    const CPlFloorRegion& room = plan.rooms[0];
    EXPECT_EQ(room.outline.Count(), 5);
    EXPECT_EQ(room.floorPolygon.Count(), 6);
    EXPECT_EQ(room.runNumbers, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(FloorPlanTest, StoredDefinitionsFollowTheirKeyEdge)
{
    CPlFloorPlanDef::CFloorPlanItem kitchen;
    kitchen.P1 = CPlDPoint(0, 0);
    kitchen.P2 = CPlDPoint(400, 0);
    kitchen.Name = u"Kitchen";
    kitchen.FloorAppear.color = 0x123456;
    kitchen.Attribute = 7;
    CPlFloorPlanDef definitions;
    definitions.Items.push_back(kitchen);

    Build(Rectangle(), definitions);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_EQ(plan.rooms[0].name, CPlStringW(u"Kitchen"));
    EXPECT_EQ(plan.rooms[0].floorAppearance.color, 0x123456u);
    EXPECT_EQ(plan.rooms[0].definitionFlag, 7);

    CPlRoomWalls moved = Rectangle();
    moved.walls[0].Set(0, 0, 410, 0, kPlWallBodyRight, 10, 265, 265);
    moved.walls[1].Set(410, 0, 400, 300, kPlWallBodyRight, 10, 265, 265);
    Build(moved, definitions);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_TRUE(plan.rooms[0].name.IsEmpty());

    CPlRoomWalls divided = Rectangle();
    AddWall(divided, 200, 0, 200, 300);
    Build(divided, definitions);
    ASSERT_EQ(plan.rooms.size(), 2u);
    EXPECT_TRUE(plan.rooms[0].name.IsEmpty());
    EXPECT_TRUE(plan.rooms[1].name.IsEmpty());

    // Both halves named, then merged: the definition stored later wins.
    Build(divided);
    plan.rooms[0].name = u"Left";
    plan.rooms[1].name = u"Right";
    const CPlFloorPlanDef both = plan.ExportDefinitions();
    ASSERT_EQ(both.Items.size(), 2u);
    CPlRoomWalls merged = Rectangle();
    merged.walls[0].Set(0, 0, 200, 0, kPlWallBodyRight, 10, 265, 265);
    AddWall(merged, 200, 0, 400, 0);
    Build(merged, both);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_EQ(plan.rooms[0].name, CPlStringW(u"Right"));
}

TEST_F(FloorPlanTest, KeyEdgeMatchesExactlyAndInItsDirection)
{
    Build(Rectangle());
    const CPlFloorRegion& room = plan.rooms[0];
    EXPECT_TRUE(room.HasDirectedEdge(CPlDPoint(0, 300), CPlDPoint(0, 0)));  // wraps round
    EXPECT_FALSE(room.HasDirectedEdge(CPlDPoint(400, 0), CPlDPoint(0, 0)));
    EXPECT_FALSE(room.HasDirectedEdge(CPlDPoint(0, 0), CPlDPoint(400 + 1e-9, 0)));
    CPlFloorRegion empty;
    EXPECT_FALSE(empty.HasDirectedEdge(CPlDPoint(0, 0), CPlDPoint(0, 0)));
    CPlFloorPlanDef::CFloorPlanItem item;
    EXPECT_FALSE(empty.ExportDefinition(item));
}

TEST_F(FloorPlanTest, RunKeysComeFromTheTracedRooms)
{
    CPlRoomWalls walls = Rectangle();
    walls.walls[0].Set(0, 0, 200, 0, kPlWallBodyRight, 10, 265, 265);
    AddWall(walls, 200, 0, 400, 0);  // 4: continues the bottom wall
    Build(walls);
    m_walls.AssignRunKeys(plan);
    EXPECT_EQ(m_walls.walls[0].runKey, m_walls.walls[4].runKey);
    EXPECT_NE(m_walls.walls[0].runKey, m_walls.walls[1].runKey);
}

TEST_F(FloorPlanTest, RoomSideAlongAWallIsTheShorterOne)
{
    CPlRoomWalls walls = Rectangle();
    AddWall(walls, 200, 0, 200, 300);  // 4, bounds both rooms
    AddWall(walls, 200, 100, 400, 100);  // 5, makes the right room's side shorter
    Build(walls);
    CPlDPoint end1, end2;
    ASSERT_TRUE(plan.FindRoomSideAlongWall(4, m_walls.walls[4].start, &end1, &end2));
    EXPECT_LT(DPointDistance(end1, end2), 100);
    EXPECT_LT(end1.y, end2.y);
    CPlRoomWalls single;
    AddWall(single, 0, 0, 100, 0);
    Build(single);
    EXPECT_FALSE(plan.FindRoomSideAlongWall(0, CPlDPoint(), &end1, &end2));
}

TEST_F(FloorPlanTest, CommonAppearancesAndReplacingThem)
{
    CPlAppearance common;
    common.color = 0x0000FF;
    EXPECT_FALSE(plan.GetCommonFloorAppearance(common));
    EXPECT_EQ(common.color, 0x0000FFu);

    CPlRoomWalls walls = Rectangle();
    AddWall(walls, 200, 0, 200, 300);
    Build(walls);
    EXPECT_TRUE(plan.GetCommonFloorAppearance(common));
    CPlAppearance oldFloor = plan.rooms[0].floorAppearance, tiled = oldFloor;
    tiled.color = 0x00FF00;
    plan.rooms[1].floorAppearance = tiled;
    EXPECT_FALSE(plan.GetCommonFloorAppearance(common));
    plan.ReplaceFloorAppearance(tiled, oldFloor);
    EXPECT_TRUE(plan.GetCommonFloorAppearance(common));
    EXPECT_EQ(common.color, 0x00FF00u);

    // The walls of the left room that show the old walls appearance take the new one.
    CPlAppearance oldWalls = plan.rooms[0].wallsAppearance, newWalls = oldWalls;
    newWalls.color = 0xABCDEF;
    const int32_t oldIndex = m_walls.FindOrAddAppearance(oldWalls);
    for (CPlWall& wall : m_walls.walls)
        wall.leftAppearance = wall.rightAppearance = oldIndex;
    plan.rooms[1].wallsAppearance.color = 0x111111;
    plan.ReplaceWallAppearance(m_walls, newWalls, oldWalls);
    EXPECT_EQ(plan.rooms[0].wallsAppearance.color, 0xABCDEFu);
    EXPECT_EQ(plan.rooms[1].wallsAppearance.color, 0x111111u);
    const int32_t newIndex = m_walls.walls[0].leftAppearance;  // bottom, room side
    ASSERT_NE(newIndex, oldIndex);
    EXPECT_EQ(m_walls.appearances[newIndex].color, 0xABCDEFu);
    EXPECT_EQ(m_walls.walls[0].rightAppearance, oldIndex);  // outside face
    EXPECT_EQ(m_walls.walls[1].leftAppearance, oldIndex);  // right wall: the other room
}

// A copy equals its plan and owns a graph of its own: it outlives the plan copied and
// changes nothing of it.
TEST_F(FloorPlanTest, ACopyHoldsTheSamePlanOnAGraphOfItsOwn)
{
    CPlRoomWalls walls = Rectangle();
    AddWall(walls, 200, 0, 200, 300);
    AddWall(walls, 500, 0, 500, 100);  // a free-standing wall: an outline of its own
    CPlFloorPlanDef definitions;
    definitions.Items.resize(1);
    definitions.Items[0].P1 = CPlDPoint(200, 0);
    definitions.Items[0].P2 = CPlDPoint(400, 0);
    definitions.Items[0].Name = u"Kitchen";
    Build(walls, definitions);
    ASSERT_EQ(plan.rooms.size(), 2U);
    CPlFloorPlan copy;
    copy.CopyFrom(plan);
    EXPECT_EQ(mirvale_test::PlanDifference(copy, plan), "");
    const std::set<const void*> own(plan.vertices.begin(), plan.vertices.end());
    for (const std::vector<CPlFloorRegion>* regions : {&copy.rooms, &copy.outlines})
        for (const CPlFloorRegion& region : *regions)
            for (const CPlPlanVertex* vertex : region.vertices)
                EXPECT_EQ(own.count(vertex), 0U);
    for (const CPlPlanEdge* edge : copy.edges)
        EXPECT_TRUE(own.count(edge->A) == 0 && own.count(edge->B) == 0);
    for (const CPlPlanVertex* vertex : copy.vertices)
        for (const CPlPlanEdge* edge : vertex->edges)
            EXPECT_NE(std::find(copy.edges.begin(), copy.edges.end(), edge), copy.edges.end());

    CPlFloorPlan rebuilt;
    rebuilt.Rebuild(m_walls, definitions, defaults);
    copy.vertices[0]->x += 1;
    EXPECT_EQ(mirvale_test::PlanDifference(plan, rebuilt), "") << "the plan copied stays as it was";
    copy.vertices[0]->x -= 1;
    plan.Clear();
    EXPECT_EQ(mirvale_test::PlanDifference(copy, rebuilt), "") << "the copy outlives the plan copied";
    EXPECT_EQ(copy.rooms[1].name, u"Kitchen");
}

// ---- Floor openings

CPlDPolygon Square(double x0, double y0, double x1, double y1, int orientation)
{
    CPlDPolygon polygon;
    polygon.Points = {CPlDPoint(x0, y0), CPlDPoint(x1, y0), CPlDPoint(x1, y1), CPlDPoint(x0, y1)};
    if (orientation == kPlOpeningOrientation)
        std::swap(polygon.Points[1], polygon.Points[3]);
    polygon.Orientation = orientation;
    return polygon;
}

TEST(FloorRegionOpenings, WithoutOpeningsTheFloorIsOnlyRounded)
{
    CPlFloorRegion region;
    region.floorPolygon.Points = {CPlDPoint(0.125, -0.125), CPlDPoint(2.004, 0), CPlDPoint(2.004, 3)};
    region.floorPolygon.Orientation = kPlRegionOrientation;
    region.SubtractFloorOpenings({});
    EXPECT_EQ(PolygonPoints(region.floorPolygon), (Points{{0.13, -0.13}, {2.0, 0}, {2.0, 3}}));

    CPlDPolygon fresh;
    fresh.Points = {CPlDPoint(0.125, 0)};
    region.SubtractFloorOpenings({}, &fresh);
    EXPECT_EQ(fresh.Points[0].x, 0.125);
}

TEST(FloorRegionOpenings, OpeningsCutTheFloor)
{
    const CPlDPolygon room = Square(0, 0, 400, 300, kPlRegionOrientation);
    struct Case {
        const char* what;
        std::vector<CPlDPolygon> openings;
        int points;
        double area;
    };
    const Case cases[] = {
        {"covering the room", {Square(-10, -10, 410, 310, 1), Square(100, 100, 110, 110, 1)}, 0, 0},
        {"inside: one keyhole ring", {Square(100, 100, 200, 200, 1)}, 10, 400 * 300 - 100 * 100},
        {"across a corner", {Square(300, 200, 500, 400, 1)}, 6, 400 * 300 - 100 * 100},
        {"of another role", {Square(-10, -10, 410, 310, 2), Square(-10, -10, 410, 310, 0)}, 4, 400 * 300},
        {"cutting it in two keeps both pieces", {Square(150, -10, 250, 310, 1)}, 10, 400 * 300 - 100 * 300},
    };
    for (const Case& c : cases) {
        CPlFloorRegion region;
        region.floorPolygon = room;
        region.SubtractFloorOpenings(c.openings);
        EXPECT_EQ(region.floorPolygon.Count(), c.points) << c.what;
        EXPECT_NEAR(region.floorPolygon.Area(), c.area, 1e-6) << c.what;
        EXPECT_EQ(region.floorPolygon.Orientation, kPlRegionOrientation) << c.what;
    }
}

// An outline's floor polygon along walls that stand free runs out and back along their
// centre lines. Openings across such a needle send the walk round the same stretch
// again and again; each leaves the polygon as it was, rather than a ring repeating that
// stretch that the next opening would cut and repeat again.
TEST(FloorRegionOpenings, OpeningsAcrossANeedleLeaveItAsItWas)
{
    CPlFloorRegion region;
    region.floorPolygon.Points = {CPlDPoint(0, 0),   CPlDPoint(400, 0),   CPlDPoint(0, 0),
                                  CPlDPoint(0, 300), CPlDPoint(400, 300), CPlDPoint(0, 300)};
    region.floorPolygon.Orientation = kPlRegionOrientation;
    const CPlDPolygon needle = region.floorPolygon;
    CPlHoleInFloor ellipse;
    ellipse.kind = kPlHoleEllipse;
    ellipse.position = CPlDPoint(50, 50);
    ellipse.width = 40;
    ellipse.depth = 40;
    ellipse.angle = 30;
    CPlDPolygon round;
    ellipse.GetOutlinePolygon(round);
    const CPlDPolygon strip = Square(150, -10, 250, 310, kPlOpeningOrientation);
    region.SubtractFloorOpenings({strip, round, strip, round});
    EXPECT_EQ(PolygonPoints(region.floorPolygon), PolygonPoints(needle));
}

// A rectangular opening runs the same way round as the rooms; it is still cut out, not
// added.
TEST_F(FloorPlanTest, FloorHolesAreCutOutOfRoomsAndOutlines)
{
    CPlRoomWalls walls = Rectangle(10, kPlWallBodyCentred);
    CPlHoleInFloor hole;
    hole.position = CPlDPoint(100, 100);
    hole.width = 50;
    hole.depth = 50;
    walls.holes.push_back(hole);
    Build(walls);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_NEAR(plan.rooms[0].floorPolygon.Area(), 390.0 * 290 - 2500, 1e-6);
    EXPECT_EQ(plan.rooms[0].floorPolygon.Count(), 10);
    EXPECT_NEAR(plan.outlines[0].floorPolygon.Area(), 400.0 * 300 - 2500, 1e-6);
    EXPECT_NEAR(plan.rooms[0].outline.Area(), 390.0 * 290, 1e-6);
}

TEST(FloorRegionScreen, PointsRoundHalfAwayFromZeroInTheRegionsOwnBuffer)
{
    CPlFloorRegion region;
    region.outline.Points = {CPlDPoint(2.5, -2.5), CPlDPoint(2.4999, 0)};
    int count = 0;
    const SPlWindowPoint* points = region.GetScreenPoints(count, 0, 0, 0, 0, 1.0, kPlRegionOutline);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(points[0].x, 3);
    EXPECT_EQ(points[0].y, -3);
    EXPECT_EQ(points[1].x, 2);
    CPlFloorRegion copy(region);
    int copyCount = 0;
    const SPlWindowPoint* copied = copy.GetScreenPoints(copyCount, 10, 0, 0, 0, 1.0, kPlRegionOutline);
    EXPECT_NE(copied, points);
    EXPECT_EQ(points[0].x, 3);
}

}  // namespace
