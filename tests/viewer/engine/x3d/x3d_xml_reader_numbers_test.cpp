#include "viewer/engine/x3d/reading/x3d_xml_reader_numbers.h"

#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/reading/x3d_xml_number_scanner.h"
#include "viewer/engine/x3d/reading/x3d_xml_numbers_read_ahead.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
    const TReading a =
        ReadAfterEarlierValue(*inPlace, text, reader, [](TX3DField& f, const std::string& t, TX3DReader& r) {
            ParseXmlFieldAttribute(f, t.c_str(), r);
        });
    const TReading b = ReadAfterEarlierValue(
        *parsed, text, reader, [](TX3DField& f, const std::string& t, TX3DReader& r) { f.ParseXmlAttribute(t, r); });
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
            for (const TAttributeRow& row : AttributeRows)
                ExpectSameAsFieldParser(fieldClass, row.Text, reader);
    }
}

TEST(X3DXmlNumbersInPlace, PlainNumbersAreReadInPlaceAndTheRestDeclined)
{
    TX3DReader reader("", X3D32);
    for (const TX3DFieldClass fieldClass : XmlNumbersInPlaceClasses()) {
        const bool integers = fieldClass == &TMFInt32::ClassInfo;
        for (const TAttributeRow& row : AttributeRows) {
            if (row.Taken == TTaken::Unchecked)
                continue;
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

namespace {

// The text as the value of an attribute of a document parsed where it lies,
// as the XML reader has its attributes.
class TAttributeDocument {
public:
    explicit TAttributeDocument(const std::string& text) : m_buffer("<X3D><Shape values=\"" + text + "\"/></X3D>")
    {
        EXPECT_TRUE(m_document.load_buffer_inplace(m_buffer.data(), m_buffer.size(), pugi::parse_default));
    }
    pugi::xml_node Root() const { return m_document.document_element(); }
    const char* Value() const { return Root().first_child().attribute("values").value(); }

private:
    std::string m_buffer;
    pugi::xml_document m_document;
};

// The attribute read into a field of the class with the read-ahead in force
// against the reading without it.
void ExpectSameAsWithoutReadAhead(TX3DFieldClass fieldClass, const TAttributeDocument& document,
                                  const TXmlNumbersReadAhead& readAhead, TX3DReader& reader)
{
    auto read = [&document](TX3DField& f, const std::string&, TX3DReader& r) {
        ParseXmlFieldAttribute(f, document.Value(), r);
    };
    std::unique_ptr<TX3DField> ahead = NewField(fieldClass);
    std::unique_ptr<TX3DField> walked = NewField(fieldClass);
    TReading a;
    {
        const TXmlNumbersReadAhead::TScope scope(readAhead);
        a = ReadAfterEarlierValue(*ahead, "", reader, read);
    }
    const TReading b = ReadAfterEarlierValue(*walked, "", reader, read);
    EXPECT_EQ(a.Saved, b.Saved) << fieldClass->X3DType << " \"" << document.Value() << "\"";
    EXPECT_EQ(a.Warnings, b.Warnings) << fieldClass->X3DType << " \"" << document.Value() << "\"";
    EXPECT_TRUE(ahead->Equals(*walked, 0)) << fieldClass->X3DType << " \"" << document.Value() << "\"";
}

// Read-ahead limits that take every attribute, cut into pieces of the size.
TXmlReadAheadLimits EveryAttributeIn(std::size_t chunkBytes)
{
    return {0, chunkBytes, 0};
}

}  // namespace

// Pieces of one byte upwards cut the text at every blank: the numbers and
// the fields' values stay those of the walk's own reading, whatever the
// field class, and only plain number lists are taken whole.
TEST(X3DXmlNumbersReadAhead, EveryClassReadsAsWithoutIt)
{
    if (WorkerThreadCount() < 2)
        GTEST_SKIP() << "the read-ahead needs two threads";
    for (const long double angleFactor : {1.0L, 0.0174532925L}) {
        TX3DReader reader("", X3D33);
        reader.AngleConversionFactor = angleFactor;
        for (const TAttributeRow& row : AttributeRows) {
            const TAttributeDocument document(row.Text);
            for (const std::size_t chunkBytes : {1, 3, 8, 1000}) {
                const TXmlNumbersReadAhead readAhead(document.Root(), EveryAttributeIn(chunkBytes));
                const TXmlScannedNumbers* scanned = readAhead.Find(document.Value());
                const bool startsWithDigit = !row.Text.empty() && row.Text[0] >= '0' && row.Text[0] <= '9';
                if (row.Taken == TTaken::Both && startsWithDigit) {
                    EXPECT_TRUE(scanned && scanned->Complete && scanned->AllInt32) << row.Text;
                }
                if (row.Taken == TTaken::Neither) {
                    EXPECT_TRUE(!scanned || !scanned->Complete) << row.Text;
                }
                for (const TX3DFieldClass fieldClass : XmlNumbersInPlaceClasses())
                    ExpectSameAsWithoutReadAhead(fieldClass, document, readAhead, reader);
            }
        }
    }
}

TEST(X3DXmlNumbersReadAhead, ShortAttributesAndSmallDocumentsAreLeftToTheWalk)
{
    if (WorkerThreadCount() < 2)
        GTEST_SKIP() << "the read-ahead needs two threads";
    const TAttributeDocument document("1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_TRUE(TXmlNumbersReadAhead(document.Root()).Empty());
    EXPECT_TRUE(TXmlNumbersReadAhead(document.Root(), {0, 8, 100}).Empty());
    EXPECT_FALSE(TXmlNumbersReadAhead(document.Root(), {0, 8, 10}).Empty());
    EXPECT_TRUE(TXmlNumbersReadAhead(document.Root(), {100, 8, 0}).Empty());

    // One thread alone walks without reading ahead.
    const std::int32_t cores = WorkerThreadCount();
    SetWorkerThreadLimit(1);
    EXPECT_TRUE(TXmlNumbersReadAhead(document.Root(), EveryAttributeIn(8)).Empty());
    SetWorkerThreadLimit(cores);
}

namespace {

// A document of long number lists of every kind the read-ahead meets: reals
// of 17 digits, indices, rotations in degrees, and long lists the walk must
// read itself (a comment, a real among integers, a number beyond a double).
std::string LongListsDocument()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.3\" profile=\"Full\"><head>"
                      "<unit category=\"angle\" name=\"degree\" conversionFactor=\"0.017453292519943295\"/>"
                      "</head><Scene>\n";
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    char number[64];
    auto reals = [&](int count, double scale) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::snprintf(number, sizeof number, i % 7 ? "%.17g " : "%.3f,\n", (next() % 2000000) / scale - 1);
            text += number;
        }
        return text;
    };
    auto integers = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::to_string(next() % 1000) + (i % 4 == 3 ? " -1 " : " ");
        return text;
    };
    for (int shape = 0; shape < 12; ++shape) {
        xml += "<Shape><IndexedFaceSet coordIndex=\"" + integers(3000) + "\" colorIndex=\"" + integers(2000)
            + (shape == 3       ? "# a comment\n 1 2"
                   : shape == 4 ? "2.5 1"
                   : shape == 5 ? "99999999999999999999 1"
                                : "")
            + "\">\n<Coordinate point=\"" + reals(3000, 1e4) + "\"/>\n<Color color=\"" + reals(1500, 2e6)
            + "\"/></IndexedFaceSet></Shape>\n<OrientationInterpolator key=\"" + reals(500, 2e6) + "\" keyValue=\""
            + reals(2000, 1e4) + "\"/>\n";
    }
    return xml + "</Scene></X3D>\n";
}

struct TDocumentReading {
    std::string Written;
    std::vector<std::string> Warnings;
};

TDocumentReading ReadDocument(const std::string& xml)
{
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root(LoadX3DXmlDocument(xml, "file:///test/"));
    return {WrittenClassic(*root), warnings.Messages()};
}

}  // namespace

// A document large enough to be read ahead gives the graph, and the
// warnings, of the reading on one thread.
TEST(X3DXmlNumbersReadAhead, DocumentReadsAsOnOneThread)
{
    const std::string xml = LongListsDocument();
    const std::int32_t cores = WorkerThreadCount();
    SetWorkerThreadLimit(1);
    const TDocumentReading alone = ReadDocument(xml);
    SetWorkerThreadLimit(cores);
    const TDocumentReading ahead = ReadDocument(xml);
    EXPECT_FALSE(alone.Warnings.empty());
    EXPECT_EQ(ahead.Warnings, alone.Warnings);
    EXPECT_TRUE(ahead.Written == alone.Written) << "the graphs differ";
    EXPECT_GT(alone.Written.size(), 1000000u);
}

// Words counted many bytes at a time as one at a time: texts of every length
// around the block sizes, of blanks, digits, bytes next to the blanks' values
// and bytes above 127, with runs across the blocks' edges.
TEST(X3DXmlNumbersReadAhead, WordsAreCountedAsByteByByte)
{
    const char alphabet[] = {' ',    '\t',   '\n',   '\r', ',', '1',    '.',    '-',
                             '\x08', '\x0b', '\x1f', '!',  '+', '\xc3', '\xa9', '\xff'};
    std::uint32_t seed = 7;
    for (std::size_t length = 0; length < 600; length += length < 70 ? 1 : 37) {
        for (int sample = 0; sample < 20; ++sample) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                seed = seed * 1664525u + 1013904223u;
                text += alphabet[(seed >> 24) % (sample % 2 ? 16 : 6)];
            }
            std::size_t expected = 0;
            for (std::size_t i = 0; i < text.size(); ++i)
                expected += !x3d_xml_numbers::IsBlank(text[i]) && (i == 0 || x3d_xml_numbers::IsBlank(text[i - 1]));
            EXPECT_EQ(x3d_xml_numbers::CountWords(text), expected) << length << " \"" << text << "\"";
        }
    }
    // More blocks than one sum of the byte lanes takes.
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += "1 2 3 4 5 6 7 8 ";
    EXPECT_EQ(x3d_xml_numbers::CountWords(many), 24000u);
}
