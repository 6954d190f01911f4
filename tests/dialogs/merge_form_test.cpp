// The merge projects dialog and the merge itself, offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "dialogs/image_box.h"
#include "dialogs/merge_form.h"
#include "project/floor.h"
#include "objects/part_types.h"
#include "tests/core/core_test_support.h"
#include "tests/dialogs/shipped_texts.h"

using namespace mirvale_test;

namespace {

// A project of w x h with a rectangle of user walls along its edges.
void MakeProject(CPlProject& project, double w, double h, int unit = kPlUnitCm)
{
    project.Reset();
    project.UnitIndex = unit;
    project.UnitName = UnitShortNames[unit];
    project.Width = w;
    project.Height = h;
    CPlRoomWalls& walls = project.GetCurrentFloor()->RoomWalls;
    walls.MakeRectangle(w, h, 10, 265);
    walls.isDefaultRoom = false;
}

int AddPart(CPlFloor& floor, EPlPartType type, int layer, int group = 0)
{
    int index = 0;
    CPlPart& part = *floor.AddPart(&index, true);
    part.Type = type;
    part.Present = true;
    part.Layer = layer;
    part.GroupID = group;
    return index;
}

TEST(MergeProjectInto, PairedFloorsGetTheLayersGroupsWallsAndOpeningsWithTheirReferencesRenumbered)
{
    CPlProject target;
    MakeProject(target, 500, 400);
    CPlFloor& t = *target.GetCurrentFloor();
    t.ViewLayers.AddLayer(u"b");
    t.ViewLayers.AddLayer(u"c");
    AddPart(t, EPlPartType::Complex, 0, 1);
    AddPart(t, EPlPartType::Complex, 0, 2);
    CPlAppearance brick;
    brick.color = 0x3366AA;
    t.RoomWalls.appearances.push_back(brick);

    CPlProject source;
    MakeProject(source, 300, 200);
    source.Translate(500, 0, 0);
    CPlFloor& s = *source.GetCurrentFloor();
    s.ViewLayers.AddLayer(u"upper");
    const int first = AddPart(s, EPlPartType::Complex, 1, 1);
    AddPart(s, EPlPartType::Complex, 0, 2);
    const int plain = AddPart(s, EPlPartType::MeasLine, 1);
    s.Parts[plain].WallLink = 2;
    CPlAppearance tiles;
    tiles.color = 0x00AA00;
    s.RoomWalls.appearances = {CPlAppearance(), brick, tiles};
    s.RoomWalls.walls[0].rightAppearance = 2;
    s.RoomWalls.walls[1].leftAppearance = 1;
    s.RoomWalls.walls[2].leftAppearance = 7;  // beyond the list: the default
    CPlHoleInFloor hole;
    s.RoomWalls.holes.push_back(hole);
    const size_t targetParts = t.Parts.size();
    const int targetWalls = t.RoomWalls.wallCount;

    MergeProjectInto(target, source, false);

    EXPECT_EQ(t.ViewLayers.GetCount(), 5);
    EXPECT_EQ(t.ViewLayers.GetLayerName(4), CPlStringW(u"upper"));
    ASSERT_EQ(t.Parts.size(), targetParts + 3);
    const CPlPart& merged = t.Parts[targetParts + first];
    EXPECT_EQ(merged.Layer, 4) << "source layer 1 after the target's 3 layers";
    EXPECT_EQ(merged.GroupID, 4);
    EXPECT_EQ(t.Parts[targetParts + 1].GroupID, 5);
    EXPECT_EQ(t.Parts[targetParts + plain].WallLink, targetWalls + 2) << "the line still measures its wall";
    ASSERT_EQ(t.RoomWalls.wallCount, targetWalls + 4);
    EXPECT_FALSE(t.RoomWalls.isDefaultRoom);
    const auto sideColour = [&t](int32_t index) { return t.RoomWalls.appearances.at(index).color; };
    EXPECT_EQ(sideColour(t.RoomWalls.walls[targetWalls].rightAppearance), 0x00AA00u);
    EXPECT_EQ(t.RoomWalls.walls[targetWalls + 1].leftAppearance, 0) << "an equal appearance is shared";
    EXPECT_EQ(t.RoomWalls.walls[targetWalls + 2].leftAppearance, -1);
    EXPECT_EQ(t.RoomWalls.holes.size(), 1u) << "floor openings come along";
    EXPECT_DOUBLE_EQ(target.Width, 800) << "the area covers all content";
    EXPECT_DOUBLE_EQ(target.Height, 400);
}

TEST(MergeProjectInto, FloorsPairByIndexOnlyWhenTheCountsAgreeOrComeAsNewFloors)
{
    const struct {
        const char* name;
        int targetFloors, sourceFloors;
        bool newFloors;
        int floorsAfter;
        std::vector<int> wallsAfter;  // per target floor
    } rows[] = {
        {"two into two", 2, 2, false, 2, {8, 8}},
        {"one into two: the current floors", 2, 1, false, 2, {8, 4}},
        {"as new floors", 1, 2, true, 3, {4, 4, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPlProject target;
        MakeProject(target, 500, 400);
        CPlProject source;
        MakeProject(source, 300, 200);
        for (int i = 1; i < row.targetFloors; ++i)
            target.AddFloor()->RoomWalls = target.Floors[0]->RoomWalls;
        for (int i = 1; i < row.sourceFloors; ++i)
            source.AddFloor()->RoomWalls = source.Floors[0]->RoomWalls;
        MergeProjectInto(target, source, row.newFloors);
        ASSERT_EQ(target.GetFloorCount(), row.floorsAfter);
        for (int i = 0; i < row.floorsAfter; ++i)
            EXPECT_EQ(target.Floors[i]->RoomWalls.wallCount, row.wallsAfter[i]) << "floor " << i;
        EXPECT_EQ(target.CurrentFloor, 0);
    }
}

class MergeForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        form = std::make_unique<TFormMerge>(*core);
        form->messageBox = [this](const CPlStringW& text, const CPlStringW&, int) {
            boxes.push_back(Narrow(text));
            return 0;
        };
        MakeProject(form->WorkProject, 500, 400);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    // A saved project of that size; its path.
    CPlStringW Saved(const char* name, double w, double h, int unit = kPlUnitCm)
    {
        CPlProject project;
        MakeProject(project, w, h, unit);
        const std::string path = root / name;
        EXPECT_TRUE(project.Save(Wide(path), false));
        return Wide(path);
    }
    struct SShifts {
        double curX, curY, mrgX, mrgY;
    };
    SShifts Shifts() const { return {form->ShiftCurX, form->ShiftCurY, form->ShiftMrgX, form->ShiftMrgY}; }

    std::unique_ptr<TFormMerge> form;
    std::vector<std::string> boxes;
};

TEST_F(MergeForm, AlignmentButtonsPlaceTheLoadedProjectWithoutNegativeShifts)
{
    form->ChkNewFloor->setChecked(false);
    ASSERT_TRUE(form->LoadMergeProject(Saved("small.mvp", 300, 200)));
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 500) << "placed right of the current project";
    EXPECT_EQ(form->EdSxW->text(), "500");
    const struct {
        int tag;
        SShifts after;
    } rows[] = {
        {1, {300, 0, 0, 0}},   {3, {0, 0, 100, 0}},   {8, {0, 0, 100, 100}},
        {6, {0, 200, 100, 0}}, {4, {0, 200, 200, 0}}, {10, {0, 0, 200, 400}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        form->BtnAlign1Click(row.tag);
        const SShifts now = Shifts();
        EXPECT_DOUBLE_EQ(now.curX, row.after.curX);
        EXPECT_DOUBLE_EQ(now.curY, row.after.curY);
        EXPECT_DOUBLE_EQ(now.mrgX, row.after.mrgX);
        EXPECT_DOUBLE_EQ(now.mrgY, row.after.mrgY);
    }
    EXPECT_EQ(form->LbWidthW->text(), "Width: 300");
}

TEST_F(MergeForm, AWiderProjectCentredMovesTheCurrentOneAndTypedShiftsStayAsTyped)
{
    ASSERT_TRUE(form->LoadMergeProject(Saved("wide.mvp", 700, 200)));
    form->BtnAlign1Click(3);
    EXPECT_DOUBLE_EQ(form->ShiftCurX, 100);
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 0);
    form->EdSxW->setText("-50");
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, -50);
    form->EdSxW->setText("abc");
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, -50) << "no number keeps the shift";
    form->BtnAlign1Click(7);
    EXPECT_DOUBLE_EQ(form->ShiftCurX, 50) << "a y button moves the negative x shift over";
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 0);
    form->EdSxW->setText("-50");
    form->BtnAlign1Click(2);
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 0) << "an x button replaces it";
    EXPECT_DOUBLE_EQ(form->ShiftCurX, 0);
}

TEST_F(MergeForm, ANewFloorLiesAtTheOriginWhetherTickedBeforeOrAfterLoading)
{
    form->ChkNewFloor->setChecked(true);
    ASSERT_TRUE(form->LoadMergeProject(Saved("a.mvp", 300, 200)));
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 0);
    EXPECT_EQ(form->LbHeightW->text(), "Height: 200");

    form->ChkNewFloor->setChecked(false);
    form->FormShow();
    ASSERT_TRUE(form->LoadMergeProject(Saved("b.mvp", 300, 200)));
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 500);
    form->ChkNewFloor->setChecked(true);
    form->ChkNewFloorClick();
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 0);
    EXPECT_EQ(form->EdSxW->text(), "0");
    form->EdSxW->setText("40");
    form->ChkNewFloor->setChecked(false);
    form->ChkNewFloorClick();
    form->ChkNewFloor->setChecked(true);
    form->ChkNewFloorClick();
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 40) << "undone only once";

    form->BtnOKClick();
    ASSERT_EQ(form->WorkProject.GetFloorCount(), 2);
    CPlDRect bounds;
    ASSERT_TRUE(form->WorkProject.Floors[1]->RoomWalls.GetBounds(&bounds));
    EXPECT_DOUBLE_EQ(bounds.left, 40);
    EXPECT_EQ(form->MergeProject.GetFloorCount(), 1) << "the loaded project is emptied";
    EXPECT_TRUE(form->MergeProject.Floors[0]->RoomWalls.isDefaultRoom);
}

TEST_F(MergeForm, AProjectInAnotherUnitIsScaledToTheOpenProjectsUnit)
{
    ASSERT_TRUE(form->LoadMergeProject(Saved("inches.mvp", 100, 50, kPlUnitInch)));
    EXPECT_DOUBLE_EQ(form->MergeProject.Width, 254);
    EXPECT_DOUBLE_EQ(form->MergeProject.Height, 127);
    EXPECT_EQ(form->MergeProject.UnitIndex, kPlUnitCm);
    EXPECT_EQ(form->LbWidthW->text(), "Width: 254");
}

TEST_F(MergeForm, AnUnreadableFileIsReportedAndNothingIsMerged)
{
    const std::string path = root / "broken.mvp";
    EXPECT_FALSE(form->LoadMergeProject(Wide(path)));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(form->Loaded);
    EXPECT_EQ(form->LbWidthW->text(), "Width: ?");
    const int walls = form->WorkProject.GetCurrentFloor()->RoomWalls.wallCount;
    form->BtnAlign1Click(5);
    EXPECT_DOUBLE_EQ(form->ShiftMrgX, 0) << "buttons do nothing without a project";
    form->BtnOKClick();
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(form->WorkProject.GetFloorCount(), 1);
    EXPECT_EQ(form->WorkProject.GetCurrentFloor()->RoomWalls.wallCount, walls);
}

TEST_F(MergeForm, ThePreviewDrawsTheCurrentWallsBlackAndTheMergedOnesRed)
{
    ASSERT_TRUE(form->LoadMergeProject(Saved("red.mvp", 500, 400)));
    const QImage& image = form->ImgPreview->Control().Image();
    ASSERT_EQ(image.width(), 289);
    // Side by side: the current project fills the left half, the merged one the right.
    int red[2] = {0, 0};
    int dark[2] = {0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int half = x < image.width() / 2 ? 0 : 1;
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++red[half];
            else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++dark[half];
        }
    }
    EXPECT_GT(red[1], 100);
    EXPECT_EQ(red[0], 0);
    EXPECT_GT(dark[0], 100);

    // An empty box has no scale of its own and is drawn all the same.
    form->WorkProject.Reset();
    form->WorkProject.Width = form->WorkProject.Height = 0;
    form->WorkProject.GetCurrentFloor()->RoomWalls = CPlRoomWalls();
    form->FormShow();
    EXPECT_EQ(form->ImgPreview->Control().Image().width(), 289);
}

TEST_F(MergeForm, CancelEmptiesBothProjects)
{
    ASSERT_TRUE(form->LoadMergeProject(Saved("c.mvp", 300, 200)));
    form->BtnCancelClick();
    EXPECT_EQ(form->result(), 2);
    const CPlProject fresh;
    for (const CPlProject* emptied : {&form->WorkProject, &form->MergeProject}) {
        EXPECT_TRUE(emptied->GetCurrentFloor()->RoomWalls.isDefaultRoom);
        EXPECT_DOUBLE_EQ(emptied->Width, fresh.Width);
        EXPECT_DOUBLE_EQ(emptied->Height, fresh.Height);
    }
}

TEST_F(MergeForm, TheOwnTextsAreTheShippedEnglishOnes)
{
    form->FormShow();
    ExpectShippedEnglishTexts("MergeRoomsDlg",
                              {{1, form->windowTitle()},
                               {3, form->GroupBox2->title()},
                               {5, form->LbFileW->text()},
                               {6, form->ChkNewFloor->text()}});
}

}  // namespace
