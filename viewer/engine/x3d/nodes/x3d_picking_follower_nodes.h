// The Picking and Followers components: the nodes load, keep and write
// their values; no pick sensor tests anything, no follower moves towards
// its destination, no input has a handler and no output is ever sent.
// PickableGroup reports no active children, so its children are not shown.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <string>

class TNodesManager;

class TAbstractPickSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TAbstractPickSensorNode)
public:
    TAbstractPickSensorNode(const std::string& nodeName, const std::string& baseUrl);
};

class TLinePickSensorNode : public TAbstractPickSensorNode {
    X3D_NODE_CLASS(TLinePickSensorNode)
public:
    explicit TLinePickSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPickableGroupNode : public TAbstractX3DGroupingNode, public IX3DPickableObject {
    X3D_NODE_CLASS(TPickableGroupNode)
public:
    explicit TPickableGroupNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPointPickSensorNode : public TAbstractPickSensorNode {
    X3D_NODE_CLASS(TPointPickSensorNode)
public:
    explicit TPointPickSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPrimitivePickSensorNode : public TAbstractPickSensorNode {
    X3D_NODE_CLASS(TPrimitivePickSensorNode)
public:
    explicit TPrimitivePickSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TVolumePickSensorNode : public TAbstractPickSensorNode {
    X3D_NODE_CLASS(TVolumePickSensorNode)
public:
    explicit TVolumePickSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TAbstractFollowerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TAbstractFollowerNode)
public:
    TAbstractFollowerNode(const std::string& nodeName, const std::string& baseUrl);
};

class TAbstractDamperNode : public TAbstractFollowerNode {
    X3D_NODE_CLASS(TAbstractDamperNode)
public:
    TAbstractDamperNode(const std::string& nodeName, const std::string& baseUrl);
};

class TAbstractChaserNode : public TAbstractFollowerNode {
    X3D_NODE_CLASS(TAbstractChaserNode)
public:
    TAbstractChaserNode(const std::string& nodeName, const std::string& baseUrl);
};

class TColorDamperNode : public TAbstractDamperNode {
    X3D_NODE_CLASS(TColorDamperNode)
public:
    explicit TColorDamperNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TCoordinateDamperNode : public TAbstractDamperNode {
    X3D_NODE_CLASS(TCoordinateDamperNode)
public:
    explicit TCoordinateDamperNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TOrientationChaserNode : public TAbstractChaserNode {
    X3D_NODE_CLASS(TOrientationChaserNode)
public:
    explicit TOrientationChaserNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TOrientationDamperNode : public TAbstractDamperNode {
    X3D_NODE_CLASS(TOrientationDamperNode)
public:
    explicit TOrientationDamperNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPositionChaserNode : public TAbstractChaserNode {
    X3D_NODE_CLASS(TPositionChaserNode)
public:
    explicit TPositionChaserNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPositionChaser2DNode : public TAbstractChaserNode {
    X3D_NODE_CLASS(TPositionChaser2DNode)
public:
    explicit TPositionChaser2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPositionDamperNode : public TAbstractDamperNode {
    X3D_NODE_CLASS(TPositionDamperNode)
public:
    explicit TPositionDamperNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPositionDamper2DNode : public TAbstractDamperNode {
    X3D_NODE_CLASS(TPositionDamper2DNode)
public:
    explicit TPositionDamper2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TScalarChaserNode : public TAbstractChaserNode {
    X3D_NODE_CLASS(TScalarChaserNode)
public:
    explicit TScalarChaserNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TTexCoordDamper2DNode : public TAbstractDamperNode {
    X3D_NODE_CLASS(TTexCoordDamper2DNode)
public:
    explicit TTexCoordDamper2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// LinePickSensor, PickableGroup, PointPickSensor, PrimitivePickSensor,
// VolumePickSensor.
void RegisterPickingNodes(TNodesManager& manager);
// ColorDamper, CoordinateDamper, OrientationChaser, OrientationDamper,
// PositionChaser, PositionChaser2D, PositionDamper, PositionDamper2D,
// ScalarChaser, TexCoordDamper2D.
void RegisterFollowerNodes(TNodesManager& manager);
