// The polygon editor in the main window: "Edit Polygon Points" on a Polygon object of
// the sample, a point dragged with the mouse, accepted with Ctrl+Enter as one undo step,
// or dropped with Esc.
#include <gtest/gtest.h>

#include <QTest>

#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "editors/polygon_editor.h"
#include "objects/part_types.h"

namespace {

class PolygonEditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindowOnSample();
        window = run->window.get();
        core = &window->Core();
        ASSERT_FALSE(HasFailure());

        // A triangle of the sample's size, the only selected object.
        CPlFloor& floor = core->CurrentFloor();
        for (CPlPart& part : floor.Parts)
            part.Selected = false;
        CPlPart& part = *floor.AddPart(&index, true);
        part.Type = EPlPartType::Polygon;
        part.Present = true;
        part.Selected = true;
        part.PosX = 200;
        part.PosY = 100;
        part.Width = 200;
        part.Height = 100;
        part.Polygon.Points = {{0, 0}, {1000, 0}, {1000, 1000}};
        part.Polygon.Flags.assign(3, false);
        part.Polygon.Orientation = 2;
        core->m_currentPart = index;
        core->m_project.Modified = false;
    }
    void TearDown() override
    {
        run->answer = 2;
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    QWidget* Obr() { return window->PlanView()->viewport(); }
    QPoint At(double x, double y)
    {
        const CPlPlanView& view = *window->PlanView();
        const double px = x * core->m_zoom + core->m_originPx[0] - view.ScrollX() + view.PlanOffsetX();
        const double py = y * core->m_zoom + core->m_originPx[1] - view.ScrollY() + view.PlanOffsetY();
        return QPoint(static_cast<int>(px), static_cast<int>(py));
    }
    const CPlPart& Edited() { return core->CurrentFloor().Parts[index]; }
    // Drags the outline's corner at (400, 200) on the plan by the pixels.
    void DragCorner(int dx, int dy)
    {
        const QPoint from = At(400, 200);
        ASSERT_TRUE(Obr()->rect().contains(from));
        QTest::mouseMove(Obr(), from);
        QTest::mousePress(Obr(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Obr(), from + QPoint(dx / 2, dy / 2));
        QTest::mouseMove(Obr(), from + QPoint(dx, dy));
        QTest::mouseRelease(Obr(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, dy));
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    int index = -1;
};

}  // namespace

TEST_F(PolygonEditorWindow, DraggedPointAcceptedIsOneUndoStep)
{
    ASSERT_TRUE(core->IsCommandEnabled(kPlCmdEditPolygonPoints));
    core->ExecuteCommand(kPlCmdEditPolygonPoints);
    ASSERT_EQ(core->ActiveEditor(), core->m_polygonEditor.get());
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonPolyViewParts)->isVisible());
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonPolyMirror)->isVisible());
    const auto& editor = static_cast<const CPlPolygonEditor&>(*core->m_polygonEditor);
    ASSERT_EQ(editor.Outline().Count(), 3);

    DragCorner(40, 30);
    ASSERT_EQ(editor.State(), kPlPolyStateEditing);
    EXPECT_GT(editor.Outline().Points[2].y, 200) << "the corner followed the mouse";

    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_FALSE(window->Action(EPlAction::ToolButtonPolyViewParts)->isVisible());
    EXPECT_GT(Edited().Height, 100);
    EXPECT_TRUE(core->m_project.IsModified());

    window->Action(EPlAction::Undo1)->trigger();
    EXPECT_DOUBLE_EQ(Edited().Height, 100);
    EXPECT_DOUBLE_EQ(Edited().Width, 200);
    EXPECT_DOUBLE_EQ(Edited().Polygon.Points[2].y, 1000);
}

TEST_F(PolygonEditorWindow, EscAnsweredYesLeavesTheObjectUnchanged)
{
    core->ExecuteCommand(kPlCmdEditPolygonPoints);
    ASSERT_EQ(core->ActiveEditor(), core->m_polygonEditor.get());
    DragCorner(40, 30);
    run->answer = 2;  // Yes
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(Edited().Height, 100);
    EXPECT_DOUBLE_EQ(Edited().Polygon.Points[2].y, 1000);
    EXPECT_FALSE(core->m_project.IsModified());
}

TEST_F(PolygonEditorWindow, PrintAreaFrameGoesBackToThePrintDialog)
{
    std::vector<CPlDRect> areas;
    int discarded = 0;
    window->printAreaEdited = [&](const CPlDRect* area) {
        if (area != nullptr)
            areas.push_back(*area);
        else
            ++discarded;
    };
    ASSERT_EQ(core->EditPrintArea({10, 20, 210, 120}), 1);
    EXPECT_FALSE(window->Action(EPlAction::ToolButtonPolyMirror)->isVisible()) << "only for an outline";
    ASSERT_EQ(core->CurrentFloor().Parts.size(), 1u) << "the frame alone on the plan";
    core->CurrentFloor().Parts[0].PosX = 30;
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(areas[0].left, 30);
    EXPECT_DOUBLE_EQ(areas[0].top, 20);
    EXPECT_DOUBLE_EQ(areas[0].right, 230);
    EXPECT_DOUBLE_EQ(areas[0].bottom, 120);
    EXPECT_GT(core->CurrentFloor().Parts.size(), 1u) << "the sample's objects are back";

    ASSERT_EQ(core->EditPrintArea({10, 20, 210, 120}), 1);
    run->answer = 2;  // Yes
    core->LeaveSpecialEditor(true);
    EXPECT_EQ(discarded, 1);
    EXPECT_EQ(areas.size(), 1u);
}
