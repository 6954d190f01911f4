// The thumbnail picker's grids and its strip and variant views, offscreen.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <string>

#include "dialogs/thumb_select_form.h"
#include "foundation/code_page.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "tests/platform/scratch_folder.h"

namespace {

struct SGridCase {
    int width, height;
    QSize available;
    int cell, columns, count, imageWidth, imageHeight;
};

class StripGrids : public ::testing::TestWithParam<SGridCase> { };

TEST_P(StripGrids, FitTheAvailableSpace)
{
    const SGridCase& row = GetParam();
    const SPlThumbGrid grid = StripGrid(row.width, row.height, row.available);
    EXPECT_EQ(grid.CellWidth, row.cell);
    EXPECT_EQ(grid.CellHeight, row.cell);
    EXPECT_EQ(grid.Columns, row.columns);
    EXPECT_EQ(grid.CellCount, row.count);
    EXPECT_EQ(grid.ImageWidth, row.imageWidth);
    EXPECT_EQ(grid.ImageHeight, row.imageHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, StripGrids,
    ::testing::Values(SGridCase{560, 112, QSize(1000, 800), 56, 10, 20, 560, 112},
                      SGridCase{600, 112, QSize(300, 800), 28, 10, 20, 280, 56},
                      // Height decides when it is the smaller ratio.
                      SGridCase{560, 560, QSize(1000, 280), 28, 10, 100, 280, 280},
                      // Narrower than a cell and too wide for the space: no cells, nothing divided.
                      SGridCase{40, 600, QSize(20, 100), 9, 0, 0, 0, 0}));

TEST(VariantGrids, AreSquareUnlessTooWide)
{
    const SPlThumbGrid square = VariantGrid(9, 1000);
    EXPECT_EQ(square.Columns, 3);
    EXPECT_EQ(square.ImageWidth, 300);
    EXPECT_EQ(square.ImageHeight, 300);
    const SPlThumbGrid narrow = VariantGrid(9, 250);
    EXPECT_EQ(narrow.Columns, 2);
    EXPECT_EQ(narrow.ImageHeight, 500);
    // Less room than one cell still gives one column.
    EXPECT_EQ(VariantGrid(3, 50).Columns, 1);
}

class ThumbPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Ok());
        form.availableSpace = [] { return QSize(1000, 800); };
    }
    CPlStringW Strip(int width, int height)
    {
        const std::string path = root.Path() + "/strip.png";
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return Utf8ToWide(CPlStringA(path));
    }

    mirvale_test::ScratchFolder root;
    TFormThumbSelect form{nullptr};
};

TEST_F(ThumbPicker, ClickOnTheThirdCellOfTheSecondRowReturns13)
{
    ASSERT_TRUE(form.LoadStrip(Strip(560, 112), -1));
    EXPECT_EQ(form.Grid().CellCount, 20);
    EXPECT_EQ(form.Selection(), -1);
    form.ThumbImageMouseMove(2 * 56 + 10, 56 + 10);
    form.ThumbImageMouseUp();
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.Selection(), 13);
}

TEST_F(ThumbPicker, InitialIndexOutsideTheCellsSelectsNothing)
{
    const CPlStringW file = Strip(560, 112);
    ASSERT_TRUE(form.LoadStrip(file, 21));
    EXPECT_EQ(form.Selection(), -1);
    ASSERT_TRUE(form.LoadStrip(file, 20));
    EXPECT_EQ(form.Selection(), 20);
    // A click with no hover cell keeps the selection and closes with OK.
    form.ThumbImageMouseUp();
    EXPECT_EQ(form.Selection(), 20);
    // A move beyond the last cell is no hover.
    form.ThumbImageMouseMove(5000, 10);
    EXPECT_EQ(form.HoverColumn(), -1);
}

TEST_F(ThumbPicker, UnreadableStripFails)
{
    EXPECT_FALSE(form.LoadStrip(Utf8ToWide(CPlStringA((root.Path() + "/none.png").c_str())), 1));
}

TEST_F(ThumbPicker, VariantsLeaveThePartAsItWas)
{
    CPlPart door;
    door.Type = EPlPartType::Door;
    door.Width = 0;
    door.Rotation = 30;
    door.SnapToWall = true;
    door.SubType = 1;
    const int count = CPlPart::SubTypeCount(door.Type, door.LibObjID);
    ASSERT_GT(count, 1);
    form.ShowPartVariants(door, 1, 0);
    EXPECT_EQ(form.Grid().CellCount, count);
    EXPECT_EQ(form.Selection(), 2);
    EXPECT_EQ(door.SubType, 1);
    EXPECT_EQ(door.Rotation, 30);
    EXPECT_TRUE(door.SnapToWall);
    // Something was drawn beside the background in the first cell.
    const QImage& picture = form.Picture();
    bool drawn = false;
    for (int y = 0; y < 100 && !drawn; ++y)
        for (int x = 0; x < 100 && !drawn; ++x)
            drawn = (picture.pixel(x, y) & 0xFFFFFF) != 0xEEF3FA && (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(drawn);
}

}  // namespace
