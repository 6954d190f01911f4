// Octrees whose items resolve to triangles, and the collision queries of
// walking and picking: sphere, box, segment and ray tests (each with a
// yes-or-no form), moving with and without sliding along walls, and height
// above ground. TBaseTrianglesOctree holds the walks shared with the
// scene's shape octree; TTriangleOctree owns triangle records and tests
// them in its leaves.
#pragma once

#include "viewer/engine/scene/octree.h"
#include "viewer/engine/scene/triangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Every coordinate finite: only such boxes may bound octrees (a NaN bound
// would send every item into all eight children down to the depth limit).
bool BoxIsFinite(const TBox3D& box);
bool TriangleIsFinite(const TTriangle3Single& triangle);

using TTriangleVisitor = std::function<void(const TTriangle* triangle)>;

// The arguments every segment or ray query carries down the tree.
struct TLineQuery {
    TVector3Single Start;
    TVector3Single Vector;  // Pos2 - Pos1 for a segment, the direction for a ray
    bool IsSegment;
    bool WantClosest;
    const TTriangle* SkipTriangle;
    bool SkipHitAtStart;
    const TTriangleIgnoreFunc* SkipFunc;  // null or empty: nothing skipped
    std::uint64_t QueryTag;
};

// Where a segment or ray hit: Intersection = Start + Distance * Vector.
struct TLineHit {
    const TTriangle* Triangle = nullptr;
    TVector3Single Intersection{0, 0, 0};
    float Distance = 0;
};

class TBaseTrianglesOctreeNode : public TOctreeNode {
public:
    using TOctreeNode::TOctreeNode;

    virtual const TTriangle* SphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                             const TTriangleIgnoreFunc* skipFunc);
    bool IsSphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                           const TTriangleIgnoreFunc* skipFunc);
    virtual const TTriangle* BoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                          const TTriangleIgnoreFunc* skipFunc);
    bool IsBoxCollision(const TBox3D& box, const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc);
    // Segment or ray, front to back.
    virtual TLineHit LineCollision(const TLineQuery& query);
    bool IsLineCollision(TLineQuery query);

protected:
    virtual const TTriangle* SphereCollisionInLeaf(const TVector3Single& pos, float radius,
                                                   const TTriangle* skipTriangle,
                                                   const TTriangleIgnoreFunc* skipFunc) = 0;
    virtual const TTriangle* BoxCollisionInLeaf(const TBox3D& box, const TTriangle* skipTriangle,
                                                const TTriangleIgnoreFunc* skipFunc) = 0;
    virtual TLineHit LineCollisionInLeaf(const TLineQuery& query) = 0;

    TBaseTrianglesOctreeNode* Sub(std::int32_t bits) const
    {
        return static_cast<TBaseTrianglesOctreeNode*>(SubNodeAt(bits));
    }

private:
    const TTriangle* SphereWalk(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* BoxWalk(const TBox3D& box, const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc);
    TLineHit LineWalk(const TLineQuery& query);
};

// Whether the filter skips the triangle.
bool SkippedBy(const TTriangleIgnoreFunc* skipFunc, const void* sender, const TTriangle* triangle);
// The hit test order of every leaf: start triangle, hit at start, filter.
bool AcceptLineHit(const TLineQuery& query, const TTriangle* triangle, const TVector3Single& intersection,
                   const void* sender);

class TBaseTrianglesOctree : public TOctree {
public:
    using TOctree::TOctree;

    TBaseTrianglesOctreeNode* Root() const { return static_cast<TBaseTrianglesOctreeNode*>(TOctree::Root()); }

    virtual void ForEachTriangle(const TTriangleVisitor& handler) = 0;
    virtual std::int32_t CountTriangles() = 0;

    const TTriangle* SegmentCollision(TVector3Single& intersection, float& distance, const TVector3Single& pos1,
                                      const TVector3Single& pos2, bool wantClosest, const TTriangle* skipTriangle,
                                      bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* SegmentCollision(TVector3Single& intersection, const TVector3Single& pos1,
                                      const TVector3Single& pos2, bool wantClosest, const TTriangle* skipTriangle,
                                      bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc);
    bool IsSegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2, const TTriangle* skipTriangle,
                            bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* SphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                     const TTriangleIgnoreFunc* skipFunc);
    bool IsSphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                           const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* BoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                  const TTriangleIgnoreFunc* skipFunc);
    bool IsBoxCollision(const TBox3D& box, const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* RayCollision(TVector3Single& intersection, float& distance, const TVector3Single& ray0,
                                  const TVector3Single& rayVector, bool wantClosest, const TTriangle* skipTriangle,
                                  bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* RayCollision(float& distance, const TVector3Single& ray0, const TVector3Single& rayVector,
                                  bool wantClosest, const TTriangle* skipTriangle, bool skipHitAtStart,
                                  const TTriangleIgnoreFunc* skipFunc);
    const TTriangle* RayCollision(const TVector3Single& ray0, const TVector3Single& rayVector, bool wantClosest,
                                  const TTriangle* skipTriangle, bool skipHitAtStart,
                                  const TTriangleIgnoreFunc* skipFunc);
    bool IsRayCollision(const TVector3Single& ray0, const TVector3Single& rayVector, const TTriangle* skipTriangle,
                        bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc);

    // True when the move is allowed; oldBox is not looked at.
    bool MoveTest(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, bool isRadius, float radius,
                  const TBox3D& oldBox, const TBox3D& newBox, const TTriangle* skipTriangle,
                  const TTriangleIgnoreFunc* skipFunc);
    // True when some move is allowed; newPos is where to go (sliding along
    // walls when a radius is given).
    bool MoveWithSliding(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                         bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                         const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc);
    // aboveHeight in units of gravityUp's length; NoGroundHeight without ground.
    bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp, float& aboveHeight,
                         const TTriangle*& aboveGround, const TTriangle* skipTriangle,
                         const TTriangleIgnoreFunc* skipFunc);

private:
    TLineHit Line(const TVector3Single& start, const TVector3Single& vector, bool isSegment, bool wantClosest,
                  const TTriangle* skipTriangle, bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc);
    bool Slide(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
               const TVector3Single& intersection, bool segmentHit, const TTriangle* blocker, float radius,
               const TBox3D& oldBox, const TBox3D& newBox, const TTriangle* skipTriangle,
               const TTriangleIgnoreFunc* skipFunc);
    bool PushOff(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                 const TTriangle* blocker, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                 const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc);
};

// The process-wide query counter: returns it, then increments it.
std::uint64_t NewQueryTag();
// A ready filter: skips triangles one can see through.
bool IgnoreTransparentTriangles(const void* sender, const TTriangle* triangle);

class TTriangleOctreeNode : public TBaseTrianglesOctreeNode {
public:
    using TBaseTrianglesOctreeNode::TBaseTrianglesOctreeNode;

protected:
    void DistributeItemToChildren(std::int32_t itemIndex) override;
    TOctreeNode* CreateSubNodeAt(void* place, const TBox3D& box, std::int32_t depth) override;
    std::size_t SubNodeSize() const override { return sizeof(TTriangleOctreeNode); }
    // Every sub-node in the range of the triangle's box that the triangle
    // meets; none meeting it: every sub-node of the range.
    std::uint8_t SubNodesForItem(std::int32_t itemIndex) const override;
    // The same from the triangles' boxes: the box alone decides for most
    // triangles, and only those whose box spans more than one sub-node are
    // read, ahead of their turn (a deep node's triangles lie far apart in the
    // record list).
    bool ChoosesByItemBoxes() const override { return true; }
    void ItemBoxes(std::span<const std::int32_t> itemIndexes, TBox3D* boxes) const override;
    void SubNodesForItemBoxes(std::span<const std::int32_t> itemIndexes, const TBox3D* boxes,
                              std::uint8_t* masks) const override;
    const TTriangle* SphereCollisionInLeaf(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                           const TTriangleIgnoreFunc* skipFunc) override;
    const TTriangle* BoxCollisionInLeaf(const TBox3D& box, const TTriangle* skipTriangle,
                                        const TTriangleIgnoreFunc* skipFunc) override;
    TLineHit LineCollisionInLeaf(const TLineQuery& query) override;

private:
    TTriangleRecordList& Triangles() const;
    std::uint8_t SubNodesForTriangle(const TTriangle3Single& points) const;
    // Of the sub-nodes in range, those the triangle (of this box) meets; none: all in range.
    std::uint8_t SubNodesMeeting(std::uint8_t inRange, const TTriangle3Single& points, const TBox3D& box) const;
};

// The DuplicationLimit of every triangle octree: at most this many entries
// per triangle in its leaves.
constexpr float TriangleDuplicationLimit = 64;

class TTriangleOctree : public TBaseTrianglesOctree {
public:
    TTriangleOctree(const TOctreeLimitPair& limits, const TBox3D& rootBox);
    // A large record list stays for the next tree to reserve.
    ~TTriangleOctree() override;

    TTriangleRecordList& Triangles() { return *m_triangles; }
    const TTriangleRecordList& Triangles() const { return *m_triangles; }

    // Room for this many triangle records, on large pages when it is large;
    // a large list takes the block the last large tree left, when it fits.
    void ReserveTriangles(std::int32_t count);
    // Degenerate triangles, and triangles with a coordinate that is not
    // finite, are dropped.
    void AppendTriangle(const TTriangleShape* shape, const TTriangle3Single& position);
    // The same, but the triangle goes into the tree only at AddPendingTriangles.
    void AppendTriangleLater(const TTriangleShape* shape, const TTriangle3Single& position);
    // The triangles appended later go into the tree, all at once: the same
    // tree as had each been appended with AppendTriangle.
    void AddPendingTriangles();
    std::int32_t PendingTrianglesCount() const { return m_triangles->Count() - m_trianglesInTree; }

    void ForEachTriangle(const TTriangleVisitor& handler) override;
    // Each triangle first brought to world coordinates.
    void ForEachWorldTriangle(const TTriangleVisitor& handler);
    std::int32_t CountTriangles() override { return m_triangles->Count(); }
    std::string Statistics(std::int64_t leavesCount, std::int64_t itemsCount, std::int64_t nonLeafNodesCount) override;

private:
    std::unique_ptr<TTriangleRecordList> m_triangles = std::make_unique<TTriangleRecordList>();
    std::int32_t m_trianglesInTree = 0;
};
