// The Geometry3D component: Box, Cone, Cylinder, ElevationGrid, Extrusion,
// IndexedFaceSet and Sphere. The exported scene describes its objects with
// IndexedFaceSet; the primitives, the grid and the extrusion reach the
// renderer through proxies made elsewhere.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include <string>

class TNodesManager;

// The texCoord field of the primitives, whose own texture coordinates the
// renderer makes from the box when the field holds no allowed node.
class TX3DPrimitiveGeometryNode : public TAbstractX3DGeometryNode {
public:
    using TAbstractX3DGeometryNode::TAbstractX3DGeometryNode;
    TSFNode* FdTexCoord = nullptr;
    TSFBool* FdSolid = nullptr;
    TSFNode* TexCoordField() override { return FdTexCoord; }
    TSFBool* SolidField() override { return FdSolid; }
    bool Auto3DTexCoords() override { return !FdTexCoord->Value() || !FdTexCoord->ValueAllowed(); }

protected:
    // The inherited children, then the texCoord node when it is set and allowed.
    void EnumerateWithTexCoord(const TX3DNodeChildHandler& handler);
};

class TBoxNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TBoxNode)
public:
    explicit TBoxNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdSize = nullptr;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    // An indexed face set with generated points, normals and texture points.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TConeNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TConeNode)
public:
    explicit TConeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdBottom = nullptr;
    TSFFloat* FdBottomRadius = nullptr;
    TSFFloat* FdHeight = nullptr;
    TSFBool* FdSide = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override { EnumerateWithTexCoord(handler); }
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    // An indexed face set with generated points, normals and texture points.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TCylinderNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TCylinderNode)
public:
    explicit TCylinderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBool* FdBottom = nullptr;
    TSFFloat* FdHeight = nullptr;
    TSFFloat* FdRadius = nullptr;
    TSFBool* FdSide = nullptr;
    TSFBool* FdTop = nullptr;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override { EnumerateWithTexCoord(handler); }
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    // An indexed face set with generated points, normals and texture points.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TSphereNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TSphereNode)
public:
    explicit TSphereNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdRadius = nullptr;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    // An indexed face set with generated points, normals and texture points.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TExtrusionNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TExtrusionNode)
public:
    explicit TExtrusionNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2fEvent* EventSet_crossSection = nullptr;
    TMFRotationEvent* EventSet_orientation = nullptr;
    TMFVec2fEvent* EventSet_scale = nullptr;
    TMFVec3fEvent* EventSet_spine = nullptr;
    TSFBool* FdBeginCap = nullptr;
    TSFBool* FdCcw = nullptr;
    TSFBool* FdConvex = nullptr;
    TSFFloat* FdCreaseAngle = nullptr;
    TMFVec2f* FdCrossSection = nullptr;
    TSFBool* FdEndCap = nullptr;
    TMFRotation* FdOrientation = nullptr;
    TMFVec2f* FdScale = nullptr;
    TMFVec3f* FdSpine = nullptr;

    TSFBool* ConvexField() override { return FdConvex; }
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override { EnumerateWithTexCoord(handler); }
    // The cross-section point in the XZ plane.
    TVector3Single CrossSection3D(std::int32_t index) const;
    // The first and last points are exactly equal.
    bool SpineClosed() const;
    bool CrossSectionClosed() const;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
};

class TElevationGridNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TElevationGridNode)
public:
    explicit TElevationGridNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFFloatEvent* EventSet_height = nullptr;
    TMFNode* FdAttrib = nullptr;
    TSFNode* FdColor = nullptr;
    TSFNode* FdFogCoord = nullptr;
    TSFNode* FdNormal = nullptr;
    TSFNode* FdTexCoord = nullptr;
    TSFBool* FdCcw = nullptr;
    TSFBool* FdColorPerVertex = nullptr;
    TSFFloat* FdCreaseAngle = nullptr;
    TMFFloat* FdHeight = nullptr;
    TSFBool* FdNormalPerVertex = nullptr;
    TSFBool* FdSolid = nullptr;
    TSFInt32* FdXDimension = nullptr;
    TSFFloat* FdXSpacing = nullptr;
    TSFInt32* FdZDimension = nullptr;
    TSFFloat* FdZSpacing = nullptr;

    TSFBool* SolidField() override { return FdSolid; }
    TSFNode* ColorField() override { return FdColor; }
    TMFNode* Attrib() override { return FdAttrib; }
    // At least 2 x 2 points with positive spacing, and a height for each.
    bool IsNotEmpty() const;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
    std::uint32_t VerticesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                TAbstractGeometryNode* proxyGeometry,
                                const TX3DGraphTraverseState* proxyState) override;
};

class TIndexedFaceSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TIndexedFaceSetNode)
public:
    explicit TIndexedFaceSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFInt32Event* EventSet_colorIndex = nullptr;
    TMFInt32Event* EventSet_coordIndex = nullptr;
    TMFInt32Event* EventSet_normalIndex = nullptr;
    TMFInt32Event* EventSet_texCoordIndex = nullptr;
    TMFInt32* FdColorIndex = nullptr;
    TSFBool* FdConvex = nullptr;
    TMFInt32* FdCoordIndex = nullptr;
    TSFFloat* FdCreaseAngle = nullptr;
    TMFInt32* FdNormalIndex = nullptr;
    TMFInt32* FdTexCoordIndex = nullptr;

    TMFLong* CoordIndex() override { return FdCoordIndex; }
    TSFBool* ConvexField() override { return FdConvex; }
    // One polygon per -1-separated range of coordIndex.
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

// Box, Cone, Cylinder, ElevationGrid, Extrusion, IndexedFaceSet, Sphere.
void RegisterGeometry3DNodes(TNodesManager& manager);
