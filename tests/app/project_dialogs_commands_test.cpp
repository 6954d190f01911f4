// The whole-project dialogs in the started main window on the sample project: OK is one
// undo step, Cancel leaves the project as it was, and the project properties dialog's
// detour into the wall editor.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app_test_support.h"
#include "core/application_core.h"
#include "core/wall_editor_mode.h"
#include "dialogs/coord_form.h"
#include "dialogs/merge_form.h"
#include "dialogs/room_form.h"
#include "dialogs/transform_form.h"
#include "project/floor.h"
#include "project/project.h"
#include "walls/floor_plan.h"
#include "tests/walls/plan_difference.h"
#include "foundation/app_helper.h"

namespace {

using mirvale_test::PlanDifference;

// The next line of the project text; with skipOrigins the floors' local origins, which
// undo leaves as they are, are passed over.
bool NextLine(std::istringstream& text, std::string& line, bool skipOrigins)
{
    bool inOrigins = false;
    while (std::getline(text, line)) {
        if (!line.empty() && line[0] == '[')
            inOrigins = line.rfind("[LocalCoords]", 0) == 0;
        if (!(skipOrigins && inOrigins))
            return true;
    }
    return false;
}

// The first line where two project texts differ (both lines), empty when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b, bool skipOrigins = false)
{
    std::istringstream left(a);
    std::istringstream right(b);
    std::string x;
    std::string y;
    for (int line = 1;; ++line) {
        const bool more = NextLine(left, x, skipOrigins);
        const bool moreRight = NextLine(right, y, skipOrigins);
        if (!more && !moreRight)
            return std::string();
        if (more != moreRight || x != y)
            return "line " + std::to_string(line) + ": " + x + " | " + y;
    }
}

class ProjectDialogsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindowOnSample();
        core = &run->window->Core();
        folder = apptest::NewFolder("project_dialogs");
    }
    void TearDown() override
    {
        if (run)
            run->window->runDialog = nullptr;
    }
    // The project as its file: the same text means the same project.
    std::string Saved(const char* name)
    {
        const std::string path = folder + "/" + name;
        const bool modified = core->m_project.Modified;
        EXPECT_TRUE(core->m_project.Save(CPlStringW(QString::fromStdString(path).toStdU16String()), false));
        core->m_project.Modified = modified;
        return apptest::ReadAll(path);
    }
    int Snapshots() const { return core->m_undoManager->GetSnapshotCount(); }

    std::unique_ptr<apptest::CStartedWindow> run;
    CPlAppCore* core = nullptr;
    std::string folder;
};

TEST_F(ProjectDialogsWindow, EachDialogsOkIsOneUndoStepAndCancelLeavesTheProjectAsItWas)
{
    TForm1& window = *run->window;
    const CPlStringW sample = apptest::SampleProject();
    int coordResult = 0;
    const struct {
        const char* name;
        std::function<int()> command;
        std::function<int(QDialog*)> changeAndOk;
        std::function<int(QDialog*)> changeAndCancel;
        std::function<double()> measure;  // what the change alters
        bool undone = true;  // the change is part of the undoable state
    } rows[] = {
        {"project properties", [&] { return window.ProjectProperties1Click(); },
         [](QDialog* d) {
             auto* form = static_cast<TFormRoom*>(d);
             form->show();
             form->EdGridSize->setText("77");
             form->BtnOKClick();
             return form->result();
         },
         [](QDialog* d) {
             auto* form = static_cast<TFormRoom*>(d);
             form->show();
             form->EdGridSize->setText("77");
             form->EdThick->setText("31");
             form->BtnCancelClick();
             return form->result();
         },
         [this] { return core->m_project.GridSize; }},
        {"transformations", [&] { return window.Transformations1Click(); },
         [](QDialog* d) {
             auto* form = static_cast<TFormTransform*>(d);
             form->show();
             form->EdScale->setText("2");
             form->BtnScaleClick();
             return form->result();
         },
         [](QDialog* d) {
             auto* form = static_cast<TFormTransform*>(d);
             form->show();
             form->EdScale->setText("2");
             form->EdRotation->setText("90");
             form->BtnClose->click();
             return form->result();
         },
         [this] { return core->m_project.Width; }},
        {"merge projects", [&] { return window.MergeRooms1Click(); },
         [&](QDialog* d) {
             auto* form = static_cast<TFormMerge*>(d);
             form->show();
             EXPECT_TRUE(form->LoadMergeProject(sample));
             form->BtnOKClick();
             return form->result();
         },
         [&](QDialog* d) {
             auto* form = static_cast<TFormMerge*>(d);
             form->show();
             EXPECT_TRUE(form->LoadMergeProject(sample));
             form->BtnCancelClick();
             return form->result();
         },
         [this] { return static_cast<double>(core->CurrentFloor().RoomWalls.wallCount); }},
        // The origins are saved with the project but stay out of undo.
        {"local coordinates",
         [&] {
             window.LocalCoordinates1Click();
             return coordResult;
         },
         [&](QDialog* d) {
             auto* form = static_cast<TFormCoord*>(d);
             form->show();
             form->EdPosX->setText("123");
             form->BtnOKClick();
             form->hide();
             return coordResult = 1;
         },
         [&](QDialog* d) {
             auto* form = static_cast<TFormCoord*>(d);
             form->show();
             form->EdPosX->setText("123");
             form->ChkUseLocalCoord->setChecked(!core->m_project.UserCoord);
             form->hide();
             return coordResult = 2;
         },
         [this] { return core->CurrentFloor().LocalCoords.Origins.at(0).Position.x; }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(window.OpenProjectFile(sample, false));
        const std::string before = Saved("before.mvp");
        const double measured = row.measure();

        window.runDialog = row.changeAndCancel;
        EXPECT_EQ(row.command(), 2);
        EXPECT_EQ(FirstDifference(Saved("cancelled.mvp"), before), "");

        const int snapshots = Snapshots();
        window.runDialog = row.changeAndOk;
        EXPECT_EQ(row.command(), 1);
        EXPECT_NE(row.measure(), measured);
        EXPECT_TRUE(core->m_project.IsModified());
        EXPECT_EQ(Snapshots(), snapshots + 1);
        const double changed = row.measure();
        core->Undo();
        EXPECT_EQ(row.measure(), row.undone ? measured : changed);
        // Undo keeps the local origins as they are now.
        EXPECT_EQ(FirstDifference(Saved("undone.mvp"), before, true), "");
        window.runDialog = nullptr;
    }
}

TEST_F(ProjectDialogsWindow, EditWallsLeavesTheDialogAndItReopensWithTheWallEditorsResult)
{
    TForm1& window = *run->window;
    const struct {
        const char* name;
        bool ok;  // after the return; else Cancel answered Yes
    } rows[] = {{"Cancel restores the project before the dialog", false}, {"OK is one step for both", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
        ASSERT_GT(core->CurrentFloor().RoomWalls.wallCount, 0);
        const std::string before = Saved("before.mvp");
        const int snapshots = Snapshots();
        int shown = 0;
        bool reopenedModified = false;
        double reopenedGrid = 0;
        window.runDialog = [&](QDialog* d) {
            auto* form = static_cast<TFormRoom*>(d);
            form->show();
            ++shown;
            if (shown == 1) {
                form->EdGridSize->setText("66");
                form->BtnWallsClick();
            } else {
                reopenedModified = form->WallsModified;
                reopenedGrid = form->WorkProject.GridSize;
                run->answer = kPlMsgResultYes;
                if (row.ok)
                    form->BtnOKClick();
                else
                    form->BtnCancelClick();
            }
            form->hide();
            return form->result();
        };
        EXPECT_EQ(window.ProjectProperties1Click(), kPlRoomFormEditWalls);
        ASSERT_NE(core->ActiveEditor(), nullptr) << "the wall editor runs";
        EXPECT_TRUE(core->m_wallEditor->m_returnToProjectDialog);
        // An edit in the wall editor, then Accept.
        core->CurrentFloor().RoomWalls.walls[0].thickness = 33;
        core->SetWallEditorMode(false, false, false);
        EXPECT_EQ(shown, 2) << "the dialog opened again";
        EXPECT_TRUE(reopenedModified);
        EXPECT_DOUBLE_EQ(reopenedGrid, 66) << "filled from the project holding the first showing's changes";
        EXPECT_FALSE(core->m_wallEditor->m_returnToProjectDialog);
        EXPECT_FALSE(window.RoomForm().WallsModified);
        if (row.ok) {
            EXPECT_DOUBLE_EQ(core->CurrentFloor().RoomWalls.walls[0].thickness, 33);
            EXPECT_DOUBLE_EQ(core->m_project.GridSize, 66);
            EXPECT_EQ(Snapshots(), snapshots + 1);
            core->Undo();
        } else {
            ASSERT_FALSE(run->boxes.empty());
            EXPECT_NE(run->boxes.back().text.Find(u"Walls were modified"), -1);
        }
        EXPECT_EQ(FirstDifference(Saved("after.mvp"), before), "");
        run->answer = kPlMsgResultNo;
        window.runDialog = nullptr;
    }
}

// Whether every wall carries the joins and outline that joining the walls again gives.
bool JoinedAsAgain(const CPlRoomWalls& walls)
{
    CPlRoomWalls again = walls;
    again.UpdateJoins();
    const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    for (size_t i = 0; i < walls.walls.size(); ++i) {
        const CPlWall& a = walls.walls[i];
        const CPlWall& b = again.walls[i];
        for (int k = 0; k < 4; ++k)
            if (!same(a.joinCut[k], b.joinCut[k]) || !same(a.joinLimit[k], b.joinLimit[k]))
                return false;
        for (int k = 0; k < 6; ++k)
            if (!same(a.outline[k].x, b.outline[k].x) || !same(a.outline[k].y, b.outline[k].y))
                return false;
    }
    return true;
}

// The dialog and the window take the plan the window already holds instead of building
// their own, on OK the dialog copies it while its walls stay so, and the window takes over
// the plan the dialog holds: what each holds
// must be the plan its floor gives, whether the wall sides get their appearances for the
// first time (the walls are then cut and sorted) or again, whatever OK changed. The
// project afterwards, and after Undo, is the one the command gives when the window builds
// the plan anew; walls changed after the dialog built its plan are built anew.
TEST_F(ProjectDialogsWindow, TheDialogAndTheWindowHoldThePlanTheirFloorGives)
{
    TForm1& window = *run->window;
    const auto typeThickness = [](TFormRoom& form) {
        form.EdThick->setFocus();
        QTest::keyClick(form.EdThick, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.EdThick, "17");
        QTest::keyClick(form.EdThick, Qt::Key_Tab);
    };
    const auto roomsManager = [](TFormRoom& form) {
        const auto runModal = form.runModal;
        form.runModal = [](QDialog*) { return static_cast<int>(QDialog::Accepted); };
        form.BtnRoomsClick();
        form.runModal = runModal;
    };
    const struct {
        const char* name;
        bool firstAssignment;
        std::function<void(TFormRoom&)> edit;  // in the shown dialog, before OK
        std::function<void(TFormRoom&)> afterOk;  // on the dialog's project, after OK
    } rows[] = {
        {"first assignment", true, [](TFormRoom&) {}, nullptr},
        {"assigned before", false, [](TFormRoom&) {}, nullptr},
        {"a wall thickness typed", false, typeThickness, nullptr},
        // The walls first sorted as OK applies them, then their thickness changed.
        {"first assignment, a wall thickness typed", true, typeThickness, nullptr},
        // The rooms manager taken with its OK applies the walls and rooms once more.
        {"the rooms manager, then OK", false, roomsManager, nullptr},
        {"first assignment, the rooms manager, then OK", true, roomsManager, nullptr},
        // As the colour chooser leaves them.
        {"floor and wall appearances chosen", false,
         [](TFormRoom& form) {
             form.FloorAppearance.color = 0x336699;
             form.WallAppearance.color = 0x996633;
         },
         nullptr},
        {"walls changed after the dialog built its plan", false, [](TFormRoom&) {},
         [](TFormRoom& form) {
             CPlWall& wall = form.WorkProject.GetCurrentFloor()->RoomWalls.walls[0];
             wall.Set(wall.start.x, wall.start.y, wall.end.x + 20, wall.end.y, wall.alignment, wall.thickness,
                      wall.startHeight, wall.endHeight);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string saved[2];
        for (const bool takenOver : {true, false}) {
            SCOPED_TRACE(takenOver ? "the plans copied and taken over" : "the plans built anew");
            ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
            if (row.firstAssignment)
                core->CurrentFloor().RoomWalls.appearances.clear();
            const std::string before = Saved("before.mvp");
            std::string shownDifference = "not shown";
            std::string paintedDifference = "not shown";
            window.runDialog = [&](QDialog* d) {
                auto* form = static_cast<TFormRoom*>(d);
                form->show();
                CPlFloorPlan own;
                form->WorkProject.GetCurrentFloor()->RebuildPlan(own);
                shownDifference = form->WorkPlan ? PlanDifference(*form->WorkPlan, own) : std::string();
                CPlFloorPlan live;
                core->CurrentFloor().RebuildPlan(live);
                paintedDifference = PlanDifference(*core->m_floorPlan, live);
                row.edit(*form);
                // Without the plan offered OK builds one, and without the plan built
                // the window builds one.
                if (!takenOver)
                    form->AppliedPlan.Release();
                form->BtnOKClick();
                if (row.afterOk)
                    row.afterOk(*form);
                if (!takenOver)
                    form->AppliedPlan.Release();
                form->hide();
                return form->result();
            };
            window.Action(EPlAction::ProjectProperties1)->trigger();
            EXPECT_EQ(shownDifference, "");
            EXPECT_EQ(paintedDifference, "") << "behind the dialog the window paints the plan of the live walls";
            EXPECT_FALSE(window.RoomForm().AppliedPlan.Holds()) << "the dialog's plan is let go";
            CPlFloorPlan rebuilt;
            core->CurrentFloor().RebuildPlan(rebuilt);
            EXPECT_EQ(PlanDifference(*core->m_floorPlan, rebuilt), "") << "the window paints the plan of its walls";
            EXPECT_TRUE(JoinedAsAgain(core->CurrentFloor().RoomWalls));
            if (row.firstAssignment) {
                // The first assignment leaves the walls sorted by their start, then end.
                const std::vector<CPlWall>& walls = core->CurrentFloor().RoomWalls.walls;
                EXPECT_TRUE(std::is_sorted(walls.begin(), walls.end(), [](const CPlWall& a, const CPlWall& b) {
                    return std::tie(a.start.y, a.start.x, a.end.y) < std::tie(b.start.y, b.start.x, b.end.y);
                }));
            }
            saved[takenOver ? 0 : 1] = Saved("after.mvp");
            core->Undo();
            EXPECT_EQ(FirstDifference(Saved("undone.mvp"), before, true), "");
            core->CurrentFloor().RebuildPlan(rebuilt);
            EXPECT_EQ(PlanDifference(*core->m_floorPlan, rebuilt), "") << "after Undo";
        }
        EXPECT_EQ(FirstDifference(saved[0], saved[1]), "") << "the same project either way";
    }
    window.runDialog = nullptr;
}

// Walls listed out of their sorted order, with what the floor plan's graph and room
// tracing treat apart: a crossing through a room, a wall hanging into one, a box
// standing free, the same wall twice, collinear walls of other thickness and three walls
// leaving one corner in one direction.
std::string WallsOutOfOrder(const std::string& folder)
{
    CPlProject project;
    project.Reset();
    project.Width = 1600;
    project.Height = 900;
    CPlRoomWalls& walls = project.GetFloor(0)->RoomWalls;
    walls.walls.clear();
    walls.isDefaultRoom = false;
    const auto add = [&](double x1, double y1, double x2, double y2, double thickness = 10) {
        walls.AppendWall().Set(x1, y1, x2, y2, kPlWallBodyCentred, thickness, 265, 265);
    };
    for (int column = 4; column >= 0; --column)
        for (int row = 2; row >= 0; --row)
            add(column * 300.0, (row + 1) * 200.0, column * 300.0, row * 200.0);
    for (int row = 3; row >= 0; --row)
        for (int column = 0; column < 4; ++column)
            add(column * 300.0, row * 200.0, (column + 1) * 300.0, row * 200.0, row == 2 ? 14 : 10);
    add(0, 0, 300, 200);  // across the first room
    add(450, 200, 450, 320);  // hanging into a room
    add(450, 200, 450, 320);  // once more
    add(1300, 100, 1500, 100);
    add(1500, 100, 1500, 300);
    add(1500, 300, 1300, 300);
    add(1300, 300, 1300, 100);
    add(600, 400, 600, 560);  // beside the grid's vertical wall there
    add(600, 600, 800, 800);
    add(600, 600, 700, 700);
    const std::string path = folder + "/walls_unsorted.mvp";
    EXPECT_TRUE(project.Save(CPlStringW(QString::fromStdString(path).toStdU16String()), false));
    project.DeleteTempFolder();
    return path;
}

// The first use sorts the walls and builds their plan, whose room order and rooms' first
// edges the saved room data keep: the saved project is the one recorded before the plan's
// build was made faster.
TEST_F(ProjectDialogsWindow, AFirstUseSavesTheProjectAsRecorded)
{
    TForm1& window = *run->window;
    const struct {
        const char* recorded;
        std::function<CPlStringW()> project;
    } rows[] = {
        {"sample.mvp", [] { return apptest::SampleProject(); }},
        {"walls_out_of_order.mvp",
         [&] { return CPlStringW(QString::fromStdString(WallsOutOfOrder(folder)).toStdU16String()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.recorded);
        ASSERT_TRUE(window.OpenProjectFile(row.project(), false));
        core->CurrentFloor().RoomWalls.appearances.clear();
        window.runDialog = [&](QDialog* d) {
            auto* form = static_cast<TFormRoom*>(d);
            form->show();
            form->BtnOKClick();
            form->hide();
            return form->result();
        };
        window.Action(EPlAction::ProjectProperties1)->trigger();
        window.runDialog = nullptr;
        EXPECT_GT(core->m_floorPlan->rooms.size(), 1u);
        const std::string saved = Saved(row.recorded);
        EXPECT_EQ(FirstDifference(
                      saved, apptest::ReadAll(std::string(MIRVALE_TEST_DATA_DIR "/editor/first_use/") + row.recorded)),
                  "");
    }
}

TEST_F(ProjectDialogsWindow, TheCommandsAreInTheProjectMenuAndCtrlQOpensTheProperties)
{
    TForm1& window = *run->window;
    for (EPlAction name : {EPlAction::ProjectProperties1, EPlAction::MergeRooms1, EPlAction::Transformations1,
                           EPlAction::ToolButtonWallTx})
        EXPECT_NE(window.Action(name), nullptr) << ActionName(name);
    EXPECT_EQ(window.Action(EPlAction::ProjectProperties1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    bool shown = false;
    window.runDialog = [&](QDialog* d) {
        shown = dynamic_cast<TFormRoom*>(d) != nullptr;
        return 2;
    };
    window.Action(EPlAction::ProjectProperties1)->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
