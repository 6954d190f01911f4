// VRML 1.0 geometry nodes. They hold no coordinates, materials or texture
// points of their own: the coordinate-based ones take the current
// Coordinate3 and TextureCoordinate2 of the traverse state, the primitives
// and AsciiText answer boxes and counts from formulas, and the primitives
// are drawn through a VRML 1.0 IndexedFaceSet proxy with a state of its own.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"

#include <cstdint>
#include <memory>
#include <string>

class TAbstractGeometryNode_1 : public TAbstractGeometryNode {
    X3D_NODE_CLASS(TAbstractGeometryNode_1)
public:
    using TAbstractGeometryNode::TAbstractGeometryNode;
};

enum TAsciiTextJustification_1 : std::int32_t { JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, JUSTIFICATION_RIGHT };

// Its box comes from the state's FontStyle; it has no triangles.
class TAsciiTextNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TAsciiTextNode_1)
public:
    explicit TAsciiTextNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdString = nullptr;
    TSFFloat* FdSpacing = nullptr;
    TSFEnum* FdJustification = nullptr;
    TMFFloat* FdWidth = nullptr;

    // LEFT begin, CENTER middle, RIGHT end.
    TX3DFontJustify GetJustify() const;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t VerticesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                const TX3DGraphTraverseState*) override
    {
        return 0;
    }
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                 const TX3DGraphTraverseState*) override
    {
        return 0;
    }
};

// The parts flags of Cone (SIDES, BOTTOM) and Cylinder (SIDES, TOP, BOTTOM).
enum TConePart_1 : int { cpSides_1, cpBottom_1 };
enum TCylinderPart_1 : int { cypSides_1, cypTop_1, cypBottom_1 };

// The base of Cone, Cube, Cylinder and Sphere: drawn through their proxy,
// with texture coordinates made from the box by default.
class TAbstractPrimitiveNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TAbstractPrimitiveNode_1)
public:
    using TAbstractGeometryNode_1::TAbstractGeometryNode_1;
    bool Auto3DTexCoords() override { return true; }
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
};

class TConeNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TConeNode_1)
public:
    explicit TConeNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBitMask* FdParts = nullptr;
    TSFFloat* FdBottomRadius = nullptr;
    TSFFloat* FdHeight = nullptr;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    // The cone's points each transformed, so the box is tight.
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                       const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TCubeNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TCubeNode_1)
public:
    explicit TCubeNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdWidth = nullptr;
    TSFFloat* FdHeight = nullptr;
    TSFFloat* FdDepth = nullptr;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TCylinderNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TCylinderNode_1)
public:
    explicit TCylinderNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFBitMask* FdParts = nullptr;
    TSFFloat* FdRadius = nullptr;
    TSFFloat* FdHeight = nullptr;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

class TSphereNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TSphereNode_1)
public:
    explicit TSphereNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdRadius = nullptr;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    // The sphere ignores over-triangulation: one proxy serves both.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

// Coordinates from the state's Coordinate3, texture points from its
// TextureCoordinate2, split by coordIndex.
class TAbstractIndexedNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TAbstractIndexedNode_1)
public:
    TAbstractIndexedNode_1(const std::string& nodeName, const std::string& baseUrl);
    TMFLong* FdCoordIndex = nullptr;
    TMFLong* FdMaterialIndex = nullptr;
    TMFLong* FdNormalIndex = nullptr;
    TMFLong* FdTextureCoordIndex = nullptr;

    bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord) override;
    TMFLong* CoordIndex() override { return FdCoordIndex; }
    bool TexCoord(const TX3DGraphTraverseState& state, TX3DNode*& texCoord) override;
};

class TIndexedFacesOrTrianglesNode_1 : public TAbstractIndexedNode_1 {
    X3D_NODE_CLASS(TIndexedFacesOrTrianglesNode_1)
public:
    using TAbstractIndexedNode_1::TAbstractIndexedNode_1;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

class TIndexedFaceSetNode_1 : public TIndexedFacesOrTrianglesNode_1 {
    X3D_NODE_CLASS(TIndexedFaceSetNode_1)
public:
    explicit TIndexedFaceSetNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec3f* FdRadianceTransfer = nullptr;
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
};

// Each run of coordIndex up to a negative index is a triangle strip.
class TIndexedTriangleMeshNode_1 : public TIndexedFacesOrTrianglesNode_1 {
    X3D_NODE_CLASS(TIndexedTriangleMeshNode_1)
public:
    explicit TIndexedTriangleMeshNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
};

class TIndexedLineSetNode_1 : public TAbstractIndexedNode_1 {
    X3D_NODE_CLASS(TIndexedLineSetNode_1)
public:
    explicit TIndexedLineSetNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                 const TX3DGraphTraverseState*) override
    {
        return 0;
    }
    // Lit only with normals that the binding can reach.
    bool Lit(const TX3DGraphTraverseState& state) override;
};

// The points startIndex .. startIndex + numPoints - 1 of the state's
// Coordinate3 (numPoints -1: to the end), drawn unlit.
class TPointSetNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TPointSetNode_1)
public:
    explicit TPointSetNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFLong* FdStartIndex = nullptr;
    TSFLong* FdNumPoints = nullptr;

    // The whole list is the Coordinate3 field itself; a part is copied
    // into the node's own list.
    bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                 const TX3DGraphTraverseState*) override
    {
        return 0;
    }
    bool Lit(const TX3DGraphTraverseState&) override { return false; }

private:
    std::unique_ptr<TMFVec3f> m_selectedPoints;
};
