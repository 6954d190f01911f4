// An octree of a scene's shapes over their world boxes. Each shape keeps
// its own triangle octree in local coordinates, so a moved Transform only
// rebuilds this tree of boxes; a query descends here in world space and is
// carried into each candidate shape's local space.
#pragma once

#include "viewer/engine/scene/shape.h"
#include "viewer/engine/scene/triangle_octree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The DuplicationLimit of the octree the renderer culls by: at most this
// many entries per shape in its leaves. Shapes spread over a plane of the
// scene's box are cut in two by every split across it and would otherwise
// fill every leaf of the depth limit; a leaf that stays larger only tests
// more boxes against the frustum, which decides what is drawn all the same.
constexpr float RenderingShapeDuplicationLimit = 8;

class TShapeOctreeNode : public TBaseTrianglesOctreeNode {
public:
    using TBaseTrianglesOctreeNode::TBaseTrianglesOctreeNode;

    // For the renderer's hierarchical occlusion culling; nothing here touches them.
    std::uint32_t OcclusionVisitFrame = 0;
    bool OcclusionVisible = false;

    // The triangles returned have their world coordinates brought up to date.
    const TTriangle* SphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                     const TTriangleIgnoreFunc* skipFunc) override;
    const TTriangle* BoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                  const TTriangleIgnoreFunc* skipFunc) override;
    TLineHit LineCollision(const TLineQuery& query) override;

protected:
    void DistributeItemToChildren(std::int32_t itemIndex) override;
    TOctreeNode* CreateSubNodeAt(void* place, const TBox3D& box, std::int32_t depth) override;
    std::size_t SubNodeSize() const override { return sizeof(TShapeOctreeNode); }
    // Every sub-node the shape's box, grown a little, reaches into.
    std::uint8_t SubNodesForItem(std::int32_t itemIndex) const override;
    const TTriangle* SphereCollisionInLeaf(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                           const TTriangleIgnoreFunc* skipFunc) override;
    const TTriangle* BoxCollisionInLeaf(const TBox3D& box, const TTriangle* skipTriangle,
                                        const TTriangleIgnoreFunc* skipFunc) override;
    TLineHit LineCollisionInLeaf(const TLineQuery& query) override;

private:
    TShapeList& Shapes() const;
};

class TShapeOctree : public TBaseTrianglesOctree {
public:
    // The queries need every listed shape to have its own triangle octree.
    TShapeOctree(const TOctreeLimitPair& limits, const TBox3D& rootBox, TShapeList* shapeItems, bool shapeItemsOwned);
    ~TShapeOctree() override;

    TShapeOctreeNode* Root() const { return static_cast<TShapeOctreeNode*>(TOctree::Root()); }
    TShapeList& ShapeItems() const { return *m_shapeItems; }
    bool ShapeItemsOwned() const { return m_shapeItemsOwned; }
    // The world box of the shape of that index as the tree was made: what
    // decides where the shape goes (the shapes are not asked again while
    // sub-trees fill side by side).
    const TBox3D& ItemBox(std::int32_t itemIndex) const { return m_itemBoxes[static_cast<std::size_t>(itemIndex)]; }

    std::string Statistics(std::int64_t leavesCount, std::int64_t itemsCount, std::int64_t nonLeafNodesCount) override;
    // Every shape's triangles in world coordinates, shapes in list order.
    void ForEachTriangle(const TTriangleVisitor& handler) override;
    std::int32_t CountTriangles() override;

private:
    TShapeList* m_shapeItems;
    bool m_shapeItemsOwned;
    std::vector<TBox3D> m_itemBoxes;
};
