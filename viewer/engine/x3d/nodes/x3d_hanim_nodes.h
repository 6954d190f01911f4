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

class THAnimHumanoidNode : public TAbstractChildNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimHumanoidNode)
public:
    explicit THAnimHumanoidNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    ~THAnimHumanoidNode() override;
    TSFVec3f* FdCenter = nullptr;
    TMFString* FdInfo = nullptr;
    TMFNode* FdJoints = nullptr;
    TSFString* FdName = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScale = nullptr;
    TSFRotation* FdScaleOrientation = nullptr;
    TMFNode* FdSegments = nullptr;
    TMFNode* FdSites = nullptr;
    TMFNode* FdSkeleton = nullptr;
    TMFNode* FdSkin = nullptr;
    TSFNode* FdSkinCoord = nullptr;
    TSFNode* FdSkinNormal = nullptr;
    TSFVec3f* FdTranslation = nullptr;
    TSFString* FdVersion = nullptr;
    TMFNode* FdViewpoints = nullptr;
    TSFVec3f* FdBboxCenter = nullptr;
    TSFVec3f* FdBboxSize = nullptr;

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

class THAnimJointNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimJointNode)
public:
    explicit THAnimJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdCenter = nullptr;
    TMFNode* FdDisplacers = nullptr;
    TSFRotation* FdLimitOrientation = nullptr;
    TMFFloat* FdLlimit = nullptr;
    TSFString* FdName = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScale = nullptr;
    TSFRotation* FdScaleOrientation = nullptr;
    TMFInt32* FdSkinCoordIndex = nullptr;
    TMFFloat* FdSkinCoordWeight = nullptr;
    TMFFloat* FdStiffness = nullptr;
    TSFVec3f* FdTranslation = nullptr;
    TMFFloat* FdUlimit = nullptr;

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

class THAnimSegmentNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimSegmentNode)
public:
    explicit THAnimSegmentNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdCenterOfMass = nullptr;
    TSFNode* FdCoord = nullptr;
    TMFNode* FdDisplacers = nullptr;
    TSFFloat* FdMass = nullptr;
    TMFFloat* FdMomentsOfInertia = nullptr;
    TSFString* FdName = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScale = nullptr;
    TSFVec3f* FdTranslation = nullptr;

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

class THAnimSiteNode : public TAbstractX3DGroupingNode, public ITransformNode {
    X3D_NODE_CLASS(THAnimSiteNode)
public:
    explicit THAnimSiteNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdCenter = nullptr;
    TSFString* FdName = nullptr;
    TSFRotation* FdRotation = nullptr;
    TSFVec3f* FdScale = nullptr;
    TSFRotation* FdScaleOrientation = nullptr;
    TSFVec3f* FdTranslation = nullptr;

    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

// Held by joints and segments; its displacements are not applied.
class THAnimDisplacerNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(THAnimDisplacerNode)
public:
    explicit THAnimDisplacerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFInt32* FdCoordIndex = nullptr;
    TMFVec3f* FdDisplacements = nullptr;
    TSFString* FdName = nullptr;
    TSFFloat* FdWeight = nullptr;
};

// HAnimDisplacer, HAnimHumanoid, HAnimJoint, HAnimSegment, HAnimSite.
void RegisterHAnimNodes(TNodesManager& manager);
