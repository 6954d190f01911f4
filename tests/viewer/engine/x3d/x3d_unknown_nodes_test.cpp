#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"

#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

using namespace x3d_test;

namespace {

// Counts the calls that an unknown node must not make.
class TWatchedUnknownNode : public TX3DUnknownNode {
public:
    using TX3DUnknownNode::TX3DUnknownNode;
    void ParseAfter(TX3DReaderNames&) override { ++ParseAfterCalls; }
    int ParseAfterCalls = 0;
};

// The copy state of a copy that starts with the node at hand.
TX3DNodeDeepCopyState& UnusedCopyState()
{
    static TX3DNodeDeepCopyState state;
    return state;
}

}  // namespace

TEST(X3DUnknownNode, VirtualConstructorRefusesWithoutTypeName)
{
    try {
        delete TX3DUnknownNode::ClassInfo.Create("n", "file:///a.wrl");
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_EQ(e.Message(), "You cannot create Unknown node using default constructor");
    }
}

TEST(X3DUnknownNode, KeepsTheTypeNameItWasReadWith)
{
    std::unique_ptr<TX3DUnknownNode> node(TX3DUnknownNode::CreateUnknown("Door", "file:///a.wrl", "Foo"));
    EXPECT_EQ(node->NodeTypeName(), "Foo");
    EXPECT_EQ(node->DisplayName(), "Foo(Door)");
    EXPECT_EQ(node->NodeName, "Door");
    EXPECT_EQ(node->BaseUrl, "file:///a.wrl");
    EXPECT_EQ(node->NodeClass(), &TX3DUnknownNode::ClassInfo);
    EXPECT_STREQ(TX3DUnknownNode::ClassInfo.TypeName, "");
    EXPECT_EQ(node->FieldsCount(), 0);
    EXPECT_EQ(node->Events().Count(), 0);
}

TEST(X3DUnknownNode, DeepCopyKeepsTypeNameNameAndBaseUrl)
{
    TX3DUnknownNode node("Door", "file:///a.wrl", "Foo");
    std::unique_ptr<TX3DNode> copy(node.DeepCopyCreate(UnusedCopyState()));
    ASSERT_NE(dynamic_cast<TX3DUnknownNode*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), &node);
    EXPECT_EQ(copy->NodeTypeName(), "Foo");
    EXPECT_EQ(copy->NodeName, "Door");
    EXPECT_EQ(copy->BaseUrl, "file:///a.wrl");
}

TEST(X3DUnknownNode, BodyIsSkippedAsAWholeWithOneWarning)
{
    struct TRow {
        const char* Text;
        TX3DVersionNumber Version;
    };
    const TRow rows[] = {
        {"{ bar [ 1 2 { x } ] } next", Vrml97},
        {"{ } next", Vrml97},
        {"{ a { b { c [ ] } } d [ { } ] } next", Vrml97},
        {"{ DEF x Transform { children [ USE y ] } ROUTE a.b TO c.d } next", Vrml97},
        {"{ Cube { } Separator { Sphere { } } } next", Vrml1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TWarningCapture warnings;
        TWatchedUnknownNode node("n", "file:///created.wrl", "Foo");
        node.Vrml1ChildrenAllowed = true;
        node.Vrml1ChildrenParsed = true;
        TX3DLexer lexer(row.Text, row.Version);
        TX3DReaderNames reader(false, "file:///read.wrl", row.Version);
        node.ParseNodeBody(lexer, reader);
        ASSERT_EQ(lexer.TokenKind(), tkName);
        EXPECT_EQ(lexer.TokenNameText(), "next");
        ASSERT_EQ(warnings.Warnings().size(), 1u);
        EXPECT_EQ(warnings.Warnings()[0].Kind, wtMajor);
        EXPECT_EQ(warnings.Warnings()[0].Category, "VRML/X3D");
        EXPECT_EQ(warnings.Warnings()[0].Message, "Unknown VRML node of type 'Foo' (named 'n')");
        EXPECT_EQ(node.BaseUrl, "file:///read.wrl");
        EXPECT_FALSE(node.Vrml1ChildrenAllowed);
        EXPECT_FALSE(node.Vrml1ChildrenParsed);
        EXPECT_EQ(node.Vrml1ChildrenCount(), 0);
        EXPECT_EQ(node.ParseAfterCalls, 0);
    }
}

TEST(X3DUnknownNode, UnnamedNodeWarnsWithEmptyName)
{
    TWarningCapture warnings;
    TX3DUnknownNode node("", "", "Bar");
    TX3DLexer lexer("{ }", Vrml97);
    TX3DReaderNames reader(false, "", Vrml97);
    node.ParseNodeBody(lexer, reader);
    EXPECT_EQ(lexer.TokenKind(), tkEndOfStream);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0], "Unknown VRML node of type 'Bar' (named '')");
}

TEST(X3DUnknownNode, BrokenBodyIsAParseErrorWithoutWarning)
{
    struct TRow {
        const char* Text;
        const char* MessageEnd;
    };
    const TRow rows[] = {
        {"bar 1 }", "Expected \"{\", got \"bar\""},
        {"{ bar [ 1 2 ", "Unexpected end of stream"},
        {"{ a { b }", "Unexpected end of stream"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        TWarningCapture warnings;
        TX3DUnknownNode node("n", "", "Foo");
        TX3DLexer lexer(row.Text, Vrml97);
        TX3DReaderNames reader(false, "", Vrml97);
        try {
            node.ParseNodeBody(lexer, reader);
            ADD_FAILURE() << "no error";
        } catch (const EX3DParserError& e) {
            EXPECT_TRUE(e.Message().ends_with(row.MessageEnd)) << e.Message();
        }
        EXPECT_TRUE(warnings.Warnings().empty());
    }
}

TEST(X3DUnknownNode, ReaderMakesOneForAnUnknownTypeName)
{
    TWarningCapture warnings;
    TX3DLexer lexer("DEF Door Foo { bar [ 1 2 { x } ] } next", Vrml97);
    TX3DReaderNames reader(false, "file:///scene.wrl", Vrml97);
    TX3DNode* node = ParseClassicNode(lexer, reader, false);
    ASSERT_NE(node, nullptr);
    auto* unknown = dynamic_cast<TX3DUnknownNode*>(node);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->NodeTypeName(), "Foo");
    EXPECT_EQ(unknown->NodeName, "Door");
    EXPECT_EQ(lexer.TokenNameText(), "next");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0], "Unknown VRML node of type 'Foo' (named 'Door')");
    // The reading context frees the named node, which nothing else holds, when it ends.
}
