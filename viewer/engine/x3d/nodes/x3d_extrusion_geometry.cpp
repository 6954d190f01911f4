// Extrusion and ElevationGrid as indexed face sets, with their boxes and
// counts computed without building the face set. Neither depends on
// OverTriangulate.
#include "viewer/engine/x3d/nodes/x3d_extrusion.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"

#include <algorithm>
#include <memory>

namespace {

TVRMLExtrusion ExtrusionOf(const TExtrusionNode& node)
{
    TVRMLExtrusion extrusion;
    extrusion.SetNode(node);
    return extrusion;
}

// Every placed cross-section point, through the transformation when given.
TBox3D ExtrusionBox(const TExtrusionNode& node, const TMatrix4Single* transform)
{
    const TVRMLExtrusion extrusion = ExtrusionOf(node);
    TBox3D box = EmptyBox3D;
    TVector3Single lastY{0, 0, 0}, lastZ{0, 0, 0};
    TMatrix4Single spineTransform;
    for (std::int32_t i = 0; i <= extrusion.High; ++i) {
        extrusion.SpineTransformTo1st(i, lastY, lastZ, spineTransform);
        if (transform)
            spineTransform = MatrixMult(*transform, spineTransform);
        for (std::int32_t j = 0; j < node.FdCrossSection->Count(); ++j)
            box.AddPoint(MatrixMultPoint(spineTransform, node.CrossSection3D(j)));
    }
    return box;
}

// The texture points of a cap: the cross-section fitted to 0..1 along its
// larger extent, the same offset for both components.
void CapTexCoords(const TVector2SingleList& crossSection, TVector2Single* out)
{
    float offset = 0, scale = 1;
    if (crossSection.Count() > 0) {
        TVector2Single min = crossSection[0], max = crossSection[0];
        for (std::int32_t j = 1; j < crossSection.Count(); ++j)
            for (int c = 0; c < 2; ++c) {
                min[c] = std::min(min[c], crossSection[j][c]);
                max[c] = std::max(max[c], crossSection[j][c]);
            }
        const int larger = max[1] - min[1] > max[0] - min[0] ? 1 : 0;
        const float extent = max[larger] - min[larger];
        if (!IsZero(extent)) {
            offset = -min[larger];
            scale = 1 / extent;
        }
    }
    for (std::int32_t j = 0; j < crossSection.Count(); ++j)
        out[j] = {(crossSection[j][0] + offset) * scale, (crossSection[j][1] + offset) * scale};
}

// Writes the faces of an extrusion, mapping the seams to the first ring or
// point where the extrusion closes on itself.
class TExtrusionFaceWriter {
public:
    TExtrusionFaceWriter(const TVRMLExtrusion& extrusion, std::int32_t crossCount, std::int32_t* coordIndex,
                         std::int32_t* texCoordIndex)
        : m_extrusion(extrusion), m_c(crossCount), m_coordIndex(coordIndex), m_texCoordIndex(texCoordIndex)
    {
    }
    void Vertex(std::int32_t i, std::int32_t j) { Vertex(i, j, i * m_c + j); }
    void Vertex(std::int32_t i, std::int32_t j, std::int32_t texIndex)
    {
        if (m_texCoordIndex)
            *m_texCoordIndex++ = texIndex;
        if (i == m_extrusion.High && m_extrusion.BeginEndCapsMatching)
            i = 0;
        if (j + 1 == m_c && m_extrusion.CrossSectionClosed)
            j = 0;
        *m_coordIndex++ = i * m_c + j;
    }
    void EndFace()
    {
        if (m_texCoordIndex)
            *m_texCoordIndex++ = -1;
        *m_coordIndex++ = -1;
    }

private:
    const TVRMLExtrusion& m_extrusion;
    std::int32_t m_c;
    std::int32_t* m_coordIndex;
    std::int32_t* m_texCoordIndex;
};

template <class TList> auto* Sized(TList& list, std::int32_t count)
{
    list.SetCount(count);
    return list.L();
}

}  // namespace

// --- Extrusion

TBox3D TExtrusionNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                        const TX3DGraphTraverseState*)
{
    return ExtrusionBox(*this, nullptr);
}

TBox3D TExtrusionNode::BoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode*,
                                   const TX3DGraphTraverseState*)
{
    return ExtrusionBox(*this, &state.Transform);
}

std::uint32_t TExtrusionNode::TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                             const TX3DGraphTraverseState*)
{
    const TVRMLExtrusion extrusion = ExtrusionOf(*this);
    const std::int64_t c = FdCrossSection->Count();
    // Nothing to extrude has no caps either.
    if (extrusion.High < 0 || (extrusion.High + 1) * c > MaxProxyPoints)
        return 0;
    std::int64_t count = c >= 2 ? std::int64_t(extrusion.High) * 2 * (c - 1) : 0;
    const std::int64_t cap = c >= 2 ? std::max<std::int64_t>(0, c - 2 - extrusion.CrossSectionOmit) : 0;
    if (FdBeginCap->Value())
        count += cap;
    if (FdEndCap->Value())
        count += cap;
    return static_cast<std::uint32_t>(count);
}

TAbstractGeometryNode* TExtrusionNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    const TVRMLExtrusion extrusion = ExtrusionOf(*this);
    auto result = std::make_unique<TIndexedFaceSetNode>(NodeName, BaseUrl);
    result->FdSolid->SetValue(FdSolid->Value());
    result->FdCcw->SetValue(FdCcw->Value());
    result->FdCreaseAngle->SetValue(FdCreaseAngle->Value());
    result->FdConvex->SetValue(FdConvex->Value());
    auto* coord = new TCoordinateNode("", BaseUrl);
    result->FdCoord->SetValue(coord);

    const std::int32_t c = FdCrossSection->Count();
    const std::int32_t high = extrusion.High;
    const std::int64_t points = std::int64_t(high + 1) * c;
    if (high < 0 || !ProxyPointsWithinBudget(points, NodeTypeName()))
        return result.release();

    TVector3Single* out = Sized(coord->FdPoint->Items(), static_cast<std::int32_t>(points));
    TVector3Single lastY{0, 0, 0}, lastZ{0, 0, 0};
    TMatrix4Single transform;
    for (std::int32_t i = 0; i <= high; ++i) {
        extrusion.SpineTransformTo1st(i, lastY, lastZ, transform);
        for (std::int32_t j = 0; j < c; ++j)
            *out++ = MatrixMultPoint(transform, CrossSection3D(j));
    }

    const bool beginCap = FdBeginCap->Value(), endCap = FdEndCap->Value();
    TVector2SingleList* texCoords = nullptr;
    if (FdTexCoord->Value() && FdTexCoord->ValueAllowed()) {
        result->FdTexCoord->SetValue(FdTexCoord->Value());
    } else {
        auto* generated = new TTextureCoordinateNode("", BaseUrl);
        result->FdTexCoord->SetValue(generated);
        texCoords = &generated->FdPoint->Items();
        TVector2Single* tex = Sized(*texCoords, static_cast<std::int32_t>(points) + (beginCap || endCap ? c : 0));
        for (std::int32_t i = 0; i <= high; ++i)
            for (std::int32_t j = 0; j < c; ++j)
                *tex++ = {c > 1 ? float(j) / float(c - 1) : 0, high > 0 ? float(i) / float(high) : 0};
        if (beginCap || endCap)
            CapTexCoords(FdCrossSection->Items(), tex);
    }

    const std::int32_t capCount = c - extrusion.CrossSectionOmit + 1;
    const std::int32_t indexCount =
        (high >= 1 && c >= 1 ? high * 5 * (c - 1) : 0) + (beginCap ? capCount : 0) + (endCap ? capCount : 0);
    TExtrusionFaceWriter writer(extrusion, c, Sized(result->FdCoordIndex->Items(), indexCount),
                                texCoords ? Sized(result->FdTexCoordIndex->Items(), indexCount) : nullptr);
    for (std::int32_t i = 1; i <= high; ++i)
        for (std::int32_t j = 1; j < c; ++j) {
            writer.Vertex(i - 1, j - 1);
            writer.Vertex(i - 1, j);
            writer.Vertex(i, j);
            writer.Vertex(i, j - 1);
            writer.EndFace();
        }
    const std::int32_t capTexture = (high + 1) * c;
    if (beginCap) {
        for (std::int32_t j = c - 1; j >= extrusion.CrossSectionOmit; --j)
            writer.Vertex(0, j, capTexture + j);
        writer.EndFace();
    }
    if (endCap) {
        for (std::int32_t j = extrusion.CrossSectionOmit; j < c; ++j)
            writer.Vertex(high, j, capTexture + j);
        writer.EndFace();
    }
    return result.release();
}

// --- ElevationGrid

TBox3D TElevationGridNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                                            const TX3DGraphTraverseState*)
{
    if (!IsNotEmpty())
        return EmptyBox3D;
    const std::int32_t xDim = FdXDimension->Value(), zDim = FdZDimension->Value();
    const float* heights = FdHeight->Items().L();
    const auto [low, high] = std::minmax_element(heights, heights + std::int64_t(xDim) * zDim);
    return TBox3D{
        {{0, *low, 0}, {float(xDim - 1) * FdXSpacing->Value(), *high, float(zDim - 1) * FdZSpacing->Value()}}};
}

std::uint32_t TElevationGridNode::VerticesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                                const TX3DGraphTraverseState*)
{
    if (!IsNotEmpty())
        return 0;
    const std::int64_t points = std::int64_t(FdXDimension->Value()) * FdZDimension->Value();
    return points <= MaxProxyPoints ? static_cast<std::uint32_t>(points) : 0;
}

std::uint32_t TElevationGridNode::TrianglesCount(const TX3DGraphTraverseState&, bool, TAbstractGeometryNode*,
                                                 const TX3DGraphTraverseState*)
{
    if (!IsNotEmpty())
        return 0;
    const std::int64_t xDim = FdXDimension->Value(), zDim = FdZDimension->Value();
    return xDim * zDim <= MaxProxyPoints ? static_cast<std::uint32_t>((xDim - 1) * (zDim - 1) * 2) : 0;
}

TAbstractGeometryNode* TElevationGridNode::Proxy(TX3DGraphTraverseState*&, bool)
{
    auto result = std::make_unique<TIndexedFaceSetNode>(NodeName, BaseUrl);
    result->FdSolid->SetValue(FdSolid->Value());
    result->FdCcw->SetValue(FdCcw->Value());
    result->FdNormalPerVertex->SetValue(FdNormalPerVertex->Value());
    result->FdColorPerVertex->SetValue(FdColorPerVertex->Value());
    result->FdCreaseAngle->SetValue(FdCreaseAngle->Value());
    result->FdColor->SetValue(FdColor->Value());
    result->FdNormal->SetValue(FdNormal->Value());
    result->FdFogCoord->SetValue(FdFogCoord->Value());
    for (std::int32_t k = 0; k < FdAttrib->Count(); ++k)
        result->FdAttrib->Add(FdAttrib->GetItem(k));
    if (!IsNotEmpty())
        return result.release();

    const std::int32_t xDim = FdXDimension->Value(), zDim = FdZDimension->Value();
    const std::int64_t points = std::int64_t(xDim) * zDim;
    if (!ProxyPointsWithinBudget(points, NodeTypeName()))
        return result.release();
    const float xSpacing = FdXSpacing->Value(), zSpacing = FdZSpacing->Value();
    const float* heights = FdHeight->Items().L();

    auto* coord = new TCoordinateNode("", BaseUrl);
    result->FdCoord->SetValue(coord);
    TVector3Single* p = Sized(coord->FdPoint->Items(), static_cast<std::int32_t>(points));
    for (std::int32_t z = 0; z < zDim; ++z)
        for (std::int32_t x = 0; x < xDim; ++x, ++p)
            *p = {float(x) * xSpacing, heights[z * xDim + x], float(z) * zSpacing};

    auto* given = dynamic_cast<TTextureCoordinateNode*>(FdTexCoord->Value());
    if (given && given->FdPoint->Count() >= points) {
        result->FdTexCoord->SetValue(given);
    } else {
        auto* generated = new TTextureCoordinateNode("", BaseUrl);
        result->FdTexCoord->SetValue(generated);
        TVector2Single* t = Sized(generated->FdPoint->Items(), static_cast<std::int32_t>(points));
        for (std::int32_t z = 0; z < zDim; ++z)
            for (std::int32_t x = 0; x < xDim; ++x, ++t)
                *t = {float(x) / float(xDim - 1), float(z) / float(zDim - 1)};
    }

    const TVector3Single* v = coord->FdPoint->Items().L();
    const std::int32_t cells = (xDim - 1) * (zDim - 1);
    std::int32_t* index = Sized(result->FdCoordIndex->Items(), 8 * cells);
    // A colour or normal per face belongs to the grid's cell: both triangles
    // of the cell take its number.
    std::int32_t* colorIndex =
        FdColor->Value() && !FdColorPerVertex->Value() ? Sized(result->FdColorIndex->Items(), 2 * cells) : nullptr;
    std::int32_t* normalIndex =
        FdNormal->Value() && !FdNormalPerVertex->Value() ? Sized(result->FdNormalIndex->Items(), 2 * cells) : nullptr;
    const auto cellFaces = [](std::int32_t*& perFace, std::int32_t cell) {
        if (perFace) {
            perFace[0] = perFace[1] = cell;
            perFace += 2;
        }
    };
    const auto face = [&index](std::int32_t a, std::int32_t b, std::int32_t c) {
        index[0] = a;
        index[1] = b;
        index[2] = c;
        index[3] = -1;
        index += 4;
    };
    for (std::int32_t z = 1; z < zDim; ++z)
        for (std::int32_t x = 1; x < xDim; ++x) {
            const std::int32_t a = (z - 1) * xDim + x, b = z * xDim + x, c = z * xDim + x - 1,
                               d = (z - 1) * xDim + x - 1;
            const std::int32_t cell = (z - 1) * (xDim - 1) + x - 1;
            cellFaces(colorIndex, cell);
            cellFaces(normalIndex, cell);
            // Each cell is cut along its shorter diagonal.
            if (PointsDistanceSqr(v[a], v[c]) < PointsDistanceSqr(v[b], v[d])) {
                face(a, d, c);
                face(c, b, a);
            } else {
                face(a, d, b);
                face(d, c, b);
            }
        }
    return result.release();
}
