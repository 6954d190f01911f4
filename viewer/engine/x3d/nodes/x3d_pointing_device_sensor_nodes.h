// The Pointing device sensor component: TouchSensor and the three drag
// sensors. The scene decides which sensors the pointer is over, activates
// them on press, hands them the pick ray while dragging and deactivates
// them on release; these classes compute and send what each sensor outputs.
#pragma once

#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <string>

class TNodesManager;

#define X3D_FIELDS_TAbstractPointingDeviceSensorNode(FIELD, EVENT)                                                     \
    FIELD(TSFString, Description, "description", atInputOutput)                                                        \
    EVENT(TSFBoolEvent, IsOver, "isOver", atOutputOnly)

class TAbstractPointingDeviceSensorNode : public TAbstractSensorNode, public IX3DPointingDeviceSensorNode {
    X3D_NODE_CLASS(TAbstractPointingDeviceSensorNode)
public:
    TAbstractPointingDeviceSensorNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractPointingDeviceSensorNode)

    // The press on the sensor's shape: the sensor's local-to-world matrix,
    // the hit point (world) and the world-to-local matrix.
    virtual void Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                          const TMatrix4Single& inverseTransform);
    virtual void Deactivate(const TX3DTime& time);
};

#define X3D_FIELDS_TAbstractDragSensorNode(FIELD, EVENT)                                                               \
    FIELD(TSFBool, AutoOffset, "autoOffset", atInputOutput, .Default = "TRUE")                                         \
    EVENT(TSFVec3fEvent, TrackPoint_changed, "trackPoint_changed", atOutputOnly)

class TAbstractDragSensorNode : public TAbstractPointingDeviceSensorNode {
    X3D_NODE_CLASS(TAbstractDragSensorNode)
public:
    TAbstractDragSensorNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractDragSensorNode)

    // The pick ray (world) while the pointer is held.
    virtual void Drag(const TX3DTime&, const TVector3Single& /*rayOrigin*/, const TVector3Single& /*rayDirection*/) { }
};

#define X3D_FIELDS_TAbstractTouchSensorNode(FIELD, EVENT) EVENT(TSFTimeEvent, TouchTime, "touchTime", atOutputOnly)

class TAbstractTouchSensorNode : public TAbstractPointingDeviceSensorNode {
    X3D_NODE_CLASS(TAbstractTouchSensorNode)
public:
    TAbstractTouchSensorNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractTouchSensorNode)
};

#define X3D_FIELDS_TCylinderSensorNode(FIELD, EVENT)                                                                   \
    FIELD(TSFRotation, AxisRotation, "axisRotation", atInputOutput, .Default = "0 1 0 0")                              \
    /* Pi / 12, rounded to single precision when read. */                                                              \
    FIELD(TSFFloat, DiskAngle, "diskAngle", atInputOutput, .Default = "0.26179938779914941")                           \
    FIELD(TSFFloat, MaxAngle, "maxAngle", atInputOutput, .Default = "-1")                                              \
    FIELD(TSFFloat, MinAngle, "minAngle", atInputOutput, .Default = "0")                                               \
    FIELD(TSFFloat, Offset, "offset", atInputOutput, .Default = "0")                                                   \
    EVENT(TSFRotationEvent, Rotation_changed, "rotation_changed", atOutputOnly)

// Turns about its local y axis: on the cylinder through the hit point, or,
// pressed near the axis (within diskAngle of +y), on the disk through it.
class TCylinderSensorNode : public TAbstractDragSensorNode {
    X3D_NODE_CLASS(TCylinderSensorNode)
public:
    explicit TCylinderSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCylinderSensorNode)

    void Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                  const TMatrix4Single& inverseTransform) override;
    void Drag(const TX3DTime& time, const TVector3Single& rayOrigin, const TVector3Single& rayDirection) override;
    void Deactivate(const TX3DTime& time) override;

    // Whether the last activation chose the disk.
    bool DiskMode() const { return m_diskMode; }

private:
    // False when the activation found no drag surface (a singular matrix).
    bool m_canDrag = false;
    bool m_diskMode = false;
    TVector4Single m_diskPlane{};
    TVector3Single m_axisPoint{};
    TVector3Single m_axisDirection{};
    float m_radius = 0;
    // Local, on the plane y = 0; zero until a drag gives a direction.
    TVector3Single m_startPoint{};
    TMatrix4Single m_inverseTransform = IdentityMatrix4Single;
    bool m_hasRotation = false;
    float m_lastAngle = 0;
};

#define X3D_FIELDS_TPlaneSensorNode(FIELD, EVENT)                                                                      \
    FIELD(TSFRotation, AxisRotation, "axisRotation", atInputOutput, .Default = "0 0 1 0")                              \
    FIELD(TSFVec2f, MaxPosition, "maxPosition", atInputOutput, .Default = "-1 -1")                                     \
    FIELD(TSFVec2f, MinPosition, "minPosition", atInputOutput, .Default = "0 0")                                       \
    FIELD(TSFVec3f, Offset, "offset", atInputOutput, .Default = "0 0 0")                                               \
    EVENT(TSFVec3fEvent, Translation_changed, "translation_changed", atOutputOnly)

// Moves in its local z = 0 plane through the hit point.
class TPlaneSensorNode : public TAbstractDragSensorNode {
    X3D_NODE_CLASS(TPlaneSensorNode)
public:
    explicit TPlaneSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPlaneSensorNode)

    void Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                  const TMatrix4Single& inverseTransform) override;
    void Drag(const TX3DTime& time, const TVector3Single& rayOrigin, const TVector3Single& rayDirection) override;
    void Deactivate(const TX3DTime& time) override;

private:
    bool m_canDrag = false;
    TVector4Single m_plane{};
    TVector3Single m_xAxis{};
    TVector3Single m_yAxis{};
    TVector3Single m_startPoint{};
    TMatrix4Single m_inverseTransform = IdentityMatrix4Single;
    bool m_hasTranslation = false;
    TVector3Single m_lastTranslation{};
};

#define X3D_FIELDS_TSphereSensorNode(FIELD, EVENT)                                                                     \
    FIELD(TSFRotation, Offset, "offset", atInputOutput, .Default = "0 1 0 0")                                          \
    EVENT(TSFRotationEvent, Rotation_changed, "rotation_changed", atOutputOnly)

// Turns freely about its local origin, on the sphere through the hit point.
class TSphereSensorNode : public TAbstractDragSensorNode {
    X3D_NODE_CLASS(TSphereSensorNode)
public:
    explicit TSphereSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSphereSensorNode)

    void Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                  const TMatrix4Single& inverseTransform) override;
    void Drag(const TX3DTime& time, const TVector3Single& rayOrigin, const TVector3Single& rayDirection) override;
    void Deactivate(const TX3DTime& time) override;

private:
    TVector3Single m_center{};
    float m_radius = 0;
    TVector3Single m_startPoint{};
    TMatrix4Single m_inverseTransform = IdentityMatrix4Single;
    bool m_hasRotation = false;
    TVector4Single m_lastRotation{0, 1, 0, 0};
};

#define X3D_FIELDS_TTouchSensorNode(FIELD, EVENT)                                                                      \
    EVENT(TSFVec3fEvent, HitNormal_changed, "hitNormal_changed", atOutputOnly)                                         \
    EVENT(TSFVec3fEvent, HitPoint_changed, "hitPoint_changed", atOutputOnly)                                           \
    EVENT(TSFVec2fEvent, HitTexCoord_changed, "hitTexCoord_changed", atOutputOnly)

// Its isOver, touchTime and hit events are sent by the scene.
class TTouchSensorNode : public TAbstractTouchSensorNode {
    X3D_NODE_CLASS(TTouchSensorNode)
public:
    explicit TTouchSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTouchSensorNode)
};

// CylinderSensor, PlaneSensor, SphereSensor, TouchSensor.
void RegisterPointingDeviceSensorNodes(TNodesManager& manager);
