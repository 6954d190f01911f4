#include "viewer/engine/x3d/nodes/x3d_extension_geometry_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_teapot_mesh.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <memory>

namespace {

constexpr TX3DNodeClass FontStyleClasses[] = {&TFontStyleNode::ClassInfo};
constexpr TX3DNodeClass TeapotTexCoordClasses[] = {&TTextureCoordinateGeneratorNode::ClassInfo,
                                                   &TProjectedTextureCoordinateNode::ClassInfo,
                                                   &TMultiTextureCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor Text3DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TText3DNode)};

constexpr TX3DFieldDescriptor TeapotNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTeapotNode)};

constexpr TX3DFieldDescriptor PlaneNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPlaneNode)};

}  // namespace

X3D_EXTENSION_CLASS(TText3DNode, TAbstractX3DGeometryNode, "Text3D", Text3DNodeFields);
X3D_EXTENSION_CLASS(TTeapotNode, TAbstractX3DGeometryNode, "Teapot", TeapotNodeFields);
X3D_EXTENSION_CLASS(TPlaneNode, TAbstractX3DGeometryNode, "Plane", PlaneNodeFields);

TText3DNode::TText3DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUntriangulatedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TText3DNode);
}

TFontStyleNode* TText3DNode::GetFontStyle() const
{
    return dynamic_cast<TFontStyleNode*>(FdFontStyle->Value());
}

TBox3D TText3DNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                     const TX3DGraphTraverseState*)
{
    return TextBoundingBox(FdString->Items(), GetFontStyle(), FdDepth->Value());
}

TTeapotNode::TTeapotNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTeapotNode);
}

TX3DNode* TTeapotNode::AcceptedTexCoord() const
{
    return FdTexCoord->Value() && FdTexCoord->ValueAllowed() ? FdTexCoord->Value() : nullptr;
}

bool TTeapotNode::Auto3DTexCoords()
{
    return AcceptedTexCoord() == nullptr;
}

void TTeapotNode::EnumerateActiveChildren(const TX3DNodeChildHandler& handler)
{
    TAbstractX3DGeometryNode::EnumerateActiveChildren(handler);
    if (TX3DNode* texCoord = AcceptedTexCoord())
        handler(this, texCoord);
}

TAbstractGeometryNode* TTeapotNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    const TTeapotMesh& mesh = TeapotMesh(FdManifold->Value());
    auto result = std::make_unique<TIndexedFaceSetNode>(NodeName, BaseUrl);
    auto* coord = new TCoordinateNode("", BaseUrl);
    result->FdCoord->SetValue(coord);
    TVector3SingleList& points = coord->FdPoint->Items();
    points.AddArray(mesh.Points.data(), static_cast<std::int32_t>(mesh.Points.size()));
    if (!FdSize->EqualsDefaultValue()) {
        const TVector3Single& size = FdSize->Value();
        for (TVector3Single& p : points)
            for (int axis = 0; axis < 3; ++axis)
                p[axis] *= size[axis] / 3;
    }
    result->FdCoordIndex->Items().AddArray(mesh.CoordIndex.data(), static_cast<std::int32_t>(mesh.CoordIndex.size()));
    result->FdSolid->SetValue(FdSolid->Value());
    if (TX3DNode* texCoord = AcceptedTexCoord())
        result->FdTexCoord->SetValue(texCoord);
    // Every edge smoothed: the mesh is too coarse for visible creases.
    result->FdCreaseAngle->SetValue(4);
    return result.release();
}

TPlaneNode::TPlaneNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPlaneNode);
}

TAbstractGeometryNode* TPlaneNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    return NewRectangleProxy(*this, FdSize->Value(), FdSolid->Value());
}
