// The transformations dialog over a core of the test's own, offscreen.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/image_box.h"
#include "dialogs/transform_form.h"
#include "project/floor.h"
#include "tests/core/core_test_support.h"
#include "tests/dialogs/shipped_texts.h"

using namespace mirvale_test;

namespace {

TEST(QuarterTurn, TheTypedAngleGoesToTheNearestQuarterTurnHalvesUpward)
{
    const struct {
        double typed;
        int turn;
    } rows[] = {{44, 0},  {45, 90}, {44.9, 0}, {135, 180}, {-90, 270},  {-45, 0},    {-46, 270},
                {315, 0}, {404, 0}, {405, 90}, {-405, 0},  {-406, 270}, {-500, 180}, {1e30, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(QuarterTurn(row.typed), row.turn) << row.typed;
}

TEST(QuarterTurn, TheDialMeasuresFromUpClockwise)
{
    const struct {
        int dx, dy;
        int angle;
    } rows[] = {{0, 0, 0}, {0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, -90}, {10, -10, 45}, {-10, 10, -135}};
    for (const auto& row : rows)
        EXPECT_EQ(DialPointerAngle(row.dx, row.dy), row.angle) << row.dx << ", " << row.dy;
}

class TransformForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        form = std::make_unique<TFormTransform>(*core);
        SetWalls({{100, 50, 400, 50}, {400, 50, 400, 250}});
        core->RebuildFloorPlan();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    const CPlWall& Wall(int i) { return Floor().RoomWalls.walls[i]; }

    std::unique_ptr<TFormTransform> form;
};

TEST_F(TransformForm, ShowingSelectsTheProjectUnitAndCentimetres)
{
    form->hide();
    core->m_project.UnitIndex = kPlUnitM;
    form->show();
    EXPECT_EQ(form->CbUnitFrom->currentIndex(), kPlUnitM);
    EXPECT_EQ(form->CbUnitTo->currentIndex(), kPlUnitCm);
}

TEST_F(TransformForm, ARotationTurnsByTheNormalisedAngleAndTheEditShowsIt)
{
    form->EdRotation->setText("44");
    form->EdRotationExit();
    EXPECT_EQ(form->EdRotation->text(), "0");
    form->EdRotation->setText("-90");
    form->EdRotationExit();
    EXPECT_EQ(form->EdRotation->text(), "270");
    form->BtnRotateClick();
    EXPECT_EQ(form->result(), 1);
    // A wall along +x turned by 270 degrees runs along y; the content starts at 0 again.
    EXPECT_NEAR(std::fabs(Wall(0).end.y - Wall(0).start.y), 300, 1e-6);
    EXPECT_NEAR(Wall(0).start.x, Wall(0).end.x, 1e-6);
}

TEST_F(TransformForm, DraggingInTheLowerLeftOfTheDialGivesAQuarterTurn)
{
    form->EdRotation->setText("7");
    form->ImgPreviewMouseMove(2, 30, 0);
    EXPECT_EQ(form->EdRotation->text(), "7") << "no button held: nothing";
    for (int x = 1; x < 18; x += 4) {
        for (int y = 19; y < 36; y += 4) {
            form->ImgPreviewMouseMove(x, y, 1);
            const QString angle = form->EdRotation->text();
            EXPECT_TRUE(angle == "180" || angle == "270") << x << ", " << y << ": " << angle.toStdString();
        }
    }
}

TEST_F(TransformForm, AScaleBelowTheSmallestKeepsTheDialogOpenAndTwoDoublesAsOneUndoStep)
{
    const int snapshots = Snapshots();
    form->EdScale->setText("0");
    form->BtnScaleClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Snapshots(), snapshots);
    EXPECT_DOUBLE_EQ(Wall(0).end.x, 400);

    form->EdScale->setText("2");
    form->BtnScaleClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), 1);
    EXPECT_DOUBLE_EQ(Wall(0).end.x, 800);
    EXPECT_DOUBLE_EQ(Wall(1).end.y, 500);
    core->Undo();
    EXPECT_DOUBLE_EQ(Wall(0).end.x, 400);
}

TEST_F(TransformForm, ConvertingCentimetresToMetresDividesAndSetsTheUnit)
{
    core->m_project.SubUnitMoves = false;
    form->CbUnitFrom->setCurrentIndex(kPlUnitCm);
    form->CbUnitTo->setCurrentIndex(kPlUnitM);
    form->BtnConvertClick();
    EXPECT_DOUBLE_EQ(Wall(0).end.x, 4);
    EXPECT_DOUBLE_EQ(Wall(1).end.y, 2.5);
    EXPECT_EQ(core->m_project.UnitIndex, kPlUnitM);
    EXPECT_TRUE(core->m_project.SubUnitMoves);
}

TEST_F(TransformForm, FlipAndMirrorKeepOneAxisAndStartTheContentAtZero)
{
    const struct {
        const char* name;
        bool vertical;
    } rows[] = {{"Flip", true}, {"Mirror", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetWalls({{100, 50, 400, 50}, {400, 50, 400, 250}});
        core->RebuildFloorPlan();
        form->show();
        form->BtnFlipClick(row.vertical);
        CPlDRect bounds;
        ASSERT_TRUE(Floor().RoomWalls.GetBounds(&bounds));
        EXPECT_NEAR(bounds.left, 0, 1e-6);
        EXPECT_NEAR(bounds.top, 0, 1e-6);
        EXPECT_NEAR(bounds.right, 300, 1e-6) << "the extent is kept";
        EXPECT_NEAR(bounds.bottom, 200, 1e-6);
        if (row.vertical) {
            EXPECT_NEAR(Wall(0).start.y, bounds.bottom, 1e-6) << "the top wall comes to the bottom";
            EXPECT_NEAR(std::max(Wall(1).start.x, Wall(1).end.x), bounds.right, 1e-6) << "left and right kept";
        } else {
            EXPECT_NEAR(Wall(1).start.x, bounds.left, 1e-6) << "the right wall comes to the left";
            EXPECT_NEAR(std::min(Wall(0).start.y, Wall(0).end.y), bounds.top, 1e-6) << "top and bottom kept";
        }
    }
}

TEST_F(TransformForm, AShiftMovesByTheTypedNumbers)
{
    form->EdSx->setText("30");
    form->EdSy->setText("x");
    form->BtnShiftClick();
    EXPECT_DOUBLE_EQ(Wall(0).start.x, 130);
    EXPECT_DOUBLE_EQ(Wall(0).start.y, 50) << "an unreadable shift is 0";
}

TEST_F(TransformForm, TheOwnTextsAreTheShippedEnglishOnes)
{
    ExpectShippedEnglishTexts("TransformDlg",
                              {{1, form->windowTitle()},
                               {5, "Shift"},
                               {8, form->BtnConvert->text()},
                               {10, form->BtnMirror->text()},
                               {11, form->BtnFlip->text()}});
}

}  // namespace
