#include "viewer/engine/x3d/nodes/x3d_pointing_device_sensor_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/quaternions.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TX3DFieldDescriptor AbstractPointingDeviceSensorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TAbstractPointingDeviceSensorNode)};

constexpr TX3DFieldDescriptor AbstractDragSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractDragSensorNode)};

constexpr TX3DFieldDescriptor AbstractTouchSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TAbstractTouchSensorNode)};

constexpr TX3DFieldDescriptor CylinderSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCylinderSensorNode)};

constexpr TX3DFieldDescriptor PlaneSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPlaneSensorNode)};

constexpr TX3DFieldDescriptor SphereSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TSphereSensorNode)};

constexpr TX3DFieldDescriptor TouchSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTouchSensorNode)};

constexpr const char* DragSensorLog = "Drag sensor";

void LogPointsNotTransformed()
{
    WritelnLog(DragSensorLog, "Sensor transformation matrix^-1 cannot transform points.");
}

bool AllFinite(const TVector3Single& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The drag point in the sensor's coordinates; false (logged) when the
// inverse sends it to infinity or gives no finite point.
bool LocalPoint(const TMatrix4Single& inverse, const TVector3Single& world, TVector3Single& local)
{
    try {
        local = MatrixMultPoint(inverse, world);
    } catch (const ETransformedResultInvalid&) {
        LogPointsNotTransformed();
        return false;
    }
    return AllFinite(local);
}

// T := T M and Tinv := Minv Tinv for the rotation of axisRotation (nothing
// for the angle 0, nor for a zero axis, which names no rotation).
void ApplyAxisRotation(const TVector4Single& axisRotation, TMatrix4Single& transform, TMatrix4Single& inverse)
{
    const TVector3Single axis{axisRotation[0], axisRotation[1], axisRotation[2]};
    if (axisRotation[3] == 0 || IsZeroVector(axis))
        return;
    TMatrix4Single m, mInverse;
    RotationMatricesRad(axisRotation[3], Normalized(axis), m, mInverse);
    transform = transform * m;
    inverse = mInverse * inverse;
}

// The ray meets the surface only along a usable direction: a zero direction
// (or one with no part across a cylinder's axis) meets nothing.
bool RayUsable(const TVector3Single& rayDirection)
{
    return !IsZeroVector(rayDirection) && AllFinite(rayDirection);
}

}  // namespace

#define X3D_POINTING_SENSOR_CLASS(Class, ParentClass, Type, FieldsTable)                                               \
    X3D_COMPONENT_CLASS(Class, ParentClass, Type, FieldsTable, UrnsVrml97AndX3D)

X3D_ABSTRACT_CLASS(TAbstractPointingDeviceSensorNode, TAbstractSensorNode,
                   .Fields = AbstractPointingDeviceSensorNodeFields);
X3D_ABSTRACT_CLASS(TAbstractDragSensorNode, TAbstractPointingDeviceSensorNode, .Fields = AbstractDragSensorNodeFields);
X3D_ABSTRACT_CLASS(TAbstractTouchSensorNode, TAbstractPointingDeviceSensorNode,
                   .Fields = AbstractTouchSensorNodeFields);
X3D_POINTING_SENSOR_CLASS(TCylinderSensorNode, TAbstractDragSensorNode, "CylinderSensor", CylinderSensorNodeFields);
X3D_POINTING_SENSOR_CLASS(TPlaneSensorNode, TAbstractDragSensorNode, "PlaneSensor", PlaneSensorNodeFields);
X3D_POINTING_SENSOR_CLASS(TSphereSensorNode, TAbstractDragSensorNode, "SphereSensor", SphereSensorNodeFields);
X3D_POINTING_SENSOR_CLASS(TTouchSensorNode, TAbstractTouchSensorNode, "TouchSensor", TouchSensorNodeFields);

#undef X3D_POINTING_SENSOR_CLASS

void RegisterPointingDeviceSensorNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TCylinderSensorNode::ClassInfo, &TPlaneSensorNode::ClassInfo,
                                 &TSphereSensorNode::ClassInfo, &TTouchSensorNode::ClassInfo});
}

// ---------------------------------------------------------------------------
// Abstract bases

TAbstractPointingDeviceSensorNode::TAbstractPointingDeviceSensorNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractPointingDeviceSensorNode);
}

void TAbstractPointingDeviceSensorNode::Activate(const TX3DTime& time, const TMatrix4Single&, const TVector3Single&,
                                                 const TMatrix4Single&)
{
    EventIsActive->Send(true, time);
}

void TAbstractPointingDeviceSensorNode::Deactivate(const TX3DTime& time)
{
    EventIsActive->Send(false, time);
}

TAbstractDragSensorNode::TAbstractDragSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPointingDeviceSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractDragSensorNode);
    // Disabled while dragged: the scene deactivates the sensor.
    FdEnabled->SetChangeFlags(FdEnabled->ChangeFlags() + TX3DChanges{chDragSensorSwitch});
}

TAbstractTouchSensorNode::TAbstractTouchSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPointingDeviceSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractTouchSensorNode);
}

// ---------------------------------------------------------------------------
// CylinderSensor

TCylinderSensorNode::TCylinderSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDragSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCylinderSensorNode);
    DefaultContainerField = "children";
}

void TCylinderSensorNode::Activate(const TX3DTime& time, const TMatrix4Single& transform,
                                   const TVector3Single& hitPoint, const TMatrix4Single& inverseTransform)
{
    TAbstractDragSensorNode::Activate(time, transform, hitPoint, inverseTransform);
    m_hasRotation = false;
    m_canDrag = false;
    TMatrix4Single t = transform;
    m_inverseTransform = inverseTransform;
    ApplyAxisRotation(FdAxisRotation->Value(), t, m_inverseTransform);
    try {
        m_startPoint = MatrixMultPoint(m_inverseTransform, hitPoint);
        // Pressed at the local origin there is no angle to +y: the disk, whose
        // first drag point then gives the start direction.
        m_diskMode =
            IsZeroVector(m_startPoint) || AngleRadBetweenVectors(m_startPoint, {0, 1, 0}) < FdDiskAngle->Value();
        m_startPoint[1] = 0;
        if (m_diskMode) {
            const TVector3Single normal = MatrixMultDirection(t, {0, 1, 0});
            if (IsZeroVector(normal) || !AllFinite(normal))
                return;
            m_diskPlane = {normal[0], normal[1], normal[2], -VectorDotProduct(normal, hitPoint)};
        } else {
            m_axisPoint = MatrixMultPoint(t, {0, 0, 0});
            m_axisDirection = MatrixMultDirection(t, {0, 1, 0});
            if (IsZeroVector(m_axisDirection) || !AllFinite(m_axisDirection) || !AllFinite(m_axisPoint))
                return;
            m_radius = std::sqrt(PointToLineDistanceSqr(hitPoint, m_axisPoint, m_axisDirection));
        }
    } catch (const ETransformedResultInvalid&) {
        LogPointsNotTransformed();
        return;
    }
    m_canDrag = AllFinite(m_startPoint);
}

void TCylinderSensorNode::Drag(const TX3DTime& time, const TVector3Single& rayOrigin,
                               const TVector3Single& rayDirection)
{
    if (!m_canDrag || !RayUsable(rayDirection))
        return;
    TVector3Single hit;
    if (m_diskMode) {
        if (!TryPlaneRayIntersection(hit, m_diskPlane, rayOrigin, rayDirection))
            return;
    } else {
        if (!TryCylinderRayIntersection(hit, m_axisPoint, m_axisDirection, m_radius, rayOrigin, rayDirection))
            return;
    }
    TVector3Single point;
    if (!LocalPoint(m_inverseTransform, hit, point))
        return;
    EventTrackPoint_changed->Send(point, time);
    point[1] = 0;
    if (IsZeroVector(m_startPoint))
        m_startPoint = point;
    // On the axis itself the pointer names no angle.
    if (IsZeroVector(point) || IsZeroVector(m_startPoint))
        return;
    float angle = RotationAngleRadAroundAxis(m_startPoint, point, {0, 1, 0}) + FdOffset->Value();
    const float minAngle = FdMinAngle->Value();
    const float maxAngle = FdMaxAngle->Value();
    if (minAngle <= maxAngle)
        angle = std::clamp(angle, minAngle, maxAngle);
    EventRotation_changed->Send({0, 1, 0, angle}, time);
    m_lastAngle = angle;
    m_hasRotation = true;
}

void TCylinderSensorNode::Deactivate(const TX3DTime& time)
{
    if (FdAutoOffset->Value() && m_hasRotation)
        FdOffset->Send(m_lastAngle);
    TAbstractDragSensorNode::Deactivate(time);
}

// ---------------------------------------------------------------------------
// PlaneSensor

TPlaneSensorNode::TPlaneSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDragSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPlaneSensorNode);
    DefaultContainerField = "children";
}

void TPlaneSensorNode::Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                                const TMatrix4Single& inverseTransform)
{
    TAbstractDragSensorNode::Activate(time, transform, hitPoint, inverseTransform);
    m_hasTranslation = false;
    m_startPoint = hitPoint;
    TMatrix4Single t = transform;
    m_inverseTransform = inverseTransform;
    ApplyAxisRotation(FdAxisRotation->Value(), t, m_inverseTransform);
    TVector3Single normal;
    try {
        normal = MatrixMultDirection(t, {0, 0, 1});
        m_xAxis = MatrixMultDirection(t, {1, 0, 0});
        m_yAxis = MatrixMultDirection(t, {0, 1, 0});
    } catch (const ETransformedResultInvalid&) {
        // A projection: the plane z = const of the world instead.
        WritelnLog(DragSensorLog, "Sensor transformation matrix cannot transform directions.");
        normal = {0, 0, 1};
        m_xAxis = {1, 0, 0};
        m_yAxis = {0, 1, 0};
        m_inverseTransform = IdentityMatrix4Single;
    }
    // A singular matrix flattens the plane: there is nothing to drag on.
    m_canDrag = !IsZeroVector(normal) && !IsZeroVector(m_xAxis) && !IsZeroVector(m_yAxis) && AllFinite(normal)
        && AllFinite(m_xAxis) && AllFinite(m_yAxis);
    if (!m_canDrag)
        return;
    m_plane = {normal[0], normal[1], normal[2], -VectorDotProduct(normal, m_startPoint)};
    m_xAxis = Normalized(m_xAxis);
    m_yAxis = Normalized(m_yAxis);
}

void TPlaneSensorNode::Drag(const TX3DTime& time, const TVector3Single& rayOrigin, const TVector3Single& rayDirection)
{
    if (!m_canDrag || !RayUsable(rayDirection))
        return;
    TVector3Single hit;
    if (!TryPlaneRayIntersection(hit, m_plane, rayOrigin, rayDirection) || !AllFinite(hit))
        return;
    // Without a local point the world one is tracked, and the drag goes on.
    TVector3Single local;
    EventTrackPoint_changed->Send(LocalPoint(m_inverseTransform, hit, local) ? local : hit, time);
    const TVector3Single d = hit - m_startPoint;
    TVector3Single translation =
        TVector3Single{VectorDotProduct(d, m_xAxis), VectorDotProduct(d, m_yAxis), 0} + FdOffset->Value();
    const TVector2Single& minPosition = FdMinPosition->Value();
    const TVector2Single& maxPosition = FdMaxPosition->Value();
    for (int i = 0; i < 2; ++i)
        if (minPosition[i] <= maxPosition[i])
            translation[i] = std::clamp(translation[i], minPosition[i], maxPosition[i]);
    EventTranslation_changed->Send(translation, time);
    m_lastTranslation = translation;
    m_hasTranslation = true;
}

void TPlaneSensorNode::Deactivate(const TX3DTime& time)
{
    if (FdAutoOffset->Value() && m_hasTranslation)
        FdOffset->Send(m_lastTranslation);
    TAbstractDragSensorNode::Deactivate(time);
}

// ---------------------------------------------------------------------------
// SphereSensor

TSphereSensorNode::TSphereSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDragSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TSphereSensorNode);
    DefaultContainerField = "children";
}

void TSphereSensorNode::Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                                 const TMatrix4Single& inverseTransform)
{
    TAbstractDragSensorNode::Activate(time, transform, hitPoint, inverseTransform);
    m_hasRotation = false;
    m_inverseTransform = inverseTransform;
    m_radius = -1;
    try {
        m_startPoint = MatrixMultPoint(m_inverseTransform, hitPoint);
        m_center = MatrixMultPoint(transform, {0, 0, 0});
    } catch (const ETransformedResultInvalid&) {
        LogPointsNotTransformed();
        return;
    }
    if (AllFinite(m_startPoint) && AllFinite(m_center))
        m_radius = PointsDistance(hitPoint, m_center);
}

void TSphereSensorNode::Drag(const TX3DTime& time, const TVector3Single& rayOrigin, const TVector3Single& rayDirection)
{
    if (m_radius < 0 || !RayUsable(rayDirection))
        return;
    TVector3Single hit;
    if (!TrySphereRayIntersection(hit, m_center, m_radius, rayOrigin, rayDirection) || !AllFinite(hit))
        return;
    TVector3Single point;
    if (!LocalPoint(m_inverseTransform, hit, point))
        return;
    EventTrackPoint_changed->Send(point, time);
    TRotationQuaternion q = QuaternionFromRotation(FdOffset->Value(), false);
    const TVector3Single cross = VectorProduct(m_startPoint, point);
    if (!IsZeroVector(cross)) {
        const float angle = AngleRadBetweenVectors(m_startPoint, point);
        q = QuaternionMultiply(QuaternionFromAxisAngle(cross, true, angle), q);
    }
    const TVector4Single rotation = QuaternionToRotation(q);
    EventRotation_changed->Send(rotation, time);
    m_lastRotation = rotation;
    m_hasRotation = true;
}

void TSphereSensorNode::Deactivate(const TX3DTime& time)
{
    if (FdAutoOffset->Value() && m_hasRotation)
        FdOffset->Send(m_lastRotation);
    TAbstractDragSensorNode::Deactivate(time);
}

// ---------------------------------------------------------------------------
// TouchSensor

TTouchSensorNode::TTouchSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractTouchSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTouchSensorNode);
    DefaultContainerField = "children";
}
