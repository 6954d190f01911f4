// The base of every geometry node: what the scene core and the renderer ask
// of a node in a shape's geometry field (boxes, counts, coordinates and
// their index, polygons, texture coordinates, colours, flags, a proxy), with
// defaults that let a class answer only what it has. A coordinate-based
// class gives Coord and CoordIndex or CoordRangesCounts and gets boxes,
// vertex counts and ranges from here.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TX3DGraphTraverseState;
class TMFColorRGBA;

// Coordinates asked of a node that has none: "Node %s is not a coordinate-based node".
ZIDARI_EXCEPTION_CLASS(ENotCoordinateBasedNode, EX3DError);

// One range [beginIndex, endIndex) of positions in the index field (indexed
// nodes) or in the coordinate list (nodes cut by counts).
using TCoordRangeHandler =
    TX3DFunctionRef<void(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)>;
// One polygon as vertex numbers: positions in the index field for an indexed
// node, coordinate indexes for the others.
using TIndexedPolygonHandler = TX3DFunctionRef<void(std::span<const std::uint32_t> vertices)>;

class TAbstractGeometryNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractGeometryNode)
public:
    TAbstractGeometryNode(const std::string& nodeName, const std::string& baseUrl);

    // The box in the coordinates of the state's transformation. The proxy
    // and its state are the caller's (null when the node has none).
    virtual TBox3D BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                               const TX3DGraphTraverseState* proxyState);
    // The box in the node's own coordinates.
    virtual TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                                    const TX3DGraphTraverseState* proxyState);
    virtual std::uint32_t VerticesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                        TAbstractGeometryNode* proxyGeometry, const TX3DGraphTraverseState* proxyState);
    virtual std::uint32_t TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                         TAbstractGeometryNode* proxyGeometry,
                                         const TX3DGraphTraverseState* proxyState);
    // True for a coordinate-based node; coord is then its point list, null
    // when it has no usable coordinate node.
    virtual bool Coord(const TX3DGraphTraverseState& state, TMFVec3f*& coord);
    // The index field that splits the coordinates; null when none.
    virtual TMFLong* CoordIndex() { return nullptr; }
    // Nodes cut by a list of counts: the counts, the plural of the ranges
    // ("lines"), the name of a count ("Vertex count") and the smallest range.
    virtual bool CoordRangesCounts(TLongIntList*& rangeCount, std::string& ranges, std::string& rangeName,
                                   std::uint32_t& rangeMinimumCount);
    virtual void CoordPolygons(const TX3DGraphTraverseState& state, const TIndexedPolygonHandler& handler) { }
    // Whether the node has a texCoord field; texCoord is its node when set and allowed.
    virtual bool TexCoord(const TX3DGraphTraverseState& state, TX3DNode*& texCoord);
    virtual TSFNode* TexCoordField() { return nullptr; }
    // A new node (the caller's) of a simpler class describing the same
    // shape; it may replace the state by a new one that the caller owns.
    virtual TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) { return nullptr; }
    virtual bool ProxyUsesOverTriangulate() { return true; }
    virtual TMFFloat* FogCoord() { return nullptr; }
    virtual TMFNode* Attrib() { return nullptr; }
    virtual TSFNode* ColorField() { return nullptr; }
    virtual TSFBool* SolidField() { return nullptr; }
    virtual TSFBool* ConvexField() { return nullptr; }
    // The renderer makes 3D texture coordinates from the box.
    virtual bool Auto3DTexCoords() { return false; }
    virtual bool Lit(const TX3DGraphTraverseState& state) { return true; }

    // Coord's list; ENotCoordinateBasedNode for a node that is not coordinate-based.
    TMFVec3f* Coordinates(const TX3DGraphTraverseState& state);
    // Splits the coordinates by the index field or by the counts; range
    // problems of the data are warnings.
    void MakeCoordRanges(const TX3DGraphTraverseState& state, const TCoordRangeHandler& handler);
    bool Solid();
    bool Convex();
    // The colours of the color field's node when it is a Color (ColorRGBA) node.
    TMFColor* GetColor();
    TMFColorRGBA* GetColorRGBA();
    // S along the longest side, T along the second; computed on the first
    // call and kept whatever size later calls pass.
    void TextureBoundsAxes(const TVector3Single& size, int& sAxis, int& tAxis);

    // A warning about the node's own data, given once for the node: its box,
    // its counts, its drawing and its collisions each read the data again.
    void WarnOnce(const std::string& message);
    // The index field's limited warning of an index past the coordinates,
    // given once for each wrong index of the field.
    void WarnWrongVertexIndex(TMFLong& index, std::int32_t vertexNum, std::int32_t coordCount);

private:
    // True the first time the key is seen by the node.
    bool FirstWarning(const std::string& key);

    // The box of the coordinates (through the index when there is one),
    // transformed when a matrix is given; false when not coordinate-based.
    bool CoordBoundingBox(const TX3DGraphTraverseState& state, const TMatrix4Single* transform, TBox3D& box);

    // Set while one default box asks the other, which ends the round trip of
    // a class that answers neither; reset also on an exception.
    class TDefaultBoxGuard {
    public:
        explicit TDefaultBoxGuard(bool& flag) : m_flag(flag) { m_flag = true; }
        ~TDefaultBoxGuard() { m_flag = false; }
        TDefaultBoxGuard(const TDefaultBoxGuard&) = delete;
        TDefaultBoxGuard& operator=(const TDefaultBoxGuard&) = delete;

    private:
        bool& m_flag;
    };
    // The keys of the warnings given, made on the first one.
    std::unique_ptr<std::vector<std::size_t>> m_givenWarnings;
    bool m_inDefaultBox = false;
    bool m_textureAxesComputed = false;
    int m_textureSAxis = 0;
    int m_textureTAxis = 0;
};

// The base of the X3D geometry classes.
class TAbstractX3DGeometryNode : public TAbstractGeometryNode {
    X3D_NODE_CLASS(TAbstractX3DGeometryNode)
public:
    using TAbstractGeometryNode::TAbstractGeometryNode;
};

// A geometry class without vertices or triangles of its own (text, drawn
// by a renderer of its own, or nothing at all).
template <class TBase> class TX3DUntriangulatedGeometry : public TBase {
public:
    using TBase::TBase;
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

using TX3DUntriangulatedGeometryNode = TX3DUntriangulatedGeometry<TAbstractX3DGeometryNode>;

// A geometry class that draws nothing: empty box, no vertices, no triangles.
template <class TBase> class TX3DUndrawnGeometry : public TX3DUntriangulatedGeometry<TBase> {
public:
    using TX3DUntriangulatedGeometry<TBase>::TX3DUntriangulatedGeometry;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                            const TX3DGraphTraverseState*) override
    {
        return EmptyBox3D;
    }
};

// Feeds the bounding box of indexed coordinates: an index past the list
// warns (through the index field's limit) and counts as the origin.
class TGI_BBox_Calculator {
public:
    TGI_BBox_Calculator(TMFVec3f& coord, TMFLong& coordIndex, TAbstractGeometryNode& geometry)
        : Coord(coord), CoordIndex(coordIndex), Geometry(geometry)
    {
    }
    std::int32_t GetIndex(std::int32_t position) const { return CoordIndex.Item(position); }
    TVector3Single GetVertex(std::int32_t index);

    TMFVec3f& Coord;
    TMFLong& CoordIndex;
    TAbstractGeometryNode& Geometry;
    bool WasSomeValidIndex = false;
};
