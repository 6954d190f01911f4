// Side symbols rendered on the anti-aliased back end: a handful compared with reference
// pictures, and the pixel rules of the half disc and the ring.
//
// Set MIRVALE_UPDATE_REFERENCES=1 to write the references anew (look at each before
// keeping it).

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "drawing/side_symbols.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/side_fake_part.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::CSideFakePart;
using mirvale_test::Extent;
using mirvale_test::InkExtent;
using mirvale_test::kWhite;

constexpr uint32_t kFill = 0xC8E6F5;  // cream
constexpr uint32_t kFront = 0x3C8CDC;  // wood
constexpr uint32_t kLine = 0x000000;
constexpr int kMargin = 10;

QRgb ToQRgb(uint32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The symbol in a side rectangle of width × height pixels, 10 pixels in from the
// picture's edges, drawn with the object's pen and brush pushed as the object does.
QImage RenderSide(int32_t symbol, int width, int height, uint32_t fill = kFill, uint32_t line = kLine)
{
    Canvas canvas(width + 2 * kMargin, height + 2 * kMargin);
    {
        std::unique_ptr<CPlDC> dc(CPlDC::Create(canvas.hdc.get(), true, false));
        CSideFakePart part(0, width, height);
        part.FillColor = fill;
        part.LineColor = line;
        part.FrontColor = kFront;
        part.FrontColorEnable = true;
        dc->PushPen(kPlPenSolid, 0, line, 255);
        dc->PushFillBrush(fill, 0, 255, kPlNoHatchColor);
        EXPECT_TRUE(DrawSideSymbol(part, *dc, symbol, kMargin, kMargin, 1.0));
        dc->PopBrush();
        dc->PopPen();
    }
    return canvas.Done().convertToFormat(QImage::Format_ARGB32);
}

int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

struct SReference {
    int32_t symbol;
    int width;
    int height;
};

// A cabinet front with its joint and handles, a swivel chair, a cooker with knobs,
// a dome, a potted plant, two glass doors, a ring and a monitor.
const SReference kReferences[] = {
    {4, 120, 80},   {24, 60, 100},  {41, 120, 90},  {76, 120, 60},
    {115, 80, 120}, {146, 120, 90}, {182, 120, 80}, {196, 120, 90},
};

TEST(SideSymbolPictureTest, SymbolsLookLikeTheirReferences)
{
    const char* update = std::getenv("MIRVALE_UPDATE_REFERENCES");
    for (const SReference& row : kReferences) {
        // Appended piece by piece: GCC 12 takes the chained string sums for overflows.
        std::string path = MIRVALE_TEST_DATA_DIR;
        path += "/drawing/side/side_";
        path += std::to_string(row.symbol);
        path += ".png";
        SCOPED_TRACE(path);
        QImage image = RenderSide(row.symbol, row.width, row.height);
        if (update != nullptr && *update != '\0') {
            ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
            continue;
        }
        QImage reference(QString::fromStdString(path));
        ASSERT_FALSE(reference.isNull());
        reference = reference.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(reference.size(), image.size());
        // Edge smoothing may differ by a shade here and there; shapes may not.
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (ChannelDistance(image.pixel(x, y), reference.pixel(x, y)) > 48)
                    ++differing;
            }
        }
        EXPECT_LE(differing, image.width() * image.height() / 200);
    }
}

TEST(SideSymbolPictureTest, DomeFillsTheRectangleExactly)
{
    // Twice as wide as high: a half ellipse as wide and as high as the rectangle.
    QImage image = RenderSide(76, 120, 60);
    Extent e = InkExtent(image, kWhite);
    EXPECT_NEAR(e.minX, kMargin, 1);
    EXPECT_NEAR(e.maxX, kMargin + 119, 1);
    EXPECT_NEAR(e.minY, kMargin, 1);
    EXPECT_NEAR(e.maxY, kMargin + 59, 1);
    // Round, not a box: the top corners stay empty, the bottom edge is filled across.
    EXPECT_EQ(image.pixel(kMargin + 2, kMargin + 2), kWhite);
    EXPECT_EQ(image.pixel(kMargin + 117, kMargin + 2), kWhite);
    EXPECT_EQ(image.pixel(kMargin + 60, kMargin + 30), ToQRgb(kFill));
}

TEST(SideSymbolPictureTest, RingIsOpenInTheMiddleAndItsSeamIsPaintedOver)
{
    // 120 × 80: the outer ellipse meets the left edge at (10, 50), the inner one at
    // (22, 50); the seam runs between them.
    QImage image = RenderSide(182, 120, 80);
    EXPECT_EQ(image.pixel(kMargin + 60, kMargin + 40), kWhite);
    EXPECT_EQ(image.pixel(kMargin + 6, kMargin + 40), ToQRgb(kFill));
    EXPECT_EQ(image.pixel(kMargin + 60, kMargin + 4), ToQRgb(kFill));

    // Without a fill nothing covers the joining line of the two ellipses.
    QImage hollow = RenderSide(182, 120, 80, 0xEF000000 | kFill);
    EXPECT_EQ(hollow.pixel(kMargin + 60, kMargin + 4), kWhite);
    EXPECT_NE(hollow.pixel(kMargin + 6, kMargin + 40), kWhite);
}

}  // namespace
