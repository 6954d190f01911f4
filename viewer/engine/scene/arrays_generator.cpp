#include "viewer/engine/scene/arrays_generator.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/normals_generation.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/x3d_vrml1_property_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

void Warn(const std::string& message) { OnWarning(wtMajor, "VRML/X3D", message); }

bool IsFinitePoint(const TVector3Single& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

// ---------------------------------------------------------------------------
// TArraysGenerator

TArraysGenerator::TArraysGenerator(TShape& shape, bool refined)
    : Shape(shape), State(shape.State(refined)), Geometry(shape.Geometry(refined)), Refined(refined)
{
    const bool coordinateBased = Geometry->Coord(*State, Coord);
    Check(coordinateBased, "TAbstractCoordinateRenderer is only for coordinate-based nodes");
    CoordIndex = Geometry->CoordIndex();
}

TArraysGenerator::~TArraysGenerator() = default;

std::unique_ptr<TGeometryArrays> TArraysGenerator::BuildArrays()
{
    auto result = std::make_unique<TGeometryArrays>();
    Arrays = result.get();
    if (!Coord) return result;
    m_nonFiniteWarned = false;
    ExpandedIndexes.reset();
    ArrayIndex = -1;
    PrepareIndexes();

    // Both ends are checked: negative items of index lists copied as they
    // are (triangle and quad sets) must not reach the drawing either.
    const std::int32_t coordCount = Coord->Count();
    if (ExpandedIndexes && ExpandedIndexes->Count() > 0) {
        const std::int32_t* first = ExpandedIndexes->L();
        const auto [lowest, highest] = std::minmax_element(first, first + ExpandedIndexes->Count());
        if (*highest >= coordCount || *lowest < 0) {
            CoordIndex->WarnWrongVertexIndex(Geometry->NodeTypeName(), *highest >= coordCount ? *highest : *lowest,
                                             coordCount);
            ExpandedIndexes.reset();
            return result;
        }
    }

    bool allowIndexed = true;
    RegisterAttributes(allowIndexed);
    try {
        const TVector3SingleList& points = Coord->Items();
        if (allowIndexed || !ExpandedIndexes) {
            Arrays->IndexList = std::move(ExpandedIndexes);
            Arrays->SetVertexCount(coordCount);
            CopyInterleaved(points.L(), points.Count(), sizeof(TVector3Single), Arrays->PositionBase(),
                            TGeometryArrays::CoordinateStride, coordCount);
        } else {
            Arrays->SetVertexCount(ExpandedIndexes->Count());
            CopyInterleavedIndexed(points.L(), points.Count(), sizeof(TVector3Single), Arrays->PositionBase(),
                                   TGeometryArrays::CoordinateStride, Arrays->VertexCount(), *ExpandedIndexes);
        }
        // A non-finite coordinate that no dropped face removes (geometry
        // drawn in coordinate order) is drawn at the origin, never as NaN.
        for (std::int32_t i = 0; i < Arrays->VertexCount(); ++i)
            if (!IsFinitePoint(*Arrays->PositionAddress(i))) *Arrays->PositionAddress(i) = TVector3Single{0, 0, 0};
        BeforeEmit();
        try {
            EmitGeometry();
        } catch (...) {
            AfterEmit();
            throw;
        }
        AfterEmit();
    } catch (const EAssignInterleavedRangeError& e) {
        Warn(Format("Invalid number of items in a normal or texture coordinate array for shape \"%s\": %s",
                    {Shape.DescribeGeometry(), e.Message()}));
    }
    ExpandedIndexes.reset();
    return result;
}

void TArraysGenerator::EmitVertex(std::int32_t indexNum)
{
    if (!CoordIndex)
        ArrayIndex = indexNum;
    else if (Arrays->Indexed)
        ArrayIndex = CoordIndex->Item(indexNum);
    else
        ++ArrayIndex;
}

void TArraysGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t, std::int32_t) { CurrentRange = rangeNumber; }

void TArraysGenerator::RegisterAttributes(bool&)
{
    if (auto* composed = dynamic_cast<TAbstractComposedGeometryNode*>(Geometry)) {
        Arrays->BackFaceCulling = Geometry->Solid();
        Arrays->CounterClockwiseFront = composed->FdCcw->Value();
    }
}

TVector3Single TArraysGenerator::VertexPositionAt(std::int32_t indexNum)
{
    if (CoordIndex) return Coord->SafeItem(CoordIndex->SafeItem(indexNum));
    return Coord->SafeItem(indexNum);
}

std::int32_t TArraysGenerator::IndexNumCount() const { return CoordIndex ? CoordIndex->Count() : Coord->Count(); }

std::int32_t TArraysGenerator::CoordinateOf(std::int32_t indexNum) const
{
    if (!CoordIndex) return indexNum;
    return indexNum >= 0 && indexNum < CoordIndex->Count() ? CoordIndex->Item(indexNum) : -1;
}

void TArraysGenerator::WarnColorsAndNormals(bool colorPerVertex, bool normalPerVertex)
{
    Warn(Format("Colors %s and normals %s used in the same node %s. Shading results may be incorrect",
                {colorPerVertex ? "per-vertex" : "per-face", normalPerVertex ? "per-vertex" : "per-face",
                 Geometry->NodeTypeName()}));
}

bool TArraysGenerator::PositionsFinite(std::initializer_list<std::int32_t> indexNums)
{
    for (std::int32_t indexNum : indexNums) {
        const std::int32_t c = CoordinateOf(indexNum);
        if (c < 0 || c >= Coord->Count() || IsFinitePoint(Coord->Item(c))) continue;
        if (!m_nonFiniteWarned) {
            Warn(Format("Coordinates of node %s are not finite numbers: the faces using them are not drawn",
                        {Geometry->NodeTypeName()}));
            m_nonFiniteWarned = true;
        }
        return false;
    }
    return true;
}

bool TArraysGenerator::RangeFinite(std::int32_t beginIndex, std::int32_t endIndex)
{
    for (std::int32_t i = beginIndex; i < endIndex; ++i)
        if (!PositionsFinite({i})) return false;
    return true;
}

void TArraysGenerator::EmitRanges()
{
    Geometry->MakeCoordRanges(*State, [this](std::uint32_t range, std::int32_t begin, std::int32_t end) {
        EmitRange(range, begin, end);
    });
}

void TArraysGenerator::PrepareRuns(TPrimitiveKind kind, std::int32_t minimumCount, bool finiteOnly)
{
    Arrays->PrimitiveKind = kind;
    Arrays->RunCounts = std::make_unique<TCardinalList>();
    if (CoordIndex) ExpandedIndexes = std::make_unique<TLongIntList>();
    Geometry->MakeCoordRanges(*State, [&](std::uint32_t, std::int32_t begin, std::int32_t end) {
        if (end - begin < minimumCount || (finiteOnly && !RangeFinite(begin, end))) return;
        Arrays->RunCounts->Add(static_cast<std::uint32_t>(end - begin));
        if (ExpandedIndexes)
            for (std::int32_t i = begin; i < end; ++i)
                ExpandedIndexes->Add(CoordIndex->Item(i));
    });
}

void TArraysGenerator::CopyInterleaved(const void* source, std::int32_t sourceCount, std::size_t itemSize,
                                       void* target, std::int32_t stride, std::int32_t count)
{
    if (sourceCount < count)
        throw EAssignInterleavedRangeError(
            Format("Not enough items: %d, but at least %d required", {sourceCount, count}));
    auto* to = static_cast<std::uint8_t*>(target);
    const auto* from = static_cast<const std::uint8_t*>(source);
    for (std::int32_t i = 0; i < count; ++i)
        std::memcpy(to + static_cast<std::ptrdiff_t>(i) * stride, from + i * itemSize, itemSize);
}

void TArraysGenerator::CopyInterleavedIndexed(const void* source, std::int32_t sourceCount, std::size_t itemSize,
                                              void* target, std::int32_t stride, std::int32_t count,
                                              const TLongIntList& indexes)
{
    if (indexes.Count() < count)
        throw EAssignInterleavedRangeError(
            Format("Not enough items: %d, but at least %d required", {indexes.Count(), count}));
    auto* to = static_cast<std::uint8_t*>(target);
    const auto* from = static_cast<const std::uint8_t*>(source);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t k = indexes[i];
        if (k < 0 || k >= sourceCount)
            throw EAssignInterleavedRangeError(Format("Invalid index: %d, but we have %d items", {k, sourceCount}));
        std::memcpy(to + static_cast<std::ptrdiff_t>(i) * stride, from + static_cast<std::size_t>(k) * itemSize,
                    itemSize);
    }
}

// ---------------------------------------------------------------------------
// Texture coordinates

TTexCoordGeneration ModeToGeneration(const std::string& mode, bool is3D)
{
    struct TModeRow {
        const char* Mode;
        TTexCoordGeneration Generation;
    };
    static const TModeRow rows[] = {{"SPHERE", tcgSphereMap},
                                    {"COORD", tcgObjectLinear},
                                    {"COORD-EYE", tcgEyeLinear},
                                    {"CAMERASPACEPOSITION", tcgEyeLinear},
                                    {"CAMERASPACENORMAL", tcgCameraSpaceNormal},
                                    {"WORLDSPACENORMAL", tcgWorldSpaceNormal},
                                    {"CAMERASPACEREFLECTIONVECTOR", tcgCameraSpaceReflection},
                                    {"WORLDSPACEREFLECTIONVECTOR", tcgWorldSpaceReflection},
                                    {"PROJECTION", tcgProjection},
                                    {"BOUNDS2D", tcgBounds2D},
                                    {"BOUNDS3D", tcgBounds3D}};
    if (mode == "BOUNDS") return is3D ? tcgBounds3D : tcgBounds2D;
    for (const TModeRow& row : rows)
        if (mode == row.Mode) return row.Generation;
    Warn(Format("Unsupported TextureCoordinateGenerator.mode: \"%s\", will use \"COORD\" instead", {mode}));
    return tcgObjectLinear;
}

TAbstractTextureCoordinateGenerator::TAbstractTextureCoordinateGenerator(TShape& shape, bool refined)
    : TArraysGenerator(shape, refined)
{
    Geometry->TexCoord(*State, TexCoordNode);
}

namespace {

// plane[axis] maps [min, min + size] to [low, high]; a zero size gives a
// constant low rather than a division by zero.
TVector4Single AxisPlane(int axis, float low, float high, const TVector3Single& min, const TVector3Single& size)
{
    TVector4Single plane{0, 0, 0, low};
    if (size[axis] == 0 || !std::isfinite(size[axis]) || !std::isfinite(min[axis])) return plane;
    plane[axis] = (high - low) / size[axis];
    plane[3] = low - min[axis] * (high - low) / size[axis];
    return plane;
}

}  // namespace

void TAbstractTextureCoordinateGenerator::Bounds2DPlanes(TVector4Single (&planes)[3])
{
    const TBox3D box = Shape.LocalBoundingBox();
    planes[2] = {0, 0, 1, 0};
    if (box.IsEmpty()) {
        planes[0] = {1, 0, 0, 0};
        planes[1] = {0, 1, 0, 0};
        return;
    }
    const TVector3Single size = VectorSubtract(box[1], box[0]);
    int maxAxis = 0, midAxis = 1;
    Geometry->TextureBoundsAxes(size, maxAxis, midAxis);
    planes[0] = AxisPlane(maxAxis, 0, 1, box[0], size);
    const float h = size[maxAxis] != 0 && std::isfinite(size[maxAxis]) ? size[midAxis] / size[maxAxis] : 0;
    planes[1] = AxisPlane(midAxis, 0, std::isfinite(h) ? h : 0, box[0], size);
}

void TAbstractTextureCoordinateGenerator::Bounds3DPlanes(TVector4Single (&planes)[3])
{
    const TBox3D box = Shape.LocalBoundingBox();
    if (box.IsEmpty()) {
        planes[0] = {1, 0, 0, 0};
        planes[1] = {0, 1, 0, 0};
        planes[2] = {0, 0, 1, 0};
        return;
    }
    const TVector3Single size = VectorSubtract(box[1], box[0]);
    planes[0] = AxisPlane(0, 0, 1, box[0], size);
    planes[1] = AxisPlane(1, 0, 1, box[0], size);
    // r runs from the front (largest z) to the back.
    planes[2] = AxisPlane(2, 1, 0, box[0], size);
}

void TAbstractTextureCoordinateGenerator::AllUnitsBounds(bool threeD)
{
    TVector4Single planes[3];
    if (threeD)
        Bounds3DPlanes(planes);
    else
        Bounds2DPlanes(planes);
    TexCoordSource = tcsDefaultMapping;
    UnitPoints2D.assign(TexCoordUnits, nullptr);
    for (std::uint32_t unit = 0; unit < TexCoordUnits; ++unit) {
        Arrays->ReserveGeneratedTexCoord(threeD ? tcgBounds3D : tcgBounds2D, static_cast<std::int32_t>(unit));
        std::copy(std::begin(planes), std::end(planes), Arrays->TexCoords[unit]->BoundsPlanes);
    }
}

void TAbstractTextureCoordinateGenerator::UnitFromNode(TX3DNode* node, std::int32_t unit, bool insideMulti)
{
    if (auto* coordinate = dynamic_cast<TTextureCoordinateNode*>(node)) {
        Arrays->ReserveTexCoord2D(unit);
        UnitPoints2D[static_cast<std::size_t>(unit)] = coordinate->FdPoint;
    } else if (auto* coordinate_1 = dynamic_cast<TTextureCoordinate2Node_1*>(node)) {
        Arrays->ReserveTexCoord2D(unit);
        UnitPoints2D[static_cast<std::size_t>(unit)] = coordinate_1->FdPoint;
    } else if (auto* generator = dynamic_cast<TTextureCoordinateGeneratorNode*>(node)) {
        Arrays->ReserveGeneratedTexCoord(ModeToGeneration(generator->FdMode->Value(), false), unit);
    } else {
        Arrays->ReserveGeneratedTexCoord(tcgBounds2D, unit);
        if (node)
            Warn(Format("Unsupported texture coordinate node: %s, inside multiple texture coordinate",
                        {node->NodeTypeName()}));
        else if (insideMulti)
            Warn("NULL texture coordinate node");
    }
    TGeometryTexCoord& texCoord = *Arrays->TexCoords[static_cast<std::size_t>(unit)];
    TVector4Single planes[3];
    if (texCoord.GenerationKind == tcgBounds2D) {
        Bounds2DPlanes(planes);
        std::copy(std::begin(planes), std::end(planes), texCoord.BoundsPlanes);
    } else if (texCoord.GenerationKind == tcgBounds3D) {
        Bounds3DPlanes(planes);
        std::copy(std::begin(planes), std::end(planes), texCoord.BoundsPlanes);
    }
}

void TAbstractTextureCoordinateGenerator::RegisterAttributes(bool& allowIndexed)
{
    TArraysGenerator::RegisterAttributes(allowIndexed);
    TexCoordSource = tcsNoUnits;
    if (TexCoordUnits == 0) return;
    if (!Shape.ShapeNode() && TexCoordIndex && CoordIndex && TexCoordIndex->Count() < CoordIndex->Count()) {
        AllUnitsBounds(false);
        return;
    }

    std::int32_t registered = 0;
    if (auto* multi = dynamic_cast<TMultiTextureCoordinateNode*>(TexCoordNode)) {
        registered = multi->FdTexCoord->Count();
        UnitPoints2D.assign(static_cast<std::size_t>(registered), nullptr);
        for (std::int32_t unit = 0; unit < registered; ++unit)
            UnitFromNode(multi->FdTexCoord->GetItem(unit), unit, true);
    } else if (TexCoordNode) {
        registered = 1;
        UnitPoints2D.assign(1, nullptr);
        UnitFromNode(TexCoordNode, 0, false);
    }
    if (registered == 0) {
        AllUnitsBounds(false);
        return;
    }
    const std::int32_t last = registered - 1;
    for (auto unit = static_cast<std::int32_t>(registered); unit < static_cast<std::int32_t>(TexCoordUnits); ++unit) {
        Arrays->ReserveTexCoordCopy(unit, last);
        UnitPoints2D.push_back(UnitPoints2D[static_cast<std::size_t>(last)]);
    }

    if (!TexCoordIndex)
        TexCoordSource = tcsVertexOrder;
    else if (CoordIndex && TexCoordIndex->Count() < CoordIndex->Count())
        TexCoordSource = tcsFollowCoordIndex;
    else
        TexCoordSource = tcsOwnIndexList;
    if (TexCoordSource == tcsOwnIndexList || TexCoordSource == tcsVertexOrder) allowIndexed = false;
}

void TAbstractTextureCoordinateGenerator::BeforeEmit()
{
    TArraysGenerator::BeforeEmit();
    if (TexCoordSource != tcsFollowCoordIndex && TexCoordSource != tcsVertexOrder) return;
    for (std::size_t unit = 0; unit < UnitPoints2D.size() && unit < Arrays->TexCoords.size(); ++unit) {
        const TGeometryTexCoord* texCoord = Arrays->TexCoords[unit].get();
        if (!texCoord || texCoord->GenerationKind != tcgExplicit || !UnitPoints2D[unit]) continue;
        CopyPerVertex(UnitPoints2D[unit]->Items(), Arrays->TexCoordAddress(static_cast<std::int32_t>(unit), 0),
                      Arrays->AttributeStride, TexCoordSource == tcsFollowCoordIndex);
    }
}

void TAbstractTextureCoordinateGenerator::EmitVertex(std::int32_t indexNum)
{
    TArraysGenerator::EmitVertex(indexNum);
    if (TexCoordSource != tcsOwnIndexList) return;
    const std::int32_t k = TexCoordIndex->SafeItem(indexNum);
    for (std::size_t unit = 0; unit < UnitPoints2D.size() && unit < Arrays->TexCoords.size(); ++unit) {
        const TGeometryTexCoord* texCoord = Arrays->TexCoords[unit].get();
        if (!texCoord || texCoord->GenerationKind != tcgExplicit || !UnitPoints2D[unit]) continue;
        *Arrays->TexCoord2DAddress(static_cast<std::int32_t>(unit), ArrayIndex) = UnitPoints2D[unit]->SafeItem(k);
    }
}

// ---------------------------------------------------------------------------
// VRML 1.0 material binding

TAbstractMaterial1Generator::TAbstractMaterial1Generator(TShape& shape, bool refined)
    : TAbstractTextureCoordinateGenerator(shape, refined)
{
    ChooseMaterial1Mode();
}

void TAbstractMaterial1Generator::ChooseMaterial1Mode()
{
    // The field's default, a single -1, names no material.
    const bool indexUsable =
        MaterialIndex && MaterialIndex->Count() > 0 && !(MaterialIndex->Count() == 1 && MaterialIndex->Item(0) == -1);
    switch (MaterialBinding) {
        case BIND_PER_VERTEX: Material1Mode = m1VertexByCoordinate; break;
        case BIND_PER_VERTEX_INDEXED: Material1Mode = indexUsable ? m1VertexByMaterialIndex : m1Uniform; break;
        case BIND_PER_PART:
        case BIND_PER_FACE: Material1Mode = m1FaceByNumber; break;
        case BIND_PER_PART_INDEXED:
        case BIND_PER_FACE_INDEXED: Material1Mode = indexUsable ? m1FaceByMaterialIndex : m1Uniform; break;
        default: Material1Mode = m1Uniform; break;
    }
}

TVector4Single TAbstractMaterial1Generator::Material1Color(std::int32_t materialIndex)
{
    auto* material = dynamic_cast<TMaterialNode_1*>(State->LastNodes(snMaterial));
    if (!material) material = dynamic_cast<TMaterialNode_1*>(X3DDefaultStateNode(snMaterial));
    return material->IsEmissiveOnly() ? material->EmissiveColorRgbaAt(materialIndex)
                                      : material->DiffuseColorRgbaAt(materialIndex);
}

void TAbstractMaterial1Generator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractTextureCoordinateGenerator::RegisterAttributes(allowIndexed);
    if (Material1Mode == m1Uniform) return;
    Arrays->ReserveColor();
    // Only colours per coordinate follow the coordinate index.
    if (Material1Mode != m1VertexByCoordinate) allowIndexed = false;
}

void TAbstractMaterial1Generator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex,
                                            std::int32_t endIndex)
{
    TAbstractTextureCoordinateGenerator::EmitRange(rangeNumber, beginIndex, endIndex);
    const auto range = static_cast<std::int32_t>(rangeNumber);
    if (Material1Mode == m1FaceByNumber) {
        CurrentFaceMaterialColor = Material1Color(range);
    } else if (Material1Mode == m1FaceByMaterialIndex) {
        // Faces past the list keep its last material rather than read past its end.
        CurrentFaceMaterialColor = Material1Color(MaterialIndex->Item(std::min(range, MaterialIndex->Count() - 1)));
    }
}

void TAbstractMaterial1Generator::EmitVertex(std::int32_t indexNum)
{
    TAbstractTextureCoordinateGenerator::EmitVertex(indexNum);
    switch (Material1Mode) {
        case m1VertexByCoordinate:
            *Arrays->ColorAddress(ArrayIndex) = Material1Color(CoordIndex ? CoordIndex->SafeItem(indexNum) : indexNum);
            break;
        case m1VertexByMaterialIndex:
            *Arrays->ColorAddress(ArrayIndex) = Material1Color(MaterialIndex->SafeItem(indexNum));
            break;
        case m1FaceByNumber:
        case m1FaceByMaterialIndex: *Arrays->ColorAddress(ArrayIndex) = CurrentFaceMaterialColor; break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Colours

void TAbstractColorGenerator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractMaterial1Generator::RegisterAttributes(allowIndexed);
    if (auto* composed = dynamic_cast<TAbstractComposedGeometryNode*>(Geometry))
        RadianceTransfer = &composed->FdRadianceTransfer->Items();
    if (RadianceTransfer) {
        const std::int32_t items = RadianceTransfer->Count();
        const std::int32_t coords = Coord->Count();
        if (items == 0 || !RadianceTransferCallback) {
            RadianceTransfer = nullptr;
        } else if (coords == 0 || items % coords != 0) {
            // Without coordinates there is nothing to transfer to (and no count to divide by).
            Warn("radianceTransfer field must be emppty, or have a number of items being multiple of coods");
            RadianceTransfer = nullptr;
        } else if (items < coords) {
            Warn("radianceTransfer field must be emppty, or have a number of items >= number of coods");
            RadianceTransfer = nullptr;
        } else {
            TransferVectorsPerVertex = items / coords;
        }
    }
    if (VertexColorCallback || RadianceTransfer) {
        Arrays->ReserveColor();
        allowIndexed = false;
    } else if (Color || ColorRGBA) {
        Arrays->ReserveColor();
        if (ColorIndex || !ColorPerVertex) allowIndexed = false;
    }
}

void TAbstractColorGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)
{
    TAbstractMaterial1Generator::EmitRange(rangeNumber, beginIndex, endIndex);
    if (VertexColorCallback || RadianceTransfer || ColorPerVertex) return;
    const auto range = static_cast<std::int32_t>(rangeNumber);
    const std::int32_t k = ColorIndex && ColorIndex->Count() > 0 ? ColorIndex->SafeItem(range) : range;
    if (Color)
        CurrentFaceColor = Vector4SingleFromVector3(Color->SafeItem(k), ShapeOpacity);
    else if (ColorRGBA)
        CurrentFaceColor = ColorRGBA->SafeItem(k);
}

void TAbstractColorGenerator::EmitVertex(std::int32_t indexNum)
{
    TAbstractMaterial1Generator::EmitVertex(indexNum);
    if (!Arrays->HasColors) return;
    std::int32_t colorIndex = indexNum;
    if (ColorIndex && ColorIndex->Count() > 0)
        colorIndex = ColorIndex->SafeItem(indexNum);
    else if (CoordIndex)
        colorIndex = CoordIndex->SafeItem(indexNum);
    TVector4Single& target = *Arrays->ColorAddress(ArrayIndex);
    if (VertexColorCallback || RadianceTransfer) {
        const std::int32_t coord = CoordIndex ? CoordIndex->SafeItem(indexNum) : indexNum;
        TVector3Single color{1, 1, 1};
        if (VertexColorCallback) {
            if (Color && ColorPerVertex)
                color = Color->SafeItem(colorIndex);
            else if (TAbstractShapeNode* shapeNode = Shape.ShapeNode())
                if (TMaterialNode* material = shapeNode->GetMaterial()) color = material->FdDiffuseColor->Value();
            VertexColorCallback(color, Shape, VertexPositionAt(indexNum), coord);
        } else if (coord >= 0 && coord < Coord->Count()) {
            color = RadianceTransferCallback(*Geometry, RadianceTransfer->L() + coord * TransferVectorsPerVertex,
                                             TransferVectorsPerVertex);
        } else {
            color = {0, 0, 0};
        }
        target = Vector4SingleFromVector3(color, ShapeOpacity);
    } else if (Color) {
        target = ColorPerVertex ? Vector4SingleFromVector3(Color->SafeItem(colorIndex), ShapeOpacity) : CurrentFaceColor;
    } else if (ColorRGBA) {
        target = ColorPerVertex ? ColorRGBA->SafeItem(colorIndex) : CurrentFaceColor;
    }
}

// ---------------------------------------------------------------------------
// Normals

void TAbstractNormalGenerator::UseComputedNormals(std::unique_ptr<TVector3SingleList> normals,
                                                  TNormalImplementation implementation)
{
    m_computed = std::move(normals);
    NormalsSource = m_computed.get();
    NorImplementation = m_computed ? implementation : niNone;
    NormalsMatchCcw = true;
}

void TAbstractNormalGenerator::UseCreaseAngle(float angle)
{
    if (!Coord) return;
    if (angle >= std::numbers::pi_v<float>)
        UseComputedNormals(ComputeSmoothNormals(*Geometry, *State, true), niPerCoordinate);
    else if (!CoordIndex)
        NorImplementation = niNone;
    else if (angle != 0)
        UseComputedNormals(ComputeCreaseNormals(CoordIndex->Items(), Coord->Items(), true, Geometry->Convex(), angle),
                           niPerIndexPosition);
    else
        UseComputedNormals(ComputeFlatNormals(CoordIndex->Items(), Coord->Items(), true, Geometry->Convex()),
                           niPerFaceNumber);
}

TNormalImplementation TAbstractNormalGenerator::NormalImplementationFromBinding(std::int32_t binding) const
{
    if (!NormalsSource || !NormalIndex || NormalsSource->Count() == 0) return niNone;
    const bool indexUsable = NormalIndex->Count() > 0 && NormalIndex->Item(0) >= 0;
    switch (binding) {
        case BIND_DEFAULT:
        case BIND_PER_VERTEX_INDEXED: return indexUsable ? niPerVertexOwnIndex : niNone;
        case BIND_OVERALL: return niOneForAll;
        case BIND_PER_PART:
        case BIND_PER_FACE: return niPerFaceNumber;
        case BIND_PER_PART_INDEXED:
        case BIND_PER_FACE_INDEXED: return indexUsable ? niPerFaceOwnIndex : niNone;
        case BIND_PER_VERTEX: return CoordIndex ? niPerCoordinate : niNone;
        default: return niNone;
    }
}

void TAbstractNormalGenerator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractColorGenerator::RegisterAttributes(allowIndexed);
    const bool followsCoordinate =
        NorImplementation == niPerCoordinate || (NorImplementation == niPerIndexPosition && !CoordIndex);
    if (!followsCoordinate) allowIndexed = false;
}

void TAbstractNormalGenerator::BeforeEmit()
{
    TAbstractColorGenerator::BeforeEmit();
    if (NormalsSource) {
        if (NormalsMatchCcw) {
            NormalList = NormalsSource;
        } else {
            m_negated = std::make_unique<TVector3SingleList>();
            m_negated->AssignNegated(*NormalsSource);
            NormalList = m_negated.get();
        }
    }
    if (!NormalList) return;
    if (NorImplementation == niPerCoordinate) {
        CopyPerVertex(*NormalList, Arrays->NormalBase(), TGeometryArrays::CoordinateStride, true);
    } else if (NorImplementation == niPerIndexPosition && !CoordIndex) {
        CopyPerVertex(*NormalList, Arrays->NormalBase(), TGeometryArrays::CoordinateStride, false);
    } else if (NorImplementation == niOneForAll) {
        const TVector3Single normal = NormalFromList(0);
        for (std::int32_t i = 0; i < Arrays->VertexCount(); ++i)
            *Arrays->NormalAddress(i) = normal;
    }
}

void TAbstractNormalGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)
{
    TAbstractColorGenerator::EmitRange(rangeNumber, beginIndex, endIndex);
    const auto range = static_cast<std::int32_t>(rangeNumber);
    if (NorImplementation == niPerFaceNumber)
        CurrentFaceNormal = NormalFromList(range);
    else if (NorImplementation == niPerFaceOwnIndex)
        CurrentFaceNormal = NormalFromList(NormalIndex ? NormalIndex->SafeItem(range) : -1);
}

void TAbstractNormalGenerator::EmitVertex(std::int32_t indexNum)
{
    TAbstractColorGenerator::EmitVertex(indexNum);
    switch (NorImplementation) {
        case niPerIndexPosition:
            if (CoordIndex) *Arrays->NormalAddress(ArrayIndex) = NormalFromList(indexNum);
            break;
        case niPerVertexOwnIndex:
            *Arrays->NormalAddress(ArrayIndex) = NormalFromList(NormalIndex ? NormalIndex->SafeItem(indexNum) : -1);
            break;
        case niPerFaceNumber:
        case niPerFaceOwnIndex: *Arrays->NormalAddress(ArrayIndex) = CurrentFaceNormal; break;
        default: break;
    }
}

void TAbstractNormalGenerator::AfterEmit()
{
    m_negated.reset();
    TAbstractColorGenerator::AfterEmit();
}

TVector3Single TAbstractNormalGenerator::GetNormal(std::int32_t indexNum, std::uint32_t rangeNumber)
{
    const auto range = static_cast<std::int32_t>(rangeNumber);
    switch (NorImplementation) {
        case niOneForAll: return NormalFromList(0);
        case niPerIndexPosition: return NormalFromList(indexNum);
        case niPerCoordinate: return NormalFromList(CoordinateOf(indexNum));
        case niPerVertexOwnIndex: return NormalFromList(NormalIndex ? NormalIndex->SafeItem(indexNum) : -1);
        case niPerFaceNumber: return NormalFromList(range);
        case niPerFaceOwnIndex: return NormalFromList(NormalIndex ? NormalIndex->SafeItem(range) : -1);
        case niNone: break;
    }
    throw EInternalError(Format(
        "NorImplementation unknown (probably niNone, and not overridden GetNormal) in class %s",
        {"TAbstractNormalGenerator"}));
}

bool TAbstractNormalGenerator::NormalsArePerFace() const
{
    return NorImplementation == niOneForAll || NorImplementation == niPerFaceNumber ||
           NorImplementation == niPerFaceOwnIndex;
}

TVector3Single TAbstractNormalGenerator::NormalFromList(std::int32_t i) const
{
    if (NormalList && i >= 0 && i < NormalList->Count()) return (*NormalList)[i];
    return {0, 0, 0};
}

// ---------------------------------------------------------------------------
// Fog coordinates

namespace {

const TSingleList* FogCoordValues(TAbstractGeometryNode* geometry)
{
    TSFNode* field = nullptr;
    if (auto* composed = dynamic_cast<TAbstractComposedGeometryNode*>(geometry))
        field = composed->FdFogCoord;
    else if (auto* linesOrPoints = dynamic_cast<TX3DLineOrPointSetNode*>(geometry))
        field = linesOrPoints->FdFogCoord;
    if (!field) return nullptr;
    auto* fogCoordinate = dynamic_cast<TFogCoordinateNode*>(field->Value());
    return fogCoordinate ? &fogCoordinate->FdDepth->Items() : nullptr;
}

}  // namespace

TAbstractFogGenerator::TAbstractFogGenerator(TShape& shape, bool refined) : TAbstractNormalGenerator(shape, refined)
{
    FogDepths = FogCoordValues(Geometry);
}

void TAbstractFogGenerator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractNormalGenerator::RegisterAttributes(allowIndexed);
    if (FogDepths || FogIsVolumetric) {
        Arrays->ReserveFogCoord();
        Arrays->FogCoordsGiven = FogDepths != nullptr;
    }
}

void TAbstractFogGenerator::EmitVertex(std::int32_t indexNum)
{
    TAbstractNormalGenerator::EmitVertex(indexNum);
    if (!Arrays->HasFogCoords) return;
    const std::int32_t i = CoordinateOf(indexNum);
    float value = 0;
    if (FogDepths) {
        if (i >= 0 && i < FogDepths->Count())
            value = (*FogDepths)[i];
        else if (FogDepths->Count() > 0)
            value = FogDepths->Last();
    } else {
        const TVector3Single p = MatrixMultPoint(State->Transform, Coord->SafeItem(i));
        const float dirLenSqr = VectorLenSqr(VolumetricFogDirection);
        float distance = 0;
        if (dirLenSqr > 0) distance = VectorDotProduct(p, VolumetricFogDirection) / std::sqrt(dirLenSqr);
        value = distance - VolumetricFogStart;
    }
    *Arrays->FogCoordAddress(ArrayIndex) = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}
