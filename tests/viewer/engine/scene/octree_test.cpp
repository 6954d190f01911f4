#include "viewer/engine/scene/octree.h"

#include "tests/viewer/engine/scene/octree_contents.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/parallel_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Items are boxes; each goes into every sub-node its box touches. A node
// that tells where its items go lets AddItems split whole lists.
class TBoxItemNode : public TOctreeNode {
public:
    TBoxItemNode(const TBox3D& box, TOctree* tree, TOctreeNode* parent, std::int32_t depth, bool asLeaf,
                 const std::vector<TBox3D>& items, bool tells = false)
        : TOctreeNode(box, tree, parent, depth, asLeaf), m_items(items), m_tells(tells)
    {
    }

protected:
    void DistributeItemToChildren(std::int32_t itemIndex) override
    {
        std::array<std::int32_t, 3> low{}, high{};
        ChildRangesForBox(m_items[static_cast<std::size_t>(itemIndex)], low, high);
        for (std::int32_t x = low[0]; x <= high[0]; ++x)
            for (std::int32_t y = low[1]; y <= high[1]; ++y)
                for (std::int32_t z = low[2]; z <= high[2]; ++z)
                    SubNode(x, y, z)->AddItem(itemIndex);
    }
    TOctreeNode* CreateSubNodeAt(void* place, const TBox3D& box, std::int32_t depth) override
    {
        return new (place) TBoxItemNode(box, ParentTree(), this, depth, true, m_items, m_tells);
    }
    std::size_t SubNodeSize() const override { return sizeof(TBoxItemNode); }

public:
    using TOctreeNode::SubNodesHoldingCorners;
    using TOctreeNode::SubNodesHoldingPoint;
    using TOctreeNode::SubNodesInBoxRange;
    using TOctreeNode::SubNodesInBoxRanges;

protected:
    std::uint8_t SubNodesForItem(std::int32_t itemIndex) const override
    {
        if (!m_tells)
            return TOctreeNode::SubNodesForItem(itemIndex);
        return BoxSubNodes(itemIndex);
    }
    // Told either way, so that a leaf of items that reach every sub-node
    // stays one whether the class tells where items go or not.
    bool ItemReachesEverySubNode(std::int32_t itemIndex) const override { return BoxSubNodes(itemIndex) == 0xFF; }

private:
    std::uint8_t BoxSubNodes(std::int32_t itemIndex) const
    {
        std::array<std::int32_t, 3> low{}, high{};
        ChildRangesForBox(m_items[static_cast<std::size_t>(itemIndex)], low, high);
        std::uint8_t mask = 0;
        for (std::int32_t x = low[0]; x <= high[0]; ++x)
            for (std::int32_t y = low[1]; y <= high[1]; ++y)
                for (std::int32_t z = low[2]; z <= high[2]; ++z)
                    mask |= static_cast<std::uint8_t>(1u << (x << 2 | y << 1 | z));
        return mask;
    }

private:
    const std::vector<TBox3D>& m_items;
    bool m_tells;
};

struct TBoxItemTree {
    TBoxItemTree(std::int32_t maxDepth, std::int32_t leafCapacity, const TBox3D& rootBox, bool keepInner = false,
                 bool tells = false)
        : Tree(
            maxDepth, leafCapacity, rootBox,
            [this, tells](const TBox3D& box, TOctree* tree) {
                return std::make_unique<TBoxItemNode>(box, tree, nullptr, 0, true, Items, tells);
            },
            keepInner)
    {
    }
    void Add(const TBox3D& box)
    {
        Items.push_back(box);
        Tree.Root()->AddItem(static_cast<std::int32_t>(Items.size()) - 1);
    }
    void AddPoint(const TVector3Single& p) { Add(Box3D(p, p)); }

    std::vector<TBox3D> Items;
    TOctree Tree;
};

const TBox3D Cube = Box3D({0, 0, 0}, {8, 8, 8});

// A spread of distinct points inside Cube.
TVector3Single SpreadPoint(int i)
{
    return {0.5f + (i % 7), 0.5f + (i * 3 % 7), 0.5f + (i * 5 % 7)};
}

TEST(Octree, LeafSplitsWhenOneItemMoreThanItsCapacityArrives)
{
    TBoxItemTree t(5, 10, Cube);
    for (int i = 0; i < 10; ++i)
        t.AddPoint(SpreadPoint(i));
    EXPECT_TRUE(t.Tree.Root()->IsLeaf());
    EXPECT_EQ(t.Tree.Root()->ItemsCount(), 10);
    t.AddPoint(SpreadPoint(10));
    ASSERT_FALSE(t.Tree.Root()->IsLeaf());
    EXPECT_EQ(t.Tree.Root()->ItemIndexes(), nullptr);
    std::int32_t inChildren = 0;
    for (int bits = 0; bits < 8; ++bits) {
        const TOctreeNode* sub = t.Tree.Root()->SubNodeAt(bits);
        EXPECT_EQ(sub->Depth(), 1);
        EXPECT_EQ(sub->ParentNode(), t.Tree.Root());
        inChildren += sub->ItemsCount();
    }
    EXPECT_EQ(inChildren, 11);  // points: one sub-node each
}

TEST(Octree, DepthLimitStopsSplitting)
{
    TBoxItemTree flat(0, 10, Cube);
    for (int i = 0; i < 100; ++i)
        flat.AddPoint(SpreadPoint(i));
    EXPECT_TRUE(flat.Tree.Root()->IsLeaf());
    EXPECT_EQ(flat.Tree.Root()->ItemsCount(), 100);

    // Equal points go down one path to the limit, where a leaf takes them all.
    TBoxItemTree deep(5, 10, Cube);
    for (int i = 0; i < 40; ++i)
        deep.AddPoint({1, 1, 1});
    const TOctreeNode* node = deep.Tree.Root();
    while (!node->IsLeaf())
        node = node->SubNodeAt(node->ChildIndexForPoint({1, 1, 1}));
    EXPECT_EQ(node->Depth(), 5);
    EXPECT_EQ(node->ItemsCount(), 40);
}

TEST(Octree, ItemsReachingEverySubNodeKeepTheLeafWhole)
{
    // A thousand copies of one box over the whole cube, one by one and at
    // once: splitting would copy each into all 8^5 nodes of the last level.
    for (const bool atOnce : {false, true}) {
        TBoxItemTree t(5, 10, Cube, true, true);
        std::vector<std::int32_t> all;
        for (int i = 0; i < 1000; ++i) {
            t.Items.push_back(Cube);
            all.push_back(i);
            if (!atOnce)
                t.Tree.Root()->AddItem(i);
        }
        if (atOnce)
            t.Tree.Root()->AddItems(all);
        EXPECT_TRUE(t.Tree.Root()->IsLeaf()) << atOnce;
        EXPECT_EQ(t.Tree.Root()->ItemsCount(), 1000) << atOnce;
    }
    // One item that parts from the others among those up to the capacity's
    // passing splits the leaf as before.
    TBoxItemTree mixed(5, 10, Cube, true, true);
    mixed.AddPoint({1, 1, 1});
    for (int i = 0; i < 20; ++i)
        mixed.Add(Cube);
    EXPECT_FALSE(mixed.Tree.Root()->IsLeaf());
}

TEST(Octree, MiddlePlaneBelongsToTheUpperHalfAndBoxesReachingItToBoth)
{
    TBoxItemTree t(5, 10, Cube);
    const TOctreeNode& root = *t.Tree.Root();
    EXPECT_EQ(root.SplitPoint()[0], 4);
    EXPECT_EQ(root.ChildIndexForPoint({4, 1, 1}), 4);
    EXPECT_EQ(root.ChildIndexForPoint({3.999f, 4, 1}), 2);
    std::array<std::int32_t, 3> low{}, high{};
    root.ChildRangesForBox(Box3D({1, 1, 1}, {4, 2, 2}), low, high);
    EXPECT_EQ(low, (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(high, (std::array<std::int32_t, 3>{1, 0, 0}));
    root.ChildRangesForBox(Box3D({4, 5, 1}, {6, 6, 3.99f}), low, high);
    EXPECT_EQ(low, (std::array<std::int32_t, 3>{1, 1, 0}));
    EXPECT_EQ(high, (std::array<std::int32_t, 3>{1, 1, 0}));

    // The same through splitting: a box ending on x = 4 sits on both sides.
    for (int i = 0; i < 10; ++i)
        t.AddPoint({6, 6, 6});
    t.Add(Box3D({1, 1, 1}, {4, 2, 2}));
    EXPECT_EQ(t.Tree.Root()->SubNode(0, 0, 0)->ItemsCount(), 1);
    EXPECT_EQ(t.Tree.Root()->SubNode(1, 0, 0)->ItemsCount(), 1);
}

// The masks against the sub-nodes' own boxes, for coordinates on and just
// beside the bounds and middle planes of a box whose middle is not exact.
TEST(Octree, SubNodeMasksAgreeWithTheSubNodesBoxes)
{
    const TBox3D box = Box3D({-1.3f, 0.2f, 5}, {7.1f, 3.3f, 5.5f});
    const std::vector<TBox3D> items;
    TOctree tree(
        5, 10, box,
        [&items](const TBox3D& rootBox, TOctree* owner) {
            return std::make_unique<TBoxItemNode>(rootBox, owner, nullptr, 0, true, items);
        },
        false);
    const auto& root = static_cast<const TBoxItemNode&>(*tree.Root());
    std::vector<float> axis[3];
    for (int k = 0; k < 3; ++k)
        for (float at : {box[0][k], root.SplitPoint()[k], box[1][k]})
            for (float value : {at, std::nextafter(at, -1e9f), std::nextafter(at, 1e9f), at - 1, at + 1})
                axis[k].push_back(value);
    std::vector<TVector3Single> points;
    for (float x : axis[0])
        for (float y : axis[1])
            for (float z : axis[2])
                points.push_back({x, y, z});
    for (const TVector3Single& p : points) {
        const TBox3D point = Box3D(p, p);
        for (std::int32_t bits = 0; bits < 8; ++bits) {
            const TBox3D sub = root.SubNodeBox(bits);
            SCOPED_TRACE(VectorToRawStr(p) + " bits " + std::to_string(bits));
            EXPECT_EQ((root.SubNodesHoldingPoint(p) >> bits) & 1, sub.PointInside(p) ? 1 : 0);
            // In range: the upper half from the middle plane on, the lower below it.
            bool inRange = true;
            for (int k = 0; k < 3; ++k)
                inRange = inRange && ((bits & (4 >> k)) ? p[k] >= root.SplitPoint()[k] : p[k] < root.SplitPoint()[k]);
            EXPECT_EQ((root.SubNodesInBoxRange(point) >> bits) & 1, inRange ? 1 : 0);
        }
    }

    // The forms for many boxes and for a triangle's corners, against the
    // ones above, with boxes in any order of their corners and coordinates not a number.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::size_t n = points.size();
    std::vector<TBox3D> boxes;
    std::vector<TTriangle3Single> triangles;
    for (std::size_t i = 0; i < n; ++i) {
        boxes.push_back(Box3D(points[i], points[(i * 7 + 3) % n]));
        triangles.push_back({{points[i], points[(i * 5 + 1) % n], points[(i * 11 + 2) % n]}});
    }
    for (int k = 0; k < 6; ++k) {
        TBox3D withNan = boxes[static_cast<std::size_t>(k)];
        withNan[k / 3][k % 3] = nan;
        boxes.push_back(withNan);
    }
    for (int k = 0; k < 9; ++k) {
        TTriangle3Single withNan = triangles[static_cast<std::size_t>(k)];
        withNan[k / 3][k % 3] = nan;
        triangles.push_back(withNan);
    }
    std::vector<std::uint8_t> masks(boxes.size());
    root.SubNodesInBoxRanges(boxes.data(), boxes.size(), masks.data());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(masks[i], root.SubNodesInBoxRange(boxes[i])) << "box " << i;
    for (std::size_t i = 0; i < triangles.size(); ++i)
        EXPECT_EQ(root.SubNodesHoldingCorners(triangles[i]),
                  root.SubNodesHoldingPoint(triangles[i][0]) | root.SubNodesHoldingPoint(triangles[i][1])
                      | root.SubNodesHoldingPoint(triangles[i][2]))
            << "triangle " << i;
}

TEST(Octree, EmptyBoxIsValidOnlyForALeaf)
{
    TBoxItemTree t(5, 10, EmptyBox3D);
    const TOctreeNode& root = *t.Tree.Root();
    EXPECT_TRUE(root.IsLeaf());
    EXPECT_EQ(root.SplitPoint()[0], 0);
    EXPECT_EQ(root.SplitPoint()[2], 0);
    EXPECT_EQ(root.SphereRadiusSqr(), 0);
    std::vector<TBox3D> none;
    try {
        TBoxItemNode node(EmptyBox3D, &t.Tree, nullptr, 0, false, none);
        FAIL() << "non-leaf over an empty box accepted";
    } catch (const ECheckFailed& e) {
        EXPECT_STREQ(e.what(), "TOctreeNode.Create error: attempt to create non-leaf node with empty bounding box");
    }
}

TEST(Octree, NonLeafCannotTurnBackIntoALeaf)
{
    TBoxItemTree t(5, 1, Cube);
    t.AddPoint({1, 1, 1});
    t.AddPoint({7, 7, 7});
    ASSERT_FALSE(t.Tree.Root()->IsLeaf());
    EXPECT_THROW(t.Tree.Root()->SetLeafState(true), std::logic_error);
    t.Tree.Root()->SetLeafState(false);  // unchanged: nothing happens
    EXPECT_FALSE(t.Tree.Root()->IsLeaf());
}

TEST(Octree, BoundingSphereGoesThroughTheCorners)
{
    TBoxItemTree t(5, 10, Box3D({0, 0, 0}, {2, 4, 4}));
    EXPECT_FLOAT_EQ(t.Tree.Root()->SphereRadiusSqr(), 1 + 4 + 4);
    EXPECT_EQ(t.Tree.Root()->SphereCenter()[1], 2);
    EXPECT_EQ(t.Tree.Statistics(1, 2, 3), "");
}

TEST(Octree, ChildrenFarToNearPopNearestFirst)
{
    TBoxItemTree t(5, 0, Cube);
    t.AddPoint({1, 1, 1});
    const TOctreeNode& root = *t.Tree.Root();
    ASSERT_FALSE(root.IsLeaf());
    TOctreeNodeList list;
    root.AppendChildrenFarToNear(list, {1, 7, 1});  // in sub-node [0, 1, 0]
    const std::vector<int> expectedBits = {0b101, 0b001, 0b111, 0b100, 0b110, 0b000, 0b011, 0b010};
    ASSERT_EQ(list.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(list[i], root.SubNodeAt(expectedBits[i])) << i;
    list.clear();
    root.AppendChildren(list);
    for (int bits = 0; bits < 8; ++bits)
        EXPECT_EQ(list[static_cast<std::size_t>(bits)], root.SubNodeAt(bits));
}

TEST(Octree, FrustumReportsWhollyInsideNodesFromTheirKeptItems)
{
    // The camera at the origin looks down -Z; the cube lies wholly inside its view.
    TFrustum frustum;
    frustum.InitFromMatrices(PerspectiveProjMatrixDeg(90, 1, 1, 100), IdentityMatrix4Single);
    const TBox3D inside = Box3D({-2, -2, -20}, {2, 2, -16});
    TBoxItemTree t(5, 2, inside, true);
    for (int i = 0; i < 30; ++i) {
        const TVector3Single p = SpreadPoint(i) * 0.5f + TVector3Single{-2, -2, -20};
        t.Add(Box3D(p, p + TVector3Single{0.1f, 0.1f, 0.1f}));
    }
    ASSERT_FALSE(t.Tree.Root()->IsLeaf());
    EXPECT_EQ(t.Tree.Root()->ItemsCount(), 30);
    std::map<std::int32_t, int> seen;
    t.Tree.ForEachItemInFrustum(frustum, [&](std::int32_t index, bool forSure) {
        EXPECT_TRUE(forSure);
        ++seen[index];
    });
    EXPECT_EQ(seen.size(), 30u);
    for (const auto& [index, times] : seen)
        EXPECT_EQ(times, 1) << index;

    // Part of the box beyond the right plane: nothing visible is missed,
    // something hidden is left out, and "for sure" holds for sure.
    TFrustum shifted = frustum.Move({-19, 0, 0});
    std::map<std::int32_t, bool> partly;
    t.Tree.ForEachItemInFrustum(shifted, [&](std::int32_t index, bool forSure) { partly[index] = forSure; });
    EXPECT_LT(partly.size(), 30u);
    for (std::int32_t i = 0; i < 30; ++i) {
        const TFrustumBoxRelation relation = shifted.BoxCollision(t.Items[static_cast<std::size_t>(i)]);
        if (relation != fbrOutside) {
            EXPECT_TRUE(partly.count(i)) << i;
        }
        if (partly.count(i) && partly[i]) {
            EXPECT_EQ(relation, fbrInside) << i;
        }
    }
}

// --- many items at once

struct TBulkCase {
    const char* Name;
    std::int32_t MaxDepth, LeafCapacity;
    bool KeepInner;
    std::int32_t OneByOneFirst;  // added with AddItem before the rest go in at once
    std::int32_t Count;
    std::int32_t Batches = 1;  // AddItems calls the rest is split into
    std::int32_t OneByOneLast = 0;  // of the rest, added with AddItem after the batches
};

// Points and small boxes, some on the root's middle plane, two spanning
// nearly the whole cube, and a heap of equal points that only the depth
// limit stops.
std::vector<TBox3D> BulkItems(std::int32_t count)
{
    octree_test::TSceneNumbers numbers;
    auto coordinate = [&numbers] { return numbers.Between(0, 8000) / 1000.0f; };
    std::vector<TBox3D> items;
    for (std::int32_t i = 0; i < count; ++i) {
        const TVector3Single p{coordinate(), coordinate(), coordinate()};
        if (i == 3 || i == count / 2)
            items.push_back(Box3D({0.5f, 0.5f, 0.5f}, {7.5f, 7.5f, 7.5f}));
        else if (i % 7 == 0)
            items.push_back(Box3D({1, 1, 1}, {1, 1, 1}));
        else if (i % 7 == 1)
            items.push_back(Box3D({4, p[1], p[2]}, {4, p[1] + 0.05f, p[2] + 0.05f}));
        else
            items.push_back(Box3D(p, p + TVector3Single{0.01f, 0.02f, 0.01f}));
    }
    return items;
}

std::uint64_t HashOf(const TOctree& tree)
{
    octree_test::TContentsHash hash;
    octree_test::AddNode(hash, *tree.Root());
    return hash.Value();
}

// AddItems gives the tree that AddItem one by one gives: on one thread and
// on all cores, onto an empty tree or one that already holds items (added
// either way), followed by more one by one, and for a node class that does
// not tell where items go.
TEST(Octree, ManyItemsAtOnceMakeTheTreeThatOneByOneMakes)
{
    const TBulkCase cases[] = {
        {"defaults", 10, 20, false, 0, 10000},
        {"kept in inner nodes", 5, 10, true, 0, 10000},
        {"onto a split tree", 10, 20, false, 500, 10000},
        {"onto a filling leaf", 10, 20, false, 15, 40},
        {"into a leaf with room", 10, 20, false, 5, 10},
        {"capacity 0", 3, 0, false, 0, 5000},
        {"capacity below 0 never splits", 6, -1, false, 0, 5000},
        {"depth 0", 0, 10, true, 3, 5000},
        {"long lists", 8, 16, false, 0, 66000},
        {"batch after batch", 10, 20, false, 0, 10000, 3},
        {"batches kept in inner nodes", 5, 10, true, 7, 10000, 2},
        {"batches into leaves with room", 10, 20, false, 0, 30, 3},
        {"one by one after a batch", 10, 20, false, 0, 10000, 1, 2000},
        {"one by one after batches kept in inner nodes", 5, 10, true, 0, 10000, 2, 500},
    };
    const std::int32_t cores = WorkerThreadCount();
    for (const TBulkCase& c : cases) {
        const std::vector<TBox3D> items = BulkItems(c.Count);
        TBoxItemTree oneByOne(c.MaxDepth, c.LeafCapacity, Cube, c.KeepInner, true);
        oneByOne.Items = items;
        for (std::int32_t i = 0; i < c.Count; ++i)
            oneByOne.Tree.Root()->AddItem(i);
        const std::uint64_t expected = HashOf(oneByOne.Tree);
        std::vector<std::int32_t> rest(static_cast<std::size_t>(c.Count - c.OneByOneFirst - c.OneByOneLast));
        std::iota(rest.begin(), rest.end(), c.OneByOneFirst);
        const std::span<const std::int32_t> all(rest);
        const std::size_t batch =
            (rest.size() + static_cast<std::size_t>(c.Batches) - 1) / static_cast<std::size_t>(c.Batches);
        const std::pair<std::int32_t, bool> runs[] = {{1, true}, {cores, true}, {cores, false}};
        for (const auto& [threads, tells] : runs) {
            SetWorkerThreadLimit(threads);
            TBoxItemTree atOnce(c.MaxDepth, c.LeafCapacity, Cube, c.KeepInner, tells);
            atOnce.Items = items;
            for (std::int32_t i = 0; i < c.OneByOneFirst; ++i)
                atOnce.Tree.Root()->AddItem(i);
            for (std::size_t from = 0; from < rest.size(); from += batch)
                atOnce.Tree.Root()->AddItems(all.subspan(from, std::min(batch, rest.size() - from)));
            for (std::int32_t i = c.Count - c.OneByOneLast; i < c.Count; ++i)
                atOnce.Tree.Root()->AddItem(i);
            EXPECT_EQ(HashOf(atOnce.Tree), expected) << c.Name << ", threads " << threads << ", tells " << tells;
        }
        SetWorkerThreadLimit(cores);
    }
}

TEST(Octree, DuplicationLimitBoundsTheEntriesOfItemsCrossingEveryNode)
{
    // Thin slabs over the whole of x and y: each reaches four of the eight
    // sub-nodes of every node it meets, so each split halves a leaf's items
    // and makes four times their entries, down to the depth limit.
    std::vector<TBox3D> slabs;
    for (int i = 0; i < 2000; ++i) {
        const float z = 8.0f * static_cast<float>(i * 7919 % 2000) / 2000.0f + 0.001f;
        slabs.push_back(Box3D({0, 0, z}, {8, 8, z + 0.0005f}));
    }
    std::vector<std::int32_t> all(slabs.size());
    std::iota(all.begin(), all.end(), 0);
    const auto count = static_cast<std::int64_t>(slabs.size());
    auto entries = [&](float limit, bool atOnce) {
        TBoxItemTree t(5, 10, Cube, false, true);
        t.Tree.SetDuplicationLimit(limit);
        t.Items = slabs;
        if (atOnce)
            t.Tree.Root()->AddItems(all);
        else
            for (std::int32_t i : all)
                t.Tree.Root()->AddItem(i);
        return std::make_pair(octree_test::LeafEntries(*t.Tree.Root()), HashOf(t.Tree));
    };
    EXPECT_GT(entries(0, false).first, 200 * count) << "without a limit";
    for (const float limit : {16.0f, 64.0f}) {
        const auto [oneByOne, oneByOneHash] = entries(limit, false);
        EXPECT_LE(oneByOne, static_cast<std::int64_t>(limit) * count) << limit;
        // The limit still lets the first splits part the slabs.
        EXPECT_GE(oneByOne, 4 * count) << limit;
        const auto [atOnce, atOnceHash] = entries(limit, true);
        EXPECT_EQ(atOnceHash, oneByOneHash) << limit;
    }
}

}  // namespace
