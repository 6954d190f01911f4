#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "core/command_ids.h"
#include "core_test_support.h"
#include "drawing/device_context.h"
#include "drawing/pic_repos.h"
#include "tests/drawing/recording_dc.h"

namespace mirvale_test {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

int CountStartingWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return StartsWith(c, prefix); }));
}

// The texts the context was asked to draw in rectangles, in order.
std::vector<std::string> DrawnTexts(const CPlRecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const std::string& call : dc.CallsNamed("DrawTextInRect"))
        texts.push_back(call.substr(15, call.find(',') - 15));
    return texts;
}

class PlanPainting : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlOptions::GetInstance()->ShowGrid = true;
        CPlOptions::GetInstance()->ShowGridLabels = true;
        CPlOptions::GetInstance()->DrawFloorTextures = false;
        core->m_zoom = 1.0;
        core->m_project.BaseZoom = 1.0;
        // A new project comes with the default room; these tests lay out their own.
        Floor().RoomWalls.walls.clear();
        Floor().RoomWalls.holes.clear();
        core->RebuildFloorPlan();
        core->UpdateZoom();
    }
    int AddWall(double x1, double y1, double x2, double y2)
    {
        CPlWall wall;
        Floor().WallsColor = 0x808080;
        wall.Set(x1, y1, x2, y2, kPlWallBodyCentred, 10, 265, 265);
        Floor().RoomWalls.walls.push_back(wall);
        Floor().RoomWalls.UpdateJoins();
        return static_cast<int>(Floor().RoomWalls.walls.size()) - 1;
    }
    void Paint(CPlRecordingDC& dc, int width = 400, int height = 300)
    {
        core->PaintPlan(dc, width, height, core->m_zoom, core->m_originPx[0], core->m_originPx[1], 0, 0, 1);
    }

    CPlRecordingDC dc;
};

TEST_F(PlanPainting, ThirtyColumnsAreLabelledInBijectiveBase26)
{
    CPlProject& project = core->m_project;
    std::fill(std::begin(project.SpaceAround), std::end(project.SpaceAround), 0.0);
    project.Width = 600;
    project.Height = 20;
    project.GridSize = 20;
    core->UpdateZoom();
    core->PaintGridLabels(dc, 1.0, 0, 0);
    std::vector<std::string> expected;
    for (char c = 'A'; c <= 'Z'; ++c)
        expected.push_back(std::string(1, c));
    for (const char* label : {"AA", "AB", "AC", "AD"})
        expected.push_back(label);
    expected.push_back("1");  // the one row
    EXPECT_EQ(DrawnTexts(dc), expected);
}

TEST_F(PlanPainting, NarrowColumnsDropLabelsButKeepTheirLetters)
{
    CPlProject& project = core->m_project;
    std::fill(std::begin(project.SpaceAround), std::end(project.SpaceAround), 0.0);
    project.Width = 60;
    project.Height = 4;
    project.GridSize = 4;  // 4-pixel cells; a letter measures 8 pixels
    core->PaintGridLabels(dc, 1.0, 0, 0);
    std::vector<std::string> texts = DrawnTexts(dc);
    ASSERT_GE(texts.size(), 3u);
    // Each drawn label leaves out the next cells it would overlap.
    EXPECT_EQ(texts[0], "A");
    EXPECT_EQ(texts[1], "D");
    EXPECT_EQ(texts[2], "G");
}

TEST_F(PlanPainting, NoGridSizeMeansNoGridAndNoLabels)
{
    core->m_project.GridSize = 0;
    Paint(dc);
    EXPECT_TRUE(dc.CallsNamed("Line").empty());
    EXPECT_TRUE(dc.CallsNamed("DrawTextInRect").empty());

    // With a grid the lines come back, aligned to the plan origin.
    core->m_project.GridSize = 50;
    dc.ClearCalls();
    core->PaintGrid(dc, 200, 100, 1.0, 60, 60, 0, 0);
    const std::vector<std::string> lines = dc.CallsNamed("Line");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Line(10,1,10,99)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Line(60,1,60,99)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Line(1,60,199,60)"), lines.end());
}

TEST_F(PlanPainting, WallsAreTranslucentOnlyOverABackgroundPicture)
{
    AddWall(0, 0, 200, 0);
    core->PaintWalls(dc, 400, 300, 1.0, 60, 60, 0, 0, false);
    EXPECT_GE(CountStartingWith(dc.Calls(), "SelectBrush(0,0x808080,0,255)"), 1);
    dc.ClearCalls();

    CPlPicBuf* picture = CreatePicBuf();
    picture->Allocate(20, 10);
    ASSERT_TRUE(core->SetBackgroundPicture(picture, true));
    picture->Release();
    Paint(dc);
    EXPECT_EQ(CountStartingWith(dc.CallsNamed("DrawPicture"), "DrawPicture("), 1);
    EXPECT_GE(CountStartingWith(dc.Calls(), "SelectBrush(0,0x808080,0,172)"), 1);
    EXPECT_EQ(CountStartingWith(dc.Calls(), "SelectBrush(0,0x808080,0,255)"), 0);
}

TEST_F(PlanPainting, UnfilledWallDrawsOnlyItsFlaggedEdges)
{
    const int index = AddWall(0, 0, 200, 0);
    CPlWall& wall = Floor().RoomWalls.walls[index];
    wall.fillStyle = 1;
    SPlWindowPoint points[6];
    bool drawn[6];
    wall.GetScreenOutline(points, drawn, 60, 60, 1.0);
    core->PaintWalls(dc, 400, 300, 1.0, 60, 60, 0, 0, false);
    EXPECT_TRUE(dc.CallsNamed("Polygon").empty());
    EXPECT_EQ(dc.CallsNamed("Line").size(), static_cast<size_t>(std::count(drawn, drawn + 6, true)));

    // A hatch style fills with the pattern under a null pen.
    wall.fillStyle = 4;
    dc.ClearCalls();
    core->PaintWalls(dc, 400, 300, 1.0, 60, 60, 0, 0, false);
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 1u);
    EXPECT_GE(CountStartingWith(dc.Calls(), "SelectBrush(2,0x808080,2,255)"), 1);
}

TEST_F(PlanPainting, WallContourGetsAPenOfItsOwnOnlyWhenItIsARealOtherColour)
{
    AddWall(0, 0, 200, 0);
    const struct {
        uint32_t contour;
        int lineStyle;
        bool ownPen;
    } rows[] = {
        {0xEF404040, 0, false},  // switched off
        {0x808080, 0, false},  // the fill colour itself
        {0x404040, 0, true},
        {0xEF404040, 1, true},  // dotted: in the walls colour
    };
    for (const auto& row : rows) {
        Floor().WallsContour = row.contour;
        Floor().RoomWalls.walls[0].lineStyle = row.lineStyle;
        dc.ClearCalls();
        core->PaintWalls(dc, 400, 300, 1.0, 60, 60, 0, 0, false);
        const std::string pen = row.lineStyle == 1 ? "SelectPen(2,0,0x808080,255)" : "SelectPen(0,0,0x404040,255)";
        EXPECT_EQ(CountStartingWith(dc.Calls(), pen) > 0, row.ownPen) << std::hex << row.contour;
    }
}

TEST_F(PlanPainting, FloorOpeningsAreHatchedWithADarkerEdge)
{
    AddWall(0, 0, 200, 0);
    CPlHoleInFloor hole;
    hole.position = {10, 20};
    hole.width = 30;
    hole.depth = 40;
    Floor().RoomWalls.holes.push_back(hole);
    core->PaintWalls(dc, 400, 300, 1.0, 60, 60, 0, 0, false);
    EXPECT_GE(CountStartingWith(dc.Calls(), "SelectPen(0,0,0x6C6C6C,255)"), 1);
    EXPECT_GE(CountStartingWith(dc.Calls(), "SelectBrush(2,0xFFD6D6,5,255)"), 1);
    const std::vector<std::string> polygons = dc.CallsNamed("Polygon");
    EXPECT_EQ(polygons.back(), "Polygon(70 80;100 80;100 120;70 120)");
}

TEST_F(PlanPainting, WholePaintLeavesTheStacksAsFound)
{
    AddWall(0, 0, 200, 0);
    AddWall(0, 0, 0, 150);
    core->RebuildFloorPlan();
    AddObject(EPlPartType::Rectangle, 20, 20, 50, 30);
    AddObject(EPlPartType::Circle, 100, 40, 40, 40);
    const int label = AddObject(EPlPartType::Label, 20, 80, 40, 20);
    Floor().Parts[label].Caption = u"Hall";
    Select({label});
    core->m_toolLineKind = kPlToolLineRect;
    core->m_toolLine[0] = {5, 5};
    core->m_toolLine[1] = {50, 40};
    dc.PushFont(core->m_project.CaptionFont);
    const size_t pens = dc.PenStack().size();
    const size_t brushes = dc.BrushStack().size();
    const size_t fonts = dc.FontStack().size();
    Paint(dc);
    core->PaintPanMarker(dc, 100, 100);
    EXPECT_EQ(dc.PenStack().size(), pens);
    EXPECT_EQ(dc.BrushStack().size(), brushes);
    EXPECT_EQ(dc.FontStack().size(), fonts);
    // The rubber band: a black 1-pixel frame in view pixels.
    EXPECT_GE(CountStartingWith(dc.Calls(), "Rectangle(65,65,110,100)"), 1);
}

TEST_F(PlanPainting, ObjectsOfHiddenLayersAndOutsideTheAreaAreSkipped)
{
    Floor().ViewLayers.AddLayer(u"Furniture");
    AddObject(EPlPartType::Circle, 10, 10, 20, 20, 0);
    AddObject(EPlPartType::Circle, 50, 10, 20, 20, 1);
    AddObject(EPlPartType::Circle, 5000, 10, 20, 20, 0);  // far right of the area
    core->PaintObjects(dc, 400, 300, 1.0, 60, 60, 0, 0, 0, false);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 2u);
    Floor().ViewLayers.SetLayerVisible(1, false);
    dc.ClearCalls();
    core->PaintObjects(dc, 400, 300, 1.0, 60, 60, 0, 0, 0, false);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    // The printed page draws what lies outside as well.
    dc.ClearCalls();
    core->PaintObjects(dc, 400, 300, 1.0, 60, 60, 0, 0, 0, true);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 2u);
}

TEST_F(PlanPainting, DirtyRectangleTakesTheObjectsScreenRectangle)
{
    const int index = AddObject(EPlPartType::Rectangle, 10, 20, 30, 40);
    CPlIntRect dirty;
    IntRectSet(dirty, 0, 0, 1, 1);
    core->AddPartScreenRect(&dirty, Floor().Parts[index], true);
    const CPlIntRect own = Floor().Parts[index].GetScreenRectWithSwing(core->m_originPx[0], core->m_originPx[1], 1.0);
    EXPECT_EQ(dirty.left, own.left);
    EXPECT_EQ(dirty.bottom, own.bottom);
    IntRectSet(dirty, 0, 0, 1, 1);
    core->AddPartScreenRect(&dirty, Floor().Parts[index], false);
    EXPECT_EQ(dirty.left, 0);
    EXPECT_EQ(dirty.bottom, own.bottom);
    core->AddPartScreenRect(nullptr, Floor().Parts[index], false);  // none given: nothing
}

// ---- Selection

TEST_F(PlanPainting, DeselectAllWithNothingCurrentTouchesNothing)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    Floor().Parts[a].Selected = true;  // a stray flag without a current object
    core->DeselectAll(true);
    EXPECT_TRUE(Floor().Parts[a].Selected);
    EXPECT_TRUE(helper.calls.empty());
}

TEST_F(PlanPainting, TinyBandIsAClickThatToggles)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 30, 30);
    const int b = AddObject(EPlPartType::Rectangle, 40, 0, 30, 30);
    CPlIntRect band;
    IntRectSet(band, 10, 10, 11, 11);
    core->AddRectToSelection(band, true, false);
    EXPECT_TRUE(Floor().Parts[a].Selected);
    EXPECT_FALSE(Floor().Parts[b].Selected);
    EXPECT_EQ(core->m_currentPart, a);
    core->AddRectToSelection(band, true, false);
    EXPECT_FALSE(Floor().Parts[a].Selected);
    EXPECT_EQ(core->m_currentPart, -1);
}

TEST_F(PlanPainting, BandTakesTouchedOrEnclosedObjects)
{
    const int inside = AddObject(EPlPartType::Rectangle, 10, 10, 20, 20);
    const int across = AddObject(EPlPartType::Rectangle, 90, 10, 40, 20);
    const int outside = AddObject(EPlPartType::Rectangle, 300, 10, 20, 20);
    CPlIntRect band;
    IntRectSet(band, 100, 50, 0, 0);  // corners in any order
    core->SelectInRect(band, true, true);
    EXPECT_TRUE(Floor().Parts[inside].Selected);
    EXPECT_TRUE(Floor().Parts[across].Selected);
    EXPECT_FALSE(Floor().Parts[outside].Selected);
    EXPECT_EQ(core->m_currentPart, across);
    EXPECT_TRUE(helper.Called("RedrawPlan"));

    core->SelectInRect(band, false, false);
    EXPECT_TRUE(Floor().Parts[inside].Selected);
    EXPECT_FALSE(Floor().Parts[across].Selected);
    EXPECT_EQ(core->m_currentPart, inside);
}

TEST_F(PlanPainting, SelectAllSkipsWallObjectsAndHiddenLayers)
{
    Floor().ViewLayers.AddLayer(u"Hidden");
    Floor().ViewLayers.SetLayerVisible(1, false);
    const int table = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int door = AddObject(EPlPartType::Door, 20, 0, 10, 90);
    Floor().Parts[door].SnapToWall = true;
    const int hidden = AddObject(EPlPartType::Rectangle, 40, 0, 10, 10, 1);
    const int chair = AddObject(EPlPartType::Circle, 60, 0, 10, 10);
    const int freeSlot = AddObject(EPlPartType::Circle, 80, 0, 10, 10);
    Floor().Parts[freeSlot].Present = false;
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdSelectAll));  // Select All
    EXPECT_TRUE(Floor().Parts[table].Selected);
    EXPECT_TRUE(Floor().Parts[chair].Selected);
    EXPECT_FALSE(Floor().Parts[door].Selected);
    EXPECT_FALSE(Floor().Parts[hidden].Selected);
    EXPECT_FALSE(Floor().Parts[freeSlot].Selected);
    EXPECT_EQ(core->m_currentPart, chair);
}

TEST_F(PlanPainting, AddingAndRemovingKeepTheCurrentObjectSelected)
{
    const int a = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int b = AddObject(EPlPartType::Rectangle, 20, 0, 10, 10);
    core->SelectOnly(a, false);
    core->AddToSelection(b, false);
    EXPECT_EQ(core->m_currentPart, b);
    EXPECT_TRUE(Floor().Parts[a].Selected);
    core->RemoveFromSelection(b, false);
    EXPECT_EQ(core->m_currentPart, a);
    core->RemoveFromSelection(a, false);
    EXPECT_EQ(core->m_currentPart, -1);
    EXPECT_EQ(core->SelectionCount(), 0);
}

TEST_F(PlanPainting, SameColourTakesFillOrLineColour)
{
    const int red = AddObject(EPlPartType::Rectangle, 0, 0, 10, 10);
    const int alsoRed = AddObject(EPlPartType::Rectangle, 20, 0, 10, 10);
    const int blue = AddObject(EPlPartType::Rectangle, 40, 0, 10, 10);
    const int line = AddObject(EPlPartType::Rectangle, 60, 0, 10, 10);
    Floor().Parts[red].AppearFill.color = 0x0000FF;
    Floor().Parts[alsoRed].AppearFill.color = 0x0000FF;
    Floor().Parts[blue].AppearFill.color = 0xFF0000;
    Floor().Parts[line].AppearFill.color = 0xEF000000;  // no fill: its line colour counts
    Floor().Parts[line].LineColor = 0x0000FF;
    core->SelectOnly(red, false);
    EXPECT_TRUE(core->ExecuteCommand(kPlCmdObjectsWithSameColor));  // Objects with Same Color
    EXPECT_TRUE(Floor().Parts[alsoRed].Selected);
    EXPECT_TRUE(Floor().Parts[line].Selected);
    EXPECT_FALSE(Floor().Parts[blue].Selected);
    EXPECT_EQ(core->m_currentPart, red);
}

TEST_F(PlanPainting, MovingTheSelectionLeavesLockedObjectsInPlace)
{
    const int free = AddObject(EPlPartType::Rectangle, 10, 10, 20, 20);
    const int locked = AddObject(EPlPartType::Rectangle, 50, 10, 20, 20);
    const int sizeLocked = AddObject(EPlPartType::Rectangle, 90, 10, 20, 20);
    Floor().Parts[locked].Locked = 1;
    Floor().Parts[sizeLocked].Locked = 2;
    Select({free, locked, sizeLocked});
    CPlIntRect dirty;
    IntRectSet(dirty, 70, 70, 71, 71);
    core->MoveSelection(5, -3, &dirty);
    EXPECT_DOUBLE_EQ(Floor().Parts[free].PosX, 15);
    EXPECT_DOUBLE_EQ(Floor().Parts[free].PosY, 7);
    EXPECT_DOUBLE_EQ(Floor().Parts[locked].PosX, 50);
    EXPECT_DOUBLE_EQ(Floor().Parts[sizeLocked].PosX, 95);
    // The old and new places of the moved objects are repainted.
    EXPECT_LE(dirty.left, core->m_originPx[0] + 10);
    EXPECT_LE(dirty.top, core->m_originPx[1] + 7);
}

TEST_F(PlanPainting, BackgroundPictureFitsTheDrawingExtent)
{
    CPlProject& project = core->m_project;
    std::fill(std::begin(project.SpaceAround), std::end(project.SpaceAround), 0.0);
    project.Width = 600;
    project.Height = 600;
    CPlPicBuf* picture = CreatePicBuf();
    picture->Allocate(200, 100);
    ASSERT_TRUE(core->SetBackgroundPicture(picture, true));
    picture->Release();
    EXPECT_DOUBLE_EQ(core->m_backgroundPicture.Width, 600);
    EXPECT_DOUBLE_EQ(core->m_backgroundPicture.Height, 300);
    EXPECT_DOUBLE_EQ(core->m_backgroundPicture.PosX, 0);
    EXPECT_DOUBLE_EQ(core->m_backgroundPicture.PosY, 150);
}

// ---- Reference pictures of the sample project

// Paints each floor of the sample into an image as the plan view does at 100 %.
class SamplePictures : public CoreTest {
protected:
    QImage PaintFloor(int floor, bool smooth)
    {
        core->m_project.CurrentFloor = floor;
        core->RebuildFloorPlan();
        core->m_zoom = core->m_project.BaseZoom;
        core->UpdateZoom();
        const int width = static_cast<int>(core->m_project.GetExtentX() * core->m_zoom);
        const int height = static_cast<int>(core->m_project.GetExtentY() * core->m_zoom);
        CPlBitmap bitmap(width, height);
        {
            std::unique_ptr<CPlDeviceContext> memory(CPlDeviceContext::CreateMemory());
            CPlBitmap* previous = memory->SelectBitmap(&bitmap);
            std::unique_ptr<CPlDC> dc(CPlDC::Create(memory.get(), smooth, false));
            dc->PushFont(core->m_project.CaptionFont);
            dc->SetBkMode(kPlBkTransparent);
            PictureLoadCacheBeginPass();
            core->PaintPlan(*dc, width, height, core->m_zoom, core->m_originPx[0], core->m_originPx[1], 0, 0, 1);
            dc->PopFont();
            dc.reset();
            PictureLoadCacheEndPass();
            memory->SelectBitmap(previous);
        }
        return bitmap.Image().convertToFormat(QImage::Format_RGB32);
    }
};

// The share of pixels that differ by more than a small amount in any channel.
double DifferingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48
                || std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

TEST_F(SamplePictures, FloorsMatchTheirReferencePictures)
{
    const std::string sample = std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/projects/sample.mvp";
    ASSERT_TRUE(core->OpenProject(Wide(sample), true));
    ASSERT_EQ(core->m_project.GetFloorCount(), 2);
    // MIRVALE_WRITE_PLAN_REFERENCES=1 makes the pictures anew (look at them before committing).
    const bool write = std::getenv("MIRVALE_WRITE_PLAN_REFERENCES") != nullptr;
    for (int floor = 0; floor < 2; ++floor) {
        for (const bool smooth : {true, false}) {
            const QImage painted = PaintFloor(floor, smooth);
            const std::string name = std::string(MIRVALE_TEST_DATA_DIR) + "/plan/sample_floor" + std::to_string(floor)
                + (smooth ? "_smooth" : "_aliased") + ".png";
            if (write) {
                ASSERT_TRUE(painted.save(QString::fromStdString(name)));
            }
            const QImage reference(QString::fromStdString(name));
            ASSERT_FALSE(reference.isNull()) << name;
            // Text rendering differs a little between font versions.
            EXPECT_LT(DifferingShare(painted, reference.convertToFormat(QImage::Format_RGB32)), 0.01) << name;
        }
    }
}

}  // namespace
}  // namespace mirvale_test
