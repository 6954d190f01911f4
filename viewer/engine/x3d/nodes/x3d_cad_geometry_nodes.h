// The CAD geometry component: a product structure of assemblies, layers,
// parts and faces (CADPart transforms like Transform, CADLayer hides
// children by its visible list) and the two quad geometry nodes.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include <string>

class TNodesManager;

// The name of the product-structure nodes (CADAssembly is a grouping node as well).
#define X3D_CAD_NAME_FIELDS(FIELD, EVENT) FIELD(TSFString, Name, "name", atInputOutput)

class TAbstractProductStructureChildNode : public TAbstractChildNode, public IX3DProductStructureChildNode {
    X3D_NODE_CLASS(TAbstractProductStructureChildNode)
public:
    TAbstractProductStructureChildNode(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_CAD_NAME_FIELDS)
};

class TCADAssemblyNode : public TAbstractX3DGroupingNode, public IX3DProductStructureChildNode {
    X3D_NODE_CLASS(TCADAssemblyNode)
public:
    explicit TCADAssemblyNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_CAD_NAME_FIELDS)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TCADFaceNode(FIELD, EVENT)                                                                          \
    FIELD(TSFNode, Shape, "shape", atInputOutput, .AllowedClasses = CADFaceShapeClasses)                               \
    FIELD(TSFVec3f, BboxCenter, "bboxCenter", atInitializeOnly, .Default = "0 0 0")                                    \
    FIELD(TSFVec3f, BboxSize, "bboxSize", atInitializeOnly, .Default = "-1 -1 -1")

// Holds one shape (a Shape or an LOD).
class TCADFaceNode : public TAbstractProductStructureChildNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TCADFaceNode)
public:
    explicit TCADFaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCADFaceNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TCADLayerNode(FIELD, EVENT)                                                                         \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TMFBool, Visible, "visible", atInputOutput)

// Child i is hidden when visible[i] is FALSE; children past the list show.
class TCADLayerNode : public TAbstractX3DGroupingNode {
    X3D_NODE_CLASS(TCADLayerNode)
public:
    explicit TCADLayerNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCADLayerNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_FIELDS_TCADPartNode(FIELD, EVENT)                                                                          \
    FIELD(TSFVec3f, Center, "center", atInputOutput, .Default = "0 0 0", .Flags = {chTransform})                       \
    FIELD(TSFString, Name, "name", atInputOutput)                                                                      \
    FIELD(TSFRotation, Rotation, "rotation", atInputOutput, .Default = "0 0 1 0", .Flags = {chTransform})              \
    FIELD(TSFVec3f, Scale, "scale", atInputOutput, .Default = "1 1 1", .Flags = {chTransform})                         \
    FIELD(TSFRotation, ScaleOrientation, "scaleOrientation", atInputOutput, .Default = "0 0 1 0",                      \
          .Flags = {chTransform})                                                                                      \
    FIELD(TSFVec3f, Translation, "translation", atInputOutput, .Default = "0 0 0", .Flags = {chTransform})

// Transforms its children as Transform does.
class TCADPartNode : public TAbstractX3DGroupingNode, public ITransformNode, public IX3DProductStructureChildNode {
    X3D_NODE_CLASS(TCADPartNode)
public:
    explicit TCADPartNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCADPartNode)
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
    void ApplyTransformation(TX3DGraphTraverseState& state) override;
};

#define X3D_FIELDS_TIndexedQuadSetNode(FIELD, EVENT)                                                                   \
    /* Events sent to it change nothing. */                                                                            \
    EVENT(TMFInt32Event, Set_index, "set_index", atInputOnly)                                                          \
    FIELD(TMFInt32, Index, "index", atInitializeOnly, .Flags = {chGeometryNode})

// Quads of four consecutive index items; 1 to 3 left over are ignored.
class TIndexedQuadSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TIndexedQuadSetNode)
public:
    explicit TIndexedQuadSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TIndexedQuadSetNode)
    TMFLong* CoordIndex() override { return FdIndex; }
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

// Quads of four consecutive coordinates.
class TQuadSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TQuadSetNode)
public:
    explicit TQuadSetNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractComposedGeometryNode(nodeName, baseUrl)
    {
    }
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

// CADAssembly, CADFace, CADLayer, CADPart, IndexedQuadSet, QuadSet.
void RegisterCADGeometryNodes(TNodesManager& manager);
