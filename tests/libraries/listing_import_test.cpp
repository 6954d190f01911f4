#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "core/application_core.h"
#include "project/floor.h"
#include "libraries/listing_import.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

std::vector<std::string> Split(const std::string& line, const std::string& separators = ";")
{
    std::vector<CPlStringW> fields;
    CPlListingImport::SplitListingLine(fields, Wide(line), Wide(separators));
    std::vector<std::string> out;
    for (const CPlStringW& field : fields)
        out.push_back(Narrow(field));
    return out;
}

TEST(ListingSplitTest, FieldsFollowTheQuotingAndSeparatorRules)
{
    using Fields = std::vector<std::string>;
    const struct {
        const char* line;
        const char* separators;
        Fields fields;
    } rows[] = {
        {"a;\"b;c\";d", ";", {"a", "b;c", "d"}},
        {"\"say \"\"hi\"\"\"", ";", {"say \"hi\""}},
        {"\"\"\"x\"", ";", {""}},
        {"a;b;", ";", {"a", "b"}},
        {"a;;b", ";", {"a", "", "b"}},
        {"  a  ;b", ";", {"a  ", "b"}},
        {"   ", ";", {""}},
        {"a\tb;c", ";", {"a", "b", "c"}},
        {"a,b;c", ",;", {"a", "b;c"}},
        {"a,b\tc", "", {"a,b", "c"}},
        {"\"x\" tail;y", ";", {"x", "y"}},
        {"\"100,200,0\",z", ",", {"100,200,0", "z"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Split(row.line, row.separators), row.fields) << row.line;
}

// The core's project and library as targets of listings written into the scratch folder.
class ListingImportTest : public CoreTest {
protected:
    bool Import(const std::string& text, std::vector<int> columns, bool toLibrary = false, int unit = kPlUnitCm)
    {
        settings.sourcePath = Wide(root.Write("list.csv", text));
        settings.columns = std::move(columns);
        settings.unitIndex = unit;
        CPlListingImport import(*core, settings);
        return toLibrary ? import.ImportListing(nullptr, &core->m_userLibrary, u"Import")
                         : import.ImportListing(&core->m_project, nullptr, u"Import");
    }
    const CPlPart& Last() const
    {
        const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
        return parts.back();
    }

    SPlListingSettings settings;
};

TEST_F(ListingImportTest, LineBecomesAnObjectOnTheActiveLayerAndTheCountIsReported)
{
    Floor().ViewLayers.AddLayer(u"Furniture");
    Floor().ViewLayers.Active = 1;
    ASSERT_TRUE(Import("Sofa;200;90\r\n", {kPlListCaption, kPlListWidth, kPlListLength}));
    const CPlPart& sofa = Last();
    EXPECT_TRUE(sofa.Present);
    EXPECT_EQ(sofa.Caption, u"Sofa");
    EXPECT_EQ(sofa.Type, EPlPartType::Rectangle);
    EXPECT_DOUBLE_EQ(sofa.Width, 200);
    EXPECT_DOUBLE_EQ(sofa.Height, 90);
    EXPECT_DOUBLE_EQ(sofa.ZHeight, 100);
    EXPECT_EQ(sofa.PosX, 100.0);
    EXPECT_EQ(sofa.PosY, 100.0);
    EXPECT_EQ(sofa.PosZ, 0.0);
    EXPECT_EQ(sofa.Layer, 1);
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Number of imported objects: 1");
    EXPECT_EQ(helper.boxes[0].caption, "Import");
}

TEST_F(ListingImportTest, LengthsTakeTheUnitFactorOfListingAndTarget)
{
    ASSERT_TRUE(Import("Sofa;200;90\r\n", {kPlListCaption, kPlListWidth, kPlListLength}, false, kPlUnitM));
    EXPECT_DOUBLE_EQ(Last().Width, 20000);
    EXPECT_DOUBLE_EQ(Last().Height, 9000);

    ASSERT_TRUE(Import("Sofa;10\r\n", {kPlListCaption, kPlListWidth}, true, kPlUnitInch));
    EXPECT_DOUBLE_EQ(core->m_userLibrary.Parts.back().Width, 25.4);

    core->m_project.SetUnit(kPlUnitMm);
    ASSERT_TRUE(Import("Plain\r\n", {kPlListCaption}));
    EXPECT_DOUBLE_EQ(Last().Width, 100 / core->m_project.BaseZoom);
    EXPECT_DOUBLE_EQ(Last().ZHeight, 100 / core->m_project.BaseZoom);
}

// Lengths at the ends of the double range are taken as the project file takes them, so a
// saved import reads back as it was made.
TEST_F(ListingImportTest, ExtremeLengthsFollowTheProjectFilesRuleAndSurviveASave)
{
    ASSERT_TRUE(Import("Sofa;-0;4.9e-324;1e308;9223372036854775808;-2147483649\r\n"
                       "Chair;2.2250738585072014e-308;1e-320;-1e308;1e308;1e308\r\n",
                       {kPlListCaption, kPlListWidth, kPlListLength, kPlListHeight, kPlListPosX, kPlListPosY}));
    const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
    ASSERT_EQ(parts.size(), 2u);
    // Width, length, height, x and y of each row.
    const auto lengths = [](const CPlPart& part) {
        return std::vector<double>{part.Width, part.Height, part.ZHeight, part.PosX, part.PosY};
    };
    EXPECT_EQ(lengths(parts[0]), (std::vector<double>{1, 1, 100, 0, -2147483649.0}));
    EXPECT_EQ(lengths(parts[1]), (std::vector<double>{1, 1, 100, 0, 0}));
    const std::string path = root / "imported.mvp";
    ASSERT_TRUE(core->m_project.Save(Wide(path), false));
    CPlProject reopened;
    ASSERT_TRUE(reopened.Load(Wide(path)));
    const std::vector<CPlPart>& read = reopened.GetFloor(0)->Parts;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(lengths(read[0]), lengths(parts[0]));
    EXPECT_EQ(lengths(read[1]), lengths(parts[1]));
    reopened.DeleteTempFolder();
}

TEST_F(ListingImportTest, FieldsAreReadAsNumbersTriplesColoursAndPrices)
{
    const std::vector<int> columns = {kPlListSize,  kPlListPosition, kPlListFillColor,
                                      kPlListPrice, kPlListPosX,     kPlListWidth};
    struct Row {
        const char* line;
        double width, height, zheight, x, z;
        uint32_t fill;
        int price;
    };
    const uint32_t defaultFill = CPlPart().AppearFill.color;
    const Row rows[] = {
        {"120x60x75;\"1,2,3\";0xFF;19.99;;", 120, 60, 75, 0, 3, 0xFF, 1999},
        {"120X60X75;1 ,2,3;255;abc;7;12,5", 12, 100, 100, 7, 0, 0xFF, 0},
        {"120 x60x75;x;#FF;-1.5;none;none", 100, 100, 100, 0, 0, defaultFill, -149},
        // A price beyond the range of the stored whole cents is no price, as one that
        // is no number; the ends of the range still are prices.
        {"120x60x75;;;2e94;;", 120, 60, 75, 0, 0, defaultFill, 0},
        {"120x60x75;;;-2e94;;", 120, 60, 75, 0, 0, defaultFill, 0},
        {"120x60x75;;;21474836.47;;", 120, 60, 75, 0, 0, defaultFill, INT_MAX},
        {"120x60x75;;;-21474836.48;;", 120, 60, 75, 0, 0, defaultFill, INT_MIN + 1},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(Import(std::string(row.line) + "\r\n", columns)) << row.line;
        const CPlPart& part = Last();
        EXPECT_DOUBLE_EQ(part.Width, row.width) << row.line;
        EXPECT_DOUBLE_EQ(part.Height, row.height) << row.line;
        EXPECT_DOUBLE_EQ(part.ZHeight, row.zheight) << row.line;
        EXPECT_DOUBLE_EQ(part.PosX, row.x) << row.line;
        EXPECT_DOUBLE_EQ(part.PosZ, row.z) << row.line;
        EXPECT_EQ(part.AppearFill.color, row.fill) << row.line;
        EXPECT_EQ(part.Price, row.price) << row.line;
    }
}

TEST_F(ListingImportTest, TypeTextsNameTypesOrLibraryObjectsOrBecomeTheCaption)
{
    core->m_libraryObjectNames = {u"", u"", u"Armchair"};
    CPlPart& libraryChair = *core->m_userLibrary.AddPart(nullptr, true);
    libraryChair.Present = true;
    libraryChair.Type = EPlPartType::Library;
    libraryChair.LibObjID = 2;
    libraryChair.Lib3DImgIdx = 9;
    core->m_userLibrary.LibraryFolder = Wide(root.Path() + "/");
    core->m_userLibrary.ReloadUserLibrary();

    ASSERT_TRUE(Import("door\r\nMEASLINE\r\nMeasurement line\r\nARMCHAIR\r\nNothing\r\n\r\n;x\r\nCompass;0x00FF00\r\n"
                       "line;50\r\n",
                       {kPlListTypeOrCaption, kPlListFillColor}));
    const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
    ASSERT_EQ(parts.size(), 8u);  // the empty line is passed over
    EXPECT_EQ(parts[0].Type, EPlPartType::Door);
    EXPECT_TRUE(parts[0].SnapToWall);
    EXPECT_EQ(parts[1].Type, EPlPartType::MeasLine);
    EXPECT_EQ(parts[2].Type, EPlPartType::MeasLine);
    EXPECT_EQ(parts[3].Type, EPlPartType::Library);
    EXPECT_EQ(parts[3].LibObjID, 2);
    EXPECT_EQ(parts[3].LibraryPageTypes, 1u);
    EXPECT_EQ(parts[3].Lib3DImgIdx, 9);
    EXPECT_EQ(parts[4].Type, EPlPartType::Rectangle);
    EXPECT_EQ(parts[4].Caption, u"Nothing");
    // An empty type text names no library object, though unnamed numbers have empty names.
    EXPECT_EQ(parts[5].LibObjID, 0);
    EXPECT_EQ(parts[5].Type, EPlPartType::Rectangle);
    EXPECT_EQ(parts[6].AppearFill.color, 0xEFFFFFFFu);
    EXPECT_DOUBLE_EQ(parts[7].Width, 1.0);
    EXPECT_EQ(helper.boxes.back().text, "Number of imported objects: 8");
}

TEST_F(ListingImportTest, IntoTheLibraryTheLaterColumnDecidesTheCaption)
{
    ASSERT_TRUE(Import("Door;Front door\r\n", {kPlListTypeOrCaption, kPlListCaption}, true));
    ASSERT_TRUE(Import("Front door;Door\r\n", {kPlListCaption, kPlListTypeOrCaption}, true));
    const std::vector<CPlPart>& parts = core->m_userLibrary.Parts;
    ASSERT_EQ(parts.size(), 2u);
    for (const CPlPart& part : parts) {
        EXPECT_EQ(part.Type, EPlPartType::Door);
        EXPECT_EQ(part.Caption, u"Front door");
    }
}

TEST_F(ListingImportTest, HeadingLineIsDroppedAndFileReferencesAreTakenBesideTheListing)
{
    settings.heading = true;
    ASSERT_TRUE(Import("Texture;Link\r\nwood.jpg;http://x/y\r\nhttp://x/t.jpg;a\r\n", {kPlListTexture, kPlListLink}));
    const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(Narrow(parts[0].AppearFill.texture), root / "wood.jpg");
    EXPECT_EQ(parts[0].FileLink, u"http://x/y");
    EXPECT_EQ(parts[1].AppearFill.texture, u"http://x/t.jpg");
}

TEST_F(ListingImportTest, MarkedTextFilesReadTheSameAndAMissingFileImportsNothing)
{
    const std::string utf8 = "\xEF\xBB\xBF"
                             "K\xC3\xBC"
                             "che;5\r\n";
    const std::string utf16("\xFF\xFEK\0\xFC\0"
                            "c\0h\0e\0;\0"
                            "5\0\r\0\n\0",
                            20);
    for (const std::string& bytes : {utf8, utf16}) {
        ASSERT_TRUE(Import(bytes, {kPlListCaption, kPlListWidth}));
        EXPECT_EQ(Last().Caption, u"K\u00FCche");
        EXPECT_DOUBLE_EQ(Last().Width, 5);
    }
    settings.columns = {kPlListCaption};
    settings.sourcePath = Wide(root / "missing.csv");
    CPlListingImport import(*core, settings);
    EXPECT_FALSE(import.ImportListing(&core->m_project, nullptr, u"Import"));
    EXPECT_EQ(helper.boxes.back().text, "Number of imported objects: 0");
    EXPECT_FALSE(import.ImportListing(nullptr, nullptr, u"Import"));
}

// A long listing: each object takes the floor's next slot at once, not after a search of
// all the slots before it. Placed on the floor it costs about what the same listing costs
// added to the library, which only ever appends (the search over every slot made the
// floor ten times slower at this size, and slower with every row).
TEST_F(ListingImportTest, LongListingImportsAsFastOntoTheFloorAsIntoTheLibrary)
{
    constexpr int kRows = 20000;
    std::string text;
    for (int i = 0; i < kRows; ++i)
        text +=
            "Chair " + std::to_string(i) + ";" + std::to_string(40 + i % 30) + ";" + std::to_string(i % 1000) + "\r\n";
    const std::vector<int> columns = {kPlListCaption, kPlListWidth, kPlListPosX};
    const auto seconds = [&](bool toLibrary) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Import(text, columns, toLibrary));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double library = seconds(true);
    const double floor = seconds(false);
    const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
    ASSERT_EQ(parts.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(parts[kRows - 1].Caption, u"Chair 19999");
    EXPECT_EQ(helper.boxes.back().text, "Number of imported objects: 20000");
    EXPECT_LT(floor, 4 * library + 0.05) << "floor " << floor << " s, library " << library << " s";
}

TEST_F(ListingImportTest, LongListingShowsItsProgressBeforeTheCountAndMakesItsSlotsAtOnce)
{
    constexpr int kRows = 20000;
    std::string text;
    for (int i = 0; i < kRows; ++i)
        text +=
            "Chair " + std::to_string(i) + ";" + std::to_string(40 + i % 30) + (i % 1000 == 0 ? "\r\n\r\n" : "\r\n");
    ASSERT_TRUE(Import(text, {kPlListCaption, kPlListWidth}));
    EXPECT_TRUE(helper.Called("BeginProgress Import"));
    EXPECT_TRUE(helper.Called("EndProgress"));
    ASSERT_GE(helper.progress.size(), 3u);
    for (size_t i = 1; i < helper.progress.size(); ++i)
        EXPECT_GT(helper.progress[i], helper.progress[i - 1]) << i;
    EXPECT_EQ(helper.progress.back(), 1.0);
    EXPECT_EQ(helper.boxesWhenProgressEnded, 0u) << "the count is shown once the progress has gone";
    ASSERT_EQ(helper.boxes.size(), 1u);
    const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
    ASSERT_EQ(parts.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(parts.capacity(), parts.size()) << "the floor grew row by row";
}

}  // namespace
