// VRML 1.0 node classes: the Separator that scopes the state of its VRML 1.0
// children, the Transform that changes the transformation of the siblings
// after it, and the PerspectiveCamera. VRML 1.0 nodes have no metadata field:
// they derive from the node base directly.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_single_fields.h"

#include <string>

class TNodesManager;

// A perspective camera placed at position, turned by orientation from the
// default view along -Z with up +Y.
class TPerspectiveCameraNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TPerspectiveCameraNode_1)
public:
    explicit TPerspectiveCameraNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdPosition = nullptr;
    TSFRotation* FdOrientation = nullptr;
    TSFFloat* FdFocalDistance = nullptr;
    TSFFloat* FdHeightAngle = nullptr;
};

// Multiplies T C R SR S -SR -C into the current state, so it acts on the
// nodes that follow it up to the end of the enclosing Separator.
class TTransformNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TTransformNode_1)
public:
    explicit TTransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdTranslation = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScaleFactor = nullptr;
    TSFRotation* FdScaleOrientation = nullptr;
    TSFVec3f* FdCenter = nullptr;

    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// The values of renderCulling.
enum TSeparatorRenderCulling_1 : std::int32_t { rcOn, rcOff, rcAuto };

// Holds VRML 1.0 children; what they change of the state ends with it.
class TSeparatorNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TSeparatorNode_1)
public:
    explicit TSeparatorNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFEnum* FdRenderCulling = nullptr;

    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// The VRML 1.0 classes of this file, in the order the registry lists them.
void RegisterVrml1Nodes(TNodesManager& manager);
