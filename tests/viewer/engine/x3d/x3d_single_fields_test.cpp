#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include "viewer/engine/x3d/fields/x3d_typed_events.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::string ValueText(TX3DField& field, TX3DEncoding encoding = TX3DEncoding::xeClassic)
{
    TStringWriter w(encoding);
    field.SaveToStreamValue(w.Writer);
    return w.Text();
}

// The parse error a text gives the field ("" when it parses).
std::string ParseErrorOf(TX3DField& field, const std::string& text, TX3DVersionNumber version = Vrml97)
{
    try {
        ParseInto(field, text, version);
    } catch (const EX3DClassicReadError& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading and writing

TEST(X3DSingleFields, ClassicValuesReadAndWriteBack)
{
    struct TRow {
        std::function<TX3DField*()> Make;
        std::string Input;
        std::string Written;
        std::string WrittenXml;
    } rows[] = {
        {[] { return TSFBool::CreateUndefined(nullptr, "f", false); }, "TRUE", "TRUE", "true"},
        {[] { return TSFBool::CreateUndefined(nullptr, "f", false); }, "FALSE", "FALSE", "false"},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "0.1", "0.10000000149011612", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "1.1", "1.1000000238418579", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "1e20", "1.0000000200408773E20", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "2.5e-7", "2.4999999936881068E-7", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "-3.25", "-3.25", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "100", "100", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "0.001953125", "0.001953125", ""},
        {[] { return TSFFloat::CreateUndefined(nullptr, "f", false); }, "0", "0", ""},
        {[] { return TSFDouble::CreateUndefined(nullptr, "f", false); }, "0.1", "0.10000000000000001", ""},
        {[] { return TSFTime::CreateUndefined(nullptr, "f", false); }, "-1", "-1", ""},
        {[] { return TSFInt32::CreateUndefined(nullptr, "f", false); }, "-7", "-7", ""},
        {[] { return TSFLong::CreateUndefined(nullptr, "f", false); }, "0x10", "16", ""},
        {[] { return TSFVec2f::CreateUndefined(nullptr, "f", false); }, "1 2", "1 2", ""},
        {[] { return TSFVec3f::CreateUndefined(nullptr, "f", false); }, "1, -2.5, 3", "1 -2.5 3", ""},
        {[] { return TSFColor::CreateUndefined(nullptr, "f", false); }, "1 0.5 0", "1 0.5 0", ""},
        {[] { return TSFVec4f::CreateUndefined(nullptr, "f", false); }, "1 2 3 4", "1 2 3 4", ""},
        {[] { return TSFColorRGBA::CreateUndefined(nullptr, "f", false); }, "1 1 1 0.5", "1 1 1 0.5", ""},
        {[] { return TSFVec2d::CreateUndefined(nullptr, "f", false); }, "0.1 2", "0.10000000000000001 2", ""},
        {[] { return TSFVec3d::CreateUndefined(nullptr, "f", false); }, "1 2 3", "1 2 3", ""},
        {[] { return TSFVec4d::CreateUndefined(nullptr, "f", false); }, "1 2 3 4", "1 2 3 4", ""},
        {[] { return TSFRotation::CreateUndefined(nullptr, "f", false); }, "0 1 0 1.5", "0 1 0 1.5", ""},
        {[] { return TSFMatrix3f::CreateUndefined(nullptr, "f", false); }, "1 2 3 4 5 6 7 8 9",
         "1 2 3\r\n\t4 5 6\r\n\t7 8 9\r\n", ""},
        {[] { return TSFMatrix4d::CreateUndefined(nullptr, "f", false); }, "1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1",
         "1 0 0 0\r\n\t0 1 0 0\r\n\t0 0 1 0\r\n\t5 6 7 1\r\n", ""},
        {[] { return TSFString::CreateUndefined(nullptr, "f", false); }, "\"a\\\"b\"", "\"a\\\"b\"", "\"a&quot;b\""},
    };
    for (const TRow& row : rows) {
        std::unique_ptr<TX3DField> field(row.Make());
        SCOPED_TRACE(field->X3DType() + " " + row.Input);
        TX3DLexer lexer(row.Input + " next", Vrml97);
        TX3DReader reader("", Vrml97);
        field->ParseValue(lexer, reader);
        // Exactly one value was taken.
        EXPECT_EQ(lexer.DescribeToken(), "\"next\"");
        EXPECT_EQ(ValueText(*field), row.Written);
        if (!row.WrittenXml.empty()) {
            EXPECT_EQ(ValueText(*field, TX3DEncoding::xeXml), row.WrittenXml);
        }
    }
}

TEST(X3DSingleFields, ReadingStopsAtTheFirstBadNumberKeepingTheRest)
{
    TSFVec3f field(nullptr, "f", {9, 9, 9});
    EXPECT_EQ(ParseErrorOf(field, "1 2 ]"), "VRML/X3D parse error at position 5: Expected float number, got \"]\"");
    EXPECT_EQ(field.Value()[0], 1);
    EXPECT_EQ(field.Value()[1], 2);
    EXPECT_EQ(field.Value()[2], 9);

    TSFInt32 integer(nullptr, "i", 0);
    EXPECT_EQ(ParseErrorOf(integer, "1.5"), "VRML/X3D parse error at position 3: Expected integer, got float 1.5");
    TSFString text(nullptr, "s", "");
    EXPECT_EQ(ParseErrorOf(text, "abc"), "VRML/X3D parse error at position 3: Expected string, got \"abc\"");
}

TEST(X3DSingleFields, BooleansAsNumbersDependOnTheVersion)
{
    TWarningCapture warnings;
    TSFBool field(nullptr, "on", false);
    ParseInto(field, "1", Vrml1);
    EXPECT_TRUE(field.Value());
    EXPECT_TRUE(warnings.Warnings().empty());

    ParseInto(field, "0", Vrml97);
    EXPECT_FALSE(field.Value());
    ParseInto(field, "1", Vrml97);
    EXPECT_TRUE(field.Value());
    ASSERT_EQ(warnings.Warnings().size(), 2u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "VRML/X3D");
    EXPECT_EQ(warnings.Warnings()[0].Message,
              "In VRML >= 2.0 you cannot express boolean values as 0 (instead of FALSE) or 1 (instead of TRUE)");

    ParseInto(field, "false", X3D32);
    EXPECT_FALSE(field.Value());
    EXPECT_EQ(ParseErrorOf(field, "2", Vrml1),
              "VRML/X3D parse error at position 1: Expected boolean constant (TRUE, FALSE), got integer 2");
    EXPECT_EQ(ParseErrorOf(field, "true", Vrml97),
              "VRML/X3D parse error at position 4: Expected boolean constant (TRUE, FALSE), got \"true\"");
    EXPECT_EQ(ParseErrorOf(field, "DEF", Vrml97),
              "VRML/X3D parse error at position 3: Expected boolean constant (TRUE, FALSE), got keyword \"DEF\"");
}

TEST(X3DSingleFields, IntegersBeyond32BitsWarnAndBecomeMinusOne)
{
    TWarningCapture warnings;
    TSFInt32 field(nullptr, "whichChoice", 0);
    ParseInto(field, "4294967296");
    EXPECT_EQ(field.Value(), -1);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"Integer in the file is out of 32-bit range: 4294967296"}));
    ParseInto(field, "2147483647");
    EXPECT_EQ(field.Value(), 2147483647);
    ParseInto(field, "-2147483648");
    EXPECT_EQ(field.Value(), -2147483647 - 1);
    EXPECT_EQ(warnings.Warnings().size(), 1u);

    // The -1 goes through the non-negative rule.
    TSFLong count(nullptr, "count", 0, true);
    ParseInto(count, "-5000000000");
    EXPECT_EQ(count.Value(), 1);
}

TEST(X3DSingleFields, NonNegativeRuleAppliesToSettingNotToCopying)
{
    TSFFloat radius(nullptr, "radius", -1, true);
    EXPECT_EQ(radius.Value(), 1);
    ParseInto(radius, "-2");
    EXPECT_EQ(radius.Value(), 2);
    TSFFloat plain(nullptr, "plain", -3);
    radius.AssignValue(plain);
    EXPECT_EQ(radius.Value(), 3);
    radius.Assign(plain);
    EXPECT_EQ(radius.Value(), -3);
    EXPECT_FALSE(radius.MustBeNonnegative);
    EXPECT_EQ(radius.Name(), "plain");
}

TEST(X3DSingleFields, AnglesFollowTheUnitStatement)
{
    TX3DReader reader("", X3D33);
    reader.UnitConversion("angle", "degree", 0.0174532925L);

    TSFFloat angle(nullptr, "creaseAngle", 0);
    angle.IsAngle = true;
    TX3DLexer a("90", X3D33);
    angle.ParseValue(a, reader);
    EXPECT_NEAR(angle.Value(), 1.5708, 1e-4);

    TSFFloat plain(nullptr, "size", 0);
    TX3DLexer p("90", X3D33);
    plain.ParseValue(p, reader);
    EXPECT_EQ(plain.Value(), 90);

    TSFDouble angleDouble(nullptr, "d", 0);
    angleDouble.IsAngle = true;
    TX3DLexer d("180", X3D33);
    angleDouble.ParseValue(d, reader);
    EXPECT_NEAR(angleDouble.Value(), std::numbers::pi, 1e-6);

    TSFRotation rotation(nullptr, "rotation", {0, 0, 1}, 0);
    TX3DLexer r("0 90 0 90", X3D33);
    rotation.ParseValue(r, reader);
    EXPECT_EQ(rotation.Axis()[1], 90);
    EXPECT_NEAR(rotation.Angle(), 1.5708, 1e-4);
}

// ---------------------------------------------------------------------------
// SFImage

TEST(X3DSFImage, PixelsOfEveryComponentCountReadAndWriteBack)
{
    struct TRow {
        std::string Input;
        int Components;
        std::vector<std::uint8_t> Pixels;
        std::string Written;
    } rows[] = {
        {"1 1 3 0xFF0000", 3, {0xFF, 0, 0}, "1 1 3\r\n\t0xFF0000 "},
        {"2 1 1 0x1FF 7", 1, {0xFF, 7}, "2 1 1\r\n\t0xFF 0x07 "},
        {"2 1 2 0xFF80 0x0010", 2, {0xFF, 0x80, 0x00, 0x10}, "2 1 2\r\n\t0xFF80 0x0010 "},
        {"1 2 4 0x11223344 -1",
         4,
         {0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF, 0xFF, 0xFF},
         "1 2 4\r\n\t0x11223344 0xFFFFFFFF "},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Input);
        TSFImage field(nullptr, "image", nullptr);
        ParseInto(field, row.Input);
        ASSERT_EQ(field.Value().ColorComponentsCount(), row.Components);
        const auto* pixels = static_cast<const std::uint8_t*>(field.Value().RawPixels());
        EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + field.Value().Size()), row.Pixels);
        EXPECT_EQ(ValueText(field), row.Written);
    }

    TSFImage red(nullptr, "image", nullptr);
    ParseInto(red, "1 1 3 0xFF0000");
    EXPECT_EQ(SavedField(red), "image 1 1 3\r\n\t0xFF0000 \r\n");
}

TEST(X3DSFImage, EmptyImagesReadNoPixels)
{
    for (const char* text : {"0 0 1 7", "0 5 3 7", "4 0 9 7"}) {
        SCOPED_TRACE(text);
        TSFImage field(nullptr, "image", nullptr);
        TX3DLexer lexer(text, Vrml97);
        TX3DReader reader("", Vrml97);
        field.ParseValue(lexer, reader);
        EXPECT_TRUE(field.Value().IsNull());
        EXPECT_EQ(lexer.DescribeToken(), "integer 7");
        EXPECT_EQ(ValueText(field), "0 0 1");
    }
}

// Refused with a parse error at the end of the text; before more text, a
// warning that leaves the image out with the numbers that remain of it.
TEST(X3DSFImage, BadSizesAndComponentCountsAreRefused)
{
    TSFImage field(nullptr, "image", nullptr);
    {
        TWarningCapture warnings;
        TX3DLexer lexer("1 1 5 0 0x10 ]", Vrml97);
        TX3DReader reader("", Vrml97);
        field.ParseValue(lexer, reader);
        EXPECT_EQ(lexer.TokenKind(), tkCloseBracket);
        ASSERT_EQ(warnings.Messages().size(), 1u);
        EXPECT_EQ(warnings.Messages()[0],
                  "Error when reading field \"image\" value: VRML/X3D parse error at position "
                  "7: Invalid components count for SFImage : is 5, should be 1, 2, 3 or 4.");
        EXPECT_TRUE(field.Value().IsNull());
    }
    EXPECT_EQ(
        ParseErrorOf(field, "-1 2 3"),
        "VRML/X3D parse error at position 6: Invalid SFImage size: -1 x 2, width and height must not be negative");
    EXPECT_EQ(ParseErrorOf(field, "1 2 3 0xFF"),
              "VRML/X3D parse error at position 10: Expected integer, got end of "
              "stream");
    EXPECT_TRUE(field.Value().IsNull());

    // A claimed size the file does not back costs neither memory nor time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(ParseErrorOf(field, "100000 100000 4 1 2 3"), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(X3DSFImage, ComparesByNameAndCopiesTheImage)
{
    TSFImage a(nullptr, "image", nullptr);
    TSFImage b(nullptr, "image", nullptr);
    ParseInto(a, "1 1 1 0x10");
    ParseInto(b, "1 1 3 0xFF0000");
    EXPECT_TRUE(a.Equals(b, 0));
    EXPECT_FALSE(a.FastEqualsValue(b));
    TSFImage other(nullptr, "texture", nullptr);
    EXPECT_FALSE(a.Equals(other, 0));

    a.AssignValue(b);
    EXPECT_EQ(a.Value().ColorComponentsCount(), 3);
    EXPECT_NE(&a.Value(), &b.Value());
    static_cast<std::uint8_t*>(b.Value().RawPixels())[0] = 1;
    EXPECT_EQ(static_cast<const std::uint8_t*>(a.Value().RawPixels())[0], 0xFF);
}

// ---------------------------------------------------------------------------
// SFString

TEST(X3DSFString, ClassicTextRoundTripsAndXmlEscapes)
{
    TSFString field(nullptr, "string", "");
    ParseInto(field, "\"a\\\"b\"");
    EXPECT_EQ(field.Value(), "a\"b");
    EXPECT_EQ(ValueText(field), "\"a\\\"b\"");

    field.SetValue("a<b\"c");
    EXPECT_EQ(ValueText(field), "\"a<b\\\"c\"");
    EXPECT_EQ(ValueText(field, TX3DEncoding::xeXml), "\"a&lt;b&quot;c\"");
    // In XML the encoder's quotes are the attribute's.
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeXml), "\r\nstring=\"a&lt;b&quot;c\"");
}

TEST(X3DSFString, XmlAttributeLosesExtraQuotesWithAWarning)
{
    TWarningCapture warnings;
    TSFString field(nullptr, "description", "");
    TX3DReader reader("", X3D32);
    field.ParseXmlAttribute("\"Front door\"", reader);
    EXPECT_EQ(field.Value(), "Front door");
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"X3D XML: found extra quotes around SFString value. Assuming this is a "
                                        "mistake, and stripping quotes from '\"Front door\"'. Fix your model: SFString "
                                        "field values should not be enclosed in extra quotes!"}));
    field.ParseXmlAttribute("\"", reader);
    EXPECT_EQ(field.Value(), "\"");
    field.ParseXmlAttribute("say \"hi\" \\n", reader);
    EXPECT_EQ(field.Value(), "say \"hi\" \\n");
    EXPECT_EQ(warnings.Warnings().size(), 1u);
}

// ---------------------------------------------------------------------------
// SFBitMask and SFEnum

TEST(X3DSFBitMask, NamesAllAndNoneReadAndWrite)
{
    auto make = [] {
        return std::make_unique<TSFBitMask>(nullptr, "parts", std::vector<std::string>{"SIDES", "BOTTOM"}, "NONE",
                                            "ALL", std::initializer_list<bool>{true, false});
    };
    auto field = make();
    EXPECT_EQ(ValueText(*field), "(SIDES)");
    EXPECT_FALSE(field->EqualsDefaultValue());

    struct TRow {
        std::string Input;
        bool Sides, Bottom;
        std::string Written;
    } rows[] = {
        {"(SIDES|BOTTOM)", true, true, "ALL"}, {"( BOTTOM )", false, true, "(BOTTOM)"},
        {"NONE", false, false, "NONE"},        {"ALL", true, true, "ALL"},
        {"BOTTOM", false, true, "(BOTTOM)"},   {"(NONE|SIDES)", true, false, "(SIDES)"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Input);
        ParseInto(*field, row.Input, Vrml1);
        EXPECT_EQ(field->Flags(0), row.Sides);
        EXPECT_EQ(field->Flags(1), row.Bottom);
        EXPECT_EQ(ValueText(*field), row.Written);
    }
    EXPECT_EQ(ParseErrorOf(*field, "(TOP)", Vrml1),
              "VRML/X3D parse error at position 4: Expected bit mask constant, got \"TOP\"");
    EXPECT_EQ(ParseErrorOf(*field, "(SIDES", Vrml1),
              "VRML/X3D parse error at position 6: Expected \")\", got end of stream");
    EXPECT_EQ(ParseErrorOf(*field, "5", Vrml1),
              "VRML/X3D parse error at position 1: Expected bit mask constant, got integer 5");

    // Without an ALL name every set flag is listed.
    TSFBitMask noAll(nullptr, "parts", {"A", "B"}, "NONE", "", {true, true});
    EXPECT_EQ(ValueText(noAll), "(A|B)");
    EXPECT_FALSE(noAll.Flags(32));
    EXPECT_FALSE(noAll.Flags(-1));

    // A mask made without names accepts none.
    std::unique_ptr<TSFBitMask> undefined(TSFBitMask::CreateUndefined(nullptr, "m", false));
    EXPECT_NE(ParseErrorOf(*undefined, "SIDES", Vrml1), "");
}

TEST(X3DSFBitMask, EqualityAndCopying)
{
    TSFBitMask a(nullptr, "parts", {"SIDES", "BOTTOM"}, "NONE", "ALL", {true, false});
    TSFBitMask b(nullptr, "parts", {"SIDES", "BOTTOM"}, "NONE", "ALL", {true, false});
    EXPECT_TRUE(a.Equals(b, 0));
    b.SetFlags(1, true);
    EXPECT_FALSE(a.Equals(b, 0));
    TSFBitMask otherNames(nullptr, "parts", {"SIDES", "TOP"}, "NONE", "ALL", {true, false});
    EXPECT_FALSE(a.Equals(otherNames, 0));

    a.AssignValue(b);
    EXPECT_TRUE(a.Flags(1));
    std::unique_ptr<TSFBitMask> copy(TSFBitMask::CreateUndefined(nullptr, "x", false));
    copy->Assign(otherNames);
    EXPECT_EQ(copy->FlagsCount(), 2);
    EXPECT_EQ(copy->FlagNames(1), "TOP");
    EXPECT_EQ(copy->AllString, "ALL");
    EXPECT_TRUE(copy->Equals(otherNames, 0));
}

TEST(X3DSFEnum, NamesAreMatchedExactly)
{
    TSFEnum field(nullptr, "vertexOrdering", {"A", "B"}, 0);
    EXPECT_TRUE(field.EqualsDefaultValue());
    ParseInto(field, "B", Vrml1);
    EXPECT_EQ(field.Value(), 1);
    EXPECT_FALSE(field.EqualsDefaultValue());
    EXPECT_EQ(ValueText(field), "B");
    EXPECT_EQ(ParseErrorOf(field, "b", Vrml1),
              "VRML/X3D parse error at position 1: Expected enumerated type constant, got \"b\"");
    EXPECT_EQ(field.Value(), 1);

    // A value without a name is written as its number.
    field.SetValue(5);
    EXPECT_EQ(ValueText(field), "5");

    TSFEnum copy(nullptr, "other", {"X"}, 0);
    copy.Assign(field);
    EXPECT_EQ(copy.EnumNamesCount(), 2);
    EXPECT_EQ(copy.Value(), 5);
    EXPECT_EQ(copy.DefaultValue, 0);
    EXPECT_TRUE(copy.Equals(field, 0));
}

// ---------------------------------------------------------------------------
// Equality, copying, interpolation

TEST(X3DSingleFields, EqualityUsesTheEpsilonAndTheRules)
{
    TSFVec3f a(nullptr, "v", {1, 2, 3});
    TSFVec3f b(nullptr, "v", {1.0005f, 2, 3});
    EXPECT_TRUE(a.Equals(b, 0.001));
    EXPECT_FALSE(a.Equals(b, 0));
    EXPECT_FALSE(a.FastEqualsValue(b));
    TSFVec3f renamed(nullptr, "w", {1, 2, 3});
    EXPECT_FALSE(a.Equals(renamed, 0.001));
    EXPECT_TRUE(a.FastEqualsValue(renamed));
    // SFColor and SFVec3f share their value rules.
    TSFColor color(nullptr, "v", {1, 2, 3});
    EXPECT_TRUE(a.Equals(color, 0));

    TSFFloat f1(nullptr, "f", 1, true);
    TSFFloat f2(nullptr, "f", 1, false);
    EXPECT_FALSE(f1.Equals(f2, 0.1));
    TSFInt32 i1(nullptr, "i", 1);
    TSFInt32 i2(nullptr, "i", 2);
    EXPECT_FALSE(i1.Equals(i2, 10));

    TMatrix4Single zero{}, negativeZero{};
    negativeZero[0][0] = -0.0f;
    TSFMatrix4f m1(nullptr, "m", zero);
    TSFMatrix4f m2(nullptr, "m", negativeZero);
    EXPECT_FALSE(m1.Equals(m2, 0));
    EXPECT_TRUE(m1.Equals(m2, 1e-6));

    TSFRotation r1(nullptr, "r", {0, 1, 0}, 1);
    TSFRotation r2(nullptr, "r", {0, 1, 0}, 1.01f);
    EXPECT_TRUE(r1.Equals(r2, 0.1));
    EXPECT_FALSE(r1.Equals(r2, 0.001));
    EXPECT_FALSE(r1.Equals(a, 1));
}

TEST(X3DSingleFields, AssignCopiesDefaultExceptForMatricesAndRotations)
{
    TSFVec3f target(nullptr, "a", {1, 1, 1});
    TSFVec3f source(nullptr, "b", {2, 2, 2});
    source.SetValue({5, 5, 5});
    target.Assign(source);
    EXPECT_EQ(target.Name(), "b");
    EXPECT_EQ(target.Value()[0], 5);
    EXPECT_EQ(target.DefaultValue()[0], 2);
    EXPECT_FALSE(target.EqualsDefaultValue());

    TSFMatrix4f m(nullptr, "m", IdentityMatrix4Single);
    TMatrix4Single other = IdentityMatrix4Single;
    other[3][0] = 7;
    TSFMatrix4f n(nullptr, "n", other);
    m.Assign(n);
    EXPECT_EQ(m.Value()[3][0], 7);
    EXPECT_EQ(m.DefaultValue()[3][0], 0);

    TSFRotation r(nullptr, "r", {0, 0, 1}, 0);
    TSFRotation s(nullptr, "s", {1, 0, 0}, 2);
    r.Assign(s);
    EXPECT_EQ(r.Angle(), 2);
    EXPECT_EQ(r.DefaultAxis()[2], 1);

    // A value and its subclass take each other.
    TSFColor color(nullptr, "c", {0.5f, 0.5f, 0.5f});
    target.AssignValue(color);
    EXPECT_EQ(target.Value()[0], 0.5f);
}

TEST(X3DSingleFields, InterpolationIsComponentWise)
{
    TSFFloat f(nullptr, "f", 0);
    f.AssignLerp(0.25, TSFFloat(nullptr, "", 0), TSFFloat(nullptr, "", 8));
    EXPECT_EQ(f.Value(), 2);
    EXPECT_TRUE(f.CanAssignLerp());

    TSFVec3f v(nullptr, "v", {0, 0, 0});
    v.AssignLerp(0.5, TSFVec3f(nullptr, "", {0, 2, 4}), TSFVec3f(nullptr, "", {2, 2, 0}));
    EXPECT_EQ(v.Value()[0], 1);
    EXPECT_EQ(v.Value()[1], 2);
    EXPECT_EQ(v.Value()[2], 2);

    TSFRotation r(nullptr, "r", {0, 1, 0}, 0);
    r.AssignLerp(0.5, TSFRotation(nullptr, "", {0, 1, 0}, 0), TSFRotation(nullptr, "", {1, 0, 0}, 2));
    EXPECT_EQ(r.Axis()[0], 0.5f);
    EXPECT_EQ(r.Axis()[1], 0.5f);
    EXPECT_EQ(r.Angle(), 1);

    TSFBool b(nullptr, "b", false);
    EXPECT_FALSE(b.CanAssignLerp());
    b.AssignLerp(1, TSFBool(nullptr, "", true), TSFBool(nullptr, "", true));
    EXPECT_FALSE(b.Value());

    EXPECT_THROW(f.AssignLerp(0.5, TSFFloat(nullptr, "", 0), TSFDouble(nullptr, "", 1)), EInvalidCast);
}

TEST(X3DSFRotation, RotatesPointsAndWarnsForAZeroAxis)
{
    TWarningCapture warnings;
    TFakeNode node(nullptr, "Viewpoint(Hall)");
    TSFRotation r(&node, "orientation", {0, 0, 1}, static_cast<float>(std::numbers::pi / 2));
    TVector3Single p = r.RotatedPoint({1, 0, 0});
    EXPECT_NEAR(p[0], 0, 1e-6);
    EXPECT_NEAR(p[1], 1, 1e-6);
    EXPECT_TRUE(warnings.Warnings().empty());

    r.SetAxis({0, 0, 0});
    p = r.RotatedPoint({1, 2, 3});
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"SFRotation field (Viewpoint(Hall).orientation) specifies "
                                        "rotation around zero vector"}));

    r.SetValueDeg({1, 0, 0, 180});
    EXPECT_NEAR(r.Angle(), std::numbers::pi, 1e-6);
    EXPECT_EQ(r.Axis()[0], 1);
}

TEST(X3DSingleFields, MatrixAverageScale)
{
    TMatrix4Single m = IdentityMatrix4Single;
    m[0][0] = 2;
    m[1][1] = 3;
    m[2][2] = 4;
    EXPECT_EQ(TSFMatrix(nullptr, "m", m).AverageScale(), 3);
}

TEST(X3DSingleFields, PlainSendsTravelAsTheFieldsOwnClass)
{
    TFakeScene scene;
    TFakeNode node(&scene);
    TSFInt32 index(&node, "whichChoice", 0);
    TSFColor color(&node, "diffuseColor", {0, 0, 0});
    TSFEnum choice(&node, "e", {"A", "B"}, 0);
    std::vector<std::string> types;
    struct TSpy {
        std::vector<std::string>* Types;
        void Receive(TX3DEvent*, const TX3DField& v, const TX3DTime&) { Types->push_back(v.ClassName()); }
    } spy{&types};
    for (TX3DField* f : std::initializer_list<TX3DField*>{&index, &color, &choice})
        f->OnReceive()->Add(MakeEventReceive<TSpy, &TSpy::Receive>(&spy));

    index.Send(4);
    color.Send(TVector3Single{1, 0, 0});
    choice.Send(1);
    EXPECT_EQ(types, (std::vector<std::string>{"TSFInt32", "TSFColor", "TSFEnum"}));
    EXPECT_EQ(index.Value(), 4);
    EXPECT_EQ(color.Value()[0], 1);
    EXPECT_EQ(choice.Value(), 1);
    EXPECT_EQ(scene.Changed.size(), 3u);
}
