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

class TArc2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TArc2DNode)
public:
    explicit TArc2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdEndAngle = nullptr;
    TSFFloat* FdRadius = nullptr;
    TSFFloat* FdStartAngle = nullptr;
};

class TArcClose2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TArcClose2DNode)
public:
    explicit TArcClose2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFString* FdClosureType = nullptr;
    TSFFloat* FdEndAngle = nullptr;
    TSFFloat* FdRadius = nullptr;
    TSFBool* FdSolid = nullptr;
    TSFFloat* FdStartAngle = nullptr;
};

class TCircle2DNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TCircle2DNode)
public:
    explicit TCircle2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdRadius = nullptr;
    // A closed line set of slices + 1 points from (0, r, 0) towards +X.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

class TDisk2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TDisk2DNode)
public:
    explicit TDisk2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFFloat* FdInnerRadius = nullptr;
    TSFFloat* FdOuterRadius = nullptr;
    TSFBool* FdSolid = nullptr;
};

class TPolyline2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TPolyline2DNode)
public:
    explicit TPolyline2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdLineSegments = nullptr;
};

class TPolypoint2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TPolypoint2DNode)
public:
    explicit TPolypoint2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdPoint = nullptr;
};

class TRectangle2DNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TRectangle2DNode)
public:
    explicit TRectangle2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec2f* FdSize = nullptr;
    TSFBool* FdSolid = nullptr;
    // One quad facing +Z, carrying the solid value.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};

class TTriangleSet2DNode : public TX3DUndrawnGeometry2DNode {
    X3D_NODE_CLASS(TTriangleSet2DNode)
public:
    explicit TTriangleSet2DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFVec2f* FdVertices = nullptr;
    TSFBool* FdSolid = nullptr;
};

// A quad facing +Z of the size around the origin, with texture coordinates
// (0, 0) to (1, 1), named after the node; the caller owns it.
TQuadSetNode* NewRectangleProxy(const TX3DNode& node, const TVector2Single& size, bool solid);

// Arc2D, ArcClose2D, Circle2D, Disk2D, Polyline2D, Polypoint2D, Rectangle2D, TriangleSet2D.
void RegisterGeometry2DNodes(TNodesManager& manager);
