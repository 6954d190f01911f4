// The shopping cart over a project and a catalogue of the process-wide texture library,
// offscreen.

#include "dialogs/shopping_cart_form.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include <filesystem>

#include "document/length_units.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "libraries/texture_library.h"
#include "objects/part_types.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

class ShoppingCartTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        m_savedFolder = GetProgramFolder();
        SetProgramFolder(Wide(root / "prog/"));
        fs::create_directories(root / "prog");
        SetTextureLibraryProject(&core->m_project);
        CPlTextureLibrary& library = *GetTextureLibrary();
        library.Build();
        // A user page first: its items are no catalogue items.
        CPlTextureLibPage user(false);
        user.Name = u"Mine";
        user.Items.push_back(Item(u"Own", u"own.jpg", u""));
        CPlTextureLibPage tiles(true);
        tiles.Name = u"Tiles Co";
        tiles.Items.push_back(Item(u"beige", u"beige.jpg", u"http://tiles.example/beige"));
        tiles.Items.push_back(Item(u"Azure", u"azure.jpg", u""));
        CPlTextureLibPage floors(true);
        floors.Name = u"Floors";
        CPlTextureLibPage oak(true);
        oak.Name = u"Oak";
        oak.Items.push_back(Item(u"Oak plank", u"oak.jpg", u""));
        floors.SubPages.push_back(oak);
        library.Pages.push_back(user);
        library.Pages.push_back(tiles);
        library.Pages.push_back(floors);
        form = std::make_unique<TFormShoppingCart>(*core);
    }
    void TearDown() override
    {
        form.reset();
        // The other tests read the shipped data again.
        SetProgramFolder(m_savedFolder);
        GetTextureLibrary()->Build();
        SetTextureLibraryProject(nullptr);
        CoreTest::TearDown();
    }
    CPlStringW m_savedFolder;
    static CPlTextureLibItem Item(const char16_t* name, const char16_t* file, const char16_t* link)
    {
        CPlTextureLibItem item;
        item.Name = name;
        item.Appearance.texture = Texture(file);
        item.Link = link;
        return item;
    }
    static CPlStringW Texture(const char16_t* file) { return u"/textures/" + CPlStringW(file); }

    // A floor with one room of width x depth inside its walls, its floor in the texture.
    CPlFloor& RoomFloor(CPlFloor& floor, double width, double depth, const char16_t* file)
    {
        floor.RoomWalls.MakeRectangle(width, depth, 10, 250);
        floor.FloorAppear.texture = Texture(file);
        return floor;
    }
    int AddTextured(EPlPartType type, int library, const char16_t* file, bool tiled = false)
    {
        const int index = AddObject(type, 0, 0, 100, 50);
        CPlPart& part = Floor().Parts[index];
        part.LibObjID = library;
        part.ZHeight = 20;
        part.AppearFill.texture = Texture(file);
        part.AppearFill.tiles = tiled ? 1 : 0;
        return index;
    }

    std::unique_ptr<TFormShoppingCart> form;
};

TEST_F(ShoppingCartTest, FloorsWithOneCatalogueTextureMakeOneRowWithTheSummedArea)
{
    RoomFloor(Floor(), 500, 250, u"beige.jpg");
    RoomFloor(*core->m_project.AddFloor(), 300, 250, u"beige.jpg");
    form->Fill();
    ASSERT_EQ(form->RowCount(), 1);
    EXPECT_TRUE(form->Entry(0).hasArea);
    EXPECT_NEAR(form->Entry(0).area, 20, 1e-9);
    EXPECT_EQ(form->Entry(0).count, 2);
    EXPECT_EQ(Narrow(form->RowCaption(0)), "beige");
    EXPECT_EQ(Narrow(form->QuantityText(0)), "20 m²");
}

TEST_F(ShoppingCartTest, QuantityIsTheAreaInTheStatisticsUnitOrTheCount)
{
    struct Case {
        const char* name;
        const char* unit;
        double width, depth;
        int pictures;
        bool roomTextured;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"a room of 400 x 300 cm", "cm", 400, 300, 0, true, "12 m²"},
        {"a room of 4000 x 3000 mm", "mm", 4000, 3000, 0, true, "12 m²"},
        {"a picture object", "cm", 400, 300, 1, false, "1×"},
        {"two picture objects", "cm", 400, 300, 2, false, "2×"},
        {"pictures first, then a room", "cm", 400, 300, 2, true, "3×"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core->ResetProject();
        core->m_project.SetUnitName(c.unit);
        for (int i = 0; i < c.pictures; ++i)
            AddTextured(EPlPartType::Polygon, 93, u"azure.jpg");
        // The room on the floor above: its use comes after the pictures'.
        RoomFloor(*core->m_project.AddFloor(), c.width, c.depth, c.roomTextured ? u"azure.jpg" : u"none.jpg");
        form->Fill();
        ASSERT_EQ(form->RowCount(), 1);
        EXPECT_EQ(Narrow(form->QuantityText(0)), c.shown);
        EXPECT_EQ(form->Entry(0).count, c.pictures + (c.roomTextured ? 1 : 0));
    }
}

TEST_F(ShoppingCartTest, OnlyCatalogueTexturesOfTiledPolygonLikeObjectsCount)
{
    RoomFloor(Floor(), 400, 300, u"own.jpg");  // a user page's texture: not listed
    const int oak = AddTextured(EPlPartType::Polygon, 0, u"oak.jpg", true);
    Floor().Parts[oak].Polygon.Points = {CPlDPoint{0, 0}, CPlDPoint{1000, 0}, CPlDPoint{1000, 1000},
                                         CPlDPoint{0, 1000}};
    AddTextured(EPlPartType::Polygon, 0, u"beige.jpg", false);  // not tiled
    const int hidden = AddTextured(EPlPartType::Polygon, 0, u"azure.jpg", true);
    Floor().Parts[hidden].Present = false;
    form->Fill();
    ASSERT_EQ(form->RowCount(), 1);
    EXPECT_EQ(Narrow(form->RowCaption(0)), "Oak plank");
    // 100 x 50 cm of polygon fill.
    EXPECT_EQ(Narrow(form->QuantityText(0)), "0.5 m²");
    EXPECT_EQ(Narrow(form->RowPageText(0)), "Oak (Floors)");
}

TEST_F(ShoppingCartTest, RowsSortByPageThenNameIgnoringCase)
{
    for (const char16_t* file : {u"beige.jpg", u"oak.jpg", u"azure.jpg"})
        AddTextured(EPlPartType::Polygon, 93, file);
    form->Fill();
    std::vector<std::string> rows;
    for (int row = 0; row < form->RowCount(); ++row)
        rows.push_back(Narrow(form->RowPageText(row)) + "/" + Narrow(form->RowCaption(row)));
    EXPECT_EQ(rows, (std::vector<std::string>{"Oak (Floors)/Oak plank", "Tiles Co/Azure", "Tiles Co/beige"}));
    EXPECT_EQ(form->ListCart->topLevelItemCount(), 3);
    EXPECT_EQ(form->ListCart->topLevelItem(2)->text(3).toStdString(), "url");
}

TEST_F(ShoppingCartTest, TheLinkSymbolOpensTheLinkOfItsRowOnly)
{
    AddTextured(EPlPartType::Polygon, 93, u"beige.jpg");
    AddTextured(EPlPartType::Polygon, 93, u"azure.jpg");
    form->resize(406, 341);
    form->show();
    form->Fill();
    const int linkX =
        form->ListCart->columnWidth(0) + form->ListCart->columnWidth(1) + form->ListCart->columnWidth(2) + 15;
    struct Case {
        const char* name;
        int row;
        int x;
        bool opens;
    };
    for (const Case& c : {Case{"row without a link", 0, linkX, false}, Case{"outside the column", 1, 5, false},
                          Case{"the link symbol", 1, linkX, true}}) {
        SCOPED_TRACE(c.name);
        helper.opened.clear();
        const QRect rect = form->ListCart->visualItemRect(form->ListCart->topLevelItem(c.row));
        form->ListCartMouseMove(c.x, rect.center().y());
        EXPECT_EQ(form->ListCart->viewport()->cursor().shape(), c.opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
        form->ListCartMouseDown(c.x, rect.center().y());
        EXPECT_EQ(helper.opened,
                  c.opens ? std::vector<std::string>{"http://tiles.example/beige"} : std::vector<std::string>{});
    }
}

TEST_F(ShoppingCartTest, LinkColumnIsStrictlyInsideItsBounds)
{
    form->show();
    const int start = form->ListCart->columnWidth(0) + form->ListCart->columnWidth(1) + form->ListCart->columnWidth(2);
    const int width = form->ListCart->columnWidth(3);
    EXPECT_EQ(width, 30);
    for (const auto& [x, inside] : std::vector<std::pair<int, bool>>{
             {start, false}, {start + 1, true}, {start + width - 1, true}, {start + width, false}})
        EXPECT_EQ(form->IsInLinkColumn(x), inside) << x;
}

TEST_F(ShoppingCartTest, RowsDrawTheirNamePageAndQuantity)
{
    AddTextured(EPlPartType::Polygon, 93, u"beige.jpg");
    form->Fill();
    QImage plain(400, 70, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QImage drawn = plain;
    {
        QPainter painter(&drawn);
        form->ListCartDrawItem(painter, 0, QRect(0, 0, 400, 70));
    }
    EXPECT_NE(drawn, plain);
    // An odd row gets its grey background first.
    QImage odd = plain;
    AddTextured(EPlPartType::Polygon, 93, u"azure.jpg");
    form->Fill();
    {
        QPainter painter(&odd);
        form->ListCartDrawItem(painter, 1, QRect(0, 0, 400, 70));
    }
    EXPECT_EQ(odd.pixel(1, 1), qRgb(0xF2, 0xF2, 0xF2));
}

}  // namespace
