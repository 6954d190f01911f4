// VRML 1.0 node classes: the groups that scope (or not) the state their
// VRML 1.0 children change, and the transformations that change the state
// for the siblings after them. VRML 1.0 nodes are child nodes, allowed at the
// top of a file and among the children of an X3D group. The registration routines below
// register every VRML 1.0 class, the property, camera, light and geometry
// classes of their own headers included.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_camera_light_nodes.h"

#include <string>

class TNodesManager;

// --- transformations: no children, so the effect reaches the siblings that
// follow, up to the end of the enclosing separator.

class TAbstractTransformationNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractTransformationNode_1)
public:
    using TAbstractChildNode::TAbstractChildNode;
    // The node's matrix (acting first on local points) and its inverse.
    virtual void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) = 0;
    virtual float MeanScaleFactor() { return 1; }
    void MiddleTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

#define X3D_FIELDS_TMatrixTransformNode_1(FIELD, EVENT)                                                                \
    FIELD(TSFMatrix, Matrix, "matrix", atInputOutput, .Default = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", .Flags = Everything)

// A singular matrix gets the identity inverse.
class TMatrixTransformNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TMatrixTransformNode_1)
public:
    explicit TMatrixTransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TMatrixTransformNode_1)
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
    float MeanScaleFactor() override;
};

#define X3D_FIELDS_TRotationNode_1(FIELD, EVENT)                                                                       \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = Everything)

class TRotationNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TRotationNode_1)
public:
    explicit TRotationNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TRotationNode_1)
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
};

#define X3D_FIELDS_TScaleNode_1(FIELD, EVENT)                                                                          \
    FIELD(TSFVec3f, ScaleFactor, "scaleFactor", atInputOutput, .Default = "1 1 1", .Flags = Everything)

// A zero scale component gets the identity inverse.
class TScaleNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TScaleNode_1)
public:
    explicit TScaleNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TScaleNode_1)
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
    float MeanScaleFactor() override;
};

#define X3D_FIELDS_TTransformNode_1(FIELD, EVENT)                                                                      \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = Everything)                \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = Everything)                 \
    FIELD(TSFVec3f, ScaleFactor, "scaleFactor", atInputOutput, .Default = "1 1 1", .Flags = Everything)                \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0", .Flags = Everything) \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = Everything)

// T C R SR S -SR -C; the scale orientation only with a scale other than 1 1 1.
class TTransformNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TTransformNode_1)
public:
    explicit TTransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTransformNode_1)
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
    float MeanScaleFactor() override;
};

#define X3D_FIELDS_TTranslationNode_1(FIELD, EVENT)                                                                    \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = Everything)

class TTranslationNode_1 : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TTranslationNode_1)
public:
    explicit TTranslationNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTranslationNode_1)
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
};

enum TRotationXYZAxis : std::int32_t { raX, raY, raZ };

#define X3D_FIELDS_TRotationXYZNode(FIELD, EVENT)                                                                      \
    FIELD(TSFEnum, Axis, "axis", atInputOutput, .Flags = Everything, .CreateProc = &CreateAxisField)                   \
    FIELD(TSFFloat, Angle, "angle", atInputOutput, .Default = "0", .Flags = Everything)

// The engine's rotation about one coordinate axis, angle in radians.
class TRotationXYZNode : public TAbstractTransformationNode_1 {
    X3D_NODE_CLASS(TRotationXYZNode)
public:
    explicit TRotationXYZNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TRotationXYZNode)
    void LocalMatrices(TMatrix4Single& matrix, TMatrix4Single& invertedMatrix) override;
};

#define X3D_FIELDS_TTexture2TransformNode_1(FIELD, EVENT)                                                              \
    FIELD(TSFVec2f, Translation, "translation", atInputOutput, .Default = "0 0", .Flags = Everything)                  \
    FIELD(TSFFloat, Rotation, "rotation", atInputOutput, .Default = "0", .Flags = Everything)                          \
    FIELD(TSFVec2f, ScaleFactor, "scaleFactor", atInputOutput, .Default = "1 1", .Flags = Everything)                  \
    FIELD(TSFVec2f, Center, "center", atInputOutput, .Default = "0 0", .Flags = Everything)

// Multiplies the current texture matrix for the siblings that follow.
class TTexture2TransformNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TTexture2TransformNode_1)
public:
    explicit TTexture2TransformNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTexture2TransformNode_1)
    TMatrix4Single TextureMatrix() const;
    void MiddleTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// --- grouping

// Its children change the state of its parent, which stays changed after it.
class TGroupNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TGroupNode_1)
public:
    explicit TGroupNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// What the children change of the state ends with the node; a LocalFog
// child is the fog of the whole group.
class TAbstractSeparatorNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractSeparatorNode_1)
public:
    TAbstractSeparatorNode_1(const std::string& nodeName, const std::string& baseUrl);
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// The values of renderCulling.
enum TSeparatorRenderCulling_1 : std::int32_t { rcOn, rcOff, rcAuto };

#define X3D_FIELDS_TSeparatorNode_1(FIELD, EVENT)                                                                      \
    FIELD(TSFEnum, RenderCulling, "renderCulling", atInputOutput, .CreateProc = &CreateRenderCullingField)

class TSeparatorNode_1 : public TAbstractSeparatorNode_1 {
    X3D_NODE_CLASS(TSeparatorNode_1)
public:
    explicit TSeparatorNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSeparatorNode_1)
};

#define X3D_FIELDS_TWWWAnchorNode_1(FIELD, EVENT)                                                                      \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    FIELD(TSFEnum, Map, "map", atInputOutput, .CreateProc = &CreateAnchorMapField)

// Acts as a separator; the link is only stored.
class TWWWAnchorNode_1 : public TAbstractSeparatorNode_1 {
    X3D_NODE_CLASS(TWWWAnchorNode_1)
public:
    explicit TWWWAnchorNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TWWWAnchorNode_1)
};

// Restores only the transformation after its children.
class TTransformSeparatorNode_1 : public TAbstractChildNode {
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

#define X3D_FIELDS_TSwitchNode_1(FIELD, EVENT)                                                                         \
    FIELD(TSFLong, WhichChild, "whichChild", atInputOutput, .Default = "-1", .Flags = Everything)

// whichChild -3: all children; a child's index: that child; else none.
class TSwitchNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TSwitchNode_1)
public:
    explicit TSwitchNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSwitchNode_1)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TLODNode_1(FIELD, EVENT)                                                                            \
    FIELD(TMFFloat, Range, "range", atInputOutput)                                                                     \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0")

// The first child only; range and center are stored only. A LOD without
// children is a content error.
class TLODNode_1 : public TAbstractChildNode {
    X3D_NODE_CLASS(TLODNode_1)
public:
    explicit TLODNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TLODNode_1)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

// The VRML 1.0 classes of this file, in the order the registry lists them.
void RegisterVrml1Nodes(TNodesManager& manager);
// The engine's own VRML 1.0 nodes.
void RegisterVrml1EngineNodes(TNodesManager& manager);
