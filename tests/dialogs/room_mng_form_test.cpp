// The floors and rooms manager on a working copy of a core's project, offscreen.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <string>

#include "dialogs/room_mng_form.h"
#include "document/length_units.h"
#include "project/room_statistics.h"
#include "project/wall_side_appearances.h"
#include "objects/part_types.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

class RoomMngForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        form = std::make_unique<TFormRoomMng>(*core);
        form->showInformation = [this](const QString&, const QString&) { ++informations; };
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }

    // Floor with three rooms side by side (each 200 × 300 inside 10 cm centred walls).
    static void ThreeRooms(CPlFloor& floor)
    {
        CPlRoomWalls& walls = floor.RoomWalls;
        walls.walls.clear();
        walls.wallCount = 0;
        walls.isDefaultRoom = false;
        walls.AppendWall().Set(0, 0, 600, 0, kPlWallBodyCentred, 10, 265, 265);
        walls.AppendWall().Set(0, 300, 600, 300, kPlWallBodyCentred, 10, 265, 265);
        for (double x : {0.0, 200.0, 400.0, 600.0})
            walls.AppendWall().Set(x, 0, x, 300, kPlWallBodyCentred, 10, 265, 265);
        walls.UpdateJoins();
    }

    void Open(CPlProject& project)
    {
        project.CopyTo(form->WorkingProject);
        form->show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TFormRoomMng> form;
    int informations = 0;
};

TEST_F(RoomMngForm, CaptionNamesTheShownFloorOfSeveral)
{
    CPlProject project;
    project.AddFloor();
    project.AddFloor();
    project.CurrentFloor = 1;
    Open(project);
    EXPECT_EQ(Utf8(form->LbRoomsList->text()), "Floor: 2/3, Rooms:");
    EXPECT_TRUE(form->BtnFloorUp->isEnabled());
    EXPECT_TRUE(form->BtnFloorDown->isEnabled());
    form->BtnFloorUpClick(0);
    EXPECT_EQ(Utf8(form->LbRoomsList->text()), "Floor: 3/3, Rooms:");
    EXPECT_FALSE(form->BtnFloorUp->isEnabled());
    form->hide();

    CPlProject single;
    Open(single);
    EXPECT_EQ(Utf8(form->LbRoomsList->text()), "Rooms:");
    EXPECT_FALSE(form->BtnFloorUp->isVisible());
}

TEST_F(RoomMngForm, ClearedNameListsTheNumberAndStoresNothing)
{
    CPlProject project;
    ThreeRooms(*project.GetCurrentFloor());
    form->InitialRoomIndex = 7;  // out of range: the first room
    Open(project);
    ASSERT_EQ(form->LsRooms->count(), 3);
    EXPECT_EQ(form->SelectedRoom(), 0);
    form->LsRooms->setCurrentRow(2);
    form->EdName->setText("Bath");
    EXPECT_EQ(Utf8(form->LsRooms->item(2)->text()), "Bath");
    form->EdName->clear();
    EXPECT_EQ(Utf8(form->LsRooms->item(2)->text()), "Room 3");
    EXPECT_TRUE(form->EdName->text().isEmpty());
    form->LsRooms->setCurrentRow(1);
    form->EdName->setText("Hall");
    form->BtnOKClick();
    CPlFloorPlan plan;
    form->WorkingProject.GetCurrentFloor()->RebuildPlan(plan);
    ASSERT_EQ(plan.rooms.size(), 3u);
    EXPECT_TRUE(plan.rooms[2].name.empty());
    EXPECT_EQ(plan.rooms[1].name, u"Hall");
}

TEST_F(RoomMngForm, FiguresFollowTheUnitAndTheProjectUnitChoosesTheFirst)
{
    CPlProject project;
    project.SetUnit(kPlUnitCm);
    project.GetCurrentFloor()->RoomWalls.MakeRectangle(500, 400, 10, 265);
    Open(project);
    EXPECT_EQ(form->StatisticsUnit(), kPlUnitM) << "a cm project opens in m";
    EXPECT_EQ(Utf8(form->LbDimsVal->text()), "5x4 m");
    EXPECT_EQ(Utf8(form->LbPerimeterVal->text()), "18 m");
    EXPECT_EQ(Utf8(form->LbAreaVal->text()), "20 m\u00B2");
    form->CbUnit->setCurrentIndex(kPlUnitFt);
    form->CbUnitChange();
    EXPECT_EQ(Utf8(form->LbAreaVal->text()), "215.27 ft\u00B2");
    form->reject();
    EXPECT_EQ(CPlOptions::GetInstance()->RoomStatUnit, CPlStringA("ft"));

    CPlProject inches;
    inches.SetUnit(2);
    Open(inches);
    EXPECT_EQ(form->StatisticsUnit(), kPlUnitFt);
}

TEST_F(RoomMngForm, AreaLabelsOncePerShowing)
{
    CPlProject project;
    project.SetUnit(kPlUnitM);
    project.GetCurrentFloor()->RoomWalls.MakeRectangle(2.5, 5, 0.1, 2.65);
    Open(project);
    form->EdName->setText("Kitchen");
    form->BtnInsertAreaClick();
    EXPECT_EQ(informations, 1);
    EXPECT_FALSE(form->BtnInsertArea->isEnabled());
    const CPlFloor& floor = *form->WorkingProject.GetCurrentFloor();
    int labels = 0;
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || part.Type != EPlPartType::Label)
            continue;
        ++labels;
        EXPECT_EQ(part.Caption, u"Kitchen\r\n12.5 m\u00B2");
        EXPECT_GT(part.Width, 0) << "measured";
        EXPECT_GT(part.Height, 0);
        EXPECT_NEAR(part.PosX + part.Width / 2, 1.25, 1e-9);
        EXPECT_NEAR(part.PosY + part.Height / 2, 2.5, 1e-9);
    }
    EXPECT_EQ(labels, 1);
    form->hide();
    Open(project);
    EXPECT_TRUE(form->BtnInsertArea->isEnabled()) << "enabled again at the next showing";
}

TEST_F(RoomMngForm, SideViewClickChangesOnlyThatSide)
{
    CPlProject project;
    project.GetCurrentFloor()->RoomWalls.MakeRectangle(500, 300, 10, 265);
    CPlFloorPlan plan;
    project.GetCurrentFloor()->RebuildPlan(plan);
    AssignWallSideAppearances(*project.GetCurrentFloor(), plan);
    Open(project);
    ASSERT_EQ(form->WallOutlines().size(), 4u);
    const CPlDPolygon& side = form->WallOutlines()[1];
    const CPlDRect box = side.BoundingBox();
    form->ImgPreviewSideMouseMove(static_cast<int>((box.left + box.right) / 2),
                                  static_cast<int>((box.top + box.bottom) / 2));
    ASSERT_GE(form->HoveredWall(), 0);
    helper.colorChoice = [](CPlColorDialogParams& params) {
        params.Color = 0x0000FF;
        params.Appearance.color = 0x0000FF;
    };
    const uint32_t roomColour = 0xFFFFFF;
    form->ImgPreviewSideMouseDown();
    CPlFloor& floor = *form->WorkingProject.GetCurrentFloor();
    const CPlFloorRegion& room = form->FloorPlan.rooms[0];
    int red = 0;
    for (size_t e = 0; e < room.wallIndices.size(); ++e) {
        const CPlAppearance* appearance = GetRegionWallSideAppearancePtr(floor.RoomWalls, room, static_cast<int>(e));
        ASSERT_NE(appearance, nullptr);
        if (appearance->color == 0x0000FF)
            ++red;
        EXPECT_EQ(appearance->color == 0x0000FF, room.wallIndices[e] == form->HoveredWall()) << e;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(room.wallsAppearance.color, roomColour) << "the other sides keep the room's appearance";
    EXPECT_FALSE(floor.RoomWalls.isDefaultRoom);
}

TEST_F(RoomMngForm, SideViewIsSavedInTheFormatOfItsExtensionOnWhite)
{
    CPlProject project;
    project.GetCurrentFloor()->RoomWalls.MakeRectangle(500, 300, 10, 265);
    Open(project);
    QTemporaryDir folder;
    const QString png = folder.filePath("side.PNG");
    ASSERT_TRUE(form->SaveSideView(png));
    QImageReader reader(png);
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage saved(png);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), form->SideImage().size());
    EXPECT_EQ(saved.pixel(1, 1), QColor(Qt::white).rgb()) << "saved on white";
    EXPECT_NE(form->SideImage().pixel(1, 1), QColor(Qt::white).rgb()) << "the dialog keeps its gradient";

    const QString jpg = folder.filePath("side.jpg");
    ASSERT_TRUE(form->SaveSideView(jpg));
    QImageReader jpegReader(jpg);
    jpegReader.setDecideFormatFromContent(true);
    EXPECT_EQ(jpegReader.format(), QByteArray("jpeg"));

    form->chooseSideViewFile = [&](const QString&) { return folder.filePath("missing/side.png"); };
    form->BtnSideViewSaveClick();
    ASSERT_EQ(helper.boxes.size(), 1u) << "a failed write is reported";
}

TEST_F(RoomMngForm, StatisticsGoToTheClipboard)
{
    CPlProject project;
    ThreeRooms(*project.GetCurrentFloor());
    Open(project);
    QGuiApplication::clipboard()->clear();
    form->BtnExportAreasClick();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.toStdU16String(),
              form->WorkingProject.GetCurrentFloor()->AreaReport(form->FloorPlan, kPlUnitCm, form->StatisticsUnit()));
    EXPECT_TRUE(text.contains("Room 3"));
}

TEST_F(RoomMngForm, ZeroSizeFloorDrawsWithoutScaleTrouble)
{
    CPlProject project;
    CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
    walls.walls.clear();
    walls.wallCount = 0;
    walls.AppendWall().Set(100, 100, 100, 100, 1, 0, 265, 265);
    walls.isDefaultRoom = false;
    project.GetCurrentFloor()->WallThickness = 0;
    Open(project);
    form->DrawPlanPreview();
    EXPECT_FALSE(form->PreviewImage().isNull());
    form->ImgPreviewMouseDown(5, 5);
    EXPECT_EQ(form->SelectedRoom(), -1);
}

}  // namespace
