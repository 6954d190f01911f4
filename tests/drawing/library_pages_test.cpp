#include "drawing/library_pages.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "drawing/drawing_context.h"
#include "drawing/pic_repos.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/drawing/fake_symbol_part.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::Canvas;
using mirvale_test::CFakeDrawingServices;
using mirvale_test::CFakeSymbolPart;
using mirvale_test::PictureHolder;
using mirvale_test::ScratchFolder;
using mirvale_test::SolidPicture;
using mirvale_test::WidePath;

std::string Utf8(const CPlStringW& text)
{
    return std::string(WideToUtf8(text).c_str());
}

TEST(LibraryPageTest, BuiltInPagesHaveFixedKeysAndEnglishNames)
{
    struct Row {
        int32_t type;
        const char* key;
        const char* name;
    };
    const Row rows[] = {
        {0, "UserDef", "User Library"},
        {1, "Basic", "Basic Objects"},
        {2, "Doors", "Doors and Windows"},
        {3, "Cabinets", "Cabinets"},
        {4, "Chairs", "Chairs"},
        {5, "Tables", "Tables"},
        {6, "Bathroom", "Bathroom"},
        {7, "Bedroom", "Bedroom"},
        {8, "Kitchen", "Kitchen"},
        {9, "Accessories", "Accessories"},
        {10, "Stairs", "Stairs"},
        {11, "Garden", "Garden"},
        {12, "Other", "Other"},
        {13, "Shapes3D", "Additional 3D Shapes"},
        {14, "UserDef", "User Library"},  // unknown types read as the user library
        {-1, "UserDef", "User Library"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        CPlLibraryPage page(row.type);
        EXPECT_EQ(Utf8(page.GetKey()), row.key);
        EXPECT_EQ(Utf8(page.GetName()), row.name);
        EXPECT_TRUE(page.Name.empty());
        EXPECT_FALSE(page.OnDemand);
        EXPECT_TRUE(page.Second);
    }
}

TEST(LibraryPageTest, RenamedBuiltInPageBecomesUserNamed)
{
    CPlLibraryPage page(kPlLibraryPageKitchen);
    page.SetName(u"Meine Küche");
    EXPECT_EQ(page.Type, kPlLibraryPageNamed);
    EXPECT_EQ(page.GetKey(), CPlStringW(u"Meine Küche"));
    EXPECT_EQ(page.GetName(), CPlStringW(u"Meine Küche"));

    CPlLibraryPage made = CPlLibraryPage::FromName(u"Lamps", true);
    EXPECT_EQ(made.Type, kPlLibraryPageNamed);
    EXPECT_TRUE(made.OnDemand);
    EXPECT_TRUE(made.Second);
    EXPECT_EQ(made.GetKey(), CPlStringW(u"Lamps"));
    // Both flags travel with copies.
    std::vector<CPlLibraryPage> pages{made, CPlLibraryPage(3)};
    std::swap(pages[0], pages[1]);
    EXPECT_TRUE(pages[1].OnDemand);
    EXPECT_FALSE(pages[0].OnDemand);
}

TEST(LibraryPageTest, DisplayNamesComeFromTheLanguageLibrarySection)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    folder.Write(
        "a_pages.lng",
        "[Main]\nEncoding=utf-8\nLanguage=Pages\nLanguageID=0x407;de\n\n[Library]\nItem6=Schlafzimmer\nItem1=\n");
    folder.Write("b_plain.lng", "[Main]\nEncoding=utf-8\nLanguage=Plain\nLanguageID=0x408;el\n");
    CPlLocalize* loc = CPlLocalize::GetInstance();
    unsigned first = static_cast<unsigned>(loc->Catalogue().size());
    ASSERT_TRUE(loc->Init(WidePath(folder.Path())));
    ASSERT_TRUE(loc->SetLanguage(first));
    EXPECT_EQ(Utf8(CPlLibraryPage(kPlLibraryPageBedroom).GetName()), "Schlafzimmer");
    EXPECT_EQ(Utf8(CPlLibraryPage(kPlLibraryPageBedroom).GetKey()), "Bedroom");
    // An empty item keeps the English default.
    EXPECT_EQ(Utf8(LibraryPageDisplayName(0)), "User Library");
    // A language without the section gives the English names back.
    ASSERT_TRUE(loc->SetLanguage(first + 1));
    EXPECT_EQ(Utf8(LibraryPageDisplayName(kPlLibraryPageBedroom)), "Bedroom");
}

TEST(Library3DImageTest, CellsAreWholeSquaresRowByRow)
{
    PictureHolder picture(SolidPicture(300, 130, true, 0x112233));
    CPlLibrary3DImage strip(u"library.png", picture.get());
    EXPECT_EQ(strip.Columns, 5);
    EXPECT_EQ(strip.CellCount, 10);
    struct Row {
        int k;
        bool ok;
        int row;
        int column;
    };
    const Row rows[] = {{1, true, 0, 0},  {5, true, 0, 4},   {6, true, 1, 0},  {10, true, 1, 4},
                        {0, false, 0, 0}, {11, false, 0, 0}, {-3, false, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.k);
        int r = -1;
        int c = -1;
        EXPECT_EQ(strip.CellPosition(row.k, r, c), row.ok);
        if (row.ok) {
            EXPECT_EQ(r, row.row);
            EXPECT_EQ(c, row.column);
        }
    }
    CPlLibrary3DImage none(u"missing.png", nullptr);
    EXPECT_EQ(none.CellCount, 0);
}

TEST(Library3DImageTest, DrawCellShowsThatCellAndKeepsTheStripPixels)
{
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "alpha" : "no alpha");
        // Each 56-pixel cell of a 3 × 2 strip in its own colour.
        PictureHolder picture(SolidPicture(170, 120, alpha, 0x000000));
        for (int k = 0; k < 6; ++k)
            picture->FillRect((k % 3) * 56, (k / 3) * 56, 56, 56, 0x000010u * static_cast<uint32_t>(k + 1), 255);
        CPlLibrary3DImage strip(u"strip.png", picture.get());
        ASSERT_EQ(strip.CellCount, 6);
        Canvas canvas(56, 56);
        {
            std::unique_ptr<CPlDC> dc(CPlDC::Create(canvas.hdc.get(), false, false));
            EXPECT_TRUE(strip.DrawCell(*dc, 5, 0, 0, 56, 56));
            EXPECT_FALSE(strip.DrawCell(*dc, 7, 0, 0, 56, 56));
        }
        QImage& image = canvas.Done();
        // Cell 5: row 1, column 1, red 0x50.
        EXPECT_EQ(qRed(image.pixel(0, 0)), 0x50);
        EXPECT_EQ(qRed(image.pixel(55, 55)), 0x50);
        EXPECT_NE(picture->Pixels(), nullptr);
        EXPECT_EQ(picture->RefCount(), 1);
    }
}

TEST(Library3DImageTest, LoadLibraryImageKeepsTheAlphaChannel)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string path = folder / "library.png";
    QImage image(112, 56, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 128));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    PictureHolder picture(LoadLibraryImage(WidePath(path)));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->HasAlpha());
    EXPECT_EQ(CPlLibrary3DImage(WidePath(path), picture.get()).CellCount, 2);
    EXPECT_EQ(LoadLibraryImage(WidePath(folder / "none.png")), nullptr);
}

TEST(LibraryCaptionTest, LibraryNameReplacesTheCaptionOfBuiltInObjects)
{
    CFakeDrawingServices services;
    services.namedId = 24;
    services.name = u"Double bed";
    struct Row {
        int32_t id;
        uint32_t pages;
        const char16_t* caption;
    };
    const Row rows[] = {
        {24, 1u << 7, u"Double bed"},
        {24, kPlUserNamedPageOnly | 1u, u"Double bed"},
        {24, kPlUserNamedPageOnly, u"mine"},  // on a user-named page only
        {0, 1u << 7, u"mine"},  // no library object
        {23, 1u << 7, u"mine"},  // no name for that id
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CFakeSymbolPart part;
        part.LibObjID = row.id;
        part.PageTypes = row.pages;
        part.Caption = u"mine";
        SetPartCaptionFromLibrary(part);
        EXPECT_EQ(part.Caption, CPlStringW(row.caption));
    }
}

}  // namespace
