// File numbers keep the "C" conventions under a German process locale, while the
// user-facing conversions follow it.

#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "foundation/number_text.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "tests/foundation/string_printers.h"

namespace {

class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing: run ./mirvale's set-up "
               "(localedef -i de_DE -c -f UTF-8 de_DE.UTF-8)";
        // The locale really is in force: the runtime's own printf now writes a comma.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_STREQ(buffer, "1,5");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanLocale, FileNumbersKeepThePoint)
{
    EXPECT_EQ(FormatDoubleA(1234.5), "1234.5");
    EXPECT_EQ(FormatDoubleW(0.123456789), u"0.123457");
    EXPECT_DOUBLE_EQ(ScanDoubleDef(u"2.5", -1), 2.5);
    CPlStringA narrow;
    EXPECT_EQ(narrow.Format("%.2f;%g", 1.5, 0.25), "1.50;0.25");
    EXPECT_EQ(narrow.Format("%'d", 1234567), "1234567");  // no grouping either
    CPlStringW wide;
    EXPECT_EQ(wide.Format(u"%.2f|%d", 2.5, 1234567), u"2.50|1234567");
    EXPECT_EQ(CPlStringW(u"1234").ToInt(0), 1234);
    EXPECT_EQ(CPlStringA("-17").ToInt(0), -17);
    EXPECT_EQ(CPlStringW(1234567), u"1234567");
}

TEST_F(GermanLocale, UserNumbersUseTheLocalesSeparators)
{
    EXPECT_EQ(CPlStringW().SetDouble(1234.5, 2), u"1.234,50");
    EXPECT_EQ(CPlStringW(0.25), u"0,25");
    EXPECT_DOUBLE_EQ(CPlStringW(u"2,5").ToDouble(), 2.5);
    EXPECT_THROW(CPlStringW(u"2.5").ToDouble(), EConvertError);
    bool ok = false;
    EXPECT_DOUBLE_EQ(StrToDoubleDef(u"3,75", 0, &ok), 3.75);
    EXPECT_TRUE(ok);
}

TEST_F(GermanLocale, CaseMappingIgnoresTheProcessLocale)
{
    EXPECT_EQ(CPlStringW(u"\u00E4i").Upper(), u"\u00C4I");
}

}  // namespace
