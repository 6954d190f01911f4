// Node types of another vendor's VRML browser, read so that files made for
// it load with their fields intact. Each behaves as the standard class it
// derives from (a Circle is a Circle2D, the layers group their children
// like a Group); the vendor's own fields are only stored.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <string>

class TNodesManager;

class TCircleNode : public TCircle2DNode {
    X3D_NODE_CLASS(TCircleNode)
public:
    using TCircle2DNode::TCircle2DNode;
};

class TLayer2DNode : public TGroupNode {
    X3D_NODE_CLASS(TLayer2DNode)
public:
    explicit TLayer2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// The nodes of childrenLayer are not children of the group: they are not
// traversed.
class TLayer3DNode : public TGroupNode {
    X3D_NODE_CLASS(TLayer3DNode)
public:
    explicit TLayer3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// Its outputs are never sent.
class TMouseSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TMouseSensorNode)
public:
    explicit TMouseSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// Circle, Layer2D, Layer3D, MouseSensor, OrderedGroup.
void RegisterOtherVendorNodes(TNodesManager& manager);
