// The Navigation component: the viewpoint classes with their two abstract
// bases. A viewpoint holds the camera of a scene: where it stands, where it
// looks, and the lens; binding and the view in world space are the scene's.
#pragma once

#include "viewer/engine/x3d/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node_types.h"
#include "viewer/engine/x3d/x3d_single_fields.h"
#include "viewer/engine/x3d/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;

// Orthographic 0, perspective 1.
enum TProjectionType : std::uint8_t { ptOrthographic, ptPerspective };

// The base of all viewpoints.
class TAbstractViewpointNode : public TAbstractBindableNode {
    X3D_NODE_CLASS(TAbstractViewpointNode)
public:
    TAbstractViewpointNode(const std::string& nodeName, const std::string& baseUrl);

    TSFRotation* FdOrientation = nullptr;
    // When not empty, the first item replaces the direction (up) that the
    // orientation gives.
    TMFVec3f* FdDirection = nullptr;
    TMFVec3f* FdUp = nullptr;
    TSFVec3f* FdGravityUp = nullptr;
    TSFMatrix4fEvent* EventCameraMatrix = nullptr;
    TSFMatrix4fEvent* EventCameraInverseMatrix = nullptr;
    TSFMatrix3fEvent* EventCameraRotationMatrix = nullptr;
    TSFMatrix3fEvent* EventCameraRotationInverseMatrix = nullptr;
    TSFBool* FdCameraMatrixSendAlsoOnOffscreenRendering = nullptr;
    TSFString* FdDescription = nullptr;

    // The field holding the viewpoint's position.
    virtual TSFVec3f* PositionField() = 0;
    virtual TProjectionType ProjectionType() const = 0;
    // The description when not empty, else the node name, else the type name.
    virtual std::string DisplayDescription() const;
};

// The base of the X3D viewpoints.
class TAbstractX3DViewpointNode : public TAbstractViewpointNode {
    X3D_NODE_CLASS(TAbstractX3DViewpointNode)
public:
    TAbstractX3DViewpointNode(const std::string& nodeName, const std::string& baseUrl);

    TSFVec3f* FdCenterOfRotation = nullptr;
    TSFBool* FdJump = nullptr;
    TSFBool* FdRetainUserOffsets = nullptr;
};

class TViewpointNode : public TAbstractX3DViewpointNode {
    X3D_NODE_CLASS(TViewpointNode)
public:
    explicit TViewpointNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    // Radians.
    TSFFloat* FdFieldOfView = nullptr;
    TSFVec3f* FdPosition = nullptr;

    TSFVec3f* PositionField() override { return FdPosition; }
    TProjectionType ProjectionType() const override { return ptPerspective; }
};

// The classes of the component that exist so far, in registration order.
void RegisterNavigationNodes(TNodesManager& manager);
