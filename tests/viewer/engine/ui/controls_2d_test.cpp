#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/ui/ui_test_support.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/ui/controls_2d.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Controls in a container the size of the test context's screen.
class ControlsTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ClearScreen();
        container.W = static_cast<std::uint32_t>(Context->Width());
        container.H = static_cast<std::uint32_t>(Context->Height());
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    static TVector3Byte Pixel(std::int32_t x, std::int32_t y)
    {
        return *GrabScreenRGBImage(Rectangle(x, y, 1, 1), cbColorAttachment0)->PixelPtr(0, 0);
    }
    static bool Black(const TVector3Byte& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
    // Whether anything was drawn into the rectangle.
    static bool Painted(const TRectangle& r)
    {
        auto image = GrabScreenRGBImage(r, cbColorAttachment0);
        for (std::uint32_t y = 0; y < r.Height; ++y)
            for (std::uint32_t x = 0; x < r.Width; ++x)
                if (!Black(*image->PixelPtr(x, y)))
                    return true;
        return false;
    }

    TFakeContainer container{true};
};

TEST_F(ControlsTest, ThemeDrawsOnlyWhereTheBordersFitAndRemakesTexturesAfterAClose)
{
    TZidariTheme& theme = Theme();
    theme.Draw(Rectangle(10, 10, 16, 30), thButtonNormal);
    EXPECT_TRUE(Painted(Rectangle(10, 10, 16, 30)));
    EXPECT_FALSE(Painted(Rectangle(26, 10, 5, 30)));
    ClearScreen();
    theme.Draw(Rectangle(10, 10, 4, 30), thButtonNormal);
    EXPECT_FALSE(Painted(Rectangle(0, 0, 60, 60)));
    EXPECT_TRUE(theme.HasGLImage(thButtonNormal));
    theme.GLContextClose();
    EXPECT_FALSE(theme.HasGLImage(thButtonNormal));
    // Borders 0: the whole image stretched, the ring's middle stays empty.
    theme.Draw(Rectangle(0, 0, 150, 150), thRingOuter);
    EXPECT_TRUE(theme.HasGLImage(thRingOuter));
    EXPECT_TRUE(Painted(Rectangle(0, 70, 6, 10)));
    EXPECT_FALSE(Painted(Rectangle(70, 70, 10, 10)));
}

TEST_F(ControlsTest, BuiltInThemeImagesHaveTheirClassesAndSizes)
{
    EXPECT_EQ(ThemeBuiltInImage(thSeparator).ImageClass(), TRGBImage::Class());
    EXPECT_EQ(ThemeBuiltInImage(thSlotOuter).ImageClass(), TRGBAlphaImage::Class());
    EXPECT_EQ(ThemeBuiltInImage(thButtonPressed).Height(), 256u);
    EXPECT_EQ(ThemeBuiltInImage(thKnob).Width(), 10u);
    EXPECT_EQ(Theme().Corners[thTrackFrame][1], 7);
}

TEST_F(ControlsTest, TaggedLinePrintsInTheTagColourAndAlpha)
{
    TZidariFont* font = DefaultUIFont();
    font->PrintStrings(20, 100, TZidariColor{1, 1, 1, 1}, TZidariStringList{"<font color=\"#FF000080\">red</font>"},
                       true, 0);
    const TRectangle area = Rectangle(15, 90, 60, 30);
    auto image = GrabScreenRGBImage(area, cbColorAttachment0);
    int brightest = 0, otherChannels = 0;
    for (std::uint32_t y = 0; y < area.Height; ++y)
        for (std::uint32_t x = 0; x < area.Width; ++x) {
            const TVector3Byte& p = *image->PixelPtr(x, y);
            brightest = std::max<int>(brightest, p[0]);
            otherChannels = std::max<int>({otherChannels, p[1], p[2]});
        }
    EXPECT_NEAR(brightest, 128, 3);  // full coverage times alpha 128/255 over black
    EXPECT_EQ(otherChannels, 0);

    // Without the closing tag the line prints as it is, in the given colour.
    ClearScreen();
    TZidariStringList broken{"<font color=\"#FF000080\">red"};
    font->PrintStrings(0, 100, TZidariColor{0, 1, 0, 1}, broken, true, 0);
    EXPECT_GT(font->TextWidth(broken[0]), font->TextWidth("red") * 3);
    auto printed = GrabScreenRGBImage(Rectangle(0, 90, 256, 30), cbColorAttachment0);
    int green = 0, red = 0;
    for (std::uint32_t i = 0; i < 256 * 30; ++i) {
        green = std::max<int>(green, printed->PixelPtr(i % 256, i / 256)->Data[1]);
        red = std::max<int>(red, printed->PixelPtr(i % 256, i / 256)->Data[0]);
    }
    EXPECT_GT(green, 200);
    EXPECT_EQ(red, 0);
}

TEST_F(ControlsTest, AutoSizedButtonMeasuresCaptionAndReservedImageRoom)
{
    TZidariButton button(nullptr);
    button.SetCaption("Visit");
    EXPECT_EQ(button.Width(), 0u);  // no font before the context opens
    container.Controls().Add(&button);
    const std::int32_t text = DefaultUIFont()->TextWidth("Visit");
    EXPECT_EQ(button.TextWidth(), text);
    EXPECT_EQ(button.TextHeight(), DefaultUIFont()->RowHeightBase());
    EXPECT_EQ(button.Width(), static_cast<std::uint32_t>(text + 20));
    EXPECT_EQ(button.Height(), static_cast<std::uint32_t>(button.TextHeight() + 20));
    button.SetMinImageWidth(32);
    EXPECT_EQ(button.Width(), static_cast<std::uint32_t>(text + 20 + 32 + 10));
    button.SetImageLayout(ilTop);
    EXPECT_EQ(button.Width(), static_cast<std::uint32_t>(std::max(text + 20, 32 + 20)));
    button.SetMinWidth(500);
    EXPECT_EQ(button.Width(), 500u);
    button.SetCaption("");
    button.SetMinWidth(0);
    button.SetMinImageWidth(0);
    EXPECT_EQ(button.Width(), 20u);
    container.Controls().Remove(&button);
}

TEST_F(ControlsTest, PressedMayBeWrittenOnlyOnAToggleButton)
{
    TZidariButton button(nullptr);
    try {
        button.SetPressed(true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "You cannot modify TZidariButton.Pressed value when Toggle is false");
    }
    EXPECT_FALSE(button.Pressed());
    button.SetPressed(false);  // the same value is no change
    button.Toggle = true;
    button.SetPressed(true);
    EXPECT_TRUE(button.Pressed());
}

TEST_F(ControlsTest, ClickNeedsPressAndReleaseWithoutLeaving)
{
    TZidariButton button(nullptr);
    button.SetCaption("Go");
    button.SetLeft(10);
    button.SetBottom(10);
    int clicks = 0;
    button.OnClick = [&clicks](TZidariButton&) { ++clicks; };
    container.Controls().Add(&button);
    const std::int32_t insideY = static_cast<std::int32_t>(container.H) - 15;

    container.X = 15;
    container.Y = insideY;
    container.UpdateFocusAndMouseCursor();
    container.Buttons = MouseButtonBit(mbLeft);
    EXPECT_TRUE(container.EventPress(InputMouseButton(mbLeft)));
    EXPECT_TRUE(button.Pressed());
    container.Buttons = 0;
    EXPECT_TRUE(container.EventRelease(InputMouseButton(mbLeft)));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Pressed());
    EXPECT_FALSE(container.EventPress(InputKey(K_Enter, 13)));

    // Press, leave (the focus goes), release: no click.
    container.Buttons = MouseButtonBit(mbLeft);
    container.EventPress(InputMouseButton(mbLeft));
    button.SetFocused(false);
    EXPECT_FALSE(button.Pressed());
    container.Buttons = 0;
    container.EventRelease(InputMouseButton(mbLeft));
    EXPECT_EQ(clicks, 1);

    // A toggle button leaves Pressed to its handler.
    button.Toggle = true;
    button.SetFocused(true);
    button.OnClick = [&clicks](TZidariButton& b) {
        ++clicks;
        b.SetPressed(!b.Pressed());
    };
    container.Buttons = MouseButtonBit(mbLeft);
    container.EventPress(InputMouseButton(mbLeft));
    EXPECT_FALSE(button.Pressed());
    container.Buttons = 0;
    container.EventRelease(InputMouseButton(mbLeft));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button.Pressed());
    container.Controls().Remove(&button);
}

TEST_F(ControlsTest, ButtonDrawsBackgroundCaptionAndImage)
{
    TZidariButton button(nullptr);
    button.SetCaption("Go");
    auto* image = new TRGBImage(6, 6);
    for (std::uint32_t i = 0; i < 36; ++i)
        *image->PixelPtr(i % 6, i / 6) = {0, 0, 255};
    button.SetImage(image, true);
    container.Controls().Add(&button);
    button.Draw();
    const TRectangle r = button.Rect();
    EXPECT_TRUE(Painted(r));
    // The image left of the caption, centred vertically.
    const std::int64_t textLeft = (std::int64_t(button.Width()) - button.TextWidth()) / 2 + (6 + 10) / 2;
    const TVector3Byte p =
        Pixel(static_cast<std::int32_t>(textLeft - 6 - 10 + 3), static_cast<std::int32_t>(button.Height() / 2));
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    container.Controls().Remove(&button);
}

TEST_F(ControlsTest, TooltipBoxStaysInsideTheContainer)
{
    // A button covering the whole screen, so that it keeps the focus everywhere.
    TZidariButton button(nullptr);
    button.SetAutoSize(false);
    button.SetWidth(container.W);
    button.SetHeight(container.H);
    button.Tooltip = "Tip";
    container.Controls().Add(&button);
    const std::int32_t w = static_cast<std::int32_t>(container.W), h = static_cast<std::int32_t>(container.H);
    container.X = w - 3;
    container.Y = h - 3;  // 3 px above the bottom edge
    container.UpdateFocusAndMouseCursor();
    container.IdleAt(0);
    container.IdleAt(2000);
    ASSERT_TRUE(container.TooltipVisible());
    button.DrawTooltip();
    EXPECT_TRUE(Painted(Rectangle(w - 1, 3, 1, 1)));  // moved left to the edge
    EXPECT_FALSE(Painted(Rectangle(w - 1, 2, 1, 1)));
    EXPECT_FALSE(Painted(Rectangle(0, 0, 150, 150)));

    ClearScreen();
    container.X = 0;
    container.Y = 1;  // near the top edge
    container.IdleAt(2001);
    container.IdleAt(4002);
    ASSERT_TRUE(container.TooltipVisible());
    button.DrawTooltip();
    EXPECT_TRUE(Painted(Rectangle(0, h - 1, 1, 1)));  // moved down
    EXPECT_FALSE(Painted(Rectangle(0, 0, 1, 150)));
    container.Controls().Remove(&button);
}

TEST_F(ControlsTest, ImageControlRectangleAndDrawing)
{
    TZidariImageControl control(nullptr);
    container.Controls().Add(&control);
    control.SetLeft(20);
    control.SetBottom(30);
    EXPECT_EQ(control.Rect().Width, 0u);
    control.Draw();
    EXPECT_FALSE(Painted(Rectangle(0, 0, 100, 100)));
    EXPECT_FALSE(control.PositionInside(20, static_cast<std::int32_t>(container.H) - 30));

    auto image = std::make_unique<TRGBImage>(4, 2);
    for (std::uint32_t i = 0; i < 8; ++i)
        *image->PixelPtr(i % 4, i / 4) = {255, 255, 255};
    control.SetImage(std::move(image));
    EXPECT_EQ(control.Rect().Width, 4u);
    control.Draw();
    EXPECT_TRUE(Painted(Rectangle(20, 30, 1, 1)));
    EXPECT_FALSE(Painted(Rectangle(24, 30, 1, 1)));
    EXPECT_TRUE(control.PositionInside(23, static_cast<std::int32_t>(container.H) - 31));
    EXPECT_FALSE(control.PositionInside(24, static_cast<std::int32_t>(container.H) - 31));

    control.SetStretch(true);
    control.SetWidth(10);
    control.SetHeight(10);
    EXPECT_EQ(control.Rect().Width, 10u);
    control.SetFullSize(true);
    EXPECT_EQ(control.Rect().Width, container.W);
    control.SetStretch(false);
    EXPECT_TRUE(control.PositionInside(250, 250));  // full size claims every point
    control.SetBlending(true);
    EXPECT_EQ(control.AlphaChannel(), acFullRange);
    control.SetBlending(false);
    EXPECT_EQ(control.AlphaChannel(), acSimpleYesNo);
    EXPECT_FALSE(control.Blending());
    EXPECT_THROW(control.SetURL("/nonexistent/image.png"), Exception);
    EXPECT_EQ(control.Rect().Width, 4u);  // the previous image stays
    container.Controls().Remove(&control);
}

TEST_F(ControlsTest, LabelSizeFollowsFontLinesAndPadding)
{
    TZidariLabel label(nullptr);
    container.Controls().Add(&label);
    label.SetLeft(5);
    label.SetBottom(5);
    label.Draw();
    EXPECT_FALSE(Painted(Rectangle(0, 0, 100, 100)));
    label.Padding = 5;
    label.Text().Add("Hello");
    TZidariFont* font = DefaultUIFont();
    const TRectangle r = label.Rect();
    EXPECT_EQ(r.Height, static_cast<std::uint32_t>(font->RowHeight() + 10 + font->Descend()));
    EXPECT_EQ(r.Width, static_cast<std::uint32_t>(font->TextWidth("Hello") + 10));
    label.Draw();
    EXPECT_TRUE(Painted(Rectangle(5, 5, 2, 2)));  // the background frame
    container.Controls().Remove(&label);
}

TEST_F(ControlsTest, ContainerDrawsBackToFrontAndOnly3DWhenNothingIs2D)
{
    std::vector<std::string> log;
    TRecordingControl front("front", Rectangle(0, 0, 1, 1), &log);
    TRecordingControl back("back", Rectangle(0, 0, 1, 1), &log);
    TRecordingControl hidden("hidden", Rectangle(0, 0, 1, 1), &log);
    front.Style = back.Style = rs3D;
    hidden.SetExists(false);
    container.Controls().Add(&front);
    container.Controls().Add(&back);
    container.Controls().Add(&hidden);
    container.RenderStyle = rs3D;
    int ownDraws = 0;
    container.OnDraw = [&ownDraws](TUIContainer&) { ++ownDraws; };
    const TMatrix4Single perspective = SetPerspectiveProjection(60, 1, 1, 100);
    container.EventRender();
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "front:draw"}));
    EXPECT_EQ(ownDraws, 1);
    EXPECT_TRUE(MatricesPerfectlyEqual(CurrentProjectionMatrix(), perspective));

    front.Style = rs2D;
    log.clear();
    container.EventRender();
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "front:draw"}));
    EXPECT_FALSE(MatricesPerfectlyEqual(CurrentProjectionMatrix(), perspective));
    Context->BindScreen();
    container.Controls().Clear();
}

}  // namespace
