#include "viewer/engine/x3d/nodes/x3d_geometry2d_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr TX3DFieldDescriptor Arc2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TArc2DNode)};
constexpr TX3DFieldDescriptor ArcClose2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TArcClose2DNode)};
constexpr TX3DFieldDescriptor Circle2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TCircle2DNode)};
constexpr TX3DFieldDescriptor Disk2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TDisk2DNode)};
constexpr TX3DFieldDescriptor Polyline2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPolyline2DNode)};
constexpr TX3DFieldDescriptor Polypoint2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TPolypoint2DNode)};
constexpr TX3DFieldDescriptor Rectangle2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TRectangle2DNode)};
constexpr TX3DFieldDescriptor TriangleSet2DNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTriangleSet2DNode)};

}  // namespace

X3D_COMPONENT_CLASS(TArc2DNode, TAbstractX3DGeometryNode, "Arc2D", Arc2DNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TArcClose2DNode, TAbstractX3DGeometryNode, "ArcClose2D", ArcClose2DNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCircle2DNode, TAbstractX3DGeometryNode, "Circle2D", Circle2DNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TDisk2DNode, TAbstractX3DGeometryNode, "Disk2D", Disk2DNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPolyline2DNode, TAbstractX3DGeometryNode, "Polyline2D", Polyline2DNodeFields, UrnsVrml97AndX3D);
X3D_COMPONENT_CLASS(TPolypoint2DNode, TAbstractX3DGeometryNode, "Polypoint2D", Polypoint2DNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TRectangle2DNode, TAbstractX3DGeometryNode, "Rectangle2D", Rectangle2DNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TTriangleSet2DNode, TAbstractX3DGeometryNode, "TriangleSet2D", TriangleSet2DNodeFields, UrnsX3D);

void RegisterGeometry2DNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TArc2DNode::ClassInfo, &TArcClose2DNode::ClassInfo, &TCircle2DNode::ClassInfo,
                                 &TDisk2DNode::ClassInfo, &TPolyline2DNode::ClassInfo, &TPolypoint2DNode::ClassInfo,
                                 &TRectangle2DNode::ClassInfo, &TTriangleSet2DNode::ClassInfo});
}

TArc2DNode::TArc2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TArc2DNode);
    FdEndAngle->IsAngle = true;
    FdStartAngle->IsAngle = true;
}

TArcClose2DNode::TArcClose2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TArcClose2DNode);
    FdEndAngle->IsAngle = true;
    FdStartAngle->IsAngle = true;
}

TCircle2DNode::TCircle2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TCircle2DNode);
}

TAbstractGeometryNode* TCircle2DNode::Proxy(TX3DGraphTraverseState*& state, bool)
{
    auto result = std::make_unique<TLineSetNode>(NodeName, BaseUrl);
    auto* coord = new TCoordinateNode("", BaseUrl);
    result->FdCoord->SetValue(coord);
    const std::int32_t n = TriangulationDetail(*state).Slices;
    if (!ProxyPointsWithinBudget(std::int64_t(n) + 1, NodeTypeName()))
        return result.release();
    const float r = FdRadius->Value();
    TVector3SingleList& points = coord->FdPoint->Items();
    points.SetCount(n + 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const float theta = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        points[i] = {r * std::sin(theta), r * std::cos(theta), 0};
    }
    points[n] = points[0];
    result->FdVertexCount->Items().Add(n + 1);
    return result.release();
}

TDisk2DNode::TDisk2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TDisk2DNode);
}

TPolyline2DNode::TPolyline2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPolyline2DNode);
    FdLineSegments->AddAlternativeName("point", 2);
}

TPolypoint2DNode::TPolypoint2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TPolypoint2DNode);
}

TRectangle2DNode::TRectangle2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractX3DGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TRectangle2DNode);
}

TAbstractGeometryNode* TRectangle2DNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    return NewRectangleProxy(*this, FdSize->Value(), FdSolid->Value());
}

TQuadSetNode* NewRectangleProxy(const TX3DNode& node, const TVector2Single& size, bool solid)
{
    auto result = std::make_unique<TQuadSetNode>(node.NodeName, node.BaseUrl);
    const float x = size[0] / 2, y = size[1] / 2;
    auto* coord = new TCoordinateNode("", node.BaseUrl);
    for (TVector3Single p : {TVector3Single{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}})
        coord->FdPoint->Items().Add(p);
    result->FdCoord->SetValue(coord);
    auto* texCoord = new TTextureCoordinateNode("", node.BaseUrl);
    for (TVector2Single t : {TVector2Single{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        texCoord->FdPoint->Items().Add(t);
    result->FdTexCoord->SetValue(texCoord);
    result->FdSolid->SetValue(solid);
    return result.release();
}

TTriangleSet2DNode::TTriangleSet2DNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUndrawnGeometry2DNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTriangleSet2DNode);
}
