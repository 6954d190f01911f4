// The core's own state: a new project, the caption, the view origin and display
// coordinates, picking, the services it gives the lower layers, and shutting down.
#include <gtest/gtest.h>

#include "document/core_services.h"
#include "drawing/drawing_services.h"
#include "foundation/plan_mouse_state.h"
#include "objects/part_core.h"
#include "tests/core/core_test_support.h"
#include "walls/wall_transforms.h"

using namespace mirvale_test;

namespace {

// A mode that only names itself.
class NamedMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;
    CPlStringW GetName() override { return u"Edit Walls"; }
};

}  // namespace

TEST_F(CoreTest, NewProjectIsUntitledAtItsUnitScaleAndMarksChanges)
{
    EXPECT_DOUBLE_EQ(core->m_zoom, core->m_project.BaseZoom);
    CPlStringW title;
    EXPECT_EQ(core->GetWindowCaption(title), u"Mirvale - [untitled]");
    EXPECT_EQ(title, u"Mirvale");
    core->m_project.Modified = true;
    EXPECT_EQ(core->GetWindowCaption(title), u"Mirvale - [untitled*]");
}

TEST_F(CoreTest, NewProjectInMetresHasItsSizesInMetres)
{
    CPlOptions::GetInstance()->DefaultUnit = "m";
    core->ResetProject();
    EXPECT_EQ(core->m_project.UnitIndex, kPlUnitM);
    EXPECT_DOUBLE_EQ(core->m_zoom, 100.0);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 5.0);
    EXPECT_DOUBLE_EQ(core->m_project.Height, 3.0);
    // The unit's grid and margins stay as the unit gave them.
    EXPECT_DOUBLE_EQ(core->m_project.GridSize, 2.0);
    EXPECT_DOUBLE_EQ(core->m_project.SpaceAround[0], 2.0);
    const CPlWall& wall = Floor().RoomWalls.walls.at(0);
    EXPECT_DOUBLE_EQ(wall.thickness, 0.1);
}

TEST_F(CoreTest, CaptionNamesTheModeAndThePathAsItIs)
{
    NamedMode mode(*core);
    ASSERT_FALSE(mode.BeginEditing());
    core->m_projectFileName = u"/plans/a.mvp";
    CPlStringW title;
    EXPECT_EQ(core->GetWindowCaption(title), u"Mirvale - Edit Walls - [/plans/a.mvp]");
    EXPECT_EQ(title, u"Mirvale - a.mvp");
    mode.EndEditing(false);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
}

TEST_F(CoreTest, PlanOriginIsTheMarginsTimesTheZoomTruncated)
{
    struct Case {
        double margin;
        double zoom;
        int origin;
    };
    for (const Case& c : {Case{60, 1.5, 90}, Case{0.9, 1.0, 0}, Case{10.7, 2.0, 21}}) {
        for (double& margin : core->m_project.SpaceAround)
            margin = c.margin;
        core->m_zoom = c.zoom;
        core->UpdateZoom();
        EXPECT_EQ(core->m_originPx[0], c.origin) << c.margin << " at " << c.zoom;
        EXPECT_EQ(core->m_originPx[1], c.origin);
        EXPECT_EQ(core->m_extentPx[0], c.origin);
        EXPECT_EQ(core->m_extentPx[1], c.origin);
    }
}

TEST_F(CoreTest, DisplayCoordinatesFollowTheActiveLocalOriginOnlyWithUserCoord)
{
    CPlLocalCoordsSet& coords = Floor().LocalCoords;
    coords.Origins.emplace_back(CPlStringW(u"Corner"));
    coords.Origins.back().Position = {100, 50};
    coords.Selected = 0;
    double x = 130;
    double y = 70;
    core->ToDisplayCoords(x, y);
    EXPECT_DOUBLE_EQ(x, 130);  // UserCoord off
    core->m_project.UserCoord = true;
    core->ToDisplayCoords(x, y);
    EXPECT_DOUBLE_EQ(x, 30);
    EXPECT_DOUBLE_EQ(y, 20);
    core->FromDisplayCoords(x, y);
    EXPECT_DOUBLE_EQ(x, 130);
    EXPECT_DOUBLE_EQ(y, 70);
    for (int selected : {-1, 1}) {
        coords.Selected = selected;
        x = 130;
        core->ToDisplayCoords(x, y);
        EXPECT_DOUBLE_EQ(x, 130) << "no origin chosen: " << selected;
    }
}

TEST_F(CoreTest, FindPartAtTakesTheHigherLayerThenTheLaterObject)
{
    Floor().ViewLayers.AddLayer(u"Upper");
    Floor().ViewLayers.AddLayer(u"Hidden");
    Floor().ViewLayers.SetLayerVisible(2, false);
    const int upper = AddObject(EPlPartType::Rectangle, 0, 0, 100, 100, 1);
    const int first = AddObject(EPlPartType::Rectangle, 50, 50, 100, 100);
    const int later = AddObject(EPlPartType::Rectangle, 60, 60, 100, 100);
    const int hidden = AddObject(EPlPartType::Rectangle, 0, 0, 300, 300, 2);
    const int deleted = AddObject(EPlPartType::Rectangle, 0, 0, 300, 300, 1);
    Floor().Parts[deleted].Present = false;
    core->m_zoom = 1.0;
    EXPECT_EQ(core->FindPartAt(70, 70), upper);
    EXPECT_EQ(core->FindPartAt(120, 120), later);
    EXPECT_EQ(core->FindPartAt(55, 120), first);
    EXPECT_EQ(core->FindPartAt(250, 250), -1) << "hidden " << hidden << " or deleted " << deleted;
}

TEST_F(CoreTest, ServicesAnswerFromTheCurrentProject)
{
    core->m_project.SetUnit(kPlUnitM);
    ASSERT_NE(CurrentDocumentCore(), nullptr);
    EXPECT_EQ(CurrentDocumentCore()->CurrentUnitIndex(), kPlUnitM);
    EXPECT_EQ(CurrentDrawingServices().GetProjectUnit(), kPlUnitM);
    const CPlProjectUnits* units = CurrentPartCore().CurrentProjectUnits();
    ASSERT_NE(units, nullptr);
    EXPECT_DOUBLE_EQ(units->BaseZoom, 100.0);

    // Metres move by sub-units, rounded to hundredths; without sub-units, to whole units.
    double x = 1.234;
    double y = -2.346;
    RoundPlanPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 1.23);
    EXPECT_DOUBLE_EQ(y, -2.35);
    core->m_project.SubUnitMoves = false;
    x = 1.6;
    RoundPlanPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 2.0);

    Floor().WallsColor = 0x123456;
    SPlFloorColors colors;
    ASSERT_TRUE(CurrentDrawingServices().GetCurrentFloorColors(colors));
    EXPECT_EQ(colors.wallsColor, 0x123456u);

    CurrentPlanMouseState()->SetMouseState(kPlMouseStateMeasuring);
    CurrentPlanMouseState()->SetMeasuredLength(12.5);
    EXPECT_EQ(core->m_mouseMode, kPlMouseStateMeasuring);
    EXPECT_DOUBLE_EQ(core->m_measuredLength, 12.5);

    EXPECT_FALSE(CurrentPartCore().StartupCompleted());
    core->m_started = true;
    EXPECT_TRUE(CurrentPartCore().StartupCompleted());
    EXPECT_DOUBLE_EQ(CurrentPartCore().LibraryPartZHeight(5), -1.0) << "the library is empty";
}

TEST_F(CoreTest, GoingAwayPutsTheDefaultServicesBack)
{
    core.reset();
    EXPECT_EQ(CurrentDocumentCore(), nullptr);
    EXPECT_EQ(CurrentPositionRounding(), nullptr);
    EXPECT_EQ(CurrentPartCore().CurrentProjectUnits(), nullptr);
    EXPECT_EQ(CurrentDrawingServices().GetProjectUnit(), 1);
}

TEST_F(CoreTest, ShutdownReleasesTheModesTheUndoAndThePlan)
{
    ASSERT_EQ(core->SetViewpointsEditorMode(true, false), 1);
    core->Shutdown();
    EXPECT_TRUE(core->m_closing);
    EXPECT_EQ(core->m_wallEditor, nullptr);
    EXPECT_EQ(core->m_viewpointsEditor, nullptr);
    EXPECT_EQ(core->m_undoManager, nullptr);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    // What runs after it finds nothing to work on and does no harm.
    core->RecordUndo(true);
    EXPECT_FALSE(core->Undo());
    EXPECT_EQ(core->LeaveSpecialEditor(false), 1);
}
