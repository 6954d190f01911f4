#include "drawing/gdiplus_dc.h"

#include <gtest/gtest.h>
#include <memory>

#include "tests/drawing/back_end_test_support.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::ExpectExtent;
using mirvale_test::Extent;
using mirvale_test::InkExtent;
using mirvale_test::kBlack;
using mirvale_test::kBlue;
using mirvale_test::kGreen;
using mirvale_test::kRed;
using mirvale_test::kWhite;
using mirvale_test::PictureHolder;
using mirvale_test::SolidPicture;

std::unique_ptr<CPlDC> GdiPlus(Canvas& canvas)
{
    return std::unique_ptr<CPlDC>(CPlDC::Create(canvas.hdc.get(), true, false));
}

TEST(GdiPlusDcTest, RectangleBoxIsOnePixelSmallerThanItsEdges)
{
    for (bool smooth : {true, false}) {
        Canvas canvas;
        {
            auto dc = GdiPlus(canvas);
            dc->SetAntialias(smooth);
            dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
            dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
            dc->Rectangle(10, 10, 20, 20);
        }
        QImage& image = canvas.Done();
        SCOPED_TRACE(smooth ? "smooth" : "sharp");
        ExpectExtent(InkExtent(image), 10, 19, 10, 19);
        EXPECT_EQ(image.pixel(10, 15), kBlack);  // a sharp outline on whole coordinates
        EXPECT_EQ(image.pixel(19, 15), kBlack);
        EXPECT_EQ(image.pixel(15, 15), kRed);
    }
}

TEST(GdiPlusDcTest, ClipRectanglesReplaceEachOther)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        CPlIntRect first{0, 0, 50, 50};
        CPlIntRect second{25, 25, 100, 100};
        dc->SetClipRect(&first);
        dc->SetClipRect(&second);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->Rectangle(0, 0, 101, 101);
    }
    ExpectExtent(InkExtent(canvas.Done()), 25, 99, 25, 99);
}

TEST(GdiPlusDcTest, NullPenFillsOnly)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->PushPen(kPlPenNull, 3, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->Ellipse(10, 10, 60, 60);
    }
    QImage& image = canvas.Done();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(qRed(image.pixel(x, y)), 0) << x << "," << y;  // no black outline
    EXPECT_EQ(image.pixel(35, 35), kRed);
}

TEST(GdiPlusDcTest, DottedPensDrawTheSameDashesAsDashedOnes)
{
    Canvas dash;
    Canvas dot;
    for (Canvas* canvas : {&dash, &dot}) {
        auto dc = GdiPlus(*canvas);
        dc->PushPen(canvas == &dash ? kPlPenDash : kPlPenDot, 1, 0x000000, 255);
        dc->Line(5, 20, 90, 20);
    }
    QImage& a = dash.Done();
    EXPECT_EQ(a, dot.Done());
    int ink = InkExtent(a).count;
    EXPECT_GT(ink, 40);
    EXPECT_LT(ink, 80);
}

TEST(GdiPlusDcTest, HatchGapsAreTransparentOrTheBackgroundByMode)
{
    for (int mode : {kPlBkTransparent, kPlBkOpaque}) {
        Canvas canvas(100, 100, kBlue);
        {
            auto dc = GdiPlus(canvas);
            dc->SetBkColor(0x00FF00);
            dc->SetBkMode(mode);
            dc->PushPen(kPlPenNull, 0, 0, 255);
            dc->PushBrush(kPlBrushHatched, 0x0000FF, kPlHatchVertical, 255);
            dc->Rectangle(0, 0, 41, 41);
        }
        QImage& image = canvas.Done();
        int red = 0, gap = 0;
        for (int x = 2; x < 38; ++x) {
            QRgb pixel = image.pixel(x, 20);
            red += pixel == kRed;
            gap += pixel == (mode == kPlBkOpaque ? kGreen : kBlue);
        }
        EXPECT_GT(red, 2) << mode;
        EXPECT_EQ(red + gap, 36) << mode;
    }
}

TEST(GdiPlusDcTest, BrushAlphaBlends)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 128);
        dc->Rectangle(0, 0, 30, 30);
    }
    int grey = qRed(canvas.Done().pixel(10, 10));
    EXPECT_NEAR(grey, 127, 2);
}

TEST(GdiPlusDcTest, ClearingMakesTheSurfaceTransparent)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        auto* plus = static_cast<CPlGdiPlusDC*>(dc.get());
        EXPECT_FALSE(plus->IsCleared());
        dc->Rectangle(-1, -1, -1, -1);
        EXPECT_TRUE(plus->IsCleared());
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(99, 99)), 0);
}

TEST(GdiPlusDcTest, GradientRunsFromTheFirstToTheSecondColour)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        CPlIntRect rect{0, 0, 100, 20};
        dc->PushGradientBrush(0x000000, 0xFFFFFF, 0, rect);
        EXPECT_EQ(dc->BrushStack().back().colour, 0x7F7F7Fu);
        dc->Rectangle(0, 0, 100, 20);
    }
    QImage& image = canvas.Done();
    EXPECT_LT(qRed(image.pixel(2, 10)), 30);
    EXPECT_GT(qRed(image.pixel(96, 10)), 225);
    EXPECT_NEAR(qRed(image.pixel(49, 10)), 128, 12);
}

TEST(GdiPlusDcTest, TextureBrushTilesThePicture)
{
    PictureHolder picture(SolidPicture(4, 4, false, 0x0000FF));
    picture->FillRect(0, 0, 2, 4, 0xFF0000, 255);
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushTextureBrush(2.0, 0.0, 0, 0, picture.get());
        dc->SetAntialias(false);
        dc->Rectangle(0, 0, 33, 33);
    }
    QImage& image = canvas.Done();
    // Scaled by two: four blue columns, four red, repeated.
    EXPECT_EQ(image.pixel(1, 5), kBlue);
    EXPECT_EQ(image.pixel(5, 5), kRed);
    EXPECT_EQ(image.pixel(9, 5), kBlue);
    EXPECT_EQ(image.pixel(13, 5), kRed);
}

TEST(GdiPlusDcTest, PieAnglesRunClockwiseFromTheRight)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        // The radial points are GDI's only.
        dc->Pie(10, 10, 91, 91, 50, 10, 10, 50, 0.0f, 90.0f);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(70, 70), kBlack);
    EXPECT_EQ(image.pixel(70, 30), kWhite);
    EXPECT_EQ(image.pixel(30, 70), kWhite);
}

TEST(GdiPlusDcTest, ArcsRunClockwiseAndLinesKeepThePosition)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->SetAntialias(false);
        dc->PushPen(kPlPenSolid, 0, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->Arc(10, 10, 91, 91, 0, 0, 0, 0, 0.0f, 180.0f);  // the lower half
        dc->MoveTo(5, 5);
        dc->Line(60, 2, 90, 2);  // leaves the position alone
        dc->LineTo(5, 20);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(50, 90), kBlack);
    EXPECT_EQ(image.pixel(50, 10), kWhite);
    EXPECT_EQ(image.pixel(50, 50), kWhite);
    EXPECT_EQ(image.pixel(5, 12), kBlack);  // from (5, 5) down
    EXPECT_EQ(image.pixel(75, 2), kBlack);
}

TEST(GdiPlusDcTest, BackgroundColourIsMappedAndTheOldOneReturned)
{
    Canvas canvas;
    auto dc = GdiPlus(canvas);
    EXPECT_EQ(dc->GetBkColor(), 0x000000u);
    dc->SetColorMode(kPlColorModeGrey);
    EXPECT_EQ(dc->SetBkColor(0x0000FF), 0x000000u);
    EXPECT_EQ(dc->GetBkColor(), 0x555555u);
    EXPECT_EQ(dc->GetBkMode(), kPlBkTransparent);
    EXPECT_EQ(dc->SetBkMode(kPlBkOpaque), kPlBkTransparent);
}

TEST(GdiPlusDcTest, RoundRectRoundsItsCorners)
{
    Canvas canvas;
    {
        auto dc = GdiPlus(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->RoundRect(10, 10, 60, 60, 8);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(11, 11), kWhite);
    EXPECT_EQ(image.pixel(35, 35), kBlack);
    EXPECT_EQ(image.pixel(35, 11), kBlack);
}

TEST(GdiPlusDcTest, PictureTurnsClockwiseAndBlendsItsAlpha)
{
    PictureHolder picture(SolidPicture(8, 4, true, 0x0000FF, 255));
    picture->FillRect(0, 0, 8, 1, 0xFF0000, 255);
    picture->FillRect(0, 3, 8, 1, 0x000000, 0);  // the bottom row is transparent
    Canvas canvas;
    GdiPlus(canvas)->DrawPicture(50, 20, 8, 4, 450.0, picture.get(), false);
    QImage& image = canvas.Done();
    ExpectExtent(InkExtent(image), 47, 49, 20, 27);
    EXPECT_EQ(image.pixel(49, 24), kBlue);
    EXPECT_EQ(image.pixel(47, 24), kRed);
    EXPECT_EQ(image.pixel(46, 24), kWhite);
}

TEST(GdiPlusDcTest, PicturePartDrawsLikeTheWholePicture)
{
    PictureHolder picture(SolidPicture(6, 6, false, 0x00FF00));
    picture->FillRect(0, 0, 3, 3, 0x0000FF, 255);
    Canvas whole;
    Canvas part;
    GdiPlus(whole)->DrawPicture(10, 10, 12, 12, 0.0, picture.get(), true);
    GdiPlus(part)->DrawPicturePart(10, 10, 12, 12, picture.get(), 0, 0, 6, 6, true);
    EXPECT_EQ(whole.Done(), part.Done());
    EXPECT_EQ(picture->RefCount(), 1);
}

TEST(GdiPlusDcTest, DestroyingTheContextLeavesThePainterAsItWas)
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWhite);
    QPainter painter(&image);
    painter.translate(5, 5);
    painter.setClipRect(QRect(0, 0, 20, 20));
    QTransform before = painter.worldTransform();
    {
        CPlDeviceContext hdc(&painter);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&hdc, true, false));
        CPlIntRect clip{0, 0, 40, 40};
        dc->SetClipRect(&clip);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->Rectangle(0, 0, 41, 41);  // still limited by the device's own clipping
    }
    EXPECT_EQ(painter.worldTransform(), before);
    EXPECT_TRUE(painter.hasClipping());
    painter.end();
    ExpectExtent(InkExtent(image), 5, 24, 5, 24);
}

TEST(GdiPlusDcTest, NothingIsMeasuredWithoutAFont)
{
    Canvas canvas;
    auto dc = GdiPlus(canvas);
    SPlTextSize size;
    EXPECT_FALSE(dc->GetTextExtent(u"x", 1, size));
    CPlFont zero;
    zero.Size = 0.0;
    dc->SelectFont(zero);
    EXPECT_FALSE(dc->GetTextExtent(u"x", 1, size));
}

class GdiPlusTextTest : public mirvale_test::BackEndTextTest<10> { };

TEST_F(GdiPlusTextTest, TextInARectangleIsCentredUnlessCutWithAnEllipsis)
{
    Canvas centred(300, 60);
    Canvas cut(300, 60);
    for (Canvas* canvas : {&centred, &cut}) {
        auto dc = GdiPlus(*canvas);
        dc->PushFont(font);
        CPlIntRect rect{0, 0, 300, 60};
        dc->DrawTextInRect(u"Kitchen", rect, canvas == &cut ? kPlDtEndEllipsis : kPlDtLeft, 0x000000, false);
    }
    Extent c = InkExtent(centred.Done());
    Extent e = InkExtent(cut.Done());
    ASSERT_FALSE(c.Empty());
    EXPECT_NEAR((c.minX + c.maxX) / 2.0, 150.0, 6.0);
    EXPECT_NEAR((c.minY + c.maxY) / 2.0, 30.0, 6.0);
    EXPECT_LT(e.minX, 5);
}

TEST_F(GdiPlusTextTest, TurnedTextRunsDownwardsAndKeepsTheTransform)
{
    Canvas canvas(100, 200);
    font.Angle = 90.0;
    {
        auto dc = GdiPlus(canvas);
        dc->PushFont(font);
        QTransform before = canvas.hdc->Painter()->worldTransform();
        dc->TextOutAt(u"Downwards", -1, 50, 20, 0, 0x000000);
        EXPECT_EQ(canvas.hdc->Painter()->worldTransform(), before);
    }
    Extent e = InkExtent(canvas.Done());
    ASSERT_FALSE(e.Empty());
    EXPECT_GT(e.maxY - e.minY, 3 * (e.maxX - e.minX));
    EXPECT_GE(e.minY, 18);
    EXPECT_LE(e.maxX, 51);
}

TEST_F(GdiPlusTextTest, AlignmentFlagsOfTheCallersPlaceTheText)
{
    struct Row {
        uint32_t flags;
        double centreX;  // relative to the point, in text widths
    } rows[] = {{0, 0.5}, {8, 0.5}, {24, 0.5}, {37, 0.0}};
    for (const Row& row : rows) {
        Canvas canvas(300, 100);
        {
            auto dc = GdiPlus(canvas);
            dc->PushFont(font);
            dc->TextOutAt(u"MMMM", 4, 150, 50, row.flags, 0x000000);
        }
        Extent e = InkExtent(canvas.Done());
        ASSERT_FALSE(e.Empty()) << row.flags;
        double width = e.maxX - e.minX + 1;
        EXPECT_NEAR((e.minX + e.maxX) / 2.0, 150.0 + row.centreX * width, 4.0) << row.flags;
        if (row.flags == 0) {
            EXPECT_GE(e.minY, 50);
        } else if (row.flags == 8 || row.flags == 24) {
            EXPECT_LE(e.maxY, 50);
        } else {
            EXPECT_NEAR((e.minY + e.maxY) / 2.0, 50.0, 5.0);
        }
    }
}

TEST_F(GdiPlusTextTest, AMissingFaceFallsBackToSansSerif)
{
    Canvas canvas;
    auto dc = GdiPlus(canvas);
    CPlFont missing;
    missing.Face = u"No Such Face Anywhere";
    dc->PushFont(missing);
    SPlTextSize size;
    EXPECT_TRUE(dc->GetTextExtent(u"Tahoma", -1, size));
    EXPECT_GT(size.cx, 20);
    CPlIntRect rect{3, 4, 200, 100};
    dc->DrawTextInRect(u"Tahoma", rect, kPlDtCalcRect, 0, false);
    EXPECT_EQ(rect.left, 3);
    EXPECT_NEAR(rect.right - rect.left, size.cx, 2);
}

}  // namespace
