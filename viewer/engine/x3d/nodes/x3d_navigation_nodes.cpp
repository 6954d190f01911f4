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
#include <limits>
#include <numbers>

namespace {

constexpr TX3DFieldDescriptor AbstractViewpointNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractViewpointNode)};

constexpr TX3DFieldDescriptor AbstractX3DViewpointNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractX3DViewpointNode)};

constexpr TX3DFieldDescriptor ViewpointNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TViewpointNode)};

constexpr TX3DFieldDescriptor OrthoViewpointNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TOrthoViewpointNode)};

constexpr TX3DNodeClass ViewpointGroupChildrenClasses[] = {&TAbstractX3DViewpointNode::ClassInfo,
                                                           &TViewpointGroupNode::ClassInfo};

constexpr TX3DFieldDescriptor ViewpointGroupNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TViewpointGroupNode)};

constexpr TX3DFieldDescriptor NavigationInfoNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TNavigationInfoNode)};

constexpr TX3DFieldDescriptor BillboardNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TBillboardNode)};

constexpr TX3DFieldDescriptor CollisionNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCollisionNode)};

constexpr TX3DFieldDescriptor AbstractLODNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractLODNode)};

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

X3D_ABSTRACT_CLASS(TAbstractViewpointNode, TAbstractBindableNode, .TransformationChange = tcViewpoint,
                   .Fields = AbstractViewpointNodeFields);
X3D_ABSTRACT_CLASS(TAbstractX3DViewpointNode, TAbstractViewpointNode, .Fields = AbstractX3DViewpointNodeFields);
X3D_COMPONENT_CLASS(TViewpointNode, TAbstractX3DViewpointNode, "Viewpoint", ViewpointNodeFields, UrnsVrml97AndX3D);

X3D_COMPONENT_CLASS(TOrthoViewpointNode, TAbstractX3DViewpointNode, "OrthoViewpoint", OrthoViewpointNodeFields,
                    UrnsX3D);
X3D_CONCRETE_CLASS(TViewpointGroupNode, TAbstractChildNode, "ViewpointGroup", .UrnPrefixes = UrnsX3D,
                   .TransformationChange = tcNone, .Fields = ViewpointGroupNodeFields);
X3D_CONCRETE_CLASS(TNavigationInfoNode, TAbstractBindableNode, "NavigationInfo", .UrnPrefixes = UrnsVrml97AndX3D,
                   .TransformationChange = tcNone, .Fields = NavigationInfoNodeFields);
X3D_CONCRETE_CLASS(TBillboardNode, TAbstractX3DGroupingNode, "Billboard", .UrnPrefixes = UrnsVrml97AndX3D,
                   .TransformationChange = tcTransform, .Fields = BillboardNodeFields);
X3D_CONCRETE_CLASS(TCollisionNode, TAbstractX3DGroupingNode, "Collision", .UrnPrefixes = UrnsVrml97AndX3D,
                   .TransformationChange = tcNone, .Fields = CollisionNodeFields);
X3D_ABSTRACT_CLASS(TAbstractLODNode, TAbstractX3DGroupingNode, .TypeName = "LOD", .TransformationChange = tcLod,
                   .Fields = AbstractLODNodeFields);
X3D_CONCRETE_CLASS(TLODNode_2, TAbstractLODNode, "LOD", .IsForVersionProc = &X3DVersionVrml97,
                   .UrnPrefixes = UrnsVrml97);
X3D_CONCRETE_CLASS(TLODNode, TAbstractLODNode, "LOD", .IsForVersionProc = &X3DVersionX3D, .UrnPrefixes = UrnsX3D);

void RegisterNavigationNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBillboardNode::ClassInfo, &TCollisionNode::ClassInfo, &TLODNode_2::ClassInfo,
                                 &TLODNode::ClassInfo, &TNavigationInfoNode::ClassInfo, &TOrthoViewpointNode::ClassInfo,
                                 &TViewpointNode::ClassInfo, &TViewpointGroupNode::ClassInfo});
}

TAbstractViewpointNode::TAbstractViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractBindableNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractViewpointNode);
    RouteSetBindTo(&TX3DEventsEngine::ViewpointStack, false);
}

std::string TAbstractViewpointNode::DisplayDescription() const
{
    if (!FdDescription->Value().empty())
        return FdDescription->Value();
    if (!NodeName.empty())
        return NodeName;
    return NodeTypeName();
}

TAbstractX3DViewpointNode::TAbstractX3DViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractX3DViewpointNode);
    DefaultContainerField = "children";
}

namespace {

// An angle outside (0, pi) becomes the nearest inside it, with a warning,
// whether the file gave it or an event.
void MendFieldOfView(TSFFloat& fieldOfView)
{
    const float given = fieldOfView.Value();
    if (given > 0 && given < std::numbers::pi)
        return;
    // The nearest angles inside the open range; not a number gets the default.
    const float below = std::nextafter(static_cast<float>(std::numbers::pi), 0.0f);
    const float legal = std::isnan(given) ? static_cast<float>(std::numbers::pi / 4)
        : given <= 0                      ? std::numeric_limits<float>::min()
                                          : below;
    OnWarning(wtMajor, "VRML/X3D",
              Format("Viewpoint.fieldOfView %g is outside (0, pi), %g is used instead", {given, legal}));
    fieldOfView.SetValue(legal);
}

// After the field took the event's value.
void MendFieldOfViewReceived(void* field, TX3DEvent*, const TX3DField&, const TX3DTime&)
{
    MendFieldOfView(*static_cast<TSFFloat*>(field));
}

}  // namespace

TViewpointNode::TViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TViewpointNode);
    FdFieldOfView->EventIn()->OnReceive().Add({&MendFieldOfViewReceived, FdFieldOfView});
    DefaultContainerField = "children";
}

TVector3Single TAbstractViewpointNode::VectorOrDefault(const TMFVec3f& field, const TVector3Single& defaultVector,
                                                       const char* fieldName, bool& warningDone)
{
    if (field.Count() > 0) {
        const TVector3Single& item = field.Item(0);
        if (!IsZeroVector(item))
            return item;
        if (!warningDone) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("Viewpoint \"%s\" must not be zero, assuming defaults", {std::string(fieldName)}));
            warningDone = true;
        }
    }
    // A zero axis is no rotation; warned about once, as an animated one comes at every frame.
    if (IsZeroVector(FdOrientation->Axis())) {
        if (!m_orientationWarningDone) {
            OnWarning(
                wtMajor, "VRML/X3D",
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
    if (IsZeroVector(gravityUp))
        gravityUp = {0, 1, 0};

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

TMatrix4Single TAbstractX3DViewpointNode::ProjectionMatrix()
{
    return IdentityMatrix4Single;
}

TMatrix4Single TAbstractX3DViewpointNode::GetProjectorMatrix()
{
    return ProjectionMatrix() * GetViewMatrix();
}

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
        if (other <= pi)
            return angle;
        return ViewAngleRadForAspect(static_cast<float>(pi), thisToOtherSizeRatio);
    }
    const float result = ViewAngleRadForAspect(angle, thisToOtherSizeRatio);
    return result > pi ? static_cast<float>(pi) : result;
}

void TViewpointNode::ParseAfter(TX3DReaderNames& reader)
{
    TAbstractX3DViewpointNode::ParseAfter(reader);
    MendFieldOfView(*FdFieldOfView);
}

TOrthoViewpointNode::TOrthoViewpointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DViewpointNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TOrthoViewpointNode);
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
    if (!(aspect > 0 && std::isfinite(aspect)))
        return;
    float& minX = fieldOfView[0];
    float& minY = fieldOfView[1];
    float& maxX = fieldOfView[2];
    float& maxY = fieldOfView[3];
    if (FloatsEqual(minX, maxX) || FloatsEqual(minY, maxY)) {
        if (Log())
            WritelnLog("OrthoViewpoint", "OrthoViewpoint.fieldOfView extent (max-min) is zero");
        return;
    }
    // An inverted extent makes the ratio negative, which would flip the
    // other extent: leave both, as for an inverted extent being scaled.
    if (maxX - minX < 0 || maxY - minY < 0) {
        if (Log())
            WritelnLog("OrthoViewpoint", "OrthoViewpoint.fieldOfView max extent smaller than min extent");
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TViewpointGroupNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TNavigationInfoNode);
    DefaultContainerField = "children";
    RouteSetBindTo(&TX3DEventsEngine::NavigationInfoStack, false);
}

TBillboardNode::TBillboardNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TBillboardNode);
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
    if (!m_cameraKnown)
        return;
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
        if (IsZeroVector(zOnPlane) || IsZeroVector(pOnPlane))
            return;
        float angle = AngleRadBetweenVectors(zOnPlane, pOnPlane);
        if (PointsDistanceSqr(RotatePointAroundAxisRad(-angle, zOnPlane, axis), pOnPlane)
            < PointsDistanceSqr(RotatePointAroundAxisRad(angle, zOnPlane, axis), pOnPlane))
            angle = -angle;
        RotationMatricesRad(angle, axis, m, inverse);
    }
    state.Transform = state.Transform * m;
    state.InvertedTransform = inverse * state.InvertedTransform;
}

TCollisionNode::TCollisionNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCollisionNode);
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
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractLODNode);
    DefaultContainerField = "children";
}

void TAbstractLODNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    if (FdChildren->Count() > 0)
        if (TX3DNode* first = FdChildren->GetItem(0))
            handler(this, first);
}

TLODNode_2::TLODNode_2(const std::string& nodeName, const std::string& baseUrl) : TAbstractLODNode(nodeName, baseUrl)
{
    FdChildren->AddAlternativeName("level", 2);
    EventLevel_changed->AddAlternativeName("levelIndex_changed", 2);
}
