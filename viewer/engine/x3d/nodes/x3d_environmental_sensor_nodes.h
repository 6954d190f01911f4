// The Environmental sensor component: ProximitySensor, TransformSensor and
// VisibilitySensor hold their region and output events; the scene tests
// the regions against the camera or the view and drives their outputs.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <string>

class TNodesManager;

class TAbstractEnvironmentalSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TAbstractEnvironmentalSensorNode)
public:
    TAbstractEnvironmentalSensorNode(const std::string& nodeName, const std::string& baseUrl);
    TSFVec3f* FdCenter = nullptr;
    TSFVec3f* FdSize = nullptr;
    TSFTimeEvent* EventEnterTime = nullptr;
    TSFTimeEvent* EventExitTime = nullptr;
};

class TProximitySensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TProximitySensorNode)
public:
    explicit TProximitySensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3fEvent* EventCenterOfRotation_changed = nullptr;
    TSFRotationEvent* EventOrientation_changed = nullptr;
    TSFVec3fEvent* EventPosition_changed = nullptr;
};

class TTransformSensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TTransformSensorNode)
public:
    explicit TTransformSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdTargetObject = nullptr;
    TSFRotationEvent* EventOrientation_changed = nullptr;
    TSFVec3fEvent* EventPosition_changed = nullptr;
};

class TVisibilitySensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TVisibilitySensorNode)
public:
    explicit TVisibilitySensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");

    // center +- size / 2 in the sensor's coordinates; a negative size is
    // warned about (each time) and gives the empty box.
    TBox3D Box() const;
    // After the view's visibility test: isActive and enterTime / exitTime,
    // only when the activity changes.
    void SetIsActive(bool value, const TX3DTime& time);
    bool IsActive() const { return m_isActive; }

private:
    bool m_isActive = false;
};

// ProximitySensor, TransformSensor, VisibilitySensor.
void RegisterEnvironmentalSensorNodes(TNodesManager& manager);
