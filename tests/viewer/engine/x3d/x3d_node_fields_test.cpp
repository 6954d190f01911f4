#include "viewer/engine/x3d/fields/x3d_node_fields.h"

#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// Parses the classic text into the field with a reading context of names.
void ParseNodeValue(TX3DField& field, const std::string& text, TX3DReaderNames& names)
{
    TX3DLexer lexer(text, Vrml97);
    field.ParseValue(lexer, names);
    EXPECT_EQ(lexer.TokenKind(), tkEndOfStream) << text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Values and references

TEST(X3DSFNode, SettingTheSameNodeChangesNothing)
{
    TDestructionLog log;
    TTestShapeNode shape;
    TX3DNode* box = log.Watch(new TTestPlainNode("Box", "B"));
    shape.FdGeometry->SetValue(box);
    shape.FdGeometry->SetValue(box);
    EXPECT_EQ(box->ParentFieldsCount(), 1);
    EXPECT_FALSE(log.IsDestroyed("B"));
}

TEST(X3DSFNode, ReplacedValueIsFreedUnlessItIsTheDefault)
{
    TDestructionLog log;
    TTestShapeNode shape;
    TX3DNode* a = log.Watch(new TTestPlainNode("Box", "A"));
    TX3DNode* b = log.Watch(new TTestPlainNode("Box", "B"));
    shape.FdGeometry->SetValue(a);
    shape.FdGeometry->SetValue(b);
    EXPECT_TRUE(log.IsDestroyed("A"));

    TX3DNode* c = log.Watch(new TTestPlainNode("Box", "C"));
    shape.FdGeometry->SetValue(c);
    shape.FdGeometry->AssignDefaultValueFromValue();
    EXPECT_EQ(c->ParentFieldsCount(), 2) << "value and default each hold a reference";
    EXPECT_TRUE(shape.FdGeometry->EqualsDefaultValue());
    shape.FdGeometry->SetValue(nullptr);
    EXPECT_FALSE(log.IsDestroyed("C"));
    EXPECT_FALSE(shape.FdGeometry->EqualsDefaultValue());
}

TEST(X3DSFNode, NewValueLivingBelowTheOldOneSurvives)
{
    // The grandchild's only reference is through the child being replaced.
    TDestructionLog log;
    TTestShapeNode holder;
    auto* child = log.Watch(new TGroupNode("Child"));
    TX3DNode* grandchild = log.Watch(new TTestShapeNode("Grandchild"));
    child->FdChildren->Add(grandchild);
    holder.FdGeometry->SetValue(child);
    holder.FdGeometry->SetValue(grandchild);
    EXPECT_TRUE(log.IsDestroyed("Child"));
    EXPECT_FALSE(log.IsDestroyed("Grandchild"));
    EXPECT_EQ(grandchild->ParentFieldsCount(), 1);
}

TEST(X3DMFNode, ExtractKeepsTheNodeDeleteFreesIt)
{
    TDestructionLog log;
    TGroupNode group;
    TX3DNode* a = log.Watch(new TTestShapeNode("A"));
    group.FdChildren->Add(a);
    TX3DNode* extracted = group.FdChildren->Extract(0);
    EXPECT_EQ(extracted, a);
    EXPECT_EQ(a->ParentFieldsCount(), 0);
    EXPECT_FALSE(log.IsDestroyed("A"));
    group.FdChildren->Add(a);
    group.FdChildren->Delete(0);
    EXPECT_TRUE(log.IsDestroyed("A"));
}

TEST(X3DMFNode, ItemOperationsKeepReferencesInStep)
{
    TDestructionLog log;
    TGroupNode group, other;
    TX3DNode* a = log.Watch(new TTestShapeNode("A"));
    TX3DNode* b = log.Watch(new TTestShapeNode("B"));
    TX3DNode* c = log.Watch(new TTestShapeNode("C"));
    group.FdChildren->Add(a);
    group.FdChildren->Insert(0, b);
    EXPECT_EQ(group.FdChildren->GetItem(0), b);
    group.FdChildren->SetItem(0, c);
    EXPECT_TRUE(log.IsDestroyed("B"));
    EXPECT_EQ(group.FdChildren->Remove(b), -1);
    other.FdChildren->AssignItems(group.FdChildren->Items());
    EXPECT_EQ(a->ParentFieldsCount(), 2);
    group.FdChildren->SetCount(4);
    EXPECT_EQ(group.FdChildren->Count(), 4);
    EXPECT_EQ(group.FdChildren->GetItem(3), nullptr);
    group.FdChildren->SetCount(0);
    EXPECT_FALSE(log.IsDestroyed("A"));
    other.FdChildren->SetCount(0);
    EXPECT_TRUE(log.IsDestroyed("A"));
    EXPECT_TRUE(log.IsDestroyed("C"));
}

TEST(X3DMFNode, DefaultIsTheEmptyListAndKeepsItsItemsAlive)
{
    TDestructionLog log;
    TGroupNode group;
    EXPECT_TRUE(group.FdChildren->EqualsDefaultValue());
    TX3DNode* a = log.Watch(new TTestShapeNode("A"));
    group.FdChildren->Add(a);
    EXPECT_FALSE(group.FdChildren->EqualsDefaultValue());
    group.FdChildren->AssignDefaultValueFromValue();
    EXPECT_TRUE(group.FdChildren->EqualsDefaultValue());
    group.FdChildren->Clear();
    EXPECT_FALSE(log.IsDestroyed("A"));
    group.FdChildren->ClearDefault();
    EXPECT_TRUE(log.IsDestroyed("A"));
}

TEST(X3DNodeFields, EqualityAssignmentAndEvents)
{
    TGroupNode g1, g2;
    TTestShapeNode s1, s2;
    auto* shape = new TTestShapeNode("S");
    g1.FdChildren->Add(shape);
    EXPECT_FALSE(g1.FdChildren->Equals(*g2.FdChildren, 0));
    g2.FdChildren->AssignValue(*g1.FdChildren);
    EXPECT_TRUE(g1.FdChildren->Equals(*g2.FdChildren, 0));
    EXPECT_TRUE(g1.FdChildren->FastEqualsValue(*g2.FdChildren));
    EXPECT_EQ(shape->ParentFieldsCount(), 2);
    EXPECT_THROW(g1.FdChildren->AssignValue(*s1.FdGeometry), EX3DFieldAssignInvalidClass);
    EXPECT_THROW(s1.FdGeometry->AssignValue(*g1.FdChildren), EX3DFieldAssignInvalidClass);
    EXPECT_EQ(g1.FdChildren->Count(), 1) << "a failed assignment changes nothing";

    s1.FdGeometry->SetValue(new TTestPlainNode("Box"));
    s2.FdGeometry->Assign(*s1.FdGeometry);
    EXPECT_EQ(s2.FdGeometry->Value(), s1.FdGeometry->Value());
    EXPECT_TRUE(s2.FdGeometry->Equals(*s1.FdGeometry, 0));

    // The typed events, made by the field classes.
    EXPECT_NE(dynamic_cast<TSFNodeEvent*>(s1.FdGeometry->EventIn()), nullptr);
    EXPECT_NE(dynamic_cast<TMFNodeEvent*>(g1.EventAddChildren), nullptr);
    EXPECT_EQ(g1.EventAddChildren->FieldClass(), &TMFNode::ClassInfo);
    EXPECT_EQ(FieldsManagerInstance().X3DTypeToClass("MFNode"), &TMFNode::ClassInfo);
    std::unique_ptr<TX3DField> undefined(TSFNode::ClassInfo.CreateUndefined(nullptr, "x", false));
    EXPECT_EQ(static_cast<TSFNode*>(undefined.get())->Restriction(), nrAny);
    EXPECT_FALSE(static_cast<TSFNode*>(undefined.get())->DefaultValueExists());
}

// ---------------------------------------------------------------------------
// Restrictions

TEST(X3DNodeFields, RestrictionByClassesAndByInterface)
{
    TGroupNode group;
    TTestShapeNode shape;
    TTestPlainNode material("Material");
    TTransformNode transform;
    // children accept child nodes only (by interface).
    EXPECT_TRUE(group.FdChildren->ChildAllowed(&shape));
    EXPECT_FALSE(group.FdChildren->ChildAllowed(&material));
    EXPECT_TRUE(group.FdChildren->ChildAllowed(nullptr));
    // A class list accepts the classes and their descendants.
    TSFNode field(&group, "only", {&TGroupNode::ClassInfo});
    EXPECT_TRUE(field.ChildAllowed(&group));
    EXPECT_FALSE(field.ChildAllowed(&transform)) << "Transform is no Group";
    TOrderedGroupNode ordered;
    EXPECT_TRUE(field.ChildAllowed(&ordered));
    field.SetValue(new TTestShapeNode());
    EXPECT_FALSE(field.ValueAllowed());

    TX3DAllowedNodes corruptTypes;
    corruptTypes.Restriction = static_cast<TNodeFieldRestriction>(7);
    const TX3DNodeFieldRestriction corrupt(corruptTypes);
    EXPECT_THROW(corrupt.ChildAllowed(&shape), EInternalError);
}

TEST(X3DNodeFields, NotAllowedNodeWarnsAndStays)
{
    TWarningCapture warnings;
    TTestAppearanceNode appearance;
    TSFNode texture(&appearance, "texture", {&TTestShapeNode::ClassInfo});
    TTestPlainNode* material = new TTestPlainNode("Material");
    texture.SetValue(material);
    texture.WarnIfChildNotAllowed(material);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0],
              "Node \"Material\" is not allowed in the field \"texture\" of the node \"Appearance\"");
    EXPECT_EQ(texture.Value(), material);

    // Without an owner the message ends at the field.
    std::unique_ptr<TX3DField> loose(TMFNode::ClassInfo.CreateUndefined(nullptr, "items", false));
    auto* mf = static_cast<TMFNode*>(loose.get());
    mf->AllowClasses({});
    mf->WarnIfChildNotAllowed(material);
    EXPECT_EQ(warnings.Messages().back(), "Node \"Material\" is not allowed in the field \"items\"");

    // Enumeration reports only allowed values.
    int reported = 0;
    auto count = [&](TX3DNode*, TX3DNode*) { ++reported; };
    texture.EnumerateValidChild(count);
    EXPECT_EQ(reported, 0);
}

// ---------------------------------------------------------------------------
// Reading

TEST(X3DNodeFieldsClassic, MFNodeValueForms)
{
    TTestNodeReaders readers;
    TX3DReaderNames names(false, "", Vrml97);
    TGroupNode group;
    ParseNodeValue(*group.FdChildren, "Shape { }", names);
    EXPECT_EQ(group.FdChildren->Count(), 1);
    ParseNodeValue(*group.FdChildren, "[]", names);
    EXPECT_EQ(group.FdChildren->Count(), 0);
    ParseNodeValue(*group.FdChildren, "[ DEF S Shape { } Transform { } USE S ]", names);
    ASSERT_EQ(group.FdChildren->Count(), 3);
    EXPECT_EQ(group.FdChildren->GetItem(0), group.FdChildren->GetItem(2));
    EXPECT_EQ(group.FdChildren->GetItem(1)->NodeTypeName(), "Transform");

    TX3DLexer lexer("[ NULL ]", Vrml97);
    EXPECT_THROW(group.FdChildren->ParseValue(lexer, names), EX3DParserError);
}

TEST(X3DNodeFieldsClassic, SFNodeNullAndUnresolvedUse)
{
    TTestNodeReaders readers;
    TWarningCapture warnings;
    TX3DReaderNames names(false, "", Vrml97);
    TTestShapeNode shape;
    ParseNodeValue(*shape.FdGeometry, "Box { }", names);
    ASSERT_NE(shape.FdGeometry->Value(), nullptr);
    ParseNodeValue(*shape.FdGeometry, "NULL", names);
    EXPECT_EQ(shape.FdGeometry->Value(), nullptr);
    ParseNodeValue(*shape.FdGeometry, "USE Missing", names);
    EXPECT_EQ(shape.FdGeometry->Value(), nullptr);
    EXPECT_EQ(warnings.Messages().size(), 1u);

    // A Material in a field that wants a Shape: warned, kept.
    TSFNode onlyShapes(&shape, "proxy", {&TTestShapeNode::ClassInfo});
    ParseNodeValue(onlyShapes, "Material { }", names);
    EXPECT_NE(onlyShapes.Value(), nullptr);
    EXPECT_EQ(warnings.Messages().back(),
              "Node \"Material\" is not allowed in the field \"proxy\" of the node \"Shape\"");
}

TEST(X3DNodeFieldsXml, AttributeValuesAreDefNames)
{
    TWarningCapture warnings;
    TX3DReaderNames names(true, "", X3D32);
    TTestShapeNode shape;
    TGroupNode group;
    auto* box = new TTestPlainNode("Box", "B");
    auto* unfinished = new TTestShapeNode("U");
    group.FdChildren->Add(box);
    group.FdChildren->Add(unfinished);
    names.NodeNames().Bind(box, true);
    names.NodeNames().Bind(unfinished, false);

    shape.FdGeometry->ParseXmlAttribute("B", names);
    EXPECT_EQ(shape.FdGeometry->Value(), box);
    shape.FdGeometry->ParseXmlAttribute("NULL", names);
    EXPECT_EQ(shape.FdGeometry->Value(), nullptr);
    EXPECT_TRUE(warnings.Messages().empty()) << "NULL gives no warning";
    shape.FdGeometry->ParseXmlAttribute("Nope", names);
    shape.FdGeometry->SetValue(box);
    shape.FdGeometry->ParseXmlAttribute("U", names);
    EXPECT_EQ(shape.FdGeometry->Value(), nullptr);

    TGroupNode target;
    target.FdChildren->ParseXmlAttribute("Nope", names);
    target.FdChildren->ParseXmlAttribute("U", names);
    EXPECT_EQ(target.FdChildren->Count(), 0);
    target.FdChildren->ParseXmlAttribute("U", names);
    names.NodeNames().Bind(unfinished, true);
    target.FdChildren->ParseXmlAttribute("U", names);
    EXPECT_EQ(target.FdChildren->Count(), 1);

    const std::vector<std::string> expected = {
        "Invalid node name for SFNode field: \"Nope\"",
        "Cycles in VRML/X3D graph: SFNode value inside node \"U\" refers to the same name",
        "Invalid node name for MFNode field: \"Nope\"",
        "Cycles in VRML/X3D graph: MFNode value inside node \"U\" refers to the same name",
        "Cycles in VRML/X3D graph: MFNode value inside node \"U\" refers to the same name",
    };
    EXPECT_EQ(warnings.Messages(), expected);
}

TEST(X3DNodeFieldsXml, ElementValues)
{
    TTestNodeReaders readers;
    TWarningCapture warnings;
    TX3DReaderNames names(true, "", X3D32);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Shape><Box DEF='B'/><!-- c --><Material/></Shape>"
                                "<Group><Shape/>text<Transform/></Group>"));
    TTestShapeNode shape;
    shape.FdGeometry->ParseXmlElement(doc.child("Shape"), names);
    ASSERT_NE(shape.FdGeometry->Value(), nullptr);
    EXPECT_EQ(shape.FdGeometry->Value()->NodeTypeName(), "Box");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0],
              "X3D field \"geometry\" is SFNode, but it contains more than one XML element (2nd element is "
              "\"Material\")");

    TGroupNode group;
    group.FdChildren->Add(new TTestShapeNode("Before"));
    group.FdChildren->ParseXmlElement(doc.child("Group"), names);
    ASSERT_EQ(group.FdChildren->Count(), 3) << "element values append";
    EXPECT_EQ(group.FdChildren->GetItem(2)->NodeTypeName(), "Transform");
}

// ---------------------------------------------------------------------------
// Writing

TEST(X3DNodeFieldsSaving, ClassicForms)
{
    TGroupNode group;
    EXPECT_EQ(SavedField(*group.FdChildren), "children []\r\n");
    group.FdChildren->Add(new TTestShapeNode());
    EXPECT_EQ(SavedField(*group.FdChildren), "children Shape {\r\n}\r\n");
    group.FdChildren->Add(new TTestShapeNode("S"));
    group.FdChildren->Add(new TGroupNode());
    EXPECT_EQ(SavedField(*group.FdChildren),
              "children [\r\n\tShape {\r\n\t}\r\n\tDEF S Shape {\r\n\t}\r\n\tGroup {\r\n\t}\r\n]\r\n");

    TTestShapeNode shape;
    EXPECT_EQ(SavedField(*shape.FdGeometry), "geometry NULL\r\n");
}

TEST(X3DNodeFieldsSaving, SharedNodeIsWrittenOnceThenUsed)
{
    TGroupNode group;
    auto* shape = new TTestShapeNode("S");
    group.FdChildren->Add(shape);
    group.FdChildren->Add(shape);
    group.FdChildren->Add(new TTestShapeNode());
    EXPECT_EQ(SavedNode(group),
              "Group {\r\n\tchildren [\r\n\t\tDEF S Shape {\r\n\t\t}\r\n\t\tUSE S\r\n"
              "\t\tShape {\r\n\t\t}\r\n\t]\r\n}\r\n");
    EXPECT_EQ(SavedNode(group, TX3DEncoding::xeXml, X3D32),
              "<Group>\r\n\t<Shape DEF=\"S\" />\r\n\t<Shape USE=\"S\" />\r\n\t<Shape />\r\n</Group>\r\n");

    // A node in another field than its default container says so.
    TTestShapeNode holder;
    holder.FdGeometry->SetValue(new TGroupNode("G"));
    EXPECT_EQ(SavedNode(holder, TX3DEncoding::xeXml, X3D32),
              "<Shape>\r\n\t<Group DEF=\"G\" containerField=\"geometry\" />\r\n</Shape>\r\n");
}

TEST(X3DNodeFieldsEvents, ExposedValueMayNotMakeTheOwnerItsOwnDescendant)
{
    TWarningCapture warnings;
    TFakeScene scene;
    TGroupNode outer("Outer");
    auto* inner = new TGroupNode("Inner");
    outer.FdChildren->Add(inner);
    outer.SetScene(&scene);
    inner->SetScene(&scene);

    TMFNode value(nullptr, "v", std::span<const TX3DNodeClass>());
    outer.IncKeepAlive();  // on the stack: the value's reference must not free it
    value.Add(&outer);
    value.Add(new TTestShapeNode("S"));
    inner->FdChildren->EventIn()->Send(value, scene.Time);
    ASSERT_EQ(inner->FdChildren->Count(), 1);
    EXPECT_EQ(inner->FdChildren->GetItem(0)->NodeName, "S");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0],
              "Node \"Group\" not placed in the field \"children\" of the node \"Group\": the node would become "
              "its own descendant");
    value.Clear();
    outer.DecKeepAlive();
    inner->SetScene(nullptr);
    outer.SetScene(nullptr);
}

TEST(X3DNodeSaving, FieldsFromTheFileKeepTheirOrderAfterFieldsSetByCode)
{
    TTransformNode transform("T");
    transform.FdScale->SetValue({2, 2, 2});
    transform.FdScale->SetPositionInParent(0);
    transform.FdCenter->SetValue({0, 1, 0});
    transform.FdCenter->SetPositionInParent(1);
    transform.FdTranslation->SetValue({1, 2, 3});  // made by code: first
    EXPECT_EQ(SavedNode(transform),
              "DEF T Transform {\r\n\ttranslation 1 2 3\r\n\tscale 2 2 2\r\n"
              "\tcenter 0 1 0\r\n}\r\n");
    EXPECT_EQ(SavedNode(transform, TX3DEncoding::xeXml, X3D32),
              "<Transform DEF=\"T\"\r\n\ttranslation=\"1 2 3\"\r\n\tscale=\"2 2 2\"\r\n\tcenter=\"0 1 0\" />\r\n");

    // IS clauses of a node inside a prototype body come after its items.
    transform.FdRotation->AddIsClauseName("turn");
    transform.FdRotation->ValueFromIsClause = true;
    const std::string classic = SavedNode(transform);
    EXPECT_NE(classic.find("\tcenter 0 1 0\r\n\trotation IS turn\r\n}"), std::string::npos) << classic;
    const std::string xml = SavedNode(transform, TX3DEncoding::xeXml, X3D32);
    EXPECT_NE(xml.find("\t<IS>\r\n\t\t<connect nodeField=\"rotation\" protoField=\"turn\" />\r\n\t</IS>\r\n"
                       "</Transform>"),
              std::string::npos)
        << xml;
}
