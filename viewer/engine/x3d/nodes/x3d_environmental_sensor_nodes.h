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

#define X3D_FIELDS_TAbstractEnvironmentalSensorNode(FIELD, EVENT)                                                      \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = {chSensorRegion})                    \
    FIELD(TSFVec3f, Size, "size", atInputOutput, .Default = "0 0 0", .Flags = {chSensorRegion})                        \
    EVENT(TSFTimeEvent, EnterTime, "enterTime", atOutputOnly)                                                          \
    EVENT(TSFTimeEvent, ExitTime, "exitTime", atOutputOnly)

class TAbstractEnvironmentalSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TAbstractEnvironmentalSensorNode)
public:
    TAbstractEnvironmentalSensorNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractEnvironmentalSensorNode)
};

#define X3D_FIELDS_TProximitySensorNode(FIELD, EVENT)                                                                  \
    EVENT(TSFVec3fEvent, CenterOfRotation_changed, "centerOfRotation_changed", atOutputOnly)                           \
    EVENT(TSFRotationEvent, Orientation_changed, "orientation_changed", atOutputOnly)                                  \
    EVENT(TSFVec3fEvent, Position_changed, "position_changed", atOutputOnly)

class TProximitySensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TProximitySensorNode)
public:
    explicit TProximitySensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TProximitySensorNode)
};

#define X3D_FIELDS_TTransformSensorNode(FIELD, EVENT)                                                                  \
    FIELD(TSFNode, TargetObject, "targetObject", atInputOutput, .AllowedClasses = TargetObjectClasses)                 \
    EVENT(TSFRotationEvent, Orientation_changed, "orientation_changed", atOutputOnly)                                  \
    EVENT(TSFVec3fEvent, Position_changed, "position_changed", atOutputOnly)

class TTransformSensorNode : public TAbstractEnvironmentalSensorNode {
    X3D_NODE_CLASS(TTransformSensorNode)
public:
    explicit TTransformSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTransformSensorNode)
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
