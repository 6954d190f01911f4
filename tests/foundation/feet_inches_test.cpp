#include "foundation/feet_inches.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/code_page.h"
#include "foundation/format_settings.h"
#include "foundation/options.h"
#include "tests/foundation/string_printers.h"

namespace {

class CFakeProject final : public IPlLengthUnitProvider {
public:
    int GetLengthUnit() override { return Unit; }
    int GetInchesPrecision() override { return Precision; }
    int Unit = kPlUnitInch;
    int Precision = 3;
};

class FeetInches : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPlFormatSettings::SetOverride(CPlFormatSettings{u'.', 0});
        m_savedConvert = CPlOptions::GetInstance()->ConvertFeetInEdit;
        CPlOptions::GetInstance()->ConvertFeetInEdit = true;
        SetLengthUnitProvider(&project);
    }
    void TearDown() override
    {
        SetLengthUnitProvider(nullptr);
        CPlOptions::GetInstance()->ConvertFeetInEdit = m_savedConvert;
        CPlFormatSettings::ClearOverride();
    }
    CFakeProject project;

private:
    bool m_savedConvert = true;
};

TEST_F(FeetInches, FormatsFeetInchesAndFractions)
{
    struct Row {
        double length;
        int mode;
        int precision;
        const char16_t* text;
    };
    const Row rows[] = {
        {66.5, 0, 3, u"5' 6 1/2"}, {66.5, 1, 3, u"5' 6\u00BD"}, {24, 0, 3, u"2' 0"},      {0.25, 0, 3, u"1/4"},
        {-3.75, 2, 3, u"-3 3/4"},  {30, 2, 3, u"30"},           {12, 0, 3, u"1' 0"},      {12, 2, 3, u"12"},
        {-5e-8, 0, 3, u"0"},       {6.25, 1, 4, u"6 1/4"},      {6.25, 3, 3, u"6\u00BC"}, {6.1, 3, 3, u"6 3/32"},
        {0.5, 3, 3, u"\u00BD"},    {12.5, 0, 3, u"1' 1/2"},     {-27, 0, 3, u"-2' 3"},
    };
    for (const Row& row : rows) {
        project.Precision = row.precision;
        EXPECT_EQ(FormatLength(row.length, row.mode, false), CPlStringW(row.text))
            << row.length << " mode " << row.mode;
    }
}

TEST_F(FeetInches, RoundingsCarryIntoInchesAndFeet)
{
    EXPECT_EQ(FormatLength(5.99, 2, false), u"6");
    EXPECT_EQ(FormatLength(5.99, 0, false), u"6");
    EXPECT_EQ(FormatLength(23.999, 0, false), u"2' 0");
    EXPECT_EQ(FormatLength(23.999, 2, false), u"24");
    EXPECT_EQ(FormatLength(11.995, 1, false), u"1' 0");
    // A remainder too small for a 32nd still shows its whole inches.
    EXPECT_EQ(FormatLength(12.01, 0, false), u"1' 0");
    // Nothing left to show: no sign.
    EXPECT_EQ(FormatLength(-0.001, 0, false), u"0");
}

TEST_F(FeetInches, InchMarkEndsTheText)
{
    EXPECT_EQ(FormatLength(66.5, 0, true), u"5' 6 1/2\"");
    EXPECT_EQ(FormatLength(24, 0, true), u"2' 0\"");
}

TEST_F(FeetInches, OutsideImperialModeLengthsArePlainNumbers)
{
    EXPECT_EQ(FormatLength(66.5, 4, true), u"66.5");
    project.Unit = 1;
    EXPECT_EQ(FormatLength(66.5, 0, true), u"66.5");
    project.Unit = kPlUnitInch;
    CPlOptions::GetInstance()->ConvertFeetInEdit = false;
    EXPECT_EQ(FormatLength(66.5, 1, true), u"66.5");

    bool ok = false;
    // The plain reading: the leading integer, ok false.
    EXPECT_DOUBLE_EQ(ParseLength(u"5' 6", 1, &ok), 5);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(ParseLength(u"x", 1.234, &ok), 1.23);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(ParseLength(u"12.345", 1, &ok), 12.35);
    EXPECT_TRUE(ok);
    // A length whose hundredths cannot be kept is no length: the default, ok false.
    for (int unit : {1, kPlUnitInch}) {
        project.Unit = unit;
        CPlOptions::GetInstance()->ConvertFeetInEdit = unit == kPlUnitInch;
        // Also where only a leading whole number is read: that one too is pinned no more.
        std::vector<const char16_t*> texts = {u"1e999", u"-1e999",    u"1e10",        u"21474837",   u"inf",
                                              u"nan",   u"99999999x", u"99999999 cm", u"0x7FFFFFFF", u"-99999999 mm"};
        if (unit == kPlUnitInch)
            texts.insert(texts.end(), {u"99999999999999' 0", u"-99999999999999' 0"});
        for (const char16_t* text : texts) {
            ok = true;
            EXPECT_DOUBLE_EQ(ParseLength(text, 1.234, &ok), 1.23) << unit << " " << WideToUtf8(CPlStringW(text));
            EXPECT_FALSE(ok) << unit << " " << WideToUtf8(CPlStringW(text));
            // A number, not a word: refused with a message, not left for the default.
            const bool word = CPlStringW(text) == u"inf" || CPlStringW(text) == u"nan";
            EXPECT_EQ(IsLengthOutOfRange(text), !word) << unit << " " << WideToUtf8(CPlStringW(text));
        }
        for (const char16_t* text : {u"abc", u"12x", u"21474836 cm", u"", u"1e300x"})
            EXPECT_FALSE(IsLengthOutOfRange(text)) << unit << " " << WideToUtf8(CPlStringW(text));
        EXPECT_DOUBLE_EQ(ParseLength(u"-21474836", 1, &ok), -21474836);
        EXPECT_TRUE(ok);
    }
}

TEST_F(FeetInches, ParsesTypedFeetAndInches)
{
    struct Row {
        const char16_t* text;
        double value;
        bool ok;
    };
    const double def = 7.777;
    const Row rows[] = {
        {u"5' 6 1/2", 66.5, true},
        {u"5' 6 1/2\"", 66.5, true},
        {u"5'6", 66, true},
        {u"5'", 60, true},
        {u"-2' 3", -27, true},
        {u"6 3/4", 6.75, true},
        {u"3/4", 0.75, true},
        {u"1/0", 0, true},
        {u"5' x", 7.78, false},
        {u" 5 3/4", 7.78, false},
        {u"abc", 7.78, false},
        {u"42", 42, true},
        {u"-1.5", -1.5, true},
        // The sign belongs to the whole length.
        {u"-6 3/4", -6.75, true},
        {u"-3/4", -0.75, true},
        {u"-0' 6", -6, true},
        {u" -5' 6 1/2", -66.5, true},
        // A hyphen after the foot mark parts feet and inches, as a plan writes them.
        {u"5'-6\"", 66, true},
        {u"1'-2 3/4\"", 14.75, true},
        {u"5' - 6", 66, true},
        {u"5'-3/4", 60.75, true},
        {u"-5'-6\"", -66, true},
        {u"5'-", 60, true},
        {u"5'--6", 7.78, false},
        // The inch mark alone is understood.
        {u"12\"", 12, true},
        {u"12.5\"", 12.5, true},
        {u"-12\"", -12, true},
    };
    for (const Row& row : rows) {
        bool ok = !row.ok;
        EXPECT_DOUBLE_EQ(ParseLength(row.text, def, &ok), row.value) << WideToUtf8(CPlStringW(row.text));
        EXPECT_EQ(ok, row.ok) << WideToUtf8(CPlStringW(row.text));
    }
}

// What a length field shows it reads back, in every mode, the eighths shown as glyphs
// ("1\u00BD") at a precision of 1/8 or coarser included.
TEST_F(FeetInches, EveryFormattedLengthReadsBack)
{
    for (int precision : {2, 3, 5}) {
        project.Precision = precision;
        for (int mode : {0, 1, 2, 3}) {
            for (int i = -800; i <= 800; ++i) {
                const double length = i / 32.0 + (i % 7) * 3;
                for (bool mark : {false, true}) {
                    bool ok = false;
                    const CPlStringW text = FormatLength(length, mode, mark);
                    EXPECT_NEAR(ParseLength(text, 1e9, &ok), length, 0.016) << WideToUtf8(text);
                    EXPECT_TRUE(ok) << WideToUtf8(text);
                }
            }
        }
    }
}

TEST_F(FeetInches, EditFieldsReadTheirText)
{
    struct CEdit final : IPlEditText {
        CPlStringW GetEditText() const override { return u"1' 1/2"; }
    } edit;
    bool ok = false;
    EXPECT_DOUBLE_EQ(GetEditLength(edit, 0, &ok), 12.5);
    EXPECT_TRUE(ok);
}

}  // namespace
