#include "viewer/engine/x3d/nodes/x3d_hanim_nodes.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>

namespace {

constexpr TX3DChanges TransformFlags{chTransform};

constexpr TX3DNodeClass JointClasses[] = {&THAnimJointNode::ClassInfo};
constexpr TX3DNodeClass SegmentClasses[] = {&THAnimSegmentNode::ClassInfo};
constexpr TX3DNodeClass SiteClasses[] = {&THAnimSiteNode::ClassInfo};
constexpr TX3DNodeClass SkeletonClasses[] = {&THAnimJointNode::ClassInfo, &THAnimSiteNode::ClassInfo};
constexpr TX3DNodeClass CoordinateClasses[] = {&TAbstractCoordinateNode::ClassInfo};
constexpr TX3DNodeClass ViewpointClasses[] = {&THAnimSiteNode::ClassInfo, &TAbstractX3DViewpointNode::ClassInfo,
                                              &TViewpointGroupNode::ClassInfo};
constexpr TX3DNodeClass DisplacerClasses[] = {&THAnimDisplacerNode::ClassInfo};

constexpr TX3DFieldDescriptor HAnimHumanoidNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_THAnimHumanoidNode)};

constexpr TX3DFieldDescriptor HAnimJointNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_THAnimJointNode)};

constexpr TX3DFieldDescriptor HAnimSegmentNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_THAnimSegmentNode)};

constexpr TX3DFieldDescriptor HAnimSiteNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_THAnimSiteNode)};

constexpr TX3DFieldDescriptor HAnimDisplacerNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_THAnimDisplacerNode)};

// The Transform composition applied to the state, with the scale's mean
// folded into the state's scale.
void TransformState(TX3DGraphTraverseState& state, const TVector3Single& center, const TVector4Single& rotation,
                    const TVector3Single& scale, const TVector4Single& scaleOrientation,
                    const TVector3Single& translation)
{
    MultiplyTransformMatrices(state.Transform, state.InvertedTransform, center, rotation, scale, scaleOrientation,
                              translation);
    state.TransformScale *= (scale[0] + scale[1] + scale[2]) / 3;
}

}  // namespace

#define X3D_HANIM_CLASS(Class, ParentClass, Type, FieldsTable, Change)                                                 \
    X3D_CONCRETE_CLASS(Class, ParentClass, Type, .UrnPrefixes = UrnsX3D, .TransformationChange = Change,               \
                       .Fields = FieldsTable)

X3D_HANIM_CLASS(THAnimDisplacerNode, TAbstractGeometricPropertyNode, "HAnimDisplacer", HAnimDisplacerNodeFields, -1);
X3D_HANIM_CLASS(THAnimHumanoidNode, TAbstractChildNode, "HAnimHumanoid", HAnimHumanoidNodeFields, tcTransform);
X3D_HANIM_CLASS(THAnimJointNode, TAbstractX3DGroupingNode, "HAnimJoint", HAnimJointNodeFields, tcTransform);
X3D_HANIM_CLASS(THAnimSegmentNode, TAbstractX3DGroupingNode, "HAnimSegment", HAnimSegmentNodeFields, tcTransform);
X3D_HANIM_CLASS(THAnimSiteNode, TAbstractX3DGroupingNode, "HAnimSite", HAnimSiteNodeFields, tcTransform);

#undef X3D_HANIM_CLASS

void RegisterHAnimNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&THAnimDisplacerNode::ClassInfo, &THAnimHumanoidNode::ClassInfo,
                                 &THAnimJointNode::ClassInfo, &THAnimSegmentNode::ClassInfo,
                                 &THAnimSiteNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Humanoid

THAnimHumanoidNode::THAnimHumanoidNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_THAnimHumanoidNode);
    // New joints: the table is built anew from them.
    FdJoints->EventIn()->OnReceive().Add(
        MakeEventReceive<THAnimHumanoidNode, &THAnimHumanoidNode::JointsReceive>(this));
    DefaultContainerField = "children";
}

THAnimHumanoidNode::~THAnimHumanoidNode()
{
    if (m_listensToDestruction)
        if (TNodeDestructionNotificationList* any = AnyNodeDestructionNotifications())
            any->Remove(MakeNodeDestructionNotification<THAnimHumanoidNode, &THAnimHumanoidNode::NodeDestroyed>(this));
}

TCoordinateNode* THAnimHumanoidNode::SkinCoordinate() const
{
    return dynamic_cast<TCoordinateNode*>(FdSkinCoord->Value());
}

void THAnimHumanoidNode::BuildSkinTable()
{
    m_skinTable.clear();
    TCoordinateNode* coordinate = SkinCoordinate();
    if (!coordinate)
        return;
    const TVector3SingleList& points = coordinate->FdPoint->Items();
    m_skinTable.resize(static_cast<std::size_t>(points.Count()));
    for (std::int32_t i = 0; i < points.Count(); ++i)
        m_skinTable[static_cast<std::size_t>(i)].RestPosition = points[i];
    for (std::int32_t j = 0; j < FdJoints->Count(); ++j) {
        auto* joint = dynamic_cast<THAnimJointNode*>(FdJoints->GetItem(j));
        if (!joint)
            continue;
        const TMFInt32& indexes = *joint->FdSkinCoordIndex;
        const TMFFloat& weights = *joint->FdSkinCoordWeight;
        for (std::int32_t k = 0; k < indexes.Count(); ++k) {
            const std::int32_t i = indexes.Item(k);
            if (i < 0 || i >= points.Count()) {
                OnWarning(wtMajor, "VRML/X3D",
                          Format("HAnimJoint.skinCoord references not existing coordinate index %d (while we have "
                                 "only %d skin coordinates in HAnimHumanoid.skin)",
                                 {i, points.Count()}));
                continue;
            }
            TVertexJoints& entry = m_skinTable[static_cast<std::size_t>(i)];
            entry.Joints.push_back(joint);
            entry.Weights.push_back(k < weights.Count() ? weights.Item(k) : 1.0f);
        }
    }
    // The table names joints: it must hear when one is freed.
    if (!m_listensToDestruction)
        if (TNodeDestructionNotificationList* any = AnyNodeDestructionNotifications()) {
            any->Add(MakeNodeDestructionNotification<THAnimHumanoidNode, &THAnimHumanoidNode::NodeDestroyed>(this));
            m_listensToDestruction = true;
        }
}

void THAnimHumanoidNode::NodeDestroyed(TX3DNode* node)
{
    // Called from the node base's destructor: the node is no joint any
    // more, so it is found by address.
    for (TVertexJoints& entry : m_skinTable)
        for (std::size_t k = entry.Joints.size(); k-- > 0;)
            if (static_cast<TX3DNode*>(entry.Joints[k]) == node) {
                entry.Joints.erase(entry.Joints.begin() + static_cast<std::ptrdiff_t>(k));
                entry.Weights.erase(entry.Weights.begin() + static_cast<std::ptrdiff_t>(k));
            }
}

void THAnimHumanoidNode::JointsReceive(TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    BuildSkinTable();
}

TMFVec3f* THAnimHumanoidNode::AnimateSkin()
{
    TCoordinateNode* coordinate = SkinCoordinate();
    if (!coordinate || m_skinTable.empty()
        || static_cast<std::int32_t>(m_skinTable.size()) != coordinate->FdPoint->Count())
        return nullptr;
    TVector3SingleList& points = coordinate->FdPoint->Items();
    for (std::size_t i = 0; i < m_skinTable.size(); ++i) {
        const TVertexJoints& entry = m_skinTable[i];
        float weightSum = 0;
        TVector3Single moved{};
        for (std::size_t k = 0; k < entry.Joints.size(); ++k) {
            weightSum += entry.Weights[k];
            moved =
                moved + MatrixMultPoint(entry.Joints[k]->HumanoidTransform(), entry.RestPosition) * entry.Weights[k];
        }
        points[static_cast<std::int32_t>(i)] = entry.RestPosition * (1 - weightSum) + moved;
    }
    return coordinate->FdPoint;
}

void THAnimHumanoidNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractChildNode::EnumerateActiveChildren(handler);
    FdSkeleton->EnumerateValidChildren(handler);
    FdSkin->EnumerateValidChildren(handler);
    FdViewpoints->EnumerateValidChildren(handler);
}

void THAnimHumanoidNode::BeforeTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    TAbstractChildNode::BeforeTraverse(stateStack);
    stateStack.Push();
    TX3DGraphTraverseState& state = *stateStack.Top();
    TX3DHumanoidState& humanoid = state.EditHumanoidState();
    humanoid.Node = this;
    humanoid.Transform = IdentityMatrix4Single;
    humanoid.InvertedTransform = IdentityMatrix4Single;
    TransformState(state, FdCenter->Value(), FdRotation->Value(), FdScale->Value(), FdScaleOrientation->Value(),
                   FdTranslation->Value());
}

void THAnimHumanoidNode::AfterTraverse(TX3DGraphTraverseStateStack& stateStack)
{
    AnimateSkin();
    stateStack.Pop();
    TAbstractChildNode::AfterTraverse(stateStack);
}

void THAnimHumanoidNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractChildNode::ParseAfter(reader);
    BuildSkinTable();
}

// ---------------------------------------------------------------------------
// Joint, segment, site

THAnimJointNode::THAnimJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_THAnimJointNode);
}

void THAnimJointNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    FdChildren->EnumerateValidChildren(handler);
}

void THAnimJointNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    // The centre is in humanoid coordinates: bring it into this joint's parent system.
    TX3DHumanoidState& humanoid = state.EditHumanoidState();
    const TVector3Single center = MatrixMultPoint(humanoid.InvertedTransform, FdCenter->Value());
    TransformState(state, center, FdRotation->Value(), FdScale->Value(), FdScaleOrientation->Value(),
                   FdTranslation->Value());
    MultiplyTransformMatrices(humanoid.Transform, humanoid.InvertedTransform, center, FdRotation->Value(),
                              FdScale->Value(), FdScaleOrientation->Value(), FdTranslation->Value());
    m_humanoidTransform = humanoid.Transform;
    MoveChildCenters();
}

void THAnimJointNode::MoveChildCenters()
{
    for (std::int32_t i = 0; i < FdChildren->Count(); ++i) {
        auto* child = dynamic_cast<THAnimJointNode*>(FdChildren->GetItem(i));
        if (!child)
            continue;
        const TVector3Single moved = MatrixMultPoint(m_humanoidTransform, child->m_initialCenter);
        if (vector_ops::PerfectlyEqual(moved, child->FdCenter->Value()))
            continue;
        // Set directly: no route or handler runs for the value itself.
        child->FdCenter->SetValue(moved);
        if (child->FdCenter->Exposed() && child->Scene()) {
            TSFVec3f sent(nullptr, child->FdCenter->Name(), moved);
            child->FdCenter->EventOut()->Send(sent, child->Scene()->CurrentTime());
        }
        if (TX3DEventsEngine* scene = Scene())
            scene->VisibleChangeHere();
    }
}

void THAnimJointNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractX3DGroupingNode::ParseAfter(reader);
    m_initialCenter = FdCenter->Value();
}

THAnimSegmentNode::THAnimSegmentNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_THAnimSegmentNode);
}

void THAnimSegmentNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    FdChildren->EnumerateValidChildren(handler);
}

void THAnimSegmentNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TransformState(state, {0, 0, 0}, FdRotation->Value(), FdScale->Value(), {0, 0, 0, 0}, FdTranslation->Value());
}

THAnimSiteNode::THAnimSiteNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_THAnimSiteNode);
}

void THAnimSiteNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGroupingNode::EnumerateActiveChildren(handler);
    FdChildren->EnumerateValidChildren(handler);
}

void THAnimSiteNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TransformState(state, FdCenter->Value(), FdRotation->Value(), FdScale->Value(), FdScaleOrientation->Value(),
                   FdTranslation->Value());
}

THAnimDisplacerNode::THAnimDisplacerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractGeometricPropertyNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_THAnimDisplacerNode);
    DefaultContainerField = "displacers";
}
