#include "viewer/engine/scene/shape_octree.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <array>
#include <cmath>
#include <new>

namespace {

TTriangle* Refreshed(const TTriangle* triangle)
{
    if (!triangle)
        return nullptr;
    // The records belong to the shapes' own octrees, which keep them mutable.
    auto* mutableTriangle = const_cast<TTriangle*>(triangle);
    mutableTriangle->RefreshWorld();
    return mutableTriangle;
}

// A collapsed transform (zero scale along some axis) has no real inverse:
// the traverse state keeps the identity for it, which would test the
// uncollapsed triangles. Such a shape collides with nothing.
bool Collapsed(TShape* shape)
{
    const TMatrix4Single& m = shape->State(true)->Transform;
    const double det = double(m[0][0]) * (double(m[1][1]) * m[2][2] - double(m[2][1]) * m[1][2])
        - double(m[1][0]) * (double(m[0][1]) * m[2][2] - double(m[2][1]) * m[0][2])
        + double(m[2][0]) * (double(m[0][1]) * m[1][2] - double(m[1][1]) * m[0][2]);
    return det == 0 || !std::isfinite(det);
}

}  // namespace

TShapeList& TShapeOctreeNode::Shapes() const
{
    return static_cast<TShapeOctree*>(ParentTree())->ShapeItems();
}

TOctreeNode* TShapeOctreeNode::CreateSubNodeAt(void* place, const TBox3D& box, std::int32_t depth)
{
    return new (place) TShapeOctreeNode(box, ParentTree(), this, depth, true);
}

void TShapeOctreeNode::DistributeItemToChildren(std::int32_t itemIndex)
{
    AddItemToSubNodes(itemIndex, SubNodesForItem(itemIndex));
}

std::uint8_t TShapeOctreeNode::SubNodesForItem(std::int32_t itemIndex) const
{
    // Grown a little, so a flat shape on a middle plane lands on both sides.
    return SubNodesInBoxRange(static_cast<const TShapeOctree*>(ParentTree())->ItemBox(itemIndex).Expand(SingleEpsilon));
}

const TTriangle* TShapeOctreeNode::BoxCollisionInLeaf(const TBox3D& box, const TTriangle* skipTriangle,
                                                      const TTriangleIgnoreFunc* skipFunc)
{
    for (std::int32_t index : *ItemIndexes()) {
        TShape* shape = Shapes().GetItem(index);
        if (Collapsed(shape))
            continue;
        try {
            const TBox3D local = box.Transform(shape->State(true)->InvertedTransform);
            if (const TTriangle* hit = shape->OctreeTriangles()->Root()->BoxCollision(local, skipTriangle, skipFunc))
                return hit;
        } catch (const ETransformedResultInvalid&) {
            // A degenerate transform: this shape collides with nothing.
        }
    }
    return nullptr;
}

const TTriangle* TShapeOctreeNode::SphereCollisionInLeaf(const TVector3Single& pos, float radius,
                                                         const TTriangle* skipTriangle,
                                                         const TTriangleIgnoreFunc* skipFunc)
{
    // Conservative: the sphere's box is what goes into local space.
    const TVector3Single r{radius, radius, radius};
    return BoxCollisionInLeaf(Box3D(pos - r, pos + r), skipTriangle, skipFunc);
}

TLineHit TShapeOctreeNode::LineCollisionInLeaf(const TLineQuery& query)
{
    TLineHit best;
    TShape* bestShape = nullptr;
    for (std::int32_t index : *ItemIndexes()) {
        TShape* shape = Shapes().GetItem(index);
        if (Collapsed(shape))
            continue;
        const TMatrix4Single& inverse = shape->State(true)->InvertedTransform;
        TLineHit hit;
        try {
            const TVector3Single start = MatrixMultPoint(inverse, query.Start);
            if (query.IsSegment) {
                const TVector3Single end = MatrixMultPoint(inverse, query.Start + query.Vector);
                hit.Triangle = shape->CachedSegmentCollision(hit.Intersection, hit.Distance, start, end,
                                                             query.WantClosest, query.SkipTriangle,
                                                             query.SkipHitAtStart, query.SkipFunc, query.QueryTag);
            } else {
                const TVector3Single direction = MatrixMultDirection(inverse, query.Vector);
                hit.Triangle =
                    shape->CachedRayCollision(hit.Intersection, hit.Distance, start, direction, query.WantClosest,
                                              query.SkipTriangle, query.SkipHitAtStart, query.SkipFunc, query.QueryTag);
            }
        } catch (const ETransformedResultInvalid&) {
            continue;
        }
        if (!hit.Triangle)
            continue;
        // Ray and segment parameters survive an affine transform, so shapes compare directly.
        if (!best.Triangle || hit.Distance < best.Distance) {
            best = hit;
            bestShape = shape;
        }
        if (!query.WantClosest)
            break;
    }
    if (best.Triangle) {
        try {
            best.Intersection = MatrixMultPoint(bestShape->State(true)->Transform, best.Intersection);
        } catch (const ETransformedResultInvalid&) {
            return {};
        }
    }
    return best;
}

const TTriangle* TShapeOctreeNode::SphereCollision(const TVector3Single& pos, float radius,
                                                   const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc)
{
    return Refreshed(TBaseTrianglesOctreeNode::SphereCollision(pos, radius, skipTriangle, skipFunc));
}

const TTriangle* TShapeOctreeNode::BoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                                const TTriangleIgnoreFunc* skipFunc)
{
    return Refreshed(TBaseTrianglesOctreeNode::BoxCollision(box, skipTriangle, skipFunc));
}

TLineHit TShapeOctreeNode::LineCollision(const TLineQuery& query)
{
    TLineHit hit = TBaseTrianglesOctreeNode::LineCollision(query);
    Refreshed(hit.Triangle);
    return hit;
}

// --- the tree

TShapeOctree::TShapeOctree(const TOctreeLimitPair& limits, const TBox3D& rootBox, TShapeList* shapeItems,
                           bool shapeItemsOwned)
    : TBaseTrianglesOctree(
        limits, rootBox,
        [](const TBox3D& box, TOctree* tree) {
            return std::make_unique<TShapeOctreeNode>(box, tree, nullptr, 0, true);
        },
        true),
      m_shapeItems(shapeItems), m_shapeItemsOwned(shapeItemsOwned)
{
    m_itemBoxes.reserve(static_cast<std::size_t>(shapeItems->Count()));
    for (std::int32_t i = 0; i < shapeItems->Count(); ++i)
        m_itemBoxes.push_back(shapeItems->GetItem(i)->BoundingBox());
}

TShapeOctree::~TShapeOctree()
{
    if (m_shapeItemsOwned)
        delete m_shapeItems;
}

std::string TShapeOctree::Statistics(std::int64_t, std::int64_t itemsCount, std::int64_t)
{
    std::string text = "\r\n"
        + Format("  Octree constructed with limits: max depth %d, leaf capacity %d.", {MaxDepth(), LeafCapacity()})
        + "\r\n\r\n";
    const std::int32_t count = m_shapeItems->Count();
    if (count == 0)
        return text + "  Empty octree - scene has no Shapes, i.e. no visible nodes.\r\n";
    return text
        + Format("  %d items (=Shapes) defined for octree, %d items in octree's nodes\r\n"
                 "  - so each shape is present in tree about %f times.\r\n",
                 {count, itemsCount, static_cast<double>(itemsCount) / static_cast<double>(count)});
}

void TShapeOctree::ForEachTriangle(const TTriangleVisitor& handler)
{
    for (std::int32_t i = 0; i < m_shapeItems->Count(); ++i)
        m_shapeItems->GetItem(i)->OctreeTriangles()->ForEachWorldTriangle(handler);
}

std::int32_t TShapeOctree::CountTriangles()
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < m_shapeItems->Count(); ++i)
        count += m_shapeItems->GetItem(i)->OctreeTriangles()->CountTriangles();
    return count;
}
