// The countries file of the language dialog: the "Countries" section in file order, the
// other sections skipped, codes taken exactly as written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/code_page.h"
#include "foundation/countries_file.h"
#include "foundation/ini_reader.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

std::vector<std::string> Utf8(const std::vector<CPlStringW>& texts)
{
    std::vector<std::string> out;
    for (const CPlStringW& text : texts)
        out.push_back(WideToUtf8(text));
    return out;
}

struct SCountriesCase {
    const char* name;
    std::string text;
    std::vector<std::string> codes;
    std::vector<std::string> names;
};

TEST(CountriesFile, ReadsTheCountriesSectionOnly)
{
    const SCountriesCase cases[] = {
        {"file order",
         "[Countries]\r\nCZ=Czech Republic\r\nUS=United States\r\n",
         {"CZ", "US"},
         {"Czech Republic", "United States"}},
        {"other sections skipped",
         "[Main]\r\nXX=no\r\n[Countries]\nDE=Germany\n[Other]\nFR=France\n",
         {"DE"},
         {"Germany"}},
        {"two Countries sections add up",
         "[Countries]\nAT=Austria\n[Else]\nNO=no\n[Countries]\nCH=Switzerland",
         {"AT", "CH"},
         {"Austria", "Switzerland"}},
        {"keys kept as written", "[Countries]\r\n cz =Czechia\r\nUs=x\r\n", {" cz ", "Us"}, {"Czechia", "x"}},
        {"duplicates stay",
         "[Countries]\nGB=United Kingdom\nGB=Great Britain\n",
         {"GB", "GB"},
         {"United Kingdom", "Great Britain"}},
        {"lines before any header are no countries", "US=United States\n[Countries]\n", {}, {}},
        {"empty text", "", {}, {}},
    };
    for (const SCountriesCase& row : cases) {
        SCOPED_TRACE(row.name);
        CPlStringReader reader(CPlStringA(row.text), 0);
        SPlCountryList list;
        ReadCountries(reader, list);
        EXPECT_EQ(Utf8(list.codes), row.codes);
        EXPECT_EQ(Utf8(list.names), row.names);
    }
}

TEST(CountriesFile, FileWithItsOwnEncoding)
{
    mirvale_test::ScratchFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        const char* country;
    } rows[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF[Countries]\r\nCZ=\xC4\x8C\x65sko\r\n", "\xC4\x8C\x65sko"},
        {"ANSI", "[Countries]\r\nCZ=R\xE9union\r\n", "R\xC3\xA9union"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SPlCountryList list;
        ASSERT_TRUE(ReadCountriesFile(Utf8ToWide(CPlStringA(folder.Write("countries.ini", row.bytes))), list));
        EXPECT_EQ(Utf8(list.codes), std::vector<std::string>{"CZ"});
        EXPECT_EQ(Utf8(list.names), std::vector<std::string>{row.country});
    }
}

TEST(CountriesFile, MissingFileReadsNothing)
{
    mirvale_test::ScratchFolder folder;
    SPlCountryList list;
    EXPECT_FALSE(ReadCountriesFile(Utf8ToWide(CPlStringA(folder / "countries.ini")), list));
    EXPECT_TRUE(list.codes.empty());
    folder.Write("countries.ini", "[Countries]\r\nUS=United States\r\n");
    EXPECT_TRUE(ReadCountriesFile(Utf8ToWide(CPlStringA(folder / "countries.ini")), list));
    EXPECT_EQ(Utf8(list.codes), std::vector<std::string>{"US"});
}

}  // namespace
