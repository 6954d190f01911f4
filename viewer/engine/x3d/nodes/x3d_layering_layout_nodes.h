// The Layering and Layout components: the nodes load, keep and write their
// values; nothing draws layers, viewports or screen-aligned layouts. None
// of them reports active children, so what they hold is not shown.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"

#include <string>

class TNodesManager;

class TAbstractViewportNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TAbstractViewportNode)
public:
    TAbstractViewportNode(const std::string& nodeName, const std::string& baseUrl);
};

class TAbstractLayerNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractLayerNode)
public:
    TAbstractLayerNode(const std::string& nodeName, const std::string& baseUrl);
};

class TLayerNode : public TAbstractLayerNode {
    X3D_NODE_CLASS(TLayerNode)
public:
    explicit TLayerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TLayerSetNode : public TAbstractNode {
    X3D_NODE_CLASS(TLayerSetNode)
public:
    explicit TLayerSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TViewportNode : public TAbstractViewportNode {
    X3D_NODE_CLASS(TViewportNode)
public:
    explicit TViewportNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TAbstractLayoutNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractLayoutNode)
public:
    TAbstractLayoutNode(const std::string& nodeName, const std::string& baseUrl);
};

class TLayoutNode : public TAbstractLayoutNode {
    X3D_NODE_CLASS(TLayoutNode)
public:
    explicit TLayoutNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TLayoutGroupNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TLayoutGroupNode)
public:
    explicit TLayoutGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TLayoutLayerNode : public TAbstractLayerNode {
    X3D_NODE_CLASS(TLayoutLayerNode)
public:
    explicit TLayoutLayerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TScreenFontStyleNode : public TAbstractFontStyleNode {
    X3D_NODE_CLASS(TScreenFontStyleNode)
public:
    explicit TScreenFontStyleNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TScreenGroupNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TScreenGroupNode)
public:
    explicit TScreenGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// Layer, LayerSet, Viewport.
void RegisterLayeringNodes(TNodesManager& manager);
// Layout, LayoutGroup, LayoutLayer, ScreenFontStyle, ScreenGroup.
void RegisterLayoutNodes(TNodesManager& manager);
