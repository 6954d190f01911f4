// The state a traversal carries down the node graph: the modelling
// transformation and its inverse, the lights, clip planes, sensors, fog and
// effects in effect, counters of the enclosing Inline, prototype and
// collision nodes, and the last VRML 1.0 state node of each kind. States
// live on a stack whose objects are reused from traversal to traversal.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/x3d_node.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TX3DGraphTraverseState;

// One light that shines on a place in the graph.
struct TLightInstance {
    // Null when the transformation could not place the light: it lights nothing.
    TX3DNode* Node = nullptr;
    TMatrix4Single Transform{};
    float TransformScale = 0;
    TVector3Single Location{};
    TVector3Single Direction{};
    float Radius = 0;
    bool WorldCoordinates = false;
};

class TLightInstancesList : public TZidariValueList<TLightInstance> {
public:
    // The same count and, position by position, the same node and a
    // byte-wise identical transformation.
    bool Equals(const TLightInstancesList& other) const;
    // Copies of the other's records, marked as in world coordinates.
    void AppendInWorldCoordinates(const TLightInstancesList& other);
    std::int32_t IndexOfNode(const TX3DNode* node) const;
};

// A ClipPlane node and the modelling transformation where it stands.
struct TClipPlane {
    TX3DNode* Node = nullptr;
    TMatrix4Single Transform{};
};

class TClipPlaneList : public TZidariValueList<TClipPlane> {
public:
    // Lengthens the list by one; the new last record, for the caller to fill.
    TClipPlane* AddNew();
    bool Equals(const TClipPlaneList& other) const;
};

// What a grouping node asks of a light among its children.
class IX3DLightNode {
public:
    virtual ~IX3DLightNode() = default;
    // The "global" field: a light that is not global lights only its group.
    virtual bool IsGlobalLight() const = 0;
    // The instance of the light at the state's place.
    virtual TLightInstance CreateLightInstance(TX3DGraphTraverseState& state) = 0;
};

// Implemented by the pointing-device sensors (TouchSensor, the drag
// sensors): a grouping node gives them to the shapes of its group.
class IX3DPointingDeviceSensorNode {
public:
    virtual ~IX3DPointingDeviceSensorNode() = default;
};

// The pointing-device sensors that act on the shapes of one group, with the
// group's transformation.
class TPointingDeviceSensorList : public TX3DNodeList {
public:
    TPointingDeviceSensorList() : TX3DNodeList(false) { }

    TMatrix4Single Transform = IdentityMatrix4Single;
    TMatrix4Single InvertedTransform = IdentityMatrix4Single;

    // Items, Transform and InvertedTransform of the other.
    void Assign(const TPointingDeviceSensorList& other);
    // Item i is enabled unless it is a sensor whose "enabled" is FALSE.
    bool Enabled(std::int32_t index) const;
    std::int32_t EnabledCount() const;
};

inline constexpr int X3DStateNodesCount = 10;

// The VRML 1.0 state node kinds, by slot.
enum TX3DStateNodeSlot : std::uint8_t {
    snCoordinate3,
    snShapeHints,
    snFontStyle,
    snMaterial,
    snMaterialBinding,
    snNormal,
    snNormalBinding,
    snTexture2,
    snTextureCoordinate2,
    snTovelTriangulation
};

// The humanoid being traversed and the joint transformation inside it.
struct TX3DHumanoidState {
    TX3DNode* Node = nullptr;
    TMatrix4Single Transform = IdentityMatrix4Single;
    TMatrix4Single InvertedTransform = IdentityMatrix4Single;
};

// A scene keeps one state per shape and per transforming group, so the
// parts few shapes have (VRML 1.0 state nodes, texture transformation,
// humanoid, sensors, lights, clip planes, effects) live in blocks of their
// own, made on first change; without a block a part reads as its default.
class TX3DGraphTraverseState {
public:
    TX3DGraphTraverseState();
    explicit TX3DGraphTraverseState(const TX3DGraphTraverseState& source);
    TX3DGraphTraverseState& operator=(const TX3DGraphTraverseState&) = delete;
    ~TX3DGraphTraverseState();

    // The last node seen of each state kind; the default state nodes unless set.
    TX3DNode* LastNodes(int slot) const;
    bool OwnsLastNodes(int slot) const;
    // Nothing when the slot holds the node already; else the old node is
    // freed when owned, and the node stored with the ownership.
    void SetLastNode(int slot, TX3DNode* node, bool owns);

    TLightInstancesList* Lights() const { return m_lights.get(); }
    TMatrix4Single Transform = IdentityMatrix4Single;
    TMatrix4Single InvertedTransform = IdentityMatrix4Single;
    float TransformScale = 1;
    std::int32_t InsideInline = 0;
    std::int32_t InsidePrototype = 0;
    std::int32_t InsideIgnoreCollision = 0;
    std::int32_t InsideInvisible = 0;
    // The Shape being traversed.
    TX3DNode* ShapeNode = nullptr;
    TX3DNode* LocalFog = nullptr;
    // Identity unless set.
    const TMatrix4Single& TextureTransform() const;
    void SetTextureTransform(const TMatrix4Single& transform);
    // Empty, with identity transformations, unless a group gave sensors.
    const TPointingDeviceSensorList& PointingDeviceSensors() const;
    TPointingDeviceSensorList& EditPointingDeviceSensors();
    // No humanoid and identity transformations unless set.
    const TX3DHumanoidState& HumanoidState() const;
    TX3DHumanoidState& EditHumanoidState();
    TX3DNode* Humanoid() const { return HumanoidState().Node; }
    TClipPlaneList* ClipPlanes() const { return m_clipPlanes.get(); }
    // Effect nodes in effect (not owned); null when none.
    TX3DNodeList* Effects() const { return m_effects.get(); }
    // Appends an effect, making the list on first use.
    void AddEffect(TX3DNode* effect);

    // The state of construction.
    void Clear();
    // The transformations, the sensors' transformation (when there are
    // sensors), the clip planes and the effects.
    void AssignTransform(const TX3DGraphTraverseState& source);
    void Assign(const TX3DGraphTraverseState& source);
    // Each differing slot: the owned old node freed, the source's taken unowned.
    void AssignLastNodes(const TX3DGraphTraverseState& source);
    // The transformation (unless ignored, byte-wise), texture transformation,
    // shape, local fog and last nodes; not lights, clip planes, counters.
    // ignoreShapeNode: for what is shared by the shapes of several Shape nodes.
    bool Equals(const TX3DGraphTraverseState& other, bool ignoreTransform, bool ignoreShapeNode = false) const;
    // Whether Assign(source) would leave this state as it is: every part,
    // matrices byte-wise, light records field by field.
    bool SameAs(const TX3DGraphTraverseState& source) const;
    // Whether AssignTransform(source) would leave this state as it is.
    bool SameTransformAs(const TX3DGraphTraverseState& source) const;
    void AddLight(const TLightInstance& instance);
    // The new record, for the caller to fill.
    TClipPlane* AddClipPlane();
    // The texture of the Shape's appearance; without a Shape, the Texture2 slot.
    TX3DNode* GetTexture() const;
    // The BlendMode node of the Shape's Appearance, when there is one.
    TX3DNode* BlendMode() const;

private:
    struct TLastNodes {
        std::array<TX3DNode*, X3DStateNodesCount> Nodes{};
        std::array<bool, X3DStateNodesCount> Owns{};
    };
    void FreeOwnedLastNodes();
    TLastNodes& EditLastNodes();

    // Null: every slot holds its default node, unowned.
    std::unique_ptr<TLastNodes> m_lastNodes;
    std::unique_ptr<TMatrix4Single> m_textureTransform;
    std::unique_ptr<TX3DHumanoidState> m_humanoid;
    std::unique_ptr<TPointingDeviceSensorList> m_pointingDeviceSensors;
    std::unique_ptr<TLightInstancesList> m_lights;
    std::unique_ptr<TClipPlaneList> m_clipPlanes;
    std::unique_ptr<TX3DNodeList> m_effects;
};

// States in use are Items 0 .. Count - 1; the objects above are kept for reuse.
class TX3DGraphTraverseStateStack {
public:
    TX3DGraphTraverseStateStack() = default;
    TX3DGraphTraverseStateStack(const TX3DGraphTraverseStateStack&) = delete;
    TX3DGraphTraverseStateStack& operator=(const TX3DGraphTraverseStateStack&) = delete;

    // A cleared state on top.
    void PushClear();
    // A copy of the top on top.
    void Push();
    // A copy of the state on top.
    void Push(const TX3DGraphTraverseState& state);
    void Pop();
    TX3DGraphTraverseState* Top() const { return m_items[static_cast<std::size_t>(m_count - 1)].get(); }
    TX3DGraphTraverseState* PreviousTop() const { return m_items[static_cast<std::size_t>(m_count - 2)].get(); }
    void Clear() { m_count = 0; }
    std::int32_t Count() const { return m_count; }
    // The state slots allocated (used or kept for reuse).
    std::int32_t Capacity() const { return static_cast<std::int32_t>(m_items.size()); }
    // Pops down to the count (used to restore a stack after an error).
    void PopTo(std::int32_t count);

private:
    TX3DGraphTraverseState& PushUninitialized();

    std::vector<std::unique_ptr<TX3DGraphTraverseState>> m_items;
    std::int32_t m_count = 0;
};

// The chain of the ancestors of a visited node, from its parent up.
struct TTraverseParentInfo {
    TX3DNode* Node = nullptr;
    const TTraverseParentInfo* Outer = nullptr;
};

// The process-wide stack of Traverse.
TX3DGraphTraverseStateStack& X3DTraverseStateStack();
// The default state node of the slot (a node of default field values), and
// the exact class that fills the slot; null while the class does not exist.
TX3DNode* X3DDefaultStateNode(int slot);
TX3DNodeClass X3DStateNodeClass(int slot);
// Makes the class fill the slot, with a new default node of it (null: the
// slot has no class and no default). The node unit's start sets each slot.
void SetX3DStateNodeClass(int slot, TX3DNodeClass nodeClass);
// The slot of a node whose class is exactly one of the state node classes; -1 else.
int X3DStateNodeSlotOf(const TX3DNode* node);
