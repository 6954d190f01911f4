#include <gtest/gtest.h>
#include <memory>

#include "drawing/drawing_context.h"
#include "drawing/drawing_speed.h"
#include "drawing/gdi_dc.h"
#include "drawing/gdiplus_dc.h"
#include "tests/drawing/drawing_test_support.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::InkExtent;

TEST(DcFactoryTest, TheFlagsChooseTheBackEndAndTheColourMode)
{
    Canvas canvas;
    struct Row {
        bool gdiPlus;
        bool grey;
    } rows[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Row& row : rows) {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(canvas.hdc.get(), row.gdiPlus, row.grey));
        EXPECT_EQ(dc->IsGdiPlus(), row.gdiPlus);
        EXPECT_EQ(dc->CanAntialias(), row.gdiPlus);
        EXPECT_EQ(dc->GetColorMode(), row.grey ? kPlColorModeGrey : kPlColorModeColor);
        EXPECT_EQ(dc->GetHdc(), canvas.hdc.get());
        EXPECT_EQ(dynamic_cast<CPlGdiPlusDC*>(dc.get()) != nullptr, row.gdiPlus);
        EXPECT_EQ(dynamic_cast<CPlGdiDC*>(dc.get()) != nullptr, !row.gdiPlus);
    }
}

TEST(DcFactoryTest, AContextWithoutADeviceContextDrawsNothingUntilAttached)
{
    for (bool gdiPlus : {false, true}) {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(nullptr, gdiPlus, false));
        dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->Rectangle(0, 0, 10, 10);
        dc->Ellipse(0, 0, 10, 10);
        dc->LineTo(5, 5);
        dc->SetPixel(1, 1, 0);
        CPlIntRect rect{0, 0, 10, 10};
        dc->DrawTextInRect(u"x", rect, 0, 0, true);
        dc->TextOutAt(u"x", 1, 0, 0, 0, 0);
        dc->SetClipRect(&rect);
        dc->PopBrush();
        dc->PopPen();

        Canvas canvas;
        dc->Attach(canvas.hdc.get());
        dc->PushPen(kPlPenNull, 0, 0, 255);
        dc->PushBrush(kPlBrushSolid, 0x0000FF, 0, 255);
        dc->Rectangle(0, 0, 11, 11);
        dc->Attach(nullptr);
        EXPECT_FALSE(InkExtent(canvas.Done()).Empty()) << gdiPlus;
    }
}

TEST(DcFactoryTest, AttachEmptiesTheStacks)
{
    Canvas canvas;
    for (bool gdiPlus : {false, true}) {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(canvas.hdc.get(), gdiPlus, false));
        dc->PushPen(kPlPenSolid, 1, 0x000000, 255);
        dc->PushBrush(kPlBrushSolid, 0, 0, 255);
        dc->PushFont(CPlFont());
        dc->Attach(canvas.hdc.get());
        EXPECT_TRUE(dc->PenStack().empty() && dc->BrushStack().empty() && dc->FontStack().empty());
    }
}

TEST(DcFactoryTest, GdiPlusSpeedIsMeasuredForHalfASecond)
{
    EXPECT_EQ(StartGdiPlus(), 0);
    int rate = MeasureGdiPlusSpeed();
    EXPECT_GT(rate, 0);
    EXPECT_EQ(MeasureEllipseSpeed(false, 0), 0);  // no time, no rate, no division by zero
}

}  // namespace
