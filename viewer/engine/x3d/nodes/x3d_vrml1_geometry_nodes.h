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

// A VRML 1.0 geometry node stands among the other nodes of its group, so it
// is a child node too.
class TAbstractGeometryNode_1 : public TAbstractGeometryNode, public IX3DChildNode {
    X3D_NODE_CLASS(TAbstractGeometryNode_1)
public:
    using TAbstractGeometryNode::TAbstractGeometryNode;
};

enum TAsciiTextJustification_1 : std::int32_t { JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, JUSTIFICATION_RIGHT };

#define X3D_FIELDS_TAsciiTextNode_1(FIELD, EVENT)                                                                      \
    FIELD(TMFString, String, "string", atInputOutput, .Default = "\"\"", .Flags = GeometryFlags)                       \
    FIELD(TSFFloat, Spacing, "spacing", atInputOutput, .Default = "1", .Flags = GeometryFlags)                         \
    FIELD(TSFEnum, Justification, "justification", atInputOutput, .Flags = GeometryFlags,                              \
          .CreateProc = &CreateJustificationField)                                                                     \
    FIELD(TMFFloat, Width, "width", atInputOutput, .Default = "0", .Flags = GeometryFlags)

// Its box comes from the state's FontStyle; it has no triangles.
class TAsciiTextNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TAsciiTextNode_1)
public:
    explicit TAsciiTextNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAsciiTextNode_1)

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

#define X3D_FIELDS_TConeNode_1(FIELD, EVENT)                                                                           \
    FIELD(TSFBitMask, Parts, "parts", atInputOutput, .Flags = GeometryFlags, .CreateProc = &CreateConePartsField)      \
    FIELD(TSFFloat, BottomRadius, "bottomRadius", atInputOutput, .Default = "1", .Flags = GeometryFlags,               \
          .NonNegative = true)                                                                                         \
    FIELD(TSFFloat, Height, "height", atInputOutput, .Default = "2", .Flags = GeometryFlags, .NonNegative = true)

class TConeNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TConeNode_1)
public:
    explicit TConeNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TConeNode_1)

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

#define X3D_FIELDS_TCubeNode_1(FIELD, EVENT)                                                                           \
    FIELD(TSFFloat, Width, "width", atInputOutput, .Default = "2", .Flags = GeometryFlags, .NonNegative = true)        \
    FIELD(TSFFloat, Height, "height", atInputOutput, .Default = "2", .Flags = GeometryFlags, .NonNegative = true)      \
    FIELD(TSFFloat, Depth, "depth", atInputOutput, .Default = "2", .Flags = GeometryFlags, .NonNegative = true)

class TCubeNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TCubeNode_1)
public:
    explicit TCubeNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCubeNode_1)

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

#define X3D_FIELDS_TCylinderNode_1(FIELD, EVENT)                                                                       \
    FIELD(TSFBitMask, Parts, "parts", atInputOutput, .Flags = GeometryFlags, .CreateProc = &CreateCylinderPartsField)  \
    FIELD(TSFFloat, Radius, "radius", atInputOutput, .Default = "1", .Flags = GeometryFlags, .NonNegative = true)      \
    FIELD(TSFFloat, Height, "height", atInputOutput, .Default = "2", .Flags = GeometryFlags, .NonNegative = true)

class TCylinderNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TCylinderNode_1)
public:
    explicit TCylinderNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCylinderNode_1)

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
};

#define X3D_FIELDS_TSphereNode_1(FIELD, EVENT)                                                                         \
    FIELD(TSFFloat, Radius, "radius", atInputOutput, .Default = "1", .Flags = GeometryFlags, .NonNegative = true)

class TSphereNode_1 : public TAbstractPrimitiveNode_1 {
    X3D_NODE_CLASS(TSphereNode_1)
public:
    explicit TSphereNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TSphereNode_1)

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
    // The sphere ignores over-triangulation: one proxy serves both.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

#define X3D_FIELDS_TAbstractIndexedNode_1(FIELD, EVENT)                                                                \
    FIELD(TMFLong, CoordIndex, "coordIndex", atInputOutput, .Default = "0", .Flags = GeometryFlags)                    \
    FIELD(TMFLong, MaterialIndex, "materialIndex", atInputOutput, .Default = "-1", .Flags = GeometryFlags)             \
    FIELD(TMFLong, NormalIndex, "normalIndex", atInputOutput, .Default = "-1", .Flags = GeometryFlags)                 \
    FIELD(TMFLong, TextureCoordIndex, "textureCoordIndex", atInputOutput, .Default = "-1", .Flags = GeometryFlags)

// Coordinates from the state's Coordinate3, texture points from its
// TextureCoordinate2, split by coordIndex.
class TAbstractIndexedNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TAbstractIndexedNode_1)
public:
    TAbstractIndexedNode_1(const std::string& nodeName, const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractIndexedNode_1)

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

#define X3D_FIELDS_TIndexedFaceSetNode_1(FIELD, EVENT)                                                                 \
    FIELD(TMFVec3f, RadianceTransfer, "radianceTransfer", atInputOutput, .Flags = GeometryFlags)

class TIndexedFaceSetNode_1 : public TIndexedFacesOrTrianglesNode_1 {
    X3D_NODE_CLASS(TIndexedFaceSetNode_1)
public:
    explicit TIndexedFaceSetNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TIndexedFaceSetNode_1)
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

#define X3D_FIELDS_TPointSetNode_1(FIELD, EVENT)                                                                       \
    FIELD(TSFLong, StartIndex, "startIndex", atInputOutput, .Default = "0", .Flags = GeometryFlags)                    \
    FIELD(TSFLong, NumPoints, "numPoints", atInputOutput, .Default = "-1", .Flags = GeometryFlags)

// The points startIndex .. startIndex + numPoints - 1 of the state's
// Coordinate3 (numPoints -1: to the end), drawn unlit.
class TPointSetNode_1 : public TAbstractGeometryNode_1 {
    X3D_NODE_CLASS(TPointSetNode_1)
public:
    explicit TPointSetNode_1(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPointSetNode_1)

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
