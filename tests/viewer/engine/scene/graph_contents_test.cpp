#include "viewer/engine/scene/graph_contents.h"

#include "viewer/engine/x3d/nodes/x3d_generated_texture_handler.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <gtest/gtest.h>

#include <memory>

// A new class that implements one of the interfaces by another base must be told here too.
TEST(GraphContents, TellsEveryRegisteredClassAsItsInterfacesDo)
{
    TNodesManager& registry = NodesManagerInstance();
    for (std::int32_t i = 0; i < registry.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = registry.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        const std::unique_ptr<TX3DNode> node(nodeClass->Create("", ""));
        TGraphContents contents;
        EXPECT_EQ(contents.Learn(*node), dynamic_cast<IX3DTimeDependentNode*>(node.get()));
        EXPECT_EQ(contents.GeneratedTextures, dynamic_cast<IX3DGeneratedTextureNode*>(node.get()) != nullptr);
    }
}
