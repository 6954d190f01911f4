#include "viewer/engine/x3d/nodes/x3d_layering_layout_nodes.h"

#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DNodeClass AbstractLayerViewportClasses[] = {&TAbstractViewportNode::ClassInfo};
constexpr TX3DNodeClass LayerChildrenClasses[] = {&TAbstractChildNode::ClassInfo};
constexpr TX3DNodeClass LayerSetLayersClasses[] = {&TAbstractLayerNode::ClassInfo};
constexpr TX3DNodeClass LayoutGroupLayoutClasses[] = {&TAbstractLayoutNode::ClassInfo};
constexpr TX3DNodeClass LayoutGroupViewportClasses[] = {&TAbstractViewportNode::ClassInfo};
constexpr TX3DNodeClass LayoutLayerChildrenClasses[] = {&TAbstractChildNode::ClassInfo};
constexpr TX3DNodeClass LayoutLayerLayoutClasses[] = {&TAbstractLayoutNode::ClassInfo};

constexpr TX3DFieldDescriptor AbstractLayerNodeFields[] = {
    Row("isPickable", &TSFBool::ClassInfo, "TRUE"),
    NodeRow("viewport", &TSFNode::ClassInfo, AbstractLayerViewportClasses),
};

constexpr TX3DFieldDescriptor LayerNodeFields[] = {
    InRow("addChildren", &TMFNode::ClassInfo),
    InRow("removeChildren", &TMFNode::ClassInfo),
    NodeRow("children", &TMFNode::ClassInfo, LayerChildrenClasses),
};

constexpr TX3DFieldDescriptor LayerSetNodeFields[] = {
    Row("activeLayer", &TSFInt32::ClassInfo, "0"),
    NodeRow("layers", &TMFNode::ClassInfo, LayerSetLayersClasses),
    Row("order", &TMFInt32::ClassInfo, "[0]"),
};

constexpr TX3DFieldDescriptor ViewportNodeFields[] = {
    Row("clipBoundary", &TMFFloat::ClassInfo, "[0]"),
};

constexpr TX3DFieldDescriptor LayoutNodeFields[] = {
    Row("align", &TMFString::ClassInfo, "[\"CENTER\" \"CENTER\"]"),
    Row("offset", &TMFFloat::ClassInfo, "[0 0]"),
    Row("offsetUnits", &TMFString::ClassInfo, "[\"WORLD\" \"WORLD\"]"),
    Row("scaleMode", &TMFString::ClassInfo, "[\"NONE\" \"NONE\"]"),
    Row("size", &TMFFloat::ClassInfo, "[1 1]"),
    Row("sizeUnits", &TMFString::ClassInfo, "[\"WORLD\" \"WORLD\"]"),
};

constexpr TX3DFieldDescriptor LayoutGroupNodeFields[] = {
    NodeRow("layout", &TSFNode::ClassInfo, LayoutGroupLayoutClasses),
    NodeRow("viewport", &TSFNode::ClassInfo, LayoutGroupViewportClasses),
};

constexpr TX3DFieldDescriptor LayoutLayerNodeFields[] = {
    InRow("addChildren", &TMFNode::ClassInfo),
    InRow("removeChildren", &TMFNode::ClassInfo),
    NodeRow("children", &TMFNode::ClassInfo, LayoutLayerChildrenClasses),
    NodeRow("layout", &TSFNode::ClassInfo, LayoutLayerLayoutClasses),
};

constexpr TX3DFieldDescriptor ScreenFontStyleNodeFields[] = {
    InitRow("family", &TMFString::ClassInfo, "[\"SERIF\"]"),
    InitRow("horizontal", &TSFBool::ClassInfo, "TRUE"),
    InitRow("justify", &TMFString::ClassInfo, "[\"BEGIN\"]"),
    InitRow("language", &TSFString::ClassInfo),
    InitRow("leftToRight", &TSFBool::ClassInfo, "TRUE"),
    InitRow("pointSize", &TSFFloat::ClassInfo, "12"),
    InitRow("spacing", &TSFFloat::ClassInfo, "1"),
    InitRow("style", &TSFString::ClassInfo, "\"PLAIN\""),
    InitRow("topToBottom", &TSFBool::ClassInfo, "TRUE"),
};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractViewportNode, TAbstractX3DGroupingNode);
X3D_ABSTRACT_CLASS(TAbstractLayerNode, TAbstractNode, .Fields = AbstractLayerNodeFields);
X3D_COMPONENT_CLASS(TLayerNode, TAbstractLayerNode, "Layer", LayerNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TLayerSetNode, TAbstractNode, "LayerSet", LayerSetNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TViewportNode, TAbstractViewportNode, "Viewport", ViewportNodeFields, UrnsX3D);
X3D_ABSTRACT_CLASS(TAbstractLayoutNode, TAbstractChildNode);
X3D_COMPONENT_CLASS(TLayoutNode, TAbstractLayoutNode, "Layout", LayoutNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TLayoutGroupNode, TAbstractX3DGroupingNode, "LayoutGroup", LayoutGroupNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TLayoutLayerNode, TAbstractLayerNode, "LayoutLayer", LayoutLayerNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TScreenFontStyleNode, TAbstractFontStyleNode, "ScreenFontStyle", ScreenFontStyleNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TScreenGroupNode, TAbstractX3DGroupingNode, "ScreenGroup", {}, UrnsX3D);

void RegisterLayeringNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TLayerNode::ClassInfo, &TLayerSetNode::ClassInfo, &TViewportNode::ClassInfo});
}

void RegisterLayoutNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TLayoutNode::ClassInfo, &TLayoutGroupNode::ClassInfo, &TLayoutLayerNode::ClassInfo,
                                 &TScreenFontStyleNode::ClassInfo, &TScreenGroupNode::ClassInfo});
}

TAbstractViewportNode::TAbstractViewportNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TAbstractLayerNode::TAbstractLayerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "layers";
}

TLayerNode::TLayerNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractLayerNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "layers";
}

TLayerSetNode::TLayerSetNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TViewportNode::TViewportNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractViewportNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TAbstractLayoutNode::TAbstractLayoutNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}

TLayoutNode::TLayoutNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractLayoutNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TLayoutGroupNode::TLayoutGroupNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TLayoutLayerNode::TLayoutLayerNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractLayerNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "layers";
}

TScreenFontStyleNode::TScreenFontStyleNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractFontStyleNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "fontStyle";
}

TScreenGroupNode::TScreenGroupNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl)
{
    DefaultContainerField = "children";
}
