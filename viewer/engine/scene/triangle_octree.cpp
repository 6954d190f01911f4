#include "viewer/engine/scene/triangle_octree.h"

#include "platform/large_pages.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/scene/objects_3d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <mutex>
#include <new>
#include <numeric>
#include <vector>

namespace {

std::uint64_t QueryCounter = 0;

// The last hit wins only when strictly nearer, so among equal distances the first stays.
void KeepNearer(TLineHit& best, const TLineHit& candidate)
{
    if (candidate.Triangle && (!best.Triangle || candidate.Distance < best.Distance))
        best = candidate;
}

struct TAxisCrossing {
    int Axis;
    float U;
};

// Smaller record blocks come from memory the allocator already holds.
constexpr std::size_t SpareRecordsMinimum = std::size_t{32} << 20;

// The record list of the last large tree to go, kept for the next: a
// rebuilt tree then writes into memory the process has, not into fresh
// pages the system must clear first, which is most of the cost of a large
// tree on some machines.
struct TSpareRecords {
    std::mutex Mutex;
    std::unique_ptr<TTriangleRecordList> List;
};

// Never destroyed: trees may still go while the process ends.
TSpareRecords& Spare()
{
    static auto* spare = new TSpareRecords;
    return *spare;
}

bool RecordsAreLarge(std::int64_t count)
{
    return static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * sizeof(TTriangle) >= SpareRecordsMinimum;
}

void KeepSpareRecords(std::unique_ptr<TTriangleRecordList> list)
{
    if (!list || !RecordsAreLarge(list->Capacity()))
        return;
    list->SetCount(0);
    TSpareRecords& spare = Spare();
    const std::lock_guard<std::mutex> lock(spare.Mutex);
    spare.List = std::move(list);
}

// The kept list when it has room for count records but not for twice as many; else null.
std::unique_ptr<TTriangleRecordList> TakeSpareRecords(std::int32_t count)
{
    TSpareRecords& spare = Spare();
    const std::lock_guard<std::mutex> lock(spare.Mutex);
    if (!spare.List || spare.List->Capacity() < count || spare.List->Capacity() / 2 >= count)
        return nullptr;
    return std::move(spare.List);
}

// TriangleBoundingBox inline and without branches: the corners' order along
// an axis is as good as random.
TBox3D BoxOfTriangle(const TTriangle3Single& points)
{
    TBox3D box;
    for (int k = 0; k < 3; ++k) {
        box[0][k] = std::min({points[0][k], points[1][k], points[2][k]});
        box[1][k] = std::max({points[0][k], points[1][k], points[2][k]});
    }
    return box;
}

}  // namespace

bool BoxIsFinite(const TBox3D& box)
{
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(box[c][k]))
                return false;
    return true;
}

bool TriangleIsFinite(const TTriangle3Single& triangle)
{
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(triangle[i][k]))
                return false;
    return true;
}

std::uint64_t NewQueryTag()
{
    return QueryCounter++;
}

bool IgnoreTransparentTriangles(const void*, const TTriangle* triangle)
{
    return triangle->IsSeeThrough();
}

bool SkippedBy(const TTriangleIgnoreFunc* skipFunc, const void* sender, const TTriangle* triangle)
{
    return skipFunc && *skipFunc && (*skipFunc)(sender, triangle);
}

bool AcceptLineHit(const TLineQuery& query, const TTriangle* triangle, const TVector3Single& intersection,
                   const void* sender)
{
    if (triangle == query.SkipTriangle)
        return false;
    if (query.SkipHitAtStart && VectorsEqual(intersection, query.Start))
        return false;
    return !SkippedBy(query.SkipFunc, sender, triangle);
}

// --- walks

const TTriangle* TBaseTrianglesOctreeNode::SphereWalk(const TVector3Single& pos, float radius,
                                                      const TTriangle* skipTriangle,
                                                      const TTriangleIgnoreFunc* skipFunc)
{
    if (IsLeaf())
        return SphereCollisionInLeaf(pos, radius, skipTriangle, skipFunc);
    const TVector3Single r{radius, radius, radius};
    std::array<std::int32_t, 3> low{}, high{};
    ChildRangesForBox(Box3D(pos - r, pos + r), low, high);
    for (std::int32_t x = low[0]; x <= high[0]; ++x)
        for (std::int32_t y = low[1]; y <= high[1]; ++y)
            for (std::int32_t z = low[2]; z <= high[2]; ++z)
                if (const TTriangle* hit =
                        Sub(x << 2 | y << 1 | z)->SphereCollision(pos, radius, skipTriangle, skipFunc))
                    return hit;
    return nullptr;
}

const TTriangle* TBaseTrianglesOctreeNode::BoxWalk(const TBox3D& box, const TTriangle* skipTriangle,
                                                   const TTriangleIgnoreFunc* skipFunc)
{
    if (IsLeaf())
        return BoxCollisionInLeaf(box, skipTriangle, skipFunc);
    std::array<std::int32_t, 3> low{}, high{};
    ChildRangesForBox(box, low, high);
    for (std::int32_t x = low[0]; x <= high[0]; ++x)
        for (std::int32_t y = low[1]; y <= high[1]; ++y)
            for (std::int32_t z = low[2]; z <= high[2]; ++z)
                if (const TTriangle* hit = Sub(x << 2 | y << 1 | z)->BoxCollision(box, skipTriangle, skipFunc))
                    return hit;
    return nullptr;
}

TLineHit TBaseTrianglesOctreeNode::LineWalk(const TLineQuery& query)
{
    if (IsLeaf())
        return LineCollisionInLeaf(query);

    const TBox3D& box = Box();
    TVector3Single entry;
    float entryT = 0;
    if (!box.TryRayEntranceT(entry, entryT, query.Start, query.Vector))
        return {};
    if (query.IsSegment && entryT > 1)
        return {};

    // The rest of the path from the entry point: to Pos2 for a segment, along D for a ray.
    const TVector3Single path = query.IsSegment ? (query.Start + query.Vector) - entry : query.Vector;
    const TVector3Single& middle = SplitPoint();
    std::int32_t start = ChildIndexForPoint(entry);
    std::array<TAxisCrossing, 3> crossings{};
    int crossingCount = 0;

    auto crossingAt = [&](int k, float& u) {
        if (IsZero(path[k]))
            return false;
        u = (middle[k] - entry[k]) / path[k];
        if (u < 0 || (query.IsSegment && u > 1))
            return false;
        return box.PointInside(entry + path * u);
    };

    for (int k = 0; k < 3; ++k) {
        const std::int32_t bit = 4 >> k;
        float u = 0;
        if (box[1][k] - box[0][k] < SingleEpsilon) {
            if (!crossingAt(k, u))
                u = 0;
            crossings[static_cast<std::size_t>(crossingCount++)] = {k, u};
            start = query.Vector[k] <= 0 ? (start | bit) : (start & ~bit);
        } else if (std::fabs(entry[k] - middle[k]) < SingleEpsilon && !IsZero(query.Vector[k])) {
            start = query.Vector[k] > 0 ? (start | bit) : (start & ~bit);
        } else if (crossingAt(k, u)) {
            crossings[static_cast<std::size_t>(crossingCount++)] = {k, u};
        }
    }

    // Increasing u; on a tie the higher axis first. With three crossings the
    // first one prefers axis 1, then 0, then 2 on a tie.
    auto before = [](const TAxisCrossing& a, const TAxisCrossing& b) {
        return a.U < b.U || (a.U == b.U && a.Axis > b.Axis);
    };
    auto beforeAsFirst = [](const TAxisCrossing& a, const TAxisCrossing& b) {
        static constexpr int preference[3] = {1, 0, 2};
        return a.U < b.U || (a.U == b.U && preference[a.Axis] < preference[b.Axis]);
    };
    int sortedFrom = 0;
    if (crossingCount == 3) {
        int first = 0;
        for (int i = 1; i < 3; ++i)
            if (beforeAsFirst(crossings[static_cast<std::size_t>(i)], crossings[static_cast<std::size_t>(first)]))
                first = i;
        std::swap(crossings[0], crossings[static_cast<std::size_t>(first)]);
        sortedFrom = 1;
    }
    for (int i = sortedFrom + 1; i < crossingCount; ++i)
        for (int j = i; j > sortedFrom
             && before(crossings[static_cast<std::size_t>(j)], crossings[static_cast<std::size_t>(j - 1)]);
             --j)
            std::swap(crossings[static_cast<std::size_t>(j)], crossings[static_cast<std::size_t>(j - 1)]);

    std::array<std::int32_t, 4> order{};
    order[0] = start;
    for (int i = 0; i < crossingCount; ++i)
        order[static_cast<std::size_t>(i + 1)] =
            order[static_cast<std::size_t>(i)] ^ (4 >> crossings[static_cast<std::size_t>(i)].Axis);

    // A hit outside the sub-node it came from may have a nearer rival further
    // on; the nearest found so far is kept, so a later empty sub-node cannot
    // lose it.
    TLineHit best;
    for (int i = 0; i <= crossingCount; ++i) {
        TBaseTrianglesOctreeNode* sub = Sub(order[static_cast<std::size_t>(i)]);
        const TLineHit hit = sub->LineCollision(query);
        if (!hit.Triangle)
            continue;
        KeepNearer(best, hit);
        if (!query.WantClosest)
            break;
        const TBox3D& subBox = sub->Box();
        if (!subBox.IsEmpty() && subBox.Expand(0.001f).PointInside(hit.Intersection))
            break;
    }
    return best;
}

const TTriangle* TBaseTrianglesOctreeNode::SphereCollision(const TVector3Single& pos, float radius,
                                                           const TTriangle* skipTriangle,
                                                           const TTriangleIgnoreFunc* skipFunc)
{
    return SphereWalk(pos, radius, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctreeNode::IsSphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                                 const TTriangleIgnoreFunc* skipFunc)
{
    return SphereCollision(pos, radius, skipTriangle, skipFunc) != nullptr;
}

const TTriangle* TBaseTrianglesOctreeNode::BoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                                        const TTriangleIgnoreFunc* skipFunc)
{
    return BoxWalk(box, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctreeNode::IsBoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                              const TTriangleIgnoreFunc* skipFunc)
{
    return BoxCollision(box, skipTriangle, skipFunc) != nullptr;
}

TLineHit TBaseTrianglesOctreeNode::LineCollision(const TLineQuery& query)
{
    return LineWalk(query);
}

bool TBaseTrianglesOctreeNode::IsLineCollision(TLineQuery query)
{
    query.WantClosest = false;
    return LineCollision(query).Triangle != nullptr;
}

// --- public queries

TLineHit TBaseTrianglesOctree::Line(const TVector3Single& start, const TVector3Single& vector, bool isSegment,
                                    bool wantClosest, const TTriangle* skipTriangle, bool skipHitAtStart,
                                    const TTriangleIgnoreFunc* skipFunc)
{
    const TLineQuery query{start,        vector,         isSegment, wantClosest,
                           skipTriangle, skipHitAtStart, skipFunc,  NewQueryTag()};
    return Root()->LineCollision(query);
}

const TTriangle* TBaseTrianglesOctree::SegmentCollision(TVector3Single& intersection, float& distance,
                                                        const TVector3Single& pos1, const TVector3Single& pos2,
                                                        bool wantClosest, const TTriangle* skipTriangle,
                                                        bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc)
{
    const TLineHit hit = Line(pos1, pos2 - pos1, true, wantClosest, skipTriangle, skipHitAtStart, skipFunc);
    if (hit.Triangle) {
        intersection = hit.Intersection;
        distance = hit.Distance;
    }
    return hit.Triangle;
}

const TTriangle* TBaseTrianglesOctree::SegmentCollision(TVector3Single& intersection, const TVector3Single& pos1,
                                                        const TVector3Single& pos2, bool wantClosest,
                                                        const TTriangle* skipTriangle, bool skipHitAtStart,
                                                        const TTriangleIgnoreFunc* skipFunc)
{
    float distance = 0;
    return SegmentCollision(intersection, distance, pos1, pos2, wantClosest, skipTriangle, skipHitAtStart, skipFunc);
}

bool TBaseTrianglesOctree::IsSegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                                              const TTriangle* skipTriangle, bool skipHitAtStart,
                                              const TTriangleIgnoreFunc* skipFunc)
{
    return Line(pos1, pos2 - pos1, true, false, skipTriangle, skipHitAtStart, skipFunc).Triangle != nullptr;
}

const TTriangle* TBaseTrianglesOctree::SphereCollision(const TVector3Single& pos, float radius,
                                                       const TTriangle* skipTriangle,
                                                       const TTriangleIgnoreFunc* skipFunc)
{
    NewQueryTag();
    return Root()->SphereCollision(pos, radius, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctree::IsSphereCollision(const TVector3Single& pos, float radius, const TTriangle* skipTriangle,
                                             const TTriangleIgnoreFunc* skipFunc)
{
    NewQueryTag();
    return Root()->IsSphereCollision(pos, radius, skipTriangle, skipFunc);
}

const TTriangle* TBaseTrianglesOctree::BoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                                    const TTriangleIgnoreFunc* skipFunc)
{
    NewQueryTag();
    return Root()->BoxCollision(box, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctree::IsBoxCollision(const TBox3D& box, const TTriangle* skipTriangle,
                                          const TTriangleIgnoreFunc* skipFunc)
{
    NewQueryTag();
    return Root()->IsBoxCollision(box, skipTriangle, skipFunc);
}

const TTriangle* TBaseTrianglesOctree::RayCollision(TVector3Single& intersection, float& distance,
                                                    const TVector3Single& ray0, const TVector3Single& rayVector,
                                                    bool wantClosest, const TTriangle* skipTriangle,
                                                    bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc)
{
    const TLineHit hit = Line(ray0, rayVector, false, wantClosest, skipTriangle, skipHitAtStart, skipFunc);
    if (hit.Triangle) {
        intersection = hit.Intersection;
        distance = hit.Distance;
    }
    return hit.Triangle;
}

const TTriangle* TBaseTrianglesOctree::RayCollision(float& distance, const TVector3Single& ray0,
                                                    const TVector3Single& rayVector, bool wantClosest,
                                                    const TTriangle* skipTriangle, bool skipHitAtStart,
                                                    const TTriangleIgnoreFunc* skipFunc)
{
    TVector3Single intersection;
    return RayCollision(intersection, distance, ray0, rayVector, wantClosest, skipTriangle, skipHitAtStart, skipFunc);
}

const TTriangle* TBaseTrianglesOctree::RayCollision(const TVector3Single& ray0, const TVector3Single& rayVector,
                                                    bool wantClosest, const TTriangle* skipTriangle,
                                                    bool skipHitAtStart, const TTriangleIgnoreFunc* skipFunc)
{
    float distance = 0;
    return RayCollision(distance, ray0, rayVector, wantClosest, skipTriangle, skipHitAtStart, skipFunc);
}

bool TBaseTrianglesOctree::IsRayCollision(const TVector3Single& ray0, const TVector3Single& rayVector,
                                          const TTriangle* skipTriangle, bool skipHitAtStart,
                                          const TTriangleIgnoreFunc* skipFunc)
{
    return Line(ray0, rayVector, false, false, skipTriangle, skipHitAtStart, skipFunc).Triangle != nullptr;
}

// --- composite queries

bool TBaseTrianglesOctree::MoveTest(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, bool isRadius,
                                    float radius, const TBox3D&, const TBox3D& newBox, const TTriangle* skipTriangle,
                                    const TTriangleIgnoreFunc* skipFunc)
{
    if (IsSegmentCollision(oldPos, proposedNewPos, skipTriangle, false, skipFunc))
        return false;
    if (isRadius)
        return !IsSphereCollision(proposedNewPos, radius, skipTriangle, skipFunc);
    return !IsBoxCollision(newBox, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctree::PushOff(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                   TVector3Single& newPos, const TTriangle* blocker, float radius, const TBox3D& oldBox,
                                   const TBox3D& newBox, const TTriangle* skipTriangle,
                                   const TTriangleIgnoreFunc* skipFunc)
{
    const TVector4Single& plane = blocker->WorldGeom.Plane;
    const TVector3Single normal{plane[0], plane[1], plane[2]};
    const TVector3Single q = PointOnPlaneClosestToPoint(plane, proposedNewPos);
    const float side = VectorDotProduct(proposedNewPos - q, normal);
    const float shift = (side > 0 || IsZero(side)) ? radius * 1.01f : -radius * 1.01f;
    newPos = q + normal * shift;
    return MoveTest(oldPos, newPos, true, radius, oldBox, newBox, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctree::Slide(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                 TVector3Single& newPos, const TVector3Single& intersection, bool segmentHit,
                                 const TTriangle* blocker, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                                 const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc)
{
    const TVector4Single& plane = blocker->WorldGeom.Plane;
    TVector3Single slide = segmentHit ? PointOnPlaneClosestToPoint(plane, proposedNewPos) - intersection
                                      : intersection - PointOnPlaneClosestToPoint(plane, oldPos);
    if (IsZeroVector(slide))
        return PushOff(oldPos, proposedNewPos, newPos, blocker, radius, oldBox, newBox, skipTriangle, skipFunc);

    const float moveLength = PointsDistance(oldPos, proposedNewPos);
    slide = VectorAdjustToLength(slide, moveLength);
    newPos = oldPos + slide;
    const bool allowed = MoveTest(oldPos, newPos, true, radius, oldBox, newBox, skipTriangle, skipFunc);
    if (allowed || segmentHit)
        return allowed;

    // The slide is blocked by a second wall: try sliding along that one.
    float distance = 0;
    const TTriangle* second = RayCollision(distance, oldPos, slide, true, skipTriangle, false, skipFunc);
    TVector3Single secondIntersection;
    if (!second || second == blocker
        || !TriangleTouchesSphere(second->WorldGeom.Points, second->WorldGeom.Plane, proposedNewPos, 2.0f * radius)
        || !TryPlaneLineIntersection(secondIntersection, second->WorldGeom.Plane, oldPos, proposedNewPos - oldPos))
        return false;
    TVector3Single slide2 = secondIntersection - PointOnPlaneClosestToPoint(second->WorldGeom.Plane, oldPos);
    if (IsZeroVector(slide2))
        return false;
    newPos = oldPos + VectorAdjustToLength(slide2, moveLength);
    return MoveTest(oldPos, newPos, true, radius, oldBox, newBox, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctree::MoveWithSliding(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                           TVector3Single& newPos, bool isRadius, float radius, const TBox3D& oldBox,
                                           const TBox3D& newBox, const TTriangle* skipTriangle,
                                           const TTriangleIgnoreFunc* skipFunc)
{
    if (!isRadius) {
        newPos = proposedNewPos;
        return MoveTest(oldPos, proposedNewPos, false, radius, oldBox, newBox, skipTriangle, skipFunc);
    }
    TVector3Single intersection;
    if (const TTriangle* blocker =
            SegmentCollision(intersection, oldPos, proposedNewPos, true, skipTriangle, false, skipFunc))
        return Slide(oldPos, proposedNewPos, newPos, intersection, true, blocker, radius, oldBox, newBox, skipTriangle,
                     skipFunc);

    const TTriangle* blocker = SphereCollision(proposedNewPos, radius, skipTriangle, skipFunc);
    if (!blocker) {
        newPos = proposedNewPos;
        return true;
    }
    if (TryPlaneLineIntersection(intersection, blocker->WorldGeom.Plane, oldPos, proposedNewPos - oldPos))
        return Slide(oldPos, proposedNewPos, newPos, intersection, false, blocker, radius, oldBox, newBox, skipTriangle,
                     skipFunc);
    return PushOff(oldPos, proposedNewPos, newPos, blocker, radius, oldBox, newBox, skipTriangle, skipFunc);
}

bool TBaseTrianglesOctree::HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                                           float& aboveHeight, const TTriangle*& aboveGround,
                                           const TTriangle* skipTriangle, const TTriangleIgnoreFunc* skipFunc)
{
    float distance = 0;
    aboveGround = RayCollision(distance, position, -gravityUp, true, skipTriangle, false, skipFunc);
    aboveHeight = aboveGround ? distance : NoGroundHeight;
    return aboveGround != nullptr;
}

// --- the triangle octree

TTriangleRecordList& TTriangleOctreeNode::Triangles() const
{
    return static_cast<TTriangleOctree*>(ParentTree())->Triangles();
}

TOctreeNode* TTriangleOctreeNode::CreateSubNodeAt(void* place, const TBox3D& box, std::int32_t depth)
{
    return new (place) TTriangleOctreeNode(box, ParentTree(), this, depth, true);
}

void TTriangleOctreeNode::DistributeItemToChildren(std::int32_t itemIndex)
{
    AddItemToSubNodes(itemIndex, SubNodesForItem(itemIndex));
}

std::uint8_t TTriangleOctreeNode::SubNodesForItem(std::int32_t itemIndex) const
{
    return SubNodesForTriangle(Triangles().L()[itemIndex].LocalGeom.Points);
}

void TTriangleOctreeNode::ItemBoxes(std::span<const std::int32_t> itemIndexes, TBox3D* boxes) const
{
    // Far enough ahead for the memory to answer, near enough to stay in the cache.
    constexpr std::size_t Ahead = 12;
    const TTriangle* all = Triangles().L();
    const std::size_t count = itemIndexes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const char* next = reinterpret_cast<const char*>(&all[itemIndexes[i + Ahead]].LocalGeom.Points);
            __builtin_prefetch(next);
            __builtin_prefetch(next + sizeof(TTriangle3Single) - 1);
        }
        boxes[i] = BoxOfTriangle(all[itemIndexes[i]].LocalGeom.Points);
    }
}

void TTriangleOctreeNode::SubNodesForItemBoxes(std::span<const std::int32_t> itemIndexes, const TBox3D* boxes,
                                               std::uint8_t* masks) const
{
    // A block's ranges first, listing those that span several sub-nodes;
    // then each of those is tested while the record of one a few places
    // later in the list is asked for, so that the memory answers steadily
    // rather than for a burst of requests at once.
    constexpr std::size_t Block = 1024;
    constexpr std::size_t Ahead = 8;
    const TTriangle* all = Triangles().L();
    auto request = [all](std::int32_t itemIndex) {
        const char* points = reinterpret_cast<const char*>(&all[itemIndex].LocalGeom.Points);
        __builtin_prefetch(points);
        __builtin_prefetch(points + sizeof(TTriangle3Single) - 1);
    };
    std::uint16_t spanning[Block];
    for (std::size_t from = 0; from < itemIndexes.size(); from += Block) {
        const std::size_t to = std::min(from + Block, itemIndexes.size());
        SubNodesInBoxRanges(boxes + from, to - from, masks + from);
        std::size_t count = 0;
        for (std::size_t i = from; i < to; ++i) {
            spanning[count] = static_cast<std::uint16_t>(i - from);
            count += (masks[i] & (masks[i] - 1)) != 0;
        }
        for (std::size_t k = 0; k < std::min(Ahead, count); ++k)
            request(itemIndexes[from + spanning[k]]);
        for (std::size_t k = 0; k < count; ++k) {
            if (k + Ahead < count)
                request(itemIndexes[from + spanning[k + Ahead]]);
            const std::size_t i = from + spanning[k];
            masks[i] = SubNodesMeeting(masks[i], all[itemIndexes[i]].LocalGeom.Points, boxes[i]);
        }
    }
}

std::uint8_t TTriangleOctreeNode::SubNodesForTriangle(const TTriangle3Single& points) const
{
    const TBox3D box = BoxOfTriangle(points);
    const std::uint8_t inRange = SubNodesInBoxRange(box);
    // One sub-node in range gets the triangle whether it meets it or not.
    if ((inRange & (inRange - 1)) == 0)
        return inRange;
    return SubNodesMeeting(inRange, points, box);
}

std::uint8_t TTriangleOctreeNode::SubNodesMeeting(std::uint8_t inRange, const TTriangle3Single& points,
                                                  const TBox3D& box) const
{
    // A sub-node holding a corner meets the triangle, where the collision
    // test's rounding cannot say otherwise: most sub-nodes of a triangle
    // spanning a middle plane hold a corner, and the test is the dearest part
    // of the choice.
    std::uint8_t meeting = 0;
    if (CornerInBoxDecidesTriangleCollision(Box3DSum(Box(), box)))
        meeting = inRange & SubNodesHoldingCorners(points);
    for (unsigned rest = inRange & ~meeting; rest != 0; rest &= rest - 1) {
        const auto bits = static_cast<std::int32_t>(std::countr_zero(rest));
        if (SubNodeBox(bits).IsTriangleCollision(points))
            meeting |= static_cast<std::uint8_t>(1u << bits);
    }
    return meeting ? meeting : inRange;
}

const TTriangle* TTriangleOctreeNode::SphereCollisionInLeaf(const TVector3Single& pos, float radius,
                                                            const TTriangle* skipTriangle,
                                                            const TTriangleIgnoreFunc* skipFunc)
{
    const TTriangle* all = Triangles().L();
    for (std::int32_t index : *ItemIndexes()) {
        const TTriangle* t = all + index;
        ++TriangleCollisionTestsCounter;
        if (TriangleTouchesSphere(t->LocalGeom.Points, t->LocalGeom.Plane, pos, radius) && t != skipTriangle
            && !SkippedBy(skipFunc, ParentTree(), t))
            return t;
    }
    return nullptr;
}

const TTriangle* TTriangleOctreeNode::BoxCollisionInLeaf(const TBox3D& box, const TTriangle* skipTriangle,
                                                         const TTriangleIgnoreFunc* skipFunc)
{
    const TTriangle* all = Triangles().L();
    for (std::int32_t index : *ItemIndexes()) {
        const TTriangle* t = all + index;
        ++TriangleCollisionTestsCounter;
        if (box.IsTriangleCollision(t->LocalGeom.Points) && t != skipTriangle && !SkippedBy(skipFunc, ParentTree(), t))
            return t;
    }
    return nullptr;
}

TLineHit TTriangleOctreeNode::LineCollisionInLeaf(const TLineQuery& query)
{
    const TTriangle* all = Triangles().L();
    TLineHit best;
    for (std::int32_t index : *ItemIndexes()) {
        const TTriangle* t = all + index;
        TLineHit hit;
        const bool geometric = query.IsSegment
            ? t->SegmentHit(hit.Intersection, hit.Distance, query.Start, query.Vector)
            : t->RayHit(hit.Intersection, hit.Distance, query.Start, query.Vector);
        if (!geometric || !AcceptLineHit(query, t, hit.Intersection, ParentTree()))
            continue;
        hit.Triangle = t;
        if (!query.WantClosest)
            return hit;
        KeepNearer(best, hit);
    }
    return best;
}

TTriangleOctree::TTriangleOctree(const TOctreeLimitPair& limits, const TBox3D& rootBox)
    : TBaseTrianglesOctree(
        limits, rootBox,
        [](const TBox3D& box, TOctree* tree) {
            return std::make_unique<TTriangleOctreeNode>(box, tree, nullptr, 0, true);
        },
        false)
{
    // Long triangles crossing a whole shape reach most sub-nodes at every
    // level; without a bound their tree would take gigabytes. Triangles
    // small beside their leaves stay far below it.
    SetDuplicationLimit(TriangleDuplicationLimit);
}

TTriangleOctree::~TTriangleOctree()
{
    KeepSpareRecords(std::move(m_triangles));
}

void TTriangleOctree::ReserveTriangles(std::int32_t count)
{
    if (m_triangles->Count() == 0 && RecordsAreLarge(count))
        if (std::unique_ptr<TTriangleRecordList> spare = TakeSpareRecords(count)) {
            m_triangles = std::move(spare);
            return;
        }
    m_triangles->SetCapacity(std::max(count, m_triangles->Count()));
    platform::AdviseLargePages(m_triangles->L() + m_triangles->Count(),
                               sizeof(TTriangle)
                                   * static_cast<std::size_t>(m_triangles->Capacity() - m_triangles->Count()));
}

void TTriangleOctree::AppendTriangle(const TTriangleShape* shape, const TTriangle3Single& position)
{
    AppendTriangleLater(shape, position);
    AddPendingTriangles();
}

void TTriangleOctree::AppendTriangleLater(const TTriangleShape* shape, const TTriangle3Single& position)
{
    if (TriangleNonDegenerate(position) && TriangleIsFinite(position)) {
        // Written once, not zeroed first: the records are most of a large tree's fresh memory.
        TTriangle triangle;
        triangle.Setup(position, shape);
        m_triangles->Add(triangle);
    }
}

void TTriangleOctree::AddPendingTriangles()
{
    const std::int32_t count = m_triangles->Count();
    if (count - m_trianglesInTree == 1) {
        Root()->AddItem(m_trianglesInTree);
    } else if (count > m_trianglesInTree) {
        std::vector<std::int32_t> indexes(static_cast<std::size_t>(count - m_trianglesInTree));
        std::iota(indexes.begin(), indexes.end(), m_trianglesInTree);
        Root()->AddItems(indexes);
    }
    m_trianglesInTree = count;
}

void TTriangleOctree::ForEachTriangle(const TTriangleVisitor& handler)
{
    for (std::int32_t i = 0; i < m_triangles->Count(); ++i)
        handler(m_triangles->L() + i);
}

void TTriangleOctree::ForEachWorldTriangle(const TTriangleVisitor& handler)
{
    for (std::int32_t i = 0; i < m_triangles->Count(); ++i) {
        TTriangle* t = m_triangles->L() + i;
        t->RefreshWorld();
        handler(t);
    }
}

std::string TTriangleOctree::Statistics(std::int64_t, std::int64_t itemsCount, std::int64_t)
{
    std::string text = "\r\n"
        + Format("  Octree constructed with limits: max depth %d, leaf capacity %d.", {MaxDepth(), LeafCapacity()})
        + "\r\n\r\n";
    if (m_triangles->Count() == 0)
        return text + "  Empty octree - no triangles defined.\r\n";
    return text
        + Format("  %d items (=triangles) defined for octree, %d items in octree's nodes\r\n"
                 "  - so each triangle is present in tree about %f times.\r\n",
                 {m_triangles->Count(), itemsCount,
                  static_cast<double>(itemsCount) / static_cast<double>(m_triangles->Count())});
}
