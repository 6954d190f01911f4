// A geometry class that raises whenever its box or triangles are asked
// for, as a broken node would. Files name it "RaisingGeometry" once it is
// registered (RegisterRaisingGeometry).
#pragma once

#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <stdexcept>

class TRaisingGeometry : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TRaisingGeometry)
public:
    explicit TRaisingGeometry(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractX3DGeometryNode(nodeName, baseUrl)
    {
    }
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                 const TX3DGraphTraverseState*) override
    {
        throw std::runtime_error("broken geometry");
    }
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                            const TX3DGraphTraverseState*) override
    {
        throw std::runtime_error("broken geometry");
    }
};

inline X3D_EXTENSION_CLASS(TRaisingGeometry, TAbstractX3DGeometryNode, "RaisingGeometry");

// Once per registry (a registry made again after the node unit ended needs it again).
inline void RegisterRaisingGeometry()
{
    TNodesManager& registry = NodesManagerInstance();
    if (!registry.NodeTypeNameToClass("RaisingGeometry", TX3DVersionNumber{2, 0}))
        registry.RegisterNodeClass(&TRaisingGeometry::ClassInfo);
}
