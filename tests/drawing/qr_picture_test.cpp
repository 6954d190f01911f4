#include "drawing/qr_picture.h"

#include <gtest/gtest.h>

#include "platform/qr_encode.h"
#include "tests/drawing/drawing_test_support.h"

namespace {

using mirvale_test::PictureHolder;

// Whether the module at (mx, my) of a picture with the standard margin and scale is dark,
// checking that all its pixels agree.
bool DarkModule(const CPlPicBuf& picture, int mx, int my)
{
    const int left = (mx + kPlQrMarginModules) * kPlQrModulePixels;
    const int top = (my + kPlQrMarginModules) * kPlQrModulePixels;
    const uint8_t* first = picture.Pixels() + top * picture.RowLength() + left * 3;
    for (int y = 0; y < kPlQrModulePixels; ++y) {
        for (int x = 0; x < kPlQrModulePixels; ++x) {
            const uint8_t* pixel = picture.Pixels() + (top + y) * picture.RowLength() + (left + x) * 3;
            EXPECT_EQ(pixel[0], first[0]);
            EXPECT_TRUE(pixel[0] == 0 || pixel[0] == 255);
        }
    }
    return first[0] == 0;
}

// The three finder patterns: a dark 7 × 7 ring, a light ring inside it and a dark 3 × 3 core.
void ExpectFinder(const CPlPicBuf& picture, int originX, int originY)
{
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(DarkModule(picture, originX + x, originY + y), ring || core) << x << "," << y;
        }
    }
}

TEST(QrPicture, TextBecomesABlackOnWhiteCodeWithAQuietZone)
{
    if (!platform::SystemQrEncoder().IsAvailable())
        GTEST_SKIP() << "libqrencode is not installed";
    PictureHolder picture(MakeQrPicture(u"https://mirvale.example/plan?id=42"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->HasAlpha());
    EXPECT_EQ(picture->RefCount(), 1);
    ASSERT_EQ(picture->Width(), picture->Height());
    const int modules = picture->Width() / kPlQrModulePixels - 2 * kPlQrMarginModules;
    EXPECT_EQ(picture->Width() % kPlQrModulePixels, 0);
    EXPECT_EQ((modules - 21) % 4, 0) << modules;  // sizes of the QR versions: 21, 25, 29, ...
    ExpectFinder(*picture, 0, 0);
    ExpectFinder(*picture, modules - 7, 0);
    ExpectFinder(*picture, 0, modules - 7);
    // The quiet zone is white all round.
    for (int i = 0; i < picture->Width(); ++i) {
        EXPECT_EQ(picture->Pixels()[i * 3], 255);
        EXPECT_EQ(picture->Pixels()[(picture->Height() - 1) * picture->RowLength() + i * 3], 255);
    }
}

TEST(QrPicture, TextsThatMakeNoCodeGiveNoPicture)
{
    EXPECT_EQ(MakeQrPicture(CPlStringW()), nullptr);
    // Beyond the largest code's capacity.
    EXPECT_EQ(MakeQrPicture(CPlStringW(std::u16string(5000, u'x'))), nullptr);
}

TEST(QrEncoder, MissingLibraryMeansNoCodeAndIsLookedForOnce)
{
    platform::QrEncoder encoder("libmirvale-no-such-qr-library.so");
    platform::QrMatrix matrix;
    EXPECT_FALSE(encoder.Encode("text", matrix));
    EXPECT_FALSE(encoder.Encode("text", matrix));
    EXPECT_FALSE(encoder.IsAvailable());
    EXPECT_EQ(encoder.LoadAttempts(), 1);
    EXPECT_EQ(matrix.size, 0);
}

}  // namespace
