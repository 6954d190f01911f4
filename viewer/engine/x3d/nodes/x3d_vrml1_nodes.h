// VRML 1.0 node classes: the groups that scope (or not) the state their
// VRML 1.0 children change, and the transformations that change the state
// for the siblings after them. VRML 1.0 nodes have no metadata field: they
// derive from the node base directly. The registration routines below
// register every VRML 1.0 class, the property, camera, light and geometry
// classes of their own headers included.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"

#include <string>

class TNodesManager;

// --- transformations: no children, so the effect reaches the siblings that
// follow, up to the end of the enclosing separator.

class TAbstractTransformationNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TAbstractTransformationNode_1)
public:
    using TX3DNode::TX3DNode;
    // The node's matrix (acting first on local points) and its inverse.
    virtual void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) = 0;
    virtual float MeanScaleFactor() { return 1; }
    void MiddleTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// A singular matrix gets the identity inverse.
class TMatrixTransformNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TMatrixTransformNode_1)
public:
    explicit TMatrixTransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFMatrix* FdMatrix = nullptr;
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
    float MeanScaleFactor() override;
};

class TRotationNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TRotationNode_1)
public:
    explicit TRotationNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFRotation* FdRotation = nullptr;
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
};

// A zero scale component gets the identity inverse.
class TScaleNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TScaleNode_1)
public:
    explicit TScaleNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdScaleFactor = nullptr;
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
    float MeanScaleFactor() override;
};

// T C R SR S -SR -C; the scale orientation only with a scale other than 1 1 1.
class TTransformNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TTransformNode_1)
public:
    explicit TTransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdTranslation = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScaleFactor = nullptr;
    TSFRotation* FdScaleOrientation = nullptr;
    TSFVec3f* FdCenter = nullptr;
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
    float MeanScaleFactor() override;
};

class TTranslationNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TTranslationNode_1)
public:
    explicit TTranslationNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdTranslation = nullptr;
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
};

enum TRotationXYZAxis : std::int32_t { raX, raY, raZ };

// The engine's rotation about one coordinate axis, angle in radians.
class TRotationXYZNode : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TRotationXYZNode)
public:
    explicit TRotationXYZNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFEnum* FdAxis = nullptr;
    TSFFloat* FdAngle = nullptr;
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
};

// Multiplies the current texture matrix for the siblings that follow.
class TTexture2TransformNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TTexture2TransformNode_1)
public:
    explicit TTexture2TransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec2f* FdTranslation = nullptr;
    TSFFloat* FdRotation = nullptr;
    TSFVec2f* FdScaleFactor = nullptr;
    TSFVec2f* FdCenter = nullptr;
    TMatrix4Single TextureMatrix() const;
    void MiddleTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// --- grouping

// Its children change the state of its parent, which stays changed after it.
class TGroupNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TGroupNode_1)
public:
    explicit TGroupNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// What the children change of the state ends with the node; a LocalFog
// child is the fog of the whole group.
class TAbstractSeparatorNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TAbstractSeparatorNode_1)
public:
    TAbstractSeparatorNode_1(const std::string& nodeName, const std::string& baseUrl);
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// The values of renderCulling.
enum TSeparatorRenderCulling_1 : std::int32_t { rcOn, rcOff, rcAuto };

class TSeparatorNode_1 : public TAbstractSeparatorNode_1 {
    X3D_NODE_CLASS(TSeparatorNode_1)
public:
    explicit TSeparatorNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFEnum* FdRenderCulling = nullptr;
};

// Acts as a separator; the link is only stored.
class TWWWAnchorNode_1 : public TAbstractSeparatorNode_1 {
    X3D_NODE_CLASS(TWWWAnchorNode_1)
public:
    explicit TWWWAnchorNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdName = nullptr;
    TSFString* FdDescription = nullptr;
    TSFEnum* FdMap = nullptr;
};

// Restores only the transformation after its children.
class TTransformSeparatorNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TTransformSeparatorNode_1)
public:
    explicit TTransformSeparatorNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;

private:
    TMatrix4Single m_savedTransform = IdentityMatrix4Single;
    TMatrix4Single m_savedInvertedTransform = IdentityMatrix4Single;
    float m_savedTransformScale = 1;
};

// whichChild -3: all children; a child's index: that child; else none.
class TSwitchNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TSwitchNode_1)
public:
    explicit TSwitchNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFLong* FdWhichChild = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

// The first child only; range and center are stored only. A LOD without
// children is a content error.
class TLODNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TLODNode_1)
public:
    explicit TLODNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFFloat* FdRange = nullptr;
    TSFVec3f* FdCenter = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

// The VRML 1.0 classes of this file, in the order the registry lists them.
void RegisterVrml1Nodes(TNodesManager& manager);
// The engine's own VRML 1.0 nodes.
void RegisterVrml1EngineNodes(TNodesManager& manager);
