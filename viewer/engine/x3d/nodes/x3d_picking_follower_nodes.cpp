#include "viewer/engine/x3d/nodes/x3d_picking_follower_nodes.h"

#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

namespace {

constexpr TX3DNodeClass AbstractPickSensorPickingGeometryClasses[] = {&TAbstractX3DGeometryNode::ClassInfo};
constexpr TX3DNodeClass AbstractPickSensorPickTargetClasses[] = {
    &TAbstractX3DGroupingNode::ClassInfo, &TAbstractShapeNode::ClassInfo, &TInlineNode::ClassInfo};

constexpr TX3DFieldDescriptor AbstractPickSensorNodeFields[] = {
    Row("objectType", &TMFString::ClassInfo, "[\"ALL\"]"),
    NodeRow("pickingGeometry", &TSFNode::ClassInfo, AbstractPickSensorPickingGeometryClasses),
    NodeRow("pickTarget", &TMFNode::ClassInfo, AbstractPickSensorPickTargetClasses),
    OutRow("pickedGeometry", &TMFNode::ClassInfo),
    InitRow("intersectionType", &TSFString::ClassInfo, "\"BOUNDS\""),
    InitRow("sortOrder", &TSFString::ClassInfo, "\"CLOSEST\""),
};

constexpr TX3DFieldDescriptor LinePickSensorNodeFields[] = {
    OutRow("pickedNormal", &TMFVec3f::ClassInfo),
    OutRow("pickedPoint", &TMFVec3f::ClassInfo),
    OutRow("pickedTextureCoordinate", &TMFVec3f::ClassInfo),
};

constexpr TX3DFieldDescriptor PickableGroupNodeFields[] = {
    Row("objectType", &TMFString::ClassInfo, "[\"ALL\"]"),
    Row("pickable", &TSFBool::ClassInfo, "TRUE"),
};

constexpr TX3DFieldDescriptor PointPickSensorNodeFields[] = {
    OutRow("pickedPoint", &TMFVec3f::ClassInfo),
};

constexpr TX3DFieldDescriptor AbstractFollowerNodeFields[] = {
    OutRow("isActive", &TSFBool::ClassInfo),
};

constexpr TX3DFieldDescriptor AbstractDamperNodeFields[] = {
    Row("tau", &TSFTime::ClassInfo, "0"),
    Row("tolerance", &TSFFloat::ClassInfo, "-1"),
    InitRow("order", &TSFInt32::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor AbstractChaserNodeFields[] = {
    InitRow("duration", &TSFTime::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor ColorDamperNodeFields[] = {
    InRow("set_destination", &TSFColor::ClassInfo),
    InRow("set_value", &TSFColor::ClassInfo),
    OutRow("value_changed", &TSFColor::ClassInfo),
    InitRow("initialDestination", &TSFColor::ClassInfo, "0.8 0.8 0.8"),
    InitRow("initialValue", &TSFColor::ClassInfo, "0.8 0.8 0.8"),
};

constexpr TX3DFieldDescriptor CoordinateDamperNodeFields[] = {
    InRow("set_destination", &TMFVec3f::ClassInfo),
    InRow("set_value", &TMFVec3f::ClassInfo),
    OutRow("value_changed", &TMFVec3f::ClassInfo),
    InitRow("initialDestination", &TMFVec3f::ClassInfo, "[0 0 0]"),
    InitRow("initialValue", &TMFVec3f::ClassInfo, "[0 0 0]"),
};

constexpr TX3DFieldDescriptor OrientationChaserNodeFields[] = {
    InRow("set_destination", &TSFRotation::ClassInfo),
    InRow("set_value", &TSFRotation::ClassInfo),
    OutRow("value_changed", &TSFRotation::ClassInfo),
    InitRow("initialDestination", &TSFRotation::ClassInfo, "0 1 0 0"),
    InitRow("initialValue", &TSFRotation::ClassInfo, "0 1 0 0"),
};

constexpr TX3DFieldDescriptor OrientationDamperNodeFields[] = {
    InRow("set_destination", &TSFRotation::ClassInfo),
    InRow("set_value", &TSFRotation::ClassInfo),
    OutRow("value_changed", &TSFRotation::ClassInfo),
    InitRow("initialDestination", &TSFRotation::ClassInfo, "0 1 0 0"),
    InitRow("initialValue", &TSFRotation::ClassInfo, "0 1 0 0"),
};

constexpr TX3DFieldDescriptor PositionChaserNodeFields[] = {
    InRow("set_destination", &TSFVec3f::ClassInfo),
    InRow("set_value", &TSFVec3f::ClassInfo),
    OutRow("value_changed", &TSFVec3f::ClassInfo),
    InitRow("initialDestination", &TSFVec3f::ClassInfo, "0 0 0"),
    InitRow("initialValue", &TSFVec3f::ClassInfo, "0 0 0"),
};

constexpr TX3DFieldDescriptor PositionChaser2DNodeFields[] = {
    InRow("set_destination", &TSFVec2f::ClassInfo),       InRow("set_value", &TSFVec2f::ClassInfo),
    OutRow("value_changed", &TSFVec2f::ClassInfo),        InitRow("initialDestination", &TSFVec2f::ClassInfo, "0 0"),
    InitRow("initialValue", &TSFVec2f::ClassInfo, "0 0"),
};

constexpr TX3DFieldDescriptor PositionDamperNodeFields[] = {
    InRow("set_destination", &TSFVec3f::ClassInfo),
    InRow("set_value", &TSFVec3f::ClassInfo),
    OutRow("value_changed", &TSFVec3f::ClassInfo),
    InitRow("initialDestination", &TSFVec3f::ClassInfo, "0 0 0"),
    InitRow("initialValue", &TSFVec3f::ClassInfo, "0 0 0"),
};

constexpr TX3DFieldDescriptor PositionDamper2DNodeFields[] = {
    InRow("set_destination", &TSFVec2f::ClassInfo),       InRow("set_value", &TSFVec2f::ClassInfo),
    OutRow("value_changed", &TSFVec2f::ClassInfo),        InitRow("initialDestination", &TSFVec2f::ClassInfo, "0 0"),
    InitRow("initialValue", &TSFVec2f::ClassInfo, "0 0"),
};

constexpr TX3DFieldDescriptor ScalarChaserNodeFields[] = {
    InRow("set_destination", &TSFFloat::ClassInfo),     InRow("set_value", &TSFFloat::ClassInfo),
    OutRow("value_changed", &TSFFloat::ClassInfo),      InitRow("initialDestination", &TSFFloat::ClassInfo, "0"),
    InitRow("initialValue", &TSFFloat::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor TexCoordDamper2DNodeFields[] = {
    InRow("set_destination", &TMFVec2f::ClassInfo), InRow("set_value", &TMFVec2f::ClassInfo),
    OutRow("value_changed", &TMFVec2f::ClassInfo),  InitRow("initialDestination", &TMFVec2f::ClassInfo),
    InitRow("initialValue", &TMFVec2f::ClassInfo),
};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractPickSensorNode, TAbstractSensorNode, .Fields = AbstractPickSensorNodeFields);
X3D_COMPONENT_CLASS(TLinePickSensorNode, TAbstractPickSensorNode, "LinePickSensor", LinePickSensorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPickableGroupNode, TAbstractX3DGroupingNode, "PickableGroup", PickableGroupNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPointPickSensorNode, TAbstractPickSensorNode, "PointPickSensor", PointPickSensorNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TPrimitivePickSensorNode, TAbstractPickSensorNode, "PrimitivePickSensor", {}, UrnsX3D);
X3D_COMPONENT_CLASS(TVolumePickSensorNode, TAbstractPickSensorNode, "VolumePickSensor", {}, UrnsX3D);
X3D_ABSTRACT_CLASS(TAbstractFollowerNode, TAbstractChildNode, .Fields = AbstractFollowerNodeFields);
X3D_ABSTRACT_CLASS(TAbstractDamperNode, TAbstractFollowerNode, .Fields = AbstractDamperNodeFields);
X3D_ABSTRACT_CLASS(TAbstractChaserNode, TAbstractFollowerNode, .Fields = AbstractChaserNodeFields);
X3D_COMPONENT_CLASS(TColorDamperNode, TAbstractDamperNode, "ColorDamper", ColorDamperNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCoordinateDamperNode, TAbstractDamperNode, "CoordinateDamper", CoordinateDamperNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TOrientationChaserNode, TAbstractChaserNode, "OrientationChaser", OrientationChaserNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TOrientationDamperNode, TAbstractDamperNode, "OrientationDamper", OrientationDamperNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TPositionChaserNode, TAbstractChaserNode, "PositionChaser", PositionChaserNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPositionChaser2DNode, TAbstractChaserNode, "PositionChaser2D", PositionChaser2DNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TPositionDamperNode, TAbstractDamperNode, "PositionDamper", PositionDamperNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPositionDamper2DNode, TAbstractDamperNode, "PositionDamper2D", PositionDamper2DNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TScalarChaserNode, TAbstractChaserNode, "ScalarChaser", ScalarChaserNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TTexCoordDamper2DNode, TAbstractDamperNode, "TexCoordDamper2D", TexCoordDamper2DNodeFields,
                    UrnsX3D);

void RegisterPickingNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TLinePickSensorNode::ClassInfo, &TPickableGroupNode::ClassInfo,
                                 &TPointPickSensorNode::ClassInfo, &TPrimitivePickSensorNode::ClassInfo,
                                 &TVolumePickSensorNode::ClassInfo});
}

void RegisterFollowerNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TColorDamperNode::ClassInfo, &TCoordinateDamperNode::ClassInfo,
                                 &TOrientationChaserNode::ClassInfo, &TOrientationDamperNode::ClassInfo,
                                 &TPositionChaserNode::ClassInfo, &TPositionChaser2DNode::ClassInfo,
                                 &TPositionDamperNode::ClassInfo, &TPositionDamper2DNode::ClassInfo,
                                 &TScalarChaserNode::ClassInfo, &TTexCoordDamper2DNode::ClassInfo});
}

TAbstractPickSensorNode::TAbstractPickSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TLinePickSensorNode::TLinePickSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPickSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPickableGroupNode::TPickableGroupNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPointPickSensorNode::TPointPickSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPickSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPrimitivePickSensorNode::TPrimitivePickSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPickSensorNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TVolumePickSensorNode::TVolumePickSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractPickSensorNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TAbstractFollowerNode::TAbstractFollowerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TAbstractDamperNode::TAbstractDamperNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractFollowerNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TAbstractChaserNode::TAbstractChaserNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractFollowerNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TColorDamperNode::TColorDamperNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDamperNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TCoordinateDamperNode::TCoordinateDamperNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDamperNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TOrientationChaserNode::TOrientationChaserNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChaserNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TOrientationDamperNode::TOrientationDamperNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDamperNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPositionChaserNode::TPositionChaserNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChaserNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPositionChaser2DNode::TPositionChaser2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChaserNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPositionDamperNode::TPositionDamperNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDamperNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPositionDamper2DNode::TPositionDamper2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDamperNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TScalarChaserNode::TScalarChaserNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChaserNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TTexCoordDamper2DNode::TTexCoordDamper2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractDamperNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}
