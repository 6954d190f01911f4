#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

namespace {

constexpr TX3DFieldDescriptor AbstractEnvironmentalSensorNodeFields[] = {
    {.Name = "center", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = {chSensorRegion}},
    {.Name = "size", .Type = &TSFVec3f::ClassInfo, .Access = atInputOutput, .Default = "0 0 0",
     .Flags = {chSensorRegion}},
    {.Name = "enterTime", .Type = &TSFTime::ClassInfo, .Access = atOutputOnly},
    {.Name = "exitTime", .Type = &TSFTime::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DFieldDescriptor ProximitySensorNodeFields[] = {
    {.Name = "centerOfRotation_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
    {.Name = "orientation_changed", .Type = &TSFRotation::ClassInfo, .Access = atOutputOnly},
    {.Name = "position_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
};

constexpr TX3DNodeClass TargetObjectClasses[] = {&TAbstractX3DGroupingNode::ClassInfo,
                                                 &TAbstractShapeNode::ClassInfo};

constexpr TX3DFieldDescriptor TransformSensorNodeFields[] = {
    {.Name = "targetObject", .Type = &TSFNode::ClassInfo, .Access = atInputOutput,
     .AllowedClasses = TargetObjectClasses},
    {.Name = "orientation_changed", .Type = &TSFRotation::ClassInfo, .Access = atOutputOnly},
    {.Name = "position_changed", .Type = &TSFVec3f::ClassInfo, .Access = atOutputOnly},
};

}  // namespace

constinit const TX3DNodeClassInfo TAbstractEnvironmentalSensorNode::ClassInfo = {
    .ClassName = "TAbstractEnvironmentalSensorNode", .Parent = &TAbstractSensorNode::ClassInfo,
    .Fields = AbstractEnvironmentalSensorNodeFields};
constinit const TX3DNodeClassInfo TProximitySensorNode::ClassInfo = {
    .ClassName = "TProximitySensorNode",
    .Parent = &TAbstractEnvironmentalSensorNode::ClassInfo,
    .TypeName = "ProximitySensor",
    .CreateProc = &X3DNewNode<TProximitySensorNode>,
    .UrnPrefixes = UrnsVrml97AndX3D,
    .TransformationChange = tcProximitySensor,
    .Fields = ProximitySensorNodeFields};
X3D_COMPONENT_CLASS(TTransformSensorNode, TAbstractEnvironmentalSensorNode, "TransformSensor",
                    TransformSensorNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TVisibilitySensorNode::ClassInfo = {
    .ClassName = "TVisibilitySensorNode",
    .Parent = &TAbstractEnvironmentalSensorNode::ClassInfo,
    .TypeName = "VisibilitySensor",
    .CreateProc = &X3DNewNode<TVisibilitySensorNode>,
    .UrnPrefixes = UrnsVrml97AndX3D,
    .TransformationChange = tcVisibilitySensor};

void RegisterEnvironmentalSensorNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TProximitySensorNode::ClassInfo, &TTransformSensorNode::ClassInfo, &TVisibilitySensorNode::ClassInfo});
}

TAbstractEnvironmentalSensorNode::TAbstractEnvironmentalSensorNode(const std::string& nodeName,
                                                                   const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdCenter, FdSize, EventEnterTime, EventExitTime);
    DefaultContainerField = "children";
}

TProximitySensorNode::TProximitySensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, EventCenterOfRotation_changed, EventOrientation_changed, EventPosition_changed);
    DefaultContainerField = "children";
}

TTransformSensorNode::TTransformSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_FIELDS(ClassInfo, FdTargetObject, EventOrientation_changed, EventPosition_changed);
    DefaultContainerField = "children";
}

TVisibilitySensorNode::TVisibilitySensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TBox3D TVisibilitySensorNode::Box() const
{
    const TVector3Single& center = FdCenter->Value();
    const TVector3Single& size = FdSize->Value();
    if (size[0] < 0 || size[1] < 0 || size[2] < 0) {
        OnWarning(wtMajor, "VRML/X3D", "All VisibilitySensor.size components must be >= 0");
        return EmptyBox3D;
    }
    const TVector3Single half = size * 0.5f;
    return TBox3D{{center - half, center + half}};
}

void TVisibilitySensorNode::SetIsActive(bool value, const TX3DTime& time)
{
    if (value == m_isActive) return;
    m_isActive = value;
    EventIsActive->Send(value, time);
    (value ? EventEnterTime : EventExitTime)->Send(time.Seconds, time);
}
