// The floors and rooms manager's pictures: room labels on the plan, and the unrolled
// wall sides of one room.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "foundation/code_page.h"
#include "tests/drawing/recording_dc.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

// A label drawn into its box: the text and the colour it was drawn in.
struct SDrawnLabel {
    std::string text;
    std::string colour;
};

std::vector<SDrawnLabel> DrawnLabels(const CPlRecordingDC& dc)
{
    std::vector<SDrawnLabel> labels;
    for (const std::string& call : dc.CallsNamed("DrawTextInRect")) {
        // DrawTextInRect(text,left,top,right,bottom,format,colour,fill)
        const size_t open = call.find('(') + 1;
        size_t end = call.size() - 1;
        std::vector<size_t> commas;
        for (size_t i = end; i > open && commas.size() < 7; --i)
            if (call[i] == ',')
                commas.push_back(i);
        const std::string format = call.substr(commas[2] + 1, commas[1] - commas[2] - 1);
        if (std::stoul(format, nullptr, 16) & kPlDtCalcRect)
            continue;  // measured, not drawn
        labels.push_back(
            {call.substr(open, commas.back() - open), call.substr(commas[1] + 1, commas[0] - commas[1] - 1)});
    }
    return labels;
}

class RoomPreviews : public CoreTest {
protected:
    // The manager's own project: centred walls 10 thick round a box, dividers at these x.
    void BuildProject(double width, double depth, std::vector<double> dividers, int unit = kPlUnitCm,
                      double thickness = 10)
    {
        project.Reset();
        project.SetUnit(unit);
        project.BaseZoom = 1;
        CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
        walls.walls.clear();
        walls.wallCount = 0;
        walls.isDefaultRoom = false;
        walls.AppendWall().Set(0, 0, width, 0, kPlWallBodyCentred, thickness, 250, 250);
        walls.AppendWall().Set(width, 0, width, depth, kPlWallBodyCentred, thickness, 250, 250);
        walls.AppendWall().Set(0, depth, width, depth, kPlWallBodyCentred, thickness, 250, 250);
        walls.AppendWall().Set(0, 0, 0, depth, kPlWallBodyCentred, thickness, 250, 250);
        for (double x : dividers)
            walls.AppendWall().Set(x, 0, x, depth, kPlWallBodyCentred, thickness, 250, 250);
        walls.UpdateJoins();
        Trace();
    }
    void Trace()
    {
        project.GetCurrentFloor()->RebuildPlan(plan);
        project.GetCurrentFloor()->RelinkWalls(&plan);
    }
    // The room's outline and floor become this rectangle.
    static void SetRectangle(CPlFloorRegion& room, double left, double top, double right, double bottom)
    {
        CPlDPolygon rectangle;
        rectangle.Points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        room.outline = rectangle;
        room.floorPolygon = rectangle;
    }

    CPlProject project;
    CPlFloorPlan plan;
    CPlRecordingDC dc;
};

TEST_F(RoomPreviews, AreaIsRoundedDownInTheDisplayUnit)
{
    const struct {
        int display;
        const char* label;
    } rows[] = {
        {kPlUnitM, "Hall\r\n12.34 m²"},
        {kPlUnitCm, "Hall\r\n123450 cm²"},
        {kPlUnitMm, "Hall\r\n12345000 mm²"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        BuildProject(4, 6, {}, kPlUnitM, 0.1);
        plan.rooms[0].name = u"Hall";
        SetRectangle(plan.rooms[0], 0, 0, 2.5, 4.938);
        dc.ClearCalls();
        core->DrawRoomsPreview(dc, project, plan, -1, -1, row.display, 0, 0, 100);
        const auto labels = DrawnLabels(dc);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, row.label);
    }
}

TEST_F(RoomPreviews, DarkFloorsGetWhiteLabels)
{
    const struct {
        uint32_t floor;
        const char* text;
    } rows[] = {
        {0x646464, "0xFFFFFF"},  // grey level 100
        {0x656565, "0x000000"},  // 101
        {0xFF0000, "0xFFFFFF"},  // pure blue: 85
        {0x00FFFF, "0x000000"},  // yellow: 170
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.floor);
        BuildProject(400, 300, {});
        plan.rooms[0].floorAppearance.color = row.floor;
        dc.ClearCalls();
        core->DrawRoomsPreview(dc, project, plan, -1, -1, kPlUnitCm, 0, 0, 1);
        const auto labels = DrawnLabels(dc);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].colour, row.text);
    }
}

TEST_F(RoomPreviews, UnnamedRoomsAreNumberedAndDegenerateOrSmallOnesUnlabelled)
{
    BuildProject(600, 300, {200, 400});
    ASSERT_EQ(plan.rooms.size(), 3u);
    plan.rooms[1].name = u"Study";
    core->DrawRoomsPreview(dc, project, plan, -1, -1, kPlUnitM, 0, 0, 1);
    std::vector<std::string> names;
    for (const SDrawnLabel& label : DrawnLabels(dc))
        names.push_back(label.text.substr(0, label.text.find("\r\n")));
    EXPECT_EQ(names, (std::vector<std::string>{"Room 1", "Study", "Room 3"}));

    plan.rooms[0].outline.Points.resize(2);
    dc.ClearCalls();
    core->DrawRoomsPreview(dc, project, plan, -1, -1, kPlUnitM, 0, 0, 1);
    EXPECT_EQ(DrawnLabels(dc).size(), 2u) << "an outline of two points gets no label";

    // At this zoom a room's box is 19 pixels wide: narrower than the area line.
    dc.ClearCalls();
    core->DrawRoomsPreview(dc, project, plan, -1, -1, kPlUnitM, 0, 0, 0.1);
    EXPECT_TRUE(DrawnLabels(dc).empty());
}

TEST_F(RoomPreviews, MarkedRoomIsOutlinedInRed)
{
    BuildProject(400, 300, {});
    core->DrawRoomsPreview(dc, project, plan, 0, 0, kPlUnitCm, 10, 20, 1);
    const auto calls = dc.Calls();
    const auto pen = std::find(calls.begin(), calls.end(), "SelectPen(0,1,0x0000FF,255)");
    ASSERT_NE(pen, calls.end());
    // The inner faces from (5, 5) to (395, 295); the walls' axes start at the origin.
    const auto outline = std::find(pen, calls.end(), "Polygon(15 25;405 25;405 315;15 315)");
    ASSERT_NE(outline, calls.end());
    // The first run (along the first wall) gets an arrow standing on its middle, pointing
    // into the room.
    EXPECT_NE(std::find(outline, calls.end(), "Line(210,55,210,25)"), calls.end());
    EXPECT_NE(std::find(outline, calls.end(), "Polygon(210 25;205 35;210 30;215 35)"), calls.end());
    EXPECT_EQ(dc.PenStack().size(), 0u);
    EXPECT_EQ(dc.FontStack().size(), 0u);
}

TEST_F(RoomPreviews, ElevationFitsThePerimeterAndTheHighestWall)
{
    const struct {
        double baseZoom;
        double scale;
    } rows[] = {{1, 0.2}, {0.2, 0.2}, {0.1, 0.1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.baseZoom);
        BuildProject(510, 510, {});
        project.BaseZoom = row.baseZoom;
        SetRectangle(plan.rooms[0], 5, 5, 505, 505);  // perimeter 2000
        std::vector<CPlDPolygon> hits;
        core->DrawRoomWallsElevation(dc, project, plan, 0, -1, 420, 220, hits, false);
        ASSERT_EQ(hits.size(), 4u);
        const double x0 = std::trunc((420 - 2000 * row.scale) / 2);
        const double base = 220 - std::trunc((220 - 250 * row.scale) / 2);
        double x = x0;
        for (const CPlDPolygon& side : hits) {
            ASSERT_EQ(side.Points.size(), 4u);
            EXPECT_DOUBLE_EQ(side.Points[0].x, x);
            EXPECT_DOUBLE_EQ(side.Points[0].y, base);
            EXPECT_DOUBLE_EQ(side.Points[1].x, x + 500 * row.scale);
            EXPECT_DOUBLE_EQ(side.Points[2].y, base - 250 * row.scale);
            x += 500 * row.scale;
        }
        EXPECT_DOUBLE_EQ(x, 420 - x0) << "centred";
    }
    std::vector<CPlDPolygon> hits = {CPlDPolygon()};
    core->DrawRoomWallsElevation(dc, project, plan, -1, -1, 420, 220, hits, false);
    EXPECT_TRUE(hits.empty()) << "without a room the list is only emptied";
}

TEST_F(RoomPreviews, SidesOfOneStraightWallShowNoJoinAndTheMarkedRunIsRed)
{
    // A stub outside the box splits the room's top side where it meets the wall.
    BuildProject(400, 300, {});
    project.GetCurrentFloor()->RoomWalls.AppendWall().Set(200, 300, 200, 400, kPlWallBodyCentred, 10, 250, 250);
    project.GetCurrentFloor()->RoomWalls.UpdateJoins();
    Trace();
    ASSERT_EQ(plan.rooms.size(), 1u);
    const CPlFloorRegion& room = plan.rooms[0];
    ASSERT_EQ(room.vertices.size(), 5u);
    int split = -1;
    for (size_t i = 0; i + 1 < room.runNumbers.size(); ++i)
        if (room.runNumbers[i] == room.runNumbers[i + 1])
            split = static_cast<int>(i);
    ASSERT_GE(split, 0);
    std::vector<CPlDPolygon> hits;
    core->DrawRoomWallsElevation(dc, project, plan, 0, room.runNumbers[split], 420, 220, hits, false);
    const int joinX = static_cast<int>(hits[split + 1].Points[0].x);
    for (const std::string& call : dc.CallsNamed("Line")) {
        int x1, y1, x2, y2;
        ASSERT_EQ(std::sscanf(call.c_str(), "Line(%d,%d,%d,%d)", &x1, &y1, &x2, &y2), 4);
        EXPECT_FALSE(x1 == joinX && x2 == joinX && y1 != y2) << call;
    }
    const auto calls = dc.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectPen(0,3,0x0000FF,255)"), calls.end());
}

TEST_F(RoomPreviews, WallSidesShowAPlainTextureWithTheSmoothBackEnd)
{
    const std::string oak = std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/textures/tex_oak_light.jpg";
    const struct {
        const char* name;
        bool gdiPlus;
        double tileWidth;
    } rows[] = {{"a metre wide", true, 100}, {"given no size", true, 0}, {"aliased", false, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BuildProject(400, 300, {});
        ASSERT_EQ(plan.rooms.size(), 1u);
        CPlAppearance& walls = plan.rooms[0].wallsAppearance;
        walls.texture = Utf8ToWide(CPlStringA(oak.c_str()));
        walls.tileWidth = row.tileWidth;
        CPlRecordingDC recorded;
        recorded.SetGdiPlus(row.gdiPlus);
        std::vector<CPlDPolygon> hits;
        core->DrawRoomWallsElevation(recorded, project, plan, 0, -1, 420, 220, hits, false);
        const std::vector<std::string> brushes = recorded.CallsNamed("PushTextureBrush");
        if (!row.gdiPlus) {
            EXPECT_TRUE(brushes.empty()) << "the aliased back end fills plainly";
            continue;
        }
        ASSERT_EQ(brushes.size(), hits.size()) << "one texture brush per side";
        for (size_t i = 0; i < hits.size(); ++i) {
            double scale = 0, angle = 0;
            int dx = 0, dy = 0;
            ASSERT_EQ(std::sscanf(brushes[i].c_str(), "PushTextureBrush(%lf,%lf,%d,%d)", &scale, &angle, &dx, &dy), 4);
            EXPECT_GT(scale, 0.0) << brushes[i];
            // Sized tiles repeat from the picture's left edge; an unsized texture starts at its side.
            EXPECT_EQ(dx, row.tileWidth > 0 ? 0 : static_cast<int>(hits[i].Points[0].x)) << brushes[i];
        }
    }
}

}  // namespace
