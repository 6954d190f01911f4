// TShape's triangles: the triangulation of the arrays the renderer draws,
// the shape's own triangle octree (local coordinates), the one cached list
// of computed normals and the one-entry cache of line queries.
#include "viewer/engine/scene/shape.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/deferred_warnings.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/scene/arrays_generator.h"
#include "viewer/engine/scene/geometry_arrays.h"
#include "viewer/engine/scene/normals_generation.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <unordered_map>

namespace {

std::string ProgressTitleOf(const TShape& shape)
{
    return shape.OctreeProgressCaption ? *shape.OctreeProgressCaption : std::string();
}

// The local vertex numbers of the triangles of one run of n positions.
template <class THandler> void RunTriangles(TPrimitiveKind kind, std::int32_t n, const THandler& triangle)
{
    switch (kind) {
    case pkTriangles:
        for (std::int32_t i = 0; i + 2 < n; i += 3)
            triangle(i, i + 1, i + 2);
        break;
    case pkQuads:
        for (std::int32_t i = 0; i + 3 < n; i += 4) {
            triangle(i, i + 1, i + 2);
            triangle(i, i + 2, i + 3);
        }
        break;
    case pkTriangleFan:
        for (std::int32_t i = 1; i + 1 < n; ++i)
            triangle(0, i, i + 1);
        break;
    case pkTriangleStrip:
        for (std::int32_t i = 0; i + 2 < n; ++i)
            if (i % 2 == 0)
                triangle(i, i + 1, i + 2);
            else
                triangle(i + 1, i, i + 2);
        break;
    case pkLineStrip:
    case pkPoints: break;
    }
}

// The triangles of the arrays: each as its three array positions and the
// vertex numbers they name, run by run.
template <class TVisitor> void ForEachArraysTriangle(const TGeometryArrays& arrays, const TVisitor& triangle)
{
    std::int32_t offset = 0;
    auto emit = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        const std::int32_t positions[3] = {a + offset, b + offset, c + offset};
        std::int32_t vertices[3];
        for (int i = 0; i < 3; ++i)
            vertices[i] = arrays.IndexList ? arrays.IndexList->Items(positions[i]) : positions[i];
        triangle(positions, vertices);
    };
    if (arrays.RunCounts) {
        arrays.ForEachRun([&](std::int32_t first, std::int32_t count) {
            offset = first;
            RunTriangles(arrays.PrimitiveKind, count, emit);
        });
    } else {
        RunTriangles(arrays.PrimitiveKind, arrays.IndexList ? arrays.IndexCount : arrays.VertexCount(), emit);
    }
}

// The explicit texture coordinates of the first unit, null without them.
const TGeometryTexCoord* ExplicitFirstTexCoord(const TGeometryArrays& arrays)
{
    return !arrays.TexCoords.empty() && arrays.TexCoords[0] && arrays.TexCoords[0]->GenerationKind == tcgExplicit
        ? arrays.TexCoords[0].get()
        : nullptr;
}

[[noreturn]] void RaiseTexCoordDimensions()
{
    throw EInternalError("Arrays.TexCoord[0].Dimensions? at TShape.localtriangulate");
}

// Indexes into the shapes, one list per source geometry node, in the order
// the nodes first come in the list.
std::vector<std::vector<std::size_t>> GroupsByGeometry(const std::vector<TShape*>& shapes)
{
    std::vector<std::vector<std::size_t>> groups;
    std::unordered_map<const TAbstractGeometryNode*, std::size_t> groupOf;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto [at, added] = groupOf.try_emplace(shapes[i]->SourceGeometry(), groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(i);
    }
    return groups;
}

// The groups with the most triangles first, so that the last to finish are short.
std::vector<std::vector<std::size_t>> LongestFirst(std::vector<std::vector<std::size_t>> groups,
                                                   const std::vector<TShape*>& shapes)
{
    std::vector<std::int64_t> triangles(groups.size(), 0);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i : groups[g])
            triangles[g] += shapes[i]->TriangleCount(false);
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return triangles[a] > triangles[b]; });
    std::vector<std::vector<std::size_t>> sorted;
    sorted.reserve(groups.size());
    for (std::size_t g : order)
        sorted.push_back(std::move(groups[g]));
    return sorted;
}

}  // namespace

void ApplyOctreeProperties(TX3DNode* properties, TOctreeLimitPair& limits)
{
    if (auto* octreeProperties = dynamic_cast<TTovelOctreePropertiesNode*>(properties))
        octreeProperties->OctreeLimits(limits);
}

// --- triangles of a box

void BoxTriangles(TShape* shape, const TBox3D& box, const TTriangleHandler& handler)
{
    static constexpr int otherAxes[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    const TTriangle4Single texCoord{{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}};
    for (int k = 0; k < 3; ++k) {
        TVector3Single normal{0, 0, 0};
        normal[k] = 1;
        const TTriangle3Single normals{{normal, normal, normal}};
        const int u = otherAxes[k][0], v = otherAxes[k][1];
        for (int face = 0; face < 2; ++face) {
            auto corner = [&](int cu, int cv) {
                TVector3Single p;
                p[k] = box[face][k];
                p[u] = box[cu][u];
                p[v] = box[cv][v];
                return p;
            };
            handler(shape, {{corner(0, 0), corner(0, 1), corner(1, 1)}}, normals, texCoord, NoFaceIndex);
            handler(shape, {{corner(0, 0), corner(1, 1), corner(1, 0)}}, normals, texCoord, NoFaceIndex);
        }
    }
}

// --- the triangle octree

const TMatrix4Single& TShape::TriangleTransform() const
{
    return m_sourceState->Transform;
}

float TShape::TriangleMaterialTransparency() const
{
    auto* self = const_cast<TShape*>(this);
    return 1 - self->TriangulationOpacity();
}

TOctreeLimitPair TShape::EffectiveOctreeLimits()
{
    TOctreeLimitPair limits = OctreeLimits;
    if (TAbstractShapeNode* shape = ShapeNode())
        ApplyOctreeProperties(shape->FdOctreeTriangles->Value(), limits);
    return limits;
}

TTriangleOctree* TShape::OctreeTriangles()
{
    if ((m_spatial & (1u << sssTriangleOctree)) && !m_octreeTriangles) {
        std::unique_ptr<TTriangleOctree> tree = BuildTriangleOctree(EffectiveOctreeLimits(), ProgressTitleOf(*this));
        tree->AddPendingTriangles();
        m_octreeTriangles = std::move(tree);
    }
    return m_octreeTriangles.get();
}

void TShape::BuildTriangleOctrees(const std::vector<TShape*>& shapes)
{
    std::vector<TShape*> wanted;
    for (TShape* shape : shapes)
        if ((shape->m_spatial & (1u << sssTriangleOctree)) && !shape->m_octreeTriangles)
            wanted.push_back(shape);
    if (wanted.empty())
        return;
    // The triangles of separate shapes come from the graph side by side.
    // What a shape caches of the graph first (its proxy geometry links new
    // nodes into the graph), here, on this thread. Shapes of one geometry
    // node stay on one thread in list order (the node's fields count their
    // own warnings). Each shape's warnings are held back and given in list
    // order, and the shapes after the first that raised are left without a
    // tree, as when one shape follows the other.
    const std::size_t count = wanted.size();
    std::vector<TOctreeLimitPair> limits(count);
    std::vector<std::unique_ptr<TTriangleOctree>> trees(count);
    std::vector<std::exception_ptr> failures(count), fillFailures(count);
    std::vector<TDeferredWarnings> warnings(count);
    // The shapes of a geometry node whose proxies are all known read only
    // that node for their limits, boxes and counts: those come side by side
    // too, in the same order on the node, before the triangles.
    std::vector<std::vector<std::size_t>> byGeometry = GroupsByGeometry(wanted);
    std::vector<std::size_t> measureLater;
    std::vector<char> measuredLater(count, 0);
    for (std::size_t g = 0; g < byGeometry.size(); ++g)
        if (std::all_of(byGeometry[g].begin(), byGeometry[g].end(),
                        [&](std::size_t i) { return wanted[i]->m_usedGeometry[0] && wanted[i]->m_usedGeometry[1]; })) {
            measureLater.push_back(g);
            for (std::size_t i : byGeometry[g])
                measuredLater[i] = 1;
        }
    auto measure = [&](std::size_t i) {
        const TDeferredWarnings::TScope deferred(warnings[i]);
        limits[i] = wanted[i]->EffectiveOctreeLimits();
        wanted[i]->LocalBoundingBox();
        wanted[i]->TriangleCount(false);
    };
    for (std::size_t i = 0; i < count; ++i)
        if (!measuredLater[i])
            measure(i);
    std::vector<std::exception_ptr> measureFailures(count);
    ParallelFor(static_cast<std::int32_t>(measureLater.size()), [&](std::int32_t group) {
        for (std::size_t i : byGeometry[measureLater[static_cast<std::size_t>(group)]]) {
            try {
                measure(i);
            } catch (...) {
                measureFailures[i] = std::current_exception();
                return;
            }
        }
    });
    for (const std::exception_ptr& measureFailure : measureFailures)
        if (measureFailure)
            std::rethrow_exception(measureFailure);
    // A tree long enough to split well fills on all cores by itself, after
    // the others; the others fill where their triangles were made.
    constexpr std::int32_t OnAllCores = 65536;
    const std::vector<std::vector<std::size_t>> groups = LongestFirst(std::move(byGeometry), wanted);
    const bool alone = WorkerThreadCount() <= 1 || groups.size() <= 1;
    ParallelFor(static_cast<std::int32_t>(groups.size()), [&](std::int32_t group) {
        for (std::size_t i : groups[static_cast<std::size_t>(group)]) {
            const TDeferredWarnings::TScope deferred(warnings[i]);
            try {
                // A progress of its own only when one shape follows the other.
                trees[i] =
                    wanted[i]->BuildTriangleOctree(limits[i], alone ? ProgressTitleOf(*wanted[i]) : std::string());
            } catch (...) {
                failures[i] = std::current_exception();
                return;
            }
            try {
                if (trees[i]->PendingTrianglesCount() < OnAllCores)
                    trees[i]->AddPendingTriangles();
            } catch (...) {
                fillFailures[i] = std::current_exception();
            }
        }
    });
    std::vector<TShape*> built;
    std::exception_ptr failure, fillFailure;
    for (std::size_t i = 0; i < count && !failure; ++i) {
        warnings[i].Deliver();
        failure = failures[i];
        if (!failure) {
            wanted[i]->m_octreeTriangles = std::move(trees[i]);
            built.push_back(wanted[i]);
            if (!fillFailure)
                fillFailure = fillFailures[i];
        }
    }
    try {
        if (fillFailure)
            std::rethrow_exception(fillFailure);
        for (TShape* shape : built)
            shape->m_octreeTriangles->AddPendingTriangles();
    } catch (...) {
        for (TShape* shape : built)
            shape->ReleaseTriangleOctree();
        throw;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TShape::ReleaseTriangleOctree()
{
    m_octreeTriangles.reset();
    m_lastQueryValid = false;
}

std::unique_ptr<TTriangleOctree> TShape::BuildTriangleOctree(const TOctreeLimitPair& limits,
                                                             const std::string& progressTitle)
{
    // A box that is not finite would send every triangle into all eight
    // children down to the depth limit; the triangles go into one leaf instead.
    TBox3D rootBox = LocalBoundingBox();
    if (!BoxIsFinite(rootBox))
        rootBox = EmptyBox3D;
    auto tree = std::make_unique<TTriangleOctree>(limits, rootBox);
    if (m_detectedDynamic) {
        tree->ReserveTriangles(12);
        BoxTriangles(this, rootBox,
                     [&tree](TShape* shape, const TTriangle3Single& position, const TTriangle3Single&,
                             const TTriangle4Single&,
                             const TFaceIndex&) { tree->AppendTriangleLater(shape, position); });
        return tree;
    }
    tree->ReserveTriangles(TriangleCount(false));
    TProgress& progress = Progress();
    if (progressTitle.empty() || progress.Active() || !progress.UserInterface) {
        LocalTrianglePositions([&](const TTriangle3Single& position) { tree->AppendTriangleLater(this, position); });
        return tree;
    }
    progress.Init(static_cast<std::uint32_t>(TriangleCount(false)), progressTitle, true);
    m_octreeUnderConstruction = tree.get();
    try {
        LocalTrianglePositions([&](const TTriangle3Single& position) {
            progress.Step(1);
            tree->AppendTriangleLater(this, position);
        });
    } catch (...) {
        m_octreeUnderConstruction = nullptr;
        progress.Fini();
        throw;
    }
    m_octreeUnderConstruction = nullptr;
    progress.Fini();
    return tree;
}

// --- triangulation

std::uint32_t TShape::TriangulationTexCoordCount()
{
    TAbstractShapeNode* shape = ShapeNode();
    if (!shape) {
        // VRML 1.0: a texture counts when it names a file or holds an image.
        TX3DNode* texture = State(true)->LastNodes(snTexture2);
        if (!texture)
            return 0;
        auto* fileName = dynamic_cast<TSFString*>(texture->FindField("filename"));
        auto* image = dynamic_cast<TSFImage*>(texture->FindField("image"));
        const bool hasImage = image && image->Value().Width() > 0 && image->Value().Height() > 0;
        return (fileName && !fileName->Value().empty()) || hasImage ? 1 : 0;
    }
    TAbstractTextureNode* texture = shape->GetTexture();
    if (!texture)
        return 0;
    if (auto* multi = dynamic_cast<TMultiTextureNode*>(texture))
        return static_cast<std::uint32_t>(multi->FdTexture->Count());
    return 1;
}

float TShape::TriangulationOpacity()
{
    TAbstractShapeNode* shape = ShapeNode();
    if (!shape) {
        auto* material = dynamic_cast<TMaterialNode_1*>(State(true)->LastNodes(snMaterial));
        return material ? material->Opacity(0) : 1;
    }
    TMaterialNode* material = shape->GetMaterial();
    return material ? material->Opacity() : 1;
}

std::unique_ptr<TGeometryArrays> TShape::TriangulationArrays(bool refined, bool wantFaceIndexes)
{
    if (TGeneratorClassRef generatorClass = GeneratorClassFor(Geometry(refined))) {
        std::unique_ptr<TArraysGenerator> generator = generatorClass(*this, refined);
        generator->TexCoordUnits = TriangulationTexCoordCount();
        generator->ShapeOpacity = TriangulationOpacity();
        generator->WantFaceIndexes = wantFaceIndexes;
        return generator->BuildArrays();
    }
    // Geometry that draws nothing collides as the bottom of its box.
    auto arrays = std::make_unique<TGeometryArrays>();
    const TBox3D box = LocalBoundingBox();
    arrays->PrimitiveKind = pkQuads;
    if (box.IsEmpty())
        return arrays;
    arrays->SetVertexCount(4);
    // The vertices are written into the client data, which new arrays always hold (only
    // released arrays give buffer offsets for addresses).
    if (arrays->DataReleased)
        return arrays;
    const TVector3Single corners[4] = {
        {box[0][0], box[0][1], box[0][2]},
        {box[1][0], box[0][1], box[0][2]},
        {box[1][0], box[1][1], box[0][2]},
        {box[0][0], box[1][1], box[0][2]},
    };
    for (std::int32_t i = 0; i < 4; ++i) {
        *arrays->PositionAddress(i) = corners[i];
        *arrays->NormalAddress(i) = {0, 0, 1};
    }
    return arrays;
}

void TShape::LocalTriangulate(bool refined, const TTriangleHandler& handler)
{
    const std::unique_ptr<TGeometryArrays> arrays =
        GuardGeometry(std::unique_ptr<TGeometryArrays>(), [&] { return TriangulationArrays(refined, true); });
    if (!arrays)
        return;
    const TGeometryTexCoord* texCoord = ExplicitFirstTexCoord(*arrays);

    auto texCoordAt = [&](std::int32_t vertex) -> TVector4Single {
        switch (texCoord->Dimensions) {
        case 2: {
            const TVector2Single t = *arrays->TexCoord2DAddress(0, vertex);
            return {t[0], t[1], 0, 1};
        }
        case 3: {
            const TVector3Single t = *arrays->TexCoord3DAddress(0, vertex);
            return {t[0], t[1], t[2], 1};
        }
        case 4: return *arrays->TexCoord4DAddress(0, vertex);
        default: RaiseTexCoordDimensions();
        }
    };

    ForEachArraysTriangle(*arrays, [&](const std::int32_t(&positions)[3], const std::int32_t(&vertices)[3]) {
        TTriangle3Single position, normal;
        TTriangle4Single texCoords{{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}};
        for (int i = 0; i < 3; ++i) {
            position[i] = *arrays->PositionAddress(vertices[i]);
            normal[i] = *arrays->NormalAddress(vertices[i]);
            if (texCoord)
                texCoords[i] = texCoordAt(vertices[i]);
        }
        const TFaceIndex face = arrays->FaceIndexes ? arrays->FaceIndexes->Get(positions[0]) : NoFaceIndex;
        handler(this, position, normal, texCoords, face);
    });
}

void TShape::LocalTrianglePositions(TX3DFunctionRef<void(const TTriangle3Single& position)> handler)
{
    const std::unique_ptr<TGeometryArrays> arrays =
        GuardGeometry(std::unique_ptr<TGeometryArrays>(), [&] { return TriangulationArrays(false, false); });
    if (!arrays)
        return;
    // What LocalTriangulate would raise at every triangle.
    const TGeometryTexCoord* texCoord = ExplicitFirstTexCoord(*arrays);
    const bool texCoordFails = texCoord && (texCoord->Dimensions < 2 || texCoord->Dimensions > 4);
    ForEachArraysTriangle(*arrays, [&](const std::int32_t(&)[3], const std::int32_t(&vertices)[3]) {
        if (texCoordFails)
            RaiseTexCoordDimensions();
        TTriangle3Single position;
        for (int i = 0; i < 3; ++i)
            position[i] = *arrays->PositionAddress(vertices[i]);
        handler(position);
    });
}

void TShape::WorldTriangulate(bool refined, const TTriangleHandler& handler)
{
    const TMatrix4Single& transform = State(true)->Transform;
    LocalTriangulate(refined,
                     [&](TShape* shape, const TTriangle3Single& position, const TTriangle3Single& normal,
                         const TTriangle4Single& texCoord, const TFaceIndex& face) {
                         handler(shape, TransformTriangleAsPoints(position, transform), normal, texCoord, face);
                     });
}

// --- normals

const TVector3SingleList* TShape::CachedNormals(TNormalsKind kind, bool refined, float angle)
{
    if ((m_valid & svNormals) && m_normalsKind == kind && m_normalsRefined == refined
        && (kind != nkCrease || m_normalsAngle == angle))
        return m_normals.get();
    m_normals.reset();
    m_valid &= static_cast<std::uint8_t>(~svNormals);
    TAbstractGeometryNode* geometry = Geometry(refined);
    TX3DGraphTraverseState* state = State(refined);
    if (kind == nkSmooth) {
        m_normals = ComputeSmoothNormals(*geometry, *state, true);
    } else {
        TMFVec3f* coords = geometry->Coordinates(*state);
        TMFLong* coordIndex = geometry->CoordIndex();
        const TLongIntList noIndexes;
        const TLongIntList& indexes = coordIndex ? coordIndex->Items() : noIndexes;
        if (coords)
            m_normals = kind == nkFlat
                ? ComputeFlatNormals(indexes, coords->Items(), true, geometry->Convex())
                : ComputeCreaseNormals(indexes, coords->Items(), true, geometry->Convex(), angle);
    }
    m_normalsKind = kind;
    m_normalsRefined = refined;
    m_normalsAngle = angle;
    m_valid |= svNormals;
    return m_normals.get();
}

const TVector3SingleList* TShape::SmoothNormals(bool refined)
{
    return CachedNormals(nkSmooth, refined, 0);
}

const TVector3SingleList* TShape::FlatNormals(bool refined)
{
    return CachedNormals(nkFlat, refined, 0);
}

const TVector3SingleList* TShape::CreaseNormals(bool refined, float angle)
{
    return CachedNormals(nkCrease, refined, angle);
}

// --- cached line queries

const TTriangle* TShape::CachedLine(TLineHit& result, bool segment, const TVector3Single& start,
                                    const TVector3Single& other, bool wantClosest, const TTriangle* skipTriangle,
                                    bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc, std::uint64_t queryTag)
{
    if (m_lastQueryValid && m_lastQueryTag == queryTag) {
        result = m_lastQueryResult;
        return result.Triangle;
    }
    TLineHit hit;
    if (TTriangleOctree* octree = OctreeTriangles())
        hit.Triangle = segment ? octree->SegmentCollision(hit.Intersection, hit.Distance, start, other, wantClosest,
                                                          skipTriangle, skipHitAtStart, skipFunc)
                               : octree->RayCollision(hit.Intersection, hit.Distance, start, other, wantClosest,
                                                      skipTriangle, skipHitAtStart, skipFunc);
    m_lastQueryValid = true;
    m_lastQueryTag = queryTag;
    m_lastQueryResult = hit;
    result = hit;
    return hit.Triangle;
}

const TTriangle* TShape::CachedRayCollision(TVector3Single& intersection, float& distance, const TVector3Single& ray0,
                                            const TVector3Single& rayVector, bool wantClosest,
                                            const TTriangle* skipTriangle, bool skipHitAtStart,
                                            const TTriangleIgnoreFunc* skipFunc, std::uint64_t queryTag)
{
    TLineHit hit;
    if (CachedLine(hit, false, ray0, rayVector, wantClosest, skipTriangle, skipHitAtStart, skipFunc, queryTag)) {
        intersection = hit.Intersection;
        distance = hit.Distance;
    }
    return hit.Triangle;
}

const TTriangle* TShape::CachedSegmentCollision(TVector3Single& intersection, float& distance,
                                                const TVector3Single& pos1, const TVector3Single& pos2,
                                                bool wantClosest, const TTriangle* skipTriangle, bool skipHitAtStart,
                                                const TTriangleIgnoreFunc* skipFunc, std::uint64_t queryTag)
{
    TLineHit hit;
    if (CachedLine(hit, true, pos1, pos2, wantClosest, skipTriangle, skipHitAtStart, skipFunc, queryTag)) {
        intersection = hit.Intersection;
        distance = hit.Distance;
    }
    return hit.Triangle;
}
