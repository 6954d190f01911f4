#include "drawing/side_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/recording_dc.h"
#include "tests/drawing/side_fake_part.h"

namespace {

using mirvale_test::CPlRecordingDC;
using mirvale_test::CSideFakePart;
using mirvale_test::SolidPicture;

constexpr uint32_t kFill = 0xC0C0C0;
constexpr uint32_t kLine = 0x101010;

class SideSymbolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildSideSymbolIndex(); }

    // The caller's pen and brush are on the stacks, as the object's side drawing pushes
    // them; only the symbol's own calls are recorded.
    void SetUp() override
    {
        dc.PushPen(kPlPenSolid, 0, kLine, 255);
        dc.PushBrush(kPlBrushSolid, kFill, 0, 255);
        dc.ClearCalls();
    }

    CPlRecordingDC dc;
};

// The side rectangles of the recorded cases, at offset (10, 20): 160 × 80 pixels, the
// same at zoom 2, 40 × 120 pixels, and the first with the front colour enabled.
enum class ERect { Wide, Zoomed, Narrow, Front };

struct SRecordedCase {
    int32_t symbol;
    ERect rect;
    std::vector<std::string> calls;
};

std::vector<std::string> DrawRecorded(CPlRecordingDC& dc, int32_t symbol, ERect rect)
{
    double width = rect == ERect::Narrow ? 40.0 : rect == ERect::Zoomed ? 80.0 : 160.0;
    double height = rect == ERect::Narrow ? 120.0 : rect == ERect::Zoomed ? 40.0 : 80.0;
    double zoom = rect == ERect::Zoomed ? 2.0 : 1.0;
    CSideFakePart part(symbol, width, height);
    part.FrontColorEnable = rect == ERect::Front;
    EXPECT_TRUE(DrawSideSymbol(part, dc, symbol, 10, 20, zoom));
    return dc.Calls();
}

const SRecordedCase kRecordedCases[] = {
    // Cabinet side: the outline, then the front strip in the front colour.
    {1,
     ERect::Front,
     {
         "Polygon(10 20;170 20;170 100;10 100)",
         "SelectBrush(0,0x00FFFF,0,255)",
         "Polygon(160 20;170 20;170 100;160 100)",
         "SelectBrush(0,0xC0C0C0,0,255)",
     }},
    // With the front colour off the front is drawn in the caller's brush, nothing pushed.
    {4,
     ERect::Wide,
     {
         "Polygon(10 20;170 20;170 100;10 100)",
         "Line(90,20,90,100)",
         "Line(80,50,80,70)",
         "Line(100,50,100,70)",
     }},
    // On a narrow high rectangle the knobs keep the radius of the width alone.
    {41,
     ERect::Narrow,
     {
         "Polygon(10 24;50 24;50 140;10 140)",
         "Line(10,20,50,20)",
         "SelectBrush(0,0x000000,0,255)",
         "Polygon(18 56;42 56;42 104;18 104)",
         "SelectBrush(0,0xC0C0C0,0,255)",
         "Ellipse(15,33,19,37)",
         "Ellipse(21,33,25,37)",
         "Ellipse(28,33,32,37)",
         "Ellipse(35,33,39,37)",
         "Ellipse(41,33,45,37)",
     }},
    // Half discs: the pie's box extends the rectangle by its own height or width.
    {76, ERect::Zoomed, {"Pie(10,20,170,180,170,100,10,100,180,180)"}},
    {82,
     ERect::Wide,
     {
         "Polygon(85 20;95 20;95 100;85 100)",
         "Polygon(10 98;170 98;170 100;10 100)",
         "Pie(10,12,170,28,10,20,170,20,0,180)",
     }},
    {83, ERect::Wide, {"Polygon(85 20;95 20;95 73;85 73)", "Pie(10,60,170,140,170,100,10,100,180,180)"}},
    {94, ERect::Zoomed, {"Pie(-150,20,170,100,10,100,10,20,270,180)"}},
    {95, ERect::Wide, {"Pie(10,20,330,100,170,20,170,100,90,180)"}},
    {96, ERect::Wide, {"Pie(10,-60,170,100,10,20,170,20,0,180)"}},
    {97, ERect::Wide, {"Line(170,20,10,100)"}},
    {98, ERect::Wide, {"Line(10,20,170,100)"}},
    // Sockets are one pixel larger to the right and below.
    {99,
     ERect::Wide,
     {
         "Polygon(10 20;170 20;170 100;10 100)",
         "SelectBrush(0,0x000000,0,255)",
         "Ellipse(63,49,86,72)",
         "Ellipse(95,49,118,72)",
         "SelectBrush(0,0xC0C0C0,0,255)",
     }},
    // The fan's disc is as wide as the rectangle and round on a high one.
    {102,
     ERect::Narrow,
     {
         "Ellipse(10,20,50,60)",
         "Polygon(10 134;50 134;50 140;10 140)",
         "Polygon(28 44;32 44;32 140;28 140)",
     }},
    {105,
     ERect::Narrow,
     {
         "Polygon(10 134;50 134;50 140;10 140)",
         "Polygon(28 44;32 44;32 140;28 140)",
         "Ellipse(10,20,50,60)",
         "Ellipse(26,36,34,44)",
     }},
    // A circle as high as the rectangle against its right edge.
    {122,
     ERect::Wide,
     {
         "SelectBrush(0,0xFFFFFF,0,255)",
         "Ellipse(90,20,170,100)",
         "SelectBrush(0,0xC0C0C0,0,255)",
         "Polygon(10 20;18 20;18 100;10 100)",
         "Polygon(18 57;106 57;106 63;18 63)",
     }},
    // Drawer panels by 80ths across and 64ths down; halves round away from zero.
    {171,
     ERect::Wide,
     {
         "Polygon(10 20;170 20;170 100;10 100)",
         "Polygon(14 23;166 23;166 59;14 59)",
         "Polygon(14 61;166 61;166 98;14 98)",
     }},
    {182,
     ERect::Wide,
     {
         "BeginPath()",
         "MoveTo(10,60)",
         "PolyBezierTo(10 38;46 20;90 20;134 20;170 38;170 60;170 82;134 100;90 100;46 100;10 82;10 60)",
         "LineTo(26,60)",
         "PolyBezierTo(26 40;50 28;90 28;130 28;154 40;154 60;154 80;130 92;90 92;50 92;26 80;26 60)",
         "LineTo(10,60)",
         "EndPath()",
         "StrokeAndFillPath()",
         "SelectPen(0,1,0xC0C0C0,255)",
         "Line(26,60,10,60)",
         "SelectPen(0,0,0x101010,255)",
     }},
    {185,
     ERect::Wide,
     {
         "BeginPath()",
         "MoveTo(10,20)",
         "LineTo(10,28)",
         "PolyBezierTo(106 28;154 52;154 100)",
         "LineTo(170,100)",
         "PolyBezierTo(170 47;117 20;10 20)",
         "EndPath()",
         "StrokeAndFillPath()",
     }},
    {196,
     ERect::Front,
     {
         "Polygon(50 96;130 96;130 100;50 100)",
         "Polygon(77 48;103 48;103 96;77 96)",
         "Polygon(10 20;170 20;170 88;10 88)",
         "SelectBrush(0,0x00FFFF,0,255)",
         "Polygon(18 28;162 28;162 80;18 80)",
         "SelectBrush(0,0xC0C0C0,0,255)",
     }},
};

TEST_F(SideSymbolsTest, SymbolsDrawTheirRecipeInTheSideRectangle)
{
    for (const SRecordedCase& row : kRecordedCases) {
        SCOPED_TRACE("symbol " + std::to_string(row.symbol));
        dc.ClearCalls();
        EXPECT_EQ(DrawRecorded(dc, row.symbol, row.rect), row.calls);
    }
}

TEST(SideSymbolTableTest, TableHasOneAscendingRowPerIdAndUsesEverySymbol)
{
    std::set<int32_t> symbols;
    int32_t previousId = 19;
    for (const auto& row : SideSymbolTable) {
        EXPECT_GT(row[0], previousId);
        EXPECT_LE(row[0], 273);
        previousId = row[0];
        for (int column = 1; column < kPlSideSymbolColumns; ++column) {
            EXPECT_GE(row[column], 0);
            EXPECT_LE(row[column], kPlLastSideSymbol);
            if (row[column] != 0)
                symbols.insert(row[column]);
        }
    }
    EXPECT_EQ(std::size(SideSymbolTable), 164u);
    EXPECT_EQ(symbols.size(), 197u);
    EXPECT_EQ(*symbols.begin(), 1);
    EXPECT_EQ(*symbols.rbegin(), 197);
}

TEST(SideSymbolTableTest, ReverseIndexFindsEveryRowAndNothingElse)
{
    BuildSideSymbolIndex();
    std::set<int32_t> ids;
    for (int32_t row = 0; row < kPlSideSymbolRows; ++row) {
        EXPECT_EQ(SideSymbolRow(SideSymbolTable[row][0]), row);
        ids.insert(SideSymbolTable[row][0]);
    }
    for (int32_t id = 0; id < kPlSideSymbolIndexSize; ++id) {
        if (ids.count(id) == 0) {
            EXPECT_EQ(SideSymbolRow(id), -1) << id;
        }
    }
    EXPECT_EQ(SideSymbolRow(106), -1);
    for (int32_t id : {-1, 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(SideSymbolRow(id), -1) << id;
    // Built again, it is the same.
    BuildSideSymbolIndex();
    EXPECT_EQ(SideSymbolRow(53), 25);
}

struct SChoice {
    int32_t id;
    double rotation;
    int direction;
    int32_t symbol;
};

TEST_F(SideSymbolsTest, SymbolFollowsDirectionLessThePlanQuarterTurn)
{
    const SChoice rows[] = {
        // Row 53 is 0/1/3/2.
        {53, 0.0, 0, 0},
        {53, 0.0, 1, 1},
        {53, 0.0, 2, 3},
        {53, 0.0, 3, 2},
        // Rotation 90: the quarter is 3 (the angle is negated first).
        {53, 90.0, 0, 1},
        {53, 90.0, 3, 0},
        {53, 180.0, 0, 3},
        {53, 180.0, 2, 0},
        {53, 270.0, 1, 0},
        {53, 270.0, 2, 1},
        {53, 450.0, 0, 1},
        {53, 45.0, 0, 1},
        // Directions outside 0 to 3 wrap around to a column.
        {53, 0.0, 5, 1},
        {53, 0.0, -1, 2},
        {270, 0.0, 0, 197},
        {270, 0.0, 1, 194},
        {270, 0.0, 2, 196},
        {270, 0.0, 3, 195},
        {253, 0.0, 2, 0},
        {106, 0.0, 2, 0},
        {-1, 0.0, 2, 0},
        {1000, 0.0, 2, 0},
    };
    for (const SChoice& row : rows) {
        EXPECT_EQ(ChooseSideSymbol(row.id, row.direction, row.rotation), row.symbol)
            << row.id << " at " << row.rotation << " from " << row.direction;
    }
    for (int direction = 0; direction < 4; ++direction) {
        EXPECT_EQ(ChooseSideSymbol(53, direction, 270.0), ChooseSideSymbol(53, direction, -90.0));
        EXPECT_EQ(ChooseSideSymbol(106, direction, 0.0), 0);
    }
}

TEST_F(SideSymbolsTest, PainterDrawsTheChosenSymbolOrNothing)
{
    CSideFakePart part(53, 160.0, 80.0);
    EXPECT_FALSE(DrawLibraryPartSide(part, dc, 53, 0, 10, 20, 1.0));
    EXPECT_TRUE(dc.Calls().empty());

    // Turned by 90 degrees in the plan, direction 0 shows the side of symbol 1.
    part.PlanRotation = 90.0;
    EXPECT_TRUE(DrawLibraryPartSide(part, dc, 53, 0, 10, 20, 1.0));
    std::vector<std::string> chosen = dc.Calls();
    dc.ClearCalls();
    EXPECT_TRUE(DrawSideSymbol(part, dc, 1, 10, 20, 1.0));
    EXPECT_EQ(chosen, dc.Calls());
    EXPECT_EQ(chosen.front(), "Polygon(10 20;170 20;170 100;10 100)");
    dc.ClearCalls();

    for (int32_t id : {106, 0, -7, 1000, 5000}) {
        EXPECT_FALSE(DrawLibraryPartSide(part, dc, id, 1, 10, 20, 1.0)) << id;
    }
    for (int32_t symbol : {0, -1, 198, INT_MAX}) {
        EXPECT_FALSE(DrawSideSymbol(part, dc, symbol, 10, 20, 1.0)) << symbol;
    }
    EXPECT_TRUE(dc.Calls().empty());
}

// The points a recorded call places: all of a point list, both ends of a line, the box
// of an ellipse, the end points of a pie (its box may extend beyond), the picture's box.
std::vector<SPlWindowPoint> PlacedPoints(const std::string& call)
{
    std::string name = call.substr(0, call.find('('));
    std::vector<int> numbers;
    const char* p = call.c_str() + name.size() + 1;
    while (*p != '\0') {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        numbers.push_back(static_cast<int>(value));
        p = end;
    }
    std::vector<SPlWindowPoint> points;
    auto add = [&](size_t i) { points.push_back({numbers.at(i), numbers.at(i + 1)}); };
    if (name == "Polygon" || name == "Polyline" || name == "PolyBezier" || name == "PolyBezierTo" || name == "Line"
        || name == "MoveTo" || name == "LineTo" || name == "Ellipse") {
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
            add(i);
    } else if (name == "Pie") {
        add(4);
        add(6);
    } else if (name == "DrawPicture") {
        points.push_back({numbers.at(0), numbers.at(1)});
        points.push_back({numbers.at(0) + numbers.at(2), numbers.at(1) + numbers.at(3)});
    }
    return points;
}

bool SamePens(const std::vector<CPlDC::CPlPen>& a, const std::vector<CPlDC::CPlPen>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].style != b[i].style || a[i].width != b[i].width || a[i].colour != b[i].colour
            || a[i].alpha != b[i].alpha)
            return false;
    }
    return true;
}

bool SameBrushes(const std::vector<CPlDC::CPlBrush>& a, const std::vector<CPlDC::CPlBrush>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].style != b[i].style || a[i].hatch != b[i].hatch || a[i].colour != b[i].colour
            || a[i].alpha != b[i].alpha)
            return false;
    }
    return true;
}

std::string LastNamed(const std::vector<std::string>& calls, const std::string& name)
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->rfind(name + "(", 0) == 0)
            return *it;
    }
    return std::string();
}

// Every symbol draws inside its square side rectangle (120 pixels at (10, 20)), closes
// every path it opens, and leaves the stacks and the selection as the caller had them.
TEST_F(SideSymbolsTest, EverySymbolDrawsInsideItsRectangleAndRestoresTheStacks)
{
    const std::vector<CPlDC::CPlPen> pens = dc.PenStack();
    const std::vector<CPlDC::CPlBrush> brushes = dc.BrushStack();
    for (bool front : {false, true}) {
        for (int32_t symbol = 1; symbol <= kPlLastSideSymbol; ++symbol) {
            SCOPED_TRACE("symbol " + std::to_string(symbol) + (front ? " front" : ""));
            dc.ClearCalls();
            CSideFakePart part(0, 120.0, 120.0);
            part.FrontColorEnable = front;
            ASSERT_TRUE(DrawSideSymbol(part, dc, symbol, 10, 20, 1.0));

            const std::vector<std::string>& calls = dc.Calls();
            int shapes = 0;
            for (const std::string& call : calls) {
                std::vector<SPlWindowPoint> points = PlacedPoints(call);
                if (!points.empty() && call.rfind("MoveTo(", 0) != 0)
                    ++shapes;
                for (const SPlWindowPoint& point : points) {
                    EXPECT_TRUE(point.x >= 10 && point.x <= 130 && point.y >= 20 && point.y <= 140) << call;
                }
            }
            EXPECT_GT(shapes, 0);
            size_t paths = dc.CallsNamed("BeginPath").size();
            EXPECT_EQ(dc.CallsNamed("EndPath").size(), paths);
            EXPECT_EQ(dc.CallsNamed("StrokeAndFillPath").size(), paths);

            EXPECT_TRUE(SamePens(dc.PenStack(), pens));
            EXPECT_TRUE(SameBrushes(dc.BrushStack(), brushes));
            std::string brush = LastNamed(calls, "SelectBrush");
            if (!brush.empty()) {
                EXPECT_EQ(brush, "SelectBrush(0,0xC0C0C0,0,255)");
            }
            std::string pen = LastNamed(calls, "SelectPen");
            if (!pen.empty()) {
                EXPECT_EQ(pen, "SelectPen(0,0,0x101010,255)");
            }
            if (!front) {
                EXPECT_EQ(std::count(calls.begin(), calls.end(), "SelectBrush(0,0x00FFFF,0,255)"), 0);
            }
        }
    }
}

TEST_F(SideSymbolsTest, FrontPartsUseTheFillBrushWhenTheFrontColourIsOff)
{
    CSideFakePart part(0, 160.0, 80.0);
    ASSERT_TRUE(DrawSideSymbol(part, dc, 46, 10, 20, 1.0));
    EXPECT_EQ(dc.Calls(),
              (std::vector<std::string>{
                  "Polygon(10 20;170 20;170 100;10 100)",
                  "Polygon(26 36;154 36;154 80;26 80)",
              }));
    dc.ClearCalls();
    part.FrontColorEnable = true;
    ASSERT_TRUE(DrawSideSymbol(part, dc, 46, 10, 20, 1.0));
    EXPECT_EQ(dc.Calls(),
              (std::vector<std::string>{
                  "Polygon(10 20;170 20;170 100;10 100)",
                  "SelectBrush(0,0x00FFFF,0,255)",
                  "Polygon(26 36;154 36;154 80;26 80)",
                  "SelectBrush(0,0xC0C0C0,0,255)",
              }));
}

TEST_F(SideSymbolsTest, RingHasNoSeamLineWithoutFillOrOutline)
{
    for (bool hollowFill : {true, false}) {
        SCOPED_TRACE(hollowFill ? "hollow fill" : "no outline");
        dc.ClearCalls();
        CSideFakePart part(0, 160.0, 80.0);
        if (hollowFill)
            part.FillColor = 0xEF00FF00;
        else
            part.LineColor = 0xEF000000;
        ASSERT_TRUE(DrawSideSymbol(part, dc, 182, 10, 20, 1.0));
        EXPECT_EQ(dc.LastCall(), "StrokeAndFillPath()");
        EXPECT_TRUE(dc.CallsNamed("Line").empty());
        EXPECT_TRUE(dc.CallsNamed("SelectPen").empty());
    }
}

const char* const kFramedPicture[] = {
    "DrawPicture(10,20,160,80,0,1)",
    "Polyline(10 20;170 20;170 100;10 100;10 20)",
};

TEST_F(SideSymbolsTest, PictureSymbolWithoutLinkOrTextureDrawsTheOutlineAndFetchesNothing)
{
    CSideFakePart part(93, 160.0, 80.0);
    part.FillPicture = SolidPicture(4, 4, false, 0x0000FF);
    ASSERT_TRUE(DrawSideSymbol(part, dc, 193, 10, 20, 1.0));
    EXPECT_EQ(dc.Calls(), std::vector<std::string>{"Polygon(10 20;170 20;170 100;10 100)"});
    EXPECT_EQ(part.fetches, 0);
    EXPECT_EQ(part.SidePicture, nullptr);
}

TEST_F(SideSymbolsTest, PictureSymbolFetchesOnceAndStretchesThePictureIntoTheRectangle)
{
    for (bool byLink : {true, false}) {
        for (bool copy : {true, false}) {
            SCOPED_TRACE(std::string(byLink ? "link" : "texture") + (copy ? ", loaded" : ", generated"));
            dc.ClearCalls();
            CSideFakePart part(93, 160.0, 80.0);
            if (byLink)
                part.FileLink = u"https://example.invalid/photo";
            else
                part.FillTexture = u"/textures/photo.jpg";
            // A tall picture: it is stretched to the wide rectangle all the same.
            part.FillPicture = SolidPicture(10, 40, false, 0x0000FF);
            part.FillPictureIsCopy = copy;

            ASSERT_TRUE(DrawSideSymbol(part, dc, 193, 10, 20, 1.0));
            ASSERT_TRUE(DrawSideSymbol(part, dc, 193, 10, 20, 1.0));
            EXPECT_EQ(part.fetches, 1);
            EXPECT_TRUE(part.lastSmall);
            EXPECT_FALSE(part.lastKeepAlpha);
            EXPECT_EQ(part.SidePicture, part.FillPicture);
            // One reference for the appearance, one for the object.
            EXPECT_EQ(part.FillPicture->RefCount(), 2);
            std::vector<std::string> once(std::begin(kFramedPicture), std::end(kFramedPicture));
            std::vector<std::string> twice = once;
            twice.insert(twice.end(), once.begin(), once.end());
            EXPECT_EQ(dc.Calls(), twice);
        }
    }
}

TEST_F(SideSymbolsTest, PictureSymbolAsksForAlphaOnlyOnTheAntialiasedBackEnd)
{
    CSideFakePart part(93, 160.0, 80.0);
    part.FileLink = u"photo.png";
    part.FillPicture = SolidPicture(4, 4, true, 0x0000FF, 128);
    dc.SetGdiPlus(true);
    ASSERT_TRUE(DrawSideSymbol(part, dc, 193, 10, 20, 1.0));
    EXPECT_TRUE(part.lastKeepAlpha);
}

TEST_F(SideSymbolsTest, PictureSymbolThatCannotFetchDrawsTheOutlineAndTriesAgainLater)
{
    CSideFakePart part(93, 160.0, 80.0);
    part.FileLink = u"missing.png";
    ASSERT_TRUE(DrawSideSymbol(part, dc, 193, 10, 20, 1.0));
    EXPECT_EQ(dc.Calls(), std::vector<std::string>{"Polygon(10 20;170 20;170 100;10 100)"});
    EXPECT_EQ(part.SidePicture, nullptr);

    part.FillPicture = SolidPicture(4, 4, false, 0x0000FF);
    dc.ClearCalls();
    ASSERT_TRUE(DrawSideSymbol(part, dc, 193, 10, 20, 1.0));
    EXPECT_EQ(part.fetches, 2);
    EXPECT_EQ(dc.Calls(), std::vector<std::string>(std::begin(kFramedPicture), std::end(kFramedPicture)));
}

}  // namespace
