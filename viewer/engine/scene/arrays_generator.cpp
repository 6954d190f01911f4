#include "viewer/engine/scene/arrays_generator.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/scene/normals_generation.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

bool IsFinitePoint(const TVector3Single& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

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
    if (!Coord)
        return result;
    m_nonFiniteWarned = false;
    m_allCoordinatesFinite.reset();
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
            Geometry->WarnWrongVertexIndex(*CoordIndex, *highest >= coordCount ? *highest : *lowest, coordCount);
            ExpandedIndexes.reset();
            // No vertices, so no runs or faces either: whoever walks the arrays finds nothing.
            Arrays->RunCounts.reset();
            Arrays->RunFirsts.reset();
            Arrays->FaceIndexes.reset();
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
        if (!AllCoordinatesFinite())
            for (std::int32_t i = 0; i < Arrays->VertexCount(); ++i)
                if (!IsFinitePoint(*Arrays->PositionAddress(i)))
                    *Arrays->PositionAddress(i) = TVector3Single{0, 0, 0};
        BeforeEmit();
        try {
            EmitGeometry();
        } catch (...) {
            AfterEmit();
            throw;
        }
        AfterEmit();
    } catch (const EAssignInterleavedRangeError& e) {
        Geometry->WarnOnce(
            Format("Invalid number of items in a normal or texture coordinate array for shape \"%s\": %s",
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

void TArraysGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t, std::int32_t)
{
    CurrentRange = rangeNumber;
}

void TArraysGenerator::RegisterAttributes(bool&)
{
    if (auto* composed = dynamic_cast<TAbstractComposedGeometryNode*>(Geometry)) {
        Arrays->BackFaceCulling = Geometry->Solid();
        Arrays->CounterClockwiseFront = composed->FdCcw->Value();
    }
}

TVector3Single TArraysGenerator::VertexPositionAt(std::int32_t indexNum)
{
    if (CoordIndex)
        return Coord->SafeItem(CoordIndex->SafeItem(indexNum));
    return Coord->SafeItem(indexNum);
}

std::int32_t TArraysGenerator::IndexNumCount() const
{
    return CoordIndex ? CoordIndex->Count() : Coord->Count();
}

std::int32_t TArraysGenerator::CoordinateOf(std::int32_t indexNum) const
{
    if (!CoordIndex)
        return indexNum;
    return indexNum >= 0 && indexNum < CoordIndex->Count() ? CoordIndex->Item(indexNum) : -1;
}

void TArraysGenerator::WarnColorsAndNormals(bool colorPerVertex, bool normalPerVertex)
{
    Geometry->WarnOnce(Format("Colors %s and normals %s used in the same node %s. Shading results may be incorrect",
                              {colorPerVertex ? "per-vertex" : "per-face", normalPerVertex ? "per-vertex" : "per-face",
                               Geometry->NodeTypeName()}));
}

bool TArraysGenerator::AllCoordinatesFinite()
{
    if (!m_allCoordinatesFinite) {
        const TVector3Single* first = Coord ? Coord->Items().L() : nullptr;
        m_allCoordinatesFinite = std::all_of(first, first + (Coord ? Coord->Count() : 0), IsFinitePoint);
    }
    return *m_allCoordinatesFinite;
}

bool TArraysGenerator::PositionsFinite(std::initializer_list<std::int32_t> indexNums)
{
    if (AllCoordinatesFinite())
        return true;
    for (std::int32_t indexNum : indexNums) {
        const std::int32_t c = CoordinateOf(indexNum);
        if (c < 0 || c >= Coord->Count() || IsFinitePoint(Coord->Item(c)))
            continue;
        if (!m_nonFiniteWarned) {
            Geometry->WarnOnce(
                Format("Coordinates of node %s are not finite numbers: the faces using them are not drawn",
                       {Geometry->NodeTypeName()}));
            m_nonFiniteWarned = true;
        }
        return false;
    }
    return true;
}

bool TArraysGenerator::RangeFinite(std::int32_t beginIndex, std::int32_t endIndex)
{
    if (AllCoordinatesFinite())
        return true;
    for (std::int32_t i = beginIndex; i < endIndex; ++i)
        if (!PositionsFinite({i}))
            return false;
    return true;
}

void TArraysGenerator::EmitRanges()
{
    Geometry->MakeCoordRanges(
        *State, [this](std::uint32_t range, std::int32_t begin, std::int32_t end) { EmitRange(range, begin, end); });
}

void TArraysGenerator::PrepareRuns(TPrimitiveKind kind, std::int32_t minimumCount, bool finiteOnly)
{
    Arrays->PrimitiveKind = kind;
    Arrays->RunCounts = std::make_unique<TCardinalList>();
    Arrays->RunFirsts = std::make_unique<TCardinalList>();
    if (CoordIndex)
        ExpandedIndexes = std::make_unique<TLongIntList>();
    Geometry->MakeCoordRanges(*State, [&](std::uint32_t, std::int32_t begin, std::int32_t end) {
        if (end - begin < minimumCount || (finiteOnly && !RangeFinite(begin, end)))
            return;
        // Indexed runs are written one after the other; without indexes every
        // coordinate keeps its place, the skipped ones too.
        Arrays->RunFirsts->Add(static_cast<std::uint32_t>(ExpandedIndexes ? ExpandedIndexes->Count() : begin));
        Arrays->RunCounts->Add(static_cast<std::uint32_t>(end - begin));
        if (ExpandedIndexes)
            for (std::int32_t i = begin; i < end; ++i)
                ExpandedIndexes->Add(CoordIndex->Item(i));
    });
}

void TArraysGenerator::CopyInterleaved(const void* source, std::int32_t sourceCount, std::size_t itemSize, void* target,
                                       std::int32_t stride, std::int32_t count)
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
    if (mode == "BOUNDS")
        return is3D ? tcgBounds3D : tcgBounds2D;
    for (const TModeRow& row : rows)
        if (mode == row.Mode)
            return row.Generation;
    VrmlX3DWarning(Format("Unsupported TextureCoordinateGenerator.mode: \"%s\", will use \"COORD\" instead", {mode}));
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
    if (size[axis] == 0 || !std::isfinite(size[axis]) || !std::isfinite(min[axis]))
        return plane;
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
    ResizeUnits(TexCoordUnits);
    for (std::uint32_t unit = 0; unit < TexCoordUnits; ++unit) {
        Arrays->ReserveGeneratedTexCoord(threeD ? tcgBounds3D : tcgBounds2D, static_cast<std::int32_t>(unit));
        std::copy(std::begin(planes), std::end(planes), Arrays->TexCoords[unit]->BoundsPlanes);
    }
}

void TAbstractTextureCoordinateGenerator::ResizeUnits(std::size_t count)
{
    UnitPoints2D.assign(count, nullptr);
    UnitPoints3D.assign(count, nullptr);
    UnitPoints4D.assign(count, nullptr);
}

namespace {

// A texture (an item of a MultiTexture included) that takes 3D coordinates.
bool IsTexture3D(TX3DNode* texture)
{
    if (!texture)
        return false;
    if (dynamic_cast<TAbstractTexture3DNode*>(texture))
        return true;
    if (!texture->NodeClass()->InheritsFromTypeName("ShaderTexture"))
        return false;
    const auto* defaultTexCoord = dynamic_cast<const TSFString*>(texture->FindField("defaultTexCoord"));
    return defaultTexCoord && defaultTexCoord->Value() == "BOUNDS3D";
}

// ProjectedTextureCoordinate comes with the engine's own nodes: known by
// its type name and its projector field.
bool IsProjectedTextureCoordinate(TX3DNode* node)
{
    return node && node->NodeClass()->InheritsFromTypeName("ProjectedTextureCoordinate");
}

TX3DNode* SFNodeFieldValue(TX3DNode& node, const char* name)
{
    const auto* field = dynamic_cast<const TSFNode*>(node.FindField(name));
    return field ? field->Value() : nullptr;
}

std::function<TMatrix4Single()> LightProjector(TX3DNode* node)
{
    auto* light = dynamic_cast<TAbstractLightNode*>(node);
    if (!light)
        return nullptr;
    return [light] { return light->ProjectionModelviewMatrix(); };
}

}  // namespace

std::function<TMatrix4Single()> ProjectorFor(TX3DNode* node)
{
    if (dynamic_cast<TTextureCoordinateGeneratorNode*>(node)) {
        if (auto projector = LightProjector(SFNodeFieldValue(*node, "projectedLight")))
            return projector;
        VrmlX3DWarning(
            "Using TextureCoordinateGenerator.mode = \"PROJECTION\", but TextureCoordinateGenerator.projectedLight "
            "is NULL or incorrect");
        return nullptr;
    }
    if (IsProjectedTextureCoordinate(node)) {
        TX3DNode* projector = SFNodeFieldValue(*node, "projector");
        if (auto light = LightProjector(projector))
            return light;
        if (auto* viewpoint = dynamic_cast<TAbstractX3DViewpointNode*>(projector))
            return [viewpoint] { return viewpoint->GetProjectorMatrix(); };
        VrmlX3DWarning("ProjectedTextureCoordinate.projector is NULL or incorrect");
        return nullptr;
    }
    VrmlX3DWarning("Invalid texture generator node");
    return nullptr;
}

bool TAbstractTextureCoordinateGenerator::Texture3DOnUnit(std::int32_t unit) const
{
    TX3DNode* texture = State->GetTexture();
    if (auto* multi = dynamic_cast<TMultiTextureNode*>(texture))
        return unit >= 0 && unit < multi->FdTexture->Count() && IsTexture3D(multi->FdTexture->GetItem(unit));
    return unit == 0 && IsTexture3D(texture);
}

void TAbstractTextureCoordinateGenerator::UnitFromNode(TX3DNode* node, std::int32_t unit, bool insideMulti)
{
    const auto u = static_cast<std::size_t>(unit);
    if (auto* coordinate = dynamic_cast<TTextureCoordinateNode*>(node)) {
        Arrays->ReserveTexCoord2D(unit);
        UnitPoints2D[u] = coordinate->FdPoint;
    } else if (auto* coordinate_1 = dynamic_cast<TTextureCoordinate2Node_1*>(node)) {
        Arrays->ReserveTexCoord2D(unit);
        UnitPoints2D[u] = coordinate_1->FdPoint;
    } else if (auto* coordinate3D = dynamic_cast<TTextureCoordinate3DNode*>(node)) {
        Arrays->ReserveTexCoord3D(unit);
        UnitPoints3D[u] = coordinate3D->FdPoint;
    } else if (auto* coordinate4D = dynamic_cast<TTextureCoordinate4DNode*>(node)) {
        Arrays->ReserveTexCoord4D(unit);
        UnitPoints4D[u] = coordinate4D->FdPoint;
    } else if (auto* generator = dynamic_cast<TTextureCoordinateGeneratorNode*>(node)) {
        Arrays->ReserveGeneratedTexCoord(ModeToGeneration(generator->FdMode->Value(), Texture3DOnUnit(unit)), unit);
    } else if (IsProjectedTextureCoordinate(node)) {
        Arrays->ReserveGeneratedTexCoord(tcgProjection, unit);
    } else {
        Arrays->ReserveGeneratedTexCoord(tcgBounds2D, unit);
        if (node)
            VrmlX3DWarning(Format("Unsupported texture coordinate node: %s, inside multiple texture coordinate",
                                  {node->NodeTypeName()}));
        else if (insideMulti)
            VrmlX3DWarning("NULL texture coordinate node");
    }
    TGeometryTexCoord& texCoord = *Arrays->TexCoords[static_cast<std::size_t>(unit)];
    TVector4Single planes[3];
    if (texCoord.GenerationKind == tcgBounds2D) {
        Bounds2DPlanes(planes);
        std::copy(std::begin(planes), std::end(planes), texCoord.BoundsPlanes);
    } else if (texCoord.GenerationKind == tcgBounds3D) {
        Bounds3DPlanes(planes);
        std::copy(std::begin(planes), std::end(planes), texCoord.BoundsPlanes);
    } else if (texCoord.GenerationKind == tcgProjection) {
        texCoord.ProjectorMatrix = ProjectorFor(node);
    }
}

void TAbstractTextureCoordinateGenerator::RegisterAttributes(bool& allowIndexed)
{
    TArraysGenerator::RegisterAttributes(allowIndexed);
    TexCoordSource = tcsNoUnits;
    if (TexCoordUnits == 0)
        return;
    if (Shape.SourceGeometry() && Shape.SourceGeometry()->Auto3DTexCoords() && Texture3DOnUnit(0)) {
        AllUnitsBounds(true);
        return;
    }
    if (!Shape.ShapeNode() && TexCoordIndex && CoordIndex && TexCoordIndex->Count() < CoordIndex->Count()) {
        AllUnitsBounds(false);
        return;
    }

    std::int32_t registered = 0;
    if (auto* multi = dynamic_cast<TMultiTextureCoordinateNode*>(TexCoordNode)) {
        registered = multi->FdTexCoord->Count();
        ResizeUnits(static_cast<std::size_t>(registered));
        for (std::int32_t unit = 0; unit < registered; ++unit)
            UnitFromNode(multi->FdTexCoord->GetItem(unit), unit, true);
    } else if (TexCoordNode) {
        registered = 1;
        ResizeUnits(1);
        UnitFromNode(TexCoordNode, 0, false);
    }
    if (registered == 0) {
        AllUnitsBounds(false);
        return;
    }
    const std::int32_t last = registered - 1;
    for (auto unit = static_cast<std::int32_t>(registered); unit < static_cast<std::int32_t>(TexCoordUnits); ++unit) {
        Arrays->ReserveTexCoordCopy(unit, last);
        const auto l = static_cast<std::size_t>(last);
        UnitPoints2D.push_back(UnitPoints2D[l]);
        UnitPoints3D.push_back(UnitPoints3D[l]);
        UnitPoints4D.push_back(UnitPoints4D[l]);
    }

    if (!TexCoordIndex)
        TexCoordSource = tcsVertexOrder;
    else if (CoordIndex && TexCoordIndex->Count() < CoordIndex->Count())
        TexCoordSource = tcsFollowCoordIndex;
    else
        TexCoordSource = tcsOwnIndexList;
    if (TexCoordSource == tcsOwnIndexList || TexCoordSource == tcsVertexOrder)
        allowIndexed = false;
}

void TAbstractTextureCoordinateGenerator::BeforeEmit()
{
    TArraysGenerator::BeforeEmit();
    if (TexCoordSource != tcsFollowCoordIndex && TexCoordSource != tcsVertexOrder)
        return;
    const bool follow = TexCoordSource == tcsFollowCoordIndex;
    for (std::size_t unit = 0; unit < UnitPoints2D.size() && unit < Arrays->TexCoords.size(); ++unit) {
        const TGeometryTexCoord* texCoord = Arrays->TexCoords[unit].get();
        if (!texCoord || texCoord->GenerationKind != tcgExplicit)
            continue;
        void* target = Arrays->TexCoordAddress(static_cast<std::int32_t>(unit), 0);
        if (UnitPoints2D[unit])
            CopyPerVertex(UnitPoints2D[unit]->Items(), target, Arrays->AttributeStride, follow);
        else if (UnitPoints3D[unit])
            CopyPerVertex(UnitPoints3D[unit]->Items(), target, Arrays->AttributeStride, follow);
        else if (UnitPoints4D[unit])
            CopyPerVertex(UnitPoints4D[unit]->Items(), target, Arrays->AttributeStride, follow);
    }
}

TVector4Single TAbstractTextureCoordinateGenerator::ExplicitCoord(std::size_t unit, std::int32_t k) const
{
    if (UnitPoints2D[unit]) {
        const TVector2Single p = UnitPoints2D[unit]->SafeItem(k);
        return {p[0], p[1], 0, 1};
    }
    if (UnitPoints3D[unit]) {
        const TVector3Single p = UnitPoints3D[unit]->SafeItem(k);
        return {p[0], p[1], p[2], 1};
    }
    if (UnitPoints4D[unit])
        return UnitPoints4D[unit]->SafeItem(k);
    return {0, 0, 0, 1};
}

bool TAbstractTextureCoordinateGenerator::GetTextureCoord(std::int32_t indexNum, std::int32_t unit,
                                                          TVector4Single& coord)
{
    coord = {0, 0, 0, 1};
    if (TexCoordSource == tcsNoUnits || unit < 0 || static_cast<std::size_t>(unit) >= Arrays->TexCoords.size())
        return false;
    const TGeometryTexCoord* texCoord = Arrays->TexCoords[static_cast<std::size_t>(unit)].get();
    if (!texCoord)
        return false;
    if (texCoord->GenerationKind != tcgExplicit) {
        const TVector3Single p = VertexPositionAt(indexNum);
        const TVector4Single p1{p[0], p[1], p[2], 1};
        auto plane = [&](int i) { return VectorDotProduct4Single(texCoord->BoundsPlanes[i], p1); };
        switch (texCoord->GenerationKind) {
        case tcgBounds2D: coord = {plane(0), plane(1), 0, 1}; break;
        case tcgBounds3D: coord = {plane(0), plane(1), plane(2), 1}; break;
        case tcgObjectLinear: coord = p1; break;
        default:
            VrmlX3DWarning(Format("Generating on CPU texture coordinates with %d not implemented yet",
                                  {static_cast<int>(texCoord->GenerationKind)}));
            break;
        }
        return true;
    }
    std::int32_t k = indexNum;
    switch (TexCoordSource) {
    case tcsOwnIndexList: k = TexCoordIndex->SafeItem(indexNum); break;
    case tcsFollowCoordIndex: k = CoordIndex ? CoordIndex->SafeItem(indexNum) : indexNum; break;
    case tcsVertexOrder: break;
    default: throw EInternalError("TAbstractTextureCoordinateGenerator.GetTextureCoord?");
    }
    if (static_cast<std::size_t>(unit) < UnitPoints2D.size()) {
        const TVector4Single c = ExplicitCoord(static_cast<std::size_t>(unit), k);
        for (int i = 0; i < texCoord->Dimensions; ++i)
            coord[i] = c[i];
    }
    return true;
}

bool TAbstractTextureCoordinateGenerator::GetTextureCoord2D(std::int32_t indexNum, std::int32_t unit,
                                                            TVector2Single& coord)
{
    TVector4Single c;
    const bool result = GetTextureCoord(indexNum, unit, c);
    coord = {c[0], c[1]};
    return result;
}

void TAbstractTextureCoordinateGenerator::EmitVertex(std::int32_t indexNum)
{
    TArraysGenerator::EmitVertex(indexNum);
    if (TexCoordSource != tcsOwnIndexList)
        return;
    const std::int32_t k = TexCoordIndex->SafeItem(indexNum);
    for (std::size_t unit = 0; unit < UnitPoints2D.size() && unit < Arrays->TexCoords.size(); ++unit) {
        const TGeometryTexCoord* texCoord = Arrays->TexCoords[unit].get();
        if (!texCoord || texCoord->GenerationKind != tcgExplicit)
            continue;
        const auto u = static_cast<std::int32_t>(unit);
        if (UnitPoints2D[unit])
            *Arrays->TexCoord2DAddress(u, ArrayIndex) = UnitPoints2D[unit]->SafeItem(k);
        else if (UnitPoints3D[unit])
            *Arrays->TexCoord3DAddress(u, ArrayIndex) = UnitPoints3D[unit]->SafeItem(k);
        else if (UnitPoints4D[unit])
            *Arrays->TexCoord4DAddress(u, ArrayIndex) = UnitPoints4D[unit]->SafeItem(k);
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
    if (!material)
        material = dynamic_cast<TMaterialNode_1*>(X3DDefaultStateNode(snMaterial));
    return material->IsEmissiveOnly() ? material->EmissiveColorRgbaAt(materialIndex)
                                      : material->DiffuseColorRgbaAt(materialIndex);
}

void TAbstractMaterial1Generator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractTextureCoordinateGenerator::RegisterAttributes(allowIndexed);
    if (Material1Mode == m1Uniform)
        return;
    Arrays->ReserveColor();
    // Only colours per coordinate follow the coordinate index.
    if (Material1Mode != m1VertexByCoordinate)
        allowIndexed = false;
}

void TAbstractMaterial1Generator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)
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
            VrmlX3DWarning("radianceTransfer field must be emppty, or have a number of items being multiple of coods");
            RadianceTransfer = nullptr;
        } else if (items < coords) {
            VrmlX3DWarning("radianceTransfer field must be emppty, or have a number of items >= number of coods");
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
        // An empty colorIndex makes the colours follow coordIndex, as the positions do.
        if ((ColorIndex && ColorIndex->Count() > 0) || !ColorPerVertex)
            allowIndexed = false;
    }
}

void TAbstractColorGenerator::EmitRange(std::uint32_t rangeNumber, std::int32_t beginIndex, std::int32_t endIndex)
{
    TAbstractMaterial1Generator::EmitRange(rangeNumber, beginIndex, endIndex);
    if (VertexColorCallback || RadianceTransfer || ColorPerVertex)
        return;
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
    if (!Arrays->HasColors)
        return;
    // Per face, colorIndex counts faces, not vertices: read it per vertex only then.
    const auto vertexColorIndex = [this, indexNum] {
        if (ColorIndex && ColorIndex->Count() > 0)
            return ColorIndex->SafeItem(indexNum);
        return CoordIndex ? CoordIndex->SafeItem(indexNum) : indexNum;
    };
    TVector4Single& target = *Arrays->ColorAddress(ArrayIndex);
    if (VertexColorCallback || RadianceTransfer) {
        const std::int32_t coord = CoordIndex ? CoordIndex->SafeItem(indexNum) : indexNum;
        TVector3Single color{1, 1, 1};
        if (VertexColorCallback) {
            if (Color && ColorPerVertex)
                color = Color->SafeItem(vertexColorIndex());
            else if (TAbstractShapeNode* shapeNode = Shape.ShapeNode())
                if (TMaterialNode* material = shapeNode->GetMaterial())
                    color = material->FdDiffuseColor->Value();
            VertexColorCallback(color, Shape, VertexPositionAt(indexNum), coord);
        } else if (coord >= 0 && coord < Coord->Count()) {
            color = RadianceTransferCallback(*Geometry, RadianceTransfer->L() + coord * TransferVectorsPerVertex,
                                             TransferVectorsPerVertex);
        } else {
            color = {0, 0, 0};
        }
        target = Vector4SingleFromVector3(color, ShapeOpacity);
    } else if (Color) {
        target = ColorPerVertex ? Vector4SingleFromVector3(Color->SafeItem(vertexColorIndex()), ShapeOpacity)
                                : CurrentFaceColor;
    } else if (ColorRGBA) {
        target = ColorPerVertex ? ColorRGBA->SafeItem(vertexColorIndex()) : CurrentFaceColor;
    }
}

// ---------------------------------------------------------------------------
// Normals

void TAbstractNormalGenerator::UseComputedNormals(const TVector3SingleList* normals,
                                                  TNormalImplementation implementation)
{
    NormalsSource = normals;
    NorImplementation = normals ? implementation : niNone;
    NormalsMatchCcw = true;
}

void TAbstractNormalGenerator::UseCreaseAngle(float angle)
{
    if (!Coord)
        return;
    if (angle >= std::numbers::pi_v<float>)
        UseComputedNormals(Shape.SmoothNormals(NormalsRefined()), niPerCoordinate);
    else if (!CoordIndex)
        NorImplementation = niNone;
    else if (angle != 0)
        UseComputedNormals(Shape.CreaseNormals(NormalsRefined(), angle), niPerIndexPosition);
    else
        UseComputedNormals(Shape.FlatNormals(NormalsRefined()), niPerFaceNumber);
}

bool TAbstractNormalGenerator::NormalsRefined()
{
    return Refined && (Shape.Geometry(true) != Shape.Geometry(false) || Shape.State(true) != Shape.State(false));
}

TNormalImplementation TAbstractNormalGenerator::NormalImplementationFromBinding(std::int32_t binding) const
{
    if (!NormalsSource || !NormalIndex || NormalsSource->Count() == 0)
        return niNone;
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
    if (!followsCoordinate)
        allowIndexed = false;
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
    if (!NormalList)
        return;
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
        if (CoordIndex)
            *Arrays->NormalAddress(ArrayIndex) = NormalFromList(indexNum);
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
    throw EInternalError(Format("NorImplementation unknown (probably niNone, and not overridden GetNormal) in class %s",
                                {"TAbstractNormalGenerator"}));
}

bool TAbstractNormalGenerator::NormalsArePerFace() const
{
    return NorImplementation == niOneForAll || NorImplementation == niPerFaceNumber
        || NorImplementation == niPerFaceOwnIndex;
}

TVector3Single TAbstractNormalGenerator::NormalFromList(std::int32_t i) const
{
    if (NormalList && i >= 0 && i < NormalList->Count())
        return (*NormalList)[i];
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
    if (!field)
        return nullptr;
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
    if (!Arrays->HasFogCoords)
        return;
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
        if (dirLenSqr > 0)
            distance = VectorDotProduct(p, VolumetricFogDirection) / std::sqrt(dirLenSqr);
        value = distance - VolumetricFogStart;
    }
    *Arrays->FogCoordAddress(ArrayIndex) = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}

// ---------------------------------------------------------------------------
// GLSL attributes

TAbstractShaderAttribGenerator::TAbstractShaderAttribGenerator(TShape& shape, bool refined)
    : TAbstractFogGenerator(shape, refined)
{
    if (TMFNode* attrib = Geometry->Attrib())
        for (std::int32_t i = 0; i < attrib->Count(); ++i)
            if (auto* node = dynamic_cast<TAbstractVertexAttributeNode*>(attrib->GetItem(i)))
                VertexAttributes.push_back(node);
}

namespace {

// The value kind of a FloatVertexAttribute's components; false for a count outside 1..4.
bool FloatAttribKind(std::int32_t components, TAttribValueKind& kind)
{
    static constexpr TAttribValueKind kinds[] = {avkFloat, avkVec2, avkVec3, avkVec4};
    if (components < 1 || components > 4)
        return false;
    kind = kinds[components - 1];
    return true;
}

}  // namespace

void TAbstractShaderAttribGenerator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractFogGenerator::RegisterAttributes(allowIndexed);
    m_reserved.clear();
    for (TX3DNode* node : VertexAttributes) {
        TAttribValueKind kind = avkFloat;
        std::string name;
        if (auto* floats = dynamic_cast<TFloatVertexAttributeNode*>(node)) {
            if (!FloatAttribKind(floats->FdNumComponents->Value(), kind)) {
                VrmlX3DWarning(Format("Invalid FloatVertexAttribute.numComponents: %d (should be between 1..4)",
                                      {floats->FdNumComponents->Value()}));
                continue;
            }
            name = floats->FdName->Value();
        } else if (auto* matrix3 = dynamic_cast<TMatrix3VertexAttributeNode*>(node)) {
            kind = avkMat3;
            name = matrix3->FdName->Value();
        } else if (auto* matrix4 = dynamic_cast<TMatrix4VertexAttributeNode*>(node)) {
            kind = avkMat4;
            name = matrix4->FdName->Value();
        } else {
            VrmlX3DWarning(Format("Not handled vertex attribute class %s", {node->NodeTypeName()}));
            continue;
        }
        // One name given two types in a file is a content error: this node
        // is skipped rather than the whole shape failing to draw.
        try {
            Arrays->ReserveGLSLAttribute(kind, name, false);
        } catch (const Exception& e) {
            VrmlX3DWarning(e.Message());
            continue;
        }
        m_reserved.push_back(node);
    }
}

void TAbstractShaderAttribGenerator::EmitVertex(std::int32_t indexNum)
{
    TAbstractFogGenerator::EmitVertex(indexNum);
    if (m_reserved.empty())
        return;
    const std::int32_t i = CoordinateOf(indexNum);
    for (TX3DNode* node : m_reserved) {
        if (auto* floats = dynamic_cast<TFloatVertexAttributeNode*>(node)) {
            const std::int32_t n = floats->FdNumComponents->Value();
            TAttribValueKind kind = avkFloat;
            FloatAttribKind(n, kind);
            auto* target = static_cast<float*>(Arrays->GLSLAttributeAddress(kind, floats->FdName->Value(), ArrayIndex));
            const TSingleList& values = floats->FdValue->Items();
            for (std::int32_t k = 0; k < n; ++k) {
                const std::int64_t item = std::int64_t(i) * n + k;
                target[k] = i >= 0 && item < values.Count() ? values[static_cast<std::int32_t>(item)] : 0.0f;
            }
        } else if (auto* matrix3 = dynamic_cast<TMatrix3VertexAttributeNode*>(node)) {
            *Arrays->GLSLMat3Address(matrix3->FdName->Value(), ArrayIndex) = matrix3->FdValue->SafeItem(i);
        } else if (auto* matrix4 = dynamic_cast<TMatrix4VertexAttributeNode*>(node)) {
            *Arrays->GLSLMat4Address(matrix4->FdName->Value(), ArrayIndex) = matrix4->FdValue->SafeItem(i);
        }
    }
}

// ---------------------------------------------------------------------------
// Tangent space

void TAbstractBumpMappingGenerator::RegisterAttributes(bool& allowIndexed)
{
    TAbstractShaderAttribGenerator::RegisterAttributes(allowIndexed);
    if (NormalMapActive)
        Arrays->ReserveGLSLMat3(TangentToObjectSpaceAttrib, true);
}

namespace {

// The object-space direction in which texture coordinate u (0 = s, 1 = t)
// grows while the other stays constant, on the triangle of positions p and
// texture coordinates t; false for a degenerate mapping.
bool DirectionOfIncrease(int u, TVector3Single p[3], TVector2Single t[3], TVector3Single& direction)
{
    const int v = 1 - u;
    const std::pair<int, int> edges[] = {{0, 1}, {1, 2}, {2, 0}};
    int best = 0;
    float bestDifference = -1;
    for (int e = 0; e < 3; ++e) {
        const float difference = std::fabs(t[edges[e].first][v] - t[edges[e].second][v]);
        if (difference > bestDifference) {
            bestDifference = difference;
            best = e;
        }
    }
    if (IsZero(bestDifference))
        return false;
    // Corner 0 becomes the corner off that edge.
    const int off = 3 - edges[best].first - edges[best].second;
    std::swap(p[0], p[off]);
    std::swap(t[0], t[off]);

    TVector2Single x;
    try {
        const TVector3Single constantV = u == 0 ? TVector3Single{0, 1, -t[0][1]} : TVector3Single{1, 0, -t[0][0]};
        x = Lines2DIntersection(constantV, Line2DThroughPoints(t[1], t[2]));
    } catch (const ELinesParallel&) {
        return false;
    }
    const TVector3Single line = Line2DThroughPoints(t[1], t[2]);
    const float f = std::fabs(line[1]) > std::fabs(line[0]) ? (x[0] - t[1][0]) / (t[2][0] - t[1][0])
                                                            : (x[1] - t[1][1]) / (t[2][1] - t[1][1]);
    if (!std::isfinite(f))
        return false;
    const TVector3Single q = VectorAdd(VectorScale(p[1], 1 - f), VectorScale(p[2], f));
    const TVector3Single d = x[u] > t[0][u] ? VectorSubtract(q, p[0]) : VectorSubtract(p[0], q);
    if (IsZeroVector(d))
        return false;
    direction = Normalized(d);
    return true;
}

}  // namespace

void TAbstractBumpMappingGenerator::ComputeFaceTangents(std::int32_t a, std::int32_t b, std::int32_t c)
{
    TangentsValid = false;
    if (!NormalMapActive)
        return;
    TVector3Single positions[3] = {VertexPositionAt(a), VertexPositionAt(b), VertexPositionAt(c)};
    TVector2Single texCoords[3];
    const std::int32_t corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (!GetTextureCoord2D(corners[i], 0, texCoords[i]))
            return;
    // Each search renumbers its own copy of the corners.
    TVector3Single p[3] = {positions[0], positions[1], positions[2]};
    TVector2Single t[3] = {texCoords[0], texCoords[1], texCoords[2]};
    if (!DirectionOfIncrease(0, p, t, FaceTangent))
        return;
    std::copy(std::begin(positions), std::end(positions), p);
    std::copy(std::begin(texCoords), std::end(texCoords), t);
    if (!DirectionOfIncrease(1, p, t, FaceBitangent))
        return;
    TangentsValid = std::fabs(VectorDotProduct(FaceTangent, FaceBitangent)) < 0.95f;
}

void TAbstractBumpMappingGenerator::EmitVertex(std::int32_t indexNum)
{
    TAbstractShaderAttribGenerator::EmitVertex(indexNum);
    if (!NormalMapActive)
        return;
    const TVector3Single n = GetNormal(indexNum, CurrentRange);
    TVector3Single tangent{1, 0, 0}, bitangent{0, 1, 0};
    if (TangentsValid && std::fabs(VectorDotProduct(FaceTangent, n)) < 0.95f
        && std::fabs(VectorDotProduct(FaceBitangent, n)) < 0.95f) {
        tangent = FaceTangent;
        bitangent = FaceBitangent;
        if (!NormalsArePerFace()) {
            MakeVectorsOrthoOnTheirPlane(tangent, n);
            MakeVectorsOrthoOnTheirPlane(bitangent, n);
        }
    }
    TMatrix3Single& m = *Arrays->GLSLMat3Address(TangentToObjectSpaceAttrib, ArrayIndex);
    for (int row = 0; row < 3; ++row) {
        m[0][row] = tangent[row];
        m[1][row] = bitangent[row];
        m[2][row] = n[row];
    }
}
