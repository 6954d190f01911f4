// The local coordinates key, tool button and dialog in the started main window.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>

#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/coord_form.h"
#include "project/floor.h"

namespace {

class LocalCoordsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        core = &run->window->Core();
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    CPlAppCore* core = nullptr;
};

TEST_F(LocalCoordsWindow, TheLKeySwitchesLocalCoordinatesOffOrOnThroughTheDialog)
{
    const struct {
        const char* name;
        bool before;
        int result;  // the dialog's; 0: not shown
        bool after;
    } rows[] = {
        {"on goes off without the dialog", true, 0, false},
        {"off and OK stays on", false, 1, true},
        {"off and Cancel goes off again", false, 2, false},
    };
    TForm1& window = *run->window;
    QAction* button = window.Action(EPlAction::ToolButtonCoord);
    ASSERT_NE(button, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        core->m_project.UserCoord = row.before;
        bool shown = false;
        bool ticked = false;
        window.runDialog = [&](QDialog* dialog) {
            shown = true;
            auto* form = static_cast<TFormCoord*>(dialog);
            form->show();
            ticked = form->ChkUseLocalCoord->isChecked();
            if (row.result == 1)
                form->BtnOKClick();
            form->hide();
            return row.result;
        };
        window.activateWindow();
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_L);
        EXPECT_EQ(shown, row.result != 0);
        if (shown) {
            EXPECT_TRUE(ticked) << "the dialog opens with the switch on";
        }
        EXPECT_EQ(core->m_project.UserCoord, row.after);
        EXPECT_EQ(button->isChecked(), row.after);
        // The wall editor's button shows the same state, and its click switches both.
        core->ExecuteCommand(kPlCmdEditWalls);
        ASSERT_NE(core->ActiveEditor(), nullptr);
        QAction* wallButton = window.Action(EPlAction::ToolButtonWallCoord);
        EXPECT_EQ(wallButton->isChecked(), row.after);
        if (row.after) {
            wallButton->trigger();
            EXPECT_FALSE(core->m_project.UserCoord);
            EXPECT_FALSE(wallButton->isChecked());
        }
        core->LeaveSpecialEditor(true);
        EXPECT_EQ(button->isChecked(), core->m_project.UserCoord);
    }
    window.runDialog = nullptr;
}

TEST_F(LocalCoordsWindow, PickingOverThePlanReadsThePlanPointAndOtherPlacesNothing)
{
    TForm1& window = *run->window;
    CPlFloor& floor = core->CurrentFloor();
    floor.RoomWalls.AppendWall().Set(0, 0, 300, 0, 0, 10, 265, 265);
    floor.RoomWalls.UpdateJoins();
    CPlPlanView& plan = *window.PlanView();
    QWidget* viewport = plan.viewport();
    // The viewport pixel of the plan point (0, 0): the wall's start.
    const QPoint corner(static_cast<int>(core->m_originPx[0] + plan.PlanOffsetX() - plan.ScrollX()),
                        static_cast<int>(core->m_originPx[1] + plan.PlanOffsetY() - plan.ScrollY()));
    ASSERT_TRUE(viewport->rect().contains(corner + QPoint(3, 4)));

    TFormCoord& form = window.CoordForm();
    form.show();
    form.EdPosX->setText("77");
    form.EdPosY->setText("88");
    form.BtnClickObrClick();
    EXPECT_TRUE(form.TrackPickPoint(window.menuBar()->mapToGlobal(QPoint(2, 2))));
    EXPECT_EQ(form.EdPosX->text(), "77") << "the menu bar is no plan";
    EXPECT_TRUE(form.TrackPickPoint(viewport->mapToGlobal(corner + QPoint(3, 4))));
    EXPECT_EQ(form.EdPosX->text(), "0");
    EXPECT_EQ(form.EdPosY->text(), "0");
    EXPECT_TRUE(form.PickMarker().has_value()) << "the wall's end was caught";
    form.FormMouseDown(viewport->mapToGlobal(corner + QPoint(3, 4)));
    EXPECT_EQ(form.EdPosX->text(), "0");
    form.hide();
}

}  // namespace
