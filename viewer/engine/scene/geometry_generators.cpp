#include "viewer/engine/scene/geometry_generators.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/normals_generation.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/scene/triangle.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <cmath>

namespace {

// Points and lines are not lit: without colours of their own they take
// the emissive colour of the shape's material (white without one).
void UseUnlitFixedColor(TGeometryArrays& arrays, TShape& shape, float opacity, const char* outsideShapeWarning)
{
    TVector3Single color{1, 1, 1};
    if (TAbstractShapeNode* shapeNode = shape.ShapeNode()) {
        if (TMaterialNode* material = shapeNode->GetMaterial())
            color = material->FdEmissiveColor->Value();
    } else {
        VrmlX3DWarning(outsideShapeWarning);
    }
    arrays.HasFixedColor = true;
    arrays.FixedColor = Vector4SingleFromVector3(color, opacity);
}

bool IsFiniteVector(const TVector3Single& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The VRML 1.0 state node of the slot in force (the default one when a
// node of another class holds the slot).
template <class TNode> TNode& StateNode_1(const TX3DGraphTraverseState& state, int slot)
{
    if (auto* node = dynamic_cast<TNode*>(state.LastNodes(slot)))
        return *node;
    return static_cast<TNode&>(*X3DDefaultStateNode(slot));
}

// The winding and culling the ShapeHints in force give VRML 1.0 faces:
// culling needs a known ordering.
void HintsInForce_1(const TX3DGraphTraverseState& state, bool& ccw, bool& solid)
{
    const TShapeHintsNode_1& hints = StateNode_1<TShapeHintsNode_1>(state, snShapeHints);
    ccw = hints.FdVertexOrdering->Value() != VERTORDER_CLOCKWISE;
    solid = hints.FdVertexOrdering->Value() != VERTORDER_UNKNOWN && hints.FdShapeType->Value() == SHTYPE_SOLID;
}

}  // namespace

void TAbstractNormalGenerator::UseBindings_1(TAbstractIndexedNode_1& node)
{
    MaterialIndex = node.FdMaterialIndex;
    MaterialBinding = StateNode_1<TMaterialBindingNode_1>(*State, snMaterialBinding).FdValue->Value();
    ChooseMaterial1Mode();
    TexCoordIndex = node.FdTextureCoordIndex;
    NormalIndex = node.FdNormalIndex;
    NormalsSource = &StateNode_1<TNormalNode>(*State, snNormal).FdVector->Items();
    bool solid = false;
    HintsInForce_1(*State, NormalsMatchCcw, solid);
    NorImplementation =
        NormalImplementationFromBinding(StateNode_1<TNormalBindingNode_1>(*State, snNormalBinding).FdValue->Value());
    if (NorImplementation == niNone)
        NormalsSource = nullptr;
}

// ---------------------------------------------------------------------------
// Points

TPointSetGenerator::TPointSetGenerator(TShape& shape, bool refined) : TAbstractColorGenerator(shape, refined)
{
    Color = Geometry->GetColor();
    ColorRGBA = Geometry->GetColorRGBA();
    ColorPerVertex = true;
    const std::int32_t colors = Color ? Color->Count() : ColorRGBA ? ColorRGBA->Count() : -1;
    if (Coord && colors >= 0 && colors < Coord->Count()) {
        Geometry->WarnOnce("Not enough colors specified for PointSet");
        Color = nullptr;
        ColorRGBA = nullptr;
    }
}

void TPointSetGenerator::PrepareIndexes()
{
    Arrays->PrimitiveKind = pkPoints;
}

void TPointSetGenerator::EmitGeometry()
{
    for (std::int32_t i = 0; i < Coord->Count(); ++i)
        EmitVertex(i);
}

void TPointSetGenerator::BeforeEmit()
{
    TAbstractColorGenerator::BeforeEmit();
    if (!Arrays->HasColors)
        UseUnlitFixedColor(*Arrays, Shape, ShapeOpacity,
                           "PointSet in VRML >= 2.0 must be specified only inside Shape.geometry (but it's not)");
}

void TPointSet_1Generator::PrepareIndexes()
{
    Arrays->PrimitiveKind = pkPoints;
}

void TPointSet_1Generator::EmitGeometry()
{
    for (std::int32_t i = 0; i < Coord->Count(); ++i)
        EmitVertex(i);
}

void TPointSet_1Generator::BeforeEmit()
{
    TAbstractColorGenerator::BeforeEmit();
    Arrays->HasFixedColor = true;
    Arrays->FixedColor = StateNode_1<TMaterialNode_1>(*State, snMaterial).DiffuseColorRgbaAt(0);
}

// ---------------------------------------------------------------------------
// Line strips

void TAbstractLineSetGenerator::PrepareIndexes()
{
    PrepareRuns(pkLineStrip, 0, false);
}

void TAbstractLineSetGenerator::EmitGeometry()
{
    EmitRanges();
}

void TAbstractLineSetGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)
{
    TAbstractBumpMappingGenerator::EmitRange(rangeNumber, beginIndex, endIndex);
    for (std::int32_t i = beginIndex; i < endIndex; ++i)
        EmitVertex(i);
}

TLineSetGenerator::TLineSetGenerator(TShape& shape, bool refined) : TAbstractLineSetGenerator(shape, refined)
{
    Color = Geometry->GetColor();
    ColorRGBA = Geometry->GetColorRGBA();
    if (auto* indexed = dynamic_cast<TIndexedLineSetNode*>(Geometry)) {
        ColorPerVertex = indexed->FdColorPerVertex->Value();
        ColorIndex = indexed->FdColorIndex;
    } else {
        ColorPerVertex = true;
    }
}

void TLineSetGenerator::BeforeEmit()
{
    TAbstractLineSetGenerator::BeforeEmit();
    if (!Color)
        UseUnlitFixedColor(*Arrays, Shape, ShapeOpacity,
                           "LineSet in VRML >= 2.0 must be specified only inside Shape.geometry (but it's not)");
}

TIndexedLineSet_1Generator::TIndexedLineSet_1Generator(TShape& shape, bool refined)
    : TAbstractLineSetGenerator(shape, refined)
{
    UseBindings_1(static_cast<TIndexedLineSetNode_1&>(*Geometry));
}

// ---------------------------------------------------------------------------
// Flat-normal geometry

TFlatNormalsGenerator::TFlatNormalsGenerator(TShape& shape, bool refined)
    : TAbstractBumpMappingGenerator(shape, refined)
{
    Color = Geometry->GetColor();
    ColorRGBA = Geometry->GetColorRGBA();
    ColorPerVertex = true;
    if (auto* indexed = dynamic_cast<TX3DIndexedTrianglesNode*>(Geometry)) {
        ColorIndex = indexed->FdIndex;
        TexCoordIndex = indexed->FdIndex;
    } else if (auto* quads = dynamic_cast<TIndexedQuadSetNode*>(Geometry)) {
        ColorIndex = quads->FdIndex;
        TexCoordIndex = quads->FdIndex;
    }
}

void TFlatNormalsGenerator::UseNormalNode(bool smoothWithoutNormals)
{
    auto* composed = dynamic_cast<TAbstractComposedGeometryNode*>(Geometry);
    if (!composed)
        return;
    if (TMFVec3f* normals = composed->GetNormal()) {
        NormalsSource = &normals->Items();
        NormalsMatchCcw = composed->FdCcw->Value();
        NorImplementation = CoordIndex ? niPerCoordinate : niPerIndexPosition;
    } else if (smoothWithoutNormals && composed->FdNormalPerVertex->Value()) {
        UseComputedNormals(Shape.SmoothNormals(NormalsRefined()), CoordIndex ? niPerCoordinate : niPerIndexPosition);
    }
}

TVector3Single TFlatNormalsGenerator::NormalOf(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const TVector3Single normal = TriangleNormal(VertexPositionAt(a), VertexPositionAt(b), VertexPositionAt(c));
    return IsFiniteVector(normal) ? normal : TVector3Single{0, 0, 0};
}

void TFlatNormalsGenerator::EmitVertex(std::int32_t indexNum)
{
    TAbstractBumpMappingGenerator::EmitVertex(indexNum);
    if (NorImplementation == niNone)
        *Arrays->NormalAddress(ArrayIndex) = FlatNormal;
}

TVector3Single TFlatNormalsGenerator::GetNormal(std::int32_t indexNum, std::uint32_t rangeNumber)
{
    if (NorImplementation == niNone)
        return FlatNormal;
    return TAbstractBumpMappingGenerator::GetNormal(indexNum, rangeNumber);
}

// ---------------------------------------------------------------------------
// Triangles and quads

TTriangleSetGenerator::TTriangleSetGenerator(TShape& shape, bool refined) : TFlatNormalsGenerator(shape, refined)
{
    UseNormalNode(dynamic_cast<TIndexedTriangleSetNode*>(Geometry) != nullptr);
}

void TTriangleSetGenerator::PrepareIndexes()
{
    Arrays->PrimitiveKind = pkTriangles;
    if (!CoordIndex)
        return;
    ExpandedIndexes = std::make_unique<TLongIntList>();
    if (WantFaceIndexes)
        Arrays->FaceIndexes = std::make_unique<TFaceIndexList>();
    const std::int32_t whole = CoordIndex->Count() / 3 * 3;
    for (std::int32_t a = 0; a < whole; a += 3) {
        if (!PositionsFinite({a, a + 1, a + 2}))
            continue;
        for (std::int32_t i = a; i < a + 3; ++i) {
            ExpandedIndexes->Add(CoordIndex->Item(i));
            if (WantFaceIndexes)
                Arrays->FaceIndexes->Add(TFaceIndex{a, a + 2});
        }
    }
}

void TTriangleSetGenerator::EmitGeometry()
{
    for (std::int32_t a = 0; a + 2 < IndexNumCount(); a += 3) {
        if (!PositionsFinite({a, a + 1, a + 2}))
            continue;
        if (NorImplementation == niNone)
            FlatNormal = NormalOf(a, a + 1, a + 2);
        ComputeFaceTangents(a, a + 1, a + 2);
        EmitVertex(a);
        EmitVertex(a + 1);
        EmitVertex(a + 2);
    }
}

TQuadSetGenerator::TQuadSetGenerator(TShape& shape, bool refined) : TFlatNormalsGenerator(shape, refined)
{
    UseNormalNode(dynamic_cast<TIndexedQuadSetNode*>(Geometry) != nullptr);
}

void TQuadSetGenerator::PrepareIndexes()
{
    Arrays->PrimitiveKind = pkQuads;
    if (!CoordIndex)
        return;
    ExpandedIndexes = std::make_unique<TLongIntList>();
    const std::int32_t whole = CoordIndex->Count() / 4 * 4;
    for (std::int32_t a = 0; a < whole; a += 4)
        if (PositionsFinite({a, a + 1, a + 2, a + 3}))
            for (std::int32_t i = a; i < a + 4; ++i)
                ExpandedIndexes->Add(CoordIndex->Item(i));
}

void TQuadSetGenerator::EmitGeometry()
{
    for (std::int32_t a = 0; a + 3 < IndexNumCount(); a += 4) {
        if (!PositionsFinite({a, a + 1, a + 2, a + 3}))
            continue;
        if (NorImplementation == niNone)
            FlatNormal = Normalized(VectorAdd(NormalOf(a, a + 2, a + 3), NormalOf(a, a + 1, a + 2)));
        ComputeFaceTangents(a, a + 1, a + 2);
        for (std::int32_t i = a; i < a + 4; ++i)
            EmitVertex(i);
    }
}

// ---------------------------------------------------------------------------
// Fans and strips

TTriangleRunsGenerator::TTriangleRunsGenerator(TShape& shape, bool refined) : TFlatNormalsGenerator(shape, refined)
{
    UseNormalNode(true);
}

void TTriangleRunsGenerator::PrepareIndexes()
{
    PrepareRuns(RunKind(), 3, true);
}

void TTriangleRunsGenerator::EmitGeometry()
{
    EmitRanges();
}

void TTriangleRunsGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)
{
    TFlatNormalsGenerator::EmitRange(rangeNumber, beginIndex, endIndex);
    if (endIndex - beginIndex < 3) {
        Geometry->WarnOnce(ShortRunWarning());
        return;
    }
    if (!RangeFinite(beginIndex, endIndex))
        return;
    if (NorImplementation == niNone)
        FlatNormal = NormalOf(beginIndex, beginIndex + 1, beginIndex + 2);
    ComputeFaceTangents(beginIndex, beginIndex + 1, beginIndex + 2);
    EmitVertex(beginIndex);
    EmitVertex(beginIndex + 1);
    for (std::int32_t i = beginIndex + 2; i < endIndex; ++i) {
        if (NorImplementation == niNone) {
            const TVector3LongInt t = CompletedTriangle(beginIndex, i);
            FlatNormal = NormalOf(t[0], t[1], t[2]);
        }
        EmitVertex(i);
    }
}

void TTriangleRunsGenerator::BeforeEmit()
{
    TFlatNormalsGenerator::BeforeEmit();
    Arrays->FlatShadingRequired = NorImplementation == niNone && !Color;
    if (Color && NorImplementation == niNone)
        WarnColorsAndNormals(ColorPerVertex, false);
}

TTriangleStripSetGenerator::TTriangleStripSetGenerator(TShape& shape, bool refined)
    : TTriangleRunsGenerator(shape, refined)
{
    auto* mesh = dynamic_cast<TIndexedTriangleMeshNode_1*>(Geometry);
    if (!mesh)
        return;
    Mesh_1 = true;
    UseBindings_1(*mesh);
    HintsInForce_1(*State, HintsCcw, HintsSolid);
}

void TTriangleStripSetGenerator::BeforeEmit()
{
    if (!Mesh_1) {
        TTriangleRunsGenerator::BeforeEmit();
        return;
    }
    TFlatNormalsGenerator::BeforeEmit();
    Arrays->CounterClockwiseFront = HintsCcw;
    Arrays->BackFaceCulling = HintsSolid;
    Arrays->FlatShadingRequired = NorImplementation == niNone || NormalsArePerFace();
}

// ---------------------------------------------------------------------------
// Indexed face sets

void TAbstractIndexedFaceSetGenerator::FaceTriangles(std::int32_t beginIndex, std::int32_t endIndex,
                                                     std::vector<TVector3LongInt>& triangles)
{
    triangles.clear();
    const TVector3SingleList& points = Coord->Items();
    TriangulateIndexedPolygon(
        CoordIndex->Items().L() + beginIndex, endIndex - beginIndex, points.L(), points.Count(),
        [&triangles](const TVector3LongInt& t) { triangles.push_back(t); }, beginIndex);
}

void TAbstractIndexedFaceSetGenerator::PrepareIndexes()
{
    Arrays->PrimitiveKind = pkTriangles;
    if (!CoordIndex)
        return;
    m_concaveTriangles.clear();
    // Pass one counts (and triangulates concave faces once), pass two fills.
    TriangulatedIndexCount = 0;
    Geometry->MakeCoordRanges(*State, [this](std::uint32_t range, std::int32_t begin, std::int32_t end) {
        if (m_concaveTriangles.size() <= range)
            m_concaveTriangles.resize(range + 1);
        if (!RangeFinite(begin, end))
            return;
        if (Convex) {
            TriangulatedIndexCount += std::max(end - begin - 2, 0) * 3;
        } else {
            FaceTriangles(begin, end, m_concaveTriangles[range]);
            TriangulatedIndexCount += static_cast<std::int32_t>(m_concaveTriangles[range].size()) * 3;
        }
    });
    if (WantFaceIndexes) {
        Arrays->FaceIndexes = std::make_unique<TFaceIndexList>();
        Arrays->FaceIndexes->SetCount(TriangulatedIndexCount);
    }
    ExpandedIndexes = std::make_unique<TLongIntList>();
    ExpandedIndexes->SetCount(TriangulatedIndexCount);
    TriangulatedWritten = 0;
    const TLongIntList& index = CoordIndex->Items();
    Geometry->MakeCoordRanges(*State, [&](std::uint32_t range, std::int32_t begin, std::int32_t end) {
        if (!RangeFinite(begin, end))
            return;
        const auto write = [&](std::int32_t position) {
            if (WantFaceIndexes)
                (*Arrays->FaceIndexes)[TriangulatedWritten] = TFaceIndex{begin, end};
            (*ExpandedIndexes)[TriangulatedWritten++] = index[position];
        };
        if (Convex) {
            for (std::int32_t i = begin; i <= end - 3; ++i) {
                write(begin);
                write(i + 1);
                write(i + 2);
            }
        } else {
            for (const TVector3LongInt& t : m_concaveTriangles[range])
                for (int corner = 0; corner < 3; ++corner)
                    write(t[corner]);
        }
    });
}

void TAbstractIndexedFaceSetGenerator::EmitGeometry()
{
    EmitRanges();
}

void TAbstractIndexedFaceSetGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex,
                                                 std::int32_t endIndex)
{
    TAbstractBumpMappingGenerator::EmitRange(rangeNumber, beginIndex, endIndex);
    if (!RangeFinite(beginIndex, endIndex))
        return;
    if (endIndex - beginIndex >= 3)
        ComputeFaceTangents(beginIndex, beginIndex + 1, beginIndex + 2);
    if (Convex) {
        for (std::int32_t i = beginIndex; i <= endIndex - 3; ++i) {
            EmitVertex(beginIndex);
            EmitVertex(i + 1);
            EmitVertex(i + 2);
        }
    } else if (rangeNumber < m_concaveTriangles.size()) {
        for (const TVector3LongInt& t : m_concaveTriangles[rangeNumber])
            for (int corner = 0; corner < 3; ++corner)
                EmitVertex(t[corner]);
    }
}

TIndexedFaceSetGenerator::TIndexedFaceSetGenerator(TShape& shape, bool refined)
    : TAbstractIndexedFaceSetGenerator(shape, refined)
{
    auto& node = static_cast<TIndexedFaceSetNode&>(*Geometry);
    Color = node.GetColor();
    ColorRGBA = node.GetColorRGBA();
    ColorPerVertex = node.FdColorPerVertex->Value();
    ColorIndex = node.FdColorIndex;
    TexCoordIndex = node.FdTexCoordIndex;
    Convex = node.FdConvex->Value();
    if (TMFVec3f* normals = node.GetNormal()) {
        NormalsSource = &normals->Items();
        NormalsMatchCcw = node.FdCcw->Value();
        NormalIndex = node.FdNormalIndex;
        const bool ownIndex = NormalIndex->Count() > 0;
        if (node.FdNormalPerVertex->Value())
            NorImplementation = ownIndex ? niPerVertexOwnIndex : niPerCoordinate;
        else
            NorImplementation = ownIndex ? niPerFaceOwnIndex : niPerFaceNumber;
    } else {
        UseCreaseAngle(node.FdCreaseAngle->Value());
    }
}

TIndexedFaceSet_1Generator::TIndexedFaceSet_1Generator(TShape& shape, bool refined)
    : TAbstractIndexedFaceSetGenerator(shape, refined)
{
    auto& node = static_cast<TIndexedFaceSetNode_1&>(*Geometry);
    const TShapeHintsNode_1& hints = StateNode_1<TShapeHintsNode_1>(*State, snShapeHints);
    UseBindings_1(node);
    RadianceTransfer = &node.FdRadianceTransfer->Items();
    Convex = hints.FdFaceType->Value() == FACETYPE_CONVEX;
    HintsInForce_1(*State, HintsCcw, HintsSolid);
    if (NorImplementation == niNone)
        UseCreaseAngle(hints.FdCreaseAngle->Value());
}

void TIndexedFaceSet_1Generator::BeforeEmit()
{
    TAbstractIndexedFaceSetGenerator::BeforeEmit();
    Arrays->CounterClockwiseFront = HintsCcw;
    Arrays->BackFaceCulling = HintsSolid;
}

// ---------------------------------------------------------------------------

namespace {

template <class TGenerator> std::unique_ptr<TArraysGenerator> CreateGenerator(TShape& shape, bool refined)
{
    return std::make_unique<TGenerator>(shape, refined);
}

struct TGeneratorKind {
    TGeneratorClassRef Create = nullptr;
    bool CanUseNormalMap = false;
};

template <class TGenerator> TGeneratorKind Kind()
{
    return {&CreateGenerator<TGenerator>, TGenerator::CanUseNormalMap()};
}

TGeneratorKind FindGenerator(TAbstractGeometryNode* geometry)
{
    if (dynamic_cast<TIndexedFaceSetNode*>(geometry))
        return Kind<TIndexedFaceSetGenerator>();
    if (dynamic_cast<TIndexedFaceSetNode_1*>(geometry))
        return Kind<TIndexedFaceSet_1Generator>();
    if (dynamic_cast<TIndexedLineSetNode_1*>(geometry))
        return Kind<TIndexedLineSet_1Generator>();
    if (dynamic_cast<TPointSetNode_1*>(geometry))
        return Kind<TPointSet_1Generator>();
    if (dynamic_cast<TIndexedTriangleMeshNode_1*>(geometry))
        return Kind<TTriangleStripSetGenerator>();
    if (dynamic_cast<TIndexedLineSetNode*>(geometry) || dynamic_cast<TLineSetNode*>(geometry))
        return Kind<TLineSetGenerator>();
    if (dynamic_cast<TPointSetNode*>(geometry))
        return Kind<TPointSetGenerator>();
    if (dynamic_cast<TTriangleSetNode*>(geometry) || dynamic_cast<TIndexedTriangleSetNode*>(geometry))
        return Kind<TTriangleSetGenerator>();
    if (dynamic_cast<TTriangleFanSetNode*>(geometry) || dynamic_cast<TIndexedTriangleFanSetNode*>(geometry))
        return Kind<TTriangleFanSetGenerator>();
    if (dynamic_cast<TTriangleStripSetNode*>(geometry) || dynamic_cast<TIndexedTriangleStripSetNode*>(geometry))
        return Kind<TTriangleStripSetGenerator>();
    if (dynamic_cast<TQuadSetNode*>(geometry) || dynamic_cast<TIndexedQuadSetNode*>(geometry))
        return Kind<TQuadSetGenerator>();
    return {};
}

}  // namespace

TGeneratorClassRef GeneratorClassFor(TAbstractGeometryNode* geometry)
{
    return FindGenerator(geometry).Create;
}

bool GeneratorCanUseNormalMap(TAbstractGeometryNode* geometry)
{
    return FindGenerator(geometry).CanUseNormalMap;
}
