#include "drawing/drawing_context.h"

#include <gtest/gtest.h>

#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/recording_dc.h"

namespace {

using mirvale_test::CPlRecordingDC;
using mirvale_test::PictureHolder;
using mirvale_test::SolidPicture;

TEST(DrawingContextTest, ColourModesMapEveryChannel)
{
    struct Row {
        int mode;
        uint32_t colour;
        uint32_t mapped;
    } rows[] = {
        {kPlColorModeColor, 0x123456, 0x123456},
        {kPlColorModeColor, 0xEF123456, 0x123456},  // the high byte is dropped
        {kPlColorModeGrey, 0x0000FF, 0x555555},  // pure red: 85 in every channel
        {kPlColorModeGrey, 0xFFFFFF, 0xFFFFFF},
        {kPlColorModeGrey, 0x030201, 0x020202},
        {kPlColorModeFaded, 0x000000, 0xA0A0A0},  // black: 160
        {kPlColorModeFaded, 0xFFFFFF, 0xDFDFDF},  // white: 223
        {kPlColorModeFaded, 0xEF0000FF, 0xA0A0DF},
        {7, 0xEF0000FF, 0x0000FF},  // an unknown mode maps as colour
    };
    CPlRecordingDC dc;
    for (const Row& row : rows) {
        dc.SetColorMode(row.mode);
        EXPECT_EQ(dc.MapColor(row.colour), row.mapped) << row.mode << " " << std::hex << row.colour;
    }
}

TEST(DrawingContextTest, PushesMapTheirColourAndSelect)
{
    CPlRecordingDC dc;
    dc.SetColorMode(kPlColorModeGrey);
    dc.PushPen(1, 2, 0x0000FF, 200);
    dc.PushBrush(2, 0x0000FF, 4, 100);
    EXPECT_EQ(dc.Calls()[0], "SelectPen(1,2,0x555555,200)");
    EXPECT_EQ(dc.Calls()[1], "SelectBrush(2,0x555555,4,100)");
    ASSERT_EQ(dc.BrushStack().size(), 1u);
    EXPECT_EQ(dc.BrushStack()[0].hatch, 4);
    EXPECT_EQ(dc.BrushStack()[0].colour, 0x555555u);
    // A later change of mode does not touch what was recorded.
    dc.SetColorMode(kPlColorModeColor);
    dc.PushBrush(0, 0x00FF00, 0, 255);
    dc.ClearCalls();
    dc.PopBrush();
    EXPECT_EQ(dc.LastCall(), "SelectBrush(2,0x555555,4,100)");
}

TEST(DrawingContextTest, PoppingBrushesSelectsTheOneBelowThenSolidWhite)
{
    CPlRecordingDC dc;
    dc.PushBrush(0, 0x112233, 0, 255);
    dc.PushBrush(2, 0x445566, 1, 255);
    dc.ClearCalls();
    dc.PopBrush();
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x112233,0,255)");
    dc.PopBrush();
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0xFFFFFF,0,255)");
    dc.ClearCalls();
    dc.PopBrush();
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_TRUE(dc.BrushStack().empty());
}

TEST(DrawingContextTest, PoppingTheLastPenOrFontSelectsNothing)
{
    CPlRecordingDC dc;
    dc.PushPen(0, 1, 0x000000, 255);
    CPlFont font;
    dc.PushFont(font);
    dc.ClearCalls();
    dc.PopPen();
    dc.PopFont();
    dc.PopFont();
    EXPECT_TRUE(dc.Calls().empty());

    CPlFont big;
    big.Size = 20;
    dc.PushFont(font);
    dc.PushFont(big);
    dc.ClearCalls();
    dc.PopFont();
    EXPECT_EQ(dc.LastCall(), "SelectFont(Tahoma,11,0)");
    EXPECT_EQ(dc.FontStack().size(), 1u);
}

TEST(DrawingContextTest, AlphaInheritanceHandsTheObjectsAlphaToOpaquePushes)
{
    CPlRecordingDC dc;
    EXPECT_FALSE(dc.SetAlphaInherit(true));
    dc.PushBrush(0, 0x111111, 0, 128);
    dc.PushBrush(0, 0x222222, 0, 255);
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x222222,0,128)");
    dc.PushPen(0, 0, 0x000000, 64);
    dc.PushPen(0, 0, 0x000000, 255);
    EXPECT_EQ(dc.LastCall(), "SelectPen(0,0,0x000000,64)");
    // A pen push leaves the brush alpha alone.
    dc.PushBrush(0, 0x333333, 0, 255);
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x333333,0,128)");

    // Switching off resets both: 255 means 255 again, even after switching back on.
    EXPECT_TRUE(dc.SetAlphaInherit(false));
    EXPECT_FALSE(dc.SetAlphaInherit(true));
    dc.PushBrush(0, 0x444444, 0, 255);
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x444444,0,255)");
    dc.PushPen(0, 0, 0x000000, 255);
    EXPECT_EQ(dc.LastCall(), "SelectPen(0,0,0x000000,255)");
    dc.SetAlphaInherit(false);
    dc.PushBrush(0, 0x555555, 0, 255);
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x555555,0,255)");
}

TEST(DrawingContextTest, FillBrushTurnsPatternsIntoStylesAndHatches)
{
    struct Row {
        uint32_t colour;
        int pattern;
        const char* brush;
    } rows[] = {
        {0x00FF00, 0, "SelectBrush(0,0x00FF00,0,255)"},  {0xEF00FF00, 0, "SelectBrush(1,0x00FF00,0,255)"},
        {0x00FF00, 1, "SelectBrush(1,0x00FF00,0,255)"},  {0x00FF00, 2, "SelectBrush(2,0x00FF00,0,255)"},
        {0x00FF00, 3, "SelectBrush(2,0x00FF00,1,255)"},  {0x00FF00, 4, "SelectBrush(2,0x00FF00,2,255)"},
        {0x00FF00, 5, "SelectBrush(2,0x00FF00,3,255)"},  {0x00FF00, 6, "SelectBrush(2,0x00FF00,4,255)"},
        {0x00FF00, 7, "SelectBrush(2,0x00FF00,5,255)"},  {0x00FF00, 9, "SelectBrush(2,0x00FF00,5,255)"},
        {0x00FF00, -3, "SelectBrush(2,0x00FF00,5,255)"},
    };
    for (const Row& row : rows) {
        CPlRecordingDC dc;
        dc.PushFillBrush(row.colour, row.pattern, 255, kPlNoHatchColor);
        ASSERT_EQ(dc.Calls().size(), 1u) << row.pattern;  // no background change without a hatch colour
        EXPECT_EQ(dc.LastCall(), row.brush) << row.pattern;
    }
}

TEST(DrawingContextTest, FillBrushWithAHatchColourDrawsItOverTheBaseColour)
{
    CPlRecordingDC dc;
    dc.PushFillBrush(0x00FF00, 3, 255, 0x0000FF);
    ASSERT_EQ(dc.Calls().size(), 3u);
    EXPECT_EQ(dc.Calls()[0], "SetBkColor(0x00FF00)");
    EXPECT_EQ(dc.Calls()[1], "SetBkMode(2)");
    EXPECT_EQ(dc.Calls()[2], "SelectBrush(2,0x0000FF,1,255)");
    EXPECT_EQ(dc.GetBkColor(), 0x00FF00u);
    EXPECT_EQ(dc.GetBkMode(), kPlBkOpaque);

    // A solid fill ignores the hatch colour.
    dc.ClearCalls();
    dc.PushFillBrush(0x00FF00, 0, 255, 0x0000FF);
    EXPECT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x00FF00,0,255)");
}

TEST(DrawingContextTest, GradientAndTextureBaseBodiesPushASolidRecordOnly)
{
    CPlRecordingDC dc;
    CPlIntRect rect;
    dc.PushGradientBrush(0x000000, 0xFEFEFE, 45, rect);
    ASSERT_EQ(dc.BrushStack().size(), 1u);
    EXPECT_EQ(dc.BrushStack()[0].colour, 0x7F7F7Fu);
    EXPECT_EQ(dc.BrushStack()[0].style, kPlBrushSolid);
    dc.PushTextureBrush(1.0, 0.0, 0, 0, nullptr);
    EXPECT_EQ(dc.BrushStack().back().colour, 0xC0C0C0u);
    EXPECT_TRUE(dc.CallsNamed("SelectBrush").empty());
    // Popping back to the gradient's record selects its mean colour.
    dc.PopBrush();
    EXPECT_EQ(dc.LastCall(), "SelectBrush(0,0x7F7F7F,0,255)");
}

TEST(DrawingContextTest, ClearStacksEmptiesWithoutSelecting)
{
    CPlRecordingDC dc;
    dc.PushPen(0, 0, 0, 255);
    dc.PushBrush(0, 0, 0, 255);
    dc.PushFont(CPlFont());
    dc.ClearCalls();
    dc.ClearStacks();
    EXPECT_TRUE(dc.PenStack().empty() && dc.BrushStack().empty() && dc.FontStack().empty());
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(DrawingContextTest, DrawPicturePartDrawsAViewOfThePart)
{
    CPlRecordingDC dc;
    PictureHolder picture(SolidPicture(8, 8, false, 0x000000));
    dc.DrawPicturePart(1, 2, 30, 40, picture.get(), 2, 3, 4, 5, true);
    EXPECT_EQ(dc.LastCall(), "DrawPicture(1,2,30,40,0,1)");
    EXPECT_EQ(picture->RefCount(), 1);
    EXPECT_NE(picture->Pixels(), nullptr);
}

TEST(DrawingContextTest, LineBetweenDrawsALine)
{
    CPlRecordingDC dc;
    dc.LineBetween(SPlWindowPoint{1, 2}, SPlWindowPoint{3, 4});
    EXPECT_EQ(dc.LastCall(), "Line(1,2,3,4)");
}

}  // namespace
