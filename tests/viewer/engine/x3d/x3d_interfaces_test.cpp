#include "viewer/engine/x3d/reading/x3d_interfaces.h"

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "x3d_node_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>

using namespace x3d_test;

namespace {

// A node that declares its own fields and events of every access type, as
// a Script does.
class TDeclaringNode : public TX3DNode {
    X3D_NODE_CLASS(TDeclaringNode)
public:
    explicit TDeclaringNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TX3DNode(nodeName, baseUrl)
    {
        SetDeclarationAccessTypes({atInputOnly, atOutputOnly, atInitializeOnly, atInputOutput});
    }
};

constinit const TX3DNodeClassInfo TDeclaringNode::ClassInfo = {.ClassName = "TDeclaringNode",
                                                               .Parent = &TX3DNode::ClassInfo,
                                                               .TypeName = "DeclaringNode",
                                                               .CreateProc = &X3DNewNode<TDeclaringNode>};

// The copy state of a copy that starts with the node at hand.
TX3DNodeDeepCopyState& UnusedCopyState()
{
    static TX3DNodeDeepCopyState state;
    return state;
}

struct TParsed {
    TX3DInterfaceDeclaration* Declaration;
    TX3DTokenKind TokenAfter;
};

// Reads one classic declaration into the node's list (where the node body
// puts it before reading) and lists its item in the node.
TParsed ParseDeclaration(TX3DNode& node, const std::string& text, TX3DVersionNumber version = Vrml97,
                         bool fieldValue = true, bool isClauseAllowed = true)
{
    TX3DLexer lexer(text, version);
    TX3DReaderNames reader(false, "file:///scene.wrl", version);
    auto* declaration = new TX3DInterfaceDeclaration(&node);
    node.InterfaceDeclarations()->Add(declaration);
    declaration->Parse(lexer, reader, fieldValue, isClauseAllowed);
    declaration->AddFieldOrEvent(&node);
    return {declaration, lexer.TokenKind()};
}

// Reads one XML <field> element into a declaration of the node (not listed).
std::unique_ptr<TX3DInterfaceDeclaration> ParseXmlDeclaration(TX3DNode* node, const std::string& xml,
                                                              bool fieldValue = true)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    TX3DReaderNames reader(false, "file:///scene.x3d", X3D32);
    auto declaration = std::make_unique<TX3DInterfaceDeclaration>(node);
    declaration->ParseXml(document.document_element(), reader, fieldValue);
    return declaration;
}

std::string SavedDeclaration(const TX3DInterfaceDeclaration& declaration, TX3DEncoding encoding,
                             TX3DVersionNumber version, bool fieldValue = true, bool indent = false)
{
    TStringWriter w(encoding, version);
    if (indent)
        w.Writer.IncIndent();
    declaration.IDeclSaveToStream(w.Writer, fieldValue);
    return w.Text();
}

// The message of the parser error the text raises, without its position prefix.
std::string ParseErrorMessage(const std::string& text, TX3DVersionNumber version, bool& keptItem)
{
    TDeclaringNode node;
    TX3DLexer lexer(text, version);
    TX3DReaderNames reader(false, "", version);
    auto* declaration = new TX3DInterfaceDeclaration(&node);
    node.InterfaceDeclarations()->Add(declaration);
    try {
        declaration->Parse(lexer, reader, true, true);
    } catch (const EX3DParserError& e) {
        keptItem = declaration->FieldOrEvent != nullptr;
        const std::string prefix = EX3DParserError::MessagePrefix(lexer);
        return e.Message().starts_with(prefix) ? e.Message().substr(prefix.size()) : "unprefixed: " + e.Message();
    }
    return "no error";
}

}  // namespace

// ---------------------------------------------------------------------------
// Classic declarations

TEST(X3DInterfaceDeclaration, ClassicKeywordsGiveTheDeclaredKindOfItem)
{
    struct TRow {
        const char* Text;
        TX3DVersionNumber Version;
        TX3DAccessType Access;
        const char* Type;
        const char* Name;
    };
    const TRow rows[] = {
        {"eventIn SFTime start", Vrml97, atInputOnly, "SFTime", "start"},
        {"inputOnly SFTime start", X3D32, atInputOnly, "SFTime", "start"},
        {"eventOut SFBool isActive", Vrml97, atOutputOnly, "SFBool", "isActive"},
        {"outputOnly MFVec3f points", X3D32, atOutputOnly, "MFVec3f", "points"},
        {"field SFFloat speed 1", Vrml97, atInitializeOnly, "SFFloat", "speed"},
        {"initializeOnly SFFloat speed 1", X3D32, atInitializeOnly, "SFFloat", "speed"},
        {"exposedField SFFloat a 2", Vrml97, atInputOutput, "SFFloat", "a"},
        {"inputOutput MFInt32 list [ 1 2 3 ]", X3D32, atInputOutput, "MFInt32", "list"},
        {"field SFNode child NULL", Vrml97, atInitializeOnly, "SFNode", "child"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TDeclaringNode node;
        const TParsed parsed = ParseDeclaration(node, row.Text, row.Version);
        const TX3DInterfaceDeclaration& d = *parsed.Declaration;
        EXPECT_EQ(parsed.TokenAfter, tkEndOfStream);
        EXPECT_EQ(d.AccessType(), row.Access);
        EXPECT_EQ(d.ParentNode, &node);
        ASSERT_NE(d.FieldOrEvent, nullptr);
        EXPECT_EQ(d.FieldOrEvent->Name(), row.Name);
        EXPECT_EQ(d.FieldOrEvent->ParentInterfaceDeclaration(), &d);
        EXPECT_EQ(d.FieldOrEvent->ParentNode, static_cast<TX3DFileItem*>(&node));
        if (row.Access == atInputOnly || row.Access == atOutputOnly) {
            ASSERT_NE(d.Event, nullptr);
            EXPECT_EQ(d.Field, nullptr);
            EXPECT_EQ(d.FieldOrEvent, d.Event);
            EXPECT_EQ(d.Event->InEvent(), row.Access == atInputOnly);
            EXPECT_STREQ(d.Event->FieldClass()->X3DType, row.Type);
            EXPECT_EQ(node.Events().IndexOf(d.Event), 0);
            EXPECT_EQ(node.FindEvent(row.Name), d.Event);
            EXPECT_EQ(node.FieldsCount(), 0);
        } else {
            ASSERT_NE(d.Field, nullptr);
            EXPECT_EQ(d.Event, nullptr);
            EXPECT_EQ(d.FieldOrEvent, d.Field);
            EXPECT_EQ(d.Field->Exposed(), row.Access == atInputOutput);
            EXPECT_EQ(d.Field->X3DType(), row.Type);
            EXPECT_EQ(node.FindField(row.Name), d.Field);
            EXPECT_EQ(node.Events().Count(), 0);
        }
    }
}

TEST(X3DInterfaceDeclaration, ExposedFieldDeclarationHasItsValueAndBothEvents)
{
    TDeclaringNode node;
    const TX3DInterfaceDeclaration& d = *ParseDeclaration(node, "exposedField SFFloat a 2").Declaration;
    auto* field = dynamic_cast<TSFFloat*>(d.Field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Value(), 2.0f);
    // Declared fields have no default: they are written with their value.
    EXPECT_FALSE(field->EqualsDefaultValue());
    ASSERT_NE(field->EventIn(), nullptr);
    EXPECT_EQ(field->EventIn()->Name(), "set_a");
    EXPECT_EQ(field->EventOut()->Name(), "a_changed");
    EXPECT_EQ(node.FindEvent("set_a"), field->EventIn());
    EXPECT_EQ(node.FindFieldOrEvent("a_changed"), field->EventOut());
}

TEST(X3DInterfaceDeclaration, IsClausesAreReadWhereAllowed)
{
    {
        TDeclaringNode node;
        const TParsed parsed = ParseDeclaration(node, "field SFFloat a IS b");
        EXPECT_EQ(parsed.TokenAfter, tkEndOfStream);
        ASSERT_EQ(parsed.Declaration->Field->IsClauseNamesCount(), 1);
        EXPECT_EQ(parsed.Declaration->Field->IsClauseNames(0), "b");
        EXPECT_EQ(static_cast<TSFFloat*>(parsed.Declaration->Field)->Value(), 0.0f);
    }
    {
        TDeclaringNode node;
        const TParsed parsed = ParseDeclaration(node, "eventIn SFTime go IS start");
        EXPECT_EQ(parsed.TokenAfter, tkEndOfStream);
        ASSERT_EQ(parsed.Declaration->Event->IsClauseNamesCount(), 1);
        EXPECT_EQ(parsed.Declaration->Event->IsClauseNames(0), "start");
    }
    {
        // Without a field value, only an IS clause may follow.
        TDeclaringNode node;
        const TParsed parsed = ParseDeclaration(node, "field SFFloat a IS b", Vrml97, false, true);
        EXPECT_EQ(parsed.TokenAfter, tkEndOfStream);
        EXPECT_EQ(parsed.Declaration->Field->IsClauseNames(0), "b");
    }
    {
        // An EXTERNPROTO interface: no value, no IS clause; the lexer stays on what follows.
        TDeclaringNode node;
        const TParsed parsed = ParseDeclaration(node, "field SFFloat a 1", Vrml97, false, false);
        EXPECT_EQ(parsed.TokenAfter, tkInteger);
        EXPECT_EQ(static_cast<TSFFloat*>(parsed.Declaration->Field)->Value(), 0.0f);
    }
    {
        TDeclaringNode node;
        const TParsed parsed = ParseDeclaration(node, "eventOut SFBool b IS c", Vrml97, true, false);
        EXPECT_TRUE(parsed.TokenAfter == tkKeyword);
        EXPECT_EQ(parsed.Declaration->Event->IsClauseNamesCount(), 0);
    }
}

TEST(X3DInterfaceDeclaration, ClassicErrorsNameTheOffendingToken)
{
    struct TRow {
        const char* Text;
        TX3DVersionNumber Version;
        const char* Message;
        bool KeepsItem;
    };
    const TRow rows[] = {
        {"event SFFloat a", Vrml97,
         "Expected interface declaration (for VRML 2.0: eventIn, eventOut, field or exposedField keyword; for X3D: "
         "inputOnly, outputOnly, initializeOnly or inputOutput keyword) but found \"event\"",
         false},
        {"DEF a", Vrml97,
         "Expected interface declaration (for VRML 2.0: eventIn, eventOut, field or exposedField keyword; for X3D: "
         "inputOnly, outputOnly, initializeOnly or inputOutput keyword) but found keyword \"DEF\"",
         false},
        {"field SFBogus a 1", Vrml97, "Expected field type name (like SFVec2f etc.) but found \"SFBogus\"", false},
        {"field sffloat a 1", Vrml97, "Expected field type name (like SFVec2f etc.) but found \"sffloat\"", false},
        {"field 5 a", Vrml97, "Expected field type (for interface declaration), got integer 5", false},
        {"field SFFloat 5", Vrml97, "Expected name (for interface declaration), got integer 5", false},
        {"field SFFloat a TRUE", Vrml97, "Expected float number, got keyword \"TRUE\"", true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        bool keptItem = false;
        EXPECT_EQ(ParseErrorMessage(row.Text, row.Version, keptItem), row.Message);
        EXPECT_EQ(keptItem, row.KeepsItem);
    }
}

TEST(X3DInterfaceDeclaration, ParsingAgainReplacesTheItem)
{
    TDeclaringNode node;
    TX3DInterfaceDeclaration declaration(&node);
    TX3DReaderNames reader(false, "", Vrml97);
    TX3DLexer first("field SFFloat a 1", Vrml97);
    declaration.Parse(first, reader, true, true);
    TX3DLexer second("eventIn SFTime t", Vrml97);
    declaration.Parse(second, reader, true, true);
    ASSERT_NE(declaration.Event, nullptr);
    EXPECT_EQ(declaration.Field, nullptr);
    EXPECT_EQ(declaration.Event->Name(), "t");
    TX3DLexer bad("field SFBogus b", Vrml97);
    EXPECT_THROW(declaration.Parse(bad, reader, true, true), EX3DParserError);
    EXPECT_EQ(declaration.FieldOrEvent, nullptr);
    EXPECT_EQ(declaration.Event, nullptr);
}

TEST(X3DInterfaceDeclaration, AccessTypeWithoutItemIsInitializeOnly)
{
    TX3DInterfaceDeclaration declaration(nullptr);
    EXPECT_EQ(declaration.AccessType(), atInitializeOnly);
}

TEST(X3DInterfaceDeclaration, KeywordTableHasBothVocabularies)
{
    const char* vrml97[] = {"eventIn", "eventOut", "field", "exposedField"};
    const char* x3d[] = {"inputOnly", "outputOnly", "initializeOnly", "inputOutput"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(InterfaceDeclarationKeyword(static_cast<TX3DAccessType>(i), false), vrml97[i]);
        EXPECT_STREQ(InterfaceDeclarationKeyword(static_cast<TX3DAccessType>(i), true), x3d[i]);
    }
}

// ---------------------------------------------------------------------------
// XML declarations

TEST(X3DInterfaceDeclaration, XmlElementsGiveTheDeclaredItems)
{
    {
        const auto d = ParseXmlDeclaration(
            nullptr, R"(<field accessType="initializeOnly" type="SFFloat" name="speed" value="1.5"/>)");
        auto* field = dynamic_cast<TSFFloat*>(d->Field);
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->Exposed());
        EXPECT_EQ(field->Name(), "speed");
        EXPECT_EQ(field->Value(), 1.5f);
        EXPECT_EQ(field->ParentInterfaceDeclaration(), d.get());
        EXPECT_EQ(d->AccessType(), atInitializeOnly);
    }
    {
        const auto d = ParseXmlDeclaration(
            nullptr, R"(<field accessType="inputOutput" type="MFString" name="s" value='"a" "b c"'/>)");
        auto* field = dynamic_cast<TMFString*>(d->Field);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->Exposed());
        ASSERT_EQ(field->Count(), 2);
        EXPECT_EQ(field->Items()[1], "b c");
    }
    {
        const auto d = ParseXmlDeclaration(nullptr, R"(<field accessType="inputOnly" type="SFTime" name="start"/>)");
        ASSERT_NE(d->Event, nullptr);
        EXPECT_TRUE(d->Event->InEvent());
        EXPECT_EQ(d->AccessType(), atInputOnly);
        EXPECT_EQ(d->Event->ParentInterfaceDeclaration(), d.get());
    }
    {
        const auto d = ParseXmlDeclaration(nullptr, R"(<field accessType="outputOnly" type="SFBool" name="done"/>)");
        ASSERT_NE(d->Event, nullptr);
        EXPECT_EQ(d->AccessType(), atOutputOnly);
    }
    {
        // Without a field value the value attribute is not read.
        const auto d = ParseXmlDeclaration(
            nullptr, R"(<field accessType="initializeOnly" type="SFFloat" name="speed" value="1.5"/>)", false);
        EXPECT_EQ(static_cast<TSFFloat*>(d->Field)->Value(), 0.0f);
    }
}

TEST(X3DInterfaceDeclaration, XmlNodeValueComesFromChildElements)
{
    TTestNodeReaders readers;
    TDeclaringNode node;
    const auto d = ParseXmlDeclaration(
        &node, R"(<field accessType="initializeOnly" type="SFNode" name="n"><Group DEF="G"/></field>)");
    auto* field = dynamic_cast<TSFNode*>(d->Field);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->Value(), nullptr);
    EXPECT_EQ(field->Value()->NodeTypeName(), "Group");
    EXPECT_EQ(field->Value()->NodeName, "G");
}

TEST(X3DInterfaceDeclaration, XmlValueErrorIsAWarning)
{
    TWarningCapture warnings;
    const auto d = ParseXmlDeclaration(
        nullptr, R"(<field accessType="initializeOnly" type="SFFloat" name="speed" value="fast"/>)");
    ASSERT_NE(d->Field, nullptr);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_TRUE(warnings.Messages()[0].starts_with("Error when reading field \"speed\" value: "));
}

TEST(X3DInterfaceDeclaration, XmlErrorsNameTheMissingOrUnknownAttribute)
{
    struct TRow {
        const char* Xml;
        const char* Message;
    };
    const TRow rows[] = {
        {R"(<field type="SFFloat" name="a"/>)", "Missing access type in X3D interface declaration"},
        {R"(<field accessType="InputOnly" type="SFFloat" name="a"/>)", "Access type \"InputOnly\" unknown"},
        {R"(<field accessType="eventIn" type="SFFloat" name="a"/>)", "Access type \"eventIn\" unknown"},
        {R"(<field accessType="inputOnly" name="a"/>)", "Missing field type in X3D interface declaration"},
        {R"(<field accessType="inputOnly" type="SFBogus" name="a"/>)", "Field type \"SFBogus\" unknown"},
        {R"(<field accessType="inputOnly" type="SFFloat"/>)", "Missing name in X3D interface declaration"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Xml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(row.Xml));
        TX3DReaderNames reader(false, "", X3D32);
        TX3DInterfaceDeclaration declaration(nullptr);
        try {
            declaration.ParseXml(document.document_element(), reader, true);
            ADD_FAILURE() << "no error";
        } catch (const EX3DXmlError& e) {
            EXPECT_EQ(e.Message(), row.Message);
        }
        EXPECT_EQ(declaration.FieldOrEvent, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Copies

TEST(X3DInterfaceDeclaration, CopyOfFieldKeepsValueAsDefault)
{
    TDeclaringNode node;
    TDeclaringNode other;
    const TX3DInterfaceDeclaration& d = *ParseDeclaration(node, "exposedField SFFloat a 2").Declaration;
    d.Field->AddIsClauseName("b");
    std::unique_ptr<TX3DFieldOrEvent> copy(d.CopyFieldOrEvent(&other));
    auto* field = dynamic_cast<TSFFloat*>(copy.get());
    ASSERT_NE(field, nullptr);
    EXPECT_NE(copy.get(), d.FieldOrEvent);
    EXPECT_EQ(field->Name(), "a");
    EXPECT_TRUE(field->Exposed());
    EXPECT_EQ(field->Value(), 2.0f);
    EXPECT_TRUE(field->EqualsDefaultValue());
    EXPECT_EQ(field->IsClauseNames(0), "b");
    EXPECT_EQ(field->ParentNode, static_cast<TX3DFileItem*>(&other));
    EXPECT_EQ(field->ParentInterfaceDeclaration(), nullptr);
    EXPECT_EQ(field->EventIn()->Name(), "set_a");
}

TEST(X3DInterfaceDeclaration, CopyOfEventKeepsDirectionAndType)
{
    TDeclaringNode node;
    TDeclaringNode other;
    const TX3DInterfaceDeclaration& d = *ParseDeclaration(node, "eventOut SFVec3f moved IS m").Declaration;
    std::unique_ptr<TX3DFieldOrEvent> copy(d.CopyFieldOrEvent(&other));
    auto* event = dynamic_cast<TX3DEvent*>(copy.get());
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->InEvent());
    EXPECT_STREQ(event->FieldClass()->X3DType, "SFVec3f");
    EXPECT_EQ(event->Name(), "moved");
    EXPECT_EQ(event->IsClauseNames(0), "m");
    EXPECT_EQ(event->ParentNode, static_cast<TX3DFileItem*>(&other));
    EXPECT_EQ(event->ParentInterfaceDeclaration(), nullptr);
}

TEST(X3DInterfaceDeclaration, OperationsOnAnEmptyDeclarationAreInternalErrors)
{
    TX3DInterfaceDeclaration empty(nullptr);
    TDeclaringNode node;
    const std::string message = std::string(InternalErrorPrefix) + "interface declaration but no Field or Event";
    try {
        delete empty.CopyFieldOrEvent(&node);
        ADD_FAILURE() << "no error";
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_THROW(empty.AddFieldOrEvent(&node), EInternalError);
    EXPECT_THROW(empty.AddFieldOrEventCopy(&node), EInternalError);
    EXPECT_EQ(node.Events().Count(), 0);
    TStringWriter w;
    EXPECT_THROW(empty.IDeclSaveToStream(w.Writer, true), EInternalError);
}

TEST(X3DInterfaceDeclaration, AddedCopyBelongsToTheNode)
{
    // As a prototype node gets its fields: the interface has no parent node.
    TX3DInterfaceDeclarationList interface(true);
    auto* field = new TX3DInterfaceDeclaration(nullptr);
    auto* event = new TX3DInterfaceDeclaration(nullptr);
    interface.Add(field);
    interface.Add(event);
    TX3DReaderNames reader(false, "", Vrml97);
    TX3DLexer fieldText("field SFInt32 count 3", Vrml97);
    field->Parse(fieldText, reader, true, false);
    TX3DLexer eventText("eventIn SFBool enable", Vrml97);
    event->Parse(eventText, reader, true, false);

    auto* node = new TDeclaringNode;
    field->AddFieldOrEventCopy(node);
    event->AddFieldOrEventCopy(node);
    TSFInt32* copied = dynamic_cast<TSFInt32*>(node->FindField("count"));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, field->Field);
    EXPECT_EQ(copied->Value(), 3);
    TX3DEvent* copiedEvent = node->FindEvent("enable");
    ASSERT_NE(copiedEvent, nullptr);
    EXPECT_NE(copiedEvent, event->Event);
    // The node frees its copies, the interface keeps its own items.
    delete node;
    EXPECT_EQ(static_cast<TSFInt32*>(field->Field)->Value(), 3);
}

TEST(X3DInterfaceDeclaration, DeepCopyMakesADeclarationOwningACopy)
{
    TDeclaringNode node;
    TDeclaringNode other;
    TX3DInterfaceDeclaration& d = *ParseDeclaration(node, "field MFInt32 list [ 4 5 ]").Declaration;
    d.SetPositionInParent(3);
    auto* copy = d.DeepCopy(&other, UnusedCopyState());
    other.InterfaceDeclarations()->Add(copy);
    copy->AddFieldOrEvent(&other);
    EXPECT_EQ(copy->ParentNode, &other);
    EXPECT_EQ(copy->PositionInParent(), 3);
    ASSERT_NE(copy->Field, nullptr);
    EXPECT_NE(copy->Field, d.Field);
    EXPECT_EQ(copy->Field->ParentInterfaceDeclaration(), copy);
    EXPECT_EQ(copy->AccessType(), atInitializeOnly);
    auto* list = dynamic_cast<TMFInt32*>(copy->Field);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(other.FindField("list"), copy->Field);
}

TEST(X3DInterfaceDeclaration, FindFieldByNamePassesOverEvents)
{
    TDeclaringNode node;
    ParseDeclaration(node, "eventIn SFFloat a");
    TX3DInterfaceDeclarationList& list = *node.InterfaceDeclarations();
    EXPECT_EQ(list.FindFieldByName("a"), nullptr);
    const TX3DInterfaceDeclaration& field = *ParseDeclaration(node, "field SFFloat a 1").Declaration;
    ParseDeclaration(node, "field SFFloat a 2");
    EXPECT_EQ(list.FindFieldByName("a"), field.Field);
    EXPECT_EQ(list.FindFieldByName("A"), nullptr);
    EXPECT_EQ(list.FindFieldByName(""), nullptr);
}

// ---------------------------------------------------------------------------
// Saving

TEST(X3DInterfaceDeclaration, SavesInEachEncodingAndVersion)
{
    struct TRow {
        const char* Text;
        TX3DEncoding Encoding;
        TX3DVersionNumber Version;
        bool FieldValue;
        const char* Expected;
    };
    using enum TX3DEncoding;
    const TRow rows[] = {
        {"field SFFloat a 2", xeClassic, Vrml97, true, "field SFFloat a 2\r\n"},
        {"field SFFloat a 2", xeClassic, X3D32, true, "initializeOnly SFFloat a 2\r\n"},
        {"exposedField SFFloat a 2", xeClassic, Vrml97, true, "exposedField SFFloat a 2\r\n"},
        {"exposedField SFFloat a 2", xeClassic, X3D32, true, "inputOutput SFFloat a 2\r\n"},
        {"eventIn SFTime start", xeClassic, Vrml97, true, "eventIn SFTime start\r\n"},
        {"eventOut SFTime stop", xeClassic, X3D32, true, "outputOnly SFTime stop\r\n"},
        {"eventOut SFBool active IS b", xeClassic, Vrml97, true, "eventOut SFBool active IS b\r\n"},
        {"field SFFloat a IS b", xeClassic, Vrml97, true, "field SFFloat a IS b\r\n"},
        {"field SFFloat a IS b", xeClassic, Vrml97, false, "field SFFloat a IS b\r\n"},
        {"field SFFloat a 2", xeClassic, Vrml97, false, "field SFFloat a\r\n"},
        {"field SFString s \"x\\\"y\"", xeClassic, Vrml97, true, "field SFString s \"x\\\"y\"\r\n"},
        {"field SFFloat a 2", xeXml, X3D32, true,
         "<field accessType=\"initializeOnly\" type=\"SFFloat\" name=\"a\" value=\"2\" />\r\n"},
        // The XML words also for a VRML 97 graph.
        {"exposedField SFFloat a 2", xeXml, Vrml97, true,
         "<field accessType=\"inputOutput\" type=\"SFFloat\" name=\"a\" value=\"2\" />\r\n"},
        {"field MFInt32 l [ 1 2 ]", xeXml, X3D32, true,
         "<field accessType=\"initializeOnly\" type=\"MFInt32\" name=\"l\" value=\"1 2\" />\r\n"},
        {"field SFString s \"x<y\"", xeXml, X3D32, true,
         "<field accessType=\"initializeOnly\" type=\"SFString\" name=\"s\" value=\"x&lt;y\" />\r\n"},
        {"field SFFloat a 2", xeXml, X3D32, false,
         "<field accessType=\"initializeOnly\" type=\"SFFloat\" name=\"a\" />\r\n"},
        {"field SFFloat a IS b", xeXml, X3D32, true,
         "<field accessType=\"initializeOnly\" type=\"SFFloat\" name=\"a\" />\r\n"},
        {"eventIn SFTime start", xeXml, X3D32, true,
         "<field accessType=\"inputOnly\" type=\"SFTime\" name=\"start\" />\r\n"},
        {"eventOut SFTime stop IS s", xeXml, Vrml97, true,
         "<field accessType=\"outputOnly\" type=\"SFTime\" name=\"stop\" />\r\n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        SCOPED_TRACE(row.Expected);
        TDeclaringNode node;
        const TX3DInterfaceDeclaration& d = *ParseDeclaration(node, row.Text).Declaration;
        EXPECT_EQ(SavedDeclaration(d, row.Encoding, row.Version, row.FieldValue), row.Expected);
    }
}

TEST(X3DInterfaceDeclaration, SavedValueContinuesTheIndentedDeclarationLine)
{
    TDeclaringNode node;
    const TX3DInterfaceDeclaration& list = *ParseDeclaration(node, "field MFVec3f list [ 1 2 3 4 5 6 ]").Declaration;
    EXPECT_EQ(SavedDeclaration(list, TX3DEncoding::xeClassic, Vrml97, true, true),
              "\tfield MFVec3f list [\r\n\t\t1 2 3,\r\n\t\t4 5 6,\r\n\t]\r\n");
    const TX3DInterfaceDeclaration& event = *ParseDeclaration(node, "eventIn SFTime t IS u").Declaration;
    EXPECT_EQ(SavedDeclaration(event, TX3DEncoding::xeClassic, Vrml97, true, true), "\teventIn SFTime t IS u\r\n");
    const TX3DInterfaceDeclaration& field = *ParseDeclaration(node, "field SFFloat f 1").Declaration;
    EXPECT_EQ(SavedDeclaration(field, TX3DEncoding::xeXml, X3D32, true, true),
              "\t<field accessType=\"initializeOnly\" type=\"SFFloat\" name=\"f\" value=\"1\" />\r\n");
}

TEST(X3DInterfaceDeclaration, SaveToStreamWritesTheValue)
{
    TDeclaringNode node;
    TX3DInterfaceDeclaration& d = *ParseDeclaration(node, "field SFInt32 n 7").Declaration;
    TStringWriter w;
    d.SaveToStream(w.Writer);
    EXPECT_EQ(w.Text(), "field SFInt32 n 7\r\n");
}

TEST(X3DInterfaceDeclaration, SavingXmlWritesTheValueOfACopiedDeclaration)
{
    // A copy's value is also its default; the declaration still carries it.
    TDeclaringNode node;
    TDeclaringNode other;
    const TX3DInterfaceDeclaration& d = *ParseDeclaration(node, "field SFFloat a 2").Declaration;
    std::unique_ptr<TX3DInterfaceDeclaration> copy(d.DeepCopy(&other, UnusedCopyState()));
    ASSERT_TRUE(copy->Field->EqualsDefaultValue());
    EXPECT_EQ(SavedDeclaration(*copy, TX3DEncoding::xeXml, X3D32),
              "<field accessType=\"initializeOnly\" type=\"SFFloat\" name=\"a\" value=\"2\" />\r\n");
    EXPECT_EQ(SavedDeclaration(*copy, TX3DEncoding::xeClassic, Vrml97), "field SFFloat a 2\r\n");
}

TEST(X3DInterfaceDeclaration, XmlNodeValueIsWrittenAsChildElement)
{
    TTestNodeReaders readers;
    TDeclaringNode node;
    const auto d =
        ParseXmlDeclaration(&node, R"(<field accessType="initializeOnly" type="SFNode" name="n"><Group/></field>)");
    const std::string saved = SavedDeclaration(*d, TX3DEncoding::xeXml, X3D32);
    const std::string head = "<field accessType=\"initializeOnly\" type=\"SFNode\" name=\"n\">\r\n";
    const std::string tail = "</field>\r\n";
    ASSERT_TRUE(saved.starts_with(head)) << saved;
    ASSERT_TRUE(saved.ends_with(tail)) << saved;
    const std::string body = saved.substr(head.size(), saved.size() - head.size() - tail.size());
    EXPECT_NE(body.find("<Group"), std::string::npos) << body;
    EXPECT_EQ(body.find("n="), std::string::npos) << body;
}

// ---------------------------------------------------------------------------
// Declarations in node bodies

TEST(X3DInterfaceDeclaration, NodeBodyDeclaresFieldsAndEvents)
{
    TDeclaringNode node;
    TX3DLexer lexer("{ eventIn SFTime start field SFFloat a 2 exposedField SFFloat b 3 }", Vrml97);
    TX3DReaderNames reader(false, "file:///body.wrl", Vrml97);
    node.ParseNodeBody(lexer, reader);
    const TX3DInterfaceDeclarationList& list = *node.InterfaceDeclarations();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0]->PositionInParent(), 0);
    EXPECT_EQ(list[2]->PositionInParent(), 2);
    ASSERT_NE(node.FindEvent("start"), nullptr);
    EXPECT_TRUE(node.FindEvent("start")->InEvent());
    EXPECT_STREQ(node.FindEvent("start")->FieldClass()->X3DType, "SFTime");
    EXPECT_EQ(list.FindFieldByName("a"), node.FindField("a"));
    EXPECT_EQ(static_cast<TSFFloat*>(node.FindField("b"))->Value(), 3.0f);
    EXPECT_NE(node.FindEvent("set_b"), nullptr);
}

TEST(X3DInterfaceDeclaration, NodeWritesItsDeclarationsBackInFileOrder)
{
    TDeclaringNode node;
    TX3DLexer lexer("{ initializeOnly SFFloat a 2 inputOnly SFTime start inputOutput SFInt32 b 3 }", X3D32);
    TX3DReaderNames reader(false, "", X3D32);
    node.ParseNodeBody(lexer, reader);
    ASSERT_EQ(node.InterfaceDeclarations()->Count(), 3);
    EXPECT_EQ(SavedNode(node, TX3DEncoding::xeClassic, Vrml97),
              "DeclaringNode {\r\n"
              "\tfield SFFloat a 2\r\n"
              "\teventIn SFTime start\r\n"
              "\texposedField SFInt32 b 3\r\n"
              "}\r\n");
}
