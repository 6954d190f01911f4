#include "viewer/engine/x3d/x3d_traversal_state.h"

#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <cstring>
#include <stdexcept>

namespace {

// For values without padding (floats, vectors, matrices): -0 and 0 differ, a NaN equals itself.
template <class T> bool SameBytes(const T& a, const T& b)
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

namespace {

// The part, or a default one when the state has none.
template <class TPart> const TPart& PartOrDefault(const std::unique_ptr<TPart>& part)
{
    static const TPart none;
    return part ? *part : none;
}

// The part, made on first use.
template <class TPart> TPart& MadePart(std::unique_ptr<TPart>& part)
{
    if (!part)
        part = std::make_unique<TPart>();
    return *part;
}

bool SameLight(const TLightInstance& a, const TLightInstance& b)
{
    return a.Node == b.Node && SameBytes(a.Transform, b.Transform) && SameBytes(a.TransformScale, b.TransformScale)
        && SameBytes(a.Location, b.Location) && SameBytes(a.Direction, b.Direction) && SameBytes(a.Radius, b.Radius)
        && a.WorldCoordinates == b.WorldCoordinates;
}

bool SameLights(const TLightInstancesList* a, const TLightInstancesList* b)
{
    if (!a || !b)
        return a == b;
    if (a->Count() != b->Count())
        return false;
    for (std::int32_t i = 0; i < a->Count(); ++i)
        if (!SameLight((*a)[i], (*b)[i]))
            return false;
    return true;
}

bool SameClipPlanes(const TClipPlaneList* a, const TClipPlaneList* b)
{
    return a && b ? a->Equals(*b) : a == b;
}

bool SameNodes(const TX3DNodeList* a, const TX3DNodeList* b)
{
    return a && b ? a->Equals(*b) : a == b;
}

// The list made on first use, or dropped when the source has none.
template <class TList, class... TArgs>
void AssignOptional(std::unique_ptr<TList>& target, const TList* source, TArgs... makeArgs)
{
    if (!source) {
        target.reset();
        return;
    }
    if (!target)
        target = std::make_unique<TList>(makeArgs...);
    target->Assign(*source);
}

}  // namespace

TX3DGraphTraverseState::TX3DGraphTraverseState() = default;

TX3DGraphTraverseState::TX3DGraphTraverseState(const TX3DGraphTraverseState& source)
{
    Assign(source);
}

TX3DGraphTraverseState::~TX3DGraphTraverseState()
{
    FreeOwnedLastNodes();
}

void TX3DGraphTraverseState::FreeOwnedLastNodes()
{
    if (!m_lastNodes)
        return;
    for (std::size_t i = 0; i < m_lastNodes->Nodes.size(); ++i)
        if (m_lastNodes->Owns[i]) {
            delete m_lastNodes->Nodes[i];
            m_lastNodes->Nodes[i] = nullptr;
            m_lastNodes->Owns[i] = false;
        }
}

TX3DGraphTraverseState::TLastNodes& TX3DGraphTraverseState::EditLastNodes()
{
    if (!m_lastNodes) {
        m_lastNodes = std::make_unique<TLastNodes>();
        for (int i = 0; i < X3DStateNodesCount; ++i)
            m_lastNodes->Nodes[static_cast<std::size_t>(i)] = X3DDefaultStateNode(i);
    }
    return *m_lastNodes;
}

TX3DNode* TX3DGraphTraverseState::LastNodes(int slot) const
{
    const auto s = static_cast<std::size_t>(slot);
    if (m_lastNodes)
        return m_lastNodes->Nodes.at(s);
    if (s >= static_cast<std::size_t>(X3DStateNodesCount))
        throw std::out_of_range("TX3DGraphTraverseState::LastNodes: slot out of range");
    return X3DDefaultStateNode(slot);
}

bool TX3DGraphTraverseState::OwnsLastNodes(int slot) const
{
    return m_lastNodes && m_lastNodes->Owns.at(static_cast<std::size_t>(slot));
}

void TX3DGraphTraverseState::SetLastNode(int slot, TX3DNode* node, bool owns)
{
    if (LastNodes(slot) == node)
        return;
    TLastNodes& last = EditLastNodes();
    const auto s = static_cast<std::size_t>(slot);
    if (last.Owns[s])
        delete last.Nodes[s];
    last.Nodes[s] = node;
    last.Owns[s] = owns;
}

const TMatrix4Single& TX3DGraphTraverseState::TextureTransform() const
{
    return m_textureTransform ? *m_textureTransform : IdentityMatrix4Single;
}

void TX3DGraphTraverseState::SetTextureTransform(const TMatrix4Single& transform)
{
    if (m_textureTransform)
        *m_textureTransform = transform;
    else
        m_textureTransform = std::make_unique<TMatrix4Single>(transform);
}

const TPointingDeviceSensorList& TX3DGraphTraverseState::PointingDeviceSensors() const
{
    return PartOrDefault(m_pointingDeviceSensors);
}

TPointingDeviceSensorList& TX3DGraphTraverseState::EditPointingDeviceSensors()
{
    return MadePart(m_pointingDeviceSensors);
}

const TX3DHumanoidState& TX3DGraphTraverseState::HumanoidState() const
{
    return PartOrDefault(m_humanoid);
}

TX3DHumanoidState& TX3DGraphTraverseState::EditHumanoidState()
{
    return MadePart(m_humanoid);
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
    FreeOwnedLastNodes();
    m_lastNodes.reset();
    m_textureTransform.reset();
    m_humanoid.reset();
    ShapeNode = nullptr;
    LocalFog = nullptr;
    InsideInline = 0;
    InsidePrototype = 0;
    InsideIgnoreCollision = 0;
    InsideInvisible = 0;
    m_pointingDeviceSensors.reset();
    m_lights.reset();
    m_clipPlanes.reset();
    m_effects.reset();
}

void TX3DGraphTraverseState::AssignTransform(const TX3DGraphTraverseState& source)
{
    Transform = source.Transform;
    TransformScale = source.TransformScale;
    InvertedTransform = source.InvertedTransform;
    if (source.m_humanoid) {
        TX3DHumanoidState& humanoid = EditHumanoidState();
        humanoid.Transform = source.m_humanoid->Transform;
        humanoid.InvertedTransform = source.m_humanoid->InvertedTransform;
    } else if (m_humanoid && !m_humanoid->Node) {
        m_humanoid.reset();
    } else if (m_humanoid) {
        m_humanoid->Transform = IdentityMatrix4Single;
        m_humanoid->InvertedTransform = IdentityMatrix4Single;
    }
    if (m_pointingDeviceSensors && m_pointingDeviceSensors->Count() > 0) {
        m_pointingDeviceSensors->Transform = source.PointingDeviceSensors().Transform;
        m_pointingDeviceSensors->InvertedTransform = source.PointingDeviceSensors().InvertedTransform;
    }
    AssignOptional(m_clipPlanes, source.m_clipPlanes.get());
    AssignOptional(m_effects, source.m_effects.get(), false);
}

void TX3DGraphTraverseState::Assign(const TX3DGraphTraverseState& source)
{
    if (&source == this)
        return;
    AssignTransform(source);
    if (source.m_textureTransform)
        SetTextureTransform(*source.m_textureTransform);
    else
        m_textureTransform.reset();
    AssignLastNodes(source);
    ShapeNode = source.ShapeNode;
    InsideInline = source.InsideInline;
    InsidePrototype = source.InsidePrototype;
    InsideIgnoreCollision = source.InsideIgnoreCollision;
    InsideInvisible = source.InsideInvisible;
    if (source.m_humanoid)
        m_humanoid->Node = source.m_humanoid->Node;
    else
        m_humanoid.reset();
    LocalFog = source.LocalFog;
    AssignOptional(m_pointingDeviceSensors, source.m_pointingDeviceSensors.get());
    AssignOptional(m_lights, source.m_lights.get());
}

void TX3DGraphTraverseState::AssignLastNodes(const TX3DGraphTraverseState& source)
{
    if (!m_lastNodes && !source.m_lastNodes)
        return;
    for (int i = 0; i < X3DStateNodesCount; ++i)
        SetLastNode(i, source.LastNodes(i), false);
}

bool TX3DGraphTraverseState::Equals(const TX3DGraphTraverseState& other, bool ignoreTransform,
                                    bool ignoreShapeNode) const
{
    if (!(ignoreTransform || SameBytes(Transform, other.Transform))
        || !SameBytes(TextureTransform(), other.TextureTransform())
        || !(ignoreShapeNode || ShapeNode == other.ShapeNode) || LocalFog != other.LocalFog)
        return false;
    if (!m_lastNodes && !other.m_lastNodes)
        return true;
    for (int i = 0; i < X3DStateNodesCount; ++i)
        if (LastNodes(i) != other.LastNodes(i))
            return false;
    return true;
}

bool TX3DGraphTraverseState::SameTransformAs(const TX3DGraphTraverseState& source) const
{
    if (!SameBytes(Transform, source.Transform) || !SameBytes(TransformScale, source.TransformScale)
        || !SameBytes(InvertedTransform, source.InvertedTransform))
        return false;
    const TX3DHumanoidState& humanoid = HumanoidState();
    const TX3DHumanoidState& sourceHumanoid = source.HumanoidState();
    if (!SameBytes(humanoid.Transform, sourceHumanoid.Transform)
        || !SameBytes(humanoid.InvertedTransform, sourceHumanoid.InvertedTransform))
        return false;
    const TPointingDeviceSensorList& sensors = PointingDeviceSensors();
    if (sensors.Count() > 0
        && (!SameBytes(sensors.Transform, source.PointingDeviceSensors().Transform)
            || !SameBytes(sensors.InvertedTransform, source.PointingDeviceSensors().InvertedTransform)))
        return false;
    return SameClipPlanes(m_clipPlanes.get(), source.m_clipPlanes.get())
        && SameNodes(m_effects.get(), source.m_effects.get());
}

bool TX3DGraphTraverseState::SameAs(const TX3DGraphTraverseState& source) const
{
    if (!SameTransformAs(source) || !Equals(source, true) || Humanoid() != source.Humanoid()
        || InsideInline != source.InsideInline || InsidePrototype != source.InsidePrototype
        || InsideIgnoreCollision != source.InsideIgnoreCollision || InsideInvisible != source.InsideInvisible)
        return false;
    const TPointingDeviceSensorList& sensors = PointingDeviceSensors();
    const TPointingDeviceSensorList& sourceSensors = source.PointingDeviceSensors();
    if (!SameNodes(&sensors, &sourceSensors) || !SameBytes(sensors.Transform, sourceSensors.Transform)
        || !SameBytes(sensors.InvertedTransform, sourceSensors.InvertedTransform))
        return false;
    return SameLights(m_lights.get(), source.m_lights.get());
}

void TX3DGraphTraverseState::AddLight(const TLightInstance& instance)
{
    if (!instance.Node)
        return;
    MadePart(m_lights).Add(instance);
}

TClipPlane* TX3DGraphTraverseState::AddClipPlane()
{
    return MadePart(m_clipPlanes).AddNew();
}

TX3DNode* TX3DGraphTraverseState::GetTexture() const
{
    if (!ShapeNode)
        return LastNodes(snTexture2);
    // Asked for every shape drawn: the usual nodes answer by their fields, not by a search of their names.
    if (auto* shape = X3DNodeAs<TAbstractShapeNode>(ShapeNode))
        if (auto* appearance = X3DNodeAs<TAppearanceNode>(shape->FdAppearance->Value()))
            return appearance->FdTexture->Value();
    return SFNodeValue(SFNodeValue(ShapeNode, "appearance"), "texture");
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
