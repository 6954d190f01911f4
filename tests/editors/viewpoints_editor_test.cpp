// The viewpoints mode: turning, dragging, nudging, undo, the list operations, the names of
// the 3D setup list and the painting of the tour.

#include <QImage>

#include "core/command_ids.h"
#include "project/project.h"
#include "drawing/device_context.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "tests/drawing/recording_dc.h"
#include "tests/editors/tour_editors_fixture.h"

namespace mirvale_test {
namespace {

class ViewpointsEditorTest : public TourEditorTest {
protected:
    CPlViewpointsEditor& Editor() { return static_cast<CPlViewpointsEditor&>(*core->m_viewpointsEditor); }
    std::vector<CPlViewpoint>& List() { return core->m_project.Viewpoints.Viewpoints; }

    // Viewpoints at the points, heading 0, on the floors given (floor 0 when none).
    void Place(std::vector<CPlDPoint> points, std::vector<int> floors = {})
    {
        for (size_t i = 0; i < points.size(); ++i) {
            CPlViewpoint viewpoint = CPlViewpoint::FromName(CPlStringW());
            viewpoint.Position = points[i];
            viewpoint.Floor = i < floors.size() ? floors[i] : 0;
            List().push_back(viewpoint);
        }
    }
    void Enter()
    {
        ASSERT_EQ(core->SetViewpointsEditorMode(true, false), 1);
        tools.calls.clear();
    }
    void Press(double x, double y, int button = kPlButtonLeft)
    {
        tools.leftDown = button == kPlButtonLeft;
        core->OnMouseDown(button, 0, x, y);
    }
    void Move(double x, double y, int shift = 0) { core->OnMouseMove(shift, x, y); }
    void Release(double x, double y)
    {
        tools.leftDown = false;
        core->OnMouseUp(kPlButtonLeft, 0, x, y);
    }
    int EditorSnapshots() const { return core->m_viewpointsEditor->CanUndo() ? 1 : 0; }
};

TEST_F(ViewpointsEditorTest, TurningFollowsThePointerAndShiftSnapsToEighths)
{
    const CPlDPoint centre(200, 150);
    struct SCase {
        double pointer;  // degrees clockwise from straight up
        int shift;
        double heading;
    } cases[] = {
        {0, 0, 0},
        {90, 0, 90},
        {-90, 0, 270},
        {180, 0, 180},
        {45.9, 0, 45},
        {-45.5, 0, 315},
        // 23.3 is 23 whole degrees, where 23 itself may come out a hair below.
        {22, kPlShiftBit, 0},
        {23.3, kPlShiftBit, 45},
        {-23.3, kPlShiftBit, 315},
        {-22, kPlShiftBit, 0},
        {158.3, kPlShiftBit, 180},
        {112.3, kPlShiftBit, 90},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pointer);
        List().clear();
        Place({centre});
        Enter();
        Editor().SelectViewpoint(0);
        // The handle of heading 0 is 24 pixels straight above the centre.
        Press(X(centre.x), Y(centre.y) - 24);
        Move(XAt(centre, c.pointer, 60), YAt(centre, c.pointer, 60), c.shift);
        Release(XAt(centre, c.pointer, 60), YAt(centre, c.pointer, 60));
        EXPECT_DOUBLE_EQ(List()[0].Heading, c.heading);
        EXPECT_TRUE(DPointEquals(List()[0].Position, centre)) << "turning leaves the place";
        core->SetViewpointsEditorMode(false, true);
    }
}

TEST_F(ViewpointsEditorTest, AMoveStartsAtThreePixelsAndRecordsOnce)
{
    Place({{200, 150}});
    Enter();
    Press(X(200), Y(150));
    ASSERT_EQ(Editor().SelectedViewpoint(), 0);
    Move(X(200) + 2, Y(150));
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(200, 150)));
    EXPECT_FALSE(core->m_viewpointsEditor->CanUndo()) << "2 pixels record nothing";
    EXPECT_FALSE(core->m_viewpointsEditor->IsModified());

    Move(X(200) + 3, Y(150));
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(201.5, 150)));
    // The centre follows the pointer itself, the offset of the press is not kept.
    Move(X(210), Y(160) + 1);
    Release(X(210), Y(160) + 1);
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(210, 160.5)));
    ASSERT_TRUE(core->m_viewpointsEditor->CanUndo());
    core->m_viewpointsEditor->Undo();
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(200, 150)));
    EXPECT_FALSE(core->m_viewpointsEditor->CanUndo()) << "the whole drag was one step";
}

TEST_F(ViewpointsEditorTest, PressesChooseBetweenTurningMovingAndSelecting)
{
    Place({{200, 150}, {300, 150}});
    Enter();
    Editor().SelectViewpoint(0);
    CPlOptions::GetInstance()->MoveNonSelected = false;
    // Not selected: only selected, the drag moves nothing.
    Press(X(300), Y(150));
    EXPECT_EQ(Editor().SelectedViewpoint(), 1);
    Move(X(320), Y(170));
    Release(X(320), Y(170));
    EXPECT_TRUE(DPointEquals(List()[1].Position, CPlDPoint(300, 150)));
    // Within 8 pixels of the selected one's handle: turning.
    Press(X(300) + 7, Y(150) - 24 + 8);
    EXPECT_EQ(Editor().GetCursorKind(0, X(300) + 7, Y(150) - 24 + 8), 13);
    Release(X(300) + 7, Y(150) - 16);
    EXPECT_EQ(Editor().GetCursorKind(0, X(300), Y(150)), 4);
    EXPECT_EQ(Editor().GetCursorKind(0, X(250), Y(250)), 2);
    // A right press selects and opens the editing menu; on free plan it clears.
    Press(X(200), Y(150), kPlButtonRight);
    EXPECT_EQ(Editor().SelectedViewpoint(), 0);
    EXPECT_EQ(tools.popups, 1);
    Press(X(500), Y(500), kPlButtonRight);
    EXPECT_EQ(Editor().SelectedViewpoint(), -1);
    EXPECT_EQ(tools.popups, 1);
}

TEST_F(ViewpointsEditorTest, ARunOfArrowNudgesIsOneUndoStep)
{
    Place({{200, 150}, {300, 150}});
    Enter();
    Editor().SelectViewpoint(0);
    for (int i = 0; i < 3; ++i)
        core->m_viewpointsEditor->OnKeyDown(kPlKeyLeft, 0);
    core->m_viewpointsEditor->OnKeyDown(kPlKeyDown, 0);
    // One screen pixel is half a unit at zoom 2.
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(198.5, 150.5)));
    core->m_viewpointsEditor->Undo();
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(200, 150)));
    EXPECT_FALSE(core->m_viewpointsEditor->CanUndo());
    core->m_viewpointsEditor->Redo();
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(198.5, 150.5)));
    EXPECT_EQ(Editor().SelectedViewpoint(), -1) << "undo and redo clear the selection";
    EXPECT_EQ(tools.listed.back(), -1);
}

TEST_F(ViewpointsEditorTest, UndoKeepsTheExportSwitchesAndDoesNothingWithoutHistory)
{
    Place({{200, 150}});
    Enter();
    core->m_viewpointsEditor->Undo();
    core->m_viewpointsEditor->Redo();
    EXPECT_EQ(tools.listed.size(), 0u) << "nothing to undo or redo: nothing happens";

    Editor().SelectViewpoint(0);
    core->m_viewpointsEditor->OnKeyDown(kPlKeyRight, 0);
    core->m_project.Viewpoints.IncludeStandardViews = false;
    core->m_project.Viewpoints.AllFloors = false;
    core->m_viewpointsEditor->Undo();
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(200, 150)));
    EXPECT_FALSE(core->m_project.Viewpoints.IncludeStandardViews);
    EXPECT_FALSE(core->m_project.Viewpoints.AllFloors);
}

TEST_F(ViewpointsEditorTest, ListOperationsKeepTheOrderInRangeAndSelect)
{
    Place({{100, 100}, {200, 100}, {300, 100}});
    List()[0].Caption = u"a";
    List()[1].Caption = u"b";
    List()[2].Caption = u"c";
    Enter();
    auto order = [this] {
        std::string text;
        for (const CPlViewpoint& viewpoint : List())
            text += Narrow(viewpoint.Caption);
        return text;
    };
    Editor().MoveViewpoint(0, true);
    Editor().MoveViewpoint(2, false);
    Editor().MoveViewpoint(-1, false);
    EXPECT_EQ(order(), "abc");
    EXPECT_FALSE(core->m_viewpointsEditor->CanUndo()) << "moves outside the list record nothing";

    Editor().SelectViewpoint(0);
    core->ExecuteCommand(kPlCmdSendBackwardInList);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(Editor().SelectedViewpoint(), 1);
    EXPECT_FALSE(Editor().RemoveViewpoint(3));
    EXPECT_TRUE(Editor().RemoveViewpoint(0));
    EXPECT_EQ(order(), "ac");
    EXPECT_EQ(Editor().SelectedViewpoint(), -1);
    // With nothing selected a removal still refreshes the 3D set-up's list.
    tools.listed.clear();
    EXPECT_TRUE(Editor().RemoveViewpoint(1));
    EXPECT_EQ(order(), "a");
    EXPECT_EQ(tools.listed, std::vector<int>{-1});
    Editor().AddViewpoint(CPlViewpoint::FromName(u"c"));
    Editor().SelectViewpoint(-1);
    EXPECT_EQ(order(), "ac");

    // Command 43 adds an unnamed viewpoint in the middle of the plan, selected.
    core->ExecuteCommand(kPlCmdAddAttachment);
    ASSERT_EQ(List().size(), 3u);
    EXPECT_TRUE(DPointEquals(List()[2].Position, CPlDPoint(400, 300)));
    EXPECT_TRUE(List()[2].Caption.IsEmpty());
    EXPECT_EQ(Editor().SelectedViewpoint(), 2);
    core->ExecuteCommand(kPlCmdProperties);
    ASSERT_EQ(tools.edited.size(), 1u);
    EXPECT_TRUE(DPointEquals(tools.edited[0].Position, CPlDPoint(400, 300)));
}

TEST_F(ViewpointsEditorTest, CommandsAreEnabledOnlyWithASelection)
{
    Place({{100, 100}});
    Enter();
    bool useDefault = true;
    EXPECT_FALSE(core->m_viewpointsEditor->IsCommandEnabled(kPlCmdRemove, useDefault));
    EXPECT_FALSE(useDefault);
    Editor().SelectViewpoint(0);
    for (int command : {98, 102, 103, 125, 126})
        EXPECT_TRUE(core->m_viewpointsEditor->IsCommandEnabled(command, useDefault)) << command;
    EXPECT_FALSE(core->m_viewpointsEditor->IsCommandEnabled(kPlCmdAddControlPoint, useDefault));
    for (int command : {12, 13, 15, 16, 25, 27, 28, 43})
        EXPECT_TRUE(core->m_viewpointsEditor->IsCommandAllowed(command)) << command;
    for (int command : {26, 54, 98})
        EXPECT_FALSE(core->m_viewpointsEditor->IsCommandAllowed(command)) << command;
}

TEST_F(ViewpointsEditorTest, SelectingAViewpointOfAnotherFloorGoesThere)
{
    core->m_project.AddFloor();
    Place({{100, 100}, {200, 100}}, {0, 1});
    Enter();
    Editor().SelectViewpoint(1);
    EXPECT_EQ(core->m_project.CurrentFloor, 1);
    EXPECT_EQ(tools.listed.back(), 1);
    // The properties dialog moved the selected one to the first floor: not shown here.
    CPlViewpoint moved = List()[1];
    moved.Floor = 0;
    Editor().SetSelectedViewpoint(moved);
    EXPECT_EQ(List()[1].Floor, 0);
    EXPECT_EQ(Editor().SelectedViewpoint(), -1);
}

TEST_F(ViewpointsEditorTest, DisplayNamesOfTheSetupList)
{
    Place({{100, 100}, {200, 100}, {300, 100}}, {0, 0, 1});
    List()[1].Caption = u"Kitchen";
    Enter();
    EXPECT_EQ(Narrow(Editor().GetViewpointDisplayName(0)), "Viewpoint 1 (Start)");
    EXPECT_EQ(Narrow(Editor().GetViewpointDisplayName(1)), "Kitchen");
    EXPECT_EQ(Narrow(Editor().GetViewpointDisplayName(2)), "Viewpoint 3");
    core->m_project.AddFloor();
    EXPECT_EQ(Narrow(Editor().GetViewpointDisplayName(2)), "2 - Viewpoint 3");
    EXPECT_EQ(Narrow(Editor().GetViewpointDisplayName(0)), "1 - Viewpoint 1 (Start)");
}

TEST_F(ViewpointsEditorTest, ThePathJoinsTheFloorsLegsAndDashesHalfLegsToOthers)
{
    core->m_project.AddFloor();
    // 0 and 1 on this floor, 2 on the next, 3 back here.
    Place({{100, 100}, {200, 100}, {200, 300}, {100, 300}}, {0, 0, 1, 0});
    Enter();
    CPlRecordingDC dc;
    Editor().PaintAfterObjects(dc, 1.0, 0, 0);
    const std::vector<std::string> lines = dc.CallsNamed("Line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Line(200,100,100,100)");
    EXPECT_EQ(lines[1], "Line(200,200,200,100)") << "from the midpoint back to this floor's end";
    EXPECT_EQ(lines[2], "Line(100,300,150,300)") << "from this floor's end to the midpoint";
    const std::vector<std::string> pens = dc.CallsNamed("SelectPen");
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens[0], "SelectPen(0,3,0x4040FF,255)");
    EXPECT_NE(std::find(pens.begin(), pens.end(), "SelectPen(1,3,0x4040FF,255)"), pens.end());

    core->m_project.Viewpoints.AllFloors = false;
    dc.ClearCalls();
    Editor().PaintAfterObjects(dc, 1.0, 0, 0);
    EXPECT_EQ(dc.CallsNamed("Line").size(), 1u) << "without AllFloors other floors are not joined";
}

TEST_F(ViewpointsEditorTest, TheCameraPictureStandsOnTheCentreAndPointsAlongTheHeading)
{
    Place({{100, 100}, {200, 100}});
    List()[0].Heading = 90;
    List()[1].Heading = 180;
    Enter();
    Editor().SelectViewpoint(1);
    CPlRecordingDC dc;
    Editor().PaintAfterObjects(dc, 1.0, 10, 20);
    const std::vector<std::string> pictures = dc.CallsNamed("DrawPicture");
    ASSERT_EQ(pictures.size(), 2u) << "data/textures/viewpoint.png did not load";
    CPlPicBuf* picture = LoadPicture((core->m_programFolder + u"textures/viewpoint.png").c_str(), false, true);
    ASSERT_NE(picture, nullptr);
    const std::string size = std::to_string(picture->Width()) + "," + std::to_string(picture->Height());
    picture->Release();
    // Heading 90 draws it unturned with (5, 14) on (110, 120); heading 180 turns it by 90.
    EXPECT_EQ(pictures[0], "DrawPicture(105,106," + size + ",0,1)");
    EXPECT_EQ(pictures[1], "DrawPicture(224,115," + size + ",90,1)");
    // The selection: white at the centre, green at the handle below it.
    const std::vector<std::string> calls = dc.Calls();
    std::string joined;
    for (const std::string& call : calls)
        joined += call + "\n";
    EXPECT_NE(joined.find("0xFFFFFF"), std::string::npos);
    EXPECT_NE(joined.find("0x00FF00"), std::string::npos);
}

TEST_F(ViewpointsEditorTest, TheShippedPictureIsTranslucentWithItsPointAtFiveFourteen)
{
    const QImage image(QString::fromUtf8(Narrow(core->m_programFolder + u"textures/viewpoint.png").c_str()));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(5, 14)), 255);

    // Drawn for real, the point's pixel lands on the viewpoint's centre.
    Place({{40, 30}});
    List()[0].Heading = 90;
    Enter();
    CPlBitmap bitmap(100, 80);
    bitmap.Image().fill(Qt::black);
    {
        std::unique_ptr<CPlDeviceContext> memory(CPlDeviceContext::CreateMemory());
        memory->SelectBitmap(&bitmap);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(memory.get(), true, false));
        Editor().PaintAfterObjects(*dc, 1.0, 0, 0);
    }
    EXPECT_EQ(bitmap.Image().pixel(40, 30) & 0xFFFFFF, image.pixel(5, 14) & 0xFFFFFF);
}

TEST_F(ViewpointsEditorTest, AcceptingIsOneMainUndoStepAndDiscardingRestores)
{
    Place({{200, 150}});
    const int before = Snapshots();
    Enter();
    Editor().SelectViewpoint(0);
    core->m_viewpointsEditor->OnKeyDown(kPlKeyRight, 0);
    core->ExecuteCommand(kPlCmdAddAttachment);
    core->SetViewpointsEditorMode(false, false);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_EQ(List().size(), 2u);
    EXPECT_TRUE(core->m_project.IsModified());
    core->Undo();
    ASSERT_EQ(List().size(), 1u);
    EXPECT_TRUE(DPointEquals(List()[0].Position, CPlDPoint(200, 150)));

    Enter();
    core->ExecuteCommand(kPlCmdAddAttachment);
    tools.boxAnswers.push_back(kPlMsgResultYes);
    core->m_viewpointsEditor->OnCommandKey(kPlKeyEsc, 0);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(tools.boxes.size(), 1u) << "a modified stay asks before it is thrown away";
}

}  // namespace
}  // namespace mirvale_test
