// The Grouping component: nodes that hold children and shape the traverse
// state their children see (Group, StaticGroup, Switch, Transform, and the
// other vendor's OrderedGroup). A grouping node opens a state scope, applies
// its transformation, and gives the scoped lights, pointing-device sensors,
// clip planes, local fog and effects among its children to that scope.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <string>

class TNodesManager;
class TX3DGraphTraverseState;

// Multiplies the X3D transformation T C R SR S -SR -C into the matrix and
// its inverse into the inverse (rotation only for an angle other than 0,
// scale orientation and scale only for a scale other than 1 1 1).
void MultiplyTransformMatrices(TMatrix4Single& transform, TMatrix4Single& inverseTransform,
                               const TVector3Single& center, const TVector4Single& rotation,
                               const TVector3Single& scale, const TVector4Single& scaleOrientation,
                               const TVector3Single& translation);

// Calls the handler for every node of the field, in order (a plain group's
// children, allowed or not).
void EnumerateItems(TX3DNode* parent, const TMFNode& field, const TX3DNodeChildHandler& handler);

class TAbstractGroupingNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractGroupingNode)
public:
    using TAbstractChildNode::TAbstractChildNode;

    // Pushes a copy of the top state (unless the class says otherwise),
    // applies the transformation and takes the scoped children into it.
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;

    // Whether traversing the node opens a new state scope.
    virtual bool PushesTraverseState() const { return true; }
    // Changes the state before the children are traversed.
    virtual void ApplyTransformation(TX3DGraphTraverseState& state) { }

private:
    bool m_pushedState = false;
};

#define X3D_FIELDS_TAbstractX3DGroupingNode(FIELD, EVENT)                                                              \
    EVENT(TMFNodeEvent, AddChildren, "addChildren", atInputOnly)                                                       \
    EVENT(TMFNodeEvent, RemoveChildren, "removeChildren", atInputOnly)                                                 \
    FIELD(TMFNode, Children, "children", atInputOutput, .Flags = {chSceneStructure},                                   \
          .AllowedInterface = &X3DInterfaceId<IX3DChildNode>)                                                          \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")                                     \
    FIELD(TSFBool, Render, "render", atInputOutput, .Default = "TRUE")

// Grouping nodes with addChildren, removeChildren and children.
class TAbstractX3DGroupingNode : public TAbstractGroupingNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TAbstractX3DGroupingNode)
public:
    TAbstractX3DGroupingNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractX3DGroupingNode)

private:
    // Appends each received node that children does not hold yet (a node
    // that would contain this group is refused with a warning).
    void EventAddChildrenReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    // Removes the first occurrence of each received node.
    void EventRemoveChildrenReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
};

class TGroupNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TGroupNode)
public:
    explicit TGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractX3DGroupingNode(nodeName, baseUrl)
    {
    }
    // The VRML 1.0-style children, then children.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TStaticGroupNode(FIELD, EVENT)                                                                      \
    FIELD(TMFNode, Children, "children", atInitializeOnly, .Flags = {chSceneStructure},                                \
          .AllowedInterface = &X3DInterfaceId<IX3DChildNode>)                                                          \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")

// Children that do not change after reading.
class TStaticGroupNode : public TAbstractGroupingNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TStaticGroupNode)
public:
    explicit TStaticGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TStaticGroupNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TSwitchNode(FIELD, EVENT)                                                                           \
    FIELD(TSFInt32, WhichChoice, "whichChoice", atInputOutput, .Default = "-1", .Flags = {chSwitchChoice})

// Only the child at whichChoice is active.
class TSwitchNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TSwitchNode)
public:
    explicit TSwitchNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSwitchNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TTransformNode(FIELD, EVENT)                                                                        \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = {chTransform})                       \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = {chTransform})              \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = {chTransform})                         \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0",                      \
          .Flags = {chTransform})                                                                                      \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = {chTransform})

class TTransformNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(TTransformNode)
public:
    explicit TTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTransformNode)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

// The other vendor's ordered group: a Group.
class TOrderedGroupNode : public TGroupNode {
    X3D_NODE_CLASS(TOrderedGroupNode)
public:
    using TGroupNode::TGroupNode;
};

// The Grouping component's classes: Group, StaticGroup, Switch, Transform.
void RegisterGroupingNodes(TNodesManager& manager);
