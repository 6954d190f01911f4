#include "viewer/engine/x3d/x3d_traversal_state.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

TMatrix4Single Translation(float x, float y, float z)
{
    return TranslationMatrix({x, y, z});
}

// Puts a test class into a state slot while it lives.
class TStateSlotClass {
public:
    TStateSlotClass(int slot, TX3DNodeClass nodeClass) : m_slot(slot), m_previous(X3DStateNodeClass(slot))
    {
        SetX3DStateNodeClass(slot, nodeClass);
    }
    ~TStateSlotClass() { SetX3DStateNodeClass(m_slot, m_previous); }

private:
    int m_slot;
    TX3DNodeClass m_previous;
};

struct TVisit {
    std::string Node;
    std::string Parent;
    bool ParentHasOuter;
};

}  // namespace

// ---------------------------------------------------------------------------
// The state and its lists

TEST(X3DTraverseState, EqualityIgnoresLightsClipPlanesAndCounters)
{
    TX3DGraphTraverseState a, b;
    TTestLightNode light;
    TLightInstance instance;
    instance.Node = &light;
    a.AddLight(instance);
    a.InsideInline = 3;
    b.AddClipPlane()->Node = &light;
    EXPECT_TRUE(a.Equals(b, false));
    b.Transform = Translation(1, 0, 0);
    EXPECT_FALSE(a.Equals(b, false));
    EXPECT_TRUE(a.Equals(b, true));
    TTestShapeNode shape;
    b.ShapeNode = &shape;
    EXPECT_FALSE(a.Equals(b, true));
}

TEST(X3DTraverseState, ListsCompareNodesAndExactMatrices)
{
    TTestLightNode l1, l2;
    TClipPlaneList p1, p2;
    for (TClipPlaneList* list : {&p1, &p2}) {
        TClipPlane* c = list->AddNew();
        c->Node = &l1;
        c->Transform = Translation(1, 2, 3);
    }
    EXPECT_TRUE(p1.Equals(p2));
    p2[0].Transform[3][0] = std::nextafter(1.0f, 2.0f);
    EXPECT_FALSE(p1.Equals(p2));

    TLightInstancesList lights, other;
    TLightInstance i1;
    i1.Node = &l1;
    TLightInstance i2;
    i2.Node = &l2;
    lights.Add(i1);
    lights.Add(i2);
    other.AppendInWorldCoordinates(lights);
    EXPECT_TRUE(other.Equals(lights));
    EXPECT_TRUE(other[1].WorldCoordinates);
    EXPECT_FALSE(lights[1].WorldCoordinates);
    EXPECT_EQ(other.IndexOfNode(&l2), 1);
    EXPECT_EQ(other.IndexOfNode(nullptr), -1);
}

TEST(X3DTraverseState, AssignCopiesAndClearResets)
{
    TX3DGraphTraverseState source, copy;
    TTestLightNode light;
    TLightInstance instance;
    instance.Node = &light;
    source.AddLight(instance);
    source.AddClipPlane()->Node = &light;
    source.AddEffect(&light);
    source.Transform = Translation(0, 1, 0);
    source.TransformScale = 2;
    source.InsidePrototype = 2;
    source.EditPointingDeviceSensors().Add(&light);
    copy.Assign(source);
    ASSERT_NE(copy.Lights(), nullptr);
    EXPECT_EQ(copy.Lights()->Count(), 1);
    EXPECT_EQ(copy.ClipPlanes()->Count(), 1);
    EXPECT_EQ(copy.Effects()->Count(), 1);
    EXPECT_EQ(copy.PointingDeviceSensors().Count(), 1);
    EXPECT_EQ(copy.TransformScale, 2);
    EXPECT_EQ(copy.InsidePrototype, 2);
    EXPECT_TRUE(copy.Equals(source, false));

    TX3DGraphTraverseState created(source);
    EXPECT_TRUE(created.Equals(source, false));

    copy.Clear();
    EXPECT_EQ(copy.Lights(), nullptr);
    EXPECT_EQ(copy.ClipPlanes(), nullptr);
    EXPECT_EQ(copy.Effects(), nullptr);
    EXPECT_EQ(copy.PointingDeviceSensors().Count(), 0);
    EXPECT_EQ(copy.TransformScale, 1);
    EXPECT_EQ(copy.InsidePrototype, 0);
    EXPECT_TRUE(MatricesPerfectlyEqual(copy.Transform, IdentityMatrix4Single));
    // Assigning from a state without lists frees them.
    source.Assign(copy);
    EXPECT_EQ(source.Lights(), nullptr);
    EXPECT_EQ(source.ClipPlanes(), nullptr);
}

TEST(X3DTraverseState, OwnedLastNodesAreFreed)
{
    TDestructionLog log;
    {
        TX3DGraphTraverseState state;
        TX3DNode* owned = log.Watch(new TTestMaterialNode_1("Owned"));
        state.SetLastNode(snMaterial, owned, true);
        state.SetLastNode(snMaterial, owned, false);  // the same node: the flag stays
        EXPECT_TRUE(state.OwnsLastNodes(snMaterial));
        TX3DNode* next = log.Watch(new TTestMaterialNode_1("Next"));
        state.SetLastNode(snMaterial, next, true);
        EXPECT_TRUE(log.IsDestroyed("Owned"));
        TX3DGraphTraverseState other;
        other.SetLastNode(snMaterial, next, false);
        state.AssignLastNodes(other);  // the same node in the slot: left as it is
        EXPECT_TRUE(state.OwnsLastNodes(snMaterial));
    }
    EXPECT_TRUE(log.IsDestroyed("Next"));
}

TEST(X3DTraverseState, RarePartsReadAsDefaultsAndCopyOnlyWhereTheyBelong)
{
    TX3DGraphTraverseState plain;
    EXPECT_TRUE(MatricesPerfectlyEqual(plain.TextureTransform(), IdentityMatrix4Single));
    EXPECT_EQ(plain.Humanoid(), nullptr);
    EXPECT_TRUE(MatricesPerfectlyEqual(plain.HumanoidState().Transform, IdentityMatrix4Single));
    EXPECT_EQ(plain.PointingDeviceSensors().Count(), 0);
    EXPECT_TRUE(MatricesPerfectlyEqual(plain.PointingDeviceSensors().Transform, IdentityMatrix4Single));
    for (int slot = 0; slot < X3DStateNodesCount; ++slot) {
        EXPECT_EQ(plain.LastNodes(slot), X3DDefaultStateNode(slot));
        EXPECT_FALSE(plain.OwnsLastNodes(slot));
    }
    EXPECT_THROW(plain.LastNodes(X3DStateNodesCount), std::out_of_range);

    TTestLightNode humanoidNode, sensor;
    TX3DGraphTraverseState source;
    source.SetTextureTransform(Translation(0, 0, 7));
    source.EditHumanoidState() = {&humanoidNode, Translation(1, 0, 0), Translation(-1, 0, 0)};
    source.EditPointingDeviceSensors().Add(&sensor);
    source.EditPointingDeviceSensors().Transform = Translation(0, 2, 0);

    // AssignTransform: the humanoid's matrices but not its node; the
    // sensors' matrices only into a state that has sensors.
    TX3DGraphTraverseState moved;
    moved.AssignTransform(source);
    EXPECT_EQ(moved.Humanoid(), nullptr);
    EXPECT_TRUE(MatricesPerfectlyEqual(moved.HumanoidState().Transform, Translation(1, 0, 0)));
    EXPECT_TRUE(MatricesPerfectlyEqual(moved.HumanoidState().InvertedTransform, Translation(-1, 0, 0)));
    EXPECT_TRUE(MatricesPerfectlyEqual(moved.PointingDeviceSensors().Transform, IdentityMatrix4Single));
    EXPECT_TRUE(MatricesPerfectlyEqual(moved.TextureTransform(), IdentityMatrix4Single));
    TX3DGraphTraverseState withSensors;
    withSensors.EditPointingDeviceSensors().Add(&sensor);
    withSensors.AssignTransform(source);
    EXPECT_TRUE(MatricesPerfectlyEqual(withSensors.PointingDeviceSensors().Transform, Translation(0, 2, 0)));

    TX3DGraphTraverseState copy(source);
    EXPECT_EQ(copy.Humanoid(), &humanoidNode);
    EXPECT_TRUE(MatricesPerfectlyEqual(copy.TextureTransform(), Translation(0, 0, 7)));
    ASSERT_EQ(copy.PointingDeviceSensors().Count(), 1);
    EXPECT_TRUE(MatricesPerfectlyEqual(copy.PointingDeviceSensors().Transform, Translation(0, 2, 0)));
    EXPECT_TRUE(copy.Equals(source, false));
    EXPECT_FALSE(copy.Equals(plain, false)) << "the texture transformation counts";

    // From a state without them, and by Clear, the parts return to their defaults.
    for (bool byClear : {false, true}) {
        TX3DGraphTraverseState state(source);
        if (byClear)
            state.Clear();
        else
            state.Assign(plain);
        EXPECT_EQ(state.Humanoid(), nullptr);
        EXPECT_TRUE(MatricesPerfectlyEqual(state.HumanoidState().Transform, IdentityMatrix4Single));
        EXPECT_TRUE(MatricesPerfectlyEqual(state.TextureTransform(), IdentityMatrix4Single));
        EXPECT_EQ(state.PointingDeviceSensors().Count(), 0);
        EXPECT_TRUE(state.SameAs(plain));
    }
}

// Every part a state copies, changed one at a time: SameAs tells each one,
// SameTransformAs only those AssignTransform copies, and a copy is the same again.
TEST(X3DTraverseState, SameAsTellsEveryPartThatAssignCopies)
{
    TTestLightNode node, other;
    struct TCase {
        const char* Part;
        bool Transforming;
        std::function<void(TX3DGraphTraverseState&)> Change;
    };
    const std::vector<TCase> cases = {
        {"transform", true, [](TX3DGraphTraverseState& s) { s.Transform = Translation(1, 0, 0); }},
        {"inverted transform", true, [](TX3DGraphTraverseState& s) { s.InvertedTransform = Translation(1, 0, 0); }},
        {"scale", true, [](TX3DGraphTraverseState& s) { s.TransformScale = 2; }},
        {"humanoid transform", true,
         [](TX3DGraphTraverseState& s) { s.EditHumanoidState().Transform = Translation(0, 1, 0); }},
        {"humanoid inverted", true,
         [](TX3DGraphTraverseState& s) { s.EditHumanoidState().InvertedTransform = Translation(0, 1, 0); }},
        {"clip planes", true, [&](TX3DGraphTraverseState& s) { s.AddClipPlane()->Node = &other; }},
        {"clip plane matrix", true,
         [](TX3DGraphTraverseState& s) { (*s.ClipPlanes())[0].Transform = Translation(0, 0, 1); }},
        {"effects", true, [&](TX3DGraphTraverseState& s) { s.AddEffect(&other); }},
        {"sensors' transform", true,
         [](TX3DGraphTraverseState& s) { s.EditPointingDeviceSensors().Transform = Translation(3, 0, 0); }},
        {"humanoid", false, [&](TX3DGraphTraverseState& s) { s.EditHumanoidState().Node = &other; }},
        {"texture transform", false, [](TX3DGraphTraverseState& s) { s.SetTextureTransform(Translation(0, 4, 0)); }},
        {"sensors", false, [&](TX3DGraphTraverseState& s) { s.EditPointingDeviceSensors().Add(&other); }},
        {"lights", false, [&](TX3DGraphTraverseState& s) { s.AddLight({&other}); }},
        {"light radius", false, [](TX3DGraphTraverseState& s) { (*s.Lights())[0].Radius = 9; }},
        {"light location", false,
         [](TX3DGraphTraverseState& s) {
             (*s.Lights())[0].Location = {0, 0, 1};
         }},
        {"light in world", false, [](TX3DGraphTraverseState& s) { (*s.Lights())[0].WorldCoordinates = true; }},
        {"shape", false, [&](TX3DGraphTraverseState& s) { s.ShapeNode = &other; }},
        {"local fog", false, [&](TX3DGraphTraverseState& s) { s.LocalFog = &other; }},
        {"inside inline", false, [](TX3DGraphTraverseState& s) { ++s.InsideInline; }},
        {"inside prototype", false, [](TX3DGraphTraverseState& s) { ++s.InsidePrototype; }},
        {"inside ignore collision", false, [](TX3DGraphTraverseState& s) { ++s.InsideIgnoreCollision; }},
        {"inside invisible", false, [](TX3DGraphTraverseState& s) { ++s.InsideInvisible; }},
        {"last node", false, [&](TX3DGraphTraverseState& s) { s.SetLastNode(snNormal, &other, false); }},
    };
    TX3DGraphTraverseState base;
    base.AddClipPlane()->Node = &node;
    base.AddLight({&node});
    base.EditPointingDeviceSensors().Add(&node);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Part);
        TX3DGraphTraverseState changed(base);
        ASSERT_TRUE(changed.SameAs(base));
        c.Change(changed);
        EXPECT_FALSE(changed.SameAs(base));
        EXPECT_EQ(changed.SameTransformAs(base), !c.Transforming);
        TX3DGraphTraverseState copy(base);
        copy.Assign(changed);
        EXPECT_TRUE(copy.SameAs(changed));
        TX3DGraphTraverseState moved(base);
        moved.AssignTransform(changed);
        EXPECT_TRUE(moved.SameTransformAs(changed));
    }
}

TEST(X3DTraverseState, TextureAndBlendModeComeFromTheShapesAppearance)
{
    TX3DGraphTraverseState state;
    EXPECT_EQ(state.GetTexture(), X3DDefaultStateNode(snTexture2));
    TTestShapeNode shape;
    auto* appearance = new TTestAppearanceNode();
    auto* texture = new TTestPlainNode("ImageTexture");
    shape.FdAppearance->SetValue(appearance);
    appearance->FdTexture->SetValue(texture);
    state.ShapeNode = &shape;
    EXPECT_EQ(state.GetTexture(), texture);
    EXPECT_EQ(state.BlendMode(), nullptr);
    appearance->FdBlendMode->SetValue(new TTestPlainNode("Material"));
    EXPECT_EQ(state.BlendMode(), nullptr) << "only a BlendMode node counts";
    auto* blendMode = new TTestPlainNode("BlendMode");
    appearance->FdBlendMode->SetValue(blendMode);
    EXPECT_EQ(state.BlendMode(), blendMode);
}

TEST(X3DTraverseStateStack, GrowsByEightAndReusesStates)
{
    TX3DGraphTraverseStateStack stack;
    EXPECT_EQ(stack.Capacity(), 0);
    stack.PushClear();
    stack.Top()->TransformScale = 5;
    for (int i = 0; i < 8; ++i)
        stack.Push();
    EXPECT_EQ(stack.Count(), 9);
    EXPECT_EQ(stack.Capacity(), 16);
    EXPECT_EQ(stack.Top()->TransformScale, 5) << "Push copies the top";
    TX3DGraphTraverseState* reused = stack.Top();
    stack.Pop();
    stack.PushClear();
    EXPECT_EQ(stack.Top(), reused);
    EXPECT_EQ(stack.Top()->TransformScale, 1);
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_THROW(stack.Push(), EInternalError);
}

TEST(X3DTraverseStateStack, PointingDeviceSensorsCountTheEnabledOnes)
{
    TPointingDeviceSensorList sensors;
    TTestTouchSensorNode on, off;
    TGroupNode notASensor;
    off.FdEnabled->SetValue(false);
    sensors.Add(&on);
    sensors.Add(&off);
    sensors.Add(&notASensor);
    EXPECT_EQ(sensors.EnabledCount(), 2);
    EXPECT_FALSE(sensors.Enabled(1));
}

// ---------------------------------------------------------------------------
// Traversal

TEST(X3DTraversal, GroupWithTwoShapesCallsTheHandlerTwiceWithTheGroupAsParent)
{
    TGroupNode group("G");
    group.FdChildren->Add(new TTestShapeNode("A"));
    group.FdChildren->Add(new TTestShapeNode("B"));
    std::vector<TVisit> visits;
    auto handler = [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo* parent, bool&) {
        visits.push_back({node->NodeName, parent ? parent->Node->NodeName : "-", parent && parent->Outer});
    };
    group.Traverse(&TTestShapeNode::ClassInfo, handler);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].Node, "A");
    EXPECT_EQ(visits[1].Node, "B");
    for (const TVisit& v : visits) {
        EXPECT_EQ(v.Parent, "G");
        EXPECT_FALSE(v.ParentHasOuter);
    }
    EXPECT_EQ(X3DTraverseStateStack().Count(), 0);
}

TEST(X3DTraversal, TransformsAccumulateAndChildrenCanBeSkipped)
{
    TTransformNode outer("Outer");
    auto* inner = new TTransformNode("Inner");
    auto* shape = new TTestShapeNode("S");
    outer.FdTranslation->SetValue({1, 0, 0});
    outer.FdScale->SetValue({2, 2, 2});
    inner->FdTranslation->SetValue({0, 1, 0});
    outer.FdChildren->Add(inner);
    inner->FdChildren->Add(shape);

    TVector3Single origin{};
    float scale = 0;
    auto atShape = [&](TX3DNode*, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo* parent, bool&) {
        origin = MatrixMultPoint(stack.Top()->Transform, {0, 0, 0});
        scale = stack.Top()->TransformScale;
        EXPECT_EQ(parent->Node, inner);
        EXPECT_EQ(parent->Outer->Node, &outer);
        EXPECT_EQ(parent->Outer->Outer, nullptr);
    };
    outer.Traverse(&TTestShapeNode::ClassInfo, atShape);
    EXPECT_TRUE(VectorsEqualEpsilon(origin, TVector3Single{1, 2, 0}, 1e-6f));
    EXPECT_EQ(scale, 2);

    int shapes = 0;
    auto skipInner = [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool& into) {
        if (node == inner)
            into = false;
        if (node == shape)
            ++shapes;
    };
    outer.Traverse(nullptr, skipInner);
    EXPECT_EQ(shapes, 0);
    EXPECT_EQ(X3DTraverseStateStack().Count(), 0) << "the skipped Transform still popped its state";
}

TEST(X3DTraversal, ScopedLightLightsEveryChildOfItsGroupOnly)
{
    TGroupNode root;
    auto* group = new TGroupNode("G");
    auto* lit = new TTestShapeNode("Lit");
    auto* outside = new TTestShapeNode("Outside");
    auto* scoped = new TTestLightNode("Scoped");
    auto* global = new TTestLightNode("Global");
    global->FdGlobal->SetValue(true);
    group->FdChildren->Add(lit);
    group->FdChildren->Add(scoped);  // after the shape
    group->FdChildren->Add(global);
    root.FdChildren->Add(group);
    root.FdChildren->Add(outside);
    std::vector<std::string> seen;
    auto handler = [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        const TLightInstancesList* lights = stack.Top()->Lights();
        seen.push_back(node->NodeName + ":" + std::to_string(lights ? lights->Count() : 0));
        if (lights && lights->Count() > 0) {
            EXPECT_EQ((*lights)[0].Node, scoped);
        }
    };
    root.Traverse(&TTestShapeNode::ClassInfo, handler);
    EXPECT_EQ(seen, (std::vector<std::string>{"Lit:1", "Outside:0"}));
}

TEST(X3DTraversal, NearestGroupWithSensorsReplacesOuterSensors)
{
    TTransformNode root;
    auto* inner = new TGroupNode();
    auto* outerSensor = new TTestTouchSensorNode("Outer");
    auto* innerSensor = new TTestTouchSensorNode("Inner");
    auto* shape = new TTestShapeNode();
    root.FdTranslation->SetValue({0, 0, 5});
    root.FdChildren->Add(outerSensor);
    root.FdChildren->Add(inner);
    inner->FdChildren->Add(innerSensor);
    inner->FdChildren->Add(shape);
    auto* clip = new TTestPlainNode("ClipPlane");
    auto* fog = new TTestPlainNode("LocalFog");
    auto* effect = new TTestPlainNode("Effect");
    inner->FdChildren->Add(clip);
    inner->FdChildren->Add(fog);
    inner->FdChildren->Add(effect);
    bool visited = false;
    auto handler = [&](TX3DNode*, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        const TX3DGraphTraverseState& state = *stack.Top();
        ASSERT_EQ(state.PointingDeviceSensors().Count(), 1);
        EXPECT_EQ(state.PointingDeviceSensors()[0], innerSensor);
        EXPECT_TRUE(MatricesPerfectlyEqual(state.PointingDeviceSensors().Transform, TranslationMatrix({0, 0, 5})));
        ASSERT_NE(state.ClipPlanes(), nullptr);
        EXPECT_EQ((*state.ClipPlanes())[0].Node, clip);
        EXPECT_EQ(state.LocalFog, fog);
        ASSERT_NE(state.Effects(), nullptr);
        EXPECT_EQ(state.Effects()->Items(0), effect);
        visited = true;
    };
    root.Traverse(&TTestShapeNode::ClassInfo, handler);
    EXPECT_TRUE(visited);
}

// A group learns once per class of node whether a child is a light or a
// pointing-device sensor: every registered class and the test classes, each
// met twice and among each other, act as their casts tell.
TEST(X3DTraversal, EveryClassOfChildActsAsItsInterfacesTell)
{
    std::vector<std::function<TX3DNode*()>> makers = {[] { return new TTestLightNode(); },
                                                      [] { return new TTestTouchSensorNode(); }};
    TNodesManager& manager = NodesManagerInstance();
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i)
        makers.push_back([nodeClass = manager.Registered(i)] { return nodeClass->CreateProc("", ""); });
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& make : makers) {
            TGroupNode root;
            TX3DNode* child = make();
            SCOPED_TRACE(child->NodeClass()->ClassName);
            root.FdChildren->Add(child);
            auto* light = dynamic_cast<IX3DLightNode*>(child);
            const bool lights = light && !light->IsGlobalLight();
            const bool senses = !lights && dynamic_cast<IX3DPointingDeviceSensorNode*>(child);
            // The group's own step of a walk, without walking into the child.
            TX3DGraphTraverseStateStack stack;
            stack.PushClear();
            root.BeforeTraverse(stack);
            const TLightInstancesList* lightsSeen = stack.Top()->Lights();
            EXPECT_EQ(lightsSeen ? lightsSeen->Count() : 0, lights ? 1 : 0);
            EXPECT_EQ(stack.Top()->PointingDeviceSensors().Count(), senses ? 1 : 0);
            root.AfterTraverse(stack);
        }
}

TEST(X3DTraversal, NestedPrototypeInstancesCountTwo)
{
    TGroupNode outer;
    auto* inner = new TGroupNode();
    auto* shape = new TTestShapeNode();
    outer.SetInstanceLinks({.IsPrototypeInstance = true});
    inner->SetInstanceLinks({.IsPrototypeInstance = true});
    outer.FdChildren->Add(inner);
    inner->FdChildren->Add(shape);
    int depth = -1;
    auto handler = [&](TX3DNode*, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        depth = stack.Top()->InsidePrototype;
    };
    outer.Traverse(&TTestShapeNode::ClassInfo, handler);
    EXPECT_EQ(depth, 2);
    outer.SetInstanceLinks({});
    inner->SetInstanceLinks({});
}

TEST(X3DTraversal, Vrml1StateNodeChangesTheFollowingSiblingsInsideItsSeparator)
{
    const TStateSlotClass slot(snMaterial, &TTestMaterialNode_1::ClassInfo);
    TX3DNode* defaultMaterial = X3DDefaultStateNode(snMaterial);
    ASSERT_NE(defaultMaterial, nullptr);
    TTestSeparatorNode root;
    auto* separator = new TTestSeparatorNode("Sep");
    auto* material = new TTestMaterialNode_1("Red");
    auto* cube = new TTestShapeNode("Cube");
    auto* after = new TTestShapeNode("After");
    root.AddVrml1Child(separator);
    separator->AddVrml1Child(material);
    separator->AddVrml1Child(cube);
    root.AddVrml1Child(after);
    std::vector<std::string> seen;
    auto handler = [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        seen.push_back(node->NodeName + ":" + (stack.Top()->LastNodes(snMaterial) == material ? "Red" : "default"));
    };
    root.Traverse(&TTestShapeNode::ClassInfo, handler);
    EXPECT_EQ(seen, (std::vector<std::string>{"Cube:Red", "After:default"}));
}

TEST(X3DTraversal, AnErrorInAHandlerLeavesTheStackAsItWas)
{
    TTransformNode root;
    auto* group = new TGroupNode();
    root.FdChildren->Add(group);
    group->FdChildren->Add(new TTestShapeNode());
    auto failing = [](TX3DNode*, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {
        throw EX3DError("stop");
    };
    EXPECT_THROW(root.Traverse(&TTestShapeNode::ClassInfo, failing), EX3DError);
    EXPECT_EQ(X3DTraverseStateStack().Count(), 0);
}

TEST(X3DTraversal, BindableNodesRememberWhereTheyWereMet)
{
    TTransformNode root;
    auto* viewpoint = new TTestViewpointNode("V");
    EXPECT_TRUE(MatricesPerfectlyEqual(viewpoint->Transform, IdentityMatrix4Single));
    EXPECT_EQ(viewpoint->TransformScale, 1);
    root.FdScale->SetValue({1, 2, 3});
    root.FdChildren->Add(viewpoint);
    root.Traverse(nullptr, [](TX3DNode*, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {});
    EXPECT_EQ(viewpoint->TransformScale, 2);
    EXPECT_EQ(viewpoint->Transform[1][1], 2);
}
