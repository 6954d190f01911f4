#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"

#include "viewer/engine/x3d/x3d_root_node.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

// The state matrices a traversal of the node gives its children.
struct TChildState {
    TMatrix4Single Transform{};
    TMatrix4Single Inverse{};
    float Scale = 0;
};

TChildState StateBelow(TX3DNode& node, TMFNode& children)
{
    auto* probe = new TTestShapeNode("Probe");
    children.Add(probe);
    TChildState result;
    auto handler = [&](TX3DNode*, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        result = {stack.Top()->Transform, stack.Top()->InvertedTransform, stack.Top()->TransformScale};
    };
    node.Traverse(&TTestShapeNode::ClassInfo, handler);
    children.Remove(probe);
    return result;
}

std::vector<std::string> ActiveChildren(TX3DNode& node)
{
    std::vector<std::string> names;
    auto collect = [&](TX3DNode*, TX3DNode* child) { names.push_back(child->NodeName); };
    node.EnumerateActiveChildren(collect);
    return names;
}

void ExpectIdentity(const TMatrix4Single& m, float epsilon)
{
    EXPECT_TRUE(MatricesEqualEpsilon(m, IdentityMatrix4Single, epsilon)) << MatrixToNiceStr(m, "  ");
}

}  // namespace

TEST(X3DTransformNode, ComposesTranslationCenterRotationAndScale)
{
    TTransformNode transform;
    transform.FdTranslation->SetValue({1, 2, 3});
    transform.FdCenter->SetValue({1, 0, 0});
    transform.FdRotation->SetValue({0, 1, 0, std::numbers::pi_v<float> / 2});
    transform.FdScale->SetValue({2, 2, 2});
    const TChildState s = StateBelow(transform, *transform.FdChildren);
    EXPECT_TRUE(VectorsEqualEpsilon(MatrixMultPoint(s.Transform, {2, 0, 0}), TVector3Single{2, 2, 1}, 1e-5f));
    ExpectIdentity(s.Transform * s.Inverse, 1e-5f);
    ExpectIdentity(s.Inverse * s.Transform, 1e-5f);
    EXPECT_FLOAT_EQ(s.Scale, 2);

    // With a scale orientation too, the inverse still undoes the matrix.
    transform.FdScale->SetValue({1, 2, 3});
    transform.FdScaleOrientation->SetValue({1, 1, 0, 0.7f});
    const TChildState o = StateBelow(transform, *transform.FdChildren);
    ExpectIdentity(o.Transform * o.Inverse, 1e-5f);
    EXPECT_FLOAT_EQ(o.Scale, 2);
}

TEST(X3DTransformNode, PlainTranslationAddsOnlyTheTranslation)
{
    TTransformNode transform;
    transform.FdTranslation->SetValue({4, 5, 6});
    const TChildState s = StateBelow(transform, *transform.FdChildren);
    EXPECT_TRUE(MatricesPerfectlyEqual(s.Transform, TranslationMatrix({4, 5, 6})));
    EXPECT_TRUE(MatricesPerfectlyEqual(s.Inverse, TranslationMatrix({-4, -5, -6})));
    EXPECT_EQ(s.Scale, 1);
}

TEST(X3DSwitchNode, OnlyTheChosenChildIsActive)
{
    TSwitchNode sw;
    sw.FdChildren->Add(new TTestShapeNode("A"));
    sw.FdChildren->Add(new TTestShapeNode("B"));
    struct TRow {
        std::int32_t Choice;
        std::vector<std::string> Active;
    };
    const TRow rows[] = {{-1, {}}, {0, {"A"}}, {1, {"B"}}, {2, {}}, {-7, {}}};
    for (const TRow& row : rows) {
        sw.FdWhichChoice->SetValue(row.Choice);
        EXPECT_EQ(ActiveChildren(sw), row.Active) << row.Choice;
    }
    int all = 0;
    auto count = [&](TX3DNode*, TX3DNode*) { ++all; };
    sw.EnumerateAllChildren(count);
    EXPECT_EQ(all, 2);
}

TEST(X3DGroupingNodes, ActiveChildrenOfEachKind)
{
    TGroupNode group;
    TStaticGroupNode staticGroup;
    TTransformNode transform;
    for (TMFNode* children : {group.FdChildren, staticGroup.FdChildren, transform.FdChildren}) {
        children->Add(new TTestShapeNode("A"));
        children->Add(nullptr);
        children->Add(new TTestShapeNode("B"));
    }
    const std::vector<std::string> expected = {"A", "B"};
    EXPECT_EQ(ActiveChildren(group), expected);
    EXPECT_EQ(ActiveChildren(staticGroup), expected);
    EXPECT_EQ(ActiveChildren(transform), expected);
    EXPECT_FALSE(staticGroup.FdChildren->Exposed());
}

TEST(X3DGroupingNodes, AddAndRemoveChildrenEvents)
{
    TDestructionLog log;
    TGroupNode group("G");
    auto* a = log.Watch(new TTestShapeNode("A"));
    auto* b = log.Watch(new TTestShapeNode("B"));
    group.FdChildren->Add(a);
    TMFNode value(nullptr, "value", std::span<const TX3DNodeClass>());
    value.Add(a);
    value.Add(b);
    group.EventAddChildren->Send(value, TX3DTime{1, 0});
    ASSERT_EQ(group.FdChildren->Count(), 2) << "A already there, B appended";
    EXPECT_EQ(group.FdChildren->GetItem(1), b);

    value.Clear();
    value.Add(a);
    group.EventRemoveChildren->Send(value, TX3DTime{2, 0});
    value.Clear();
    EXPECT_TRUE(log.IsDestroyed("A"));
    ASSERT_EQ(group.FdChildren->Count(), 1);
    EXPECT_EQ(group.FdChildren->GetItem(0), b);
}

TEST(X3DGroupingNodes, AGroupNeverBecomesItsOwnDescendant)
{
    TWarningCapture warnings;
    auto* outer = new TGroupNode("Outer");
    outer->IncKeepAlive();  // the event value's reference is not its owner
    auto* inner = new TTransformNode("Inner");
    outer->FdChildren->Add(inner);
    TMFNode value(nullptr, "value", std::span<const TX3DNodeClass>());
    value.Add(outer);
    value.Add(inner);
    inner->EventAddChildren->Send(value, TX3DTime{1, 0});
    outer->EventAddChildren->Send(value, TX3DTime{1, 0});
    value.Clear();
    EXPECT_EQ(inner->FdChildren->Count(), 0);
    EXPECT_EQ(outer->FdChildren->Count(), 1);
    const std::vector<std::string> expected = {
        "Node \"Group(Outer)\" not added to the children of \"Transform(Inner)\": the group would become its own "
        "descendant",
        "Node \"Transform(Inner)\" not added to the children of \"Transform(Inner)\": the group would become its "
        "own descendant",
        "Node \"Group(Outer)\" not added to the children of \"Group(Outer)\": the group would become its own "
        "descendant",
    };
    EXPECT_EQ(warnings.Messages(), expected);
    // So the walks and the freeing end.
    EXPECT_FALSE(inner->IsNodePresent(outer, false));
    outer->DecKeepAlive();
    TX3DNode::FreeWhenUnreferenced(outer);
}

TEST(X3DGroupingNodes, ChildrenChangesReachTheScene)
{
    TFakeScene scene;
    TGroupNode group;
    group.SetScene(&scene);
    TMFNode value(nullptr, "value", std::span<const TX3DNodeClass>());
    value.Add(new TTestShapeNode());
    group.EventAddChildren->Send(value, TX3DTime{1, 0});
    ASSERT_EQ(scene.Changed.size(), 1u);
    EXPECT_EQ(scene.Changed[0], group.FdChildren);
    EXPECT_TRUE(group.FdChildren->ChangeFlags().Contains(chSceneStructure));
    group.SetScene(nullptr);
}

// ---------------------------------------------------------------------------
// The root node

TEST(X3DRootNode, LengthScaleScalesTheStartingState)
{
    TX3DRootNode root;
    EXPECT_FALSE(root.PushesTraverseState());
    root.LengthScale = 0.01f;
    const TChildState s = StateBelow(root, *root.FdChildren);
    EXPECT_TRUE(VectorsEqualEpsilon(MatrixMultPoint(s.Transform, {100, 0, 0}), TVector3Single{1, 0, 0}, 1e-5f));
    ExpectIdentity(s.Transform * s.Inverse, 1e-5f);
    EXPECT_FLOAT_EQ(s.Scale, 0.01f);
}

TEST(X3DRootNode, WritesItsItemsInTheOrderTheyWereRead)
{
    TX3DRootNode root;
    auto* first = new TTestShapeNode("First");
    auto* second = new TGroupNode("Second");
    auto* byCode = new TTestShapeNode("ByCode");
    first->SetPositionInParent(0);
    second->SetPositionInParent(1);
    root.FdChildren->Add(second);
    root.FdChildren->Add(first);
    root.FdChildren->Add(byCode);
    EXPECT_EQ(SavedNode(root), "DEF ByCode Shape {\r\n}\r\nDEF First Shape {\r\n}\r\nDEF Second Group {\r\n}\r\n");
    root.WriteAsFile = false;
    EXPECT_EQ(SavedNode(root).substr(0, 20), "Group {\r\n\tchildren [");
}

TEST(X3DRootNode, TopLevelNodesMustBeChildNodes)
{
    TWarningCapture warnings;
    TX3DRootNode root;
    TTestShapeNode shape;
    TTestPlainNode material("Material"), layerSet("LayerSet");
    root.CheckTopLevelNode(&shape);
    root.CheckTopLevelNode(&layerSet);
    root.CheckTopLevelNode(&material);
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{"Node \"Material\" is not allowed at the top level of the VRML/X3D file"});
}

TEST(X3DRootNode, DeepCopyPropertiesAndPutPreserve)
{
    TX3DRootNode root, copy;
    root.VersionForced = true;
    root.ForcedVersion = {2, 0};
    root.LengthScale = 0.5f;
    root.ProfileName = "Interchange";
    root.ComponentLevels.Add("NURBS", 2);
    root.MetaValues.Put("title", "House");
    root.WriteAsFile = false;
    root.DeepCopyRootProperties(copy);
    EXPECT_TRUE(copy.VersionForced);
    EXPECT_EQ(copy.ForcedVersion.Major, 2);
    EXPECT_EQ(copy.LengthScale, 0.5f);
    EXPECT_EQ(copy.ProfileName, "Interchange");
    ASSERT_NE(copy.ComponentLevels.Find("NURBS"), nullptr);
    EXPECT_EQ(*copy.ComponentLevels.Find("NURBS"), 2);
    EXPECT_TRUE(copy.WriteAsFile);

    TStringStringMap meta;
    meta.PutPreserve("generator", "a");
    meta.PutPreserve("generator", "a");
    EXPECT_EQ(meta.Count(), 1);
    meta.PutPreserve("generator", "b");
    EXPECT_EQ(*meta.Find("generator"), "b");
    EXPECT_EQ(*meta.Find("generator-previous"), "a");
}
