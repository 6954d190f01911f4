// The numerical wall editor: the new-wall entry, length and rotation, storing and
// removing walls, the questions on leaving, picking from the preview, the floors and
// what OK and Cancel give back to the wall editor.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include "core/command_ids.h"
#include "dialogs/image_control.h"
#include "app/walls_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/wall_editor_mode.h"
#include "project/floor.h"
#include "walls/room_walls.h"
#include "walls/wall.h"

namespace {

class WallsForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        // Earlier tests of the program may leave a selection or a tool behind.
        core->m_currentPart = -1;
        core->m_mouseMode = kPlMouseModeNormal;
        // A wall mode whose place as the core's active mode an earlier test took over is
        // ended, so that this test can enter it.
        if (core->m_wallEditor && core->m_wallEditor->IsActive() && core->ActiveEditor() == nullptr) {
            core->SetActiveEditor(core->m_wallEditor.get());
            core->LeaveSpecialEditor(true);
        }
        form = window->WallsForm();
        project.Reset();
        CPlFloor& floor = *project.GetCurrentFloor();
        floor.RoomWalls.walls.clear();
        floor.WallThickness = 12;
        floor.WallZHeight = 250;
    }
    void TearDown() override
    {
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    CPlWall& AddWall(double x1, double y1, double x2, double y2, int alignment = 1, double thickness = 10)
    {
        CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
        CPlWall& wall = walls.AppendWall();
        wall.Set(x1, y1, x2, y2, alignment, thickness, 250, 250);
        walls.UpdateJoins();
        return wall;
    }
    // The dialog opened on the project as the wall editor opens it.
    void Open()
    {
        project.CopyTo(form->WorkProject);
        form->FormShow();
    }
    const std::vector<CPlWall>& Walls() const { return form->WorkProject.GetCurrentFloor()->RoomWalls.walls; }
    QString Item(int row) const { return form->LsWalls->item(row)->text(); }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    TFormWalls* form = nullptr;
    CPlProject project;
};

TEST_F(WallsForm, OpensOnTheNewWallEntryWithTheFloorDefaultsAndTheLastWallsAlignment)
{
    AddWall(0, 0, 400, 0, 1);
    AddWall(400, 0, 400, 300, 2);
    Open();
    ASSERT_EQ(form->LsWalls->count(), 3);
    EXPECT_EQ(Item(0), QStringLiteral("[0; 0] -> [400; 0]"));
    EXPECT_EQ(Item(2), QStringLiteral(" <new wall>"));
    EXPECT_EQ(form->LsWalls->currentRow(), 2);
    EXPECT_EQ(form->CurrentWall, 2);
    EXPECT_TRUE(form->EdFromX->text().isEmpty());
    EXPECT_TRUE(form->EdLength->text().isEmpty());
    EXPECT_EQ(form->EdThick->text(), QStringLiteral("12"));
    EXPECT_EQ(form->EdFromZHeight->text(), QStringLiteral("250"));
    EXPECT_EQ(form->EdToZHeight->text(), QStringLiteral("250"));
    EXPECT_TRUE(form->Radio[2]->isChecked());
    EXPECT_FALSE(form->WallEdited);
    // One floor: no floor buttons.
    EXPECT_TRUE(form->BtnFloorUp->isHidden());
    EXPECT_TRUE(form->BtnFloorDown->isHidden());
}

TEST_F(WallsForm, LengthAndRotationPlaceTheEndFromTheStart)
{
    const struct {
        const char* length;
        const char* rotation;
        const char* toX;
        const char* toY;
    } rows[] = {
        {"300", "90", "400", "100"},
        {"300", "0", "100", "-200"},
        {"300", "180", "100", "400"},
        // Whole degrees, cut toward zero: 45.9 is 45 (rounded to whole units).
        {"300", "45.9", "312", "-112"},
        // A rotation that is not a number counts as 0.
        {"300", "up", "100", "-200"},
    };
    Open();
    for (const auto& row : rows) {
        form->EdFromX->setText(QStringLiteral("100"));
        form->EdFromY->setText(QStringLiteral("100"));
        form->EdLength->setText(QString::fromLatin1(row.length));
        form->EdRotation->setText(QString::fromLatin1(row.rotation));
        EXPECT_EQ(form->EdToX->text(), QString::fromLatin1(row.toX)) << row.rotation;
        EXPECT_EQ(form->EdToY->text(), QString::fromLatin1(row.toY)) << row.rotation;
    }
    // A length that is not a length leaves the end where it is.
    form->EdLength->setText(QStringLiteral("long"));
    EXPECT_EQ(form->EdToX->text(), QStringLiteral("100"));
    EXPECT_EQ(form->EdToY->text(), QStringLiteral("-200"));
    // Typed points give length and rotation back.
    form->EdToX->setText(QStringLiteral("100"));
    form->EdToY->setText(QStringLiteral("600"));
    EXPECT_EQ(form->EdLength->text(), QStringLiteral("500"));
    EXPECT_EQ(form->EdRotation->text(), QStringLiteral("180"));
}

TEST_F(WallsForm, SavingTheLastWallMovesToTheNewEntryAndAMiddleWallStaysSelected)
{
    CPlWall& first = AddWall(0, 0, 400, 0);
    first.fillStyle = 3;
    first.leftAppearance = 0;
    project.GetCurrentFloor()->RoomWalls.appearances.resize(1);
    AddWall(400, 0, 400, 300);
    Open();

    // A new wall: heights without sign, an empty end height takes the start height.
    form->EdFromX->setText(QStringLiteral("0"));
    form->EdFromY->setText(QStringLiteral("300"));
    form->EdToX->setText(QStringLiteral("400"));
    form->EdToY->setText(QStringLiteral("300"));
    form->EdFromZHeight->setText(QStringLiteral("-250"));
    form->EdToZHeight->clear();
    form->BtnSaveClick();
    ASSERT_EQ(Walls().size(), 3u);
    EXPECT_EQ(Walls()[2].startHeight, 250);
    EXPECT_EQ(Walls()[2].endHeight, 250);
    EXPECT_EQ(form->LsWalls->currentRow(), 3);
    EXPECT_EQ(Item(3), QStringLiteral(" <new wall>"));
    EXPECT_TRUE(form->WallsChanged);
    EXPECT_FALSE(form->WorkProject.GetCurrentFloor()->RoomWalls.isDefaultRoom);

    // A wall in the middle: only what the dialog shows changes.
    form->LsWalls->setCurrentRow(0);
    EXPECT_EQ(form->CurrentWall, 0);
    form->EdThick->setText(QStringLiteral("20"));
    form->BtnSaveClick();
    EXPECT_EQ(form->LsWalls->currentRow(), 0);
    EXPECT_EQ(Walls()[0].thickness, 20);
    EXPECT_EQ(Walls()[0].fillStyle, 3);
    EXPECT_EQ(Walls()[0].leftAppearance, 0);
}

TEST_F(WallsForm, EditsThatMakeNoWallAreRefusedWithTheErrorBox)
{
    const struct {
        const char* fromX;
        const char* toX;
        const char* thickness;
        const char* fromHeight;
    } rows[] = {
        {"", "400", "10", "250"},   {"0", "400", "", "250"}, {"0", "400", "0", "250"},
        {"0", "400", "10", "tall"}, {"0", "0", "10", "250"},  // both ends at one point
    };
    Open();
    for (const auto& row : rows) {
        form->EdFromX->setText(QString::fromLatin1(row.fromX));
        form->EdFromY->setText(QStringLiteral("0"));
        form->EdToX->setText(QString::fromLatin1(row.toX));
        form->EdToY->setText(QStringLiteral("0"));
        form->EdThick->setText(QString::fromLatin1(row.thickness));
        form->EdFromZHeight->setText(QString::fromLatin1(row.fromHeight));
        run->boxes.clear();
        EXPECT_FALSE(form->StoreWall()) << row.fromX << " " << row.toX << " " << row.thickness;
        ASSERT_EQ(run->boxes.size(), 1u);
        EXPECT_EQ(run->boxes[0].text, CPlStringW(u"You must enter both wall coordinates and its thickness."));
        EXPECT_TRUE(Walls().empty());
    }
}

TEST_F(WallsForm, LeavingAnEditedWallAsksAndCancelStaysOnIt)
{
    AddWall(0, 0, 400, 0);
    AddWall(400, 0, 400, 300);
    Open();
    form->LsWalls->setCurrentRow(0);
    form->EdThick->setText(QStringLiteral("30"));
    ASSERT_TRUE(form->WallEdited);

    run->answer = 1;  // Cancel
    run->boxes.clear();
    form->LsWalls->setCurrentRow(1);
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, CPlStringW(u"The wall was changed. Do you want to save it?"));
    EXPECT_EQ(form->CurrentWall, 0);
    EXPECT_EQ(form->LsWalls->currentRow(), 0);
    EXPECT_EQ(form->EdThick->text(), QStringLiteral("30"));

    run->answer = 3;  // No: the edit is dropped
    form->LsWalls->setCurrentRow(1);
    EXPECT_EQ(form->CurrentWall, 1);
    EXPECT_EQ(Walls()[0].thickness, 10);

    // Yes stores it before moving on.
    form->EdThick->setText(QStringLiteral("40"));
    run->answer = 2;
    form->LsWalls->setCurrentRow(0);
    EXPECT_EQ(Walls()[1].thickness, 40);
    EXPECT_EQ(form->CurrentWall, 0);
}

TEST_F(WallsForm, RemoveTakesTheSelectedWallAndNothingOnTheNewEntry)
{
    AddWall(0, 0, 400, 0);
    AddWall(400, 0, 400, 300);
    AddWall(0, 300, 400, 300);
    Open();
    form->BtnRemoveClick();
    EXPECT_EQ(Walls().size(), 3u);
    EXPECT_FALSE(form->WallsChanged);

    form->LsWalls->setCurrentRow(1);
    form->BtnRemoveClick();
    ASSERT_EQ(Walls().size(), 2u);
    EXPECT_EQ(form->LsWalls->currentRow(), 1);
    EXPECT_EQ(form->CurrentWall, 1);
    EXPECT_EQ(form->EdFromY->text(), QStringLiteral("300"));
    EXPECT_TRUE(form->WallsChanged);
}

TEST_F(WallsForm, PickingCopiesTheNearestEndAndEscEndsPickingInsteadOfClosing)
{
    AddWall(0, 0, 400, 0);
    AddWall(400, 0, 400, 300);
    form->ImgPreview->resize(300, 250);
    Open();
    QSignalSpy closed(form, &QDialog::finished);
    // The preview pixel of the plan point (400, 300), then a few pixels off it.
    form->DrawPreview(-1);
    const int px = static_cast<int>((400 - 0) / form->PreviewScale + form->PreviewOffset.x());
    const int py = static_cast<int>((300 - 0) / form->PreviewScale + form->PreviewOffset.y());
    form->EdFromXEnter(form->EdToX);
    EXPECT_FALSE(form->PickForFrom);
    EXPECT_TRUE(form->BoxCoord->title().endsWith(QStringLiteral("(To)")));
    form->BtnPickXClick(3);
    form->ImgPreviewMouseDown(px - 3, py - 2);
    EXPECT_EQ(form->EdToX->text(), QStringLiteral("400"));
    EXPECT_EQ(form->EdToY->text(), QStringLiteral("300"));
    EXPECT_EQ(form->PickMode, 0);

    // Only y.
    form->EdToY->clear();
    form->EdToX->setText(QStringLiteral("7"));
    form->BtnPickXClick(2);
    form->ImgPreviewMouseDown(px, py);
    EXPECT_EQ(form->EdToX->text(), QStringLiteral("7"));
    EXPECT_EQ(form->EdToY->text(), QStringLiteral("300"));

    form->BtnPickXClick(1);
    form->reject();
    EXPECT_EQ(form->PickMode, 0);
    EXPECT_EQ(closed.count(), 0);

    // Not picking: a click selects the nearest wall.
    form->EdFromXExit();
    run->answer = 3;
    form->ImgPreviewMouseDown(px, py - 20);
    EXPECT_EQ(form->CurrentWall, 1);
}

TEST_F(WallsForm, PreviewShowsTheHighlightedWallInRed)
{
    AddWall(0, 0, 400, 0);
    AddWall(0, 300, 400, 300);
    form->ImgPreview->resize(300, 250);
    Open();
    form->DrawPreview(1);
    const QImage picture = form->ImgPreview->Picture().Image();
    const int x = static_cast<int>(200 / form->PreviewScale + form->PreviewOffset.x());
    const int top = static_cast<int>(form->PreviewOffset.y());
    const int bottom = static_cast<int>(300 / form->PreviewScale + form->PreviewOffset.y());
    const QColor upper = picture.pixelColor(x, top);
    const QColor lower = picture.pixelColor(x, bottom);
    EXPECT_LT(upper.red(), 80) << "the other wall is black";
    EXPECT_GT(lower.red(), 180);
    EXPECT_LT(lower.blue(), 80);
    // Never larger than the project's 100 %.
    EXPECT_GE(form->PreviewScale, 1.0 / form->WorkProject.BaseZoom);
}

TEST_F(WallsForm, FloorButtonsStepThroughTheFloorsAndAskAboutAnEditedWall)
{
    AddWall(0, 0, 400, 0);
    CPlFloor* upper = project.AddFloor();
    upper->RoomWalls.walls.clear();
    upper->RoomWalls.AppendWall().Set(0, 0, 100, 100, 1, 10, 250, 250);
    project.CurrentFloor = 0;
    Open();
    EXPECT_FALSE(form->BtnFloorUp->isHidden());
    form->EdFromX->setText(QStringLiteral("5"));
    run->answer = 1;
    form->BtnFloorUpClick(1);
    EXPECT_EQ(form->WorkProject.CurrentFloor, 0);
    run->answer = 3;
    form->BtnFloorUpClick(1);
    EXPECT_EQ(form->WorkProject.CurrentFloor, 1);
    EXPECT_EQ(form->LsWalls->count(), 2);
    form->BtnFloorUpClick(1);
    EXPECT_EQ(form->WorkProject.CurrentFloor, 1) << "no floor above the top";
    form->BtnFloorUpClick(2);
    form->BtnFloorUpClick(2);
    EXPECT_EQ(form->WorkProject.CurrentFloor, 0);
}

TEST_F(WallsForm, CancelAfterChangesAsksAndNoKeepsTheDialogOpen)
{
    Open();
    QSignalSpy closed(form, &QDialog::finished);
    form->EdThick->setText(QStringLiteral("30"));
    run->boxes.clear();
    form->reject();
    EXPECT_TRUE(run->boxes.empty()) << "an unsaved edit alone does not ask";
    EXPECT_EQ(closed.count(), 1);

    Open();
    form->WallsChanged = true;
    run->answer = 3;
    form->reject();
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, CPlStringW(u"Walls were modified. Do you really want to lose all changes?"));
    EXPECT_EQ(closed.count(), 1);
    run->answer = 2;
    form->reject();
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(WallsForm, OkTakesTheSharedThicknessAsTheFloorDefaultOnlyWhenAllWallsAgree)
{
    const struct {
        double second;
        double expected;
    } rows[] = {{10, 10}, {25, 12}};
    for (const auto& row : rows) {
        project.GetCurrentFloor()->RoomWalls.walls.clear();
        AddWall(0, 0, 400, 0, 1, 10);
        AddWall(400, 0, 400, 300, 1, row.second);
        Open();
        form->BtnOKClick();
        EXPECT_EQ(form->WorkProject.GetCurrentFloor()->WallThickness, row.expected) << row.second;
        EXPECT_EQ(form->WorkProject.GetCurrentFloor()->WallZHeight, 250);
    }
}

TEST_F(WallsForm, WallEditorGetsTheWallsAfterOkAndNothingAfterCancel)
{
    core->ExecuteCommand(kPlCmdEditWalls);
    ASSERT_NE(core->ActiveEditor(), nullptr);
    const size_t before = core->CurrentFloor().RoomWalls.walls.size();
    window->runDialog = [&](QDialog* dialog) {
        EXPECT_EQ(dialog, form);
        form->EdFromX->setText(QStringLiteral("-200"));
        form->EdFromY->setText(QStringLiteral("-200"));
        form->EdToX->setText(QStringLiteral("-200"));
        form->EdToY->setText(QStringLiteral("-100"));
        form->BtnSaveClick();
        return static_cast<int>(QDialog::Rejected);
    };
    core->ExecuteCommand(kPlCmdNumericalEditor);
    EXPECT_EQ(core->CurrentFloor().RoomWalls.walls.size(), before);

    window->runDialog = [&](QDialog*) {
        form->EdFromX->setText(QStringLiteral("-200"));
        form->EdFromY->setText(QStringLiteral("-200"));
        form->EdToX->setText(QStringLiteral("-200"));
        form->EdToY->setText(QStringLiteral("-100"));
        form->BtnSaveClick();
        form->BtnOKClick();
        return form->result();
    };
    core->ExecuteCommand(kPlCmdNumericalEditor);
    const std::vector<CPlWall>& walls = core->CurrentFloor().RoomWalls.walls;
    ASSERT_EQ(walls.size(), before + 1);
    EXPECT_EQ(walls.back().start.x, -200);
    EXPECT_EQ(walls.back().end.y, -100);
}

}  // namespace
