#include <gtest/gtest.h>

#include <QImage>

#include "core/application_core.h"
#include "drawing/device_context.h"
#include "drawing/library_pages.h"
#include "drawing/pic_buf.h"
#include "drawing/plan_symbols.h"
#include "tests/core/core_test_support.h"
#include "tests/drawing/recording_dc.h"

using namespace mirvale_test;

namespace {

using ShippedLibraryTest = CoreTest;

TEST_F(ShippedLibraryTest, EveryObjectOfTheProgramsLibraryDrawsAndEveryBuiltInPageHasObjects)
{
    CPlUserLibrary library;
    library.Load(GetProgramFolder() + u"Library.mvl", kPlLibLoadBuiltIn);
    ASSERT_GT(library.GetPartCount(), 0);
    uint32_t pages = 0;
    for (CPlPart& part : library.Parts) {
        EXPECT_FALSE(part.Caption.IsEmpty());
        pages |= part.LibraryPageTypes;
        if (part.LibObjID <= 0)
            continue;
        CPlRecordingDC dc;
        EXPECT_TRUE(DrawLibraryPartPlan(part, dc, part.LibObjID, 0, 0, 1.0, 0))
            << Narrow(part.Caption) << " " << part.LibObjID;
    }
    for (int type = kPlLibraryPageBasic; type <= kPlLibraryPageShapes3D; ++type)
        EXPECT_NE(pages & (1u << type), 0u) << "page " << type;
}

TEST_F(ShippedLibraryTest, EveryObjectOfTheProgramsLibraryHasACellOfTheShippedStrip)
{
    CPlUserLibrary library;
    library.Load(GetProgramFolder() + u"Library.mvl", kPlLibLoadBuiltIn);
    CPlPicBuf* picture = LoadLibraryImage(GetProgramFolder() + u"library.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width() % 56, 0);
    EXPECT_EQ(picture->Height() % 56, 0);
    const CPlLibrary3DImage strip(GetProgramFolder() + u"library.png", picture);
    const QImage shipped = QImage(QString::fromStdString(Narrow(GetProgramFolder() + u"library.png")))
                               .convertToFormat(QImage::Format_RGB32);
    std::vector<int> owners(static_cast<size_t>(strip.CellCount) + 1, 0);
    for (const CPlPart& part : library.Parts) {
        int row = 0;
        int column = 0;
        EXPECT_TRUE(part.Lib3DImgPng.IsEmpty()) << Narrow(part.Caption);
        ASSERT_TRUE(strip.CellPosition(part.Lib3DImgIdx, row, column)) << Narrow(part.Caption);
        ++owners[part.Lib3DImgIdx];

        // The cell still shows the object as the panel draws it without pictures.
        QImage drawn(56, 56, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            CPlDeviceContext device(&drawn);
            std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
            core->DrawLibraryObjectPreview(*dc, part, false, 0, 0, 56, 56);
        }
        const QImage cell = shipped.copy(column * 56, row * 56, 56, 56);
        int differing = 0;
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 56; ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = cell.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 48)
                    ++differing;
            }
        }
        EXPECT_LT(differing, 56 * 56 / 20) << Narrow(part.Caption);
    }
    for (size_t cell = 1; cell < owners.size() && cell <= library.Parts.size(); ++cell)
        EXPECT_EQ(owners[cell], 1) << "cell " << cell;
    picture->Release();
}

}  // namespace
