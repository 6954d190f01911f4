// The Geometry2D component. All eight classes are read, kept and written;
// only Circle2D (a line set) and Rectangle2D (a quad set) are drawn, through
// proxies. The others have no box, vertices or triangles.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

#include <string>

class TNodesManager;
class TQuadSetNode;

// A 2D node that draws nothing.
using TX3DUndrawnGeometry2DNode = TX3DUndrawnGeometry<TAbstractX3DGeometryNode>;

#define X3D_FIELDS_TArc2DNode(FIELD, EVENT)                                                                            \
    FIELD(TSFFloat, EndAngle, "endAngle", atInitializeOnly, .Default = "1.5707963705062866", .Flags = GeometryFlags)   \
    FIELD(TSFFloat, Radius, "radius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)                        \
    FIELD(TSFFloat, StartAngle, "startAngle", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)

class TArc2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TArc2DNode)
public:
    explicit TArc2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TArc2DNode)
};

#define X3D_FIELDS_TArcClose2DNode(FIELD, EVENT)                                                                       \
    FIELD(TSFString, ClosureType, "closureType", atInitializeOnly, .Default = "\"PIE\"", .Flags = GeometryFlags)       \
    FIELD(TSFFloat, EndAngle, "endAngle", atInitializeOnly, .Default = "1.5707963705062866", .Flags = GeometryFlags)   \
    FIELD(TSFFloat, Radius, "radius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)                       \
    FIELD(TSFFloat, StartAngle, "startAngle", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)

class TArcClose2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TArcClose2DNode)
public:
    explicit TArcClose2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TArcClose2DNode)
};

#define X3D_FIELDS_TCircle2DNode(FIELD, EVENT)                                                                         \
    FIELD(TSFFloat, Radius, "radius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)

class TCircle2DNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TCircle2DNode)
public:
    explicit TCircle2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TCircle2DNode)
    // A closed line set of slices + 1 points from (0, r, 0) towards +X.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

#define X3D_FIELDS_TDisk2DNode(FIELD, EVENT)                                                                           \
    FIELD(TSFFloat, InnerRadius, "innerRadius", atInitializeOnly, .Default = "0", .Flags = GeometryFlags)              \
    FIELD(TSFFloat, OuterRadius, "outerRadius", atInitializeOnly, .Default = "1", .Flags = GeometryFlags)              \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)

class TDisk2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TDisk2DNode)
public:
    explicit TDisk2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TDisk2DNode)
};

#define X3D_FIELDS_TPolyline2DNode(FIELD, EVENT)                                                                       \
    FIELD(TMFVec2f, LineSegments, "lineSegments", atInitializeOnly, .Flags = GeometryFlags)

class TPolyline2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TPolyline2DNode)
public:
    explicit TPolyline2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPolyline2DNode)
};

#define X3D_FIELDS_TPolypoint2DNode(FIELD, EVENT) FIELD(TMFVec2f, Point, "point", atInputOutput, .Flags = GeometryFlags)

class TPolypoint2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TPolypoint2DNode)
public:
    explicit TPolypoint2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPolypoint2DNode)
};

#define X3D_FIELDS_TRectangle2DNode(FIELD, EVENT)                                                                      \
    FIELD(TSFVec2f, Size, "size", atInitializeOnly, .Default = "2 2", .Flags = GeometryFlags)                          \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)

class TRectangle2DNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TRectangle2DNode)
public:
    explicit TRectangle2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TRectangle2DNode)
    // One quad facing +Z, carrying the solid value.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

#define X3D_FIELDS_TTriangleSet2DNode(FIELD, EVENT)                                                                    \
    FIELD(TMFVec2f, Vertices, "vertices", atInputOutput, .Flags = GeometryFlags)                                       \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)

class TTriangleSet2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TTriangleSet2DNode)
public:
    explicit TTriangleSet2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTriangleSet2DNode)
};

// A quad facing +Z of the size around the origin, with texture coordinates
// (0, 0) to (1, 1), named after the node; the caller owns it.
TQuadSetNode* NewRectangleProxy(const TX3DNode& node, const TVector2Single& size, bool solid);

// Arc2D, ArcClose2D, Circle2D, Disk2D, Polyline2D, Polypoint2D, Rectangle2D, TriangleSet2D.
void RegisterGeometry2DNodes(TNodesManager& manager);
