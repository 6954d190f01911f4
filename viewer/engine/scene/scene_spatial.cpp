// The scene's spatial structures: which octrees may exist (Spatial), their
// lazy building with limits the bound NavigationInfo may override, the
// collision answers of the scene as a 3D object, and the triangles, edges
// and main light that shadow volumes need.
#include "viewer/engine/scene/scene_core.h"

#include "viewer/engine/base/progress.h"
#include "viewer/engine/scene/ray_collision.h"
#include "viewer/engine/x3d/x3d_sparing_traversal.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr TSceneSpatialStructures Bit(TSceneSpatialStructure s)
{
    return static_cast<TSceneSpatialStructures>(1u << s);
}

// Steps the process-wide progress when a title asks for it and nothing else runs.
class TOptionalProgress {
public:
    TOptionalProgress(const std::string& title, std::int32_t steps)
    {
        TProgress& progress = Progress();
        if (title.empty() || progress.Active() || !progress.UserInterface)
            return;
        progress.Init(static_cast<std::uint32_t>(steps), title);
        m_running = true;
    }
    ~TOptionalProgress()
    {
        if (m_running)
            Progress().Fini();
    }
    TOptionalProgress(const TOptionalProgress&) = delete;
    TOptionalProgress& operator=(const TOptionalProgress&) = delete;
    void Step()
    {
        if (m_running)
            Progress().Step(1);
    }

private:
    bool m_running = false;
};

// Raised to leave the walk over the graph's lights at the first main light.
struct TBreakMainLightForShadows { };

}  // namespace

// --- which structures, and their octrees

void TZidariSceneCore::SetSpatial(TSceneSpatialStructures value)
{
    if (value == m_spatial)
        return;
    const TSceneSpatialStructures removed = m_spatial & static_cast<TSceneSpatialStructures>(~value);
    const TSceneSpatialStructures added = value & static_cast<TSceneSpatialStructures>(~m_spatial);
    if (removed & Bit(ssRendering))
        m_octreeRendering.reset();
    if (removed & Bit(ssDynamicCollisions)) {
        m_octreeDynamicCollisions.reset();
        TShapeTreeIterator it(*m_shapeTree, false);
        while (it.Advance())
            it.Current()->SetSpatialStructures(0);
    }
    if (removed & Bit(ssVisibleTriangles))
        m_octreeVisibleTriangles.reset();
    if (removed & Bit(ssCollidableTriangles))
        m_octreeCollidableTriangles.reset();
    m_spatial = value;
    if (added & Bit(ssDynamicCollisions)) {
        GiveShapesTriangleOctrees();
        if (!ShapeOctreesOnFirstUse) {
            TShapeTreeIterator collidable(*m_shapeTree, false, false, true);
            BuildShapesTriangleOctrees(collidable);
        }
    }
}

void TZidariSceneCore::BuildShapesTriangleOctrees(TShapeTreeIterator& shapes)
{
    std::vector<TShape*> list;
    while (shapes.Advance())
        list.push_back(shapes.Current());
    TShape::BuildTriangleOctrees(list);
}

void TZidariSceneCore::GiveShapesTriangleOctrees()
{
    if (!(m_spatial & Bit(ssDynamicCollisions)))
        return;
    TShapeTreeIterator it(*m_shapeTree, false, false, true);
    while (it.Advance()) {
        it.Current()->OctreeProgressCaption = &TriangleOctreeProgressTitle;
        it.Current()->SetSpatialStructures(1u << sssTriangleOctree);
    }
}

void TZidariSceneCore::ReleaseSpatialForRebuild()
{
    m_octreeRendering.reset();
    m_octreeDynamicCollisions.reset();
    m_octreeVisibleTriangles.reset();
    m_octreeCollidableTriangles.reset();
}

TOctreeLimitPair TZidariSceneCore::SceneOctreeLimits(const TOctreeLimitPair& limits, int purpose)
{
    TOctreeLimitPair result = limits;
    // Only the engine's extended NavigationInfo carries octree properties.
    if (auto* navigation = dynamic_cast<TTovelNavigationInfoNode*>(m_navigationInfoStack.Top()))
        ApplyOctreeProperties(navigation->OctreeProperties(purpose), result);
    return result;
}

std::unique_ptr<TShapeOctree> TZidariSceneCore::BuildShapeOctree(bool collidable)
{
    ++m_rebuildDepth;
    try {
        auto* shapes = new TShapeList(*m_shapeTree, true, !collidable, collidable);
        TBox3D rootBox = BoundingBox();
        auto tree = std::make_unique<TShapeOctree>(SceneOctreeLimits(ShapeOctreeLimits, collidable ? 1 : 0), rootBox,
                                                   shapes, true);
        // Only the tree the renderer culls by: the collision queries keep their small leaves.
        if (!collidable)
            tree->SetDuplicationLimit(RenderingShapeDuplicationLimit);
        TOptionalProgress progress(ShapeOctreeProgressTitle, shapes->Count());
        std::vector<std::int32_t> items;
        items.reserve(static_cast<std::size_t>(shapes->Count()));
        for (std::int32_t i = 0; i < shapes->Count(); ++i) {
            // A box that is not finite would fill every child down to the depth limit.
            const TBox3D& box = tree->ItemBox(i);
            if (!box.IsEmpty() && BoxIsFinite(box))
                items.push_back(i);
            progress.Step();
        }
        tree->Root()->AddItems(items);
        --m_rebuildDepth;
        return tree;
    } catch (...) {
        --m_rebuildDepth;
        throw;
    }
}

std::unique_ptr<TTriangleOctree> TZidariSceneCore::BuildTriangleOctree(bool collidable)
{
    ++m_rebuildDepth;
    try {
        auto tree = std::make_unique<TTriangleOctree>(SceneOctreeLimits(TriangleOctreeLimits, collidable ? 3 : 2),
                                                      BoundingBox());
        tree->ReserveTriangles(SceneTriangleCount(false));
        TOptionalProgress progress(TriangleOctreeProgressTitle, SceneTriangleCount(false));
        TShapeTreeIterator it(*m_shapeTree, true);
        while (it.Advance()) {
            TShape* shape = it.Current();
            if (collidable ? !shape->IsCollidable() : !shape->IsVisible())
                continue;
            shape->WorldTriangulate(false,
                                    [&](TShape* owner, const TTriangle3Single& position, const TTriangle3Single&,
                                        const TTriangle4Single&, const TFaceIndex&) {
                                        progress.Step();
                                        tree->AppendTriangleLater(owner, position);
                                    });
        }
        tree->AddPendingTriangles();
        --m_rebuildDepth;
        return tree;
    } catch (...) {
        --m_rebuildDepth;
        throw;
    }
}

TShapeOctree* TZidariSceneCore::OctreeRendering()
{
    if ((m_spatial & Bit(ssRendering)) && !m_octreeRendering)
        m_octreeRendering = BuildShapeOctree(false);
    return m_octreeRendering.get();
}

TShapeOctree* TZidariSceneCore::OctreeDynamicCollisions()
{
    if ((m_spatial & Bit(ssDynamicCollisions)) && !m_octreeDynamicCollisions) {
        // Side by side rather than one by one as the queries reach them.
        if (ShapeOctreesOnFirstUse) {
            TShapeTreeIterator collidable(*m_shapeTree, true, false, true);
            BuildShapesTriangleOctrees(collidable);
        }
        m_octreeDynamicCollisions = BuildShapeOctree(true);
    }
    return m_octreeDynamicCollisions.get();
}

TTriangleOctree* TZidariSceneCore::OctreeVisibleTriangles()
{
    if ((m_spatial & Bit(ssVisibleTriangles)) && !m_octreeVisibleTriangles)
        m_octreeVisibleTriangles = BuildTriangleOctree(false);
    return m_octreeVisibleTriangles.get();
}

TTriangleOctree* TZidariSceneCore::OctreeCollidableTriangles()
{
    if ((m_spatial & Bit(ssCollidableTriangles)) && !m_octreeCollidableTriangles)
        m_octreeCollidableTriangles = BuildTriangleOctree(true);
    return m_octreeCollidableTriangles.get();
}

TBaseTrianglesOctree* TZidariSceneCore::OctreeCollisions()
{
    if (TTriangleOctree* triangles = OctreeCollidableTriangles())
        return triangles;
    return OctreeDynamicCollisions();
}

// --- collisions

bool TZidariSceneCore::HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                                       const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                                       const TTriangle*& aboveGround)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::HeightCollision(position, gravityUp, trianglesToIgnore, aboveHeight, aboveGround);
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    if (!GetCollides())
        return false;
    return octree->HeightCollision(position, gravityUp, aboveHeight, aboveGround, nullptr, &trianglesToIgnore);
}

bool TZidariSceneCore::MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                   TVector3Single& newPos, bool isRadius, float radius, const TBox3D& oldBox,
                                   const TBox3D& newBox, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::MoveAllowed(oldPos, proposedNewPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    if (!GetCollides()) {
        newPos = proposedNewPos;
        return true;
    }
    return octree->MoveWithSliding(oldPos, proposedNewPos, newPos, isRadius, radius, oldBox, newBox, nullptr,
                                   &trianglesToIgnore);
}

bool TZidariSceneCore::MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius,
                                        float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                        const TTriangleIgnoreFunc& trianglesToIgnore)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    return !GetCollides()
        || octree->MoveTest(oldPos, newPos, isRadius, radius, oldBox, newBox, nullptr, &trianglesToIgnore);
}

bool TZidariSceneCore::SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                                        const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::SegmentCollision(pos1, pos2, trianglesToIgnore, allowedInsideLineOfSight);
    return (GetCollides() || (allowedInsideLineOfSight && GetExists()))
        && octree->IsSegmentCollision(pos1, pos2, nullptr, false, &trianglesToIgnore);
}

bool TZidariSceneCore::SphereCollision(const TVector3Single& pos, float radius,
                                       const TTriangleIgnoreFunc& trianglesToIgnore)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::SphereCollision(pos, radius, trianglesToIgnore);
    return GetCollides() && octree->IsSphereCollision(pos, radius, nullptr, &trianglesToIgnore);
}

bool TZidariSceneCore::BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::BoxCollision(box, trianglesToIgnore);
    return GetCollides() && octree->IsBoxCollision(box, nullptr, &trianglesToIgnore);
}

std::unique_ptr<TRayCollision> TZidariSceneCore::RayCollision(const TVector3Single& rayOrigin,
                                                              const TVector3Single& rayDirection,
                                                              const TTriangleIgnoreFunc& trianglesToIgnore)
{
    TBaseTrianglesOctree* octree = OctreeCollisions();
    if (!octree)
        return T3D::RayCollision(rayOrigin, rayDirection, trianglesToIgnore);
    if (!GetExists())
        return nullptr;
    TVector3Single intersection;
    float distance = 0;
    const TTriangle* hit =
        octree->RayCollision(intersection, distance, rayOrigin, rayDirection, true, nullptr, false, &trianglesToIgnore);
    if (!hit)
        return nullptr;
    auto result = std::make_unique<TRayCollision>();
    result->HitDistance = distance;
    TRayCollisionNode& node = result->AddNode();
    node.HitObject = this;
    node.HitPoint = intersection;
    node.HitTriangle = hit;
    node.NodeRayOrigin = rayOrigin;
    node.NodeRayDirection = rayDirection;
    return result;
}

// --- geometry changes

void TZidariSceneCore::GeometryChanged(TGeometryChange change, TShape* localGeometryShape)
{
    m_validCaches &= static_cast<std::uint8_t>(
        ~(fvBoundingBox | fvTriangleCountCoarse | fvTriangleCountRefined | fvActiveVisibleShapeCount));
    m_shadowCasterTriangles.reset();
    if (change == gcEverything || change == gcActiveShapes)
        m_shapeTree->ForgetShapes();
    if (change == gcEverything || change == gcLocalGeometry || change == gcActiveShapes)
        FreeEdges();
    const bool localChange = change == gcEverything || change == gcLocalGeometry || change == gcLocalCoordinates;
    if (localChange || change == gcVisibleTransform || change == gcActiveShapes)
        m_octreeRendering.reset();
    if (localChange || change == gcCollidableTransform || change == gcActiveShapes)
        m_octreeDynamicCollisions.reset();
    if (OnGeometryChange)
        OnGeometryChange(this, localChange, localGeometryShape);
}

// --- preparing and releasing

void TZidariSceneCore::PrepareResources(TPrepareResourcesOptions options, bool, TLightInstancesList*)
{
    if (options & prBoundingBox)
        BoundingBox();
    if (options & prShadowVolume)
        ShadowCasterTriangles();
    if (options & prManifoldAndBorderEdges)
        ManifoldEdges();
    if (options & prSpatial) {
        OctreeRendering();
        OctreeDynamicCollisions();
        OctreeVisibleTriangles();
        OctreeCollidableTriangles();
        TShapeTreeIterator all(*m_shapeTree, false);
        BuildShapesTriangleOctrees(all);
    }
}

void TZidariSceneCore::ReleaseResources(TSceneFreeResources resources)
{
    if ((resources & (1u << frTextureImages)) && m_rootNode)
        m_rootNode->EnumerateNodes(
            &TAbstractTexture2DNode::ClassInfo,
            [](TX3DNode* node) { static_cast<TAbstractTexture2DNode*>(node)->SetIsTextureLoaded(false); }, false);
    if (resources & (1u << frShadowCasterTriangles))
        m_shadowCasterTriangles.reset();
    if (resources & (1u << frManifoldAndBorderEdges))
        FreeEdges();
}

// --- shadow volumes

TTrianglesShadowCastersList* TZidariSceneCore::ShadowCasterTriangles()
{
    if (m_shadowCasterTriangles)
        return m_shadowCasterTriangles.get();
    auto list = std::make_unique<TTrianglesShadowCastersList>();
    list->SetCapacity(SceneTriangleCount(false));
    auto append = [&list](TShape*, const TTriangle3Single& position, const TTriangle3Single&, const TTriangle4Single&,
                          const TFaceIndex&) {
        if (TriangleNonDegenerate(position))
            *list->AddNew() = position;
    };
    bool someTransparent = false;
    {
        TShapeTreeIterator it(*m_shapeTree, true);
        while (it.Advance()) {
            TShape* shape = it.Current();
            if (!shape->CastsShadow())
                continue;
            if (shape->NeedsBlending())
                someTransparent = true;
            else
                shape->WorldTriangulate(false, append);
        }
    }
    list->OpaqueCount = list->Count();
    if (someTransparent) {
        TShapeTreeIterator it(*m_shapeTree, true);
        while (it.Advance())
            if (it.Current()->CastsShadow() && it.Current()->NeedsBlending())
                it.Current()->WorldTriangulate(false, append);
    }
    m_shadowCasterTriangles = std::move(list);
    return m_shadowCasterTriangles.get();
}

void TZidariSceneCore::FreeEdges()
{
    if (m_edgesOwned) {
        delete m_manifoldEdges;
        delete m_borderEdges;
    }
    m_manifoldEdges = nullptr;
    m_borderEdges = nullptr;
    m_edgesOwned = false;
}

TManifoldEdgeList* TZidariSceneCore::ManifoldEdges()
{
    if (!m_manifoldEdges) {
        auto manifold = std::make_unique<TManifoldEdgeList>();
        auto border = std::make_unique<TBorderEdgeList>();
        CalculateShadowEdges(*ShadowCasterTriangles(), *manifold, *border);
        m_manifoldEdges = manifold.release();
        m_borderEdges = border.release();
        m_edgesOwned = true;
    }
    return m_manifoldEdges;
}

TBorderEdgeList* TZidariSceneCore::BorderEdges()
{
    ManifoldEdges();
    return m_borderEdges;
}

void TZidariSceneCore::ShareEdges(TManifoldEdgeList* manifold, TBorderEdgeList* border)
{
    if (m_manifoldEdges && m_manifoldEdges == manifold)
        return;
    FreeEdges();
    m_manifoldEdges = manifold;
    m_borderEdges = border;
    m_edgesOwned = false;
}

void TZidariSceneCore::ForgetActiveLights()
{
    m_mainLightValid = false;
    m_activeLights.clear();
    m_activeLightsKnown = false;
}

void TZidariSceneCore::LightMoved(TX3DNode* light)
{
    // The list keeps the light's old place; the order and the fields, which
    // choose the main light, stay as they were.
    if (std::any_of(m_activeLights.begin(), m_activeLights.end(),
                    [light](const TActiveLight& active) { return active.Node == light; })) {
        m_activeLights.clear();
        m_activeLightsKnown = false;
    }
    if (m_mainLightFound && m_mainLightNode == light)
        m_mainLightValid = false;
}

bool TZidariSceneCore::GetMainLight()
{
    if (m_mainLightValid)
        return m_mainLightFound;
    m_mainLightFound = false;
    m_mainLightNode = nullptr;
    const auto isMain = [](const TAbstractLightNode& light) {
        return light.FdShadowVolumes->Value() && light.FdShadowVolumesMain->Value();
    };
    if (m_activeLightsKnown) {
        const auto main = std::find_if(m_activeLights.begin(), m_activeLights.end(),
                                       [&](const TActiveLight& active) { return isMain(*active.Node); });
        if (main != m_activeLights.end()) {
            m_mainLightFound = true;
            m_mainLightNode = main->Node;
            m_mainLightTransform = main->Transform;
        }
    } else if (m_rootNode) {
        try {
            // A node that refuses its children (the rebuild warned of it) is
            // passed here as the rebuild passed it.
            TraverseSparingOthers(
                *m_rootNode, &TAbstractLightNode::ClassInfo,
                [&](TX3DNode* node, TX3DGraphTraverseStateStack& stateStack, const TTraverseParentInfo*, bool&) {
                    auto* light = static_cast<TAbstractLightNode*>(node);
                    if (isMain(*light)) {
                        m_mainLightNode = light;
                        m_mainLightTransform = stateStack.Top()->Transform;
                        throw TBreakMainLightForShadows{};
                    }
                });
        } catch (const TBreakMainLightForShadows&) {
            m_mainLightFound = true;
        }
    }
    if (m_mainLightFound) {
        if (auto* positional = dynamic_cast<TAbstractPositionalLightNode*>(m_mainLightNode)) {
            const TVector3Single p = MatrixMultPoint(m_mainLightTransform, positional->FdLocation->Value());
            m_mainLightVector = {p[0], p[1], p[2], 1};
        } else if (auto* directional = dynamic_cast<TAbstractDirectionalLightNode*>(m_mainLightNode)) {
            const TVector3Single d =
                Normalized(MatrixMultDirection(m_mainLightTransform, directional->FdDirection->Value()));
            m_mainLightVector = {d[0], d[1], d[2], 0};
        } else {
            throw std::runtime_error(Format("TZidariSceneCore.MainLightForShadows: light node \"%s\" cannot be used "
                                            "to cast shadows, it has no position and no direction",
                                            {m_mainLightNode->NodeTypeName()}));
        }
    }
    m_mainLightValid = true;
    return m_mainLightFound;
}

bool TZidariSceneCore::MainLightForShadows(TVector4Single& lightVector)
{
    const bool found = GetMainLight();
    if (found)
        lightVector = m_mainLightVector;
    return found;
}
