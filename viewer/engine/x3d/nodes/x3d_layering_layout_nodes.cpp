#include "viewer/engine/x3d/nodes/x3d_layering_layout_nodes.h"

#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

namespace {

constexpr TX3DNodeClass AbstractLayerViewportClasses[] = {
    &TAbstractViewportNode::ClassInfo};
constexpr TX3DNodeClass LayerChildrenClasses[] = {
    &TAbstractChildNode::ClassInfo};
constexpr TX3DNodeClass LayerSetLayersClasses[] = {
    &TAbstractLayerNode::ClassInfo};
constexpr TX3DNodeClass LayoutGroupLayoutClasses[] = {
    &TAbstractLayoutNode::ClassInfo};
constexpr TX3DNodeClass LayoutGroupViewportClasses[] = {
    &TAbstractViewportNode::ClassInfo};
constexpr TX3DNodeClass LayoutLayerChildrenClasses[] = {
    &TAbstractChildNode::ClassInfo};
constexpr TX3DNodeClass LayoutLayerLayoutClasses[] = {
    &TAbstractLayoutNode::ClassInfo};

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

} // namespace

constinit const TX3DNodeClassInfo TAbstractViewportNode::ClassInfo = {
    .ClassName = "TAbstractViewportNode",
    .Parent = &TAbstractX3DGroupingNode::ClassInfo};
constinit const TX3DNodeClassInfo TAbstractLayerNode::ClassInfo = {
    .ClassName = "TAbstractLayerNode",
    .Parent = &TAbstractNode::ClassInfo,
    .Fields = AbstractLayerNodeFields};
constinit const TX3DNodeClassInfo TLayerNode::ClassInfo =
    X3DComponentClass<TLayerNode>("TLayerNode", &TAbstractLayerNode::ClassInfo,
                                  "Layer", LayerNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TLayerSetNode::ClassInfo =
    X3DComponentClass<TLayerSetNode>("TLayerSetNode", &TAbstractNode::ClassInfo,
                                     "LayerSet", LayerSetNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TViewportNode::ClassInfo =
    X3DComponentClass<TViewportNode>("TViewportNode",
                                     &TAbstractViewportNode::ClassInfo,
                                     "Viewport", ViewportNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TAbstractLayoutNode::ClassInfo = {
    .ClassName = "TAbstractLayoutNode",
    .Parent = &TAbstractChildNode::ClassInfo};
constinit const TX3DNodeClassInfo TLayoutNode::ClassInfo =
    X3DComponentClass<TLayoutNode>("TLayoutNode",
                                   &TAbstractLayoutNode::ClassInfo, "Layout",
                                   LayoutNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TLayoutGroupNode::ClassInfo =
    X3DComponentClass<TLayoutGroupNode>(
        "TLayoutGroupNode", &TAbstractX3DGroupingNode::ClassInfo, "LayoutGroup",
        LayoutGroupNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TLayoutLayerNode::ClassInfo =
    X3DComponentClass<TLayoutLayerNode>(
        "TLayoutLayerNode", &TAbstractLayerNode::ClassInfo, "LayoutLayer",
        LayoutLayerNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TScreenFontStyleNode::ClassInfo =
    X3DComponentClass<TScreenFontStyleNode>(
        "TScreenFontStyleNode", &TAbstractFontStyleNode::ClassInfo,
        "ScreenFontStyle", ScreenFontStyleNodeFields, UrnsX3D);
constinit const TX3DNodeClassInfo TScreenGroupNode::ClassInfo =
    X3DComponentClass<TScreenGroupNode>("TScreenGroupNode",
                                        &TAbstractX3DGroupingNode::ClassInfo,
                                        "ScreenGroup", {}, UrnsX3D);

void RegisterLayeringNodes(TNodesManager &manager) {
  manager.RegisterNodeClasses({&TLayerNode::ClassInfo,
                               &TLayerSetNode::ClassInfo,
                               &TViewportNode::ClassInfo});
}

void RegisterLayoutNodes(TNodesManager &manager) {
  manager.RegisterNodeClasses(
      {&TLayoutNode::ClassInfo, &TLayoutGroupNode::ClassInfo,
       &TLayoutLayerNode::ClassInfo, &TScreenFontStyleNode::ClassInfo,
       &TScreenGroupNode::ClassInfo});
}

TAbstractViewportNode::TAbstractViewportNode(const std::string &nodeName,
                                             const std::string &baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl) {
  DefaultContainerField = "children";
}

TAbstractLayerNode::TAbstractLayerNode(const std::string &nodeName,
                                       const std::string &baseUrl)
    : TAbstractNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "layers";
}

TLayerNode::TLayerNode(const std::string &nodeName, const std::string &baseUrl)
    : TAbstractLayerNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "layers";
}

TLayerSetNode::TLayerSetNode(const std::string &nodeName,
                             const std::string &baseUrl)
    : TAbstractNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "children";
}

TViewportNode::TViewportNode(const std::string &nodeName,
                             const std::string &baseUrl)
    : TAbstractViewportNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "children";
}

TAbstractLayoutNode::TAbstractLayoutNode(const std::string &nodeName,
                                         const std::string &baseUrl)
    : TAbstractChildNode(nodeName, baseUrl) {
  DefaultContainerField = "children";
}

TLayoutNode::TLayoutNode(const std::string &nodeName,
                         const std::string &baseUrl)
    : TAbstractLayoutNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "children";
}

TLayoutGroupNode::TLayoutGroupNode(const std::string &nodeName,
                                   const std::string &baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "children";
}

TLayoutLayerNode::TLayoutLayerNode(const std::string &nodeName,
                                   const std::string &baseUrl)
    : TAbstractLayerNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "layers";
}

TScreenFontStyleNode::TScreenFontStyleNode(const std::string &nodeName,
                                           const std::string &baseUrl)
    : TAbstractFontStyleNode(nodeName, baseUrl) {
  CreateStoredFields(ClassInfo);
  DefaultContainerField = "fontStyle";
}

TScreenGroupNode::TScreenGroupNode(const std::string &nodeName,
                                   const std::string &baseUrl)
    : TAbstractX3DGroupingNode(nodeName, baseUrl) {
  DefaultContainerField = "children";
}
