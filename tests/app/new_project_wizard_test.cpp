// File > New through the wizard and the new room dialog, and the floors and rooms manager
// over the main window's project: what the plan shows, what OK, Cancel and Back leave.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "app/new_project_wizard.h"
#include "app/new_room_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/wall_editor_mode.h"
#include "dialogs/room_mng_form.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "objects/part_types.h"

namespace {

class NewProjectWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        if (core->m_wallEditor && core->m_wallEditor->IsActive()) {
            core->SetActiveEditor(core->m_wallEditor.get());
            core->LeaveSpecialEditor(true);
        }
        wizard = window->NewProjectWizard();
        room = window->NewRoomForm();
    }
    void TearDown() override
    {
        window->runDialog = nullptr;
        run.reset();
    }

    // The wizard's first page shown, the unit chosen by its list name.
    void ShowWizard(const char* unit = nullptr)
    {
        wizard->show();
        if (unit)
            wizard->Cb1UnitText->setCurrentText(QString::fromLatin1(unit));
    }

    static int RoomWalls(const CPlProject& project) { return project.GetCurrentFloor()->RoomWalls.wallCount; }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    TWizNewProject* wizard = nullptr;
    TFormNewRoom* room = nullptr;
};

TEST_F(NewProjectWizard, OneRoomInCentimetresIsPreviewedAndFinished)
{
    window->runDialog = [&](QDialog* dialog) {
        if (dialog == wizard) {
            ShowWizard("cm");
            wizard->Rd1OneRoom->setChecked(true);
            wizard->BtnNextClick();
            return wizard->result();
        }
        EXPECT_EQ(dialog, room);
        room->show();
        EXPECT_EQ(room->CbShape->currentIndex(), 0);
        EXPECT_EQ(room->Edits[0]->text().toStdString(), "500");
        EXPECT_EQ(room->Edits[1]->text().toStdString(), "300");
        for (int i = 2; i < 6; ++i) {
            EXPECT_TRUE(room->Edits[i]->text().isEmpty()) << i;
            EXPECT_FALSE(room->Edits[i]->isEnabled()) << i;
        }
        EXPECT_EQ(room->BtnOK->text().toStdString(), "Finish");
        EXPECT_TRUE(room->BtnBack->isVisible());
        EXPECT_EQ(room->LbUnits[0]->text().toStdString(), "cm");
        // The main window's plan shows the room being shaped.
        CPlDRect bounds;
        EXPECT_TRUE(core->m_project.GetCurrentFloor()->RoomWalls.GetBounds(&bounds));
        EXPECT_DOUBLE_EQ(bounds.right, 500);
        EXPECT_DOUBLE_EQ(bounds.bottom, 300);

        room->Edits[0]->setText("600");
        EXPECT_TRUE(core->m_project.GetCurrentFloor()->RoomWalls.GetBounds(&bounds));
        EXPECT_DOUBLE_EQ(bounds.right, 600) << "A widens the room";
        EXPECT_EQ(room->Edits[1]->text().toStdString(), "300");
        for (const char* refused : {"0", "-5", "abc"}) {
            room->Edits[0]->setText(refused);
            EXPECT_TRUE(core->m_project.GetCurrentFloor()->RoomWalls.GetBounds(&bounds));
            EXPECT_DOUBLE_EQ(bounds.right, 600) << refused;
        }
        room->BtnOKClick();
        return room->result();
    };
    window->ProjectNew1Click();
    const CPlProject& project = core->m_project;
    EXPECT_EQ(project.UnitIndex, kPlUnitCm);
    EXPECT_EQ(RoomWalls(project), 4);
    EXPECT_EQ(project.GetCurrentFloor()->RoomWalls.walls[3].start.x, 600);
    for (const CPlPart& part : project.GetCurrentFloor()->Parts)
        EXPECT_FALSE(part.Present && part.Type == EPlPartType::MeasLine) << "the parameter lines stay behind";
    EXPECT_FALSE(core->m_wallEditor->IsActive());

    // The new project saves, loads and saves again byte for byte.
    const std::string folder = apptest::NewFolder("wizard_round_trip");
    const CPlStringW first = CPlStringW(QString::fromStdString(folder + "/first.mvp").toStdU16String());
    const CPlStringW second = CPlStringW(QString::fromStdString(folder + "/second.mvp").toStdU16String());
    ASSERT_TRUE(core->m_project.Save(first, false));
    CPlProject loaded;
    ASSERT_TRUE(loaded.Load(first));
    ASSERT_TRUE(loaded.Save(second, false));
    EXPECT_EQ(apptest::ReadAll(folder + "/first.mvp"), apptest::ReadAll(folder + "/second.mvp"));
}

TEST_F(NewProjectWizard, MetresDivideTheShapeAndBackRestoresTheProject)
{
    core->m_project.GetCurrentFloor()->RoomWalls.MakeRectangle(700, 700, 10, 265);
    core->m_project.Width = 700;
    int shown = 0;
    window->runDialog = [&](QDialog* dialog) {
        if (dialog == wizard) {
            ShowWizard();
            wizard->Cb1UnitText->addItem("m");
            wizard->Cb1UnitText->setCurrentText("m");
            wizard->Rd1OneRoom->setChecked(true);
            wizard->BtnNextClick();
            EXPECT_EQ(wizard->Page(), 0) << "back on the first page";
            EXPECT_TRUE(wizard->isVisible());
            wizard->reject();
            return wizard->result();
        }
        ++shown;
        room->show();
        EXPECT_EQ(room->Edits[0]->text().toStdString(), "5");
        EXPECT_EQ(room->Edits[1]->text().toStdString(), "3");
        const CPlRoomWalls& walls = core->m_project.GetCurrentFloor()->RoomWalls;
        for (int i = 0; i < walls.wallCount; ++i) {
            EXPECT_DOUBLE_EQ(walls.walls[i].thickness, 0.1);
            EXPECT_DOUBLE_EQ(walls.walls[i].startHeight, 2.65);
        }
        // The zoom starts at the unit's base zoom (pixels per metre); the plan then fits
        // the room into the window, a little below 100 in the test's window.
        EXPECT_GT(core->m_zoom, 50);
        EXPECT_LE(core->m_zoom, 100);
        room->BtnBackClick();
        EXPECT_EQ(room->result(), kPlNewRoomBack);
        CPlDRect bounds;
        EXPECT_TRUE(core->m_project.GetCurrentFloor()->RoomWalls.GetBounds(&bounds));
        EXPECT_DOUBLE_EQ(bounds.right, 700) << "the previous project is shown again";
        return room->result();
    };
    window->ProjectNew1Click();
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(core->m_project.Width, 700) << "a cancelled wizard leaves the project";
}

TEST_F(NewProjectWizard, TypedSidesApplyToAFreshShapeAndCrossingWallsAreRefused)
{
    room->WizardMode = false;
    room->UnitIndex = kPlUnitCm;
    room->show();
    EXPECT_EQ(room->BtnOK->text().toStdString(), "OK");
    EXPECT_FALSE(room->BtnBack->isVisible());
    room->CbShape->setCurrentIndex(1);
    ASSERT_TRUE(room->Edits[3]->isEnabled());
    EXPECT_FALSE(room->Edits[4]->isEnabled());
    const CPlRoomWalls& walls = room->WorkingProject.GetCurrentFloor()->RoomWalls;
    // Typed key by key: every step starts from the shape, so only the last text counts.
    for (const char* text : {"2", "25", "250"})
        room->Edits[2]->setText(text);
    EXPECT_DOUBLE_EQ(walls.walls[4].start.x, 250);
    EXPECT_DOUBLE_EQ(walls.walls[4].end.x, 250);
    room->Edits[0]->setText("600");
    EXPECT_DOUBLE_EQ(walls.walls[3].start.x, 600);
    EXPECT_DOUBLE_EQ(walls.walls[4].start.x, 250) << "C keeps its typed length";
    EXPECT_EQ(room->Edits[2]->text().toStdString(), "250");

    // A notch deeper than the room would run its sides through the bottom wall.
    room->CbShape->setCurrentIndex(9);
    room->Edits[3]->setText("150");
    EXPECT_DOUBLE_EQ(walls.walls[5].start.y, 150);
    room->Edits[3]->setText("400");
    EXPECT_DOUBLE_EQ(walls.walls[5].start.y, 150) << "refused";
    EXPECT_EQ(room->WorkingPlan.rooms.size(), 1u);
    CPlDRect bounds;
    EXPECT_TRUE(core->m_project.GetCurrentFloor()->RoomWalls.GetBounds(&bounds));
    EXPECT_DOUBLE_EQ(bounds.bottom, 300) << "the plan shows the room as it stayed";

    // Another shape and back: typed values are gone.
    room->CbShape->setCurrentIndex(0);
    room->CbShape->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(walls.walls[4].start.x, 300);
    room->reject();
    EXPECT_FALSE(core->m_wallEditor->IsActive());
}

TEST_F(NewProjectWizard, ShapeBoxFitsEachOutlineIntoItsItem)
{
    QImage item(89, 40, QImage::Format_RGB32);
    item.fill(Qt::white);
    {
        QPainter painter(&item);
        room->CbShapeDrawItem(painter, 0, QRect(0, 0, 89, 40));
        room->CbShapeDrawItem(painter, 13, QRect(0, 0, 89, 40));  // no such shape: nothing
    }
    // Scale min(83 / 500, 34 / 300): the rectangle about 57 × 34 pixels, 3 pixels in.
    int left = 89, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < item.height(); ++y)
        for (int x = 0; x < item.width(); ++x)
            if (qGray(item.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(top, 3);
    EXPECT_NEAR(right, 3 + 57, 1);
    EXPECT_NEAR(bottom, 3 + 34, 1);
}

TEST_F(NewProjectWizard, ApartmentUnitsSizesAndTheWallEditor)
{
    CPlOptions::GetInstance()->DefaultUnit = "m";
    ShowWizard();
    QStringList names;
    for (int i = 0; i < wizard->Cb1UnitText->count(); ++i)
        names << wizard->Cb1UnitText->itemText(i);
    EXPECT_EQ(names.join(",").toStdString(), "mm,cm,inches,m");
    EXPECT_EQ(wizard->Cb1UnitText->currentText().toStdString(), "m");
    wizard->Rd1Apartment->setChecked(true);
    wizard->BtnNextClick();
    EXPECT_EQ(wizard->Page(), 1);
    EXPECT_EQ(wizard->Ed2Width->text().toStdString(), "5");
    EXPECT_EQ(wizard->Ed2Height->text().toStdString(), "3");
    EXPECT_EQ(core->m_project.UnitIndex, kPlUnitCm) << "the live project keeps its unit";
    wizard->hide();

    CPlOptions::GetInstance()->DefaultUnit = "cm";
    window->runDialog = [&](QDialog*) {
        ShowWizard("cm");
        wizard->Rd1Apartment->setChecked(true);
        wizard->BtnNextClick();
        wizard->Ed2Width->setText("1200");
        wizard->Ed2Height->setText("800");
        wizard->Chk2OpenWallEdit->setChecked(false);
        wizard->BtnNextClick();
        return wizard->result();
    };
    window->ProjectNew1Click();
    const CPlProject& project = core->m_project;
    EXPECT_EQ(wizard->ResultKind(), 0);
    EXPECT_FALSE(core->m_wallEditor->IsActive()) << "no wall editor without the tick";
    EXPECT_DOUBLE_EQ(project.Width, 1200);
    EXPECT_DOUBLE_EQ(project.Height, 800);
    EXPECT_EQ(RoomWalls(project), 4);
    for (double margin : project.SpaceAround)
        EXPECT_DOUBLE_EQ(margin, 120);

    window->runDialog = [&](QDialog*) {
        ShowWizard("inches");
        wizard->Rd1Apartment->setChecked(true);
        wizard->BtnNextClick();
        wizard->Ed2Width->setText("-5");
        wizard->BtnNextClick();
        return wizard->result();
    };
    window->ProjectNew1Click();
    EXPECT_EQ(CPlOptions::GetInstance()->DefaultUnit, CPlStringA("\""));
    EXPECT_GT(core->m_project.Width, 0) << "sizes must be positive";
    if (core->m_wallEditor->IsActive()) {
        core->SetActiveEditor(core->m_wallEditor.get());
        core->LeaveSpecialEditor(true);
    }
    ShowWizard();
    EXPECT_EQ(wizard->Cb1UnitText->currentText().toStdString(), "inches");
    wizard->hide();
}

TEST_F(NewProjectWizard, RoomManagerOnTheSampleRenamesWithOneUndoStep)
{
    ASSERT_TRUE(core->OpenProject(apptest::SampleProject(), true));
    ASSERT_FALSE(core->m_floorPlan->rooms.empty());
    TFormRoomMng& form = *window->RoomManagerForm();
    const std::string folder = apptest::NewFolder("room_manager");
    const CPlStringW before = CPlStringW(QString::fromStdString(folder + "/before.mvp").toStdU16String());
    const CPlStringW after = CPlStringW(QString::fromStdString(folder + "/after.mvp").toStdU16String());
    ASSERT_TRUE(core->m_project.Save(before, false));

    window->runDialog = [&](QDialog*) {
        form.show();
        form.EdName->setText("Renamed room");
        form.reject();
        return form.result();
    };
    EXPECT_EQ(window->ShowRoomManager(0), 1);
    ASSERT_TRUE(core->m_project.Save(after, false));
    EXPECT_EQ(apptest::ReadAll(folder + "/before.mvp"), apptest::ReadAll(folder + "/after.mvp"));

    window->runDialog = [&](QDialog*) {
        form.show();
        form.EdName->setText("Renamed room");
        form.BtnOKClick();
        return form.result();
    };
    EXPECT_EQ(window->ShowRoomManager(0), 0);
    EXPECT_EQ(core->m_floorPlan->rooms[0].name, u"Renamed room");
    core->Undo();
    core->RebuildFloorPlan();
    EXPECT_NE(core->m_floorPlan->rooms[0].name, u"Renamed room");
}

}  // namespace
