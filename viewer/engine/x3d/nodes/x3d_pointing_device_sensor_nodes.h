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

class TAbstractPointingDeviceSensorNode : public TAbstractSensorNode, public IX3DPointingDeviceSensorNode {
    X3D_NODE_CLASS(TAbstractPointingDeviceSensorNode)
public:
    TAbstractPointingDeviceSensorNode(const std::string& nodeName, const std::string& baseUrl);
    TSFString* FdDescription = nullptr;
    TSFBoolEvent* EventIsOver = nullptr;

    // The press on the sensor's shape: the sensor's local-to-world matrix,
    // the hit point (world) and the world-to-local matrix.
    virtual void Activate(const TX3DTime& time, const TMatrix4Single& transform, const TVector3Single& hitPoint,
                          const TMatrix4Single& inverseTransform);
    virtual void Deactivate(const TX3DTime& time);
};

class TAbstractDragSensorNode : public TAbstractPointingDeviceSensorNode {
    X3D_NODE_CLASS(TAbstractDragSensorNode)
public:
    TAbstractDragSensorNode(const std::string& nodeName, const std::string& baseUrl);
    TSFBool* FdAutoOffset = nullptr;
    TSFVec3fEvent* EventTrackPoint_changed = nullptr;

    // The pick ray (world) while the pointer is held.
    virtual void Drag(const TX3DTime&, const TVector3Single& /*rayOrigin*/, const TVector3Single& /*rayDirection*/) {}
};

class TAbstractTouchSensorNode : public TAbstractPointingDeviceSensorNode {
    X3D_NODE_CLASS(TAbstractTouchSensorNode)
public:
    TAbstractTouchSensorNode(const std::string& nodeName, const std::string& baseUrl);
    TSFTimeEvent* EventTouchTime = nullptr;
};

// Turns about its local y axis: on the cylinder through the hit point, or,
// pressed near the axis (within diskAngle of +y), on the disk through it.
class TCylinderSensorNode : public TAbstractDragSensorNode {
    X3D_NODE_CLASS(TCylinderSensorNode)
public:
    explicit TCylinderSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFRotation* FdAxisRotation = nullptr;
    TSFFloat* FdDiskAngle = nullptr;
    TSFFloat* FdMaxAngle = nullptr;
    TSFFloat* FdMinAngle = nullptr;
    TSFFloat* FdOffset = nullptr;
    TSFRotationEvent* EventRotation_changed = nullptr;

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

// Moves in its local z = 0 plane through the hit point.
class TPlaneSensorNode : public TAbstractDragSensorNode {
    X3D_NODE_CLASS(TPlaneSensorNode)
public:
    explicit TPlaneSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFRotation* FdAxisRotation = nullptr;
    TSFVec2f* FdMaxPosition = nullptr;
    TSFVec2f* FdMinPosition = nullptr;
    TSFVec3f* FdOffset = nullptr;
    TSFVec3fEvent* EventTranslation_changed = nullptr;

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

// Turns freely about its local origin, on the sphere through the hit point.
class TSphereSensorNode : public TAbstractDragSensorNode {
    X3D_NODE_CLASS(TSphereSensorNode)
public:
    explicit TSphereSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFRotation* FdOffset = nullptr;
    TSFRotationEvent* EventRotation_changed = nullptr;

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

// Its isOver, touchTime and hit events are sent by the scene.
class TTouchSensorNode : public TAbstractTouchSensorNode {
    X3D_NODE_CLASS(TTouchSensorNode)
public:
    explicit TTouchSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3fEvent* EventHitNormal_changed = nullptr;
    TSFVec3fEvent* EventHitPoint_changed = nullptr;
    TSFVec2fEvent* EventHitTexCoord_changed = nullptr;
};

// CylinderSensor, PlaneSensor, SphereSensor, TouchSensor.
void RegisterPointingDeviceSensorNodes(TNodesManager& manager);
