// The engine's own geometry nodes: extruded text (drawn by the text
// renderer), a built-in teapot and a flat rectangle (both drawn through a
// standard proxy geometry).
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

class TFontStyleNode;

#define X3D_FIELDS_TText3DNode(FIELD, EVENT)                                                                           \
    FIELD(TMFString, String, "string", atInputOutput, .Flags = GeometryFlags)                                          \
    FIELD(TSFNode, FontStyle, "fontStyle", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = FontStyleClasses)  \
    FIELD(TMFFloat, Length, "length", atInputOutput, .Flags = GeometryFlags)                                           \
    FIELD(TSFFloat, MaxExtent, "maxExtent", atInputOutput, .Default = "0", .Flags = GeometryFlags)                     \
    FIELD(TSFFloat, Depth, "depth", atInputOutput, .Default = "0.1", .Flags = GeometryFlags, .NonNegative = true)      \
    FIELD(TSFBool, Solid, "solid", atInputOutput, .Default = "TRUE", .Flags = GeometryFlags)

class TText3DNode : public TX3DUntriangulatedGeometryNode {
    X3D_NODE_CLASS(TText3DNode)
public:
    explicit TText3DNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TText3DNode)

    // Null unless fontStyle holds a FontStyle node.
    TFontStyleNode* GetFontStyle() const;
    TSFBool* SolidField() override { return FdSolid; }

    // The letters' box from the font metrics, reaching back to -depth;
    // drawn by the text renderer, so no vertices or triangles of its own.
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
};

#define X3D_FIELDS_TTeapotNode(FIELD, EVENT)                                                                           \
    FIELD(TSFVec3f, Size, "size", atInitializeOnly, .Default = "3 3 3", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)                        \
    FIELD(TSFBool, Manifold, "manifold", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)                 \
    FIELD(TSFNode, TexCoord, "texCoord", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = TeapotTexCoordClasses)

class TTeapotNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TTeapotNode)
public:
    explicit TTeapotNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTeapotNode)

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

#define X3D_FIELDS_TPlaneNode(FIELD, EVENT)                                                                            \
    FIELD(TSFVec2f, Size, "size", atInitializeOnly, .Default = "2 2", .Flags = GeometryFlags)                          \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "TRUE", .Flags = GeometryFlags)

class TPlaneNode : public TAbstractX3DGeometryNode {
    X3D_NODE_CLASS(TPlaneNode)
public:
    explicit TPlaneNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TPlaneNode)

    // The rectangle's quad, as Rectangle2D draws it.
    TAbstractGeometryNode* Proxy(TX3DGraphTraverseState*& state, bool overTriangulate) override;
    bool ProxyUsesOverTriangulate() override { return false; }
};
