#include "viewer/engine/x3d/fields/x3d_multi_fields.h"

#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/x3d/reading/x3d_lexer_read_ahead.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::vector<std::int32_t> IntItems(const TMFLong& field)
{
    return std::vector<std::int32_t>(field.Items().begin(), field.Items().end());
}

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
// Reading

TEST(X3DMultiFields, ListsSingleItemsAndEmptyLists)
{
    struct TRow {
        std::string Text;
        TX3DVersionNumber Version;
        std::vector<std::int32_t> Items;
    } rows[] = {
        {"[]", Vrml97, {}},
        {"[ 1 2 ]", Vrml97, {1, 2}},
        {"[1, 2, 3]", Vrml97, {1, 2, 3}},
        {"5", Vrml97, {5}},
        {"[1, 2, 3]", Vrml1, {1, 2, 3}},
        {"[1, 2,]", Vrml1, {1, 2}},
        {"[ 0x10 -1 ]", X3D32, {16, -1}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TMFInt32 field(nullptr, "index", {9, 9, 9, 9});
        TX3DLexer lexer(row.Text + " next", row.Version);
        TX3DReader reader("", row.Version);
        field.ParseValue(lexer, reader);
        EXPECT_EQ(IntItems(field), row.Items);
        EXPECT_EQ(lexer.DescribeToken(), "\"next\"");
    }

    TMFInt32 field(nullptr, "index", {});
    EXPECT_EQ(ParseErrorOf(field, "[1 2]", Vrml1), "VRML/X3D parse error at position 4: Expected \",\", got integer 2");
    EXPECT_EQ(ParseErrorOf(field, "[1 2", Vrml97),
              "VRML/X3D parse error at position 4: Expected integer, got end of stream");
}

TEST(X3DMultiFields, ItemsAreReadByTheItemClass)
{
    TMFVec3f points(nullptr, "point", {});
    ParseInto(points, "[1 2 3 4 5 6]");
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points.Item(1)[2], 6);
    ParseInto(points, "1 2 3");
    EXPECT_EQ(points.Count(), 1);

    TMFColor colors(nullptr, "color", {});
    EXPECT_EQ(colors.ItemClass(), &TSFVec3f::ClassInfo);
    ParseInto(colors, "[1 0 0, 0 1 0]");
    EXPECT_EQ(colors.Count(), 2);

    TMFString strings(nullptr, "url", {});
    ParseInto(strings, "[\"a\" \"b c\"]");
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Item(1), "b c");

    TMFBool bools(nullptr, "on", {});
    ParseInto(bools, "[TRUE FALSE true]", X3D32);
    EXPECT_EQ(bools.Count(), 3);
    EXPECT_TRUE(bools.Item(2));

    TMFRotation rotations(nullptr, "keyValue", {});
    ParseInto(rotations, "[0 1 0 1.5, 1 0 0 0]");
    EXPECT_EQ(rotations.Item(0)[3], 1.5f);
    EXPECT_EQ(rotations.ItemClass(), &TSFRotation::ClassInfo);

    TMFMatrix4f matrices(nullptr, "m", {});
    ParseInto(matrices, "1 0 0 0 0 1 0 0 0 0 1 0 7 8 9 1");
    EXPECT_EQ(matrices.Item(0)[3][1], 8);
}

namespace {

// A file of one bracketed list of 903 integers, read into the field with the
// lexer's read-ahead on every list or (by default, in so small a file) off.
struct TListRead {
    std::int32_t Count = 0;
    std::int32_t Capacity = 0;
    std::int32_t RunsEntered = 0;
    std::string Saved;
};

template <class TField> TListRead ReadListOf903(bool readAhead)
{
    std::string text = "#VRML V2.0 utf8\n[\n";
    for (long long i = 0; i < 301; ++i)
        text += Format("  %d %d -%d,\n", {i, i % 7, i * 3});
    text += "]\n";
    const TClassicReadAheadLimits limits = ClassicReadAheadLimits();
    if (readAhead)
        SetClassicReadAheadLimits({1, 0, 32768, true});
    TField field(nullptr, "list", {});
    std::unique_ptr<TX3DLexer> lexer = FileLexer(text, 1 << 16);
    TX3DReader reader("", Vrml97);
    field.ParseValue(*lexer, reader);
    SetClassicReadAheadLimits(limits);
    return {field.Count(), field.Items().Capacity(), lexer->ReadAheadRunsEntered(), SavedField(field)};
}

// A list whose numbers the lexer has read ahead in one run gets room for
// exactly its items at once, and the items of the list read number by number.
template <class TField> void ExpectReadAheadListSizedAtOnce(std::int32_t numbersPerItem)
{
    SCOPED_TRACE(TField::ClassInfo.X3DType);
    const TListRead alone = ReadListOf903<TField>(false);
    const TListRead ahead = ReadListOf903<TField>(true);
    EXPECT_EQ(alone.RunsEntered, 0);
    EXPECT_GT(ahead.RunsEntered, 0);
    EXPECT_EQ(ahead.Saved, alone.Saved);
    EXPECT_EQ(ahead.Count, 903 / numbersPerItem);
    EXPECT_EQ(ahead.Capacity, ahead.Count);
}

}  // namespace

TEST(X3DMultiFields, ListsReadAheadGetRoomForTheirItemsAtOnce)
{
    if (WorkerThreadCount() <= 1)
        GTEST_SKIP() << "one core";
    ExpectReadAheadListSizedAtOnce<TMFLong>(1);
    ExpectReadAheadListSizedAtOnce<TMFVec3f>(3);
    ExpectReadAheadListSizedAtOnce<TMFColor>(3);
}

TEST(X3DMultiFields, AngleListsFollowTheUnitStatement)
{
    TX3DReader reader("", X3D33);
    reader.UnitConversion("angle", "degree", 0.0174532925L);
    TMFFloat skyAngle(nullptr, "skyAngle", {});
    skyAngle.IsAngle = true;
    TX3DLexer lexer("[90 180]", X3D33);
    skyAngle.ParseValue(lexer, reader);
    EXPECT_NEAR(skyAngle.Item(0), 1.5708, 1e-4);
    EXPECT_NEAR(skyAngle.Item(1), 3.1416, 1e-4);
}

TEST(X3DMultiFields, XmlAttributesHoldItemsWithoutBrackets)
{
    TWarningCapture warnings;
    TX3DReader reader("", X3D32);
    TMFVec3f points(nullptr, "point", {});
    points.ParseXmlAttribute("1 2 3, 4 5 6", reader);
    EXPECT_EQ(points.Count(), 2);
    EXPECT_TRUE(warnings.Warnings().empty());
    points.ParseXmlAttribute("1 2", reader);
    EXPECT_EQ(points.Count(), 0);
    EXPECT_EQ(warnings.Warnings().size(), 1u);
}

TEST(X3DMultiFields, MFStringAttributeWithoutQuotesBecomesOneItem)
{
    TWarningCapture warnings;
    TX3DReader reader("", X3D32);
    TMFString url(nullptr, "url", {});
    url.ParseXmlAttribute("\"a.png\" \"b.png\"", reader);
    EXPECT_EQ(url.Count(), 2);
    url.ParseXmlAttribute("door.png", reader);
    ASSERT_EQ(url.Count(), 1);
    EXPECT_EQ(url.Item(0), "door.png");
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"Error when reading MFString field \"url\" value, probably missing double "
                                        "quotes (treating as a single string): VRML/X3D parse error at position 4: "
                                        "Expected string, got \"door\""}));
    url.ParseXmlAttribute("it's", reader);
    EXPECT_EQ(url.Item(0), "it's");
}

// ---------------------------------------------------------------------------
// Writing

TEST(X3DMultiFields, IndexListsBreakAfterTheSeparators)
{
    TMFInt32 coordIndex(nullptr, "coordIndex", {});
    coordIndex.LineBreakAfterNegative = true;
    ParseInto(coordIndex, "[0 1 2 -1 2 3 0 -1]");
    EXPECT_EQ(SavedField(coordIndex), "coordIndex [\r\n\t0, 1, 2, -1,\r\n\t2, 3, 0, -1,\r\n]\r\n");

    coordIndex.LineBreakAfterNegative = false;
    EXPECT_EQ(SavedField(coordIndex), "coordIndex [\r\n\t0, 1, 2, -1, 2, 3, 0, -1,\r\n]\r\n");
}

TEST(X3DMultiFields, ClassicListLayout)
{
    TMFVec3f two(nullptr, "point", {{1, 2, 3}, {4, 5, 6}});
    TStringWriter w;
    w.Writer.IncIndent();
    two.FieldSaveToStream(w.Writer, true);
    EXPECT_EQ(w.Text(), "\tpoint [\r\n\t\t1 2 3,\r\n\t\t4 5 6,\r\n\t]\r\n");

    TMFVec2f ten(nullptr, "p", {});
    TMFVec2f eleven(nullptr, "p", {});
    for (int i = 0; i < 10; ++i)
        ten.Items().Add({float(i), 0});
    for (int i = 0; i < 11; ++i)
        eleven.Items().Add({float(i), 0});
    std::string tenText = "p [\r\n";
    for (int i = 0; i < 10; ++i)
        tenText.append("\t").append(std::to_string(i)).append(" 0,\r\n");
    EXPECT_EQ(SavedField(ten), tenText + "]\r\n");
    // Long lists are not indented.
    std::string elevenText = "p [\r\n";
    for (int i = 0; i < 11; ++i)
        elevenText.append(std::to_string(i)).append(" 0,\r\n");
    EXPECT_EQ(SavedField(eleven), elevenText + "]\r\n");

    TMFFloat floats(nullptr, "key", {0.5f, 1, 2});
    EXPECT_EQ(SavedField(floats), "key [\r\n\t0.5, 1, 2,\r\n]\r\n");
    TMFTime times(nullptr, "t", {0.1, 2});
    EXPECT_EQ(SavedField(times), "t [\r\n\t0.10000000000000001, 2,\r\n]\r\n");
    TMFInt32 one(nullptr, "index", {5});
    EXPECT_EQ(SavedField(one), "index 5\r\n");
    TMFInt32 none(nullptr, "index", {});
    EXPECT_EQ(SavedField(none), "index []\r\n");
    TMFBool bools(nullptr, "b", {true, false});
    EXPECT_EQ(SavedField(bools), "b [\r\n\tTRUE,\r\n\tFALSE,\r\n]\r\n");
    TMFString strings(nullptr, "s", {"a\"b", "c"});
    EXPECT_EQ(SavedField(strings), "s [\r\n\t\"a\\\"b\",\r\n\t\"c\",\r\n]\r\n");
    TMFMatrix3f matrices(nullptr, "m", {TMatrix3Single{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}});
    EXPECT_EQ(SavedField(matrices), "m 1 0 0 0 1 0 0 0 1\r\n");
}

TEST(X3DMultiFields, XmlListLayout)
{
    TMFFloat key(nullptr, "key", {});
    key.Items().AddArray({1, 2, 3});
    EXPECT_EQ(SavedField(key, TX3DEncoding::xeXml, false), "\r\nkey=\"1 2 3\"");
    TMFFloat emptied(nullptr, "key", {1});
    emptied.Clear();
    EXPECT_EQ(SavedField(emptied, TX3DEncoding::xeXml, false), "\r\nkey=\"\"");
    TMFBool bools(nullptr, "b", {true, false});
    EXPECT_EQ(SavedField(bools, TX3DEncoding::xeXml), "\r\nb=\"true false\"");

    TMFString url(nullptr, "url", {"a", "b c"});
    EXPECT_EQ(url.XmlValueSaveKind(), xsAttributeOwnQuotes);
    EXPECT_EQ(SavedField(url, TX3DEncoding::xeXml), "\r\nurl='\"a\" \"b c\"'");
    TMFString tricky(nullptr, "s", {"say \"hi\" \\ <now>"});
    EXPECT_EQ(SavedField(tricky, TX3DEncoding::xeXml), "\r\ns='\"say \\&quot;hi\\&quot; \\\\ &lt;now&gt;\"'");
}

// ---------------------------------------------------------------------------
// Defaults, equality, copying

TEST(X3DMultiFields, DefaultIsRememberedForNoneOrOneItem)
{
    TMFInt32 none(nullptr, "a", {});
    TMFInt32 one(nullptr, "b", {7});
    TMFInt32 two(nullptr, "c", {1, 2});
    std::unique_ptr<TMFInt32> undefined(TMFInt32::CreateUndefined(nullptr, "d", false));
    EXPECT_TRUE(none.EqualsDefaultValue());
    EXPECT_TRUE(one.EqualsDefaultValue());
    EXPECT_FALSE(two.EqualsDefaultValue());
    EXPECT_EQ(two.DefaultValuesCount(), -1);
    EXPECT_FALSE(undefined->EqualsDefaultValue());
    one.Items().L()[0] = 8;
    EXPECT_FALSE(one.EqualsDefaultValue());
    EXPECT_EQ(SavedField(one, TX3DEncoding::xeClassic, false), "b 8\r\n");
    EXPECT_EQ(SavedField(none, TX3DEncoding::xeClassic, false), "");

    two.Items().SetCount(1);
    two.AssignDefaultValueFromValue();
    EXPECT_EQ(two.DefaultValuesCount(), 1);
    EXPECT_EQ(two.DefaultValue(), 1);
}

TEST(X3DMultiFields, EqualityComparesItemsWithinTheEpsilon)
{
    TMFVec3f a(nullptr, "point", {{1, 2, 3}});
    TMFVec3f b(nullptr, "point", {{1.0005f, 2, 3}});
    EXPECT_TRUE(a.Equals(b, 0.001));
    EXPECT_FALSE(a.Equals(b, 0));
    TMFVec3f longer(nullptr, "point", {{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(a.Equals(longer, 1));
    TMFColor color(nullptr, "point", {{1, 2, 3}});
    EXPECT_TRUE(a.Equals(color, 0));
    TMFVec4f other(nullptr, "point", {{1, 2, 3, 4}});
    EXPECT_FALSE(a.Equals(other, 1));
    TMFString s1(nullptr, "s", {"a"});
    TMFString s2(nullptr, "s", {"A"});
    EXPECT_FALSE(s1.Equals(s2, 1));
    EXPECT_FALSE(a.FastEqualsValue(a));
}

TEST(X3DMultiFields, ValuesMoveBetweenAClassAndItsDescendant)
{
    TMFColor colors(nullptr, "color", {});
    TMFVec3f vectors(nullptr, "vector", {{1, 2, 3}, {4, 5, 6}});
    colors.AssignValue(vectors);
    EXPECT_EQ(colors.Count(), 2);
    EXPECT_EQ(colors.Name(), "color");
    TMFLong longs(nullptr, "l", {1});
    TMFInt32 ints(nullptr, "i", {});
    ints.AssignValue(longs);
    EXPECT_EQ(ints.Count(), 1);
    TMFFloat floats(nullptr, "f", {});
    TMFDouble doubles(nullptr, "d", {1});
    EXPECT_THROW(floats.AssignValue(doubles), EX3DFieldAssignInvalidClass);

    TMFInt32 copy(nullptr, "copy", {});
    copy.Assign(TMFInt32(nullptr, "source", {9}));
    EXPECT_EQ(copy.Name(), "source");
    EXPECT_EQ(copy.DefaultValuesCount(), 1);
    EXPECT_EQ(copy.DefaultValue(), 9);
    EXPECT_TRUE(copy.EqualsDefaultValue());

    TLongIntList list;
    list.AddArray({4, 5, 6});
    copy.SetItems(list);
    list.Clear();
    EXPECT_EQ(IntItems(copy), (std::vector<std::int32_t>{4, 5, 6}));
    copy.SetCount(5);
    EXPECT_EQ(copy.Item(4), 0);
}

TEST(X3DMultiFields, InterpolationPairsItemsOfEqualLists)
{
    TMFRotation target(nullptr, "value", {});
    TMFRotation a(nullptr, "", {{0, 1, 0, 0}});
    TMFRotation b(nullptr, "", {{0, 1, 0, 2}});
    ASSERT_TRUE(target.CanAssignLerp());
    target.AssignLerp(0.5, a, b);
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Item(0)[1], 1);
    EXPECT_EQ(target.Item(0)[3], 1);

    TMFVec3f v(nullptr, "v", {});
    TMFVec3f two(nullptr, "keyA", {{0, 0, 0}, {1, 1, 1}});
    TMFVec3f three(nullptr, "keyB", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    try {
        v.AssignLerp(0.5, two, three);
        FAIL() << "no exception";
    } catch (const EX3DMultFieldDifferentCount& e) {
        EXPECT_EQ(e.Message(), "Different length of multiple-value fields \"keyA\" and \"keyB\": \"2\" and \"3\"");
    }
    EXPECT_THROW(v.AssignLerp(0.5, two, TMFVec4f(nullptr, "", {})), EInvalidCast);

    TMFDouble d(nullptr, "d", {});
    d.AssignLerp(0.25, TMFDouble(nullptr, "", {0, 4}), TMFDouble(nullptr, "", {4, 0}));
    EXPECT_EQ(d.Item(0), 1);
    EXPECT_EQ(d.Item(1), 3);

    TMFInt32 ints(nullptr, "i", {1});
    EXPECT_FALSE(ints.CanAssignLerp());
    ints.AssignLerp(0.5, TMFInt32(nullptr, "", {0}), TMFInt32(nullptr, "", {10, 20}));
    EXPECT_EQ(IntItems(ints), (std::vector<std::int32_t>{1}));
    EXPECT_FALSE(TMFString(nullptr, "s", {}).CanAssignLerp());
}

// ---------------------------------------------------------------------------
// Warnings of bad indexes

TEST(X3DMultiFields, BadIndexesGiveNeutralValuesAndAtMostTenReports)
{
    TWarningCapture warnings;
    TFakeNode node(nullptr, "Transform(Door)");
    TMFVec4f field(&node, "v", {{1, 2, 3, 4}, {5, 6, 7, 8}});
    EXPECT_EQ(field.SafeItem(1)[3], 8);
    const TVector4Single neutral = field.SafeItem(5);
    EXPECT_EQ(neutral[0], 0);
    EXPECT_EQ(neutral[3], 1);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"Invalid index for VRML field Transform(Door).v (MFVec4f): "
                                        "index is 5, but we have only 2 items"}));
    for (int i = 0; i < 8; ++i)
        field.SafeItem(-1);
    EXPECT_EQ(warnings.Warnings().size(), 9u);
    field.SafeItem(9);
    EXPECT_EQ(warnings.Warnings().back().Message,
              "Invalid index for VRML field Transform(Door).v (MFVec4f) reported for the 10th time. Further warnings "
              "regarding this field will not be reported (to avoid wasting time on printing countless warnings...)");
    field.SafeItem(9);
    EXPECT_EQ(warnings.Warnings().size(), 10u);

    TMFMatrix3f matrices(nullptr, "m", {});
    EXPECT_EQ(matrices.SafeItem(0)[1][1], 1);
    EXPECT_EQ(matrices.SafeItem(0)[0][1], 0);
    TMFMatrix4f matrices4(nullptr, "m", {});
    EXPECT_EQ(matrices4.SafeItem(3)[3][3], 1);
    TMFLong longs(nullptr, "l", {});
    EXPECT_EQ(longs.SafeItem(0), 0);
    TMFFloat floats(nullptr, "f", {});
    EXPECT_EQ(floats.SafeItem(0), 0);
}

TEST(X3DMultiFields, WrongVertexIndexWarningsStopAtTheTenth)
{
    TWarningCapture warnings;
    TMFInt32 coordIndex(nullptr, "coordIndex", {});
    for (int i = 0; i < 11; ++i)
        coordIndex.WarnWrongVertexIndex("IndexedFaceSet", 20 + i, 4);
    ASSERT_EQ(warnings.Warnings().size(), 10u);
    EXPECT_EQ(warnings.Warnings()[0].Message,
              "Wrong vertex index in indexed node IndexedFaceSet (not enouch points in Coordinate node defined: index "
              "is 20, we have only 4 vertices)");
    EXPECT_EQ(warnings.Warnings()[9].Message,
              "Wrong vertex index in indexed node IndexedFaceSet reported for the 10th time. Further warnings "
              "regarding this field will not be reported (to avoid wasting time on printing countless warnings...)");
}

// ---------------------------------------------------------------------------
// Sending

TEST(X3DMultiFields, SendsTravelAsTheFieldsOwnClass)
{
    TFakeScene scene;
    TFakeNode node(&scene);
    TMFColor colors(&node, "color", {});
    TMFInt32 index(&node, "index", {});
    std::vector<std::string> types;
    struct TSpy {
        std::vector<std::string>* Types;
        void Receive(TX3DEvent*, const TX3DField& v, const TX3DTime&) { Types->push_back(v.ClassName()); }
    } spy{&types};
    colors.OnReceive()->Add(MakeEventReceive<TSpy, &TSpy::Receive>(&spy));
    index.OnReceive()->Add(MakeEventReceive<TSpy, &TSpy::Receive>(&spy));
    const TVector3Single red[] = {{1, 0, 0}};
    colors.Send(std::span<const TVector3Single>(red));
    const std::int32_t indexes[] = {0, 1, 2, -1};
    index.Send(std::span<const std::int32_t>(indexes));
    EXPECT_EQ(types, (std::vector<std::string>{"TMFColor", "TMFInt32"}));
    EXPECT_EQ(colors.Count(), 1);
    EXPECT_EQ(index.Count(), 4);
    EXPECT_EQ(scene.Changed.size(), 2u);
}
