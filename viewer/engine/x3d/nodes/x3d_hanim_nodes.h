// The H-Anim component: a humanoid's joints are transformations whose
// centres are given in the humanoid's coordinates. While the graph is
// traversed each joint records its transformation in humanoid space, and
// the humanoid then moves every skin point by its weighted joints.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <string>
#include <vector>

class TNodesManager;
class THAnimJointNode;

// One skin point: where it rests and the joints that move it.
struct TVertexJoints {
    TVector3Single RestPosition{};
    std::vector<THAnimJointNode*> Joints;
    std::vector<float> Weights;
};

#define X3D_FIELDS_THAnimHumanoidNode(FIELD, EVENT)                                                                    \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)                      \
    FIELD(TMFString, Info, "info", atInputOutput)                                                                      \
    FIELD(TMFNode, Joints, "joints", atInputOutput, .AllowedClasses = JointClasses)                                    \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = TransformFlags)             \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = TransformFlags)                        \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0",                      \
          .Flags = TransformFlags)                                                                                     \
    FIELD(TMFNode, Segments, "segments", atInputOutput, .AllowedClasses = SegmentClasses)                              \
    FIELD(TMFNode, Sites, "sites", atInputOutput, .AllowedClasses = SiteClasses)                                       \
    FIELD(TMFNode, Skeleton, "skeleton", atInputOutput, .AllowedClasses = SkeletonClasses,                             \
          .AlternativeName = "humanoidBody", .AlternativeNameMajor = 0)                                                \
    FIELD(TMFNode, Skin, "skin", atInputOutput, .AllowedClasses = ChildClasses)                                        \
    FIELD(TSFNode, SkinCoord, "skinCoord", atInputOutput, .AllowedClasses = CoordinateClasses)                         \
    FIELD(TSFNode, SkinNormal, "skinNormal", atInputOutput, .AllowedClasses = NormalClasses)                           \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)            \
    FIELD(TSFString, Version, "version", atInputOutput)                                                                \
    FIELD(TMFNode, Viewpoints, "viewpoints", atInputOutput, .AllowedClasses = ViewpointClasses)                        \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")

class THAnimHumanoidNode : public TAbstractChildNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimHumanoidNode)
public:
    explicit THAnimHumanoidNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~THAnimHumanoidNode() override;
    X3D_DECLARE_FIELDS(X3D_FIELDS_THAnimHumanoidNode)

    // The skin-influence table: one entry per point of the skin coordinates
    // when they are a Coordinate node.
    const std::vector<TVertexJoints>& SkinTable() const { return m_skinTable; }
    // Rebuilds the table from skinCoord and the joints' skinCoordIndex; bad
    // indexes are warned about and skipped.
    void BuildSkinTable();
    // Moves the skin points by the joints' humanoid-space transformations;
    // the changed point field, or none when the table does not match the skin.
    TMFVec3f* AnimateSkin();

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void ParseAfter(TX3DReaderNames& reader) override;

private:
    TCoordinateNode* SkinCoordinate() const;
    void JointsReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    // A freed joint leaves the table.
    void NodeDestroyed(TX3DNode* node);

    std::vector<TVertexJoints> m_skinTable;
    bool m_listensToDestruction = false;
};

#define X3D_FIELDS_THAnimJointNode(FIELD, EVENT)                                                                       \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)                      \
    FIELD(TMFNode, Displacers, "displacers", atInputOutput, .AllowedClasses = DisplacerClasses)                        \
    FIELD(TSFRotation, LimitOrientation, "limitOrientation", atInputOutput, .Default = "0 0 1 0")                      \
    FIELD(TMFFloat, Llimit, "llimit", atInputOutput)                                                                   \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = TransformFlags)             \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = TransformFlags)                        \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0",                      \
          .Flags = TransformFlags)                                                                                     \
    FIELD(TMFInt32, SkinCoordIndex, "skinCoordIndex", atInputOutput)                                                   \
    FIELD(TMFFloat, SkinCoordWeight, "skinCoordWeight", atInputOutput)                                                 \
    FIELD(TMFFloat, Stiffness, "stiffness", atInputOutput, .Default = "[0, 0, 0]")                                     \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)            \
    FIELD(TMFFloat, Ulimit, "ulimit", atInputOutput)

class THAnimJointNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimJointNode)
public:
    explicit THAnimJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_THAnimJointNode)

    // The joint's transformation in humanoid space, as of the last traversal.
    const TMatrix4Single& HumanoidTransform() const { return m_humanoidTransform; }
    // center as read from the file.
    const TVector3Single& InitialCenter() const { return m_initialCenter; }

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
    void ParseAfter(TX3DReaderNames& reader) override;

private:
    // Child joints follow this joint: their centres move with it.
    void MoveChildCenters();

    TMatrix4Single m_humanoidTransform = IdentityMatrix4Single;
    TVector3Single m_initialCenter{};
};

#define X3D_FIELDS_THAnimSegmentNode(FIELD, EVENT)                                                                     \
    FIELD(TSFVec3f, CenterOfMass, "centerOfMass", atInputOutput, .Default = "0 0 0")                                   \
    FIELD(TSFNode, Coord, "coord", atInputOutput, .AllowedClasses = CoordinateClasses)                                 \
    FIELD(TMFNode, Displacers, "displacers", atInputOutput, .AllowedClasses = DisplacerClasses)                        \
    FIELD(TSFFloat, Mass, "mass", atInputOutput, .Default = "0")                                                       \
    FIELD(TMFFloat, MomentsOfInertia, "momentsOfInertia", atInputOutput, .Default = "[0, 0, 0, 0, 0, 0, 0, 0, 0]")     \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = TransformFlags)             \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = TransformFlags)                        \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)

class THAnimSegmentNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimSegmentNode)
public:
    explicit THAnimSegmentNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_THAnimSegmentNode)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

#define X3D_FIELDS_THAnimSiteNode(FIELD, EVENT)                                                                        \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)                      \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = TransformFlags)             \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = TransformFlags)                        \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0",                      \
          .Flags = TransformFlags)                                                                                     \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = TransformFlags)

class THAnimSiteNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimSiteNode)
public:
    explicit THAnimSiteNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_THAnimSiteNode)

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

#define X3D_FIELDS_THAnimDisplacerNode(FIELD, EVENT)                                                                   \
    FIELD(TMFInt32, CoordIndex, "coordIndex", atInputOutput)                                                           \
    FIELD(TMFVec3f, Displacements, "displacements", atInputOutput)                                                     \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFFloat, Weight, "weight", atInputOutput, .Default = "0")

// Held by joints and segments; its displacements are not applied.
class THAnimDisplacerNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(THAnimDisplacerNode)
public:
    explicit THAnimDisplacerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_THAnimDisplacerNode)
};

// HAnimDisplacer, HAnimHumanoid, HAnimJoint, HAnimSegment, HAnimSite.
void RegisterHAnimNodes(TNodesManager& manager);
