#include "viewer/engine/x3d/x3d_traversal_state.h"

#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <cstring>

namespace {

bool SameBytes(const TMatrix4Single& a, const TMatrix4Single& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The node held by the node's SFNode field of that name; null when none.
TX3DNode* SFNodeValue(const TX3DNode* node, std::string_view fieldName)
{
    if (!node)
        return nullptr;
    const auto* field = dynamic_cast<const TSFNode*>(node->FindField(fieldName));
    return field ? field->Value() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lights, clip planes, sensors

bool TLightInstancesList::Equals(const TLightInstancesList& other) const
{
    if (other.Count() != Count())
        return false;
    for (std::int32_t i = 0; i < Count(); ++i)
        if ((*this)[i].Node != other[i].Node || !SameBytes((*this)[i].Transform, other[i].Transform))
            return false;
    return true;
}

void TLightInstancesList::AppendInWorldCoordinates(const TLightInstancesList& other)
{
    // Copied first: the other may be this list.
    std::vector<TLightInstance> copies(other.begin(), other.end());
    for (TLightInstance& light : copies) {
        light.WorldCoordinates = true;
        Add(light);
    }
}

std::int32_t TLightInstancesList::IndexOfNode(const TX3DNode* node) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if ((*this)[i].Node == node)
            return i;
    return -1;
}

TClipPlane* TClipPlaneList::AddNew()
{
    SetCount(Count() + 1);
    return &(*this)[Count() - 1];
}

bool TClipPlaneList::Equals(const TClipPlaneList& other) const
{
    if (other.Count() != Count())
        return false;
    for (std::int32_t i = 0; i < Count(); ++i)
        if ((*this)[i].Node != other[i].Node || !SameBytes((*this)[i].Transform, other[i].Transform))
            return false;
    return true;
}

void TPointingDeviceSensorList::Assign(const TPointingDeviceSensorList& other)
{
    TX3DNodeList::Assign(other);
    Transform = other.Transform;
    InvertedTransform = other.InvertedTransform;
}

bool TPointingDeviceSensorList::Enabled(std::int32_t index) const
{
    const TX3DNode* node = Items(index);
    if (!dynamic_cast<const IX3DPointingDeviceSensorNode*>(node))
        return true;
    const auto* enabled = dynamic_cast<const TSFBool*>(node->FindField("enabled"));
    return !enabled || enabled->Value();
}

std::int32_t TPointingDeviceSensorList::EnabledCount() const
{
    std::int32_t result = 0;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Enabled(i))
            ++result;
    return result;
}

// ---------------------------------------------------------------------------
// TX3DGraphTraverseState

TX3DGraphTraverseState::TX3DGraphTraverseState()
{
    ResetLastNodes();
}

TX3DGraphTraverseState::TX3DGraphTraverseState(const TX3DGraphTraverseState& source)
{
    ResetLastNodes();
    Assign(source);
}

TX3DGraphTraverseState::~TX3DGraphTraverseState()
{
    for (int i = 0; i < X3DStateNodesCount; ++i)
        if (m_ownsLastNodes[static_cast<std::size_t>(i)])
            delete m_lastNodes[static_cast<std::size_t>(i)];
}

void TX3DGraphTraverseState::ResetLastNodes()
{
    for (int i = 0; i < X3DStateNodesCount; ++i)
        SetLastNode(i, X3DDefaultStateNode(i), false);
}

void TX3DGraphTraverseState::SetLastNode(int slot, TX3DNode* node, bool owns)
{
    const auto s = static_cast<std::size_t>(slot);
    if (m_lastNodes.at(s) == node)
        return;
    if (m_ownsLastNodes[s])
        delete m_lastNodes[s];
    m_lastNodes[s] = node;
    m_ownsLastNodes[s] = owns;
}

void TX3DGraphTraverseState::AddEffect(TX3DNode* effect)
{
    if (!m_effects)
        m_effects = std::make_unique<TX3DNodeList>(false);
    m_effects->Add(effect);
}

void TX3DGraphTraverseState::Clear()
{
    Transform = IdentityMatrix4Single;
    InvertedTransform = IdentityMatrix4Single;
    TransformScale = 1;
    TextureTransform = IdentityMatrix4Single;
    HumanoidTransform = IdentityMatrix4Single;
    HumanoidInvertedTransform = IdentityMatrix4Single;
    ResetLastNodes();
    ShapeNode = nullptr;
    Humanoid = nullptr;
    LocalFog = nullptr;
    InsideInline = 0;
    InsidePrototype = 0;
    InsideIgnoreCollision = 0;
    InsideInvisible = 0;
    m_pointingDeviceSensors.Clear();
    m_pointingDeviceSensors.Transform = IdentityMatrix4Single;
    m_pointingDeviceSensors.InvertedTransform = IdentityMatrix4Single;
    m_lights.reset();
    m_clipPlanes.reset();
    m_effects.reset();
}

void TX3DGraphTraverseState::AssignTransform(const TX3DGraphTraverseState& source)
{
    Transform = source.Transform;
    TransformScale = source.TransformScale;
    InvertedTransform = source.InvertedTransform;
    HumanoidTransform = source.HumanoidTransform;
    HumanoidInvertedTransform = source.HumanoidInvertedTransform;
    if (m_pointingDeviceSensors.Count() > 0) {
        m_pointingDeviceSensors.Transform = source.m_pointingDeviceSensors.Transform;
        m_pointingDeviceSensors.InvertedTransform = source.m_pointingDeviceSensors.InvertedTransform;
    }
    if (source.m_clipPlanes) {
        if (!m_clipPlanes)
            m_clipPlanes = std::make_unique<TClipPlaneList>();
        m_clipPlanes->Assign(*source.m_clipPlanes);
    } else {
        m_clipPlanes.reset();
    }
    if (source.m_effects) {
        if (!m_effects)
            m_effects = std::make_unique<TX3DNodeList>(false);
        m_effects->Assign(*source.m_effects);
    } else {
        m_effects.reset();
    }
}

void TX3DGraphTraverseState::Assign(const TX3DGraphTraverseState& source)
{
    if (&source == this)
        return;
    AssignTransform(source);
    TextureTransform = source.TextureTransform;
    AssignLastNodes(source);
    ShapeNode = source.ShapeNode;
    InsideInline = source.InsideInline;
    InsidePrototype = source.InsidePrototype;
    InsideIgnoreCollision = source.InsideIgnoreCollision;
    InsideInvisible = source.InsideInvisible;
    Humanoid = source.Humanoid;
    LocalFog = source.LocalFog;
    m_pointingDeviceSensors.Assign(source.m_pointingDeviceSensors);
    if (source.m_lights) {
        if (!m_lights)
            m_lights = std::make_unique<TLightInstancesList>();
        m_lights->Assign(*source.m_lights);
    } else {
        m_lights.reset();
    }
}

void TX3DGraphTraverseState::AssignLastNodes(const TX3DGraphTraverseState& source)
{
    for (std::size_t i = 0; i < m_lastNodes.size(); ++i) {
        if (m_lastNodes[i] == source.m_lastNodes[i])
            continue;
        if (m_ownsLastNodes[i])
            delete m_lastNodes[i];
        m_lastNodes[i] = source.m_lastNodes[i];
        m_ownsLastNodes[i] = false;
    }
}

bool TX3DGraphTraverseState::Equals(const TX3DGraphTraverseState& other, bool ignoreTransform,
                                    bool ignoreShapeNode) const
{
    return (ignoreTransform || SameBytes(Transform, other.Transform))
        && SameBytes(TextureTransform, other.TextureTransform) && (ignoreShapeNode || ShapeNode == other.ShapeNode)
        && LocalFog == other.LocalFog && m_lastNodes == other.m_lastNodes;
}

void TX3DGraphTraverseState::AddLight(const TLightInstance& instance)
{
    if (!m_lights)
        m_lights = std::make_unique<TLightInstancesList>();
    m_lights->Add(instance);
}

TClipPlane* TX3DGraphTraverseState::AddClipPlane()
{
    if (!m_clipPlanes)
        m_clipPlanes = std::make_unique<TClipPlaneList>();
    return m_clipPlanes->AddNew();
}

TX3DNode* TX3DGraphTraverseState::GetTexture() const
{
    if (ShapeNode)
        return SFNodeValue(SFNodeValue(ShapeNode, "appearance"), "texture");
    return LastNodes(snTexture2);
}

TX3DNode* TX3DGraphTraverseState::BlendMode() const
{
    TX3DNode* appearance = SFNodeValue(ShapeNode, "appearance");
    if (!appearance || !appearance->NodeClass()->InheritsFromTypeName("Appearance"))
        return nullptr;
    TX3DNode* blendMode = SFNodeValue(appearance, "blendMode");
    return blendMode && blendMode->NodeClass()->InheritsFromTypeName("BlendMode") ? blendMode : nullptr;
}

// ---------------------------------------------------------------------------
// TX3DGraphTraverseStateStack

TX3DGraphTraverseState& TX3DGraphTraverseStateStack::PushUninitialized()
{
    if (m_count == Capacity())
        m_items.resize(m_items.size() + 8);
    std::unique_ptr<TX3DGraphTraverseState>& slot = m_items[static_cast<std::size_t>(m_count)];
    if (!slot)
        slot = std::make_unique<TX3DGraphTraverseState>();
    ++m_count;
    return *slot;
}

void TX3DGraphTraverseStateStack::PushClear()
{
    PushUninitialized().Clear();
}

void TX3DGraphTraverseStateStack::Push()
{
    if (m_count <= 0)
        throw EInternalError("TX3DGraphTraverseStateStack.Push: no state to copy");
    TX3DGraphTraverseState& state = PushUninitialized();
    state.Assign(*PreviousTop());
}

void TX3DGraphTraverseStateStack::Push(const TX3DGraphTraverseState& source)
{
    TX3DGraphTraverseState& state = PushUninitialized();
    state.Assign(source);
}

void TX3DGraphTraverseStateStack::Pop()
{
    if (m_count <= 0)
        throw EInternalError("TX3DGraphTraverseStateStack.Pop: stack is empty");
    --m_count;
}

void TX3DGraphTraverseStateStack::PopTo(std::int32_t count)
{
    if (count >= 0 && count < m_count)
        m_count = count;
}

// ---------------------------------------------------------------------------
// Traversal

void TX3DNode::TraverseWithStack(TX3DGraphTraverseStateStack& stateStack, TX3DNodeClass nodeClass,
                                 const TX3DTraverseHandler& handler, const TTraverseParentInfo* parentInfo)
{
    BeforeTraverse(stateStack);
    try {
        bool traverseIntoChildren = true;
        if (!nodeClass || NodeClass()->InheritsFrom(nodeClass))
            handler(this, stateStack, parentInfo, traverseIntoChildren);
        MiddleTraverse(stateStack);
        if (traverseIntoChildren)
            TraverseChildren(stateStack, nodeClass, handler, parentInfo);
    } catch (...) {
        AfterTraverse(stateStack);
        throw;
    }
    AfterTraverse(stateStack);
    // After this node's own state is gone: VRML 1.0 state nodes change the
    // state of the parent and of the siblings that follow.
    const int slot = X3DStateNodeSlotOf(this);
    if (slot >= 0)
        stateStack.Top()->SetLastNode(slot, this, false);
}

void TX3DNode::TraverseChildren(TX3DGraphTraverseStateStack& stateStack, TX3DNodeClass nodeClass,
                                const TX3DTraverseHandler& handler, const TTraverseParentInfo* parentInfo)
{
    const TTraverseParentInfo info{this, parentInfo};
    auto visit = [&](TX3DNode*, TX3DNode* child) {
        if (child)
            child->TraverseWithStack(stateStack, nodeClass, handler, &info);
    };
    EnumerateActiveChildrenForTraverse(visit, stateStack);
}

void TX3DNode::Traverse(TX3DNodeClass nodeClass, const TX3DTraverseHandler& handler)
{
    TX3DGraphTraverseStateStack& stack = X3DTraverseStateStack();
    const std::int32_t count = stack.Count();
    stack.PushClear();
    try {
        TraverseWithStack(stack, nodeClass, handler, nullptr);
    } catch (...) {
        stack.PopTo(count);
        throw;
    }
    stack.PopTo(count);
}
