#include "viewer/engine/x3d/reading/x3d_parser.h"

#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_import_export.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "x3d_node_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace x3d_test;

namespace {

// Nodes with the kinds of fields the reading rules are about; the real node
// classes with such fields come with their components.
#define X3D_FIELDS_TParserHolderNode(FIELD, EVENT)                                                                     \
    FIELD(TSFNode, Value, "value", atInputOutput)                                                                      \
    FIELD(TMFNode, Items, "items", atInputOutput)                                                                      \
    FIELD(TSFString, Text, "text", atInputOutput)

const TX3DFieldDescriptor HolderFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TParserHolderNode)};

class TParserHolderNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TParserHolderNode)
public:
    explicit TParserHolderNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractChildNode(nodeName, baseUrl)
    {
        X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TParserHolderNode);
    }
    X3D_DECLARE_FIELDS(X3D_FIELDS_TParserHolderNode)

    void ParseAfter(TX3DReaderNames&) override { ++ParseAfterCalls; }
    int ParseAfterCalls = 0;
};

X3D_COMPONENT_CLASS(TParserHolderNode, TAbstractChildNode, "ParserHolder", HolderFields, {});

#define X3D_FIELDS_TParserVrml1GroupNode(FIELD, EVENT) FIELD(TSFString, Text, "text", atInitializeOnly)

// A VRML 1.0 grouping node: what its body holds besides fields are children.
class TParserVrml1GroupNode : public TX3DNode {
    X3D_NODE_CLASS(TParserVrml1GroupNode)
public:
    explicit TParserVrml1GroupNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TX3DNode(nodeName, baseUrl)
    {
        X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TParserVrml1GroupNode);
        Vrml1ChildrenAllowed = true;
        Vrml1ChildrenParsed = true;
    }
    X3D_DECLARE_FIELDS(X3D_FIELDS_TParserVrml1GroupNode)
};

const TX3DFieldDescriptor Vrml1GroupFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TParserVrml1GroupNode)};

X3D_COMPONENT_CLASS(TParserVrml1GroupNode, TX3DNode, "ParserVrml1Group", Vrml1GroupFields, {});

class ClassicParserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        NodesManagerInstance().RegisterNodeClasses({&TParserHolderNode::ClassInfo, &TParserVrml1GroupNode::ClassInfo});
    }

    static std::unique_ptr<TX3DRootNode> Read(const std::string& text, const std::string& baseUrl = "file:///scenes/")
    {
        std::unique_ptr<TPeekCharStream> stream(StreamOver(text));
        return std::unique_ptr<TX3DRootNode>(LoadX3DClassicStream(*stream, baseUrl));
    }

    static std::string Written(TX3DRootNode& root)
    {
        return SavedNode(root, TX3DEncoding::xeClassic, root.ForcedVersion);
    }

    static TX3DNode* Child(TX3DRootNode& root, int index) { return root.FdChildren->GetItem(index); }

    TWarningCapture warnings;
};

const std::string Vrml97Header = "#VRML V2.0 utf8\n";

// ---------------------------------------------------------------------------
// Statements and the skip-rest recovery

TEST_F(ClassicParserTest, ErrorInFifthStatementKeepsTheFourBeforeWithOneWarning)
{
    auto root = Read(Vrml97Header
                     + "Group {}\n"
                       "DEF T Transform { translation 1 2 3 }\n"
                       "Switch { whichChoice 0 }\n"
                       "USE T\n"
                       "Transform { translation 1 2 }\n"
                       "Group {}\n");
    ASSERT_EQ(root->FdChildren->Count(), 4);
    EXPECT_EQ(Child(*root, 3), Child(*root, 1));
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0].rfind("Error when reading, will skip the rest of VRML/X3D file: "
                                           "VRML/X3D parse error at position ",
                                           0),
              0u)
        << warnings.Messages()[0];
    EXPECT_EQ(TWarningCapture::Warnings()[0].Category, "VRML/X3D");
}

TEST_F(ClassicParserTest, RootCarriesVersionBaseUrlAndStatementPositions)
{
    auto root = Read(Vrml97Header + "Group {}\nDEF A Transform {}\nEXPORT A AS B\nSwitch {}\n");
    EXPECT_TRUE(root->VersionForced);
    EXPECT_EQ(root->ForcedVersion.Major, 2);
    EXPECT_EQ(root->BaseUrl, "file:///scenes/");
    ASSERT_EQ(root->FdChildren->Count(), 3);
    EXPECT_EQ(Child(*root, 0)->PositionInParent(), 0);
    EXPECT_EQ(Child(*root, 1)->PositionInParent(), 1);
    ASSERT_EQ(root->ExportItems().Count(), 1);
    EXPECT_EQ(root->ExportItems()[0]->PositionInParent(), 2);
    EXPECT_EQ(Child(*root, 2)->PositionInParent(), 3);
    // The exported names go with the root, for files that inline this one.
    ASSERT_TRUE(root->ExportedNodeNames);
    bool finished = false;
    EXPECT_EQ(root->ExportedNodeNames->Find("B", finished), Child(*root, 1));
    EXPECT_TRUE(root->DeclaredPrototypeNames);
}

TEST_F(ClassicParserTest, SyntaxErrorInAPrototypeStatementStopsTheReadingLikeAnyError)
{
    for (const std::string statement : {"PROTO P [ field SFFloat a 1 } { Group {} }", "EXTERNPROTO P [] 12"}) {
        warnings.Warnings().clear();
        auto root = Read(Vrml97Header + "Group {}\n" + statement + "\nGroup {}\n");
        EXPECT_EQ(root->FdChildren->Count(), 1) << statement;
        EXPECT_EQ(root->Prototypes().Count(), 0) << statement;
        ASSERT_EQ(warnings.Messages().size(), 1u) << statement;
        EXPECT_NE(warnings.Messages()[0].find("Error when reading, will skip the rest of VRML/X3D file"),
                  std::string::npos);
    }
}

// A declaration of a type no field class has in a node's body is a warning:
// it is passed over, whatever its value looks like, up to the next field,
// declaration or the end of the body, and the rest of the file is read.
TEST_F(ClassicParserTest, ADeclarationOfAnUnknownTypeInANodeBodyIsPassedOver)
{
    const char* const declarations[] = {
        "initializeOnly SFNoSuchType f 1",
        "inputOutput MFNoSuchType f [ 1 2, 3 ]",
        "initializeOnly SFNoSuchType f Group { children [ Shape { } ] }",
        "inputOnly SFNoSuchType f",
        "inputOutput SFNoSuchType f IS g",
    };
    const char* const afters[] = {"url \"redevezudaro:\"", "initializeOnly SFFloat kept 2", "PROTO Q [ ] { Group { } }",
                                  ""};
    for (const char* declaration : declarations)
        for (const char* after : afters) {
            const std::string text = std::string("#X3D V3.2 utf8\nPROFILE Full\nDEF S Script { ") + declaration + " "
                + after + " }\nDEF After Group { }\n";
            SCOPED_TRACE(text);
            warnings.Warnings().clear();
            auto root = Read(text);
            ASSERT_EQ(warnings.Messages().size(), 1u) << warnings.Messages().back();
            EXPECT_NE(warnings.Messages()[0].find("Expected field type name (like SFVec2f etc.) but found \""),
                      std::string::npos)
                << warnings.Messages()[0];
            ASSERT_EQ(root->FdChildren->Count(), 2);
            TX3DNode* script = Child(*root, 0);
            EXPECT_EQ(script->FindFieldOrEvent("f"), nullptr);
            EXPECT_EQ(script->FindField("kept") != nullptr, std::string(after).find("kept 2") != std::string::npos);
            EXPECT_EQ(static_cast<TMFString*>(script->FindField("url"))->Count(),
                      std::string(after).rfind("url", 0) == 0 ? 1 : 0);
            EXPECT_EQ(Child(*root, 1)->NodeName, "After");
        }
}

// A declaration in a node's body that cannot be read (a bad value, no name)
// is a warning and left out; a value given to an event is a warning and
// passed over, the event kept. The field after it and the node after the
// Script are read.
TEST_F(ClassicParserTest, ADeclarationThatCannotBeReadInANodeBodyIsLeftOut)
{
    const struct {
        const char* Declaration;
        bool EventKept;
    } cases[] = {
        {"initializeOnly SFFloat f abc", false}, {"inputOutput MFVec3f f [ 1 2 3, x ]", false},
        {"initializeOnly SFFloat", false},       {"inputOutput SFVec3f 1 2 3", false},
        {"inputOnly SFTime f 1.5", true},        {"outputOnly MFVec3f f [ 0 0 0 ]", true},
        {"inputOnly SFTime f IS g [ 1 ]", true},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("#X3D V3.2 utf8\nPROFILE Full\nDEF S Script { ") + c.Declaration
            + " initializeOnly SFFloat kept 2 }\nDEF After Group { }\n";
        SCOPED_TRACE(text);
        warnings.Warnings().clear();
        auto root = Read(text);
        ASSERT_EQ(warnings.Messages().size(), 1u) << warnings.Messages().back();
        EXPECT_EQ(warnings.Messages()[0].find("will skip the rest"), std::string::npos) << warnings.Messages()[0];
        ASSERT_EQ(root->FdChildren->Count(), 2);
        TX3DNode* script = Child(*root, 0);
        EXPECT_EQ(script->FindEvent("f") != nullptr, c.EventKept);
        EXPECT_EQ(script->FindField("f"), nullptr);
        ASSERT_NE(script->FindField("kept"), nullptr);
        EXPECT_EQ(Child(*root, 1)->NodeName, "After");
    }
}

TEST_F(ClassicParserTest, NonNodeTokenAtStatementIsAParseError)
{
    auto root = Read(Vrml97Header + "Group {}\nNULL\n");
    EXPECT_EQ(root->FdChildren->Count(), 1);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("Expected node type or DEF or USE, got keyword \"NULL\""), std::string::npos);
}

TEST_F(ClassicParserTest, LexicalErrorInStatementsIsSkippedToo)
{
    auto root = Read(Vrml97Header + "Group {}\nGroup { \"unterminated }\n");
    EXPECT_EQ(root->FdChildren->Count(), 1);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("VRML/X3D lexical error at position"), std::string::npos);
}

TEST_F(ClassicParserTest, TopLevelNodeThatIsNoChildNodeWarnsAndStays)
{
    auto root = Read(Vrml97Header + "ParserVrml1Group {}\n");
    ASSERT_EQ(root->FdChildren->Count(), 1);
    EXPECT_EQ(
        warnings.Messages(),
        std::vector<std::string>{"Node \"ParserVrml1Group\" is not allowed at the top level of the VRML/X3D file"});
}

TEST_F(ClassicParserTest, UnknownNodeIsSkippedWholeWithOneWarningAndKept)
{
    auto root = Read(Vrml97Header + "DEF F Foo { bar [ 1 2 { x } ] }\nTransform { children USE F }\nGroup {}\n");
    ASSERT_EQ(root->FdChildren->Count(), 3);
    EXPECT_EQ(Child(*root, 0)->NodeTypeName(), "Foo");
    EXPECT_EQ(dynamic_cast<TTransformNode*>(Child(*root, 1))->FdChildren->GetItem(0), Child(*root, 0));
    // Reported as unknown only: the top level and the children field keep it
    // without a second warning.
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Unknown VRML node of type 'Foo' (named 'F')"});
}

TEST_F(ClassicParserTest, UnknownNodeIsNotAlsoNotAllowedWhileKnownNodesOfTheWrongKindAre)
{
    auto root = Read(Vrml97Header
                     + "Foo { }\n"
                       "Transform { children [ Foo { } ParserVrml1Group { } ] }\n"
                       "ParserVrml1Group { }\n");
    ASSERT_EQ(root->FdChildren->Count(), 3);
    EXPECT_EQ(dynamic_cast<TTransformNode*>(Child(*root, 1))->FdChildren->Count(), 2);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{
                  "Unknown VRML node of type 'Foo' (named '')", "Unknown VRML node of type 'Foo' (named '')",
                  "Node \"ParserVrml1Group\" is not allowed in the field \"children\" of the node \"Transform\"",
                  "Node \"ParserVrml1Group\" is not allowed at the top level of the VRML/X3D file"}));
}

TEST_F(ClassicParserTest, ShapeAtTheTopAndInChildrenWarnsOnlyWhenItIsUnknown)
{
    auto root = Read(Vrml97Header + "Shape { }\nTransform { children Shape { } }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    // Holds whether or not the Shape node class is registered.
    const std::vector<std::string> expected = NodesManagerInstance().NodeTypeNameToClass("Shape", Vrml97)
        ? std::vector<std::string>{}
        : std::vector<std::string>{"Unknown VRML node of type 'Shape' (named '')",
                                   "Unknown VRML node of type 'Shape' (named '')"};
    EXPECT_EQ(warnings.Messages(), expected);
}

// ---------------------------------------------------------------------------
// DEF and USE

TEST_F(ClassicParserTest, UseInsideOwnDefinitionIsACycleErrorAmongVrmlOneChildren)
{
    auto root = Read(Vrml97Header + "Group {}\nDEF A ParserVrml1Group { USE A }\n");
    EXPECT_EQ(root->FdChildren->Count(), 1);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(
        warnings.Messages()[0].find("Cycles in VRML/X3D graph: USE clause inside node \"A\" refers to the same node"),
        std::string::npos)
        << warnings.Messages()[0];
}

TEST_F(ClassicParserTest, UndefinedUseInSingleNodeFieldWarnsAndGivesNull)
{
    auto root = Read(Vrml97Header + "ParserHolder { value USE X text \"after\" }\nGroup {}\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* holder = dynamic_cast<TParserHolderNode*>(Child(*root, 0));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->FdValue->Value(), nullptr);
    EXPECT_EQ(holder->FdText->Value(), "after");
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Incorrect USE clause: node name \"X\" undefined"});
}

TEST_F(ClassicParserTest, UnresolvedUseInMultiNodeFieldWarnsAndIsSkipped)
{
    struct TRow {
        std::string Text;
        int Children;
        std::string Warning;
    } rows[] = {
        {"Group { children [ Group {} USE X Group {} ] }", 2, "Incorrect USE clause: node name \"X\" undefined"},
        {"Group { children USE X }", 0, "Incorrect USE clause: node name \"X\" undefined"},
        {"DEF A Group { children [ Group {} USE A ] }", 1,
         "Cycles in VRML/X3D graph: USE clause inside node \"A\" refers to the same node"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        warnings.Warnings().clear();
        auto root = Read(Vrml97Header + row.Text + "\nViewpoint { description \"after\" }\n");
        ASSERT_EQ(root->FdChildren->Count(), 2);
        auto* group = dynamic_cast<TGroupNode*>(Child(*root, 0));
        ASSERT_TRUE(group);
        EXPECT_EQ(group->FdChildren->Count(), row.Children);
        EXPECT_EQ(Child(*root, 1)->NodeTypeName(), "Viewpoint");
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{row.Warning});
    }
}

TEST_F(ClassicParserTest, UndefinedUseAtTheTopIsLeftOutAndTheRestReads)
{
    auto root = Read(Vrml97Header + "Group {}\nUSE X\nViewpoint { description \"after\" }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* viewpoint = dynamic_cast<TViewpointNode*>(Child(*root, 1));
    ASSERT_TRUE(viewpoint);
    EXPECT_EQ(viewpoint->PositionInParent(), 2);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Incorrect USE clause: node name \"X\" undefined"});
}

TEST_F(ClassicParserTest, UseOfANameDefinedInsideAnUnknownNodeWarnsAndTheReadGoesOn)
{
    // The unknown node's body is skipped, so T is never defined.
    auto root = Read(Vrml97Header
                     + "Foo { children DEF T Transform {} }\n"
                       "Group { children USE T }\n"
                       "ParserHolder { value USE T }\n"
                       "Viewpoint { description \"after\" }\n");
    ASSERT_EQ(root->FdChildren->Count(), 4);
    auto* group = dynamic_cast<TGroupNode*>(Child(*root, 1));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->FdChildren->Count(), 0);
    auto* holder = dynamic_cast<TParserHolderNode*>(Child(*root, 2));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->FdValue->Value(), nullptr);
    auto* viewpoint = dynamic_cast<TViewpointNode*>(Child(*root, 3));
    ASSERT_TRUE(viewpoint);
    EXPECT_EQ(viewpoint->FdDescription->Value(), "after");
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"Unknown VRML node of type 'Foo' (named '')",
                                        "Incorrect USE clause: node name \"T\" undefined",
                                        "Incorrect USE clause: node name \"T\" undefined"}));
}

TEST_F(ClassicParserTest, UseSharesTheNodeAndALaterDefRebindsTheName)
{
    auto root = Read(Vrml97Header
                     + "DEF A Group {}\n"
                       "Transform { children [ USE A USE A ] }\n"
                       "DEF A Switch {}\n"
                       "Transform { children USE A }\n");
    ASSERT_EQ(root->FdChildren->Count(), 4);
    auto* first = dynamic_cast<TTransformNode*>(Child(*root, 1));
    auto* second = dynamic_cast<TTransformNode*>(Child(*root, 3));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->FdChildren->GetItem(0), Child(*root, 0));
    EXPECT_EQ(first->FdChildren->GetItem(1), Child(*root, 0));
    EXPECT_EQ(Child(*root, 0)->ParentFieldsCount(), 3);
    EXPECT_EQ(second->FdChildren->GetItem(0), Child(*root, 2));
    EXPECT_TRUE(dynamic_cast<TSwitchNode*>(Child(*root, 2)));
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(ClassicParserTest, DefNameOutlivesItsReplacedSingleFieldValue)
{
    // The first value is dropped by the second before the USE below finds it.
    auto root = Read(Vrml97Header
                     + "ParserHolder { value DEF A Group {} value Group {} }\n"
                       "ParserHolder { value USE A }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* later = dynamic_cast<TParserHolderNode*>(Child(*root, 1));
    ASSERT_TRUE(later && later->FdValue->Value());
    EXPECT_EQ(later->FdValue->Value()->NodeName, "A");
    EXPECT_EQ(later->FdValue->Value()->ParentFieldsCount(), 1);
    EXPECT_EQ(later->FdValue->Value()->KeepAliveCount(), 0);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(ClassicParserTest, DefNameOutlivesAClearedMultiField)
{
    auto root = Read(Vrml97Header
                     + "Transform { children [ DEF B Group {} ] children [] }\n"
                       "Transform { children USE B }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* later = dynamic_cast<TTransformNode*>(Child(*root, 1));
    ASSERT_EQ(later->FdChildren->Count(), 1);
    EXPECT_EQ(later->FdChildren->GetItem(0)->NodeName, "B");
}

// Notes the destruction of the node named "Dropped", wherever it happens.
struct TDroppedWatch {
    bool Destroyed = false;
    void OnDestroyed(TX3DNode* node)
    {
        if (node->NodeName == "Dropped")
            Destroyed = true;
    }
};

TEST_F(ClassicParserTest, NamedNodesNothingHoldsAreFreedWhenTheReadEnds)
{
    TDroppedWatch watch;
    const auto handler = MakeNodeDestructionNotification<TDroppedWatch, &TDroppedWatch::OnDestroyed>(&watch);
    AnyNodeDestructionNotifications()->Add(handler);
    auto root = Read(Vrml97Header + "ParserHolder { value DEF Dropped Group {} value NULL }\n");
    AnyNodeDestructionNotifications()->Remove(handler);
    EXPECT_TRUE(watch.Destroyed);
    EXPECT_EQ(dynamic_cast<TParserHolderNode*>(Child(*root, 0))->FdValue->Value(), nullptr);
}

TEST_F(ClassicParserTest, NodesKeptFromAFreedGraphKeepTheirFieldsThroughLaterReads)
{
    // The nodes of one read share memory; those kept must not lose theirs
    // when the rest goes, nor to the nodes of the next read.
    std::string text = Vrml97Header;
    for (int i = 0; i < 300; ++i)
        text += "Transform { translation " + std::to_string(i) + " 0 0 children Group {} }\n";
    auto root = Read(text);
    ASSERT_EQ(root->FdChildren->Count(), 300);
    std::vector<std::pair<TX3DNode*, std::string>> kept;
    for (int i = 0; i < 300; i += 7) {
        TX3DNode* node = Child(*root, i);
        node->IncKeepAlive();
        kept.emplace_back(node, SavedNode(*node));
    }
    root.reset();
    auto next = Read(text);
    ASSERT_EQ(next->FdChildren->Count(), 300);
    for (auto& [node, written] : kept) {
        EXPECT_EQ(SavedNode(*node), written);
        node->DecKeepAlive();
        TX3DNode::FreeWhenUnreferenced(node);
    }
    EXPECT_EQ(SavedNode(*Child(*next, 294)), kept.back().second) << "the same text read again";
}

TEST_F(ClassicParserTest, ExportedNamesForgetANodeFreedWhenTheReadEnds)
{
    auto root = Read(Vrml97Header + "ParserHolder { value DEF Dropped Group {} value NULL }\nEXPORT Dropped\n");
    ASSERT_TRUE(root->ExportedNodeNames);
    bool finished = false;
    EXPECT_EQ(root->ExportedNodeNames->Find("Dropped", finished), nullptr);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(ClassicParserTest, DefNameMayHoldAnyCharactersUpToWhitespace)
{
    auto root = Read(Vrml97Header + "DEF my.node-1# Group {}\nTransform { children USE my.node-1# }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    EXPECT_EQ(Child(*root, 0)->NodeName, "my.node-1#");
    EXPECT_EQ(dynamic_cast<TTransformNode*>(Child(*root, 1))->FdChildren->GetItem(0), Child(*root, 0));
}

// ---------------------------------------------------------------------------
// Node bodies

TEST_F(ClassicParserTest, VrmlNinetySevenGroupRefusesChildrenWithoutField)
{
    auto root = Read(Vrml97Header + "Group { Cube {} }\n");
    EXPECT_EQ(root->FdChildren->Count(), 0);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find(
                  "Invalid VRML node content (probably unknown or not allowed field, prototype or VRML 1.0-style "
                  "children) inside \"Group\": got \"Cube\""),
              std::string::npos)
        << warnings.Messages()[0];
}

TEST_F(ClassicParserTest, BodyItemsArePositionedInFileOrderAndWrittenBackSo)
{
    auto root = Read(Vrml97Header + "Transform { scale 2 2 2 children [ Group {} ] translation 1 2 3 }\n");
    auto* t = dynamic_cast<TTransformNode*>(Child(*root, 0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->FindField("scale")->PositionInParent(), 0);
    EXPECT_EQ(t->FdChildren->PositionInParent(), 1);
    EXPECT_EQ(t->FindField("translation")->PositionInParent(), 2);
    EXPECT_EQ(Written(*root),
              "Transform {\r\n"
              "\tscale 2 2 2\r\n"
              "\tchildren Group {\r\n"
              "\t}\r\n"
              "\ttranslation 1 2 3\r\n"
              "}\r\n");
}

TEST_F(ClassicParserTest, NegativeZeroSurvivesRepeatedReadingAndWriting)
{
    for (const std::string value : {"-0", "-0.0"}) {
        SCOPED_TRACE(value);
        auto first = Read(Vrml97Header + "Transform { translation " + value + " 1 2 }\n");
        const std::string written = Written(*first);
        EXPECT_NE(written.find("translation -0 1 2"), std::string::npos) << written;
        auto second = Read(Vrml97Header + written);
        EXPECT_EQ(Written(*second), written);
    }
}

TEST_F(ClassicParserTest, EmptyBodyCallsParseAfterOnceAndTakesTheReadersBaseUrl)
{
    auto root = Read(Vrml97Header + "ParserHolder {}\n", "file:///other/");
    auto* holder = dynamic_cast<TParserHolderNode*>(Child(*root, 0));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->ParseAfterCalls, 1);
    EXPECT_EQ(holder->BaseUrl, "file:///other/");
    EXPECT_EQ(holder->Vrml1ChildrenCount(), 0);
}

TEST_F(ClassicParserTest, EventNameInBodyTakesAnIsClauseOnly)
{
    auto root = Read(Vrml97Header + "Transform { set_translation IS moveTo children [] }\n");
    auto* t = dynamic_cast<TTransformNode*>(Child(*root, 0));
    ASSERT_TRUE(t);
    TX3DEvent* event = t->FindEvent("set_translation");
    ASSERT_EQ(event->IsClauseNamesCount(), 1);
    EXPECT_EQ(event->IsClauseNames(0), "moveTo");
    EXPECT_EQ(event->PositionInParent(), 0);
}

TEST_F(ClassicParserTest, ImportAndExportInsideBodyArePositioned)
{
    auto root = Read(Vrml97Header + "DEF A Group {}\nGroup { children [] EXPORT A AS B }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    TX3DNode* group = Child(*root, 1);
    ASSERT_EQ(group->ExportItems().Count(), 1);
    EXPECT_EQ(group->ExportItems()[0]->PositionInParent(), 1);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(ClassicParserTest, VrmlOneChildrenAndUnquotedStrings)
{
    auto root = Read("#VRML V1.0 ascii\n"
                     "ParserVrml1Group { text hello ParserVrml1Group {} DEF In ParserVrml1Group { } USE In }\n");
    ASSERT_EQ(root->FdChildren->Count(), 1);
    auto* group = dynamic_cast<TParserVrml1GroupNode*>(Child(*root, 0));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->FdText->Value(), "hello");
    ASSERT_EQ(group->Vrml1ChildrenCount(), 3);
    EXPECT_EQ(group->GetVrml1Child(0)->PositionInParent(), 1);
    // The shared child keeps the position of its last occurrence.
    EXPECT_EQ(group->GetVrml1Child(1), group->GetVrml1Child(2));
    EXPECT_EQ(group->GetVrml1Child(1)->Vrml1ParentsCount(), 2);
}

TEST_F(ClassicParserTest, UnquotedStringIsAnErrorAfterVrmlOne)
{
    auto root = Read(Vrml97Header + "ParserHolder { text hello }\n");
    EXPECT_EQ(root->FdChildren->Count(), 0);
    EXPECT_EQ(warnings.Messages().size(), 1u);
}

TEST_F(ClassicParserTest, VrmlOneFieldsAndIsAStatementsAreCheckedAndDropped)
{
    auto root = Read("#VRML V1.0 ascii\n"
                     "ParserVrml1Group { fields [ SFFloat a, SFLong b ] isA [ \"Group\" ] text x }\n"
                     "ParserVrml1Group { fields SFVec3f single }\n");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* group = dynamic_cast<TParserVrml1GroupNode*>(Child(*root, 0));
    EXPECT_EQ(group->FdText->Value(), "x");
    EXPECT_EQ(group->FdText->PositionInParent(), 2);
    EXPECT_EQ(group->FieldsCount(), 1);

    warnings.Warnings().clear();
    auto bad = Read("#VRML V1.0 ascii\nParserVrml1Group { fields [ SFFoo a ] }\n");
    EXPECT_EQ(bad->FdChildren->Count(), 0);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("Expected field type name (like SFVec2f etc.) but found \"SFFoo\""),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// X3D header statements

TEST_F(ClassicParserTest, X3DHeaderStatementsFillTheRoot)
{
    auto root = Read("#X3D V3.3 utf8\n"
                     "PROFILE Immersive\n"
                     "COMPONENT Geospatial:1\n"
                     "COMPONENT Geospatial:2\n"
                     "UNIT length cm 0.01\n"
                     "UNIT angle degree 0.0174532925\n"
                     "META \"creator\" \"someone\"\n"
                     "Group {}\n");
    EXPECT_EQ(root->ProfileName, "Immersive");
    ASSERT_EQ(root->ComponentLevels.Count(), 2);
    EXPECT_EQ(root->ComponentLevels.Keys(1), "Geospatial");
    EXPECT_EQ(root->ComponentLevels.Data(1), 2);
    EXPECT_FLOAT_EQ(root->LengthScale, 0.01f);
    ASSERT_NE(root->MetaValues.Find("creator"), nullptr);
    EXPECT_EQ(*root->MetaValues.Find("creator"), "someone");
    EXPECT_EQ(root->FdChildren->Count(), 1);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(ClassicParserTest, X3DWithoutProfileWarnsAndIsRead)
{
    auto root = Read("#X3D V3.0 utf8\nGroup {}\n");
    EXPECT_EQ(root->FdChildren->Count(), 1);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"X3D PROFILE statement missing"});
}

TEST_F(ClassicParserTest, UnitBeforeVersionThreeThreeWarnsAndStillApplies)
{
    auto root = Read("#X3D V3.2 utf8\nPROFILE Interchange\nUNIT length cm 1\n");
    EXPECT_FLOAT_EQ(root->LengthScale, 1.0f);
    warnings.Warnings().clear();
    root = Read("#X3D V3.2 utf8\nPROFILE Interchange\nUNIT length cm 0.01\n");
    EXPECT_FLOAT_EQ(root->LengthScale, 0.01f);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"UNIT declaration found, but X3D version is < 3.3"});
}

TEST_F(ClassicParserTest, ErrorInHeaderStatementsFailsTheLoad)
{
    EXPECT_THROW(Read("#X3D V3.3 utf8\nPROFILE 5\n"), EX3DParserError);
    EXPECT_THROW(Read("#X3D V3.3 utf8\nPROFILE Full\nCOMPONENT NURBS 1\n"), EX3DParserError);
    EXPECT_THROW(Read("#X3D V3.3 utf8\nPROFILE Full\nUNIT length cm \"x\"\n"), EX3DParserError);
}

TEST_F(ClassicParserTest, HeaderStatementAfterANodeEndsTheReading)
{
    auto root = Read("#X3D V3.3 utf8\nPROFILE Full\nGroup {}\nCOMPONENT NURBS:1\nGroup {}\n");
    EXPECT_EQ(root->FdChildren->Count(), 1);
    EXPECT_EQ(root->ComponentLevels.Count(), 0);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0].rfind("Error when reading, will skip the rest of VRML/X3D file", 0), 0u);
}

TEST_F(ClassicParserTest, VrmlNinetySevenHasNoHeaderStatements)
{
    // PROFILE is no keyword before X3D: it is read as a node type.
    auto root = Read(Vrml97Header + "Group {}\n");
    EXPECT_EQ(root->ProfileName, "");
    EXPECT_TRUE(warnings.Messages().empty());
}

// ---------------------------------------------------------------------------
// Skipping and the brace rule

TEST_F(ClassicParserTest, SkipToMatchingBracketStopsAfterTheClosingBrace)
{
    auto lexer = std::make_unique<TX3DLexer>("a [ 1 { 2 } ] b } c", Vrml97);
    SkipToMatchingBracket(*lexer, 0, 1);
    ASSERT_EQ(lexer->TokenKind(), tkName);
    EXPECT_EQ(lexer->TokenNameText(), "c");

    auto unterminated = std::make_unique<TX3DLexer>("a [ 1 ", Vrml97);
    EXPECT_THROW(SkipToMatchingBracket(*unterminated, 0, 1), EX3DParserError);
}

// ---------------------------------------------------------------------------
// Opening files

class ClassicFileTest : public ClassicParserTest {
protected:
    TScratchFolder folder;
};

TEST_F(ClassicFileTest, GzipDataReadAfterOneRetryOrWhenAnnounced)
{
    const std::string scene = Vrml97Header + "DEF Packed Group {}\n";
    const std::string packed = folder.WriteFile("scene.wrl", scene, true);
    std::unique_ptr<TX3DRootNode> root(LoadX3DClassicFromUrl(packed, false, false));
    ASSERT_EQ(root->FdChildren->Count(), 1);
    EXPECT_EQ(Child(*root, 0)->NodeName, "Packed");
    EXPECT_EQ(root->BaseUrl, AbsoluteURI(packed));

    root.reset(LoadX3DClassicFromUrl(packed, false, true));
    EXPECT_EQ(root->FdChildren->Count(), 1);

    const std::string plain = folder.WriteFile("plain.wrl", scene);
    root.reset(LoadX3DClassicFromUrl(plain, false, false));
    EXPECT_EQ(root->FdChildren->Count(), 1);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(ClassicFileTest, BadHeaderLineFailsTheLoad)
{
    const std::string path = folder.WriteFile("bad.wrl", "#VRML V9.0 utf8\nGroup {}\n");
    EXPECT_THROW(std::unique_ptr<TX3DRootNode>(LoadX3DClassicFromUrl(path, false, false)), EX3DLexerError);
    EXPECT_ANY_THROW(
        std::unique_ptr<TX3DRootNode>(LoadX3DClassicFromUrl((folder.Path / "missing.wrl").string(), false, false)));
}

}  // namespace

namespace {

// The header a file of the root's version starts with, and the X3D header
// statements it read (the writer writes the statements after them only).
std::string FileHeader(const TX3DRootNode& root)
{
    const TX3DVersionNumber& v = root.ForcedVersion;
    if (v.Major <= 1)
        return "#VRML V1.0 ascii\n";
    if (v.Major == 2)
        return "#VRML V2.0 utf8\n";
    std::string header = "#X3D V" + std::to_string(v.Major) + "." + std::to_string(v.Minor) + " utf8\n";
    header += "PROFILE " + root.ProfileName + "\n";
    for (int i = 0; i < root.ComponentLevels.Count(); ++i)
        header +=
            "COMPONENT " + root.ComponentLevels.Keys(i) + ":" + std::to_string(root.ComponentLevels.Data(i)) + "\n";
    if (root.LengthScale != 1)
        header += "UNIT length metre " + FloatToRawStr(root.LengthScale) + "\n";
    return header;
}

class ClassicCorpusTest : public ClassicParserTest {
protected:
    std::string ReadAndWrite(TX3DRootNode& root) { return FileHeader(root) + Written(root); }
};

TEST_F(ClassicCorpusTest, WrittenFileReadsBackAndWritesTheSameText)
{
    const std::filesystem::path corpus = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "x3d" / "classic";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        std::unique_ptr<TX3DRootNode> original(LoadX3DClassicFromUrl(entry.path().string(), false, false));
        ASSERT_GT(original->FdChildren->Count(), 0);
        const std::string first = ReadAndWrite(*original);
        auto again = Read(first);
        const std::string second = ReadAndWrite(*again);
        EXPECT_EQ(first, second);
        EXPECT_EQ(again->FdChildren->Count(), original->FdChildren->Count());
        EXPECT_EQ(again->ExportItems().Count(), original->ExportItems().Count());
        EXPECT_TRUE(warnings.Messages().empty()) << ::testing::PrintToString(warnings.Messages());
    }
    EXPECT_GT(files, 0) << "no corpus files in " << corpus;
}

}  // namespace
