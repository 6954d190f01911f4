#include <QImage>
#include <gtest/gtest.h>

#include "drawing/gdiplus_dc.h"
#include "drawing/pic_buf.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::PictureHolder;
using mirvale_test::ScratchFolder;
using mirvale_test::SolidPicture;
using mirvale_test::WidePath;

const std::string kData = MIRVALE_TEST_DATA_DIR "/drawing/";

PictureHolder Load(const std::string& path, bool small, bool keepAlpha)
{
    PictureHolder picture(CreatePicBuf());
    if (!picture->LoadFromFile(WidePath(path).CStr(), small, keepAlpha))
        return PictureHolder();
    return picture;
}

std::string SaveImage(const ScratchFolder& folder, const std::string& name, const QImage& image)
{
    std::string path = folder / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

QImage Filled(int width, int height, QImage::Format format, QColor colour)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

TEST(ImageFileTest, LargeImagesAreLimitedOnTheirLongerSide)
{
    ScratchFolder folder;
    struct Row {
        int width, height;
        bool small;
        int outWidth, outHeight;
    } rows[] = {
        {600, 300, true, 512, 256},  {300, 3000, false, 200, 2000}, {1, 5000, false, 1, 2000},
        {600, 300, false, 600, 300}, {5000, 3, true, 512, 1},
    };
    for (const Row& row : rows) {
        std::string path = SaveImage(folder, "big.png", Filled(row.width, row.height, QImage::Format_RGB32, Qt::red));
        PictureHolder picture = Load(path, row.small, false);
        ASSERT_TRUE(picture) << row.width << "x" << row.height;
        EXPECT_EQ(picture->Width(), row.outWidth) << row.width << "x" << row.height;
        EXPECT_EQ(picture->Height(), row.outHeight) << row.width << "x" << row.height;
        EXPECT_EQ(picture->RowLength(), CPlPicBuf::RowLengthFor(row.outWidth, false));
        // Point sampling keeps the colour: blue, green, red.
        const uint8_t* last =
            picture->Pixels() + (picture->Height() - 1) * picture->RowLength() + (picture->Width() - 1) * 3;
        EXPECT_EQ(last[0], 0);
        EXPECT_EQ(last[2], 255);
    }
}

TEST(ImageFileTest, AlphaIsKeptOnlyWhenAskedAndPresent)
{
    ScratchFolder folder;
    std::string withAlpha = SaveImage(folder, "alpha.png", Filled(3, 2, QImage::Format_ARGB32, QColor(0, 0, 255, 100)));
    std::string opaque = SaveImage(folder, "opaque.png", Filled(3, 2, QImage::Format_RGB32, QColor(0, 0, 255)));

    PictureHolder kept = Load(withAlpha, false, true);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->HasAlpha());
    EXPECT_EQ(kept->BytesPerPixel(), 4);
    EXPECT_EQ(kept->RowLength(), 12);
    EXPECT_EQ(kept->Pixels()[0], 255);  // blue
    EXPECT_EQ(kept->Pixels()[3], 100);  // alpha, not premultiplied

    PictureHolder dropped = Load(withAlpha, false, false);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->HasAlpha());
    EXPECT_EQ(dropped->RowLength(), 12);  // 3 × 3 padded to 12

    PictureHolder noAlpha = Load(opaque, false, true);
    ASSERT_TRUE(noAlpha);
    EXPECT_FALSE(noAlpha->HasAlpha());
}

TEST(ImageFileTest, GifWithATransparentPaletteEntryKeepsAlpha)
{
    PictureHolder picture = Load(kData + "transparent.gif", false, true);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->HasAlpha());
    ASSERT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Pixels()[2], 255);  // (0, 0) red, opaque
    EXPECT_EQ(picture->Pixels()[3], 255);
    EXPECT_EQ(picture->Pixels()[4 + 3], 0);  // (1, 0) transparent
}

TEST(ImageFileTest, AHeaderOfSixtyThousandSquaredIsRefusedBeforeDecoding)
{
    PictureHolder picture(CreatePicBuf());
    EXPECT_FALSE(picture->LoadFromFile(mirvale_test::WidePath(kData + "huge_header.png").CStr(), false, true));
    EXPECT_EQ(picture->Pixels(), nullptr);
    EXPECT_EQ(picture->Width(), 0);
}

TEST(ImageFileTest, UnreadableFilesAndFilledPicturesFail)
{
    ScratchFolder folder;
    std::string garbage = folder.Write("garbage.png", "not an image at all");
    std::string empty = folder.Write("empty.png", "");
    EXPECT_FALSE(Load(garbage, false, false));
    EXPECT_FALSE(Load(empty, false, false));
    EXPECT_FALSE(Load(folder / "missing.png", false, false));

    std::string good = SaveImage(folder, "good.png", Filled(2, 2, QImage::Format_RGB32, Qt::green));
    PictureHolder filled(SolidPicture(4, 4, false, 0));
    EXPECT_FALSE(filled->LoadFromFile(WidePath(good).CStr(), false, false));
    EXPECT_EQ(filled->Width(), 4);
}

TEST(ImageFileTest, PixelFormatsConvertByTheTable)
{
    struct Row {
        QImage image;
        bool keepAlpha;
        bool alpha;
        uint8_t blue, green, red;
    };
    QImage rgb565(1, 1, QImage::Format_RGB16);
    reinterpret_cast<uint16_t*>(rgb565.scanLine(0))[0] = 0xF800;
    QImage rgb555(1, 1, QImage::Format_RGB555);
    reinterpret_cast<uint16_t*>(rgb555.scanLine(0))[0] = 0x03E0;
    QImage grey16(1, 1, QImage::Format_Grayscale16);
    reinterpret_cast<uint16_t*>(grey16.scanLine(0))[0] = 0xAB12;
    QImage wide = Filled(1, 1, QImage::Format_RGBA64, QColor(0x12, 0x34, 0x56, 0x80));
    QImage rgb888 = Filled(1, 1, QImage::Format_RGB888, QColor(1, 2, 3));
    QImage palette(1, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(10, 20, 30, 40)});
    palette.fill(0);
    Row rows[] = {
        {rgb565, false, false, 0, 0, 248},
        {rgb555, false, false, 0, 248, 0},
        {grey16, false, false, 0xAB, 0xAB, 0xAB},
        {wide, true, false, 0x56, 0x34, 0x12},  // 16-bit channels: alpha dropped
        {rgb888, false, false, 3, 2, 1},
        {palette, true, true, 30, 20, 10},
        {palette, false, false, 30, 20, 10},
    };
    for (const Row& row : rows) {
        PictureHolder picture(CreatePicBuf());
        ASSERT_TRUE(CPlGdiPlusDC::ImageToPicture(row.image, row.keepAlpha, picture.get())) << row.image.format();
        SCOPED_TRACE(testing::Message() << "format " << row.image.format());
        EXPECT_EQ(picture->HasAlpha(), row.alpha);
        EXPECT_EQ(picture->Pixels()[0], row.blue);
        EXPECT_EQ(picture->Pixels()[1], row.green);
        EXPECT_EQ(picture->Pixels()[2], row.red);
        if (row.alpha) {
            EXPECT_EQ(picture->Pixels()[3], 40);
        }
    }
}

TEST(ImageFileTest, OneBitAndPremultipliedImagesAreNotRead)
{
    for (QImage::Format format : {QImage::Format_Mono, QImage::Format_ARGB32_Premultiplied}) {
        QImage image(4, 4, format);
        image.fill(0);
        PictureHolder picture(CreatePicBuf());
        EXPECT_FALSE(CPlGdiPlusDC::ImageToPicture(image, true, picture.get())) << format;
        EXPECT_EQ(picture->Pixels(), nullptr);
    }
}

TEST(ImageFileTest, PaletteIndexBeyondTheTableReadsBlack)
{
    QImage image(2, 1, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255)});
    image.scanLine(0)[0] = 0;
    image.scanLine(0)[1] = 200;
    PictureHolder picture(CreatePicBuf());
    ASSERT_TRUE(CPlGdiPlusDC::ImageToPicture(image, false, picture.get()));
    EXPECT_EQ(picture->Pixels()[0], 255);
    EXPECT_EQ(picture->Pixels()[3], 0);
    EXPECT_EQ(picture->Pixels()[5], 0);
}

TEST(ImageFileTest, SavedPngReadsBackTheSamePixels)
{
    ScratchFolder folder;
    for (bool alpha : {false, true}) {
        PictureHolder picture(SolidPicture(5, 3, alpha, 0x336699, 77));
        picture->FillRect(4, 2, 1, 1, 0xABCDEF, 200);
        std::string path = folder / (alpha ? "a.png" : "b.png");
        ASSERT_TRUE(picture->SavePng(WidePath(path).CStr()));
        PictureHolder back = Load(path, false, true);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->HasAlpha(), alpha);
        ASSERT_EQ(back->Width(), 5);
        ASSERT_EQ(back->Height(), 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(0,
                      memcmp(back->Pixels() + y * back->RowLength(), picture->Pixels() + y * picture->RowLength(),
                             size_t(5) * picture->BytesPerPixel()))
                << "row " << y;
    }
}

TEST(ImageFileTest, SavingFailsWithoutPixelsOrAWritableFile)
{
    ScratchFolder folder;
    PictureHolder empty(CreatePicBuf());
    EXPECT_FALSE(empty->SavePng(WidePath(folder / "x.png").CStr()));
    PictureHolder picture(SolidPicture(2, 2, false, 0));
    EXPECT_FALSE(picture->SavePng(WidePath(folder / "no/such/folder.png").CStr()));
    int id = -1;
    EXPECT_EQ(CPlGdiPlusDC::FindEncoderClsid(u"image/png", id), 0);
    EXPECT_EQ(CPlGdiPlusDC::FindEncoderClsid(u"image/PNG", id), -1);
}

TEST(ImageFileTest, ImageDataInMemoryReadsLikeAFile)
{
    std::string bytes = mirvale_test::ReadBytes(kData + "transparent.gif");
    PictureHolder picture(CreatePicBuf());
    int width = 0, height = 0, rowLength = 0;
    ASSERT_TRUE(CPlGdiPlusDC::LoadImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, false,
                                            picture.get(), width, height, rowLength));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(rowLength, 8);
}

}  // namespace
