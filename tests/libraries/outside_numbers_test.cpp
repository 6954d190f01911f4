// Every reader of outside data takes a number that is not finite, or that does not fit
// its field, as it takes text that is no number: the field keeps what it would keep then.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "foundation/options.h"
#include "libraries/listing_import.h"
#include "libraries/texture_library.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/user_library.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// What one reading left in the fields of interest, reals and integers apart.
struct SRead {
    std::vector<double> reals;
    std::vector<long long> integers;
};

// "@R" in the text stands for a real number, "@I" for an integer.
std::string Filled(std::string text, const std::string& real, const std::string& integer)
{
    for (const auto& [mark, value] : {std::pair{std::string("@R"), real}, std::pair{std::string("@I"), integer}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

class OutsideNumbers : public CoreTest {
protected:
    struct SReader {
        const char* name;
        std::function<SRead(const std::string& real, const std::string& integer)> read;
    };

    SRead ReadProject(const std::string& text)
    {
        CPlProject project;
        EXPECT_TRUE(project.Load(Wide(root.Write("numbers.mvp", text))));
        const CPlFloor& floor = *project.Floors.at(0);
        const CPlPart& part = floor.Parts.at(0);
        return {{floor.WallThickness, floor.WallZHeight, floor.FloorThickness, floor.BkgScanRect[0], part.PosX,
                 part.Width, part.Rotation},
                {floor.FloorAppear.color, floor.WallsColor, part.LineColor, part.Layer, part.Price,
                 floor.RoomWalls.defaultWallHeight}};
    }

    std::vector<SReader> Readers()
    {
        const std::string project = "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nWidth=500\r\nHeight=300\r\n"
                                    "CurrentFloor=0\r\n\r\n[Floor]\r\nColor=@I\r\nWallsColor=@I\r\nWallThickness=@R\r\n"
                                    "WallZHeight=@R\r\nFloorThickness=@R\r\nBkgScan=@R|1|2|3|\r\n\r\n"
                                    "[RoomWalls]\r\n\r\n[Part1]\r\nType=Rectangle\r\nPosX=@R\r\nWidth=@R\r\n"
                                    "Rotation=@R\r\nLineColor=@I\r\nLayer=@I\r\nPrice=@I\r\n\r\n[EndFloor]\r\n";
        return {
            {"project file",
             [=, this](const std::string& r, const std::string& i) { return ReadProject(Filled(project, r, i)); }},
            {"object file imported into the library",
             [=, this](const std::string& r, const std::string& i) {
                 CPlUserLibrary library;
                 EXPECT_EQ(library.ImportObjectFile(Wide(root.Write("Object.mvp", Filled(project, r, i))), -1), 1);
                 const CPlPart& part = library.Parts.at(0);
                 return SRead{{part.Width, part.Height, part.ZHeight}, {part.LineColor, part.Price}};
             }},
            {"texture library item",
             [](const std::string& r, const std::string& i) {
                 CPlIniFileReader reader(kPlCodePageUtf8);
                 CPlTextureLibItem item;
                 item.FromRecord(Wide(Filled("A|missing.jpg|@R|key|@R|@I|@I|@I|link|@I|@R|@R", r, i)), reader);
                 return SRead{
                     {item.TileWidthCm, item.TileWidthInch, item.UnitWidth, item.UnitHeight},
                     {item.Appearance.textureOptions, item.Appearance.color, item.Appearance.color2, item.Revision}};
             }},
            {"listing",
             [this](const std::string& r, const std::string& i) {
                 SPlListingSettings settings;
                 settings.sourcePath =
                     Wide(root.Write("list.csv", Filled("@R;@R;@R;@R;@R,@R,@R;@Rx@Rx@R;@I;@I;@I\r\n", r, i)));
                 settings.separators = u";";
                 settings.columns = {kPlListPosX, kPlListWidth,     kPlListRotation,     kPlListLength, kPlListPosition,
                                     kPlListSize, kPlListLineColor, kPlListTransparency, kPlListPrice};
                 CPlListingImport import(*core, settings);
                 EXPECT_TRUE(import.ImportListing(&core->m_project, nullptr, u"Import"));
                 const CPlPart& part = core->CurrentFloor().Parts.back();
                 return SRead{{part.PosX, part.PosY, part.PosZ, part.Width, part.Height, part.ZHeight, part.Rotation},
                              {part.LineColor, part.AppearFill.transparency, part.Price}};
             }},
            {"settings",
             [](const std::string&, const std::string& i) {
                 CPlOptions options;
                 CPlIniFileReader reader(kPlCodePageUtf8);
                 for (const char* key : {"AutoSaveInterval", "3DAvatarHeight", "PageBorder", "DefFillColor"})
                     options.OnValue(key, Wide(i), reader);
                 return SRead{{},
                              {static_cast<long long>(options.Opt3DAvatarHeight), options.AutoSaveInterval,
                               options.PageBorder, options.DefFillColor}};
             }},
        };
    }
};

TEST_F(OutsideNumbers, NoNumberThatIsNotFiniteOrDoesNotFitReachesAField)
{
    const char* notFinite[] = {"nan", "inf", "-inf", "1e999", "-1e999", "infinity"};
    const char* notFitting[] = {"99999999999", "-99999999999", "2147483648", "-2147483649",
                                "0x1FFFFFFFF", "nan",          "inf"};
    for (const SReader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        const SRead unreadable = reader.read("abc", "abc");
        for (const char* text : notFinite) {
            const SRead read = reader.read(text, "1");
            for (double value : read.reals)
                EXPECT_TRUE(std::isfinite(value)) << text;
            EXPECT_EQ(read.reals, reader.read("abc", "1").reals) << text;
        }
        for (const char* text : notFitting)
            EXPECT_EQ(reader.read("1", text).integers, reader.read("1", "abc").integers) << text;
        // A number too small for a double is a number: 0 ("0.0", as "0x" would start a
        // hexadecimal number in a listing's "AxBxC" size).
        EXPECT_EQ(reader.read("1e-999", "1").reals, reader.read("0.0", "1").reals);
        // The ends of the ranges are numbers like any other.
        EXPECT_NE(reader.read("1", "2147483647").integers, unreadable.integers);
    }
}

// One rule for plan numbers whatever the way in: a number beyond them reads as text that
// is no number does, and one a saved file would write as 0 reads as 0.
TEST_F(OutsideNumbers, PlanNumbersFollowOneRuleInEveryReader)
{
    const char* beyond[] = {"1e308", "-1e308", "9223372036854775808", "1.5e11"};
    // "-0.0" rather than "-0": a listing's "AxBxC" size would read "-0x" as a hexadecimal start.
    const char* zero[] = {"-0.0", "4.9e-324", "1e-320", "2.2250738585072014e-308", "-1e-9"};
    for (const SReader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        const SRead unreadable = reader.read("abc", "1");
        for (const char* text : beyond)
            EXPECT_EQ(reader.read(text, "1").reals, unreadable.reals) << text;
        const SRead nothing = reader.read("0.0", "1");
        for (const char* text : zero) {
            const SRead read = reader.read(text, "1");
            EXPECT_EQ(read.reals, nothing.reals) << text;
            for (double value : read.reals)
                EXPECT_FALSE(std::signbit(value) && value == 0.0) << text;
        }
    }
}

}  // namespace
