#include "document/material.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/document/document_test_support.h"

namespace {

using mirvale_test::DocumentTest;
using mirvale_test::Narrow;
using mirvale_test::ReadBytes;
using mirvale_test::Wide;
namespace fs = std::filesystem;

const std::string kDefaultAppear = "||0|0|0|0|-1|0|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|0|0|0|";

class MaterialListTest : public DocumentTest {
protected:
    CPlMaterialList ListAt(const std::string& path)
    {
        CPlMaterialList list;
        list.path = Wide(path);
        return list;
    }
    static CPlMatTableItem Item(const char16_t* name, uint32_t color, int transparency = 0)
    {
        CPlMatTableItem item;
        item.name = name;
        item.appearance.color = color;
        item.appearance.transparency = static_cast<int16_t>(transparency);
        return item;
    }
};

TEST(MaterialTest, PlainMaterialAndItemDefaults)
{
    CPlMaterial material = CPlMaterial::FromColor(0x123456, 30, u"/t/a.jpg");
    EXPECT_EQ(material.color, 0x123456);
    EXPECT_EQ(material.transparency, 30);
    EXPECT_EQ(material.texture, CPlStringW(u"/t/a.jpg"));
    material.Reset();
    EXPECT_EQ(material.color, 0);
    EXPECT_EQ(material.transparency, 0);
    EXPECT_TRUE(material.texture.IsEmpty());

    CPlAppearance appearance;
    appearance.color = 0x00FF00;
    CPlMatTableItem item(appearance);
    EXPECT_TRUE(item.name.IsEmpty());
    EXPECT_EQ(item.appearance.color, 0x00FF00u);
    item.name = u"Green";
    item.Reset();
    EXPECT_TRUE(item.name.IsEmpty());
    EXPECT_EQ(item.appearance.color, 0xFFFFFFu);
}

TEST(MaterialTest, ItemsCompareByAppearanceOnlyAndTheListFindsTheFirst)
{
    CPlMaterialList list;
    CPlMatTableItem a;
    a.name = u"A";
    a.appearance.color = 0x10;
    CPlMatTableItem b = a;
    b.name = u"B";
    EXPECT_TRUE(MatTableItemsEqual(a, b));
    b.appearance.color = 0x20;
    EXPECT_FALSE(MatTableItemsEqual(a, b));
    list.items = {a, b, a};
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(b.appearance), 1);
    EXPECT_EQ(list.IndexOf(a.appearance), 0);
    EXPECT_EQ(list.IndexOf(CPlAppearance()), -1);
    list.RemoveLast();
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    list.RemoveLast();
    EXPECT_EQ(list.Count(), 0);
}

TEST(MaterialTest, LegacyTextFillsItemsUpToTheLastSeparator)
{
    CPlMaterialList list;
    list.items.resize(5);
    list.ImportLegacyText(u"Red|0x0000FF|20|/t/red.jpg|ignored|~~|Plain|255|~~|Dropped|1|2");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.items[0].name, CPlStringW(u"Red"));
    EXPECT_EQ(list.items[0].appearance.color, 0x0000FFu);
    EXPECT_EQ(list.items[0].appearance.transparency, 20);
    EXPECT_EQ(list.items[0].appearance.texture, CPlStringW(u"/t/red.jpg"));
    EXPECT_EQ(list.items[1].name, CPlStringW(u"Plain"));
    EXPECT_EQ(list.items[1].appearance.color, 255u);
    EXPECT_EQ(list.items[1].appearance.transparency, 0);
    EXPECT_TRUE(list.items[1].appearance.texture.IsEmpty());
    EXPECT_EQ(list.items[1].appearance.tileCode, -1);  // the rest at its defaults

    list.ImportLegacyText(u"");
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(MaterialListTest, SavedFileHoldsTheVersionThenNameAndAppearancePerItem)
{
    std::string path = root.Path() + "/fav/sub/conf.ini";
    CPlMaterialList list = ListAt(path);
    list.items = {Item(u"Oak", 0x123456, 25), Item(u"Snow", 0xFFFFFF)};
    ASSERT_TRUE(list.Save());
    std::string expected =
        "\xEF\xBB\xBF\r\n[MaterialList]\r\nVersion=720\r\nItemName1=Oak|25|\r\nItemAppear1="
        "||0|0|0|0|-1|0|0|0|0|0|0|0x123456|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|0|25|0|\r\nItemName2=Snow|0|\r\n"
        "ItemAppear2="
        + kDefaultAppear + "\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    CPlMaterialList back = ListAt(path);
    back.Load();
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.items[0].name, CPlStringW(u"Oak"));
    EXPECT_TRUE(back.items[0].appearance.IsEqual(list.items[0].appearance));
    EXPECT_EQ(back.items[1].name, CPlStringW(u"Snow"));
}

TEST_F(MaterialListTest, LoadingTakesKeysInFileOrderAndTheLastSection)
{
    std::string path =
        root.Write("a.ini",
                   "[MaterialList]\r\nItemName5=First|10|\r\nItemAppear5=" + kDefaultAppear
                       + "\r\nItemName2=Second|20|x|y\r\nItemAppear2=|||||||||||||0x00FF00\r\nItemName=bare\r\n"
                         "ItemAppear=|||||||||||||0x0000FF\r\n[Other]\r\nItemName1=Elsewhere|0|\r\n");
    CPlMaterialList list = ListAt(path);
    list.items.resize(3);
    list.Load();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.items[0].name, CPlStringW(u"First"));
    EXPECT_EQ(list.items[0].appearance.transparency, 0);  // the appearance key came after
    EXPECT_EQ(list.items[1].name, CPlStringW(u"Second"));
    EXPECT_EQ(list.items[1].appearance.transparency, 20);
    EXPECT_EQ(list.items[1].appearance.color, 0x00FF00u);

    std::string twice = root.Write("b.ini",
                                   "[MaterialList]\nItemName1=Old|0|\n[MaterialList]\nItemAppear1=" + kDefaultAppear
                                       + "\nItemName1=New|5|\n");
    CPlMaterialList second = ListAt(twice);
    second.Load();
    ASSERT_EQ(second.Count(), 1);  // the appearance before any name key was ignored
    EXPECT_EQ(second.items[0].name, CPlStringW(u"New"));
}

TEST_F(MaterialListTest, MissingFileOrSectionKeepsTheItems)
{
    CPlMaterialList list = ListAt(root / "none.ini");
    list.items.resize(2);
    list.Load();
    EXPECT_EQ(list.Count(), 2);
    list.path = Wide(root.Write("other.ini", "[Colors]\nItemName1=x|0|\n"));
    list.Load();
    EXPECT_EQ(list.Count(), 2);
    list.path.Clear();
    EXPECT_TRUE(list.Save());  // no file: nothing happens
    list.Load();
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(MaterialListTest, ColourOnlyTilesReadFromTheListGetThePhysicalSizeOption)
{
    std::string path = root.Write("c.ini", "[MaterialList]\nItemName1=Tiles|0|\nItemAppear1=||0|1\n");
    CPlMaterialList list = ListAt(path);
    list.Load();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.items[0].appearance.textureOptions, kPlTextureOptionPhysicalSize);
}

TEST_F(MaterialListTest, TexturesOutsideTheFolderAreCopiedOnce)
{
    std::string texture = root.Write("outside.jpg", "jpeg bytes");
    fs::create_directories(root / "fav");
    std::string inside = root.Write("fav/inside.jpg", "inner");
    std::string path = root / "fav/conf.ini";
    CPlMaterialList list = ListAt(path);
    CPlMatTableItem item = Item(u"Wood", 0);
    item.appearance.texture = Wide(texture);
    item.appearance.texture2 = Wide(inside);
    list.items = {item};
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(list.items[0].appearance.texture, Wide(root / "fav/outside.jpg"));
    EXPECT_EQ(ReadBytes(root / "fav/outside.jpg"), "jpeg bytes");
    EXPECT_EQ(list.items[0].appearance.texture2, Wide(inside));
    EXPECT_EQ(helper.copies, 1);
    EXPECT_NE(ReadBytes(path).find("ItemAppear1=outside.jpg|inside.jpg|"), std::string::npos);

    ASSERT_TRUE(list.Save());
    EXPECT_EQ(helper.copies, 1);

    CPlMaterialList back = ListAt(path);
    back.Load();
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.items[0].appearance.texture, Wide(root / "fav/outside.jpg"));
    EXPECT_EQ(back.items[0].appearance.texture2, Wide(inside));
}

TEST_F(MaterialListTest, AFailedCopyKeepsTheOriginalTexture)
{
    std::string texture = root.Write("outside.jpg", "jpeg bytes");
    std::string path = root / "fav/conf.ini";
    helper.failCopies = true;
    CPlMaterialList list = ListAt(path);
    CPlMatTableItem item = Item(u"Wood", 0);
    item.appearance.texture = Wide(texture);
    item.appearance.texture2 = u"http://example.org/t.jpg";
    list.items = {item};
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(list.items[0].appearance.texture, Wide(texture));
    EXPECT_EQ(list.items[0].appearance.texture2, CPlStringW(u"http://example.org/t.jpg"));
    EXPECT_FALSE(fs::exists(root / "fav/outside.jpg"));  // the reserved name is given back
    EXPECT_FALSE(fs::exists(root / "fav/t.jpg"));
    CPlMaterialList back = ListAt(path);
    back.Load();
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.items[0].appearance.texture, Wide(texture));
}

TEST_F(MaterialListTest, NamesAndFilesHoldingBarsSurviveSaveAndLoad)
{
    fs::create_directories(root / "fav");
    std::string texture = root.Write("fav/a|b.png", "x");
    std::string path = root / "fav/conf.ini";
    CPlMaterialList list = ListAt(path);
    CPlMatTableItem item = Item(u"Red | warm 100%", 0x0000FF, 15);
    item.appearance.texture = Wide(texture);
    list.items = {item};
    ASSERT_TRUE(list.Save());
    CPlMaterialList back = ListAt(path);
    back.Load();
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.items[0].name, CPlStringW(u"Red | warm 100%"));
    EXPECT_EQ(back.items[0].appearance.transparency, 15);
    EXPECT_EQ(back.items[0].appearance.texture, Wide(texture));
    EXPECT_EQ(back.items[0].appearance.color, 0x0000FFu);
}

}  // namespace
