// The Distributed interactive simulation component: the nodes load, keep
// and write their values; nothing is sent over a network, no input has a
// handler and no output is ever sent. EspduTransform reports no active
// children, so what it holds is not shown.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <string>

class TNodesManager;

class TDISEntityManagerNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TDISEntityManagerNode)
public:
    explicit TDISEntityManagerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TDISEntityTypeMappingNode : public TAbstractInfoNode, public IX3DUrlObject {
    X3D_NODE_CLASS(TDISEntityTypeMappingNode)
public:
    explicit TDISEntityTypeMappingNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TEspduTransformNode : public TAbstractX3DGroupingNode, public IX3DSensorNode {
    X3D_NODE_CLASS(TEspduTransformNode)
public:
    explicit TEspduTransformNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TReceiverPduNode : public TAbstractSensorNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TReceiverPduNode)
public:
    explicit TReceiverPduNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TSignalPduNode : public TAbstractSensorNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TSignalPduNode)
public:
    explicit TSignalPduNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TTransmitterPduNode : public TAbstractSensorNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TTransmitterPduNode)
public:
    explicit TTransmitterPduNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// DISEntityManager, DISEntityTypeMapping, EspduTransform, ReceiverPdu,
// SignalPdu, TransmitterPdu.
void RegisterDISNodes(TNodesManager& manager);
