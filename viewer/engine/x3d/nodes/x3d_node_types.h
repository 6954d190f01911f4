// The abstract node types that all components share (X3DNode, X3DChildNode,
// bindable, info and sensor nodes), the node interfaces that classes
// implement and node-valued fields name as allowed types, and the URN
// prefixes by which external prototypes name built-in classes.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// URN prefixes; a class's URN is a prefix followed by its type name.

inline constexpr const char* UrnVrml97Nodes = "urn:web3d:vrml97:node:";
inline constexpr const char* UrnX3DNodes = "urn:web3d:x3d:node:";
// The engine's own extension nodes.
inline constexpr const char* UrnEngineNodes = "urn:mirvale.example:x3d:node:";
// The prefix the engine's extension nodes had before; files still use it.
inline constexpr const char* UrnFormerEngineNodes = "urn:mirvale-former.example:x3d:node:";
// The nodes of another vendor that the engine reads (OrderedGroup and others).
inline constexpr const char* UrnOtherVendorNodes = "urn:othervendor.example:x3d:node:";

// The prefix lists of the class descriptors.
inline constexpr const char* UrnsVrml97AndX3D[] = {UrnVrml97Nodes, UrnX3DNodes};
inline constexpr const char* UrnsVrml97[] = {UrnVrml97Nodes};
inline constexpr const char* UrnsX3D[] = {UrnX3DNodes};
inline constexpr const char* UrnsEngine[] = {UrnEngineNodes};
inline constexpr const char* UrnsExtension[] = {UrnEngineNodes, UrnFormerEngineNodes};
inline constexpr const char* UrnsOtherVendor[] = {UrnOtherVendorNodes};
// The other vendor's groups answer the standard URNs of their type name too.
inline constexpr const char* UrnsStandardAndOtherVendor[] = {UrnVrml97Nodes, UrnX3DNodes, UrnOtherVendorNodes};

// ---------------------------------------------------------------------------
// Node interfaces

#define X3D_NODE_INTERFACE(Name)                                                                                       \
    class Name {                                                                                                       \
    public:                                                                                                            \
        static constexpr const char* InterfaceName = #Name;                                                            \
        virtual ~Name() = default;                                                                                     \
    }

X3D_NODE_INTERFACE(IX3DNode);
X3D_NODE_INTERFACE(IX3DChildNode);
X3D_NODE_INTERFACE(IX3DMetadataObject);
class TTimeDependentNodeHandler;
// Nodes driven by the world time (TimeSensor, MovieTexture, AudioClip) hand
// out the handler that decides when they are active.
class IX3DTimeDependentNode {
public:
    static constexpr const char* InterfaceName = "IX3DTimeDependentNode";
    virtual ~IX3DTimeDependentNode() = default;
    virtual TTimeDependentNodeHandler& TimeHandler() = 0;
};
X3D_NODE_INTERFACE(IX3DUrlObject);
X3D_NODE_INTERFACE(IX3DSensorNode);
X3D_NODE_INTERFACE(IX3DBoundedObject);
X3D_NODE_INTERFACE(ITransformNode);
// Fog and LocalFog alike, for the renderer: their fog fields and the fog type.
enum TFogType : std::uint8_t { ftLinear, ftExponential };
class IAbstractFogObject {
public:
    static constexpr const char* InterfaceName = "IAbstractFogObject";
    virtual ~IAbstractFogObject() = default;
    virtual TSFColor* FogColor() const = 0;
    virtual TSFString* FogTypeField() const = 0;
    virtual TSFFloat* FogVisibilityRange() const = 0;
    virtual TSFBool* FogVolumetric() const = 0;
    virtual TSFVec3f* FogVolumetricDirection() const = 0;
    virtual TSFFloat* FogVolumetricVisibilityStart() const = 0;
    // "LINEAR" or "EXPONENTIAL" (exact); another name is linear, with a
    // warning the first time it is met.
    TFogType FogType();

private:
    bool m_fogTypeWarningDone = false;
};
X3D_NODE_INTERFACE(IX3DSoundSourceNode);
X3D_NODE_INTERFACE(IX3DProgrammableShaderObject);
X3D_NODE_INTERFACE(IX3DProductStructureChildNode);
X3D_NODE_INTERFACE(IX3DPickableObject);

// ---------------------------------------------------------------------------
// Abstract node types

#define X3D_FIELDS_TAbstractNode(FIELD, EVENT)                                                                         \
    FIELD(TSFNode, Metadata, "metadata", atInputOutput, .AllowedInterface = &X3DInterfaceId<IX3DMetadataObject>)

// The base of every X3D and VRML 97 node class: the metadata field.
class TAbstractNode : public TX3DNode, public IX3DNode {
    X3D_NODE_CLASS(TAbstractNode)
public:
    TAbstractNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractNode)
};

class TAbstractChildNode : public TAbstractNode, public IX3DChildNode {
    X3D_NODE_CLASS(TAbstractChildNode)
public:
    TAbstractChildNode(const std::string& nodeName, const std::string& baseUrl);
};
inline constexpr TX3DNodeClass ChildClasses[] = {&TAbstractChildNode::ClassInfo};

#define X3D_FIELDS_TAbstractBindableNode(FIELD, EVENT)                                                                 \
    EVENT(TSFBoolEvent, Set_bind, "set_bind", atInputOnly)                                                             \
    EVENT(TSFTimeEvent, BindTime, "bindTime", atOutputOnly)                                                            \
    EVENT(TSFBoolEvent, IsBound, "isBound", atOutputOnly)

// Viewpoints, backgrounds, fogs, navigation: bound through their stacks.
// The node is what the scene's stacks hold: it has an identity and sends
// isBound and bindTime for them.
class TAbstractBindableNode : public TAbstractChildNode, public TX3DNodeIdentity, public IX3DBindableNode {
    X3D_NODE_CLASS(TAbstractBindableNode)
public:
    TAbstractBindableNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractBindableNode)

    // Where the node was last met in a traversal.
    TMatrix4Single Transform = IdentityMatrix4Single;
    float TransformScale = 1;

    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;

    using TX3DNode::IsNodePresent;
    void SendIsBound(bool value, const TBindableStackTime& time) override;
    void SendBindTime(double value, const TBindableStackTime& time) override;

protected:
    // Makes set_bind pass the node and the received value to the scene's
    // stack that the accessor names; outside a scene the event does nothing.
    // With notifyVisibleChange the scene is told of a visible change after.
    void RouteSetBindTo(TX3DBindableStackBasic* (TX3DEventsEngine::*sceneStack)(), bool notifyVisibleChange);

private:
    void EventSet_bindReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    TX3DBindableStackBasic* (TX3DEventsEngine::*m_sceneStack)() = nullptr;
    bool m_notifyVisibleChange = false;
};

class TAbstractInfoNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractInfoNode)
public:
    using TAbstractChildNode::TAbstractChildNode;
};

#define X3D_FIELDS_TAbstractSensorNode(FIELD, EVENT)                                                                   \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE")                                               \
    EVENT(TSFBoolEvent, IsActive, "isActive", atOutputOnly)

class TAbstractSensorNode : public TAbstractChildNode, public IX3DSensorNode {
    X3D_NODE_CLASS(TAbstractSensorNode)
public:
    TAbstractSensorNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractSensorNode)
};

// ---------------------------------------------------------------------------
// Helpers of the node classes' tables and events

// The rows of the tables one after the other: classes whose tables share
// rows without sharing an ancestor.
template <std::size_t... N>
constexpr std::array<TX3DFieldDescriptor, (N + ...)> X3DJoinFieldRows(const TX3DFieldDescriptor (&... parts)[N])
{
    std::array<TX3DFieldDescriptor, (N + ...)> rows{};
    std::size_t next = 0;
    auto append = [&](const TX3DFieldDescriptor* part, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            rows[next++] = part[k];
    };
    (append(parts, N), ...);
    return rows;
}

// Makes the input event assign every value it receives to the field and
// tell the scene (set_coordIndex, set_height ...).
void X3DAssignOnReceive(TX3DEvent& event, TX3DField& field);
