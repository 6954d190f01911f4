#include "drawing/plan_symbols.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/symbol_part.h"
#include "foundation/options.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/fake_symbol_part.h"
#include "tests/drawing/recording_dc.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::CFakeDrawingServices;
using mirvale_test::CFakeSymbolPart;
using mirvale_test::CPlRecordingDC;
using mirvale_test::Hex;
using mirvale_test::PictureHolder;
using mirvale_test::ScratchFolder;
using mirvale_test::SolidPicture;
using mirvale_test::WidePath;

constexpr uint32_t kCallerPen = 0x102030;
constexpr uint32_t kFill = 0xC0C0C0;

// The ids with a plan symbol, as the library's index lists them by family.
std::vector<int32_t> IndexedIds()
{
    std::vector<int32_t> ids = {
        // beds and upholstered seating
        23, 24, 28, 29, 30, 31, 32, 34, 35, 83, 108, 137,
        // round and curved symbols
        25, 26, 27, 33, 39, 40, 44, 45, 46, 47, 48, 49, 50, 51, 80, 81, 94, 95, 96, 97, 98, 99, 101, 102, 103, 104, 107,
        112, 114, 120, 126, 151, 177, 186, 192, 248, 249, 250, 251, 253, 256, 259, 260, 813,
        // cabinets, kitchen units and appliances (ranges below)
        21, 22, 41, 42, 54, 55, 56, 57, 58, 59, 60, 63, 64, 67, 82, 87, 88, 92, 100, 109, 110, 111, 115, 116, 117, 124,
        133, 144, 145, 146, 153, 163, 164, 183, 191, 193, 194, 243, 244, 245, 801, 812, 814, 815, 816, 818, 819, 820,
        // doors, windows, stairs and wall-mounted pictures (ranges below)
        65, 93, 106, 123, 147, 148, 149, 170, 171, 173, 182, 184, 246, 257, 258, 272, 273, 811,
        // other figures (ranges below)
        20, 43, 52, 53, 61, 66, 68, 69, 70, 71, 72, 73, 74, 75, 77, 85, 86, 89, 91, 105, 121, 130, 131, 132, 134, 135,
        136, 139, 141, 142, 143, 150, 152, 162, 178, 189, 190, 201, 226, 247, 252, 254, 255, 399};
    auto range = [&](int32_t from, int32_t to) {
        for (int32_t id = from; id <= to; ++id)
            ids.push_back(id);
    };
    range(202, 220);
    range(222, 225);
    range(227, 234);
    range(803, 810);
    range(154, 161);
    range(195, 200);
    range(261, 267);
    range(165, 169);
    range(268, 271);
    return ids;
}

// Paints through a recording context on which the caller's pen and fill brush are pushed.
struct Painted {
    bool drawn = false;
    std::vector<std::string> calls;
    std::string Text() const
    {
        std::string out;
        for (const std::string& call : calls)
            out += call + "\n";
        return out;
    }
    std::vector<std::string> Named(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.compare(0, name.size() + 1, name + "(") == 0)
                out.push_back(call);
        }
        return out;
    }
    bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

Painted Paint(CFakeSymbolPart& part, double zoom = 1.0, int32_t ox = 0, int32_t oy = 0)
{
    CPlRecordingDC dc;
    dc.PushPen(kPlPenSolid, 0, kCallerPen, 255);
    dc.PushBrush(kPlBrushSolid, kFill, 0, 255);
    dc.ClearCalls();
    Painted painted;
    painted.drawn = DrawLibraryPartPlan(part, dc, part.LibObjID, ox, oy, zoom, 0);
    painted.calls = dc.Calls();
    EXPECT_EQ(dc.PenStack().size(), 1u);
    EXPECT_EQ(dc.BrushStack().size(), 1u);
    return painted;
}

TEST(PlanSymbolIndexTest, IndexHoldsTwoHundredThirtyFiveDistinctIds)
{
    std::vector<int32_t> ids = IndexedIds();
    std::set<int32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(ids.size(), 235u);
    EXPECT_EQ(distinct.size(), ids.size());
    EXPECT_GE(*distinct.begin(), 20);
    EXPECT_LE(*distinct.rbegin(), 820);
}

TEST(PlanSymbolIndexTest, IdsWithoutSymbolDrawNothing)
{
    for (int32_t id : {19, 36, 821, 118, 0, -5}) {
        SCOPED_TRACE(id);
        CFakeSymbolPart part(id, 100, 50);
        Painted painted = Paint(part);
        EXPECT_FALSE(painted.drawn);
        EXPECT_TRUE(painted.calls.empty()) << painted.Text();
    }
    CFakeSymbolPart circle(118, 100, 100);
    EXPECT_EQ(LibraryItemShapeType(circle, false), kPlShapeCircle);
    EXPECT_EQ(LibraryItemShapeType(circle, true), kPlShapeRectangle);
}

TEST(PlanSymbolIndexTest, ShapeTypesOfLibraryItems)
{
    struct Row {
        std::vector<int32_t> ids;
        int shape;
    };
    const Row rows[] = {
        {{25, 69, 101, 107}, kPlShapeOctagon},
        {{26, 27, 33, 81, 95, 96, 97, 98, 99, 104, 118}, kPlShapeCircle},
        {{50, 51, 102, 103, 120, 248, 249, 250, 251}, kPlShapeEllipse},
        {{68, 152}, kPlShapeHexagon},
        {{0, 24, 44, 200, 999}, kPlShapeRectangle},
    };
    for (const Row& row : rows) {
        for (int32_t id : row.ids) {
            SCOPED_TRACE(id);
            EXPECT_EQ(LibraryItemShapeType(id, false), row.shape);
            EXPECT_EQ(LibraryItemShapeType(id, true), kPlShapeRectangle);
        }
    }
}

// Every id from 0 to 1000, in two object set-ups that take the conditional branches
// both ways: indexed ids draw and leave the stacks as they were, others make no call.
TEST(PlanSymbolIndexTest, EveryIndexedIdDrawsAndRestoresTheStacks)
{
    std::vector<int32_t> indexed = IndexedIds();
    std::set<int32_t> withSymbol(indexed.begin(), indexed.end());
    PictureHolder picture(SolidPicture(4, 4, false, 0x00FF00));
    for (int setup = 0; setup < 2; ++setup) {
        SCOPED_TRACE(setup);
        CFakeDrawingServices services;
        services.hasFloor = setup == 0;
        services.floor.wallsColor = 0x445566;
        for (int32_t id = 0; id <= 1000; ++id) {
            SCOPED_TRACE(id);
            CFakeSymbolPart part(id, 120, 80, 30, 40, setup == 0 ? 30.0 : -45.0);
            part.Picture = picture.get();
            part.LineColor = setup == 0 ? 0x000000 : 0xEF000000;
            part.FillColor = setup == 0 ? kFill : 0xEFFFFFFF;
            part.FrontColorEnable = setup == 1;
            part.LineStyle = setup;
            CPlRecordingDC dc;
            dc.SetAlphaInherit(true);
            dc.PushPen(kPlPenSolid, 0, kCallerPen, 128);
            dc.PushBrush(kPlBrushHatched, kFill, kPlHatchCross, 128);
            dc.PushFont(CPlFont());
            std::vector<CPlDC::CPlPen> pens = dc.PenStack();
            std::vector<CPlDC::CPlBrush> brushes = dc.BrushStack();
            dc.ClearCalls();
            bool drawn = DrawLibraryPartPlan(part, dc, id, 7, 9, 1.5, 0);
            if (withSymbol.count(id) != 0) {
                EXPECT_TRUE(drawn);
                EXPECT_FALSE(dc.Calls().empty());
            } else {
                EXPECT_FALSE(drawn);
                EXPECT_TRUE(dc.Calls().empty());
            }
            ASSERT_EQ(dc.PenStack().size(), pens.size());
            EXPECT_EQ(dc.PenStack()[0].colour, pens[0].colour);
            EXPECT_EQ(dc.PenStack()[0].alpha, pens[0].alpha);
            ASSERT_EQ(dc.BrushStack().size(), brushes.size());
            EXPECT_EQ(dc.BrushStack()[0].style, brushes[0].style);
            EXPECT_EQ(dc.BrushStack()[0].hatch, brushes[0].hatch);
            EXPECT_EQ(dc.FontStack().size(), 1u);
        }
    }
}

TEST(PlanSymbolRoundTest, RacetrackEndsAreHalfTheShorterSide)
{
    CFakeSymbolPart wide(44, 200, 80);
    Painted painted = Paint(wide);
    EXPECT_TRUE(painted.drawn);
    // r = 40, k = 17, D = 200: straight sides from 40/200 to 160/200, controls at 17 and 183.
    EXPECT_EQ(painted.Text(),
              "BeginPath()\nMoveTo(40,0)\nLineTo(160,0)\nPolyBezierTo(183 0;200 18;200 40)\n"
              "PolyBezierTo(200 62;183 80;160 80)\nLineTo(40,80)\nPolyBezierTo(17 80;0 62;0 40)\n"
              "PolyBezierTo(0 18;17 0;40 0)\nEndPath()\nStrokeAndFillPath()\n"
              "SelectPen(2,1,0x000000,255)\nLine(40,0,40,80)\nLine(160,0,160,80)\nSelectPen(0,0,0x102030,255)\n");

    // A square takes the branch with the round ends at the back and the front.
    CFakeSymbolPart square(44, 100, 100);
    painted = Paint(square);
    ASSERT_GE(painted.calls.size(), 4u);
    EXPECT_EQ(painted.calls[1], "MoveTo(0,50)");
    EXPECT_EQ(painted.calls[3], "PolyBezierTo(0 78;22 100;50 100)");

    // No outline colour: no dotted lines.
    wide.LineColor = 0xEF000000;
    EXPECT_TRUE(Paint(wide).Named("Line").empty());

    // Below one plan unit the denominators are zero; the symbol still draws.
    CFakeSymbolPart tiny(44, 0.5, 0.4);
    EXPECT_TRUE(Paint(tiny, 100.0).drawn);
    CFakeSymbolPart tinyEnd(112, 0.4, 0.5);
    EXPECT_TRUE(Paint(tinyEnd, 100.0).drawn);
}

TEST(PlanSymbolRoundTest, CornerPiecesTakeTheirBoxFromTheRotation)
{
    struct Row {
        double rotation;
        const char* bath;
    };
    const Row rows[] = {
        {0, "Pie(-100,-60,100,60,-1,60,100,-1,0,90)"},    {90, "Pie(-60,-100,60,100,-61,0,0,99,90,90)"},
        {45, "Pie(-80,-80,80,80,-43,42,71,70,45,90)"},    {-90, "Pie(-60,-100,60,100,59,0,0,-101,270,90)"},
        {270, "Pie(-60,-100,60,100,59,0,0,-101,270,90)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rotation);
        CFakeSymbolPart bath(48, 100, 60, 0, 0, row.rotation);
        Painted painted = Paint(bath);
        ASSERT_EQ(painted.Named("Pie").size(), 2u);
        EXPECT_EQ(painted.Named("Pie")[0], row.bath);
    }
    CFakeSymbolPart bath(48, 100, 60);
    Painted painted = Paint(bath);
    EXPECT_EQ(painted.Named("Pie")[1], "Pie(-79,-47,91,55,5,56,94,3,0,90)");
    EXPECT_EQ(painted.Named("Ellipse")[0], "Ellipse(67,13,72,18)");

    CFakeSymbolPart quarter(813, 100, 60);
    painted = Paint(quarter);
    EXPECT_EQ(painted.Text(), "Pie(0,-60,201,61,0,0,100,60,90,90)\nLine(80,0,100,12)\n");
    quarter.Rotation = -270;
    EXPECT_NE(Paint(quarter).Named("Pie")[0].find(",180,90)"), std::string::npos);
}

TEST(PlanSymbolRoundTest, ChessboardPaintsAlternateCellsInTheLineColour)
{
    CFakeSymbolPart board(151, 80, 80);
    board.LineColor = 0x202020;
    Painted painted = Paint(board);
    std::vector<std::string> polygons = painted.Named("Polygon");
    ASSERT_EQ(polygons.size(), 33u);
    EXPECT_EQ(polygons[0], "Polygon(0 0;80 0;80 80;0 80)");
    EXPECT_EQ(polygons[1], "Polygon(10 0;20 0;20 10;10 10)");  // second cell of the back row
    EXPECT_EQ(polygons[4], "Polygon(70 0;80 0;80 10;70 10)");
    EXPECT_EQ(polygons[5], "Polygon(0 10;10 10;10 20;0 20)");  // first cell of the second row
    EXPECT_TRUE(painted.Has("SelectBrush(0,0x202020,0,255)"));
}

TEST(PlanSymbolRoundTest, ConditionalPartsOfOvalsAndRings)
{
    CFakeSymbolPart oval(120, 60, 40);
    EXPECT_EQ(Paint(oval).Named("Ellipse"), std::vector<std::string>{"Ellipse(29,19,32,22)"});
    oval.LineColor = 0xEF000000;
    EXPECT_TRUE(Paint(oval).Named("Ellipse").empty());

    CFakeSymbolPart ring(251, 100, 100);
    ring.FillColor = kFill;
    Painted painted = Paint(ring);
    EXPECT_TRUE(painted.Has("SelectPen(0,1,0xC0C0C0,255)"));
    EXPECT_TRUE(painted.Has("Line(10,50,0,50)"));
    ring.FillColor = 0xEFC0C0C0;
    EXPECT_TRUE(Paint(ring).Named("Line").empty());
    ring.FillColor = kFill;
    ring.LineColor = 0xEF000000;
    EXPECT_TRUE(Paint(ring).Named("Line").empty());
}

TEST(PlanSymbolCabinetTest, HobBurnersHaveWholePixelRadii)
{
    CFakeSymbolPart hob(54, 60, 60);
    Painted painted = Paint(hob);
    // 60/7 = 8.57 gives 8, 60/6 gives 10; each box one pixel wider than twice the radius.
    EXPECT_EQ(painted.Named("Ellipse"),
              (std::vector<std::string>{"Ellipse(7,7,24,24)", "Ellipse(37,37,54,54)", "Ellipse(35,5,56,26)",
                                        "Ellipse(5,35,26,56)"}));
    EXPECT_TRUE(painted.Has("SelectBrush(0,0x000000,0,255)"));
    EXPECT_TRUE(painted.Named("Line").empty());
    hob.LibObjID = 225;
    painted = Paint(hob);
    EXPECT_EQ(painted.Named("Line").size(), 8u);
    EXPECT_TRUE(painted.Has("SelectPen(0,2,0x000000,255)"));
}

TEST(PlanSymbolCabinetTest, SinkHasNineRibs)
{
    CFakeSymbolPart sink(58, 120, 120);
    std::vector<std::string> lines = Paint(sink).Named("Line");
    ASSERT_EQ(lines.size(), 9u);
    for (int k = 2; k <= 10; ++k)
        EXPECT_EQ(lines[k - 2], "Line(75," + std::to_string(10 * k) + ",113," + std::to_string(10 * k) + ")");
}

TEST(PlanSymbolCabinetTest, FrontStripAndHandles)
{
    struct Row {
        int32_t id;
        bool front;
        size_t polygons;
        const char* brush;  // a brush that must be pushed, or ""
    };
    const Row rows[] = {
        {21, false, 2, ""},  // the strip in the fill brush
        {21, true, 2, "SelectBrush(0,0x00FFFF,0,255)"},
        {67, false, 2, "SelectBrush(0,0xCCCCCC,0,255)"},  // no strip, only the handle
        {67, true, 3, "SelectBrush(0,0x00FFFF,0,255)"},
        {207, false, 3, "SelectBrush(0,0xE1E1E1,0,255)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + (row.front ? " front" : ""));
        CFakeSymbolPart cabinet(row.id, 64, 32);
        cabinet.FrontColorEnable = row.front;
        Painted painted = Paint(cabinet);
        EXPECT_EQ(painted.Named("Polygon").size(), row.polygons);
        if (*row.brush != 0) {
            EXPECT_TRUE(painted.Has(row.brush)) << painted.Text();
        }
        if (!row.front) {
            EXPECT_FALSE(painted.Has("SelectBrush(0,0x00FFFF,0,255)"));
        }
    }
    // The handle stands out in front of the front edge.
    CFakeSymbolPart fridge(88, 70, 64);
    EXPECT_EQ(Paint(fridge).Named("Polygon")[1], "Polygon(53 64;60 64;60 68;53 68)");
}

TEST(PlanSymbolCabinetTest, DiscRadiiHalveWithTheZoom)
{
    CFakeSymbolPart cabinet(810, 100, 100);
    // W/22 = 4.5 at zoom 1, 2.27 at zoom 0.5: radii 4 and 2.
    EXPECT_EQ(Paint(cabinet).Named("Ellipse")[0], "Ellipse(46,9,55,18)");
    EXPECT_EQ(Paint(cabinet, 0.5).Named("Ellipse")[0], "Ellipse(23,4,28,9)");
}

TEST(PlanSymbolBedTest, DoubleBedTakesTheFrontColourExceptForItsBoards)
{
    CFakeSymbolPart bed(24, 160, 200);
    bed.FrontColorEnable = true;
    Painted painted = Paint(bed);
    ASSERT_FALSE(painted.calls.empty());
    EXPECT_EQ(painted.calls[0], "SelectBrush(0,0x00FFFF,0,255)");
    EXPECT_EQ(painted.calls[1], "Polygon(0 0;160 0;160 200;0 200)");
    std::vector<std::string> polylines = painted.Named("Polyline");
    ASSERT_EQ(polylines.size(), 1u);
    // The blanket's edge is open: it does not end where it starts.
    EXPECT_EQ(polylines[0], "Polyline(130 56;130 88;160 88;130 56;30 56;0 88;30 88;30 56)");
    auto pop = std::find(painted.calls.begin(), painted.calls.end(), "SelectBrush(0,0xC0C0C0,0,255)");
    ASSERT_NE(pop, painted.calls.end());
    EXPECT_EQ(std::count_if(pop, painted.calls.end(), [](const std::string& c) { return c.rfind("Polygon(", 0) == 0; }),
              2);
    EXPECT_EQ(painted.calls.back(), "Polygon(0 197;160 197;160 200;0 200)");

    bed.FrontColorEnable = false;
    painted = Paint(bed);
    EXPECT_TRUE(painted.Named("SelectBrush").empty());
    EXPECT_EQ(painted.Named("StrokeAndFillPath").size(), 2u);  // the two pillows
}

TEST(PlanSymbolBedTest, ThreeSeatSofaProportions)
{
    CFakeSymbolPart sofa(30, 240, 100);
    Painted painted = Paint(sofa);
    // The back cushion first, then the armrests (0–10 and 230–240) and the 70-wide seats.
    EXPECT_EQ(painted.Named("Polygon")[0], "Polygon(8 6;233 6;233 19;8 19)");
    std::vector<std::string> moves = painted.Named("MoveTo");
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0], "MoveTo(1,0)");  // armrest 0 to 10, rounded over 8 %
    EXPECT_EQ(moves[2], "MoveTo(16,13)");  // seat 10 to 80
    EXPECT_EQ(moves[3], "MoveTo(86,13)");  // seat 80 to 160
}

TEST(PlanSymbolOtherTest, GableApexTruncatesTowardZero)
{
    CFakeSymbolPart gable(20, 5, 10, -5, 0);
    EXPECT_EQ(Paint(gable).Text(), "Polygon(-5 0;0 0;0 10;-5 10)\nMoveTo(0,10)\nLineTo(-2,0)\nLineTo(-5,10)\n");
}

TEST(PlanSymbolOpeningTest, DoubleSwingDoorLeavesReachBehindTheWall)
{
    CFakeSymbolPart door(200, 90, 30);
    Painted painted = Paint(door);
    // a = -900/600 (45 behind the wall), b = -810/720 (33.75 behind it).
    EXPECT_EQ(
        painted.Named("PolyBezier"),
        (std::vector<std::string>{"PolyBezier(0 -45;34 -45;45 -34;45 0)", "PolyBezier(90 -45;56 -45;45 -34;45 0)"}));
    EXPECT_TRUE(painted.Has("Line(0,0,0,-45)"));
    EXPECT_TRUE(painted.Has("Line(90,0,90,-45)"));
}

TEST(PlanSymbolOpeningTest, FoldingDoorPanelsZigzag)
{
    CFakeSymbolPart behind(197, 80, 20);
    EXPECT_TRUE(Paint(behind).Text().find("MoveTo(0,0)\nLineTo(20,-35)\nLineTo(40,0)\n") != std::string::npos);
    CFakeSymbolPart front(198, 80, 20);
    EXPECT_TRUE(Paint(front).Text().find("MoveTo(0,20)\nLineTo(20,48)\nLineTo(40,20)\n") != std::string::npos);
    CFakeSymbolPart four(265, 80, 20);
    EXPECT_EQ(Paint(four).Named("Polyline"), std::vector<std::string>{"Polyline(0 0;10 -35;20 0;30 -35;40 0)"});
}

TEST(PlanSymbolOpeningTest, DoorLeafTakesTheWallColourWithoutALineColour)
{
    struct Row {
        const char* name;
        uint32_t line;
        bool floor;
        bool wallPen;
    };
    const Row rows[] = {
        {"no line colour", 0xEF000000, true, true},
        {"line colour", 0x000000, true, false},
        {"no floor", 0xEF000000, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeDrawingServices services;
        services.hasFloor = row.floor;
        services.floor.floorColor = 0xDDDDDD;
        services.floor.wallsColor = 0x445566;
        services.floor.wallsContour = 0x000000;
        CFakeSymbolPart door(197, 80, 20);
        door.LineColor = row.line;
        Painted painted = Paint(door);
        auto pen = std::find(painted.calls.begin(), painted.calls.end(), "SelectPen(0,0,0x445566,255)");
        EXPECT_EQ(pen != painted.calls.end(), row.wallPen);
        if (row.wallPen) {
            EXPECT_EQ(*(pen + 1), "MoveTo(0,0)");
            EXPECT_EQ(painted.calls.back(), "SelectPen(0,0,0x102030,255)");
        }
        // The opening is cut in the floor's colour whenever there is a floor.
        EXPECT_EQ(painted.Has("SelectBrush(0,0xDDDDDD,0,255)"), row.floor);
    }
    // A window keeps the caller's pen for its sides when it has a line style.
    CFakeSymbolPart window(106, 80, 20);
    window.LineStyle = 1;
    EXPECT_EQ(Paint(window).Named("SelectPen").size(), 4u);
    window.LineStyle = 0;
    EXPECT_EQ(Paint(window).Named("SelectPen").size(), 6u);
}

TEST(PlanSymbolOpeningTest, StairsAndHeavyEdges)
{
    CFakeSymbolPart flight(65, 200, 60);
    EXPECT_EQ(Paint(flight).Named("Line").size(), 9u);
    CFakeSymbolPart shortFlight(160, 200, 60);
    EXPECT_EQ(Paint(shortFlight).Named("Line").size(), 4u);

    CFakeSymbolPart shelf(93, 100, 10);
    shelf.LineColor = 0xEF000000;
    EXPECT_EQ(Paint(shelf).Text(), "Polygon(0 0;100 0;100 10;0 10)\n");
    shelf.LineColor = 0x000080;
    EXPECT_EQ(Paint(shelf).Text(),
              "Polygon(0 0;100 0;100 10;0 10)\nSelectPen(66048,3,0x000080,255)\nLine(100,10,0,10)\n"
              "SelectPen(0,0,0x102030,255)\n");
    CFakeSymbolPart dotted(258, 100, 10);
    EXPECT_TRUE(Paint(dotted).Has("SelectPen(66050,3,0x000000,255)"));
}

TEST(PlanSymbolOpeningTest, PictureObjectsDrawTheirPicture)
{
    CFakeSymbolPart picture(171, 50.4, 30, 10, 20, -30);
    Painted painted = Paint(picture, 2.0, 5, 7);
    EXPECT_FALSE(painted.drawn);
    EXPECT_TRUE(painted.calls.empty());

    PictureHolder pixels(SolidPicture(4, 4, false, 0x0000FF));
    picture.Picture = pixels.get();
    painted = Paint(picture, 2.0, 5, 7);
    EXPECT_TRUE(painted.drawn);
    EXPECT_EQ(painted.Text(), "DrawPicture(25,47,101,60,330,1)\n");

    CFakeSymbolPart framed(267, 40, 20);
    framed.Picture = pixels.get();
    EXPECT_EQ(Paint(framed).Text(), "DrawPicture(0,0,40,20,0,1)\nPolyline(0 0;40 0;40 20;0 20;0 0)\n");
}

TEST(PlanSymbolOpeningTest, OverlayPictureLoadsOnceAndOnlyWithAntiAliasing)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string path = folder / "overlay.png";
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    CPlOptions* options = CPlOptions::GetInstance();
    bool antialiasing = options->AntiAliasing;

    CFakeSymbolPart plain(267, 40, 20);
    Painted painted = Paint(plain);
    EXPECT_TRUE(painted.drawn);
    EXPECT_EQ(painted.Text(), "Polygon(0 0;40 0;40 20;0 20)\n");

    options->AntiAliasing = false;
    CFakeSymbolPart off(267, 40, 20);
    off.OverlayTexture = WidePath(path);
    EXPECT_EQ(Paint(off).Text(), "Polygon(0 0;40 0;40 20;0 20)\n");
    EXPECT_EQ(off.overlaySets, 0);

    options->AntiAliasing = true;
    CFakeSymbolPart on(267, 40, 20);
    on.OverlayTexture = WidePath(path);
    painted = Paint(on);
    EXPECT_EQ(painted.Text(),
              "Polygon(0 0;40 0;40 20;0 20)\nDrawPicture(0,0,40,20,0,1)\nPolyline(0 0;40 0;40 20;0 20;0 0)\n");
    ASSERT_NE(on.OverlayPicture, nullptr);
    EXPECT_EQ(on.overlaySets, 1);
    EXPECT_EQ(Paint(on).Named("DrawPicture").size(), 1u);
    EXPECT_EQ(on.overlaySets, 1);  // kept by the object, not loaded again

    CFakeSymbolPart missing(267, 40, 20);
    missing.OverlayTexture = WidePath(folder / "none.png");
    EXPECT_EQ(Paint(missing).Named("DrawPicture").size(), 0u);
    Paint(missing);
    EXPECT_EQ(missing.OverlayPicture, nullptr);
    EXPECT_EQ(missing.overlaySets, 2);  // tried again at the next painting
    options->AntiAliasing = antialiasing;
}

// Turns every point of a recorded shape call by 90° ((x, y) to (-y, x)).
std::string Turned(const std::string& call)
{
    size_t open = call.find('(');
    std::string name = call.substr(0, open);
    static const std::set<std::string> kShapes = {"Polygon", "Polyline", "PolyBezier", "PolyBezierTo",
                                                  "MoveTo",  "LineTo",   "Line"};
    if (kShapes.count(name) == 0)
        return call;
    std::string args = call.substr(open + 1, call.size() - open - 2);
    bool list = name.rfind("Poly", 0) == 0;
    for (char& c : args) {
        if (c == ',' || c == ';')
            c = ' ';
    }
    std::istringstream in(args);
    std::vector<int> values;
    int v = 0;
    while (in >> v)
        values.push_back(v);
    std::string out = name + "(";
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (i > 0)
            out += list ? ";" : ",";
        out += std::to_string(-values[i + 1]) + (list ? " " : ",") + std::to_string(values[i]);
    }
    return out + ")";
}

TEST(PlanSymbolFrameTest, TurnedObjectGivesTheTurnedPicture)
{
    for (int32_t id : {24, 30, 44, 70, 58, 147, 200, 226}) {
        SCOPED_TRACE(id);
        CFakeSymbolPart flat(id, 120, 80);
        CFakeSymbolPart turned(id, 120, 80, 0, 0, 90);
        Painted a = Paint(flat);
        Painted b = Paint(turned);
        ASSERT_EQ(a.calls.size(), b.calls.size());
        for (size_t i = 0; i < a.calls.size(); ++i)
            EXPECT_EQ(Turned(a.calls[i]), b.calls[i]);
    }
}

}  // namespace
