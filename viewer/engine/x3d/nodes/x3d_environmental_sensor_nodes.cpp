#include "viewer/engine/x3d/nodes/x3d_environmental_sensor_nodes.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

namespace {

constexpr TX3DFieldDescriptor AbstractEnvironmentalSensorNodeFields[] = {
    X3D_FIELD_ROWS(X3D_FIELDS_TAbstractEnvironmentalSensorNode)};

constexpr TX3DFieldDescriptor ProximitySensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TProximitySensorNode)};

constexpr TX3DNodeClass TargetObjectClasses[] = {&TAbstractX3DGroupingNode::ClassInfo, &TAbstractShapeNode::ClassInfo};

constexpr TX3DFieldDescriptor TransformSensorNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTransformSensorNode)};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractEnvironmentalSensorNode, TAbstractSensorNode,
                   .Fields = AbstractEnvironmentalSensorNodeFields);
X3D_CONCRETE_CLASS(TProximitySensorNode, TAbstractEnvironmentalSensorNode, "ProximitySensor",
                   .UrnPrefixes = UrnsVrml97AndX3D, .TransformationChange = tcProximitySensor,
                   .Fields = ProximitySensorNodeFields);
X3D_COMPONENT_CLASS(TTransformSensorNode, TAbstractEnvironmentalSensorNode, "TransformSensor",
                    TransformSensorNodeFields, UrnsX3D);
X3D_CONCRETE_CLASS(TVisibilitySensorNode, TAbstractEnvironmentalSensorNode, "VisibilitySensor",
                   .UrnPrefixes = UrnsVrml97AndX3D, .TransformationChange = tcVisibilitySensor);

void RegisterEnvironmentalSensorNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TProximitySensorNode::ClassInfo, &TTransformSensorNode::ClassInfo, &TVisibilitySensorNode::ClassInfo});
}

TAbstractEnvironmentalSensorNode::TAbstractEnvironmentalSensorNode(const std::string& nodeName,
                                                                   const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TAbstractEnvironmentalSensorNode);
    DefaultContainerField = "children";
}

TProximitySensorNode::TProximitySensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TProximitySensorNode);
    DefaultContainerField = "children";
}

TTransformSensorNode::TTransformSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractEnvironmentalSensorNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTransformSensorNode);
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
    if (value == m_isActive)
        return;
    m_isActive = value;
    EventIsActive->Send(value, time);
    (value ? EventEnterTime : EventExitTime)->Send(time.Seconds, time);
}
