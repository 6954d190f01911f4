#include "drawing/gdi_dc.h"

#include <gtest/gtest.h>
#include <memory>

#include "tests/drawing/back_end_test_support.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::ExpectExtent;
using mirvale_test::Extent;
using mirvale_test::InkExtent;
using mirvale_test::PictureHolder;
using mirvale_test::SolidPicture;

using mirvale_test::kBlack;
using mirvale_test::kBlue;
using mirvale_test::kGreen;
using mirvale_test::kRed;
using mirvale_test::kWhite;

std::unique_ptr<CPlDC> Gdi(Canvas& canvas)
{
    return std::unique_ptr<CPlDC>(CPlDC::Create(canvas.hdc.get(), false, false));
}

TEST(GdiDcTest, RectangleLeavesOutTheRightAndBottomEdges)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->Rectangle(10, 10, 50, 30);
    }
    QImage& image = canvas.Done();
    ExpectExtent(InkExtent(image), 10, 49, 10, 29);
    EXPECT_EQ(image.pixel(10, 20), kBlack);
    EXPECT_EQ(image.pixel(49, 29), kBlack);
    EXPECT_EQ(image.pixel(30, 20), kRed);
}

TEST(GdiDcTest, RectangleWithoutAnOutlineFillsOnePixelLess)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->Rectangle(10, 10, 50, 30);
        dc->Rectangle(60, 60, 61, 61);  // nothing left to fill
    }
    ExpectExtent(InkExtent(canvas.Done()), 10, 48, 10, 28);
}

TEST(GdiDcTest, RoundRectWithRadiusOneEqualsRectangle)
{
    Canvas plain;
    Canvas round;
    for (Canvas* canvas : {&plain, &round}) {
        auto dc = Gdi(*canvas);
        dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x00FF00, 0, 255);
        if (canvas == &plain)
            dc->Rectangle(5, 5, 60, 40);
        else
            dc->RoundRect(5, 5, 60, 40, 1);
    }
    EXPECT_EQ(plain.Done(), round.Done());

    Canvas rounded;
    {
        auto dc = Gdi(rounded);
        dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
        dc->RoundRect(5, 5, 60, 40, 5);
    }
    QImage& image = rounded.Done();
    ExpectExtent(InkExtent(image), 5, 59, 5, 39);
    EXPECT_EQ(image.pixel(5, 5), mirvale_test::kWhite);  // the corner is cut
    EXPECT_EQ(image.pixel(30, 5), kBlack);
}

TEST(GdiDcTest, LinesLeaveOutTheirLastPixelAndMoveThePosition)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenSolid, 0, 0x000000, 255);
        dc->Line(10, 10, 20, 10);
        dc->LineTo(20, 20);  // continues from the end of the line
    }
    QImage& image = canvas.Done();
    ExpectExtent(InkExtent(image), 10, 20, 10, 19);
    EXPECT_EQ(image.pixel(20, 10), kBlack);  // drawn by the second line only
    EXPECT_EQ(image.pixel(20, 20), mirvale_test::kWhite);
}

TEST(GdiDcTest, GeometricPenUsesItsFlatEndCaps)
{
    Canvas flat;
    Canvas round;
    for (Canvas* canvas : {&flat, &round}) {
        auto dc = Gdi(*canvas);
        int style = canvas == &flat ? kPlPenGeometric | kPlPenEndCapFlat : kPlPenEndCapFlat;
        dc->PushPen(style, 3, 0x000000, 255);
        dc->Line(20, 50, 60, 50);
    }
    Extent f = InkExtent(flat.Done());
    Extent r = InkExtent(round.Done());
    EXPECT_EQ(f.minX, 20);
    EXPECT_EQ(f.maxX, 59);
    EXPECT_EQ(f.maxY - f.minY, 2);  // three pixels wide
    EXPECT_LT(r.minX, 20);  // without the geometric bit: round ends
    EXPECT_GT(r.maxX, 59);
}

TEST(GdiDcTest, DashedPensLeaveGaps)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->SetBkMode(kPlBkTransparent);
        dc->PushPen(kPlPenDot, 0, 0x000000, 255);
        dc->Line(0, 5, 60, 5);
    }
    Extent e = InkExtent(canvas.Done());
    EXPECT_GT(e.count, 20);
    EXPECT_LT(e.count, 40);
}

TEST(GdiDcTest, PictureTurnedByAFullCircleIsNotTurned)
{
    PictureHolder picture(SolidPicture(8, 4, false, 0x0000FF));
    picture->FillRect(0, 0, 8, 1, 0xFF0000, 255);
    Canvas straight;
    Canvas full;
    Gdi(straight)->DrawPicture(20, 20, 8, 4, 0.0, picture.get(), false);
    Gdi(full)->DrawPicture(20, 20, 8, 4, 360.0, picture.get(), false);
    QImage& image = straight.Done();
    EXPECT_EQ(image, full.Done());
    ExpectExtent(InkExtent(image), 20, 27, 20, 23);
    EXPECT_EQ(image.pixel(22, 20), kBlue);
    EXPECT_EQ(image.pixel(22, 22), kRed);
}

TEST(GdiDcTest, PictureTurnsClockwiseAboutItsCorner)
{
    // Top row blue, the rest red; turned by 90 the top edge runs downwards from (50, 20).
    PictureHolder picture(SolidPicture(8, 4, false, 0x0000FF));
    picture->FillRect(0, 0, 8, 1, 0xFF0000, 255);
    Canvas canvas;
    Gdi(canvas)->DrawPicture(50, 20, 8, 4, 90.0, picture.get(), false);
    QImage& image = canvas.Done();
    ExpectExtent(InkExtent(image), 46, 49, 20, 27);
    for (int y = 20; y < 28; ++y) {
        EXPECT_EQ(image.pixel(49, y), kBlue) << y;
        EXPECT_EQ(image.pixel(46, y), kRed) << y;
    }
}

TEST(GdiDcTest, PicturePartStartingInsideARowDrawsThosePixels)
{
    // 24-bit rows: a part from column 1 starts between 4-byte boundaries.
    PictureHolder picture(SolidPicture(6, 6, false, 0x0000FF));
    picture->FillRect(0, 0, 3, 6, 0xFF0000, 255);
    Canvas canvas;
    Gdi(canvas)->DrawPicturePart(10, 10, 3, 3, picture.get(), 1, 1, 3, 3, false);
    QImage& image = canvas.Done();
    ExpectExtent(InkExtent(image), 10, 12, 10, 12);
    EXPECT_EQ(image.pixel(10, 11), kBlue);
    EXPECT_EQ(image.pixel(11, 11), kBlue);
    EXPECT_EQ(image.pixel(12, 11), kRed);
}

TEST(GdiDcTest, PictureAlphaIsCopiedNotBlended)
{
    PictureHolder picture(SolidPicture(4, 4, true, 0x0000FF, 0));
    Canvas canvas;
    Gdi(canvas)->DrawPicture(10, 10, 4, 4, 0.0, picture.get(), false);
    EXPECT_EQ(qAlpha(canvas.Done().pixel(11, 11)), 0);
}

TEST(GdiDcTest, ClipRectanglesIntersectUntilRemoved)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        CPlIntRect first{0, 0, 50, 50};
        CPlIntRect second{25, 25, 100, 100};
        dc->SetClipRect(&first);
        dc->SetClipRect(&second);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->Rectangle(0, 0, 101, 101);
    }
    ExpectExtent(InkExtent(canvas.Done()), 25, 49, 25, 49);

    Canvas open;
    {
        auto dc = Gdi(open);
        CPlIntRect first{0, 0, 10, 10};
        dc->SetClipRect(&first);
        dc->SetClipRect(nullptr);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->Rectangle(0, 0, 101, 101);
    }
    ExpectExtent(InkExtent(open.Done()), 0, 99, 0, 99);
}

TEST(GdiDcTest, DestroyingTheContextGivesBackTheDeviceContextsObjects)
{
    Canvas canvas;
    CPlGdiPen* pen = canvas.hdc->CurrentPen();
    CPlGdiBrush* brush = canvas.hdc->CurrentBrush();
    CPlGdiFont* font = canvas.hdc->CurrentFont();
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenDash, 1, 0x00FF00, 255);
        dc->PushPen(kPlPenSolid, 2, 0x0000FF, 255);
        dc->PushBrush(kPlBrushHatched, 0x0000FF, kPlHatchCross, 255);
        dc->PushFont(CPlFont());
        EXPECT_NE(canvas.hdc->CurrentPen(), pen);
        EXPECT_EQ(canvas.hdc->Pen().width, 2);
        EXPECT_EQ(canvas.hdc->Pen().colour, 0x0000FFu);
    }
    EXPECT_EQ(canvas.hdc->CurrentPen(), pen);
    EXPECT_EQ(canvas.hdc->CurrentBrush(), brush);
    EXPECT_EQ(canvas.hdc->CurrentFont(), font);
}

TEST(GdiDcTest, APenThatCannotBeMadeLeavesThePreviousOne)
{
    Canvas canvas;
    auto dc = Gdi(canvas);
    dc->SelectPen(kPlPenSolid, 1, 0x0000FF, 255);
    dc->SelectPen(7, 1, 0x00FF00, 255);
    EXPECT_EQ(canvas.hdc->Pen().colour, 0x0000FFu);
    dc->SelectBrush(kPlBrushHatched, 0x00FF00, 9, 255);
    EXPECT_EQ(canvas.hdc->Brush().colour, 0xFFFFFFu);  // the device context's own white
}

TEST(GdiDcTest, HatchColourDrawsLinesOverTheBaseColour)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushFillBrush(0x00FF00, 3, 255, 0x0000FF);
        dc->Rectangle(0, 0, 41, 41);
    }
    QImage& image = canvas.Done();
    int redColumns = 0;
    for (int x = 0; x < 40; ++x) {
        QRgb top = image.pixel(x, 0);
        ASSERT_TRUE(top == kRed || top == kGreen) << x;
        for (int y = 1; y < 40; ++y)
            ASSERT_EQ(image.pixel(x, y), top) << x << "," << y;  // vertical lines
        redColumns += top == kRed;
    }
    EXPECT_GE(redColumns, 4);
    EXPECT_LE(redColumns, 10);
}

TEST(GdiDcTest, TransparentBackgroundShowsWhatIsBeneathTheHatch)
{
    Canvas canvas(100, 100, kBlue);
    {
        auto dc = Gdi(canvas);
        dc->SetBkMode(kPlBkTransparent);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushHatched, 0x0000FF, kPlHatchHorizontal, 255);
        dc->Rectangle(0, 0, 41, 41);
    }
    QImage& image = canvas.Done();
    bool sawBlue = false, sawRed = false;
    for (int y = 0; y < 40; ++y) {
        sawBlue |= image.pixel(5, y) == kBlue;
        sawRed |= image.pixel(5, y) == kRed;
    }
    EXPECT_TRUE(sawBlue && sawRed);
}

TEST(GdiDcTest, FilledTextRectangleIncludesItsRightAndBottomEdges)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x00FF00, 0, 255);
        CPlIntRect rect{10, 10, 50, 30};
        dc->DrawTextInRect(u"", rect, kPlDtSingleLine, 0x000000, true);
    }
    ExpectExtent(InkExtent(canvas.Done()), 10, 50, 10, 30);
}

TEST(GdiDcTest, AlphasAreIgnoredAndPixelsAreMapped)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 10);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 10);
        dc->Rectangle(0, 0, 11, 11);
        dc->SetColorMode(kPlColorModeGrey);
        dc->SetPixel(50, 50, 0x0000FF);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(5, 5), kRed);
    EXPECT_EQ(image.pixel(50, 50), qRgb(85, 85, 85));
}

TEST(GdiDcTest, PieTakesTheSliceCounterclockwiseBetweenTheRadialPoints)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        // From east to north: the upper right quarter. The angles are GDI+'s only.
        dc->Pie(10, 10, 91, 91, 90, 50, 50, 10, 123.0f, 45.0f);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(70, 30), kBlack);
    EXPECT_EQ(image.pixel(30, 30), mirvale_test::kWhite);
    EXPECT_EQ(image.pixel(70, 70), mirvale_test::kWhite);
}

TEST(GdiDcTest, PolygonsFillByTheAlternateRule)
{
    // A five-pointed star drawn in one stroke: its centre lies inside twice.
    const SPlWindowPoint star[] = {{50, 5}, {76, 85}, {8, 35}, {92, 35}, {24, 85}};
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x000000, 0, 255);
        dc->Polygon(star, 5);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(50, 50), mirvale_test::kWhite);
    EXPECT_EQ(image.pixel(50, 15), kBlack);
}

TEST(GdiDcTest, ArcsAreOutlinedOnlyAndBeziersMoveThePosition)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenSolid, 0, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        // The upper half of the circle, counterclockwise from east to west.
        dc->Arc(10, 10, 91, 91, 90, 50, 10, 50, 0.0f, 0.0f);
        dc->MoveTo(10, 95);
        const SPlWindowPoint curve[] = {{30, 85}, {60, 85}, {80, 95}};
        dc->PolyBezierTo(curve, 3);
        dc->LineTo(80, 99);
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(50, 10), kBlack);
    EXPECT_EQ(image.pixel(50, 90), kWhite);  // the lower half is not drawn
    EXPECT_EQ(image.pixel(50, 30), kWhite);  // nothing filled
    EXPECT_EQ(image.pixel(80, 97), kBlack);  // the line starts where the curve ended
    EXPECT_EQ(InkExtent(image).maxY, 98);
}

TEST(GdiDcTest, PathsCollectUntilStrokedAndFilled)
{
    Canvas canvas;
    {
        auto dc = Gdi(canvas);
        dc->PushPen(kPlPenSolid, 0, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->BeginPath();
        dc->MoveTo(10, 10);
        dc->LineTo(50, 10);
        dc->LineTo(50, 50);
        dc->LineTo(10, 50);
        dc->EndPath();
        EXPECT_TRUE(InkExtent(canvas.image).Empty());
        dc->StrokeAndFillPath();
        dc->StrokeAndFillPath();  // the path is gone
    }
    QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(30, 30), kRed);
    EXPECT_EQ(image.pixel(10, 30), kBlack);  // the figure was closed
}

TEST(GdiDcTest, OffscreenDrawingHasItsOwnBitmapUntilTheNextAttach)
{
    Canvas canvas;
    auto dc = Gdi(canvas);
    dc->CreateOffscreen(30, 20);
    PlHdc offscreen = dc->GetHdc();
    ASSERT_NE(offscreen, canvas.hdc.get());
    ASSERT_NE(offscreen->SelectedBitmap(), nullptr);
    EXPECT_EQ(offscreen->SelectedBitmap()->Image().size(), QSize(30, 20));
    dc->PushPen(kPlPenNull, 0, 0, 255);
    dc->PushBrush(kPlBrushSolid, 0xFFFFFF, 0, 255);
    dc->Rectangle(0, 0, 5, 5);
    EXPECT_EQ(offscreen->SelectedBitmap()->Image().pixel(1, 1), mirvale_test::kWhite);
    dc->Attach(canvas.hdc.get());
    EXPECT_EQ(dc->GetHdc(), canvas.hdc.get());
    EXPECT_TRUE(dc->BrushStack().empty());
}

class GdiTextTest : public mirvale_test::BackEndTextTest<12> { };

TEST_F(GdiTextTest, TextAlignmentPlacesTheTextAroundThePoint)
{
    Canvas top(200, 100);
    Canvas bottom(200, 100);
    for (Canvas* canvas : {&top, &bottom}) {
        auto dc = Gdi(*canvas);
        dc->SetBkMode(kPlBkTransparent);
        dc->PushFont(font);
        dc->TextOutAt(u"Hxg", 3, 20, 50, canvas == &top ? 0 : kPlTaBottom, 0x000000);
    }
    Extent t = InkExtent(top.Done());
    Extent b = InkExtent(bottom.Done());
    ASSERT_FALSE(t.Empty());
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(t.minY, 50);
    EXPECT_LE(b.maxY, 50);
    EXPECT_GE(t.minX, 20);
}

TEST_F(GdiTextTest, MeasuringMatchesTheExtentAndOnlyTheGivenUnits)
{
    Canvas canvas;
    auto dc = Gdi(canvas);
    dc->PushFont(font);
    SPlTextSize whole, part;
    ASSERT_TRUE(dc->GetTextExtent(u"Wall", 4, whole));
    ASSERT_TRUE(dc->GetTextExtent(u"Wall", 1, part));
    EXPECT_GT(whole.cx, part.cx);
    EXPECT_GT(whole.cy, 10);
    CPlIntRect rect{5, 5, 5, 5};
    dc->DrawTextInRect(u"Wall", rect, kPlDtSingleLine | kPlDtCalcRect, 0, false);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right - rect.left, whole.cx);
    EXPECT_EQ(rect.bottom - rect.top, whole.cy);
}

TEST_F(GdiTextTest, TextIsClippedToItsRectangleUnlessAskedNotTo)
{
    Canvas clipped(200, 60);
    Canvas open(200, 60);
    for (Canvas* canvas : {&clipped, &open}) {
        auto dc = Gdi(*canvas);
        dc->SetBkMode(kPlBkTransparent);
        dc->PushFont(font);
        CPlIntRect rect{10, 10, 30, 40};
        uint32_t format = kPlDtSingleLine | (canvas == &open ? kPlDtNoClip : 0);
        dc->DrawTextInRect(u"A long caption", rect, format, 0x000000, false);
    }
    EXPECT_LE(InkExtent(clipped.Done()).maxX, 29);
    EXPECT_GT(InkExtent(open.Done()).maxX, 40);
}

}  // namespace
