#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <array>
#include <cstdint>
#include <typeinfo>

void MultiplyTransformMatrices(TMatrix4Single& transform, TMatrix4Single& inverseTransform,
                               const TVector3Single& center, const TVector4Single& rotation,
                               const TVector3Single& scale, const TVector4Single& scaleOrientation,
                               const TVector3Single& translation)
{
    MultMatricesTranslation(transform, inverseTransform, translation + center);
    TMatrix4Single m, inverse;
    if (rotation[3] != 0) {
        RotationMatricesRadAxisAngle(rotation, m, inverse);
        transform = transform * m;
        inverseTransform = inverse * inverseTransform;
    }
    if (scale[0] != 1 || scale[1] != 1 || scale[2] != 1) {
        TMatrix4Single so, soInverse;
        const bool oriented = scaleOrientation[3] != 0;
        if (oriented) {
            RotationMatricesRadAxisAngle(scaleOrientation, so, soInverse);
            transform = transform * so;
            inverseTransform = soInverse * inverseTransform;
        }
        ScalingMatrices(scale, true, m, inverse);
        transform = transform * m;
        inverseTransform = inverse * inverseTransform;
        if (oriented) {
            transform = transform * soInverse;
            inverseTransform = so * inverseTransform;
        }
    }
    MultMatricesTranslation(transform, inverseTransform, -center);
}

namespace {

constexpr TX3DFieldDescriptor X3DGroupingNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractX3DGroupingNode)};

constexpr TX3DFieldDescriptor StaticGroupNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TStaticGroupNode)};

constexpr TX3DFieldDescriptor SwitchNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSwitchNode)};

constexpr TX3DFieldDescriptor TransformNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTransformNode)};

}  // namespace

void EnumerateItems(TX3DNode* parent, const TMFNode& field, const TX3DNodeChildHandler& handler)
{
    for (std::int32_t i = 0; i < field.Count(); ++i)
        if (TX3DNode* child = field.GetItem(i))
            handler(parent, child);
}

X3D_ABSTRACT_CLASS(TAbstractGroupingNode, TAbstractChildNode);
X3D_ABSTRACT_CLASS(TAbstractX3DGroupingNode, TAbstractGroupingNode, .Fields = X3DGroupingNodeFields);
X3D_CONCRETE_CLASS(TGroupNode, TAbstractX3DGroupingNode, "Group", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TStaticGroupNode, TAbstractGroupingNode, "StaticGroup", StaticGroupNodeFields, UrnsX3D);
X3D_CONCRETE_CLASS(TSwitchNode, TAbstractX3DGroupingNode, "Switch", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .TransformationChange = tcSwitch, .Fields = SwitchNodeFields);
X3D_CONCRETE_CLASS(TTransformNode, TAbstractX3DGroupingNode, "Transform", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .TransformationChange = tcTransform, .Fields = TransformNodeFields);
X3D_COMPONENT_CLASS(TOrderedGroupNode, TGroupNode, "OrderedGroup", {}, UrnsStandardAndOtherVendor);

void RegisterGroupingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TGroupNode::ClassInfo, &TStaticGroupNode::ClassInfo, &TSwitchNode::ClassInfo, &TTransformNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// TAbstractGroupingNode

namespace {

// Whether a node is a light or a pointing-device sensor, answered once per
// class of node on each thread: a cast to an interface walks the type
// descriptions and compares their names, and a large scene's walk asks it
// of every child of every group.
struct TScopedChildKind {
    const std::type_info* Type = nullptr;
    bool Light = false;
    bool Sensor = false;
};

const TScopedChildKind& ScopedChildKind(TX3DNode& child)
{
    thread_local std::array<TScopedChildKind, 64> kinds;
    const std::type_info& type = typeid(child);
    TScopedChildKind& kind = kinds[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % kinds.size()];
    if (kind.Type != &type) {
        kind.Type = &type;
        kind.Light = dynamic_cast<IX3DLightNode*>(&child) != nullptr;
        kind.Sensor = dynamic_cast<IX3DPointingDeviceSensorNode*>(&child) != nullptr;
    }
    return kind;
}

}  // namespace

void TAbstractGroupingNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    m_pushedState = PushesTraverseState();
    if (m_pushedState)
        stateStack.Push();
    TX3DGraphTraverseState& state = *stateStack.Top();
    ApplyTransformation(state);

    // The sensors of the nearest group that has any replace those of the groups around it.
    bool sensorsRestarted = false;
    auto addSensor = [&](TX3DNode* sensor) {
        TPointingDeviceSensorList& sensors = state.EditPointingDeviceSensors();
        if (!sensorsRestarted) {
            sensors.Clear();
            sensors.Transform = state.Transform;
            sensors.InvertedTransform = state.InvertedTransform;
            sensorsRestarted = true;
        }
        sensors.Add(sensor);
    };
    // An Anchor is a sensor of its own children.
    if (NodeClass()->InheritsFromTypeName("Anchor"))
        addSensor(this);
    // Before any child is traversed, so scoped children act on all children of the group.
    auto takeScopedChild = [&](TX3DNode*, TX3DNode* child) {
        if (!child)
            return;
        const TScopedChildKind& kind = ScopedChildKind(*child);
        auto* light = kind.Light ? dynamic_cast<IX3DLightNode*>(child) : nullptr;
        if (light && !light->IsGlobalLight()) {
            state.AddLight(light->CreateLightInstance(state));
        } else if (kind.Sensor) {
            addSensor(child);
        } else if (child->NodeClass()->InheritsFromTypeName("ClipPlane")) {
            TClipPlane* clipPlane = state.AddClipPlane();
            clipPlane->Node = child;
            clipPlane->Transform = state.Transform;
        } else if (child->NodeClass()->InheritsFromTypeName("LocalFog")) {
            state.LocalFog = child;
        } else if (child->NodeClass()->InheritsFromTypeName("Effect")) {
            state.AddEffect(child);
        }
    };
    try {
        EnumerateActiveChildren(takeScopedChild);
    } catch (...) {
        // The traversal calls AfterTraverse only for nodes whose BeforeTraverse ended.
        if (m_pushedState)
            stateStack.Pop();
        m_pushedState = false;
        TAbstractChildNode::AfterTraverse(stateStack);
        throw;
    }
}

void TAbstractGroupingNode::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    if (m_pushedState)
        stateStack.Pop();
    m_pushedState = false;
    TAbstractChildNode::AfterTraverse(stateStack);
}

// ---------------------------------------------------------------------------
// TAbstractX3DGroupingNode

TAbstractX3DGroupingNode::TAbstractX3DGroupingNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractX3DGroupingNode);
    EventAddChildren->OnReceive().Add(
        MakeEventReceive<TAbstractX3DGroupingNode, &TAbstractX3DGroupingNode::EventAddChildrenReceive>(this));
    EventRemoveChildren->OnReceive().Add(
        MakeEventReceive<TAbstractX3DGroupingNode, &TAbstractX3DGroupingNode::EventRemoveChildrenReceive>(this));
    DefaultContainerField = "children";
}

void TAbstractX3DGroupingNode::EventAddChildrenReceive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
{
    const auto* nodes = dynamic_cast<const TMFNode*>(&value);
    if (!nodes)
        return;
    bool changed = false;
    for (TX3DNode* node : nodes->Items()) {
        if (!node || FdChildren->Items().IndexOf(node) >= 0)
            continue;
        // Keeps the graph free of cycles, so that traversal, search and freeing end.
        if (X3DNodeWouldContainItself(this, node)) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("Node \"%s\" not added to the children of \"%s\": the group would become its own "
                             "descendant",
                             {node->DisplayName(), DisplayName()}));
            continue;
        }
        FdChildren->Add(node);
        changed = true;
    }
    if (changed)
        FdChildren->NotifyChanged();
}

void TAbstractX3DGroupingNode::EventRemoveChildrenReceive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
{
    const auto* nodes = dynamic_cast<const TMFNode*>(&value);
    if (!nodes)
        return;
    bool changed = false;
    for (TX3DNode* node : nodes->Items())
        if (node && FdChildren->Remove(node) >= 0)
            changed = true;
    if (changed)
        FdChildren->NotifyChanged();
}

// ---------------------------------------------------------------------------
// Concrete grouping nodes

void TGroupNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    EnumerateItems(this, *FdChildren, handler);
}

TStaticGroupNode::TStaticGroupNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TStaticGroupNode);
    DefaultContainerField = "children";
}

void TStaticGroupNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateItems(this, *FdChildren, handler);
}

TSwitchNode::TSwitchNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSwitchNode);
    // VRML 97 calls the children "choice".
    FdChildren->AddAlternativeName("choice", 2);
    DefaultContainerField = "children";
}

void TSwitchNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    const std::int32_t choice = FdWhichChoice->Value();
    if (choice >= 0 && choice < FdChildren->Count())
        if (TX3DNode* child = FdChildren->GetItem(choice))
            handler(this, child);
}

TTransformNode::TTransformNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTransformNode);
    DefaultContainerField = "children";
}

void TTransformNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateItems(this, *FdChildren, handler);
}

void TTransformNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TAbstractX3DGroupingNode::ApplyTransformation(state);
    MultiplyTransformMatrices(state.Transform, state.InvertedTransform, FdCenter->Value(), FdRotation->Value(),
                              FdScale->Value(), FdScaleOrientation->Value(), FdTranslation->Value());
    const TVector3Single& scale = FdScale->Value();
    state.TransformScale *= (scale[0] + scale[1] + scale[2]) / 3;
}
