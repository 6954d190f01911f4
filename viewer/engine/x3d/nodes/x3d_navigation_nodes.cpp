#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/rays_window.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

constexpr TX3DFieldDescriptor AbstractViewpointNodeFields[] = {
    {.Name = "orientation",
     .Type = &TSFRotation::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 0 1 0",
     .Flags = {chViewpointPose}},
    {.Name = "direction", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chViewpointPose}},
    {.Name = "up", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput, .Flags = {chViewpointPose}},
    {.Name = "gravityUp",
     .Type = &TSFVec3f::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 1 0",
     .Flags = {chViewpointPose}},
    {.Name = "cameraMatrix", .Type = &TSFMatrix4f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraInverseMatrix", .Type = &TSFMatrix4f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraRotationMatrix", .Type = &TSFMatrix3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraRotationInverseMatrix", .Type = &TSFMatrix3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "cameraMatrixSendAlsoOnOffscreenRendering",
     .Type = &TSFBool::ClassInfo,
     .Access = atInputOutput,
     .Default = "FALSE"},
    {.Name = "description", .Type = &TSFString::ClassInfo, .Access = atInputOutput},
};

constexpr TX3DFieldDescriptor AbstractX3DViewpointNodeFields[] = {
    {.Name = "centerOfRotation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    {.Name = "jump", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE"},
    {.Name = "retainUserOffsets", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
};

constexpr TX3DFieldDescriptor ViewpointNodeFields[] = {
    // Pi / 4, rounded to single precision when read.
    {.Name = "fieldOfView",
     .Type = &TSFFloat::ClassInfo,
     .Access = atInputOutput,
     .Default = "0.78539816339744831",
     .Flags = {chViewpointLens}},
    {.Name = "position",
     .Type = &TSFVec3f::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 0 10",
     .Flags = {chViewpointPose}},
};


constexpr TX3DFieldDescriptor OrthoViewpointNodeFields[] = {
    {.Name = "fieldOfView",
     .Type = &TMFFloat::ClassInfo,
     .Access = atInputOutput,
     .Default = "[-1 -1 1 1]",
     .Flags = {chViewpointLens}},
    {.Name = "position",
     .Type = &TSFVec3f::ClassInfo,
     .Access = atInputOutput,
     .Default = "0 0 10",
     .Flags = {chViewpointPose}},
};

constexpr TX3DNodeClass ViewpointGroupChildrenClasses[] = {&TAbstractX3DViewpointNode::ClassInfo,
                                                           &TViewpointGroupNode::ClassInfo};

constexpr TX3DFieldDescriptor ViewpointGroupNodeFields[] = {
    {.Name = "center", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
    {.Name = "children",
     .Type = &TMFNode::ClassInfo,
     .Access = atInputOutput,
     .AllowedClasses = ViewpointGroupChildrenClasses},
    {.Name = "description", .Type = &TSFString::ClassInfo, .Access = atInputOutput},
    {.Name = "displayed", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "TRUE"},
    {.Name = "retainUserOffsets", .Type = &TSFBool::ClassInfo, .Access = atInputOutput, .Default = "FALSE"},
    {.Name = "size", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0"},
};

constexpr TX3DFieldDescriptor NavigationInfoNodeFields[] = {
    {.Name = "avatarSize",
     .Type = &TMFFloat::ClassInfo,
     .Access = atInputOutput,
     .Default = "[0.25 1.6 0.75]",
     .Flags = {chNavigationValues}},
    {.Name = "headlight",
     .Type = &TSFBool::ClassInfo,
     .Access = atInputOutput,
     .Default = "TRUE",
     .Flags = {chHeadLightSwitch}},
    {.Name = "speed", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "1", .Flags = {chNavigationValues}},
    {.Name = "transitionTime", .Type = &TSFTime::ClassInfo, .Access = atInputOutput, .Default = "1"},
    {.Name = "transitionType", .Type = &TMFString::ClassInfo, .Access = atInputOutput, .Default = "[\"LINEAR\"]"},
    {.Name = "type",
     .Type = &TMFString::ClassInfo,
     .Access = atInputOutput,
     .Default = "[\"EXAMINE\", \"ANY\"]",
     .Flags = {chNavigationValues}},
    {.Name = "visibilityLimit", .Type = &TSFFloat::ClassInfo, .Access = atInputOutput, .Default = "0"},
    {.Name = "transitionComplete", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor BillboardNodeFields[] = {
    {.Name = "axisOfRotation", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 1 0"},
};

constexpr TX3DFieldDescriptor CollisionNodeFields[] = {
    {.Name = "enabled",
     .Type = &TSFBool::ClassInfo,
     .Access = atInputOutput,
     .Default = "TRUE",
     .Flags = {chSceneStructure},
     .AlternativeName = "collide",
     .AlternativeNameMajor = 2},
    {.Name = "collideTime", .Type = &TSFTime::ClassInfo, .Access = atOutputOnly},
    {.Name = "isActive", .Type = &TSFBool::ClassInfo, .Access = atOutputOnly},
    {.Name = "proxy",
     .Type = &TSFNode::ClassInfo,
     .Access = atInitializeOnly,
     .Flags = {chSceneStructure},
     .AllowedInterface = &X3DInterfaceId<IX3DChildNode>},
};

constexpr TX3DFieldDescriptor AbstractLODNodeFields[] = {
    {.Name = "center", .Type = &TSFVec3f::ClassInfo, .Access = atInitializeOnly, .Default = "0 0 0", .Flags = {chRedrawOnly}},
    {.Name = "range", .Type = &TMFFloat::ClassInfo, .Access = atInitializeOnly, .Flags = {chRedrawOnly}},
    {.Name = "forceTransitions", .Type = &TSFBool::ClassInfo, .Access = atInitializeOnly, .Default = "FALSE"},
    {.Name = "level_changed", .Type = &TSFInt32::ClassInfo, .Access = atOutputOnly},
};

// Raises the counter for the enumeration and lowers it again whatever happens.
void EnumerateWithCounterRaised(std::int32_t& counter, const std::function<void()>& enumerate)
{
    ++counter;
    try {
        enumerate();
    } catch (...) {
        --counter;
        throw;
    }
    --counter;
}

// Min and max (not inverted) scaled by s about their middle.
void ScaleExtent(float s, float& min, float& max)
{
    const float middle = (min + max) / 2;
    const float size = max - min;
    min = middle - size * s / 2;
    max = middle + size * s / 2;
}

// The point of the plane through the origin with the normal closest to v.
TVector3Single PointOnPlaneClosestTo(const TVector3Single& normal, const TVector3Single& v)
{
    return v - normal * (VectorDotProduct(normal, v) / VectorLenSqr(normal));
}

}  // namespace

constinit const TX3DNodeClassInfo TAbstractViewpointNode::ClassInfo = {
    .ClassName = "TAbstractViewpointNode",
    .Parent = &TAbstractBindableNode::ClassInfo,
    .TransformationChange = tcViewpoint,
    .Fields = AbstractViewpointNodeFields};
constinit const TX3DNodeClassInfo TAbstractX3DViewpointNode::ClassInfo = {
    .ClassName = "TAbstractX3DViewpointNode",
    .Parent = &TAbstractViewpointNode::ClassInfo,
    .Fields = AbstractX3DViewpointNodeFields};
X3D_COMPONENT_CLASS(TViewpointNode, TAbstractX3DViewpointNode, "Viewpoint", ViewpointNodeFields, UrnsVrml97AndX3D);

X3D_COMPONENT_CLASS(TOrthoViewpointNode, TAbstractX3DViewpointNode, "OrthoViewpoint", OrthoViewpointNodeFields,
                    UrnsX3D);
constinit const TX3DNodeClassInfo TViewpointGroupNode::ClassInfo = {.ClassName = "TViewpointGroupNode",
                                                                     .Parent = &TAbstractChildNode::ClassInfo,
                                                                     .TypeName = "ViewpointGroup",
                                                                     .CreateProc = &X3DNewNode<TViewpointGroupNode>,
                                                                     .UrnPrefixes = UrnsX3D,
                                                                     .TransformationChange = tcNone,
                                                                     .Fields = ViewpointGroupNodeFields};
constinit const TX3DNodeClassInfo TNavigationInfoNode::ClassInfo = {.ClassName = "TNavigationInfoNode",
                                                                     .Parent = &TAbstractBindableNode::ClassInfo,
                                                                     .TypeName = "NavigationInfo",
                                                                     .CreateProc = &X3DNewNode<TNavigationInfoNode>,
                                                                     .UrnPrefixes = UrnsVrml97AndX3D,
                                                                     .TransformationChange = tcNone,
                                                                     .Fields = NavigationInfoNodeFields};
constinit const TX3DNodeClassInfo TBillboardNode::ClassInfo = {.ClassName = "TBillboardNode",
                                                                .Parent = &TAbstractX3DGroupingNode::ClassInfo,
                                                                .TypeName = "Billboard",
                                                                .CreateProc = &X3DNewNode<TBillboardNode>,
                                                                .UrnPrefixes = UrnsVrml97AndX3D,
                                                                .TransformationChange = tcTransform,
                                                                .Fields = BillboardNodeFields};
constinit const TX3DNodeClassInfo TCollisionNode::ClassInfo = {.ClassName = "TCollisionNode",
                                                                .Parent = &TAbstractX3DGroupingNode::ClassInfo,
                                                                .TypeName = "Collision",
                                                                .CreateProc = &X3DNewNode<TCollisionNode>,
                                                                .UrnPrefixes = UrnsVrml97AndX3D,
                                                                .TransformationChange = tcNone,
                                                                .Fields = CollisionNodeFields};
constinit const TX3DNodeClassInfo TAbstractLODNode::ClassInfo = {.ClassName = "TAbstractLODNode",
                                                                  .Parent = &TAbstractX3DGroupingNode::ClassInfo,
                                                                  .TypeName = "LOD",
                                                                  .TransformationChange = tcLod,
                                                                  .Fields = AbstractLODNodeFields};
constinit const TX3DNodeClassInfo TLODNode_2::ClassInfo = {.ClassName = "TLODNode_2",
                                                            .Parent = &TAbstractLODNode::ClassInfo,
                                                            .TypeName = "LOD",
                                                            .CreateProc = &X3DNewNode<TLODNode_2>,
                                                            .IsForVersionProc = &X3DVersionVrml97,
                                                            .UrnPrefixes = UrnsVrml97};
constinit const TX3DNodeClassInfo TLODNode::ClassInfo = {.ClassName = "TLODNode",
                                                          .Parent = &TAbstractLODNode::ClassInfo,
                                                          .TypeName = "LOD",
                                                          .CreateProc = &X3DNewNode<TLODNode>,
                                                          .IsForVersionProc = &X3DVersionX3D,
                                                          .UrnPrefixes = UrnsX3D};

void RegisterNavigationNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBillboardNode::ClassInfo, &TCollisionNode::ClassInfo, &TLODNode_2::ClassInfo,
                                 &TLODNode::ClassInfo, &TNavigationInfoNode::ClassInfo,
                                 &TOrthoViewpointNode::ClassInfo, &TViewpointNode::ClassInfo,
                                 &TViewpointGroupNode::ClassInfo});
}

TAbstractViewpointNode::TAbstractViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBindableNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdOrientation, FdDirection, FdUp, FdGravityUp, EventCameraMatrix,
                      EventCameraInverseMatrix, EventCameraRotationMatrix, EventCameraRotationInverseMatrix,
                      FdCameraMatrixSendAlsoOnOffscreenRendering, FdDescription);
    RouteSetBindTo(&TX3DEventsEngine::ViewpointStack, false);
}

std::string TAbstractViewpointNode::DisplayDescription() const
{
    if (!FdDescription->Value().empty()) return FdDescription->Value();
    if (!NodeName.empty()) return NodeName;
    return NodeTypeName();
}

TAbstractX3DViewpointNode::TAbstractX3DViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdCenterOfRotation, FdJump, FdRetainUserOffsets);
    DefaultContainerField = "children";
}

TViewpointNode::TViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdFieldOfView, FdPosition);
    DefaultContainerField = "children";
}

TVector3Single TAbstractViewpointNode::VectorOrDefault(const TMFVec3f& field, const TVector3Single& defaultVector,
                                                       const char* fieldName, bool& warningDone)
{
    if (field.Count() > 0) {
        const TVector3Single& item = field.Item(0);
        if (!IsZeroVector(item)) return item;
        if (!warningDone) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("Viewpoint \"%s\" must not be zero, assuming defaults", {std::string(fieldName)}));
            warningDone = true;
        }
    }
    // A zero axis is no rotation; warned about once, as an animated one comes at every frame.
    if (IsZeroVector(FdOrientation->Axis())) {
        if (!m_orientationWarningDone) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("SFRotation field (%s) specifies rotation around zero vector", {FdOrientation->NiceName()}));
            m_orientationWarningDone = true;
        }
        return defaultVector;
    }
    return FdOrientation->RotatedPoint(defaultVector);
}

void TAbstractViewpointNode::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                                     TVector3Single& gravityUp)
{
    position = PositionField()->Value();
    direction = VectorOrDefault(*FdDirection, {0, 0, -1}, "direction", m_directionWarningDone);
    up = VectorOrDefault(*FdUp, {0, 1, 0}, "up", m_upWarningDone);
    gravityUp = FdGravityUp->Value();
    if (IsZeroVector(gravityUp)) gravityUp = {0, 1, 0};

    position = MatrixMultPoint(Transform, position);
    direction = Normalized(MatrixMultDirection(Transform, direction));
    up = Normalized(MatrixMultDirection(Transform, up));
    gravityUp = Normalized(MatrixMultDirection(Transform, gravityUp));
}

TMatrix4Single TAbstractViewpointNode::GetViewMatrix()
{
    TVector3Single position, direction, up, gravityUp;
    GetView(position, direction, up, gravityUp);
    return LookDirMatrix(position, direction, up);
}

TMatrix4Single TAbstractX3DViewpointNode::ProjectionMatrix() { return IdentityMatrix4Single; }

TMatrix4Single TAbstractX3DViewpointNode::GetProjectorMatrix() { return ProjectionMatrix() * GetViewMatrix(); }

TMatrix4Single TViewpointNode::ProjectionMatrix()
{
    return PerspectiveProjMatrixRad(FdFieldOfView->Value(), 1, 1, 100);
}

float TViewpointNode::AngleOfView(float fieldOfView, float thisToOtherSizeRatio)
{
    constexpr double pi = std::numbers::pi;
    const float angle = std::clamp(fieldOfView, 0.01f, static_cast<float>(pi - 0.01));
    if (thisToOtherSizeRatio < 1) {
        // This is the smaller dimension: the field of view spans it unless
        // the other would then span more than half a turn.
        const float other = ViewAngleRadForAspect(angle, 1 / thisToOtherSizeRatio);
        if (other <= pi) return angle;
        return ViewAngleRadForAspect(static_cast<float>(pi), thisToOtherSizeRatio);
    }
    const float result = ViewAngleRadForAspect(angle, thisToOtherSizeRatio);
    return result > pi ? static_cast<float>(pi) : result;
}

TOrthoViewpointNode::TOrthoViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdFieldOfView, FdPosition);
    DefaultContainerField = "children";
}

TMatrix4Single TOrthoViewpointNode::ProjectionMatrix()
{
    constexpr float defaults[4] = {-1, -1, 1, 1};
    float extent[4];
    for (std::int32_t i = 0; i < 4; ++i)
        extent[i] = i < FdFieldOfView->Count() ? FdFieldOfView->Item(i) : defaults[i];
    return OrthoProjMatrix(extent[0], extent[2], extent[1], extent[3], 1, 100);
}

void TOrthoViewpointNode::AdjustFieldOfViewToAspect(float aspect, TVector4Single& fieldOfView)
{
    // A window without height gives no aspect to adjust to.
    if (!(aspect > 0 && std::isfinite(aspect))) return;
    float& minX = fieldOfView[0];
    float& minY = fieldOfView[1];
    float& maxX = fieldOfView[2];
    float& maxY = fieldOfView[3];
    if (FloatsEqual(minX, maxX) || FloatsEqual(minY, maxY)) {
        if (Log()) WritelnLog("OrthoViewpoint", "OrthoViewpoint.fieldOfView extent (max-min) is zero");
        return;
    }
    // An inverted extent makes the ratio negative, which would flip the
    // other extent: leave both, as for an inverted extent being scaled.
    if (maxX - minX < 0 || maxY - minY < 0) {
        if (Log()) WritelnLog("OrthoViewpoint", "OrthoViewpoint.fieldOfView max extent smaller than min extent");
        return;
    }
    const float fovAspect = (maxX - minX) / (maxY - minY);
    if (fovAspect > aspect)
        ScaleExtent(fovAspect / aspect, minY, maxY);
    else if (fovAspect < aspect)
        ScaleExtent(aspect / fovAspect, minX, maxX);
}

TViewpointGroupNode::TViewpointGroupNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdCenter, FdChildren, FdDescription, FdDisplayed, FdRetainUserOffsets, FdSize);
    DefaultContainerField = "children";
}

void TViewpointGroupNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractChildNode::EnumerateActiveChildren(handler);
    FdChildren->EnumerateValidChildren(handler);
}

TNavigationInfoNode::TNavigationInfoNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBindableNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdAvatarSize, FdHeadlight, FdSpeed, FdTransitionTime, FdTransitionType, FdType,
                      FdVisibilityLimit, EventTransitionComplete);
    DefaultContainerField = "children";
    RouteSetBindTo(&TX3DEventsEngine::NavigationInfoStack, false);
}

TBillboardNode::TBillboardNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdAxisOfRotation);
    DefaultContainerField = "children";
}

void TBillboardNode::CameraChanged(const TVector3Single& position, const TVector3Single& direction,
                                   const TVector3Single& up)
{
    m_cameraPosition = position;
    m_cameraDirection = direction;
    m_cameraUp = up;
    m_cameraKnown = true;
}

void TBillboardNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    EnumerateItems(this, *FdChildren, handler);
}

void TBillboardNode::ApplyTransformation(TX3DGraphTraverseState& state)
{
    TAbstractX3DGroupingNode::ApplyTransformation(state);
    if (!m_cameraKnown) return;
    const TVector3Single axis = FdAxisOfRotation->Value();
    constexpr TVector3Single zero{};
    TMatrix4Single m, inverse;
    if (std::memcmp(&axis, &zero, sizeof(axis)) == 0) {
        const TVector3Single d = MatrixMultDirection(state.InvertedTransform, m_cameraDirection);
        const TVector3Single u = MatrixMultDirection(state.InvertedTransform, m_cameraUp);
        const TVector3Single side = VectorProduct(d, u);
        m = TransformToCoordsMatrix(zero, side, u, -d);
        inverse = TransformFromCoordsMatrix(zero, side, u, -d);
    } else {
        const TVector3Single p = MatrixMultPoint(state.InvertedTransform, m_cameraPosition);
        const TVector3Single zOnPlane = PointOnPlaneClosestTo(axis, {0, 0, 1});
        const TVector3Single pOnPlane = PointOnPlaneClosestTo(axis, p);
        // The camera on the axis, or the axis along z: no direction to turn to.
        if (IsZeroVector(zOnPlane) || IsZeroVector(pOnPlane)) return;
        float angle = AngleRadBetweenVectors(zOnPlane, pOnPlane);
        if (PointsDistanceSqr(RotatePointAroundAxisRad(-angle, zOnPlane, axis), pOnPlane) <
            PointsDistanceSqr(RotatePointAroundAxisRad(angle, zOnPlane, axis), pOnPlane))
            angle = -angle;
        RotationMatricesRad(angle, axis, m, inverse);
    }
    state.Transform = state.Transform * m;
    state.InvertedTransform = inverse * state.InvertedTransform;
}

TCollisionNode::TCollisionNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdEnabled, EventCollideTime, EventIsActive, FdProxy);
    DefaultContainerField = "children";
}

void TCollisionNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    FdProxy->EnumerateValidChild(handler);
    EnumerateItems(this, *FdChildren, handler);
}

void TCollisionNode::EnumerateActiveChildrenForTraverse(const TX3DNodeChildHandler& handler,
                                                        TX3DGraphTraverseStateStack& stateStack)
{
    TX3DGraphTraverseState& state = *stateStack.Top();
    const auto children = [&] { EnumerateItems(this, *FdChildren, handler); };
    if (!FdEnabled->Value()) {
        EnumerateWithCounterRaised(state.InsideIgnoreCollision, children);
    } else if (FdProxy->Value()) {
        EnumerateWithCounterRaised(state.InsideInvisible, [&] { FdProxy->EnumerateValidChild(handler); });
        EnumerateWithCounterRaised(state.InsideIgnoreCollision, children);
    } else {
        children();
    }
}

TAbstractLODNode::TAbstractLODNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdCenter, FdRange, FdForceTransitions, EventLevel_changed);
    DefaultContainerField = "children";
}

void TAbstractLODNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    if (FdChildren->Count() > 0)
        if (TX3DNode* first = FdChildren->GetItem(0)) handler(this, first);
}

TLODNode_2::TLODNode_2(const std::string& nodeName, const std::string& baseUrl) : TAbstractLODNode(nodeName, baseUrl)
{
    FdChildren->AddAlternativeName("level", 2);
    EventLevel_changed->AddAlternativeName("levelIndex_changed", 2);
}
