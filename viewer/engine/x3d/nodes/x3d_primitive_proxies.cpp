// The proxies, boxes and counts of Box, Cone, Cylinder and Sphere and of
// their VRML 1.0 forms Cube, Cone, Cylinder and Sphere: boxes and counts
// come from formulas, never from building the proxy.
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_primitive_triangulation.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <functional>
#include <memory>

namespace {

using TGenerator = std::function<void(TPrimitiveTriangulation&)>;

// An indexed face set in the primitive's place. Its own texture points are
// made only when the primitive's texCoord holds no allowed node; an empty
// face set stands in when the points would exceed the budget.
TIndexedFaceSetNode* NewPrimitiveProxy(TX3DPrimitiveGeometryNode& node, std::int64_t points, float creaseAngle,
                                       const TGenerator& generate)
{
    auto result = std::make_unique<TIndexedFaceSetNode>(node.NodeName, node.BaseUrl);
    auto* coord = new TCoordinateNode("", node.BaseUrl);
    result->FdCoord->SetValue(coord);
    auto* normal = new TNormalNode("", node.BaseUrl);
    result->FdNormal->SetValue(normal);
    result->FdNormalPerVertex->SetValue(true);
    result->FdSolid->SetValue(node.FdSolid->Value());
    result->FdCreaseAngle->SetValue(creaseAngle);
    TVector2SingleList* texCoords = nullptr;
    if (node.FdTexCoord->Value() && node.FdTexCoord->ValueAllowed()) {
        result->FdTexCoord->SetValue(node.FdTexCoord->Value());
    } else {
        auto* generated = new TTextureCoordinateNode("", node.BaseUrl);
        result->FdTexCoord->SetValue(generated);
        texCoords = &generated->FdPoint->Items();
    }
    if (ProxyPointsWithinBudget(points, node.NodeTypeName())) {
        TPrimitiveTriangulation out{result->FdCoordIndex->Items(), coord->FdPoint->Items(), normal->FdVector->Items(),
                                    texCoords};
        generate(out);
    }
    return result.release();
}

TBox3D BoxOfPoints(std::initializer_list<TVector3Single> points, const TMatrix4Single* transform)
{
    TBox3D box = EmptyBox3D;
    for (const TVector3Single& p : points)
        box.AddPoint(transform ? MatrixMultPoint(*transform, p) : p);
    return box;
}

TBox3D SymmetricBox(float x, float yMin, float yMax, float z)
{
    return BoxOfPoints({{-x, yMin, -z}, {x, yMax, z}}, nullptr);
}

std::uint32_t CountWithinBudget(std::int64_t points, std::int64_t triangles)
{
    return points <= MaxProxyPoints ? static_cast<std::uint32_t>(triangles) : 0;
}

TBox3D ConeBox(float r, float height, const TQuadricParts& parts, const TMatrix4Single* transform)
{
    const float h = height / 2;
    if (parts.Side)
        return BoxOfPoints({{0, h, 0}, {-r, -h, -r}, {-r, -h, r}, {r, -h, -r}, {r, -h, r}}, transform);
    if (parts.Bottom)
        return BoxOfPoints({{-r, -h, -r}, {-r, -h, r}, {r, -h, -r}, {r, -h, r}}, transform);
    return EmptyBox3D;
}

TBox3D CylinderLocalBox(float r, float height, const TQuadricParts& parts)
{
    const float h = height / 2;
    if (parts.Side || (parts.Top && parts.Bottom))
        return SymmetricBox(r, -h, h, r);
    if (parts.Bottom)
        return SymmetricBox(r, -h, -h, r);
    if (parts.Top)
        return SymmetricBox(r, h, h, r);
    return EmptyBox3D;
}

std::uint32_t BoxTrianglesCount(const TTriangulationDetail& detail, bool overTriangulate)
{
    const std::int64_t cells = overTriangulate ? std::int64_t(detail.Divisions) + 1 : 1;
    return CountWithinBudget(BoxPointsCount(detail, overTriangulate), 12 * cells * cells);
}

std::uint32_t ConeTrianglesCount(const TTriangulationDetail& detail, bool overTriangulate, const TQuadricParts& parts)
{
    const std::int64_t n = detail.Slices;
    const std::int64_t side = parts.Side ? n * (overTriangulate ? 2 * std::int64_t(detail.Stacks) - 1 : 1) : 0;
    return CountWithinBudget(QuadricPointsCount(detail, overTriangulate, true, parts), side + (parts.Bottom ? n : 0));
}

std::uint32_t CylinderTrianglesCount(const TTriangulationDetail& detail, bool overTriangulate,
                                     const TQuadricParts& parts)
{
    const std::int64_t n = detail.Slices;
    const std::int64_t side = parts.Side ? n * (overTriangulate ? 2 * std::int64_t(detail.Stacks) : 2) : 0;
    return CountWithinBudget(QuadricPointsCount(detail, overTriangulate, false, parts),
                             side + (parts.Top ? n : 0) + (parts.Bottom ? n : 0));
}

std::uint32_t SphereTrianglesCount(const TTriangulationDetail& detail)
{
    return CountWithinBudget(SpherePointsCount(detail),
                             std::int64_t(detail.Slices) * (2 * std::int64_t(detail.Stacks) - 2));
}

TQuadricParts ConeParts(const TConeNode& cone)
{
    return {cone.FdBottom->Value(), cone.FdSide->Value(), false};
}

TQuadricParts CylinderParts(const TCylinderNode& cylinder)
{
    return {cylinder.FdBottom->Value(), cylinder.FdSide->Value(), cylinder.FdTop->Value()};
}

// A VRML 1.0 IndexedFaceSet in the primitive's place, drawn with a copy of
// the state whose own Coordinate3, Normal, TextureCoordinate2, bindings and
// ShapeHints describe it. With a per-part material binding (when the
// primitive has parts) the part numbers become the face materials.
TIndexedFaceSetNode_1* NewPrimitiveProxy_1(TX3DNode& node, TX3DGraphTraverseState*& state, std::int64_t points,
                                           float creaseAngle, bool hasParts, const TGenerator& generate)
{
    auto result = std::make_unique<TIndexedFaceSetNode_1>(node.NodeName, node.BaseUrl);
    const auto* binding = dynamic_cast<TMaterialBindingNode_1*>(state->LastNodes(snMaterialBinding));
    const bool perPart = hasParts && binding
        && (binding->FdValue->Value() == BIND_PER_PART || binding->FdValue->Value() == BIND_PER_PART_INDEXED);
    auto proxyState = std::make_unique<TX3DGraphTraverseState>(*state);

    auto* coordinate = new TCoordinate3Node_1("", node.BaseUrl);
    proxyState->SetLastNode(snCoordinate3, coordinate, true);
    auto* normal = new TNormalNode("", node.BaseUrl);
    proxyState->SetLastNode(snNormal, normal, true);
    auto* normalBinding = new TNormalBindingNode_1("", node.BaseUrl);
    normalBinding->FdValue->SetValue(BIND_PER_VERTEX);
    proxyState->SetLastNode(snNormalBinding, normalBinding, true);
    auto* texCoord = new TTextureCoordinate2Node_1("", node.BaseUrl);
    proxyState->SetLastNode(snTextureCoordinate2, texCoord, true);
    auto* hints = new TShapeHintsNode_1("", node.BaseUrl);
    hints->FdVertexOrdering->SetValue(VERTORDER_COUNTERCLOCKWISE);
    hints->FdShapeType->SetValue(SHTYPE_UNKNOWN);
    hints->FdCreaseAngle->SetValue(creaseAngle);
    proxyState->SetLastNode(snShapeHints, hints, true);
    auto* materialBinding = new TMaterialBindingNode_1("", node.BaseUrl);
    materialBinding->FdValue->SetValue(perPart ? BIND_PER_FACE_INDEXED : BIND_OVERALL);
    proxyState->SetLastNode(snMaterialBinding, materialBinding, true);

    TLongIntList& coordIndex = result->FdCoordIndex->Items();
    coordIndex.Clear();
    coordinate->FdPoint->Items().Clear();
    texCoord->FdPoint->Items().Clear();
    if (ProxyPointsWithinBudget(points, node.NodeTypeName())) {
        TPrimitiveTriangulation out{coordIndex, coordinate->FdPoint->Items(), normal->FdVector->Items(),
                                    &texCoord->FdPoint->Items(), perPart ? &result->FdMaterialIndex->Items() : nullptr};
        generate(out);
    }
    result->FdTextureCoordIndex->Items().Assign(coordIndex);
    state = proxyState.release();
    return result.release();
}

TQuadricParts ConeParts_1(const TConeNode_1& cone)
{
    return {cone.FdParts->Flags(cpBottom_1), cone.FdParts->Flags(cpSides_1), false};
}

TQuadricParts CylinderParts_1(const TCylinderNode_1& cylinder)
{
    return {cylinder.FdParts->Flags(cypBottom_1), cylinder.FdParts->Flags(cypSides_1),
            cylinder.FdParts->Flags(cypTop_1)};
}

TVector3Single CubeSize(const TCubeNode_1& cube)
{
    return {cube.FdWidth->Value(), cube.FdHeight->Value(), cube.FdDepth->Value()};
}

}  // namespace

// --- Box

TBox3D TBoxNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const TVector3Single half = FdSize->Value() * 0.5f;
    return SymmetricBox(half[0], -half[1], half[1], half[2]);
}

TBox3D TBoxNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return LocalBoundingBox(state, nullptr, nullptr).Transform(state.Transform);
}

std::uint32_t TBoxNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                       TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return BoxTrianglesCount(TriangulationDetail(state), overTriangulate);
}

TAbstractGeometryNode* TBoxNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    return NewPrimitiveProxy(*this, BoxPointsCount(detail, overTriangulate), 0, [&](TPrimitiveTriangulation& out) {
        TriangulateBox(out, detail, overTriangulate, FdSize->Value());
    });
}

// --- Cone

TBox3D TConeNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return ConeBox(FdBottomRadius->Value(), FdHeight->Value(), ConeParts(*this), nullptr);
}

TBox3D TConeNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                              const TX3DGraphTraverseState*)
{
    return ConeBox(FdBottomRadius->Value(), FdHeight->Value(), ConeParts(*this), &state.Transform);
}

std::uint32_t TConeNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                        TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return ConeTrianglesCount(TriangulationDetail(state), overTriangulate, ConeParts(*this));
}

TAbstractGeometryNode* TConeNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    const TQuadricParts parts = ConeParts(*this);
    return NewPrimitiveProxy(
        *this, QuadricPointsCount(detail, overTriangulate, true, parts), 4, [&](TPrimitiveTriangulation& out) {
            TriangulateQuadric(out, detail, overTriangulate, FdBottomRadius->Value(), 0, FdHeight->Value(), parts);
        });
}

// --- Cylinder

TBox3D TCylinderNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                       const TX3DGraphTraverseState*)
{
    return CylinderLocalBox(FdRadius->Value(), FdHeight->Value(), CylinderParts(*this));
}

TBox3D TCylinderNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                  const TX3DGraphTraverseState*)
{
    return LocalBoundingBox(state, nullptr, nullptr).Transform(state.Transform);
}

std::uint32_t TCylinderNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                            TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return CylinderTrianglesCount(TriangulationDetail(state), overTriangulate, CylinderParts(*this));
}

TAbstractGeometryNode* TCylinderNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    const TQuadricParts parts = CylinderParts(*this);
    return NewPrimitiveProxy(*this, QuadricPointsCount(detail, overTriangulate, false, parts), 4,
                             [&](TPrimitiveTriangulation& out) {
                                 TriangulateQuadric(out, detail, overTriangulate, FdRadius->Value(), FdRadius->Value(),
                                                    FdHeight->Value(), parts);
                             });
}

// --- Sphere

TBox3D TSphereNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                     const TX3DGraphTraverseState*)
{
    const float r = FdRadius->Value();
    return SymmetricBox(r, -r, r, r);
}

TBox3D TSphereNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                const TX3DGraphTraverseState*)
{
    return LocalBoundingBox(state, nullptr, nullptr).Transform(state.Transform);
}

std::uint32_t TSphereNode::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                          const TX3DGraphTraverseState*)
{
    return SphereTrianglesCount(TriangulationDetail(state));
}

TAbstractGeometryNode* TSphereNode::Proxy(TX3DGraphTraverseState*& state, bool)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    return NewPrimitiveProxy(*this, SpherePointsCount(detail), 4,
                             [&](TPrimitiveTriangulation& out) { TriangulateSphere(out, detail, FdRadius->Value()); });
}

// --- VRML 1.0 Cube

TBox3D TCubeNode_1::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                     const TX3DGraphTraverseState*)
{
    const TVector3Single half = CubeSize(*this) * 0.5f;
    return SymmetricBox(half[0], -half[1], half[1], half[2]);
}

std::uint32_t TCubeNode_1::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                          TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return BoxTrianglesCount(TriangulationDetail(state), overTriangulate);
}

TAbstractGeometryNode* TCubeNode_1::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    return NewPrimitiveProxy_1(
        *this, state, BoxPointsCount(detail, overTriangulate), 0, true,
        [&](TPrimitiveTriangulation& out) { TriangulateBox(out, detail, overTriangulate, CubeSize(*this)); });
}

// --- VRML 1.0 Cone

TBox3D TConeNode_1::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                     const TX3DGraphTraverseState*)
{
    return ConeBox(FdBottomRadius->Value(), FdHeight->Value(), ConeParts_1(*this), nullptr);
}

TBox3D TConeNode_1::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                const TX3DGraphTraverseState*)
{
    return ConeBox(FdBottomRadius->Value(), FdHeight->Value(), ConeParts_1(*this), &state.Transform);
}

std::uint32_t TConeNode_1::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                          TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return ConeTrianglesCount(TriangulationDetail(state), overTriangulate, ConeParts_1(*this));
}

TAbstractGeometryNode* TConeNode_1::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    const TQuadricParts parts = ConeParts_1(*this);
    return NewPrimitiveProxy_1(*this, state, QuadricPointsCount(detail, overTriangulate, true, parts), 4, true,
                               [&](TPrimitiveTriangulation& out) {
                                   TriangulateQuadric(out, detail, overTriangulate, FdBottomRadius->Value(), 0,
                                                      FdHeight->Value(), parts);
                               });
}

// --- VRML 1.0 Cylinder

TBox3D TCylinderNode_1::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                         const TX3DGraphTraverseState*)
{
    return CylinderLocalBox(FdRadius->Value(), FdHeight->Value(), CylinderParts_1(*this));
}

std::uint32_t TCylinderNode_1::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                              TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return CylinderTrianglesCount(TriangulationDetail(state), overTriangulate, CylinderParts_1(*this));
}

TAbstractGeometryNode* TCylinderNode_1::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    const TQuadricParts parts = CylinderParts_1(*this);
    return NewPrimitiveProxy_1(*this, state, QuadricPointsCount(detail, overTriangulate, false, parts), 4, true,
                               [&](TPrimitiveTriangulation& out) {
                                   TriangulateQuadric(out, detail, overTriangulate, FdRadius->Value(),
                                                      FdRadius->Value(), FdHeight->Value(), parts);
                               });
}

// --- VRML 1.0 Sphere

TBox3D TSphereNode_1::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                       const TX3DGraphTraverseState*)
{
    const float r = FdRadius->Value();
    return SymmetricBox(r, -r, r, r);
}

std::uint32_t TSphereNode_1::TrianglesCount(const TX3DGraphTraverseState& state, bool, TAbstractGeometryNode*,
                                            const TX3DGraphTraverseState*)
{
    return SphereTrianglesCount(TriangulationDetail(state));
}

TAbstractGeometryNode* TSphereNode_1::Proxy(TX3DGraphTraverseState*& state, bool)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    return NewPrimitiveProxy_1(*this, state, SpherePointsCount(detail), 4, false, [&](TPrimitiveTriangulation& out) {
        TriangulateSphere(out, detail, FdRadius->Value());
    });
}
