// The Navigation component: the viewpoint classes with their two abstract
// bases, ViewpointGroup, NavigationInfo, Billboard, Collision and the two
// LOD classes. A viewpoint holds the camera of a scene: it answers its view
// in world space and its lens; the scene binds it and the navigation info
// through their stacks.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;

// Orthographic 0, perspective 1.
enum TProjectionType : std::uint8_t { ptOrthographic, ptPerspective };

#define X3D_FIELDS_TAbstractViewpointNode(FIELD, EVENT)                                                                \
    FIELD(TSFRotation, Orientation, "orientation", atInputOutput, .Default = "0 0 1 0", .Flags = {chViewpointPose})    \
    /* When not empty, the first item replaces the direction (up) that the */                                          \
    /* orientation gives. */                                                                                           \
    FIELD(TMFVec3f, Direction, "direction", atInputOutput, .Flags = {chViewpointPose})                                 \
    FIELD(TMFVec3f, Up, "up", atInputOutput, .Flags = {chViewpointPose})                                               \
    FIELD(TSFVec3f, GravityUp, "gravityUp", atInputOutput, .Default = "0 1 0", .Flags = {chViewpointPose})             \
    EVENT(TSFMatrix4fEvent, CameraMatrix, "cameraMatrix", atOutputOnly)                                                \
    EVENT(TSFMatrix4fEvent, CameraInverseMatrix, "cameraInverseMatrix", atOutputOnly)                                  \
    EVENT(TSFMatrix3fEvent, CameraRotationMatrix, "cameraRotationMatrix", atOutputOnly)                                \
    EVENT(TSFMatrix3fEvent, CameraRotationInverseMatrix, "cameraRotationInverseMatrix", atOutputOnly)                  \
    FIELD(TSFBool, CameraMatrixSendAlsoOnOffscreenRendering, "cameraMatrixSendAlsoOnOffscreenRendering",               \
          atInputOutput, .Default = "FALSE")                                                                           \
    FIELD(TSFString, Description, "description", atInputOutput)

// The base of all viewpoints.
class TAbstractViewpointNode : public TAbstractBindableNode {
    X3D_NODE_CLASS(TAbstractViewpointNode)
public:
    TAbstractViewpointNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractViewpointNode)

    // The field holding the viewpoint's position.
    virtual TSFVec3f* PositionField() = 0;
    virtual TProjectionType ProjectionType() const = 0;
    // The description when not empty, else the node name, else the type name.
    virtual std::string DisplayDescription() const;

    // The camera in world space (Transform applied); direction, up and
    // gravity up are unit length but not made orthogonal.
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up, TVector3Single& gravityUp);
    TMatrix4Single GetViewMatrix();

private:
    // The first item of a direction or up list, else the orientation's
    // rotation of the default; a zero item, and a zero axis, are warned
    // about once.
    TVector3Single VectorOrDefault(const TMFVec3f& field, const TVector3Single& defaultVector, const char* fieldName,
                                   bool& warningDone);
    bool m_directionWarningDone = false;
    bool m_upWarningDone = false;
    bool m_orientationWarningDone = false;
};

#define X3D_FIELDS_TAbstractX3DViewpointNode(FIELD, EVENT)                                                             \
    FIELD(TSFVec3f, CenterOfRotation, "centerOfRotation", atInputOutput, .Default = "0 0 0")                           \
    FIELD(TSFBool, Jump, "jump", atInputOutput, .Default = "TRUE")                                                     \
    FIELD(TSFBool, RetainUserOffsets, "retainUserOffsets", atInputOutput, .Default = "FALSE")

// The base of the X3D viewpoints.
class TAbstractX3DViewpointNode : public TAbstractViewpointNode {
    X3D_NODE_CLASS(TAbstractX3DViewpointNode)
public:
    TAbstractX3DViewpointNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractX3DViewpointNode)

    // Identity in the base.
    virtual TMatrix4Single ProjectionMatrix();
    // ProjectionMatrix x GetViewMatrix: the viewpoint as a projector.
    TMatrix4Single GetProjectorMatrix();
};

#define X3D_FIELDS_TViewpointNode(FIELD, EVENT)                                                                        \
    /* Pi / 4, rounded to single precision when read. */                                                               \
    /* Radians. */                                                                                                     \
    FIELD(TSFFloat, FieldOfView, "fieldOfView", atInputOutput, .Default = "0.78539816339744831",                       \
          .Flags = {chViewpointLens})                                                                                  \
    FIELD(TSFVec3f, Position, "position", atInputOutput, .Default = "0 0 10", .Flags = {chViewpointPose})

class TViewpointNode : public TAbstractX3DViewpointNode {
    X3D_NODE_CLASS(TViewpointNode)
public:
    explicit TViewpointNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TViewpointNode)

    TSFVec3f* PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return ptPerspective; }
    // Vertical angle fieldOfView as stored, aspect 1, near 1, far 100.
    TMatrix4Single ProjectionMatrix() override;

    // The angle (radians) for one window dimension whose size is
    // thisToOtherSizeRatio times the other's: the field of view spans the
    // smaller dimension, and no dimension spans more than pi.
    static float AngleOfView(float fieldOfView, float thisToOtherSizeRatio);

    // A fieldOfView outside (0, pi) would see nothing or everything at
    // once: it becomes the nearest value inside, with a warning.
    void ParseAfter(TX3DReaderNames& reader) override;
};

#define X3D_FIELDS_TOrthoViewpointNode(FIELD, EVENT)                                                                   \
    /* Minimum x, minimum y, maximum x, maximum y. */                                                                  \
    FIELD(TMFFloat, FieldOfView, "fieldOfView", atInputOutput, .Default = "[-1 -1 1 1]", .Flags = {chViewpointLens})   \
    FIELD(TSFVec3f, Position, "position", atInputOutput, .Default = "0 0 10", .Flags = {chViewpointPose})

class TOrthoViewpointNode : public TAbstractX3DViewpointNode {
    X3D_NODE_CLASS(TOrthoViewpointNode)
public:
    explicit TOrthoViewpointNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TOrthoViewpointNode)

    TSFVec3f* PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return ptOrthographic; }
    // The extent of fieldOfView (missing items -1 -1 1 1), near 1, far 100.
    TMatrix4Single ProjectionMatrix() override;

    // Widens the extent (min x, min y, max x, max y) to the window's
    // width / height; an empty or inverted extent, or an aspect that is not
    // a positive finite number, is left as it is.
    static void AdjustFieldOfViewToAspect(float aspect, TVector4Single& fieldOfView);
};

#define X3D_FIELDS_TViewpointGroupNode(FIELD, EVENT)                                                                   \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0")                                               \
    FIELD(TMFNode, Children, "children", atInputOutput, .AllowedClasses = ViewpointGroupChildrenClasses)               \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    FIELD(TSFBool, Displayed, "displayed", atInputOutput, .Default = "TRUE")                                           \
    FIELD(TSFBool, RetainUserOffsets, "retainUserOffsets", atInputOutput, .Default = "FALSE")                          \
    FIELD(TSFVec3f, Size, "size", atInputOutput, .Default = "0 0 0")

class TViewpointGroupNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TViewpointGroupNode)
public:
    explicit TViewpointGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TViewpointGroupNode)

    // The VRML 1.0 children, then children.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TNavigationInfoNode(FIELD, EVENT)                                                                   \
    FIELD(TMFFloat, AvatarSize, "avatarSize", atInputOutput, .Default = "[0.25 1.6 0.75]",                             \
          .Flags = {chNavigationValues})                                                                               \
    FIELD(TSFBool, Headlight, "headlight", atInputOutput, .Default = "TRUE", .Flags = {chHeadLightSwitch})             \
    FIELD(TSFFloat, Speed, "speed", atInputOutput, .Default = "1", .Flags = {chNavigationValues})                      \
    FIELD(TSFTime, TransitionTime, "transitionTime", atInputOutput, .Default = "1")                                    \
    FIELD(TMFString, TransitionType, "transitionType", atInputOutput, .Default = "[\"LINEAR\"]")                       \
    FIELD(TMFString, Type, "type", atInputOutput, .Default = "[\"EXAMINE\", \"ANY\"]", .Flags = {chNavigationValues})  \
    FIELD(TSFFloat, VisibilityLimit, "visibilityLimit", atInputOutput, .Default = "0")                                 \
    EVENT(TSFBoolEvent, TransitionComplete, "transitionComplete", atOutputOnly)

// Only holds the values; the scene and the cameras read them.
class TNavigationInfoNode : public TAbstractBindableNode {
    X3D_NODE_CLASS(TNavigationInfoNode)
public:
    explicit TNavigationInfoNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TNavigationInfoNode)
};

#define X3D_FIELDS_TBillboardNode(FIELD, EVENT)                                                                        \
    FIELD(TSFVec3f, AxisOfRotation, "axisOfRotation", atInputOutput, .Default = "0 1 0")

// Turns its children towards the camera: about axisOfRotation, or wholly
// (screen-aligned) for the zero axis.
class TBillboardNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(TBillboardNode)
public:
    explicit TBillboardNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TBillboardNode)

    // The camera in world space; the scene tells every billboard when it changes.
    void CameraChanged(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up);
    bool CameraKnown() const { return m_cameraKnown; }

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;

private:
    bool m_cameraKnown = false;
    TVector3Single m_cameraPosition{};
    TVector3Single m_cameraDirection{};
    TVector3Single m_cameraUp{};
};

#define X3D_FIELDS_TCollisionNode(FIELD, EVENT)                                                                        \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE", .Flags = {chSceneStructure},                  \
          .AlternativeName = "collide", .AlternativeNameMajor = 2)                                                     \
    EVENT(TSFTimeEvent, CollideTime, "collideTime", atOutputOnly)                                                      \
    EVENT(TSFBoolEvent, IsActive, "isActive", atOutputOnly)                                                            \
    FIELD(TSFNode, Proxy, "proxy", atInitializeOnly, .Flags = {chSceneStructure},                                      \
          .AllowedInterface = &X3DInterfaceId<IX3DChildNode>)

// The proxy collides but is not rendered; the children of a group with a
// proxy, or with collision disabled, are rendered but do not collide.
class TCollisionNode : public TAbstractX3DGroupingNode, public IX3DSensorNode {
    X3D_NODE_CLASS(TCollisionNode)
public:
    explicit TCollisionNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    X3D_DECLARE_FIELDS(X3D_FIELDS_TCollisionNode)

    // The proxy (when set), then children.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void EnumerateActiveChildrenForTraverse(const TX3DNodeChildHandler& handler,
                                            TX3DGraphTraverseStateStack& stateStack) override;
};

#define X3D_FIELDS_TAbstractLODNode(FIELD, EVENT)                                                                      \
    FIELD(TSFVec3f, Center, "center", atInitializeOnly, .Default = "0 0 0", .Flags = {chRedrawOnly})                   \
    FIELD(TMFFloat, Range, "range", atInitializeOnly, .Flags = {chRedrawOnly})                                         \
    FIELD(TSFBool, ForceTransitions, "forceTransitions", atInitializeOnly, .Default = "FALSE")                         \
    EVENT(TSFInt32Event, Level_changed, "level_changed", atOutputOnly)

// The scene chooses the displayed level from the camera distance and range.
class TAbstractLODNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TAbstractLODNode)
public:
    TAbstractLODNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractLODNode)

    // The first child alone.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

// LOD of VRML 97 files: children is "level" there.
class TLODNode_2 : public TAbstractLODNode {
    X3D_NODE_CLASS(TLODNode_2)
public:
    explicit TLODNode_2(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// LOD of X3D files.
class TLODNode : public TAbstractLODNode {
    X3D_NODE_CLASS(TLODNode)
public:
    explicit TLODNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractLODNode(nodeName, baseUrl)
    {
    }
};

// The component's classes in registration order.
void RegisterNavigationNodes(TNodesManager& manager);
