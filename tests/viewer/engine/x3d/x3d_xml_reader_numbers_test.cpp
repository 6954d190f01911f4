#include "viewer/engine/x3d/x3d_xml_reader_numbers.h"

#include "viewer/engine/x3d/x3d_multi_fields.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Whether the in-place reading takes a text, by the kind of items.
enum class TTaken { Both, RealsOnly, Neither, Unchecked };

struct TAttributeRow {
    std::string Text;
    TTaken Taken;
};

// Twelve numbers fill whole items of every class (1 to 4 components).
const TAttributeRow AttributeRows[] = {
    {"", TTaken::Both},
    {"   ", TTaken::Both},
    {"1 2 3 4 5 6 7 8 9 10 11 12", TTaken::Both},
    {"-1,0,+1 -0 12 0,,,1 2\t3\n4\r5 6  ", TTaken::Both},
    {"00012 -0007 2147483647 -2147483648 1 2 3 4 5 6 7 8", TTaken::Both},
    {"0.5 -.25 +.75 5. 1e3 -2.5E-2 1E+2 0.1 3.4028235e38 1e-999 123456789.123456789 -0.0", TTaken::RealsOnly},
    {"0.1000000000000000055511151231257827021181583404541015625 1 2 3 4 5 6 7 8 9 10 11", TTaken::RealsOnly},
    // Either side of the limits of the one-division conversion.
    {"9007199254740992.0 9007199254740993.0 0.0000000000000000000001 0.00000000000000000000001 "
     "4503599627370497.5 1.7976931348623157 2.2250738585072014 0.3 0.7 -0.000 1234.5678 99.99",
     TTaken::RealsOnly},
    {"999999999999999999 -999999999999999999 3000000000 1 2 3 4 5 6 7 8 9", TTaken::RealsOnly},
    {"1.5 2 3 4 5 6 7 8 9 10 11 12", TTaken::RealsOnly},
    {"1234567890123456789 1 2 3 4 5 6 7 8 9 10 11", TTaken::RealsOnly},
    {"0x1F 1 2 3 4 5 6 7 8 9 10 11", TTaken::Neither},
    {"1 2 3 # a comment\n 4 5 6 7 8 9 10 11 12", TTaken::Neither},
    {"1.2.3 4 5 6 7 8 9 10 11 12 13 14", TTaken::Neither},
    {"1-2 3 4 5 6 7 8 9 10 11 12 13", TTaken::Neither},
    {". 1 2 3 4 5 6 7 8 9 10 11", TTaken::Neither},
    {"1e 2 3 4 5 6 7 8 9 10 11 12", TTaken::Neither},
    {"1e999 1 2 3 4 5 6 7 8 9 10 11", TTaken::Neither},
    {"- 1 2 3 4 5 6 7 8 9 10 11", TTaken::Neither},
    {"abc 1 2 3 4 5 6 7 8 9 10 11", TTaken::Neither},
    {"@ 1 2 3 4 5 6 7 8 9 10 11", TTaken::Neither},
    {"1 2 3 4 5 6 7 8 9 10 11 @", TTaken::Neither},
    {"1 2 3 4 5 6 7 8 9 10 11 12x", TTaken::Neither},
    {"1 2 3 4 5", TTaken::Unchecked},
};

std::unique_ptr<TX3DField> NewField(TX3DFieldClass fieldClass)
{
    return std::unique_ptr<TX3DField>(fieldClass->CreateUndefined(nullptr, "values", false));
}

// The field after reading the text, with the warnings of the reading.
struct TReading {
    std::string Saved;
    std::vector<std::string> Warnings;
};

template <class TRead>
TReading ReadAfterEarlierValue(TX3DField& field, const std::string& text, TX3DReader& reader, TRead read)
{
    // A reading that fails at once keeps the value the field had.
    field.ParseXmlAttribute("7 7 7 7 7 7 7 7 7 7 7 7", reader);
    TWarningCapture warnings;
    read(field, text, reader);
    return {SavedField(field), warnings.Messages()};
}

void ExpectSameAsFieldParser(TX3DFieldClass fieldClass, const std::string& text, TX3DReader& reader)
{
    std::unique_ptr<TX3DField> inPlace = NewField(fieldClass);
    std::unique_ptr<TX3DField> parsed = NewField(fieldClass);
    const TReading a = ReadAfterEarlierValue(*inPlace, text, reader, [](TX3DField& f, const std::string& t, TX3DReader& r) {
        ParseXmlFieldAttribute(f, t.c_str(), r);
    });
    const TReading b = ReadAfterEarlierValue(*parsed, text, reader, [](TX3DField& f, const std::string& t, TX3DReader& r) {
        f.ParseXmlAttribute(t, r);
    });
    EXPECT_EQ(a.Saved, b.Saved) << fieldClass->X3DType << " \"" << text << "\"";
    EXPECT_EQ(a.Warnings, b.Warnings) << fieldClass->X3DType << " \"" << text << "\"";
    EXPECT_TRUE(inPlace->Equals(*parsed, 0)) << fieldClass->X3DType << " \"" << text << "\"";
}

}  // namespace

TEST(X3DXmlNumbersInPlace, EveryClassReadsAsItsFieldParser)
{
    for (const long double angleFactor : {1.0L, 0.0174532925L}) {
        TX3DReader reader("", X3D33);
        reader.AngleConversionFactor = angleFactor;
        for (const TX3DFieldClass fieldClass : XmlNumbersInPlaceClasses())
            for (const TAttributeRow& row : AttributeRows) ExpectSameAsFieldParser(fieldClass, row.Text, reader);
    }
}

TEST(X3DXmlNumbersInPlace, PlainNumbersAreReadInPlaceAndTheRestDeclined)
{
    TX3DReader reader("", X3D32);
    for (const TX3DFieldClass fieldClass : XmlNumbersInPlaceClasses()) {
        const bool integers = fieldClass == &TMFInt32::ClassInfo;
        for (const TAttributeRow& row : AttributeRows) {
            if (row.Taken == TTaken::Unchecked) continue;
            const bool expected = row.Taken == TTaken::Both || (row.Taken == TTaken::RealsOnly && !integers);
            std::unique_ptr<TX3DField> field = NewField(fieldClass);
            EXPECT_EQ(ReadXmlNumbersInPlace(*field, row.Text, reader), expected)
                << fieldClass->X3DType << " \"" << row.Text << "\"";
        }
    }
}

TEST(X3DXmlNumbersInPlace, ClassesWithTheirOwnRulesGoToTheFieldParser)
{
    TX3DReader reader("", X3D33);
    reader.AngleConversionFactor = 0.0174532925L;
    TMFFloat skyAngle(nullptr, "skyAngle", {});
    skyAngle.IsAngle = true;
    EXPECT_FALSE(ReadXmlNumbersInPlace(skyAngle, "90 180", reader));
    ParseXmlFieldAttribute(skyAngle, "90 180", reader);
    EXPECT_NEAR(skyAngle.Item(1), 3.1416, 1e-4);

    // VRML 1.0 keeps commas as separators, and a string list has its own syntax.
    TX3DReader vrml1("", Vrml1);
    TMFFloat values(nullptr, "values", {});
    EXPECT_FALSE(ReadXmlNumbersInPlace(values, "1, 2", vrml1));
    TMFString strings(nullptr, "strings", {});
    EXPECT_FALSE(ReadXmlNumbersInPlace(strings, "1 2", reader));
}
