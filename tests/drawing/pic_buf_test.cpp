#include "drawing/pic_buf.h"

#include <gtest/gtest.h>

#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "tests/drawing/drawing_test_support.h"

namespace {

using mirvale_test::PictureHolder;
using mirvale_test::SolidPicture;

CPlIntRect Rect(int l, int t, int r, int b)
{
    CPlIntRect rect;
    IntRectSet(rect, l, t, r, b);
    return rect;
}

void ExpectRect(const CPlIntRect& actual, int l, int t, int r, int b)
{
    EXPECT_EQ(actual.left, l);
    EXPECT_EQ(actual.top, t);
    EXPECT_EQ(actual.right, r);
    EXPECT_EQ(actual.bottom, b);
}

// A picture of the given size whose pixels are unused.
PictureHolder Sized(int width, int height)
{
    PictureHolder picture(CreatePicBuf());
    picture->Allocate(width, height);
    return picture;
}

uint8_t Blue(const CPlPicBuf& picture, int x, int y)
{
    return picture.Pixels()[y * picture.RowLength() + x * picture.BytesPerPixel()];
}

TEST(PicBufTest, RowLengthPadsRowsWithoutAlphaToFourBytes)
{
    struct Row {
        int width;
        bool alpha;
        int rowLength;
    } rows[] = {{5, false, 16}, {5, true, 20}, {1, false, 4}, {2, false, 8}, {4, false, 12}, {0, false, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(CPlPicBuf::RowLengthFor(row.width, row.alpha), row.rowLength) << row.width;
        PictureHolder picture(CreatePicBuf());
        picture->SetAlpha(row.alpha);
        picture->Allocate(row.width, 3);
        EXPECT_EQ(picture->RowLength(), row.rowLength);
        EXPECT_EQ(picture->BytesPerPixel(), row.alpha ? 4 : 3);
    }
}

TEST(PicBufTest, FitRectKeepsAspectAndNeverEnlarges)
{
    struct Row {
        int w, h;
        CPlIntRect destination;
        int flags;
        int l, t, r, b;
    } rows[] = {
        {100, 50, Rect(0, 0, 400, 400), 0, 0, 0, 100, 50},
        {100, 50, Rect(0, 0, 400, 400), kPlAlignHCenter | kPlAlignVCenter, 150, 175, 250, 225},
        {100, 50, Rect(0, 0, 400, 400), kPlAlignRight | kPlAlignBottom, 300, 350, 400, 400},
        {400, 200, Rect(0, 0, 100, 100), 0, 0, 0, 100, 50},
        {400, 200, Rect(0, 0, 100, 100), kPlAlignBottom, 0, 50, 100, 100},
        {200, 400, Rect(10, 10, 110, 110), kPlAlignHCenter, 35, 10, 85, 110},
        // Halves of odd slack truncate.
        {400, 200, Rect(0, 0, 100, 101), kPlAlignVCenter, 0, 25, 100, 75},
    };
    for (const Row& row : rows) {
        PictureHolder picture = Sized(row.w, row.h);
        CPlIntRect out;
        picture->FitRect(out, row.destination, row.flags);
        SCOPED_TRACE(testing::Message() << row.w << "x" << row.h << " flags " << row.flags);
        ExpectRect(out, row.l, row.t, row.r, row.b);
    }
}

TEST(PicBufTest, CropRectToAspectCutsSidesOrTopAndBottom)
{
    struct Row {
        int w, h;
        CPlIntRect destination;
        int wanted;
        int flags;
        int l, t, r, b;
    } rows[] = {
        {400, 200, Rect(0, 0, 50, 50), 0, 0, 0, 0, 200, 200},
        {400, 200, Rect(0, 0, 50, 50), 0, kPlAlignHCenter, 100, 0, 300, 200},
        {400, 200, Rect(0, 0, 50, 50), 0, kPlAlignRight, 200, 0, 400, 200},
        {400, 200, Rect(0, 0, 50, 50), 100, 0, 0, 0, 100, 100},
        // A wanted width whose height does not fit takes the whole height instead.
        {400, 200, Rect(0, 0, 10, 40), 100, 0, 0, 0, 50, 200},
        // A tall picture for a wide destination loses top and bottom.
        {200, 400, Rect(0, 0, 100, 50), 0, kPlAlignVCenter, 0, 150, 200, 250},
        {200, 400, Rect(0, 0, 100, 50), 0, kPlAlignBottom, 0, 300, 200, 400},
        // A wanted width beyond the picture is ignored.
        {400, 200, Rect(0, 0, 50, 50), 500, 0, 0, 0, 200, 200},
    };
    for (const Row& row : rows) {
        PictureHolder picture = Sized(row.w, row.h);
        CPlIntRect out;
        picture->CropRectToAspect(out, row.destination, row.wanted, row.flags);
        SCOPED_TRACE(testing::Message() << row.w << "x" << row.h << " wanted " << row.wanted);
        ExpectRect(out, row.l, row.t, row.r, row.b);
    }
}

TEST(PicBufTest, RectangleOperationsOfAnEmptyDestinationStayDefined)
{
    PictureHolder picture = Sized(40, 20);
    CPlIntRect out;
    picture->CropRectToAspect(out, Rect(0, 0, 0, 10), 0, 0);
    ExpectRect(out, 0, 0, 40, 20);
    picture->FitRect(out, Rect(5, 5, 5, 5), 0);
    ExpectRect(out, 5, 5, 5, 5);
}

TEST(PicBufTest, FilterTapsFollowTheSizeRatio)
{
    EXPECT_EQ(FilterTapCount(0.5), 2);  // enlarging: linear
    EXPECT_EQ(FilterTapCount(1.0), 3);  // same width
    EXPECT_EQ(FilterTapCount(2.0), 4);  // half width
    EXPECT_EQ(FilterTapCount(3.7), 5);
}

TEST(PicBufTest, TwoTapWeightsAreTheFractionAndItsComplement)
{
    CPlFilterItem item;
    BuildFilterItem(item, 10.25, 2, 100, 3);
    ASSERT_EQ(item.count, 2);
    EXPECT_EQ(item.weights[0], 16384);
    EXPECT_EQ(item.weights[1], 49152);
    EXPECT_EQ(item.offsets[0], 9 * 3);
    EXPECT_EQ(item.offsets[1], 10 * 3);
}

TEST(PicBufTest, NormalisedWeightsAddUpToOneAndTapsStayInside)
{
    for (int taps : {3, 4, 5, 9}) {
        for (double position : {0.0, 0.3, 0.5, 7.75, 19.9}) {
            CPlFilterItem item;
            BuildFilterItem(item, position, taps, 20, 4);
            int sum = 0;
            for (int j = 0; j < taps; ++j) {
                EXPECT_GE(item.weights[j], 0);
                EXPECT_GE(item.offsets[j], 0);
                EXPECT_LE(item.offsets[j], 19 * 4);
                sum += item.weights[j];
            }
            EXPECT_EQ(sum, 65536) << taps << " taps at " << position;
        }
    }
}

TEST(PicBufTest, TentWeightIsZeroOutsideItsBase)
{
    EXPECT_DOUBLE_EQ(TentWeight(1.0, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(TentWeight(0.5, 1.0), 0.25);
    EXPECT_DOUBLE_EQ(TentWeight(2.5, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(TentWeight(-1.0, 1.0), 0.0);
}

TEST(PicBufTest, ResampleKeepsAFlatColourAndAveragesStripes)
{
    PictureHolder flat(SolidPicture(64, 48, false, 0x204080));
    PictureHolder small(CreatePicBuf());
    small->Allocate(16, 12);
    small->ResampleFrom(*flat, 0, 0, 64, 48);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t* pixel = small->Pixels() + y * small->RowLength() + x * 3;
            ASSERT_EQ(pixel[0], 0x20);  // blue
            ASSERT_EQ(pixel[1], 0x40);
            ASSERT_EQ(pixel[2], 0x80);  // red
        }
    }

    // Black and white columns halved in width come out grey.
    PictureHolder stripes(SolidPicture(32, 8, false, 0x000000));
    for (int x = 0; x < 32; x += 2)
        stripes->FillRect(x, 0, 1, 8, 0xFFFFFF, 255);
    PictureHolder half(CreatePicBuf());
    half->Allocate(16, 8);
    half->ResampleFrom(*stripes, 0, 0, 32, 8);
    for (int x = 2; x < 14; ++x) {
        EXPECT_GT(Blue(*half, x, 4), 90) << x;
        EXPECT_LT(Blue(*half, x, 4), 165) << x;
    }
}

TEST(PicBufTest, ResampleOfAPartUsesOnlyThatPart)
{
    // Left half red, right half blue; resampling the right half gives blue only.
    PictureHolder source(SolidPicture(40, 10, true, 0x0000FF, 255));
    source->FillRect(20, 0, 20, 10, 0xFF0000, 128);
    PictureHolder target(CreatePicBuf());
    target->SetAlpha(true);
    target->Allocate(5, 5);
    target->ResampleFrom(*source, 24, 0, 16, 10);
    for (int x = 0; x < 5; ++x) {
        const uint8_t* pixel = target->Pixels() + 2 * target->RowLength() + x * 4;
        EXPECT_EQ(pixel[0], 0xFF);
        EXPECT_EQ(pixel[2], 0x00);
        EXPECT_EQ(pixel[3], 128);
    }
}

TEST(PicBufTest, PointSamplingPicksPixelCentresAndRepeatsRows)
{
    // A 4 × 2 source of distinct blues, scaled to 2 × 4.
    PictureHolder source(SolidPicture(4, 2, false, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source->FillRect(x, y, 1, 1, uint32_t(10 * (y * 4 + x + 1)) << 16, 255);
    PictureHolder target(CreatePicBuf());
    target->Allocate(2, 4);
    target->ScaleFrom(*source);
    int expected[4][2] = {{20, 40}, {20, 40}, {60, 80}, {60, 80}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Blue(*target, x, y), expected[y][x]) << x << "," << y;
}

TEST(PicBufTest, ScalingANarrowPictureWithoutAlphaUsesThreeBytesPerPixel)
{
    PictureHolder source(SolidPicture(2, 1, false, 0));
    source->FillRect(0, 0, 1, 1, 0x030201, 255);
    source->FillRect(1, 0, 1, 1, 0x060504, 255);
    ASSERT_EQ(source->RowLength(), 8);
    PictureHolder target(CreatePicBuf());
    target->Allocate(4, 1);
    target->ScaleFrom(*source);
    const uint8_t expected[12] = {3, 2, 1, 3, 2, 1, 6, 5, 4, 6, 5, 4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(target->Pixels()[i], expected[i]) << i;
}

TEST(PicBufTest, CopyRectNeedsTheSamePixelFormat)
{
    PictureHolder source(SolidPicture(4, 4, false, 0x0000FF));
    PictureHolder same(SolidPicture(4, 4, false, 0xFFFFFF));
    PictureHolder other(SolidPicture(4, 4, true, 0xFFFFFF));
    same->CopyRect(1, 1, *source, 0, 0, 2, 2);
    other->CopyRect(1, 1, *source, 0, 0, 2, 2);
    EXPECT_EQ(same->Pixels()[same->RowLength() + 3 + 2], 0xFF);  // red copied
    EXPECT_EQ(same->Pixels()[same->RowLength() + 3 + 0], 0x00);
    EXPECT_EQ(same->Pixels()[0], 0xFF);  // outside the block: untouched
    EXPECT_EQ(other->Pixels()[other->RowLength() + 4 + 0], 0xFF);  // nothing copied
}

// A colour hook that turns every picture colour into pure green.
class GreenHook : public IPlAppHelperCallback {
public:
    bool Hook8(uint8_t& red, uint8_t& green, uint8_t& blue) override
    {
        red = 0;
        green = 255;
        blue = 0;
        return true;
    }
};

TEST(PicBufTest, FillRectPassesItsColourThroughTheColourHook)
{
    GreenHook hook;
    SetAppHelperCallback(&hook);
    PictureHolder picture(SolidPicture(2, 2, true, 0x0000FF, 77));
    SetAppHelperCallback(nullptr);
    const uint8_t* pixel = picture->Pixels();
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 77);
}

TEST(PicBufTest, ReleaseCountsHoldersAndLeavesTheRepositoryAlone)
{
    size_t entries = CPlPicRepos::Instance().Items().size();
    CPlPicBuf* picture = CreatePicBuf();
    EXPECT_EQ(picture->RefCount(), 1);
    EXPECT_EQ(picture->AddRef(), 2);
    EXPECT_EQ(picture->Release(), 1);
    EXPECT_EQ(picture->Release(), 0);  // deleted; the sanitizer sees any later use
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), entries);
}

TEST(PicBufTest, AViewSharesPixelsWithoutOwningThem)
{
    PictureHolder source(SolidPicture(10, 10, false, 0x000000));
    source->FillRect(3, 4, 1, 1, 0xFF0000, 255);
    CPlPicBuf* view = CreatePicBuf();
    view->ShareView(*source, 3, 4, 2, 2);
    EXPECT_EQ(view->Width(), 2);
    EXPECT_EQ(view->RowLength(), source->RowLength());
    EXPECT_EQ(view->Pixels()[0], 0xFF);
    view->DetachPixels();
    view->Release();
    EXPECT_EQ(source->Pixels()[4 * source->RowLength() + 9], 0xFF);
}

}  // namespace
