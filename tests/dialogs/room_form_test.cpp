// The project properties dialog on a working copy of a core's project, offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/image_box.h"
#include "dialogs/room_form.h"
#include "dialogs/room_mng_form.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "tests/core/core_test_support.h"
#include "tests/dialogs/shipped_texts.h"

using namespace mirvale_test;

namespace {

class RoomForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlOptions::GetInstance()->ConvertFeetInEdit = false;
        form = std::make_unique<TFormRoom>(*core);
        form->messageBox = [this](const CPlStringW& text, const CPlStringW&, int flags) {
            asked.push_back({Narrow(text), flags});
            return (flags & kPlMsgYesNo) != 0 ? answer : kPlMsgResultOk;
        };
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }

    // The dialog filled from the core's project, as the main window shows it.
    void Show()
    {
        core->m_project.CopyTo(form->WorkProject);
        form->FormShow();
    }
    CPlProject& Work() { return form->WorkProject; }
    CPlFloor& WorkFloor() { return *Work().GetCurrentFloor(); }
    // A closed rectangle of user walls from (0, 0) to (w, h).
    void Rectangle(double w, double h) { SetWalls({{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}}); }

    struct SAsked {
        std::string text;
        int flags;
    };
    std::unique_ptr<TFormRoom> form;
    std::vector<SAsked> asked;
    int answer = kPlMsgResultYes;
};

// A number beyond what the edits take keeps the dialog open with the message, for OK and
// for Edit walls alike; text that is no number ("differ.") passes as before.
TEST_F(RoomForm, ARefusedNumberKeepsTheDialogOpenWithTheMessage)
{
    const struct {
        const char* what;
        QLineEdit* TFormRoom::*edit;
        const char* typed;
    } rows[] = {
        {"width", &TFormRoom::EdWidth, "1e999"},
        {"wall height", &TFormRoom::EdWallZHeight, "5e300"},
        {"zoom", &TFormRoom::EdBaseZoom, "1e400"},
    };
    for (const auto& row : rows) {
        for (const bool walls : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (walls ? ", Edit walls" : ", OK"));
            helper.boxes.clear();
            Show();
            const double width = Work().Width;
            ((*form).*row.edit)->setText(QString::fromLatin1(row.typed));
            walls ? form->BtnWallsClick() : form->BtnOKClick();
            EXPECT_EQ(form->result(), 0) << "the dialog closed";
            ASSERT_EQ(helper.boxes.size(), 1u);
            EXPECT_EQ(helper.boxes[0].text, std::string("\"") + row.typed + "\" is not a valid number.");
            EXPECT_DOUBLE_EQ(Work().Width, width) << "applied all the same";
        }
    }
    helper.boxes.clear();
    Show();
    form->EdThick->setText(QStringLiteral("differ."));
    form->BtnOKClick();
    EXPECT_EQ(form->result(), kPlRoomFormOK);
    EXPECT_TRUE(helper.boxes.empty());
}

TEST_F(RoomForm, DifferingWallSizesShowDifferAndOnlyATypedValueReachesTheWalls)
{
    const struct {
        const char* name;
        QLineEdit* TFormRoom::*edit;
        const char* typed;  // null: left as shown
        double first, second, floorDefault;  // expected afterwards
    } rows[] = {
        {"thickness left", &TFormRoom::EdThick, nullptr, 10, 20, 12},
        {"thickness typed", &TFormRoom::EdThick, "15", 15, 15, 15},
        {"height left", &TFormRoom::EdWallZHeight, nullptr, 265, 200, 250},
        {"height typed", &TFormRoom::EdWallZHeight, "240", 240, 240, 240},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetWalls({{0, 0, 300, 0}, {300, 0, 300, 200}});
        CPlRoomWalls& walls = Floor().RoomWalls;
        walls.walls[1].thickness = 20;
        walls.walls[1].startHeight = walls.walls[1].endHeight = 200;
        Floor().WallThickness = 12;
        Floor().WallZHeight = 250;
        Show();
        EXPECT_EQ((form.get()->*row.edit)->text(), "differ.");
        if (row.typed != nullptr)
            (form.get()->*row.edit)->setText(row.typed);
        form->ApplyAll();
        const CPlRoomWalls& result = WorkFloor().RoomWalls;
        const bool thickness = row.edit == &TFormRoom::EdThick;
        const auto value = [thickness](const CPlWall& wall) { return thickness ? wall.thickness : wall.endHeight; };
        EXPECT_DOUBLE_EQ(value(result.walls[0]), row.first);
        EXPECT_DOUBLE_EQ(value(result.walls[1]), row.second);
        EXPECT_DOUBLE_EQ(thickness ? WorkFloor().WallThickness : WorkFloor().WallZHeight, row.floorDefault);
    }
}

TEST_F(RoomForm, AFloorWithoutWallsShowsAndKeepsItsDefaultWallSizes)
{
    SetWalls({});
    Floor().WallThickness = 12;
    Floor().WallZHeight = 250;
    Show();
    EXPECT_EQ(form->EdThick->text(), "12");
    EXPECT_EQ(form->EdWallZHeight->text(), "250");
    form->ApplyAll();
    EXPECT_DOUBLE_EQ(WorkFloor().WallThickness, 12);
    EXPECT_DOUBLE_EQ(WorkFloor().WallZHeight, 250);
}

TEST_F(RoomForm, SizesAreStoredAsTheirAbsoluteValuesAndOffsetsAsTyped)
{
    Floor().RoomWalls.MakeRectangle(500, 300, 10, 265);
    core->m_project.Width = 500;
    core->m_project.Height = 300;
    Show();
    const struct {
        QLineEdit* TFormRoom::*edit;
        const char* typed;
        std::function<double(TFormRoom&)> stored;
        double expected;
    } rows[] = {
        {&TFormRoom::EdWidth, "-450", [](TFormRoom& f) { return f.WorkProject.Width; }, 450},
        {&TFormRoom::EdHeight, "-250", [](TFormRoom& f) { return f.WorkProject.Height; }, 250},
        {&TFormRoom::EdThick, "-8", [](TFormRoom& f) { return f.WorkProject.GetCurrentFloor()->WallThickness; }, 8},
        {&TFormRoom::EdWallZHeight, "-240", [](TFormRoom& f) { return f.WorkProject.GetCurrentFloor()->WallZHeight; },
         240},
        {&TFormRoom::EdFloorThickness, "-30",
         [](TFormRoom& f) { return f.WorkProject.GetCurrentFloor()->FloorThickness; }, 30},
        {&TFormRoom::EdBorderLeft, "-20", [](TFormRoom& f) { return f.WorkProject.SpaceAround[0]; }, -20},
        {&TFormRoom::EdBorderBottom, "-5", [](TFormRoom& f) { return f.WorkProject.SpaceAround[3]; }, -5},
        {&TFormRoom::EdGridSize, "-25", [](TFormRoom& f) { return f.WorkProject.GridSize; }, -25},
        {&TFormRoom::EdGroundPosZ, "-3", [](TFormRoom& f) { return f.WorkProject.GroundPosZ; }, -3},
    };
    for (const auto& row : rows)
        (form.get()->*row.edit)->setText(row.typed);
    form->ApplyAll();
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(row.stored(*form), row.expected) << row.typed;
    EXPECT_TRUE(asked.empty()) << "automatic walls follow the size without a question";
    CPlDRect bounds;
    ASSERT_TRUE(WorkFloor().RoomWalls.GetBounds(&bounds));
    EXPECT_DOUBLE_EQ(bounds.right, 450);
    EXPECT_DOUBLE_EQ(bounds.bottom, 250);
    EXPECT_DOUBLE_EQ(WorkFloor().RoomWalls.walls[0].thickness, 8);
}

TEST_F(RoomForm, UserWallsInsideTheAreaSetTheSizeAndTheMarginsTakeTheDifference)
{
    Rectangle(400, 300);
    core->m_project.Width = 500;
    core->m_project.Height = 380;
    for (double& margin : core->m_project.SpaceAround)
        margin = 60;
    Show();
    form->ApplyAll();
    EXPECT_DOUBLE_EQ(Work().Width, 400);
    EXPECT_DOUBLE_EQ(Work().Height, 300);
    EXPECT_DOUBLE_EQ(Work().SpaceAround[2], 160);
    EXPECT_DOUBLE_EQ(Work().SpaceAround[3], 140);
    EXPECT_EQ(form->EdBorderRight->text(), "160");
    EXPECT_EQ(form->EdWidth->text(), "400");
    EXPECT_TRUE(asked.empty());
}

TEST_F(RoomForm, UserWallsBeyondTheShownSizeKeepTheShownSize)
{
    Rectangle(600, 300);
    core->m_project.Width = 500;
    core->m_project.Height = 300;
    Show();
    form->ApplyAll();
    EXPECT_DOUBLE_EQ(Work().Width, 500);
    EXPECT_DOUBLE_EQ(Work().SpaceAround[2], core->m_project.SpaceAround[2]);
    EXPECT_TRUE(asked.empty());
}

TEST_F(RoomForm, ATypedSizeAgainstUserWallsAsksWhetherTheWallsBecomeARectangle)
{
    const struct {
        const char* name;
        int answer;
        double width;  // the project's afterwards
        double wallThickness;  // of the first wall
        size_t boxes;
    } rows[] = {
        {"Yes: a rectangle of the typed size and thickness", kPlMsgResultYes, 700, 25, 1},
        {"No: the walls' size, the rest of the wall step still applies", kPlMsgResultNo, 400, 25, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        answer = row.answer;
        Rectangle(400, 300);
        core->m_project.Width = 400;
        core->m_project.Height = 300;
        Show();
        form->EdWidth->setText("700");
        form->EdThick->setText("25");
        form->EdGridSize->setText("35");
        form->ApplyAll();
        EXPECT_DOUBLE_EQ(Work().Width, row.width);
        EXPECT_DOUBLE_EQ(WorkFloor().RoomWalls.walls[0].thickness, row.wallThickness);
        EXPECT_DOUBLE_EQ(Work().GridSize, 35) << "the other settings apply either way";
        ASSERT_EQ(asked.size(), row.boxes);
        EXPECT_NE(asked[0].text.find("user-defined walls"), std::string::npos);
        EXPECT_EQ(WorkFloor().RoomWalls.isDefaultRoom, row.answer == kPlMsgResultYes);
        if (row.answer == kPlMsgResultNo) {
            EXPECT_EQ(form->EdWidth->text(), "400");
        }
    }
}

TEST_F(RoomForm, OneRoomTakesTheDialogsFloorAndWallAppearances)
{
    Rectangle(400, 300);
    Show();
    form->FloorAppearance.color = 0x123456;
    form->WallAppearance.color = 0x654321;
    form->ApplyAll();
    CPlFloorPlan plan;
    WorkFloor().RebuildPlan(plan);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_EQ(plan.rooms[0].floorAppearance.color, 0x123456u);
    EXPECT_EQ(plan.rooms[0].wallsAppearance.color, 0x654321u);
    EXPECT_EQ(WorkFloor().FloorAppear.color, 0x123456u);
}

TEST_F(RoomForm, CancelAfterAcceptedWallEditsAsksFirst)
{
    const struct {
        const char* name;
        bool wallsModified;
        int answer;
        bool viaFrame;
        bool closes;
        size_t questions;
    } rows[] = {
        {"no wall edits: no question", false, kPlMsgResultNo, false, true, 0},
        {"No keeps the dialog open", true, kPlMsgResultNo, false, false, 1},
        {"Yes cancels", true, kPlMsgResultYes, false, true, 1},
        {"the frame asks too", true, kPlMsgResultNo, true, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        answer = row.answer;
        form->WallsModified = row.wallsModified;
        form->setResult(0);
        form->show();
        if (row.viaFrame)
            form->reject();
        else
            EXPECT_EQ(form->BtnCancelClick(), row.closes);
        EXPECT_EQ(asked.size(), row.questions);
        EXPECT_EQ(form->isVisible(), !row.closes);
        if (row.closes) {
            EXPECT_EQ(form->result(), kPlRoomFormCancel);
        }
        form->hide();
    }
}

TEST_F(RoomForm, TheUnitNameRenamesTheUnitAndSwitchesTheInchPrecision)
{
    CPlOptions::GetInstance()->ConvertFeetInEdit = true;
    core->m_project.SubUnitMoves = true;
    Show();
    const double width = Work().Width;
    const struct {
        int unit;
        const char* symbol;
        bool inchPrecision;
    } rows[] = {{kPlUnitInch, "\"", true}, {kPlUnitM, "m", false}, {kPlUnitCm, "cm", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.symbol);
        form->CbUnitText->setCurrentIndex(row.unit);
        EXPECT_EQ(form->LbUnit[0]->text(), row.symbol);
        EXPECT_EQ(form->LbGridSize2->text(), row.symbol);
        EXPECT_EQ(form->LbUnitOne->text(), QString("1") + row.symbol + " =");
        EXPECT_EQ(form->CbInchesPlaces->isEnabled(), row.inchPrecision);
    }
    form->CbUnitText->setCurrentIndex(kPlUnitM);
    form->ApplyAll();
    EXPECT_EQ(Work().UnitIndex, kPlUnitM);
    EXPECT_EQ(Work().UnitName, CPlStringA("m"));
    EXPECT_DOUBLE_EQ(Work().Width, width) << "no length is converted";
}

TEST_F(RoomForm, ZoomWallContourAndPrecisionGoToTheProject)
{
    Show();
    const struct {
        const char* zoom;
        double stored;
    } zooms[] = {{"2.5", 2.5}, {"0", 1.0}, {"-3", 1.0}, {"abc", core->m_project.BaseZoom}};
    for (const auto& row : zooms) {
        SCOPED_TRACE(row.zoom);
        form->EdBaseZoom->setText(row.zoom);
        form->ChkWallContour->setChecked(false);
        form->ChkSubUnitMoves->setChecked(true);
        form->CbDecPlaces->setCurrentIndex(0);
        form->ApplyAll();
        EXPECT_DOUBLE_EQ(Work().BaseZoom, row.stored);
        EXPECT_EQ(WorkFloor().WallsContour >> 24, 0xEFu);
        EXPECT_TRUE(Work().SubUnitMoves);
        EXPECT_EQ(Work().DecimalPrecision, 1);
        Work().BaseZoom = core->m_project.BaseZoom;
    }
    form->ChkWallContour->setChecked(true);
    form->ApplyAll();
    EXPECT_EQ(WorkFloor().WallsContour >> 24, 0u);
}

TEST_F(RoomForm, EachSwatchOpensTheChooserWithWhatItOffersAndTakesTheChoice)
{
    Rectangle(400, 300);
    Show();
    const struct {
        CPlImageBox* TFormRoom::*image;
        const char* title;
        bool style, eightStyles, transparency, appearance;
        int options;
    } rows[] = {
        {&TFormRoom::ImgWallColor, "Wall color:", true, true, false, false, 0},
        {&TFormRoom::ImgWallContour, "Contour around walls:", false, false, false, false, 0},
        {&TFormRoom::ImgColor, "Floor color:", false, false, false, true, 1},
        {&TFormRoom::ImgWallColor3D, "Wall color (3D):", false, false, true, true, 7},
        {&TFormRoom::ImgExtWallColor, "Exterior wall color:", false, false, false, true, 7},
        {&TFormRoom::ImgGridColor, "Grid color:", true, false, false, false, 0},
        {&TFormRoom::ImgGroundColor, "Ground color (3D):", false, false, false, true, 1},
        {&TFormRoom::ImgSkyColor, "Sky color (3D):", false, false, false, false, 0},
    };
    CPlColorDialogParams seen;
    helper.colorChoice = [&seen](CPlColorDialogParams& params) {
        seen = params;
        params.Color = 0x112233;
        params.Appearance.color = 0x112233;
        params.FillStyle = 2;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        CPlImageBox* image = form.get()->*row.image;
        form->BtnColorClick(image);
        EXPECT_EQ(Narrow(seen.Title), row.title);
        EXPECT_EQ(seen.OfferStyle, row.style);
        if (row.style) {
            EXPECT_EQ(seen.EightStyles != 0, row.eightStyles);
        }
        EXPECT_EQ(seen.OfferTransparency, row.transparency);
        EXPECT_EQ(seen.OfferAppearance, row.appearance);
        EXPECT_EQ(seen.Options, row.options);
        EXPECT_EQ(seen.HatchColor, kPlColorDiffers);
        EXPECT_EQ(image->BrushColor(), 0x112233u);
    }
    EXPECT_EQ(form->WallFillStyle, 2);
    EXPECT_EQ(Work().GridLineStyle, 2);
    EXPECT_EQ(form->WallAppearance.color, 0x112233u);
    form->ApplyAll();
    EXPECT_EQ(Work().SkyColor, 0x112233u);
    EXPECT_EQ(WorkFloor().WallsColor, 0x112233u);
    EXPECT_EQ(Work().GroundAppear.color, 0x112233u);
    EXPECT_EQ(WorkFloor().WallExtAppear.color, 0x112233u);
    EXPECT_EQ(WorkFloor().RoomWalls.walls[0].fillStyle, 2) << "walls of the common style take the chosen one";

    // Rooms with differing floors: a plain colour is offered and becomes the floor's.
    form->FloorAppearance.color = kPlColorDiffers;
    form->BtnColorClick(form->ImgColor);
    EXPECT_FALSE(seen.OfferAppearance);
    EXPECT_EQ(seen.Options, 0);
    EXPECT_EQ(form->FloorAppearance.color, 0x112233u);
}

TEST_F(RoomForm, FontsAndTheRoomsManagerComeBackIntoTheDialog)
{
    Rectangle(400, 300);
    Show();
    form->chooseFont = [](CPlFont& font) {
        font.Face = u"DejaVu Sans";
        font.Size = 12;
        return true;
    };
    form->BtnFontClick();
    EXPECT_EQ(form->LbCaptionFont->text(), "Caption font: DejaVu Sans 12pt");
    form->BtnPrintFontClick();
    EXPECT_EQ(form->LbCaptionPrintFont->text(), "Print: DejaVu Sans 12pt");

    TFormRoomMng manager(*core);
    form->roomManager = [&manager] { return &manager; };
    int shown = 0;
    form->runModal = [&](QDialog* dialog) {
        ++shown;
        EXPECT_EQ(dialog, &manager);
        CPlFloor& floor = *manager.WorkingProject.GetCurrentFloor();
        floor.RebuildPlan(manager.FloorPlan);
        for (CPlFloorRegion& room : manager.FloorPlan.rooms) {
            room.floorAppearance.color = 0x0000AA;
            room.wallsAppearance.color = 0x00AA00;
        }
        floor.FloorPlanDef = manager.FloorPlan.ExportDefinitions();
        return static_cast<int>(QDialog::Accepted);
    };
    form->BtnRoomsClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form->FloorAppearance.color, 0x0000AAu);
    EXPECT_EQ(WorkFloor().FloorAppear.color, 0x0000AAu);
    EXPECT_EQ(form->WallAppearance.color, 0x00AA00u);
    form->ApplyAll();
    EXPECT_EQ(Work().CaptionFont.Face, CPlStringW(u"DejaVu Sans"));
    EXPECT_DOUBLE_EQ(Work().CaptionPrintFont.Size, 12);
}

TEST_F(RoomForm, TheOwnTextsAreTheShippedEnglishOnes)
{
    ExpectShippedEnglishTexts("RoomPropertiesDlg",
                              {{1, form->windowTitle()},
                               {2, form->LbWidth->text()},
                               {8, form->LbThick->text()},
                               {11, form->BtnWalls->text()},
                               {20, form->BtnRooms->text()},
                               {29, form->ChkWallContour->text()},
                               {7, form->BorderGroup->title()}});
}

}  // namespace
