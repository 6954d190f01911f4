// The Rendering component: the colour, coordinate and normal nodes that
// geometry refers to, the clip plane, the line and point sets, and the
// triangle, fan and strip sets, with the composed-geometry base that
// IndexedFaceSet shares.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <cstdint>
#include <string>

class TNodesManager;

class TAbstractGeometricPropertyNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractGeometricPropertyNode)
public:
    using TAbstractNode::TAbstractNode;
};

class TAbstractColorNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractColorNode)
public:
    TAbstractColorNode(const std::string& nodeName, const std::string& baseUrl);
};

class TAbstractCoordinateNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractCoordinateNode)
public:
    TAbstractCoordinateNode(const std::string& nodeName, const std::string& baseUrl);
    virtual std::int32_t CoordCount() const = 0;
};

class TAbstractNormalNode : public TAbstractGeometricPropertyNode {
    X3D_NODE_CLASS(TAbstractNormalNode)
public:
    using TAbstractGeometricPropertyNode::TAbstractGeometricPropertyNode;
};
inline constexpr TX3DNodeClass NormalClasses[] = {&TAbstractNormalNode::ClassInfo};

#define X3D_FIELDS_TColorNode(FIELD, EVENT) FIELD(TMFColor, Color, "color", atInputOutput, .Flags = {chColorValues})

class TColorNode : public TAbstractColorNode {
    X3D_NODE_CLASS(TColorNode)
public:
    explicit TColorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TColorNode)
};

#define X3D_FIELDS_TColorRGBANode(FIELD, EVENT)                                                                        \
    FIELD(TMFColorRGBA, Color, "color", atInputOutput, .Flags = {chColorValues})

class TColorRGBANode : public TAbstractColorNode {
    X3D_NODE_CLASS(TColorRGBANode)
public:
    explicit TColorRGBANode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TColorRGBANode)
};

#define X3D_FIELDS_TCoordinateNode(FIELD, EVENT)                                                                       \
    FIELD(TMFVec3f, Point, "point", atInputOutput, .Flags = {chCoordPoints})

class TCoordinateNode : public TAbstractCoordinateNode {
    X3D_NODE_CLASS(TCoordinateNode)
public:
    explicit TCoordinateNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCoordinateNode)
    std::int32_t CoordCount() const override { return FdPoint->Count(); }
};

#define X3D_FIELDS_TNormalNode(FIELD, EVENT) FIELD(TMFVec3f, Vector, "vector", atInputOutput, .Flags = {chOldStateNode})

// Also the VRML 1.0 Normal node.
class TNormalNode : public TAbstractNormalNode {
    X3D_NODE_CLASS(TNormalNode)
public:
    explicit TNormalNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TNormalNode)
};

#define X3D_FIELDS_TClipPlaneNode(FIELD, EVENT)                                                                        \
    FIELD(TSFBool, Enabled, "enabled", atInputOutput, .Default = "TRUE", .Flags = {chClipPlaneValues})                 \
    FIELD(TSFVec4f, Plane, "plane", atInputOutput, .Default = "0 1 0 0", .Flags = {chClipPlaneValues})

class TClipPlaneNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TClipPlaneNode)
public:
    explicit TClipPlaneNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TClipPlaneNode)
};

#define X3D_FIELDS_TAbstractComposedGeometryNode(FIELD, EVENT)                                                         \
    FIELD(TMFNode, Attrib, "attrib", atInputOutput, .Flags = {chGeometryNode})                                         \
    FIELD(TSFNode, Color, "color", atInputOutput, .Flags = {chGeometryNode}, .AllowedClasses = ColorClasses)           \
    FIELD(TSFNode, Coord, "coord", atInputOutput, .Flags = {chGeometryNode}, .AllowedClasses = CoordinateClasses)      \
    FIELD(TSFNode, FogCoord, "fogCoord", atInputOutput, .Flags = {chGeometryNode})                                     \
    FIELD(TSFNode, Normal, "normal", atInputOutput, .Flags = {chGeometryNode}, .AllowedClasses = NormalClasses)        \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = {chGeometryNode},                                     \
          .AllowedClasses = TextureCoordinateClasses)                                                                  \
    FIELD(TSFBool, Ccw, "ccw", atInitializeOnly, .Default = "TRUE", .Flags = {chGeometryNode})                         \
    FIELD(TSFBool, ColorPerVertex, "colorPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = {chGeometryNode})   \
    FIELD(TSFBool, NormalPerVertex, "normalPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = {chGeometryNode}) \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = {chGeometryNode})                     \
    FIELD(TMFVec3f, RadianceTransfer, "radianceTransfer", atInputOutput, .Flags = {chGeometryNode})

// Geometry with coordinates, colours, normals and texture coordinates in
// nodes of their own.
class TAbstractComposedGeometryNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TAbstractComposedGeometryNode)
public:
    TAbstractComposedGeometryNode(const std::string& nodeName, const std::string& baseUrl);

    X3D_DECLARE_FIELDS(X3D_FIELDS_TAbstractComposedGeometryNode)

    // The points of a Coordinate node in coord; none for another class.
    bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord) override;
    TSFNode* TexCoordField() override { return FdTexCoord; }
    TSFNode* ColorField() override { return FdColor; }
    TSFBool* SolidField() override { return FdSolid; }
    TMFNode* Attrib() override { return FdAttrib; }
    // The vectors of a Normal node in normal; null else.
    TMFVec3f* GetNormal() const;
    // attrib, color, coord, fogCoord, normal, texCoord.
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;
};

#define X3D_LINE_OR_POINT_SET_FIELDS(FIELD, EVENT)                                                                     \
    FIELD(TMFNode, Attrib, "attrib", atInputOutput, .Flags = {chGeometryNode})                                         \
    FIELD(TSFNode, Color, "color", atInputOutput, .Flags = {chGeometryNode}, .AllowedClasses = ColorClasses)           \
    FIELD(TSFNode, Coord, "coord", atInputOutput, .Flags = {chGeometryNode}, .AllowedClasses = CoordinateClasses)      \
    FIELD(TSFNode, FogCoord, "fogCoord", atInputOutput, .Flags = {chGeometryNode})

// What the line and point sets share: attrib, color, coord and fogCoord
// (each class creates them from its own table), no lighting, no triangles.
class TX3DLineOrPointSetNode : public TAbstractX3DGeometryNode {
public:
    using TAbstractX3DGeometryNode::TAbstractX3DGeometryNode;

    X3D_DECLARE_FIELDS(X3D_LINE_OR_POINT_SET_FIELDS)

    bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord) override;
    TSFNode* ColorField() override { return FdColor; }
    TMFNode* Attrib() override { return FdAttrib; }
    bool Lit(const TX3DGraphTraverseState& state) override { return false; }
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override
    {
        return 0;
    }

protected:
    // attrib, color, coord, fogCoord.
    void EnumerateOwnChildren(const TX3DNodeChildHandler& handler);
};

#define X3D_FIELDS_TIndexedLineSetNode(FIELD, EVENT)                                                                   \
    X3D_INDEXED_LINE_SET_EVENT_FIELDS(FIELD, EVENT)                                                                    \
    X3D_LINE_OR_POINT_SET_FIELDS(FIELD, EVENT)                                                                         \
    X3D_INDEXED_LINE_SET_FIELDS(FIELD, EVENT)

#define X3D_INDEXED_LINE_SET_FIELDS(FIELD, EVENT)                                                                      \
    FIELD(TMFInt32, ColorIndex, "colorIndex", atInitializeOnly, .Flags = {chGeometryNode})                             \
    FIELD(TSFBool, ColorPerVertex, "colorPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = {chGeometryNode})   \
    FIELD(TMFInt32, CoordIndex, "coordIndex", atInitializeOnly, .Flags = {chGeometryNode})

#define X3D_INDEXED_LINE_SET_EVENT_FIELDS(FIELD, EVENT)                                                                \
    EVENT(TMFInt32Event, Set_colorIndex, "set_colorIndex", atInputOnly)                                                \
    EVENT(TMFInt32Event, Set_coordIndex, "set_coordIndex", atInputOnly)

class TIndexedLineSetNode : public TX3DLineOrPointSetNode {
    X3D_NODE_CLASS(TIndexedLineSetNode)
public:
    explicit TIndexedLineSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_INDEXED_LINE_SET_EVENT_FIELDS)
    X3D_DECLARE_FIELDS(X3D_INDEXED_LINE_SET_FIELDS)
    TMFLong* CoordIndex() override { return FdCoordIndex; }
};

#define X3D_FIELDS_TLineSetNode(FIELD, EVENT)                                                                          \
    X3D_LINE_OR_POINT_SET_FIELDS(FIELD, EVENT)                                                                         \
    X3D_LINE_SET_FIELDS(FIELD, EVENT)

#define X3D_LINE_SET_FIELDS(FIELD, EVENT)                                                                              \
    FIELD(TMFInt32, VertexCount, "vertexCount", atInputOutput, .Flags = {chGeometryNode})

class TLineSetNode : public TX3DLineOrPointSetNode {
    X3D_NODE_CLASS(TLineSetNode)
public:
    explicit TLineSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_LINE_SET_FIELDS)
    bool CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                           std::uint32_t& rangeMinimumCount) override;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override { EnumerateOwnChildren(handler); }
};

#define X3D_FIELDS_TPointSetNode(FIELD, EVENT) X3D_LINE_OR_POINT_SET_FIELDS(FIELD, EVENT)

class TPointSetNode : public TX3DLineOrPointSetNode {
    X3D_NODE_CLASS(TPointSetNode)
public:
    explicit TPointSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override { EnumerateOwnChildren(handler); }
};

#define X3D_FIELDS_TX3DIndexedTrianglesNode(FIELD, EVENT)                                                              \
    EVENT(TMFInt32Event, Set_index, "set_index", atInputOnly)                                                          \
    FIELD(TMFInt32, Index, "index", atInitializeOnly, .Flags = {chGeometryNode})

// The three indexed triangle sets: set_index and index, made from the
// table of each class, the same for the three.
class TX3DIndexedTrianglesNode : public TAbstractComposedGeometryNode {
public:
    TX3DIndexedTrianglesNode(const TX3DNodeClassInfo& nodeClass, const std::string& nodeName,
                             const std::string& baseUrl);
    X3D_DECLARE_FIELDS(X3D_FIELDS_TX3DIndexedTrianglesNode)
    TMFLong* CoordIndex() override { return FdIndex; }
};

class TIndexedTriangleFanSetNode : public TX3DIndexedTrianglesNode {
    X3D_NODE_CLASS(TIndexedTriangleFanSetNode)
public:
    explicit TIndexedTriangleFanSetNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TX3DIndexedTrianglesNode(ClassInfo, nodeName, baseUrl)
    {
    }
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

class TIndexedTriangleSetNode : public TX3DIndexedTrianglesNode {
    X3D_NODE_CLASS(TIndexedTriangleSetNode)
public:
    explicit TIndexedTriangleSetNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TX3DIndexedTrianglesNode(ClassInfo, nodeName, baseUrl)
    {
    }
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

class TIndexedTriangleStripSetNode : public TX3DIndexedTrianglesNode {
    X3D_NODE_CLASS(TIndexedTriangleStripSetNode)
public:
    explicit TIndexedTriangleStripSetNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TX3DIndexedTrianglesNode(ClassInfo, nodeName, baseUrl)
    {
    }
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

#define X3D_FIELDS_TTriangleFanSetNode(FIELD, EVENT)                                                                   \
    FIELD(TMFInt32, FanCount, "fanCount", atInputOutput, .Flags = {chGeometryNode})

class TTriangleFanSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TTriangleFanSetNode)
public:
    explicit TTriangleFanSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTriangleFanSetNode)
    bool CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                           std::uint32_t& rangeMinimumCount) override;
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

class TTriangleSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TTriangleSetNode)
public:
    explicit TTriangleSetNode(const std::string& nodeName = "", const std::string& baseUrl = "")
        : TAbstractComposedGeometryNode(nodeName, baseUrl)
    {
    }
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

#define X3D_FIELDS_TTriangleStripSetNode(FIELD, EVENT)                                                                 \
    FIELD(TMFInt32, StripCount, "stripCount", atInputOutput, .Flags = {chGeometryNode})

class TTriangleStripSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TTriangleStripSetNode)
public:
    explicit TTriangleStripSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTriangleStripSetNode)
    bool CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                           std::uint32_t& rangeMinimumCount) override;
    void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) override;
    std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                 TAbstractGeometryNode* proxyGeometry,
                                 const TX3DGraphTraverseState* proxyState) override;
};

// Active children of node-valued fields: the node of the SFNode when set and
// allowed, every allowed node of the MFNode.
void EnumerateIfAllowed(TX3DNode* parent, const TSFNode& field, const TX3DNodeChildHandler& handler);
void EnumerateAllowed(TX3DNode* parent, const TMFNode& field, const TX3DNodeChildHandler& handler);

// ClipPlane, Color, ColorRGBA, Coordinate, the line, point and triangle sets, Normal.
void RegisterRenderingNodes(TNodesManager& manager);
