#include "viewer/engine/x3d/fields/x3d_fields.h"

#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Counts what reaches a handler.
struct TReceiver {
    void Receive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
    {
        ++Calls;
        LastTime = time;
        if (const auto* b = dynamic_cast<const TSFBool*>(&value))
            LastBool = b->Value();
    }
    TX3DEventReceive Handler() { return MakeEventReceive<TReceiver, &TReceiver::Receive>(this); }

    int Calls = 0;
    TX3DTime LastTime{};
    bool LastBool = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// Exposed events and names

TEST(X3DField, ExposedFieldOwnsItsTwoEvents)
{
    TSFFloat field(nullptr, "transparency", 0);
    ASSERT_TRUE(field.Exposed());
    ASSERT_NE(field.EventIn(), nullptr);
    ASSERT_NE(field.EventOut(), nullptr);
    EXPECT_EQ(field.EventIn()->Name(), "set_transparency");
    EXPECT_EQ(field.EventOut()->Name(), "transparency_changed");
    EXPECT_TRUE(field.EventIn()->InEvent());
    EXPECT_FALSE(field.EventOut()->InEvent());
    EXPECT_EQ(field.EventIn()->ParentExposedField, &field);
    EXPECT_EQ(field.ExposedEvents(true), field.EventIn());
    EXPECT_NE(dynamic_cast<TSFFloatEvent*>(field.EventIn()), nullptr);
    EXPECT_EQ(field.EventIn()->FieldClass(), &TSFFloat::ClassInfo);

    field.SetExposed(false);
    EXPECT_EQ(field.EventIn(), nullptr);
    EXPECT_EQ(field.EventOut(), nullptr);
    EXPECT_EQ(field.OnReceive(), nullptr);
    field.SetExposed(true);
    ASSERT_NE(field.EventIn(), nullptr);
    EXPECT_EQ(field.EventOut()->Name(), "transparency_changed");
    EXPECT_EQ(field.EventIn()->OnReceive().Count(), 1);

    std::unique_ptr<TSFFloat> undefined(TSFFloat::CreateUndefined(nullptr, "x", false));
    EXPECT_FALSE(undefined->Exposed());
    EXPECT_EQ(undefined->EventIn(), nullptr);
}

TEST(X3DField, AlternativeNamesServeLookupWritingAndEvents)
{
    TSFVec3f field(nullptr, "bar", {0, 0, 0});
    field.AddAlternativeName("foo", 2);
    EXPECT_TRUE(field.IsName("bar"));
    EXPECT_TRUE(field.IsName("foo"));
    EXPECT_FALSE(field.IsName(""));
    EXPECT_FALSE(field.IsName("Foo"));
    EXPECT_EQ(field.NameForVersion(Vrml97), "foo");
    EXPECT_EQ(field.NameForVersion(X3D32), "bar");
    EXPECT_EQ(field.NameForVersion(TX3DVersionNumber{4, 0}), "bar");
    EXPECT_TRUE(field.EventIn()->IsName("set_foo"));
    EXPECT_TRUE(field.EventOut()->IsName("foo_changed"));

    // Names given before the events exist reach them when they are made.
    std::unique_ptr<TSFVec3f> late(TSFVec3f::CreateUndefined(nullptr, "bar", false));
    late->AddAlternativeName("foo", 2);
    late->SetExposed(true);
    EXPECT_TRUE(late->EventIn()->IsName("set_foo"));

    field.SetValue({1, 2, 3});
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeClassic, false, Vrml97), "foo 1 2 3\r\n");
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeClassic, false, X3D32), "bar 1 2 3\r\n");
}

TEST(X3DField, RarePartsComeAndGoWithoutDisturbingTheRest)
{
    // A name of its own, other names, an IS clause, a declaration and
    // events, then each taken away again: what stays keeps working.
    TSFFloat declaration(nullptr, "declaration", 0);
    TSFFloat field(nullptr, "fade", 0);
    field.AddAlternativeName("fadeOld", 1);
    field.AddIsClauseName("outer");
    field.SetParentInterfaceDeclaration(&declaration);
    TX3DEvent* in = field.EventIn();
    EXPECT_TRUE(in->IsName("set_fadeOld"));
    EXPECT_THROW(field.AddAlternativeName("x", 4), std::out_of_range);
    EXPECT_THROW(field.AlternativeName(4), std::out_of_range);

    field.SetIsClauseNames(nullptr);
    field.SetParentInterfaceDeclaration(nullptr);
    EXPECT_EQ(field.ParentInterfaceDeclaration(), nullptr);
    EXPECT_EQ(field.EventIn(), in);
    field.AddAlternativeName("", 1);
    EXPECT_FALSE(field.IsName("fadeOld"));
    EXPECT_FALSE(field.HasAlternativeNames());
    field.SetExposed(false);
    EXPECT_EQ(field.Name(), "fade");
    EXPECT_EQ(field.NameForVersion(TX3DVersionNumber{1, 0}), "fade");

    // A lasting row taken by assignment replaces the own one, and an own
    // one is taken again from a source that has it.
    const std::string lastingText = "transparency";
    const TX3DFieldRow row{.Name = &lastingText, .Class = &TSFFloat::ClassInfo};
    std::unique_ptr<TSFFloat> lasting;
    {
        const TX3DFieldOrEvent::TLastingRow scope(row);
        lasting.reset(TSFFloat::CreateUndefined(nullptr, lastingText, true));
    }
    EXPECT_EQ(&lasting->Row(), &row);
    field.Assign(*lasting);
    EXPECT_EQ(&field.Row(), &row);
    EXPECT_EQ(&field.Name(), &lastingText);
    EXPECT_EQ(field.EventOut()->Name(), "transparency_changed");
    lasting->Assign(declaration);
    EXPECT_EQ(lasting->Name(), "declaration");
    EXPECT_NE(&lasting->Name(), &declaration.Name());
}

TEST(X3DFieldList, ExposedEventsAreFoundBySuffixAndPrefix)
{
    TX3DFieldList fields(true);
    fields.Add(new TSFVec3f(nullptr, "translation", {0, 0, 0}));
    auto* center = new TSFVec3f(nullptr, "center", {0, 0, 0});
    center->SetExposed(false);
    fields.Add(center);

    TX3DEvent* event = nullptr;
    EXPECT_EQ(fields.IndexOfExposedEvent("set_translation", event), 0);
    EXPECT_EQ(event, fields[0]->EventIn());
    EXPECT_EQ(fields.IndexOfExposedEvent("translation_changed", event), 0);
    EXPECT_EQ(event, fields[0]->EventOut());
    for (const char* name :
         {"SET_translation", "translation_CHANGED", "set_center", "center_changed", "translation", "set_nothing"})
        EXPECT_EQ(fields.IndexOfExposedEvent(name, event), -1) << name;
    EXPECT_EQ(fields.IndexOfName("center"), 1);
    EXPECT_EQ(fields.IndexOfName("Center"), -1);
}

TEST(X3DFieldList, RemoveFreesOnlyWhatTheListOwns)
{
    TX3DFieldList owning(true);
    TSFBool outside(nullptr, "b", false);
    EXPECT_EQ(owning.Remove(&outside), -1);
    owning.Add(new TSFBool(nullptr, "a", true));
    EXPECT_EQ(owning.Remove(owning[0]), 0);  // freed: the sanitizer sees a leak otherwise
    EXPECT_EQ(owning.Count(), 0);

    TX3DEventList events(false);
    events.Add(outside.EventIn());
    EXPECT_EQ(events.IndexOfName("set_b"), 0);
    EXPECT_EQ(events.IndexOf(outside.EventOut()), -1);
}

// ---------------------------------------------------------------------------
// Values arriving through the exposed events

TEST(X3DField, EqualValueIsForwardedButTheSceneIsNotTold)
{
    TFakeScene scene;
    TFakeNode node(&scene);
    TSFBool field(&node, "on", true);
    TReceiver receiver;
    field.OnReceive()->Add(receiver.Handler());

    TSFBool same(nullptr, "", true);
    field.EventIn()->Send(same, TX3DTime{1, 0});
    EXPECT_EQ(receiver.Calls, 1);
    EXPECT_TRUE(scene.Changed.empty());

    TSFBool other(nullptr, "", false);
    field.EventIn()->Send(other, TX3DTime{2, 0});
    EXPECT_EQ(receiver.Calls, 2);
    EXPECT_FALSE(receiver.LastBool);
    EXPECT_EQ(receiver.LastTime.Seconds, 2);
    EXPECT_FALSE(field.Value());
    ASSERT_EQ(scene.Changed.size(), 1u);
    EXPECT_EQ(scene.Changed[0], &field);
}

TEST(X3DField, MultipleValuesAlwaysTellTheScene)
{
    TFakeScene scene;
    TFakeNode node(&scene);
    TMFInt32 field(&node, "index", {1, 2});
    TMFInt32 same(nullptr, "", {1, 2});
    field.EventIn()->Send(same, TX3DTime{1, 0});
    EXPECT_EQ(scene.Changed.size(), 1u);
}

TEST(X3DField, UnlinkingAndRelinkingLeavesOneHandler)
{
    TSFFloat field(nullptr, "f", 1);
    EXPECT_EQ(field.EventIn()->OnReceive().Count(), 1);
    field.SetExposedEventsLinked(false);
    EXPECT_EQ(field.EventIn()->OnReceive().Count(), 0);
    field.SetExposedEventsLinked(true);
    field.SetExposedEventsLinked(true);
    EXPECT_EQ(field.EventIn()->OnReceive().Count(), 1);

    // Unlinked, a value sent to the in event does not reach the field.
    field.SetExposedEventsLinked(false);
    TSFFloat value(nullptr, "", 5);
    field.EventIn()->Send(value, TX3DTime{});
    EXPECT_EQ(field.Value(), 1);
}

TEST(X3DField, EventsMadeOnFirstUseTakeTheNamesAndLinkOfThatTime)
{
    TSFFloat field(nullptr, "f", 1);
    field.SetExposedEventsLinked(false);
    field.AddAlternativeName("g", 1);
    EXPECT_EQ(field.EventIn()->OnReceive().Count(), 0);
    EXPECT_TRUE(field.EventIn()->IsName("set_g"));
    EXPECT_TRUE(field.EventOut()->IsName("g_changed"));
    field.SetExposedEventsLinked(true);
    EXPECT_EQ(field.EventIn()->OnReceive().Count(), 1);

    // A renaming assignment before the first use: the events get the new names.
    TSFFloat renamed(nullptr, "r", 1);
    TSFFloat source(nullptr, "s", 2);
    source.AddAlternativeName("t", 2);
    renamed.Assign(source);
    EXPECT_EQ(renamed.EventOut()->Name(), "s_changed");
    EXPECT_TRUE(renamed.EventIn()->IsName("set_t"));
    EXPECT_EQ(renamed.EventIn()->OnReceive().Count(), 1);
    EXPECT_EQ(renamed.EventIn()->ParentExposedField, &renamed);

    // Each call gives the same event.
    EXPECT_EQ(renamed.EventIn(), renamed.ExposedEvents(true));
    EXPECT_EQ(renamed.EventOut(), renamed.ExposedEvents(false));
}

TEST(X3DField, SendTravelsThroughTheInEventInsideAScene)
{
    TFakeScene scene;
    TFakeNode node(&scene);
    TSFVec3f field(&node, "translation", {0, 0, 0});
    TReceiver receiver;
    field.OnReceive()->Add(receiver.Handler());
    field.Send(TVector3Single{1, 2, 3});
    EXPECT_EQ(receiver.Calls, 1);
    EXPECT_EQ(receiver.LastTime.Seconds, 12.5);
    EXPECT_EQ(receiver.LastTime.Ticks, 3u);
    EXPECT_EQ(field.Value()[2], 3);
    EXPECT_EQ(scene.Changed.size(), 1u);
}

TEST(X3DField, SendOutsideASceneAssignsDirectly)
{
    TFakeNode nodeWithoutScene(nullptr);
    TSFVec3f field(&nodeWithoutScene, "translation", {0, 0, 0});
    TReceiver receiver;
    field.OnReceive()->Add(receiver.Handler());
    field.Send(TVector3Single{1, 2, 3});
    EXPECT_EQ(receiver.Calls, 0);
    EXPECT_EQ(field.Value()[0], 1);

    // A field that is not exposed is assigned even inside a scene.
    TFakeScene scene;
    TFakeNode node(&scene);
    TSFFloat hidden(&node, "hidden", 0);
    hidden.SetExposed(false);
    hidden.Send(2.0f);
    EXPECT_EQ(hidden.Value(), 2);
    EXPECT_EQ(scene.Changed.size(), 1u);
    hidden.Send(2.0f);
    EXPECT_EQ(scene.Changed.size(), 1u);
}

// ---------------------------------------------------------------------------
// IS clauses and display names

TEST(X3DField, IsClausesAreReadKeptAndWritten)
{
    TSFFloat field(nullptr, "transparency", 0.5f);
    EXPECT_EQ(field.IsClauseNamesCount(), 0);
    try {
        field.IsClauseNames(0);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "IsClauseNames item index 0 does not exist, because IsClauseNames is empty");
    }

    TX3DReader reader("", Vrml97);
    TX3DLexer lexer("IS fade IS other 7", Vrml97);
    field.Parse(lexer, reader, true);
    field.Parse(lexer, reader, true);
    ASSERT_EQ(field.IsClauseNamesCount(), 2);
    EXPECT_EQ(field.IsClauseNames(1), "other");
    EXPECT_EQ(field.Value(), 0.5f);
    field.Parse(lexer, reader, true);
    EXPECT_EQ(field.Value(), 7);

    TStringWriter w;
    w.Writer.IncIndent();
    field.WriteIsClausesClassic(w.Writer);
    EXPECT_EQ(w.Text(), "\ttransparency IS fade\r\n\ttransparency IS other\r\n");

    field.SetIsClauseNames(nullptr);
    EXPECT_EQ(field.IsClauseNamesCount(), 0);

    // Without permission an IS clause is just a wrong value.
    TX3DLexer notAllowed("IS fade", Vrml97);
    EXPECT_THROW(field.Parse(notAllowed, reader, false), EX3DParserError);
    // IS must name the interface item.
    TX3DLexer noName("IS 5", Vrml97);
    EXPECT_THROW(field.Parse(noName, reader, true), EX3DParserError);
}

TEST(X3DField, NiceNameShowsTheNode)
{
    TFakeNode node(nullptr, "Transform(Door)");
    TSFFloat named(&node, "transparency", 0);
    TSFFloat free(nullptr, "transparency", 0);
    TSFFloat unnamed(&node, "", 0);
    EXPECT_EQ(named.NiceName(), "Transform(Door).transparency");
    EXPECT_EQ(free.NiceName(), "transparency");
    EXPECT_EQ(unnamed.NiceName(), "Transform(Door).<not named field>");
}

// ---------------------------------------------------------------------------
// Writing

TEST(X3DField, DefaultValueIsWrittenOnlyWhenAsked)
{
    TSFFloat field(nullptr, "transparency", 0);
    TStringWriter w;
    field.SaveToStream(w.Writer);
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(field.XmlSaveKind(), xsNone);

    EXPECT_EQ(SavedField(field, TX3DEncoding::xeClassic, true), "transparency 0\r\n");
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeXml, true), "\r\ntransparency=\"0\"");

    field.SetValue(0.25f);
    EXPECT_EQ(field.XmlSaveKind(), xsAttribute);
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeClassic, false), "transparency 0.25\r\n");

    // A value that came through IS is never written.
    field.ValueFromIsClause = true;
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeClassic, true), "");
    EXPECT_EQ(SavedField(field, TX3DEncoding::xeXml, true), "");
    EXPECT_EQ(field.XmlSaveKind(), xsNone);
}

TEST(X3DField, WriterIndentsUnlessToldToContinueTheLine)
{
    TStringWriter w;
    w.Writer.IncIndent();
    w.Writer.IncIndent();
    w.Writer.DiscardNextIndent();
    w.Writer.WriteIndent("a");
    w.Writer.WritelnIndent("b");
    w.Writer.DecIndent();
    w.Writer.WritelnIndent("c");
    EXPECT_EQ(w.Text(), "a\t\tb\r\n\tc\r\n");
}

namespace {

// A file item that writes its own name.
class TNamedItem : public TX3DPositionedFileItem {
public:
    TNamedItem(std::string name, std::int32_t position) : Name(std::move(name)) { SetPositionInParent(position); }
    void SaveToStream(TX3DWriter& writer) override { writer.Write(Name); }
    std::string Name;
};

}  // namespace

TEST(X3DFileItemList, ItemsAreWrittenInFileOrderUnpositionedFirst)
{
    TX3DFileItemList items(true);
    items.Add(new TNamedItem("b", 5));
    items.Add(new TNamedItem("x", -1));
    items.Add(new TNamedItem("c", 2));
    items.Add(new TNamedItem("y", -1));
    items.Add(new TNamedItem("d", 2));
    TStringWriter w;
    items.SaveToStream(w.Writer);
    EXPECT_EQ(w.Text(), "xycdb");
}

// ---------------------------------------------------------------------------
// XML values

TEST(X3DField, XmlAttributeErrorsBecomeWarningsAndKeepWhatWasRead)
{
    TWarningCapture warnings;
    TSFVec3f field(nullptr, "translation", {0, 0, 0});
    TX3DReader reader("", X3D32);
    field.ParseXmlAttribute("1 2 x", reader);
    EXPECT_EQ(field.Value()[0], 1);
    EXPECT_EQ(field.Value()[1], 2);
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "VRML/X3D");
    EXPECT_EQ(warnings.Warnings()[0].Message,
              "Error when reading field \"translation\" value: VRML/X3D parse error at position 5: Expected float "
              "number, got \"x\"");

    // A lexer that fails on its first token fails the same way.
    field.ParseXmlAttribute("'1 2 3'", reader);
    EXPECT_EQ(warnings.Warnings().size(), 2u);
}

TEST(X3DField, NodeInsideANonNodeFieldIsIgnoredWithAWarning)
{
    TWarningCapture warnings;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<fieldValue name='size'>text<Box/><Sphere/></fieldValue>"));
    TSFVec3f field(nullptr, "size", {2, 2, 2});
    TX3DReader reader("", X3D32);
    field.ParseXmlElement(doc.first_child(), reader);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"X3D field \"size\" is not SFNode or MFNode, but a node value (XML element "
                                        "\"Box\") is specified"}));

    pugi::xml_document plain;
    ASSERT_TRUE(plain.load_string("<fieldValue name='size'/>"));
    field.ParseXmlElement(plain.first_child(), reader);
    EXPECT_EQ(warnings.Warnings().size(), 1u);
}

// ---------------------------------------------------------------------------
// Copying

TEST(X3DField, AssignTakesNameExposureAndRenamesTheEvents)
{
    TSFVec3f target(nullptr, "a", {1, 1, 1});
    TSFVec3f source(nullptr, "b", {2, 2, 2});
    source.SetValue({3, 3, 3});
    source.AddAlternativeName("bOld", 2);
    source.SetPositionInParent(7);
    TX3DEvent* in = target.EventIn();
    target.Assign(source);
    EXPECT_EQ(target.Name(), "b");
    EXPECT_EQ(target.Value()[0], 3);
    EXPECT_EQ(target.DefaultValue()[0], 2);
    EXPECT_EQ(target.PositionInParent(), 7);
    // The events are kept and renamed.
    EXPECT_EQ(target.EventIn(), in);
    EXPECT_EQ(target.EventIn()->Name(), "set_b");
    EXPECT_EQ(target.EventOut()->Name(), "b_changed");
    EXPECT_TRUE(target.EventIn()->IsName("set_bOld"));

    TSFVec3f hidden(nullptr, "h", {0, 0, 0});
    hidden.SetExposed(false);
    target.Assign(hidden);
    EXPECT_FALSE(target.Exposed());
    EXPECT_EQ(target.EventIn(), nullptr);
}

TEST(X3DField, AssignFromAnotherClassFails)
{
    TSFFloat speed(nullptr, "speed", 1);
    TSFBool on(nullptr, "on", true);
    try {
        speed.AssignValue(on);
        FAIL() << "no exception";
    } catch (const EX3DFieldAssignInvalidClass& e) {
        EXPECT_EQ(e.Message(), "Cannot assign VRML/X3D field speed (SFFloat) from on (SFBool)");
    }
    try {
        speed.Assign(on);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TSFBool to a TSFFloat.");
    }
    EXPECT_EQ(speed.Value(), 1);
    EXPECT_EQ(speed.Name(), "speed");
}

TEST(X3DMultField, CountsMustMatchWhereItemsArePaired)
{
    TMFFloat a(nullptr, "key", {0, 1});
    TMFFloat b(nullptr, "keyValue", {0, 1, 2});
    try {
        a.CheckCountEqual(b);
        FAIL() << "no exception";
    } catch (const EX3DMultFieldDifferentCount& e) {
        EXPECT_EQ(e.Message(), "Different length of multiple-value fields \"key\" and \"keyValue\": \"2\" and \"3\"");
    }
}

// ---------------------------------------------------------------------------
// Reading context

TEST(X3DReader, UnitStatementsSetTheFactors)
{
    TWarningCapture warnings;
    TX3DReader reader("file:///a/", X3D33);
    reader.UnitConversion("angle", "degree", 0.0174532925L);
    EXPECT_EQ(reader.AngleConversionFactor, 0.0174532925L);
    reader.UnitConversion("length", "km", 1000);
    reader.UnitConversion("length", "mm", 0.001L);
    EXPECT_EQ(reader.LengthConversionFactor, 0.001L);
    reader.UnitConversion("force", "n", 2);
    reader.UnitConversion("mass", "kg", 2);
    EXPECT_TRUE(warnings.Warnings().empty());

    reader.UnitConversion("Length", "x", 5);
    EXPECT_EQ(reader.LengthConversionFactor, 0.001L);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"UNIT category \"Length\" unknown. Only the categories listed "
                                        "in X3D specification as base units are allowed"}));
    EXPECT_EQ(warnings.Warnings()[0].Category, "X3D");

    TX3DReader old("", X3D32);
    old.UnitConversion("angle", "degree", 0.5L);
    EXPECT_EQ(old.AngleConversionFactor, 0.5L);
    EXPECT_EQ(warnings.Warnings().back().Message, "UNIT declaration found, but X3D version is < 3.3");

    TX3DReader copy(reader);
    EXPECT_EQ(copy.BaseUrl, "file:///a/");
    EXPECT_EQ(copy.Version.Minor, 3);
    EXPECT_EQ(copy.AngleConversionFactor, reader.AngleConversionFactor);
}
