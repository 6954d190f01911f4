// The proxies, boxes and counts of Box, Cone, Cylinder and Sphere: boxes
// and counts come from formulas, never from building the proxy.
#include "viewer/engine/x3d/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_primitive_triangulation.h"
#include "viewer/engine/x3d/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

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
    for (const TVector3Single& p : points) box.AddPoint(transform ? MatrixMultPoint(*transform, p) : p);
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

TBox3D ConeBox(const TConeNode& cone, const TMatrix4Single* transform)
{
    const float r = cone.FdBottomRadius->Value(), h = cone.FdHeight->Value() / 2;
    if (cone.FdSide->Value())
        return BoxOfPoints({{0, h, 0}, {-r, -h, -r}, {-r, -h, r}, {r, -h, -r}, {r, -h, r}}, transform);
    if (cone.FdBottom->Value()) return BoxOfPoints({{-r, -h, -r}, {-r, -h, r}, {r, -h, -r}, {r, -h, r}}, transform);
    return EmptyBox3D;
}

TQuadricParts ConeParts(const TConeNode& cone) { return {cone.FdBottom->Value(), cone.FdSide->Value(), false}; }

TQuadricParts CylinderParts(const TCylinderNode& cylinder)
{
    return {cylinder.FdBottom->Value(), cylinder.FdSide->Value(), cylinder.FdTop->Value()};
}

}  // namespace

// --- Box

TBox3D TBoxNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const TVector3Single half = FdSize->Value() * 0.5f;
    return SymmetricBox(half[0], -half[1], half[1], half[2]);
}

TBox3D TBoxNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                             const TX3DGraphTraverseState*)
{
    return LocalBoundingBox(state, nullptr, nullptr).Transform(state.Transform);
}

std::uint32_t TBoxNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                       TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const TTriangulationDetail detail = TriangulationDetail(state);
    const std::int64_t cells = overTriangulate ? std::int64_t(detail.Divisions) + 1 : 1;
    return CountWithinBudget(BoxPointsCount(detail, overTriangulate), 12 * cells * cells);
}

TAbstractGeometryNode* TBoxNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    return NewPrimitiveProxy(*this, BoxPointsCount(detail, overTriangulate), 0, [&](TPrimitiveTriangulation& out) {
        TriangulateBox(out, detail, overTriangulate, FdSize->Value());
    });
}

// --- Cone

TBox3D TConeNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                   const TX3DGraphTraverseState*)
{
    return ConeBox(*this, nullptr);
}

TBox3D TConeNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                              const TX3DGraphTraverseState*)
{
    return ConeBox(*this, &state.Transform);
}

std::uint32_t TConeNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                        TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const TTriangulationDetail detail = TriangulationDetail(state);
    const std::int64_t n = detail.Slices;
    const std::int64_t side = FdSide->Value() ? n * (overTriangulate ? 2 * std::int64_t(detail.Stacks) - 1 : 1) : 0;
    return CountWithinBudget(QuadricPointsCount(detail, overTriangulate, true, ConeParts(*this)),
                             side + (FdBottom->Value() ? n : 0));
}

TAbstractGeometryNode* TConeNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    const TQuadricParts parts = ConeParts(*this);
    return NewPrimitiveProxy(*this, QuadricPointsCount(detail, overTriangulate, true, parts), 4,
                             [&](TPrimitiveTriangulation& out) {
                                 TriangulateQuadric(out, detail, overTriangulate, FdBottomRadius->Value(), 0,
                                                    FdHeight->Value(), parts);
                             });
}

// --- Cylinder

TBox3D TCylinderNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                       const TX3DGraphTraverseState*)
{
    const float r = FdRadius->Value(), h = FdHeight->Value() / 2;
    const bool top = FdTop->Value(), bottom = FdBottom->Value();
    if (FdSide->Value() || (top && bottom)) return SymmetricBox(r, -h, h, r);
    if (bottom) return SymmetricBox(r, -h, -h, r);
    if (top) return SymmetricBox(r, h, h, r);
    return EmptyBox3D;
}

TBox3D TCylinderNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                  const TX3DGraphTraverseState*)
{
    return LocalBoundingBox(state, nullptr, nullptr).Transform(state.Transform);
}

std::uint32_t TCylinderNode::TrianglesCount(const TX3DGraphTraverseState& state, bool overTriangulate,
                                            TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    const TTriangulationDetail detail = TriangulationDetail(state);
    const std::int64_t n = detail.Slices;
    const std::int64_t side = FdSide->Value() ? n * (overTriangulate ? 2 * std::int64_t(detail.Stacks) : 2) : 0;
    return CountWithinBudget(QuadricPointsCount(detail, overTriangulate, false, CylinderParts(*this)),
                             side + (FdTop->Value() ? n : 0) + (FdBottom->Value() ? n : 0));
}

TAbstractGeometryNode* TCylinderNode::Proxy(TX3DGraphTraverseState*& state, bool overTriangulate)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    const TQuadricParts parts = CylinderParts(*this);
    return NewPrimitiveProxy(*this, QuadricPointsCount(detail, overTriangulate, false, parts), 4,
                             [&](TPrimitiveTriangulation& out) {
                                 TriangulateQuadric(out, detail, overTriangulate, FdRadius->Value(),
                                                    FdRadius->Value(), FdHeight->Value(), parts);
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
    const TTriangulationDetail detail = TriangulationDetail(state);
    return CountWithinBudget(SpherePointsCount(detail),
                             std::int64_t(detail.Slices) * (2 * std::int64_t(detail.Stacks) - 2));
}

TAbstractGeometryNode* TSphereNode::Proxy(TX3DGraphTraverseState*& state, bool)
{
    const TTriangulationDetail detail = TriangulationDetail(*state);
    return NewPrimitiveProxy(*this, SpherePointsCount(detail), 4, [&](TPrimitiveTriangulation& out) {
        TriangulateSphere(out, detail, FdRadius->Value());
    });
}
