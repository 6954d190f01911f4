#include "viewer/engine/x3d/nodes/x3d_other_vendor_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/nodes/x3d_layering_layout_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

// The standard parent's prefixes come first, then the vendor's.
constexpr const char* UrnsCircle[] = {UrnX3DNodes, UrnOtherVendorNodes};

constexpr TX3DNodeClass BackgroundClasses[] = {&TAbstractBackgroundNode::ClassInfo};
constexpr TX3DNodeClass ViewportClasses[] = {&TAbstractViewportNode::ClassInfo};
constexpr TX3DNodeClass Layer3DClasses[] = {&TLayer3DNode::ClassInfo};
constexpr TX3DNodeClass NavigationInfoClasses[] = {&TNavigationInfoNode::ClassInfo};
constexpr TX3DNodeClass ViewpointClasses[] = {&TAbstractViewpointNode::ClassInfo};

constexpr TX3DFieldDescriptor Layer2DNodeFields[] = {
    Row("translation", &TSFVec2f::ClassInfo, "0 0"),
    Row("size", &TSFVec2f::ClassInfo, "-1 -1"),
    NodeRow("background", &TSFNode::ClassInfo, BackgroundClasses),
    NodeRow("viewport", &TSFNode::ClassInfo, ViewportClasses),
};

constexpr TX3DFieldDescriptor Layer3DNodeFields[] = {
    InRow("addChildrenLayer", &TMFNode::ClassInfo),
    InRow("removeChildrenLayer", &TMFNode::ClassInfo),
    NodeRow("childrenLayer", &TMFNode::ClassInfo, Layer3DClasses),
    Row("translation", &TSFVec2f::ClassInfo, "0 0"),
    Row("depth", &TSFInt32::ClassInfo, "0"),
    Row("size", &TSFVec2f::ClassInfo, "-1 -1"),
    NodeRow("background", &TSFNode::ClassInfo, BackgroundClasses),
    NodeRow("fog", &TSFNode::ClassInfo, FogClasses),
    NodeRow("navigationInfo", &TSFNode::ClassInfo, NavigationInfoClasses),
    NodeRow("viewpoint", &TSFNode::ClassInfo, ViewpointClasses),
};

constexpr TX3DFieldDescriptor MouseSensorNodeFields[] = {
    Row("eventsProcessed", &TSFBool::ClassInfo, "TRUE"),
    OutRow("client", &TSFVec2f::ClassInfo),
    OutRow("position", &TSFVec2f::ClassInfo),
    OutRow("lButton", &TSFBool::ClassInfo),
    OutRow("mButton", &TSFBool::ClassInfo),
    OutRow("rButton", &TSFBool::ClassInfo),
    OutRow("mouseWheel", &TSFFloat::ClassInfo),
};

}  // namespace

X3D_COMPONENT_CLASS(TCircleNode, TCircle2DNode, "Circle", {}, UrnsCircle);
X3D_COMPONENT_CLASS(TLayer2DNode, TGroupNode, "Layer2D", Layer2DNodeFields, UrnsStandardAndOtherVendor);
X3D_COMPONENT_CLASS(TLayer3DNode, TGroupNode, "Layer3D", Layer3DNodeFields, UrnsStandardAndOtherVendor);
X3D_COMPONENT_CLASS(TMouseSensorNode, TAbstractSensorNode, "MouseSensor", MouseSensorNodeFields, UrnsOtherVendor);

void RegisterOtherVendorNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TCircleNode::ClassInfo, &TLayer2DNode::ClassInfo, &TLayer3DNode::ClassInfo,
                                 &TMouseSensorNode::ClassInfo, &TOrderedGroupNode::ClassInfo});
}

TLayer2DNode::TLayer2DNode(const std::string& nodeName, const std::string& baseUrl) : TGroupNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
}

TLayer3DNode::TLayer3DNode(const std::string& nodeName, const std::string& baseUrl) : TGroupNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
}

TMouseSensorNode::TMouseSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}
