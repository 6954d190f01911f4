// The engine's own geometry nodes: extruded text (drawn by the text
// renderer), a built-in teapot and a flat rectangle (both drawn through a
// standard proxy geometry).
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

class TFontStyleNode;

class TText3DNode : public TX3DUntriangulatedGeometryNode {
    X3D_NODE_CLASS(TText3DNode)
public:
    explicit TText3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdString = nullptr;
    TSFNode* FdFontStyle = nullptr;
    TMFFloat* FdLength = nullptr;
    TSFFloat* FdMaxExtent = nullptr;
    TSFFloat* FdDepth = nullptr;
    TSFBool* FdSolid = nullptr;

    // Null unless fontStyle holds a FontStyle node.
    TFontStyleNode* GetFontStyle() const;
    TSFBool* SolidField() override { return FdSolid; }

    // The letters' box from the font metrics, reaching back to -depth;
    // drawn by the text renderer, so no vertices or triangles of its own.
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
};

class TTeapotNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TTeapotNode)
public:
    explicit TTeapotNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec3f* FdSize = nullptr;
    TSFBool* FdSolid = nullptr;
    TSFBool* FdManifold = nullptr;
    TSFNode* FdTexCoord = nullptr;

    // A new IndexedFaceSet of the mesh chosen by manifold, scaled by size,
    // sharing the texCoord node; the caller owns it.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
    TSFNode* TexCoordField() override { return FdTexCoord; }
    bool Auto3DTexCoords() override;
    void EnumerateActiveChildren(const TX3DNodeChildHandler& handler) override;

private:
    // The texCoord node when it is of an accepted class.
    TX3DNode* AcceptedTexCoord() const;
};

class TPlaneNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TPlaneNode)
public:
    explicit TPlaneNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFVec2f* FdSize = nullptr;
    TSFBool* FdSolid = nullptr;

    // The rectangle's quad, as Rectangle2D draws it.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};
