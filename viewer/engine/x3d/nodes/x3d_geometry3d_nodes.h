// The Geometry3D component: Box, Cone, Cylinder, ElevationGrid, Extrusion,
// IndexedFaceSet and Sphere. The exported scene describes its objects with
// IndexedFaceSet; the primitives, the grid and the extrusion reach the
// renderer through proxies made elsewhere.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"

#include <string>

class TNodesManager;

#define X3D_TEX_COORD_FIELDS(FIELD, EVENT)                                                                             \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = GeometryFlags,                                        \
          .AllowedClasses = PrimitiveTexCoordClasses)

#define X3D_SOLID_FIELDS(FIELD, EVENT)                                                                                 \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)

// The texCoord field of the primitives, whose own texture coordinates the
// renderer makes from the box when the field holds no allowed node.
class TX3DPrimitiveGeometryNode : public TAbstractX3DGeometryNode {
public:
    using TAbstractX3DGeometryNode::TAbstractX3DGeometryNode;
    X3D_DECLARE_FIELDS(X3D_TEX_COORD_FIELDS)
    X3D_DECLARE_FIELDS(X3D_SOLID_FIELDS)
    TSFNode* TexCoordField() override { return FdTexCoord; }
    TSFBool* SolidField() override { return FdSolid; }
    bool Auto3DTexCoords() override { return !FdTexCoord->Value() || !FdTexCoord->ValueAllowed(); }

protected:
    // The inherited children, then the texCoord node when it is set and allowed.
    void EnumerateWithTexCoord(const TX3DNodeChildHandler& handler);
};

#define X3D_FIELDS_TBoxNode(FIELD, EVENT)                                                                              \
    X3D_BOX_FIELDS(FIELD, EVENT)                                                                                       \
    X3D_SOLID_FIELDS(FIELD, EVENT)                                                                                     \
    X3D_TEX_COORD_FIELDS(FIELD, EVENT)

#define X3D_BOX_FIELDS(FIELD, EVENT)                                                                                   \
    FIELD(TSFVec3f, Size, "size", atInitializeOnly, .Default = "2 2 2", .Flags = GeometryFlags)

class TBoxNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TBoxNode)
public:
    explicit TBoxNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_BOX_FIELDS)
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

#define X3D_FIELDS_TConeNode(FIELD, EVENT)                                                                             \
    X3D_CONE_FIELDS(FIELD, EVENT)                                                                                      \
    X3D_SOLID_FIELDS(FIELD, EVENT)                                                                                     \
    X3D_TEX_COORD_FIELDS(FIELD, EVENT)

#define X3D_CONE_FIELDS(FIELD, EVENT)                                                                                  \
    FIELD(TSFBool, Bottom, "bottom", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                      \
    FIELD(TSFFloat, BottomRadius, "bottomRadius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)            \
    FIELD(TSFFloat, Height, "height", atInitializeOnly, .Default = "2", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, Side, "side", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)

class TConeNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TConeNode)
public:
    explicit TConeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_CONE_FIELDS)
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

#define X3D_FIELDS_TCylinderNode(FIELD, EVENT)                                                                         \
    X3D_CYLINDER_FIELDS(FIELD, EVENT)                                                                                  \
    X3D_SOLID_FIELDS(FIELD, EVENT)                                                                                     \
    X3D_TOP_FIELDS(FIELD, EVENT)                                                                                       \
    X3D_TEX_COORD_FIELDS(FIELD, EVENT)

#define X3D_TOP_FIELDS(FIELD, EVENT)                                                                                   \
    FIELD(TSFBool, Top, "top", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)

#define X3D_CYLINDER_FIELDS(FIELD, EVENT)                                                                              \
    FIELD(TSFBool, Bottom, "bottom", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                      \
    FIELD(TSFFloat, Height, "height", atInitializeOnly, .Default = "2", .Flags = GeometryFlags)                        \
    FIELD(TSFFloat, Radius, "radius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, Side, "side", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)

class TCylinderNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TCylinderNode)
public:
    explicit TCylinderNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_CYLINDER_FIELDS)
    X3D_DECLARE_FIELDS(X3D_TOP_FIELDS)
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

#define X3D_FIELDS_TSphereNode(FIELD, EVENT)                                                                           \
    X3D_SPHERE_FIELDS(FIELD, EVENT)                                                                                    \
    X3D_SOLID_FIELDS(FIELD, EVENT)                                                                                     \
    X3D_TEX_COORD_FIELDS(FIELD, EVENT)

#define X3D_SPHERE_FIELDS(FIELD, EVENT)                                                                                \
    FIELD(TSFFloat, Radius, "radius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)

class TSphereNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TSphereNode)
public:
    explicit TSphereNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_SPHERE_FIELDS)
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

#define X3D_FIELDS_TExtrusionNode(FIELD, EVENT)                                                                        \
    X3D_EXTRUSION_FIELDS(FIELD, EVENT)                                                                                 \
    X3D_SOLID_FIELDS(FIELD, EVENT)                                                                                     \
    X3D_SPINE_FIELDS(FIELD, EVENT)                                                                                     \
    X3D_TEX_COORD_FIELDS(FIELD, EVENT)

#define X3D_SPINE_FIELDS(FIELD, EVENT)                                                                                 \
    FIELD(TMFVec3f, Spine, "spine", atInitializeOnly, .Default = "[0 0 0, 0 1 0]", .Flags = GeometryFlags)

#define X3D_EXTRUSION_FIELDS(FIELD, EVENT)                                                                             \
    EVENT(TMFVec2fEvent, Set_crossSection, "set_crossSection", atInputOnly)                                            \
    EVENT(TMFRotationEvent, Set_orientation, "set_orientation", atInputOnly)                                           \
    EVENT(TMFVec2fEvent, Set_scale, "set_scale", atInputOnly)                                                          \
    EVENT(TMFVec3fEvent, Set_spine, "set_spine", atInputOnly)                                                          \
    FIELD(TSFBool, BeginCap, "beginCap", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                  \
    FIELD(TSFBool, Ccw, "ccw", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                            \
    FIELD(TSFBool, Convex, "convex", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                      \
    FIELD(TSFFloat, CreaseAngle, "creaseAngle", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)              \
    FIELD(TMFVec2f, CrossSection, "crossSection", atInitializeOnly, .Default = "[1 1, 1 -1, -1 -1, -1 1, 1 1]",        \
          .Flags = GeometryFlags)                                                                                      \
    FIELD(TSFBool, EndCap, "endCap", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                      \
    FIELD(TMFRotation, Orientation, "orientation", atInitializeOnly, .Default = "0 0 1 0", .Flags = GeometryFlags)     \
    FIELD(TMFVec2f, Scale, "scale", atInitializeOnly, .Default = "1 1", .Flags = GeometryFlags)

class TExtrusionNode : public TX3DPrimitiveGeometryNode {
    X3D_NODE_CLASS(TExtrusionNode)
public:
    explicit TExtrusionNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_EXTRUSION_FIELDS)
    X3D_DECLARE_FIELDS(X3D_SPINE_FIELDS)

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

#define X3D_FIELDS_TElevationGridNode(FIELD, EVENT)                                                                    \
    EVENT(TMFFloatEvent, Set_height, "set_height", atInputOnly)                                                        \
    FIELD(TMFNode, Attrib, "attrib", atInputOutput, .Flags = GeometryFlags)                                            \
    FIELD(TSFNode, Color, "color", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = ColorClasses)              \
    FIELD(TSFNode, FogCoord, "fogCoord", atInputOutput, .Flags = GeometryFlags)                                        \
    FIELD(TSFNode, Normal, "normal", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = NormalClasses)           \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = GeometryFlags,                                        \
          .AllowedClasses = TextureCoordinateClasses)                                                                  \
    FIELD(TSFBool, Ccw, "ccw", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                            \
    FIELD(TSFBool, ColorPerVertex, "colorPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)      \
    FIELD(TSFFloat, CreaseAngle, "creaseAngle", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)              \
    FIELD(TMFFloat, Height, "height", atInitializeOnly, .Flags = GeometryFlags)                                        \
    FIELD(TSFBool, NormalPerVertex, "normalPerVertex", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)    \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                        \
    FIELD(TSFInt32, XDimension, "xDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TSFFloat, XSpacing, "xSpacing", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)                    \
    FIELD(TSFInt32, ZDimension, "zDimension", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)                \
    FIELD(TSFFloat, ZSpacing, "zSpacing", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)

class TElevationGridNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TElevationGridNode)
public:
    explicit TElevationGridNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TElevationGridNode)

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

#define X3D_FIELDS_TIndexedFaceSetNode(FIELD, EVENT)                                                                   \
    EVENT(TMFInt32Event, Set_colorIndex, "set_colorIndex", atInputOnly)                                                \
    EVENT(TMFInt32Event, Set_coordIndex, "set_coordIndex", atInputOnly)                                                \
    EVENT(TMFInt32Event, Set_normalIndex, "set_normalIndex", atInputOnly)                                              \
    EVENT(TMFInt32Event, Set_texCoordIndex, "set_texCoordIndex", atInputOnly)                                          \
    FIELD(TMFInt32, ColorIndex, "colorIndex", atInitializeOnly, .Flags = GeometryFlags)                                \
    FIELD(TSFBool, Convex, "convex", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                      \
    FIELD(TMFInt32, CoordIndex, "coordIndex", atInitializeOnly, .Flags = GeometryFlags)                                \
    FIELD(TSFFloat, CreaseAngle, "creaseAngle", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)              \
    FIELD(TMFInt32, NormalIndex, "normalIndex", atInitializeOnly, .Flags = GeometryFlags)                              \
    FIELD(TMFInt32, TexCoordIndex, "texCoordIndex", atInitializeOnly, .Flags = GeometryFlags)

class TIndexedFaceSetNode : public TAbstractComposedGeometryNode {
    X3D_NODE_CLASS(TIndexedFaceSetNode)
public:
    explicit TIndexedFaceSetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TIndexedFaceSetNode)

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
