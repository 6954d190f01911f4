#include "drawing/font.h"

#include <gtest/gtest.h>

#include "foundation/code_page.h"

namespace {

TEST(FontTest, NewFontIsTahomaElevenPointsPlain)
{
    CPlFont font;
    EXPECT_EQ(font.Face, CPlStringW(u"Tahoma"));
    EXPECT_DOUBLE_EQ(font.Size, 11.0);
    EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.Strikeout);
    EXPECT_DOUBLE_EQ(font.Angle, 0.0);
}

TEST(FontTest, LogFontHeightTruncatesTheSizeAndScalesByTheDevice)
{
    struct Row {
        double size;
        int dpi;
        int height;
    } rows[] = {{11.0, 96, -15}, {11.9, 96, -15}, {11.0, 72, -11}, {8.0, 600, -67}, {0.5, 96, 0}};
    for (const Row& row : rows) {
        CPlFont font;
        font.Size = row.size;
        SPlLogFont logFont;
        font.ToLogFont(logFont, row.dpi);
        EXPECT_EQ(logFont.height, row.height) << row.size << " pt at " << row.dpi;
    }
}

TEST(FontTest, LogFontCarriesStylesCharSetAndTheTurnedAngle)
{
    CPlFont font;
    font.Bold = true;
    font.Underline = true;
    font.Angle = 90.0;
    SPlLogFont logFont;
    logFont.width = 99;  // everything is zeroed first
    font.ToLogFont(logFont, 96);
    EXPECT_EQ(logFont.weight, 700);
    EXPECT_EQ(logFont.italic, 0);
    EXPECT_EQ(logFont.underline, 1);
    EXPECT_EQ(logFont.strikeOut, 0);
    EXPECT_EQ(logFont.charSet, 1);
    EXPECT_EQ(logFont.width, 0);
    EXPECT_EQ(logFont.escapement, -900);
    EXPECT_EQ(logFont.orientation, -900);
    EXPECT_EQ(CPlStringW(logFont.faceName), CPlStringW(u"Tahoma"));

    font.Angle = -0.04;
    font.ToLogFont(logFont, 96);
    EXPECT_EQ(logFont.escapement, 0);
    EXPECT_EQ(logFont.weight, 700);
    font.Bold = false;
    font.ToLogFont(logFont, 96);
    EXPECT_EQ(logFont.weight, 0);
}

TEST(FontTest, LogFontFaceIsCutToThirtyOneUnits)
{
    CPlFont font;
    font.Face = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    SPlLogFont logFont;
    font.ToLogFont(logFont, 96);
    EXPECT_EQ(CPlStringW(logFont.faceName), CPlStringW(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"));
    EXPECT_EQ(logFont.faceName[31], 0);
}

TEST(FontTest, MulDivRoundsHalfAwayFromZeroAndReportsOverflow)
{
    EXPECT_EQ(PlMulDiv(11, 96, 72), 15);  // 14.67
    EXPECT_EQ(PlMulDiv(3, 1, 2), 2);
    EXPECT_EQ(PlMulDiv(-3, 1, 2), -2);
    EXPECT_EQ(PlMulDiv(5, 5, 0), -1);
    EXPECT_EQ(PlMulDiv(INT32_MAX, INT32_MAX, 1), -1);
}

}  // namespace

namespace {

TEST(FontTextTest, WritesFaceSizeFixedFieldsAndStyleBits)
{
    CPlFont font;
    EXPECT_EQ(font.ToText(), CPlStringW(u"Tahoma|11|1|0|0"));
    font.Size = 9.5;
    font.Bold = true;
    font.Italic = true;
    font.Angle = 45;  // not stored
    EXPECT_EQ(font.ToText(), CPlStringW(u"Tahoma|9.5|1|0|3"));
    font.Bold = font.Italic = false;
    font.Underline = font.Strikeout = true;
    font.Face = u"DejaVu Sans";
    EXPECT_EQ(font.ToText(), CPlStringW(u"DejaVu Sans|9.5|1|0|12"));
}

TEST(FontTextTest, ReadsFaceSizeAndStylesKeepingTheAngle)
{
    struct Row {
        const char16_t* text;
        const char16_t* face;
        double size;
        bool bold, italic, underline, strikeout;
    } rows[] = {
        {u"Arial|12|238|0|15", u"Arial", 12, true, true, true, true},
        {u"Arial|9.5|1|0|2|extra", u"Arial", 9.5, false, true, false, false},
        {u"Courier|14", u"Courier", 14, false, false, false, false},  // styles switched off
        {u"Courier|big|1|0|1", u"Courier", 20, true, false, false, false},  // size kept
        {u"|10|1|0|4", u"", 10, false, false, true, false},
        {u"", u"", 20, false, false, false, false},
    };
    for (const Row& row : rows) {
        CPlFont font;
        font.Size = 20;
        font.Bold = true;
        font.Angle = 30;
        font.FromText(row.text);
        EXPECT_EQ(font.Face, CPlStringW(row.face)) << WideToUtf8(row.text);
        EXPECT_DOUBLE_EQ(font.Size, row.size);
        EXPECT_EQ(font.Bold, row.bold);
        EXPECT_EQ(font.Italic, row.italic);
        EXPECT_EQ(font.Underline, row.underline);
        EXPECT_EQ(font.Strikeout, row.strikeout);
        EXPECT_DOUBLE_EQ(font.Angle, 30);
    }
}

TEST(FontTextTest, FacesHoldingBarsSurviveAndOlderTextsReadUnchanged)
{
    CPlFont font;
    font.Face = u"Odd|Face 100%7C";
    font.Bold = true;
    CPlFont back;
    back.FromText(font.ToText());
    EXPECT_EQ(back.Face, font.Face);
    EXPECT_TRUE(back.Bold);

    back.FromText(u"Sans 50% Wide|8|1|0|0");
    EXPECT_EQ(back.Face, CPlStringW(u"Sans 50% Wide"));
}

TEST(FontTextTest, BarEscapesAreExactInverses)
{
    const char16_t* texts[] = {u"", u"plain", u"a|b", u"%", u"%%7C", u"%25", u"%7c|", u"%2", u"|%|", u"%7C%25%7"};
    for (const char16_t* text : texts) {
        CPlStringW escaped = EscapeBarField(text);
        EXPECT_EQ(escaped.FindChar(u'|'), -1);
        EXPECT_EQ(UnescapeBarField(escaped), CPlStringW(text));
    }
    EXPECT_EQ(EscapeBarField(u"50% off"), CPlStringW(u"50% off"));
    EXPECT_EQ(EscapeBarField(u"a|b"), CPlStringW(u"a%7Cb"));
}

TEST(FontVclTest, ExchangesWholePointsStylesAndTheWindowTextColour)
{
    CPlFont font;
    font.Size = 11.9;
    font.Italic = true;
    font.Strikeout = true;
    SPlVclFont vcl;
    font.ToVclFont(vcl);
    EXPECT_EQ(vcl.Name, CPlStringW(u"Tahoma"));
    EXPECT_EQ(vcl.Size, 11);
    EXPECT_FALSE(vcl.Bold);
    EXPECT_TRUE(vcl.Italic);
    EXPECT_FALSE(vcl.Underline);
    EXPECT_TRUE(vcl.StrikeOut);
    EXPECT_EQ(vcl.Color, kPlColorWindowText);

    vcl.Name = u"Verdana";
    vcl.Size = 14;
    vcl.Bold = true;
    vcl.Italic = false;
    font.Angle = 90;
    font.FromVclFont(vcl);
    EXPECT_EQ(font.Face, CPlStringW(u"Verdana"));
    EXPECT_DOUBLE_EQ(font.Size, 14);
    EXPECT_TRUE(font.Bold);
    EXPECT_FALSE(font.Italic);
    EXPECT_TRUE(font.Strikeout);
    EXPECT_DOUBLE_EQ(font.Angle, 90);
}

}  // namespace
