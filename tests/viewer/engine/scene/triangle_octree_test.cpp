#include "viewer/engine/scene/triangle_octree.h"

#include "tests/viewer/engine/scene/octree_contents.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/scene/objects_3d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

struct TUntransformedShape : TTriangleShape {
    const TMatrix4Single& TriangleTransform() const override { return IdentityMatrix4Single; }
    float TriangleMaterialTransparency() const override { return 0; }
};
const TUntransformedShape Shape;

constexpr TOctreeLimitPair SceneLimits{10, 20};

// A wall in the plane x = 5 spanning y, z in [-10, 10], and a floor z = 0.
std::unique_ptr<TTriangleOctree> WallAndFloor()
{
    auto tree = std::make_unique<TTriangleOctree>(SceneLimits, Box3D({-10, -10, -10}, {10, 10, 10}));
    tree->AppendTriangle(&Shape, {{{5, -10, -10}, {5, 10, -10}, {5, 10, 10}}});
    tree->AppendTriangle(&Shape, {{{5, -10, -10}, {5, 10, 10}, {5, -10, 10}}});
    tree->AppendTriangle(&Shape, {{{-10, -10, 0}, {4, -10, 0}, {4, 10, 0}}});
    tree->AppendTriangle(&Shape, {{{-10, -10, 0}, {4, 10, 0}, {-10, 10, 0}}});
    return tree;
}

// --- agreement with a plain scan over every triangle

struct TRandomScene {
    TRandomScene()
    {
        std::mt19937 random(20261215);
        std::uniform_real_distribution<float> place(0, 100), size(-4, 4);
        std::vector<TTriangle3Single> points;
        TBox3D box = EmptyBox3D;
        for (int i = 0; i < 5000; ++i) {
            const TVector3Single a{place(random), place(random), place(random)};
            TTriangle3Single t{{a, a + TVector3Single{size(random), size(random), size(random)},
                                a + TVector3Single{size(random), size(random), size(random)}}};
            points.push_back(t);
            box.Add(TriangleBoundingBox(t));
        }
        Tree = std::make_unique<TTriangleOctree>(SceneLimits, box);
        for (const TTriangle3Single& t : points)
            Tree->AppendTriangle(&Shape, t);
    }
    const TTriangleRecordList& All() const { return Tree->Triangles(); }

    bool ScanSphere(const TVector3Single& c, float r) const
    {
        for (const TTriangle& t : All().GetList())
            if (TriangleTouchesSphere(t.LocalGeom.Points, t.LocalGeom.Plane, c, r))
                return true;
        return false;
    }
    bool ScanBox(const TBox3D& b) const
    {
        for (const TTriangle& t : All().GetList())
            if (b.IsTriangleCollision(t.LocalGeom.Points))
                return true;
        return false;
    }
    // The nearest distance; infinity without a hit.
    float ScanLine(const TVector3Single& start, const TVector3Single& vector, bool segment) const
    {
        float best = std::numeric_limits<float>::infinity();
        for (const TTriangle& t : All().GetList()) {
            TVector3Single hit;
            float d = 0;
            if (segment ? t.SegmentHit(hit, d, start, vector) : t.RayHit(hit, d, start, vector))
                best = std::min(best, d);
        }
        return best;
    }

    std::unique_ptr<TTriangleOctree> Tree;
};

TEST(TriangleOctree, EveryQueryAgreesWithAPlainScan)
{
    const TRandomScene scene;
    ASSERT_GT(scene.Tree->CountTriangles(), 4900);
    ASSERT_FALSE(scene.Tree->Root()->IsLeaf());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-10, 110), unit(-1, 1), radius(0.1f, 6);
    int hits[4] = {0, 0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        const TVector3Single p{place(random), place(random), place(random)};
        const TVector3Single d{unit(random) * 40, unit(random) * 40, unit(random) * 40};
        const float r = radius(random);
        SCOPED_TRACE(i);

        const bool sphere = scene.ScanSphere(p, r);
        EXPECT_EQ(scene.Tree->IsSphereCollision(p, r, nullptr, nullptr), sphere);
        hits[0] += sphere;
        const TBox3D box = Box3D(p, p + TVector3Single{r, r * 0.5f, r * 2});
        const bool boxHit = scene.ScanBox(box);
        EXPECT_EQ(scene.Tree->BoxCollision(box, nullptr, nullptr) != nullptr, boxHit);
        hits[1] += boxHit;

        for (bool segment : {true, false}) {
            // A segment's vector is what its end minus its start rounds to.
            const float expected = scene.ScanLine(p, segment ? (p + d) - p : d, segment);
            const bool any = expected != std::numeric_limits<float>::infinity();
            hits[segment ? 2 : 3] += any;
            TVector3Single intersection;
            float distance = -1;
            const TTriangle* closest = segment
                ? scene.Tree->SegmentCollision(intersection, distance, p, p + d, true, nullptr, false, nullptr)
                : scene.Tree->RayCollision(intersection, distance, p, d, true, nullptr, false, nullptr);
            ASSERT_EQ(closest != nullptr, any) << (segment ? "segment" : "ray");
            if (any) {
                EXPECT_EQ(distance, expected) << (segment ? "segment" : "ray");
            }
            const bool anyHit = segment ? scene.Tree->IsSegmentCollision(p, p + d, nullptr, false, nullptr)
                                        : scene.Tree->IsRayCollision(p, d, nullptr, false, nullptr);
            EXPECT_EQ(anyHit, any);
        }
    }
    // The sample reaches both answers of every kind.
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_GT(hits[kind], 20) << kind;
        EXPECT_LT(hits[kind], 380) << kind;
    }
}

// --- the composite queries

TEST(TriangleOctree, HeightAboveEmptySpaceIsNoGround)
{
    const auto owned = WallAndFloor();
    TTriangleOctree& tree = *owned;
    float height = 0;
    const TTriangle* ground = &tree.Triangles().L()[0];
    EXPECT_FALSE(tree.HeightCollision({8, 0, 3}, {0, 0, 1}, height, ground, nullptr, nullptr));
    EXPECT_EQ(height, 3.4e38f);
    EXPECT_EQ(ground, nullptr);
    EXPECT_TRUE(tree.HeightCollision({0, 0, 3}, {0, 0, 2}, height, ground, nullptr, nullptr));
    EXPECT_FLOAT_EQ(height, 1.5f);  // in units of the up vector's length
    EXPECT_EQ(ground->LocalGeom.Plane[2] != 0, true);
}

TEST(TriangleOctree, MovingStraightIntoAWallPushesOffItsPlane)
{
    const auto owned = WallAndFloor();
    TTriangleOctree& tree = *owned;
    TVector3Single newPos{};
    const float radius = 0.5f;
    EXPECT_TRUE(
        tree.MoveWithSliding({4, 0, 3}, {4.8f, 0, 3}, newPos, true, radius, EmptyBox3D, EmptyBox3D, nullptr, nullptr));
    EXPECT_FLOAT_EQ(newPos[0], 5 - 1.01f * radius);
    EXPECT_FLOAT_EQ(newPos[1], 0);
    EXPECT_FLOAT_EQ(newPos[2], 3);

    // Into the wall at an angle: along it by the whole length of the move.
    EXPECT_TRUE(
        tree.MoveWithSliding({4, 0, 3}, {6, 2, 3}, newPos, true, radius, EmptyBox3D, EmptyBox3D, nullptr, nullptr));
    EXPECT_NEAR(PointsDistance(newPos, {4, 0, 3}), PointsDistance({4, 0, 3}, {6, 2, 3}), 1e-4f);
    EXPECT_NEAR(newPos[0], 4, 1e-4f);
}

TEST(TriangleOctree, MovingWithoutRadiusKeepsTheProposedPosition)
{
    const auto owned = WallAndFloor();
    TTriangleOctree& tree = *owned;
    const TBox3D player = Box3D({5.5f, -0.5f, 2}, {6.5f, 0.5f, 4});
    TVector3Single newPos{};
    EXPECT_FALSE(tree.MoveWithSliding({4, 0, 3}, {6, 0, 3}, newPos, false, 0, EmptyBox3D, player, nullptr, nullptr));
    EXPECT_EQ(newPos[0], 6);
    EXPECT_TRUE(tree.MoveWithSliding({1, 0, 3}, {2, 0, 3}, newPos, false, 0, EmptyBox3D,
                                     Box3D({1.5f, -0.5f, 2}, {2.5f, 0.5f, 4}), nullptr, nullptr));
    EXPECT_EQ(newPos[0], 2);
    EXPECT_FALSE(tree.MoveTest({1, 0, 3}, {2, 0, 3}, true, 3.5f, EmptyBox3D, EmptyBox3D, nullptr, nullptr));
}

TEST(TriangleOctree, HitAtTheStartCountsOnlyWhenNotSkipped)
{
    const auto owned = WallAndFloor();
    TTriangleOctree& tree = *owned;
    TVector3Single hit;
    float distance = -1;
    const TTriangle* floor = tree.SegmentCollision(hit, distance, {0, 0, 0}, {0, 0, -5}, true, nullptr, false, nullptr);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(tree.SegmentCollision(hit, distance, {0, 0, 0}, {0, 0, -5}, true, nullptr, true, nullptr), nullptr);
    EXPECT_FALSE(tree.IsSegmentCollision({0, 0, 0}, {0, 0, -5}, floor, false, nullptr));
    const TTriangleIgnoreFunc skipAll = [](const void*, const TTriangle*) { return true; };
    EXPECT_FALSE(tree.IsRayCollision({0, 0, 3}, {0, 0, -1}, nullptr, false, &skipAll));
}

TEST(TriangleOctree, EqualDistancesKeepTheEarlierTriangle)
{
    TTriangleOctree tree(SceneLimits, Box3D({-1, -1, -1}, {1, 1, 1}));
    tree.AppendTriangle(&Shape, {{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}});
    tree.AppendTriangle(&Shape, {{{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}}});
    const TTriangle* hit = tree.RayCollision({0, 0, 1}, {0, 0, -1}, true, nullptr, false, nullptr);
    EXPECT_EQ(hit, &tree.Triangles().L()[0]);
}

TEST(TriangleOctree, DegenerateAndNonFiniteTrianglesAreLeftOut)
{
    TTriangleOctree tree(SceneLimits, Box3D({-1, -1, -1}, {1, 1, 1}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tree.AppendTriangle(&Shape, {{{0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}}});
    tree.AppendTriangle(&Shape, {{{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}});
    tree.AppendTriangle(&Shape, {{{0, 0, 0}, {1, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}}});
    EXPECT_EQ(tree.CountTriangles(), 0);
}

// A large tree built after another has gone writes into the record block
// the first left, holding only its own triangles; a far smaller tree, or
// one whose list outgrows the block, takes a block of its own.
TEST(TriangleOctree, RebuiltLargeTreeTakesTheRecordBlockTheLastLeft)
{
    // Records of some 48 MB; only those appended are ever touched.
    constexpr std::int32_t Large = 400000;
    const TBox3D box = Box3D({-10, -10, -10}, {10, 10, 10});
    const TTriangle3Single wall{{{5, -10, -10}, {5, 10, -10}, {5, 10, 10}}};
    const TTriangle3Single floor{{{-10, -10, 0}, {4, -10, 0}, {4, 10, 0}}};
    const TTriangle* firstBlock = nullptr;
    {
        TTriangleOctree first(SceneLimits, box);
        first.ReserveTriangles(Large);
        first.AppendTriangle(&Shape, floor);
        first.AppendTriangle(&Shape, wall);
        firstBlock = first.Triangles().L();
    }
    {
        TTriangleOctree second(SceneLimits, box);
        second.ReserveTriangles(Large - 1);
        EXPECT_EQ(second.Triangles().L(), firstBlock);
        EXPECT_EQ(second.CountTriangles(), 0);
        second.AppendTriangle(&Shape, wall);
        ASSERT_EQ(second.CountTriangles(), 1);
        EXPECT_TRUE(second.IsSegmentCollision({0, 9, 9}, {9, 9, 9}, nullptr, false, nullptr));
        EXPECT_FALSE(second.IsSegmentCollision({-5, -5, 1}, {-5, -5, -1}, nullptr, false, nullptr));
    }
    TTriangleOctree small(SceneLimits, box);
    small.ReserveTriangles(Large / 4);
    EXPECT_NE(small.Triangles().L(), firstBlock);
    TTriangleOctree larger(SceneLimits, box);
    larger.ReserveTriangles(Large + 1);
    EXPECT_NE(larger.Triangles().L(), firstBlock);
    EXPECT_GE(larger.Triangles().Capacity(), Large + 1);
}

// The nodes and their item lists in depth-first order.
std::uint64_t NodesHash(const TTriangleOctree& tree)
{
    octree_test::TContentsHash hash;
    octree_test::AddNode(hash, *tree.Root());
    return hash.Value();
}

// Triangles added in batches, whose lists are long and short enough both to
// go down with and without their boxes, some batches arriving at leaves that
// hold triangles already, make the tree that one by one makes, on one
// thread and on all cores. Corners on a coarse grid put many triangles'
// boxes exactly on the planes where nodes split.
TEST(TriangleOctree, TrianglesAddedInBatchesMakeTheTreeThatOneByOneMakes)
{
    constexpr std::int32_t Count = 60000;
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> place(0, 128), offset(-4, 4);
    std::vector<TTriangle3Single> triangles;
    for (std::int32_t i = 0; i < Count; ++i) {
        const TVector3Single a{float(place(random)), float(place(random)), float(place(random))};
        auto corner = [&] {
            return a + TVector3Single{offset(random) / 2.0f, offset(random) / 2.0f, offset(random) / 2.0f};
        };
        triangles.push_back({{a, corner(), corner()}});
    }
    const TBox3D box = Box3D({-2, -2, -2}, {130, 130, 130});
    TTriangleOctree oneByOne(SceneLimits, box);
    for (const TTriangle3Single& t : triangles)
        oneByOne.AppendTriangle(&Shape, t);
    const std::uint64_t expected = NodesHash(oneByOne);

    struct TCase {
        const char* Name;
        std::vector<std::int32_t> BatchEnds;
    };
    const TCase cases[] = {
        {"all at once", {Count}},
        {"a few, then the rest", {30, Count}},
        {"long batches", {20000, 45000, Count}},
        {"short batches", {5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000, 45000, 50000, 55000, Count}},
    };
    const std::int32_t cores = WorkerThreadCount();
    for (std::int32_t threads : {1, cores}) {
        SetWorkerThreadLimit(threads);
        for (const TCase& c : cases) {
            TTriangleOctree batched(SceneLimits, box);
            std::size_t next = 0;
            for (std::int32_t end : c.BatchEnds) {
                for (; next < static_cast<std::size_t>(end); ++next)
                    batched.AppendTriangleLater(&Shape, triangles[next]);
                batched.AddPendingTriangles();
            }
            EXPECT_EQ(NodesHash(batched), expected) << c.Name << ", threads " << threads;
        }
    }
    SetWorkerThreadLimit(cores);
}

// Trees of other sizes filled at once after one another, each larger or
// smaller than the last (lists of a block and more, with and without their
// boxes), are each the tree that one by one makes, on one thread and on all
// cores.
TEST(TriangleOctree, TreesFilledOneAfterAnotherAreEachTheTreeThatOneByOneMakes)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(0, 64);
    const TBox3D box = Box3D({0, 0, 0}, {64, 64, 64});
    const std::int32_t cores = WorkerThreadCount();
    for (std::int32_t threads : {1, cores}) {
        SetWorkerThreadLimit(threads);
        for (std::int32_t count : {40000, 700, 9000, 40000}) {
            TTriangleOctree oneByOne(SceneLimits, box), atOnce(SceneLimits, box);
            for (std::int32_t i = 0; i < count; ++i) {
                const TVector3Single a{coordinate(random), coordinate(random), coordinate(random)};
                const TTriangle3Single t{{a, a + TVector3Single{1.5f, 0, 0.5f}, a + TVector3Single{0, 1.5f, 1}}};
                oneByOne.AppendTriangle(&Shape, t);
                atOnce.AppendTriangleLater(&Shape, t);
            }
            atOnce.AddPendingTriangles();
            EXPECT_EQ(NodesHash(atOnce), NodesHash(oneByOne)) << count << " triangles, threads " << threads;
        }
    }
    SetWorkerThreadLimit(cores);
}

// 3,000 triangles between 1,500 random points of a 200 x 30 x 200 box:
// long triangles crossing the whole tree, which reach most sub-nodes of
// every node down to the depth limit. The tree stays within its limit of
// entries per triangle, on one thread and on all, and still answers as a
// plain scan does.
TEST(TriangleOctree, LongTrianglesAcrossTheWholeTreeStayWithinTheDuplicationLimit)
{
    std::mt19937 random(111);
    std::uniform_real_distribution<float> x(-100, 100), y(-15, 15);
    std::vector<TVector3Single> points;
    for (int i = 0; i < 1500; ++i)
        points.push_back({x(random), y(random), x(random)});
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    std::vector<TTriangle3Single> triangles;
    for (int i = 0; i < 3000; ++i)
        triangles.push_back({{points[pick(random)], points[pick(random)], points[pick(random)]}});
    const TBox3D box = Box3D({-100, -15, -100}, {100, 15, 100});
    const TOctreeLimitPair shapeLimits{10, 32};
    TTriangleOctree oneByOne(shapeLimits, box);
    for (const TTriangle3Single& t : triangles)
        oneByOne.AppendTriangle(&Shape, t);
    const auto count = static_cast<std::int64_t>(oneByOne.CountTriangles());
    const std::int64_t entries = octree_test::LeafEntries(*oneByOne.Root());
    EXPECT_LE(entries, static_cast<std::int64_t>(TriangleDuplicationLimit) * count);
    EXPECT_FALSE(oneByOne.Root()->IsLeaf());
    const std::int32_t cores = WorkerThreadCount();
    for (std::int32_t threads : {1, cores}) {
        SetWorkerThreadLimit(threads);
        TTriangleOctree atOnce(shapeLimits, box);
        for (const TTriangle3Single& t : triangles)
            atOnce.AppendTriangleLater(&Shape, t);
        atOnce.AddPendingTriangles();
        EXPECT_EQ(NodesHash(atOnce), NodesHash(oneByOne)) << "threads " << threads;
    }
    SetWorkerThreadLimit(cores);

    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 200; ++i) {
        const TVector3Single start{x(random) * 1.2f, y(random) * 1.2f, x(random) * 1.2f};
        const TVector3Single direction{unit(random), unit(random), unit(random)};
        float nearest = std::numeric_limits<float>::infinity();
        bool sphere = false;
        for (const TTriangle& t : oneByOne.Triangles().GetList()) {
            TVector3Single hit;
            float d = 0;
            if (t.RayHit(hit, d, start, direction))
                nearest = std::min(nearest, d);
            sphere = sphere || TriangleTouchesSphere(t.LocalGeom.Points, t.LocalGeom.Plane, start, 2);
        }
        TVector3Single intersection;
        float distance = -1;
        const TTriangle* hit =
            oneByOne.RayCollision(intersection, distance, start, direction, true, nullptr, false, nullptr);
        ASSERT_EQ(hit != nullptr, nearest != std::numeric_limits<float>::infinity()) << i;
        if (hit) {
            EXPECT_EQ(distance, nearest) << i;
        }
        EXPECT_EQ(oneByOne.IsSphereCollision(start, 2, nullptr, nullptr), sphere) << i;
    }
}

TEST(TriangleOctree, StatisticsText)
{
    TTriangleOctree empty(SceneLimits, EmptyBox3D);
    EXPECT_EQ(empty.TotalStatistics(),
              "\r\n  Octree constructed with limits: max depth 10, leaf capacity 20.\r\n\r\n"
              "  Empty octree - no triangles defined.\r\n");
    const auto owned = WallAndFloor();
    TTriangleOctree& tree = *owned;
    EXPECT_EQ(tree.Statistics(1, 6, 0),
              "\r\n  Octree constructed with limits: max depth 10, leaf capacity 20.\r\n\r\n"
              "  4 items (=triangles) defined for octree, 6 items in octree's nodes\r\n"
              "  - so each triangle is present in tree about 1.50 times.\r\n");
}

}  // namespace
