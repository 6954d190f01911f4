#include "output/list_export_text.h"

#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

TEST(ListExportOptions, OptionStringsRoundTripAndPartialStringsKeepTheRest)
{
    struct Case {
        const char* text;
        const char* built;  // the string built after applying it over the defaults
    };
    const Case cases[] = {
        {"111111~x~, ~", "111111~x~, ~0~\t~"},
        {"111111~x~, ~1~\t~", "111111~x~, ~1~\t~"},
        {"101010~;~/~3~|~", "101010~;~/~3~|~"},
        {"000111~\t~\t~2~\t~", "000111~\t~\t~2~\t~"},
        {"011111", "011111~x~, ~0~\t~"},  // no "~": only the boxes
        {"111111~-~", "111111~-~, ~0~\t~"},  // the size separator only
        {"111111~x~, ~abc~;~", "111111~x~, ~0~;~"},  // flags no integer: unchanged
        {"11111", "111111~x~, ~0~\t~"},  // too short: nothing
        {"", "111111~x~, ~0~\t~"},
        // A "~" of a separator is kept escaped, and so is a "%" that would read as an escape;
        // any other "%" is stored as it always was.
        {"111111~%7E~a%7e%25b~0~%~", "111111~%7E~a%7E%b~0~%~"},
        {"111111~5%~%2~0~100%~", "111111~5%~%2~0~100%~"},
    };
    for (const Case& c : cases) {
        SPlListExportOptions options;
        options.Apply(CPlStringA(c.text));
        EXPECT_EQ(std::string(options.Build().CStr()), std::string(c.built)) << c.text;
    }
}

class ListingTextTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        services = PartsListServicesOf(*core);
        layout.UnitName = u"cm";
    }
    int AddTable()
    {
        const int index = AddObject(EPlPartType::Rectangle, 10.5, 20.25, 120, 60);
        Floor().Parts[index].ZHeight = 75;
        Floor().Parts[index].PosZ = 2;
        Floor().Parts[index].Caption = u"Table";
        return index;
    }
    std::string Listing(const std::vector<SPlListingRow>& rows)
    {
        layout.SourceCount = static_cast<int>(Floor().Parts.size());
        return Narrow(BuildListingText(rows, options, layout, services));
    }

    SPlPartsListServices services;
    SPlListExportOptions options;
    SPlListingLayout layout;
};

TEST_F(ListingTextTest, DefaultOptionsWriteCaptionSizesAndCoordinates)
{
    const int index = AddTable();
    EXPECT_EQ(Listing({{&Floor().Parts[index], index}}), "Table\t120x60x75\t10.5, 20.25, 2\r\n");
    EXPECT_EQ(Listing({}), "");
}

TEST_F(ListingTextTest, HeadingsLineUpWithSizeAndPositionColumnsSplitByTabs)
{
    const int index = AddTable();
    options.Apply("111011~\t~\t~3~\t~");
    EXPECT_EQ(Listing({{&Floor().Parts[index], index}}),
              "Caption\tSize [cm]\t\t\tPosition [cm]\t\tRotation\r\nTable\t120\t60\t75\t20.25\t2\t0\r\n");
    options.Sizes[1] = false;
    options.SizeSeparator = "x";
    options.Positions[2] = false;
    options.Rotation = false;
    EXPECT_EQ(Listing({}), "Caption\tSize [cm]\tPosition [cm]\r\n");
}

TEST_F(ListingTextTest, GroupedRowsWriteCountUnitPriceAndLineTotal)
{
    for (int i = 0; i < 4; ++i) {
        const int index = AddTable();
        Floor().Parts[index].Caption = u"Chair";
        Floor().Parts[index].Price = 1250;
        Floor().Parts[index].PosX = 100.0 * i;
    }
    std::vector<CPlPart> rows;
    std::vector<CPartGroupIds> members;
    BuildGroupedList(Floor(), rows, members);
    ASSERT_EQ(rows.size(), 1u);
    layout.Grouped = true;
    layout.ColumnMask = 1 | (1 << kPlListColGrid) | (1 << kPlListColPrice);
    options.Headings = true;
    EXPECT_EQ(Listing({{&rows[0], 0}}),
              "Caption\tCount\tSize [cm]\tPosition [cm]\tGrid\tPrice\tTotal price\r\n"
              "Chair\t4\t120x60x75\t0, 20.25, 2\t\t12.5\t50\r\n");
}

TEST_F(ListingTextTest, IdAndGridFollowTheListColumnsAndCustomSeparatorsAreUsed)
{
    const int index = AddTable();
    Floor().Parts[index].CustomID = u"T-1";
    layout.ColumnMask = 1 | (1 << kPlListColId) | (1 << kPlListColGrid);
    options.Apply("100110~ by ~ / ~0~;~");
    const CPlStringW grid = core->GetGridCellName(10.5 + 60, 20.25 + 30);
    ASSERT_FALSE(grid.IsEmpty());
    EXPECT_EQ(Listing({{&Floor().Parts[index], index}}), "Table;T-1;120;10.5 / 20.25;" + Narrow(grid) + "\r\n");
}

}  // namespace
}  // namespace mirvale_test
