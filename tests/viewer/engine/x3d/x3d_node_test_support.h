// Helpers of the node tests: stand-ins for node classes that come with other
// components (Shape, a light, Viewpoint, a sensor, a VRML 1.0 group and a
// VRML 1.0 state node), a log of destroyed nodes, and small node readers
// for the classic and XML encodings.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace x3d_test {

// Shape: a child node whose appearance and geometry are its active children.
#define X3D_FIELDS_TTestShapeNode(FIELD, EVENT)                                                                        \
    FIELD(TSFNode, Appearance, "appearance", atInputOutput, .Flags = {chSceneStructure})                               \
    FIELD(TSFNode, Geometry, "geometry", atInputOutput, .Flags = {chSceneStructure})

class TTestShapeNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TTestShapeNode)
public:
    explicit TTestShapeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTestShapeNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TTestAppearanceNode(FIELD, EVENT)                                                                   \
    FIELD(TSFNode, Texture, "texture", atInputOutput)                                                                  \
    FIELD(TSFNode, BlendMode, "blendMode", atInputOutput)

// Appearance with texture and blendMode.
class TTestAppearanceNode : public TAbstractNode {
    X3D_NODE_CLASS(TTestAppearanceNode)
public:
    explicit TTestAppearanceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTestAppearanceNode)
};

// A node of another type name, without fields of its own: one of Material,
// Box, BlendMode, ImageTexture, ClipPlane, LocalFog, Effect, LayerSet.
// Not a child node.
class TTestPlainNode : public TAbstractNode {
public:
    static const TX3DNodeClassInfo ClassInfo;
    explicit TTestPlainNode(const std::string& typeName, const std::string& nodeName = "");
    TX3DNodeClass NodeClass() const override { return m_class; }

private:
    TX3DNodeClass m_class;
};

// A light with the "global" field; its instances carry the state's transformation.
#define X3D_FIELDS_TTestLightNode(FIELD, EVENT) FIELD(TSFBool, Global, "global", atInputOutput, .Default = "FALSE")

class TTestLightNode : public TAbstractChildNode, public IX3DLightNode {
    X3D_NODE_CLASS(TTestLightNode)
public:
    explicit TTestLightNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTestLightNode)
    bool IsGlobalLight() const override { return FdGlobal->Value(); }
    TLightInstance CreateLightInstance(TX3DGraphTraverseState& state) override;
};

class TTestViewpointNode : public TAbstractBindableNode {
    X3D_NODE_CLASS(TTestViewpointNode)
public:
    explicit TTestViewpointNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractBindableNode(nodeName, baseUrl)
    {
    }
};

class TTestTouchSensorNode : public TAbstractSensorNode, public IX3DPointingDeviceSensorNode {
    X3D_NODE_CLASS(TTestTouchSensorNode)
public:
    explicit TTestTouchSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractSensorNode(nodeName, baseUrl)
    {
    }
};

// A VRML 1.0 grouping node: its children are VRML 1.0 children, and it
// opens a state scope like a Separator.
class TTestSeparatorNode : public TX3DNode {
    X3D_NODE_CLASS(TTestSeparatorNode)
public:
    explicit TTestSeparatorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    void BeforeTraverse(TX3DGraphTraverseStateStack& stateStack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stateStack) override;
};

// A VRML 1.0 state node (the Material slot in the tests).
class TTestMaterialNode_1 : public TX3DNode {
    X3D_NODE_CLASS(TTestMaterialNode_1)
public:
    explicit TTestMaterialNode_1(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TX3DNode(nodeName, baseUrl)
    {
    }
};

// Records the names of the nodes destroyed while it watches them.
class TDestructionLog {
public:
    ~TDestructionLog();
    // Watches the node (and returns it).
    template <class T> T* Watch(T* node)
    {
        node->DestructionNotifications().Add(
            MakeNodeDestructionNotification<TDestructionLog, &TDestructionLog::Destroyed>(this));
        m_watched.push_back(node);
        return node;
    }
    bool IsDestroyed(const std::string& name) const;
    int Count() const { return static_cast<int>(Names.size()); }
    std::vector<std::string> Names;

private:
    void Destroyed(TX3DNode* node);
    std::vector<TX3DNode*> m_watched;
    std::vector<TX3DNode*> m_destroyed;
};

// Installs node readers that understand "Type { }", "DEF name Type { }" and
// "USE name" (classic) and elements with DEF and USE (XML), with the type
// names Group, Transform, Switch, Shape, Material and Box.
class TTestNodeReaders {
public:
    TTestNodeReaders();
    ~TTestNodeReaders();

private:
    TX3DNodeReaders m_previous;
};

// A node of one of the reader's type names.
TX3DNode* CreateTestNode(const std::string& typeName, const std::string& nodeName);

// Calls check(nodeClass, node) for every class of the engine's registry
// with a node made by the class's constructor alone, under a trace of the
// class's name.
template <class TCheck> void ForEachRegisteredClassNode(const TCheck& check)
{
    TNodesManager& manager = NodesManagerInstance();
    for (std::int32_t i = 0; i < manager.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = manager.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        std::unique_ptr<TX3DNode> node(nodeClass->CreateProc("", ""));
        check(nodeClass, *node);
    }
}

// The text a writer with names gives for the node.
std::string SavedNode(TX3DNode& node, TX3DEncoding encoding = TX3DEncoding::xeClassic,
                      TX3DVersionNumber version = Vrml97);

}  // namespace x3d_test
