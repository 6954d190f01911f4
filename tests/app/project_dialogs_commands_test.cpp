// The whole-project dialogs in the started main window on the sample project: OK is one
// undo step, Cancel leaves the project as it was, and the project properties dialog's
// detour into the wall editor.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <sstream>
#include <string>

#include "app_test_support.h"
#include "core/application_core.h"
#include "core/wall_editor_mode.h"
#include "dialogs/coord_form.h"
#include "dialogs/merge_form.h"
#include "dialogs/room_form.h"
#include "dialogs/transform_form.h"
#include "project/floor.h"
#include "walls/floor_plan.h"
#include "foundation/app_helper.h"

namespace {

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

// Where the rooms of two plans differ: the first room or outline whose corners, walls or
// appearances are not the same; empty when none does.
std::string PlanDifference(const CPlFloorPlan& a, const CPlFloorPlan& b)
{
    const auto regions = [](const std::vector<CPlFloorRegion>& x, const std::vector<CPlFloorRegion>& y,
                            const char* kind) -> std::string {
        if (x.size() != y.size())
            return std::string(kind) + " count " + std::to_string(x.size()) + " | " + std::to_string(y.size());
        for (size_t i = 0; i < x.size(); ++i) {
            bool same = x[i].wallIndices == y[i].wallIndices && x[i].vertices.size() == y[i].vertices.size()
                && x[i].floorAppearance.IsEqual(y[i].floorAppearance)
                && x[i].wallsAppearance.IsEqual(y[i].wallsAppearance);
            for (size_t v = 0; same && v < x[i].vertices.size(); ++v)
                same = x[i].vertices[v]->x == y[i].vertices[v]->x && x[i].vertices[v]->y == y[i].vertices[v]->y;
            if (!same)
                return std::string(kind) + " " + std::to_string(i);
        }
        return std::string();
    };
    const std::string rooms = regions(a.rooms, b.rooms, "room");
    return rooms.empty() ? regions(a.outlines, b.outlines, "outline") : rooms;
}

// The dialog and the window take the plan the window already holds instead of building
// their own: what each holds must be the plan its floor gives, whether the wall sides get
// their appearances for the first time (the walls are then cut and sorted) or again.
TEST_F(ProjectDialogsWindow, TheDialogAndTheWindowHoldThePlanTheirFloorGives)
{
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
    core->CurrentFloor().RoomWalls.appearances.clear();
    for (const char* row : {"first assignment", "assigned before"}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(core->CurrentFloor().RoomWalls.appearances.empty(), row[0] == 'f');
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
            form->BtnOKClick();
            form->hide();
            return form->result();
        };
        window.Action(EPlAction::ProjectProperties1)->trigger();
        EXPECT_EQ(shownDifference, "");
        EXPECT_EQ(paintedDifference, "") << "behind the dialog the window paints the plan of the live walls";
        CPlFloorPlan rebuilt;
        core->CurrentFloor().RebuildPlan(rebuilt);
        EXPECT_EQ(PlanDifference(*core->m_floorPlan, rebuilt), "") << "the window paints the plan of its walls";
    }
    window.runDialog = nullptr;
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
