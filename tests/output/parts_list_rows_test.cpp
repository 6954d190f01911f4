#include "output/parts_list_rows.h"

#include "foundation/float_text.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

class PartsListRowsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlFormatSettings english;
        english.DecimalSeparator = u'.';
        english.ThousandSeparator = u',';
        CPlFormatSettings::SetOverride(english);
        services = PartsListServicesOf(*core);
    }
    void TearDown() override
    {
        CPlFormatSettings::ClearOverride();
        CoreTest::TearDown();
    }
    int AddChair(double x, int price, double width = 50)
    {
        const int index = AddObject(EPlPartType::Rectangle, x, 100, width, 50);
        CPlPart& part = Floor().Parts[index];
        part.Caption = u"Chair";
        part.ZHeight = 90;
        part.Price = price;
        return index;
    }
    CPlStringW Cell(int index, int kind, bool grouped = false, int count = 1)
    {
        const CPlPart& part = Floor().Parts[index];
        return PartsListCells(part, index, count, grouped, services).Text[kind];
    }

    SPlPartsListServices services;
};

TEST_F(PartsListRowsTest, UntitledObjectsAreNumberedToTheWidthOfTheCount)
{
    // A type without a display name falls back to the numbered word.
    services.typeName = [](EPlPartType, int32_t) { return CPlStringW(); };
    CPlPart part;
    struct Case {
        int count;
        const char16_t* expected;
    };
    for (const Case& c : {Case{9, u"Object 5"}, Case{12, u"Object 05"}, Case{120, u"Object 005"}})
        EXPECT_EQ(PartsListCaption(part, 4, c.count, false, true, services), CPlStringW(c.expected)) << c.count;
    // With a name, the type's display name is used.
    services.typeName = nullptr;
    part.Type = EPlPartType::Circle;
    EXPECT_EQ(PartsListCaption(part, 4, 12, false, true, services), CPlStringW(u"Circle"));
}

TEST_F(PartsListRowsTest, EqualChairsGroupWithTheirCountAndEmptyPositionAndGrid)
{
    const int first = AddChair(100, 1250);
    AddChair(200, 1250);
    AddChair(300, 1250);
    const int dearer = AddChair(400, 1500);
    std::vector<CPlPart> rows;
    std::vector<CPartGroupIds> members;
    BuildGroupedList(Floor(), rows, members);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(members[0].Ids, (std::vector<int32_t>{first, first + 1, first + 2}));
    EXPECT_EQ(members[1].Ids, (std::vector<int32_t>{dearer}));

    const SPlPartsListCells group = PartsListCells(rows[0], 0, 2, true, services);
    EXPECT_EQ(group.Text[kPlListColCaption], CPlStringW(u"Chair (3\u00D7)"));
    EXPECT_TRUE(group.Text[kPlListColPosition].IsEmpty());
    EXPECT_TRUE(group.Text[kPlListColGrid].IsEmpty());
    const SPlPartsListCells single = PartsListCells(rows[1], 1, 2, true, services);
    EXPECT_EQ(single.Text[kPlListColCaption], CPlStringW(u"Chair"));
    EXPECT_EQ(single.Text[kPlListColPosition], CPlStringW(u"400, 100, 0"));
    EXPECT_FALSE(single.Text[kPlListColGrid].IsEmpty());

    // The total counts the group's row three times.
    EXPECT_EQ(PartsListTotal({&rows[0], &rows[1]}, true), 3 * 1250 + 1500);
}

TEST_F(PartsListRowsTest, GroupKeyIgnoresPlaceAndIdButNotTheLastDigitOfASize)
{
    struct Case {
        const char* what;
        std::function<void(CPlPart&)> change;
        size_t groups;
    };
    const Case cases[] = {
        {"rotation", [](CPlPart& p) { p.Rotation = 45; }, 1},
        {"position", [](CPlPart& p) { p.PosX += 77; }, 1},
        {"custom id", [](CPlPart& p) { p.CustomID = u"X7"; }, 1},
        {"layer", [](CPlPart& p) { p.Layer = 1; }, 1},
        {"width", [](CPlPart& p) { p.Width = std::nextafter(p.Width, 1e9); }, 2},
        {"caption case", [](CPlPart& p) { p.Caption = u"chair"; }, 2},
        {"fill colour", [](CPlPart& p) { p.AppearFill.color = 0x123456; }, 2},
        {"label", [](CPlPart& p) { p.Type = EPlPartType::Label; }, 1},
    };
    Floor().ViewLayers.AddLayer(u"Second");
    for (const Case& c : cases) {
        Floor().Parts.clear();
        AddChair(10, 100);
        c.change(Floor().Parts[AddChair(20, 100)]);
        std::vector<CPlPart> rows;
        std::vector<CPartGroupIds> members;
        BuildGroupedList(Floor(), rows, members);
        EXPECT_EQ(rows.size(), c.groups) << c.what;
    }
}

TEST_F(PartsListRowsTest, RowFilterDropsHiddenLayersAndNonObjects)
{
    Floor().ViewLayers.AddLayer(u"Hidden");
    Floor().ViewLayers.SetLayerVisible(1, false);
    CPlPart part;
    part.Present = true;
    for (EPlPartType type :
         {EPlPartType::Label, EPlPartType::Line, EPlPartType::MeasLine, EPlPartType::Compass, EPlPartType::Angle}) {
        part.Type = type;
        EXPECT_FALSE(IsListedPart(part, Floor().ViewLayers)) << EnumNumber(type);
    }
    part.Type = EPlPartType::Rectangle;
    EXPECT_TRUE(IsListedPart(part, Floor().ViewLayers));
    part.Layer = 1;
    EXPECT_FALSE(IsListedPart(part, Floor().ViewLayers));
    part.Layer = 7;  // out of range counts as visible
    EXPECT_TRUE(IsListedPart(part, Floor().ViewLayers));
    part.Present = false;
    EXPECT_FALSE(IsListedPart(part, Floor().ViewLayers));
}

TEST_F(PartsListRowsTest, CellsRoundToHundredthsAndDropTheHeightOfHollowObjects)
{
    const int index = AddObject(EPlPartType::Rectangle, 10.004, 20.126, 120.004, 60);
    Floor().Parts[index].ZHeight = 75;
    Floor().Parts[index].PosZ = 3.5;
    EXPECT_EQ(Cell(index, kPlListColSize), CPlStringW(u"120 \u00D7 60 \u00D7 75"));
    EXPECT_EQ(Cell(index, kPlListColPosition), CPlStringW(u"10, 20.13, 3.5"));
    Floor().Parts[index].AppearFill.color = 0xEF000000;
    EXPECT_EQ(Cell(index, kPlListColSize), CPlStringW(u"120 \u00D7 60"));
    EXPECT_EQ(Cell(index, kPlListColPosition), CPlStringW(u"10, 20.13"));
}

TEST_F(PartsListRowsTest, PricesShowTwoGroupedDecimalsAndNothingBelowOne)
{
    struct Case {
        int price;
        const char16_t* cell;
    };
    for (const Case& c : {Case{129900, u"1,299.00"}, Case{1, u"0.01"}, Case{0, u""}, Case{-5, u""}}) {
        const int index = AddChair(10, c.price);
        EXPECT_EQ(Cell(index, kPlListColPrice), CPlStringW(c.cell)) << c.price;
    }
}

TEST_F(PartsListRowsTest, TotalLabelSaysNotAvailableForNothingAndSumsIn64Bits)
{
    EXPECT_EQ(TotalPriceLabel(0), CPlStringW(u"Total price: N/A"));
    EXPECT_EQ(TotalPriceLabel(129900), CPlStringW(u"Total price: 1,299.00"));
    CPlPart dear;
    dear.Price = 2000000000;
    dear.AppTag = 3;
    EXPECT_EQ(PartsListTotal({&dear, &dear}, true), 12000000000LL);
    EXPECT_EQ(PartsListTotal({&dear}, false), 2000000000LL);
}

TEST_F(PartsListRowsTest, CompareOrdersEachKindByItsValue)
{
    CPlPart flat, cube;
    flat.Width = 100, flat.Height = 100, flat.ZHeight = 10;
    cube.Width = 50, cube.Height = 50, cube.ZHeight = 50;
    flat.PosX = 5, flat.PosY = 9, cube.PosX = 5, cube.PosY = 1;
    flat.Price = 10, cube.Price = 200;
    flat.CustomID = u"A1", cube.CustomID = u"A";
    struct Case {
        int kind;
        CPlStringW textA, textB;
        int expected;
    };
    const Case cases[] = {
        {kPlListColSize, u"", u"", -1},  // 100 000 before 125 000
        {kPlListColPosition, u"", u"", 1},  // equal x: by y
        {kPlListColPrice, u"", u"", -1},
        {kPlListColId, u"", u"", 1},  // the shorter first on a common prefix
        {kPlListColCaption, u"zebra", u"Apple", 1},
        {kPlListColCaption, u"apple", u"APPLE", 0},
        {kPlListColGrid, u"B2", u"c1", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PartViewCompare(flat, cube, c.textA, c.textB, c.kind, true), c.expected) << c.kind;
        EXPECT_EQ(PartViewCompare(flat, cube, c.textA, c.textB, c.kind, false), -c.expected) << c.kind;
    }
}

TEST_F(PartsListRowsTest, SideViewShowsThreeSizesForHollowObjects)
{
    const int index = AddObject(EPlPartType::Rectangle, 10, 20, 30, 40);
    Floor().Parts[index].ZHeight = 50;
    Floor().Parts[index].AppearFill.color = 0xEF000000;
    services.toSideView = [](CPlPart& part) {
        std::swap(part.Height, part.ZHeight);
        part.PosX = 7;
    };
    EXPECT_EQ(Cell(index, kPlListColSize), CPlStringW(u"30 \u00D7 50 \u00D7 40"));
    EXPECT_EQ(Cell(index, kPlListColPosition), CPlStringW(u"7, 20"));
}

}  // namespace
}  // namespace mirvale_test
