// The common base of the engine's octrees. The base owns the nodes, decides
// when a leaf splits and keeps item lists; an item is only an index into a
// list the derived tree owns, and how an item goes down into sub-nodes is
// the derived node class's business. Many items at once go down level by
// level (AddItems), the independent sub-trees on the machine's cores, into
// the very tree that adding them one by one gives. Nodes and the item lists
// filled at once live in the tree's arena, freed with the tree.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/octree_limits.h"
#include "viewer/engine/base/vectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TOctree;
class TOctreeNode;
class TOctreeArena;

// A node's item list: in the tree's arena when filled at once, in the
// node's own vector when grown item by item.
using TOctreeItemIndexes = std::span<const std::int32_t>;
// (item index, CollidesForSure): the item is wholly inside when the flag is set.
using TEnumerateOctreeItemsFunc = std::function<void(std::int32_t itemIndex, bool collidesForSure)>;
using TOctreeNodeList = std::vector<TOctreeNode*>;

class TOctreeNode {
public:
    // A non-leaf node needs a non-empty box (ECheckFailed otherwise).
    TOctreeNode(const TBox3D& box, TOctree* parentTree, TOctreeNode* parentNode, std::int32_t depth, bool asLeaf);
    virtual ~TOctreeNode();
    TOctreeNode(const TOctreeNode&) = delete;
    TOctreeNode& operator=(const TOctreeNode&) = delete;

    const TBox3D& Box() const { return m_box; }
    const TVector3Single& SplitPoint() const { return m_splitPoint; }
    std::int32_t Depth() const { return m_depth; }
    TOctree* ParentTree() const { return m_parentTree; }
    TOctreeNode* ParentNode() const { return m_parentNode; }
    float SphereRadiusSqr() const { return m_sphereRadiusSqr; }
    // The middle of the box, where it splits.
    const TVector3Single& SphereCenter() const { return m_splitPoint; }
    // Null in non-leaves unless the tree keeps items in inner nodes.
    const TOctreeItemIndexes* ItemIndexes() const { return m_hasItemList ? &m_items : nullptr; }
    std::int32_t ItemsCount() const { return static_cast<std::int32_t>(m_items.size()); }
    bool IsLeaf() const { return m_isLeaf; }
    // Index bits: x << 2 | y << 1 | z; null in leaves.
    TOctreeNode* SubNode(std::int32_t x, std::int32_t y, std::int32_t z) const
    {
        return SubNodeAt(x << 2 | y << 1 | z);
    }
    TOctreeNode* SubNodeAt(std::int32_t bits) const
    {
        if (!m_subNodes)
            return nullptr;
        return reinterpret_cast<TOctreeNode*>(reinterpret_cast<std::byte*>(m_subNodes)
                                              + static_cast<std::size_t>(bits) * m_subNodeStride);
    }
    // The box the sub-node of these index bits has (or would have, in a leaf).
    TBox3D SubNodeBox(std::int32_t bits) const;

    void AddItem(std::int32_t itemIndex);
    // The same as AddItem for each index in order, and the same tree. When
    // the node class tells where its items go (SubNodesForItem), each level's
    // list is split at once and the sub-trees are filled side by side.
    void AddItems(std::span<const std::int32_t> itemIndexes);
    // Only from leaf to non-leaf; the way back raises.
    void SetLeafState(bool value);
    // A full leaf splits when the item that passes its capacity arrives,
    // unless each of its items (those held and those arriving up to that
    // one) goes to every sub-node, or the split would take the entries per
    // item on this node's path past the tree's DuplicationLimit: then it
    // stays a leaf, over its capacity. duplication: what the sub-nodes'
    // Duplication becomes when it splits.
    bool SplitSeparates(std::span<const std::int32_t> held, std::span<const std::int32_t> arriving,
                        float& duplication) const;
    // How many entries each item of the root has become, on average, on the
    // way down to this node: the product, over the splits above it, of how
    // many sub-nodes the splitting node's items went to on average.
    float Duplication() const { return m_duplication; }

    // Bit k set when p[k] >= SplitPoint[k]: a point on a middle plane is in the upper half.
    std::int32_t ChildIndexForPoint(const TVector3Single& p) const;
    // Per axis the lowest and highest sub-node index the box touches; a box
    // reaching exactly to the middle plane touches both halves.
    void ChildRangesForBox(const TBox3D& box, std::array<std::int32_t, 3>& low,
                           std::array<std::int32_t, 3>& high) const;

    // Defined for trees that keep items in inner nodes.
    void ForEachItemInFrustum(const TFrustum& frustum, const TEnumerateOctreeItemsFunc& callback) const;
    bool MayBeInFrustum(const TFrustum& frustum) const;
    // The sub-node nearest to the position is appended last (popped first).
    void AppendChildrenFarToNear(TOctreeNodeList& list, const TVector3Single& position) const;
    void AppendChildren(TOctreeNodeList& list) const;

protected:
    // Adds the item to every sub-node it overlaps.
    virtual void DistributeItemToChildren(std::int32_t itemIndex) = 0;
    // A sub-node of this node's own class, made at place, which has room
    // for SubNodeSize bytes (the eight sub-nodes of a node share one block).
    virtual TOctreeNode* CreateSubNodeAt(void* place, const TBox3D& box, std::int32_t depth) = 0;
    virtual std::size_t SubNodeSize() const = 0;
    // The sub-nodes (bits x << 2 | y << 1 | z) DistributeItemToChildren
    // gives the item to. 0: the class does not tell, and AddItems adds its
    // items one by one. Called from several threads at once during AddItems.
    virtual std::uint8_t SubNodesForItem(std::int32_t itemIndex) const;
    // DistributeItemToChildren would give the item to all eight sub-nodes:
    // by default what SubNodesForItem tells, never for a class that does not.
    virtual bool ItemReachesEverySubNode(std::int32_t itemIndex) const;
    // SubNodesForItem of each item into masks; a class that tells where its
    // items go may do it faster for many at once.
    virtual void SubNodesForItems(std::span<const std::int32_t> itemIndexes, std::uint8_t* masks) const;
    // A class may choose an item's sub-nodes starting from a box of the item
    // (ItemBoxes): then AddItems carries each item's box down with its index,
    // and each level reads the boxes in list order rather than the items
    // wherever they lie. SubNodesForItemBoxes must give what SubNodesForItem
    // gives; both are called from several threads at once during AddItems.
    virtual bool ChoosesByItemBoxes() const;
    virtual void ItemBoxes(std::span<const std::int32_t> itemIndexes, TBox3D* boxes) const;
    virtual void SubNodesForItemBoxes(std::span<const std::int32_t> itemIndexes, const TBox3D* boxes,
                                      std::uint8_t* masks) const;
    // The sub-nodes within ChildRangesForBox of the box.
    std::uint8_t SubNodesInBoxRange(const TBox3D& box) const
    {
        // Without branches: which half a box lies in is as good as random.
        unsigned lower = 0, upper = 0;
        for (int k = 0; k < 3; ++k) {
            const unsigned low = !(box[0][k] >= m_splitPoint[k]);
            lower |= low << k;
            upper |= static_cast<unsigned>(!(low & (box[1][k] < m_splitPoint[k]))) << k;
        }
        return SubNodesInHalves(lower, upper);
    }
    // SubNodesInBoxRange of each box, into masks.
    void SubNodesInBoxRanges(const TBox3D* boxes, std::size_t count, std::uint8_t* masks) const;
    // The sub-nodes whose SubNodeBox holds the point, faces included.
    std::uint8_t SubNodesHoldingPoint(const TVector3Single& p) const
    {
        unsigned lower = 0, upper = 0;
        for (int k = 0; k < 3; ++k) {
            lower |= (unsigned(p[k] >= m_box[0][k]) & unsigned(p[k] <= m_splitPoint[k])) << k;
            upper |= (unsigned(p[k] >= m_splitPoint[k]) & unsigned(p[k] <= m_box[1][k])) << k;
        }
        return SubNodesInHalves(lower, upper);
    }
    // Those holding any of the triangle's corners.
    std::uint8_t SubNodesHoldingCorners(const TTriangle3Single& triangle) const;
    // Adds the item to the sub-nodes of the mask, in index order.
    void AddItemToSubNodes(std::int32_t itemIndex, std::uint8_t subNodes);

private:
    // The sub-nodes lying, along each axis k, in its lower half where bit k
    // of lower is set or in its upper half where bit k of upper is (index
    // bits x << 2 | y << 1 | z).
    static std::uint8_t SubNodesInHalves(unsigned lower, unsigned upper) { return HalvesSubNodes[lower | upper << 3]; }
    static constexpr std::array<std::uint8_t, 64> HalvesSubNodes = [] {
        std::array<std::uint8_t, 64> table{};
        for (unsigned halves = 0; halves < 64; ++halves)
            for (unsigned bits = 0; bits < 8; ++bits) {
                bool in = true;
                for (unsigned k = 0; k < 3; ++k)
                    in = in && ((bits & (4u >> k)) ? (halves >> (3 + k)) & 1u : (halves >> k) & 1u);
                if (in)
                    table[halves] |= static_cast<std::uint8_t>(1u << bits);
            }
        return table;
    }();

    class TBuild;
    // Items on their way down, with their boxes when the class chooses by them.
    struct TItemRun {
        std::span<const std::int32_t> Indexes;
        const TBox3D* Boxes = nullptr;
    };
    using TSubNodeLists = std::array<TItemRun, 8>;
    // With a build, from its share of the arena; without, from the arena at once.
    void CreateSubNodes(TBuild* build);
    void DestroySubNodes();
    // One level of AddItems: the node keeps what it keeps and the lists its
    // sub-nodes receive come out, in the build's list of this depth; false
    // when nothing goes further down.
    bool TakeItems(const TItemRun& items, TBuild& build, TSubNodeLists& forSubNodes);
    void AddItemsHere(const TItemRun& items, TBuild& build);
    // The list becomes the old one and these after it, in the arena.
    void AppendItems(std::span<const std::int32_t> itemIndexes, TBuild& build);
    void AppendItem(std::int32_t itemIndex);
    void DropItemList();
    void SetSubNodesDuplication(float duplication);

    // A large tree has hundreds of thousands of nodes, most of them small
    // leaves: the fewer bytes a node takes, the less fresh memory a tree fills.
    TBox3D m_box;
    TVector3Single m_splitPoint{0, 0, 0};
    std::int32_t m_depth;
    TOctree* m_parentTree;
    TOctreeNode* m_parentNode;
    float m_sphereRadiusSqr = 0;
    // The eight sub-nodes lie in one block, this many bytes apart.
    std::uint32_t m_subNodeStride = 0;
    float m_duplication = 1;
    // Meaningful while m_hasItemList: leaves, and inner nodes of trees that keep their items.
    TOctreeItemIndexes m_items;
    // Where m_items points while the list grows item by item.
    std::unique_ptr<std::vector<std::int32_t>> m_ownItems;
    // The first of the eight, null in leaves.
    TOctreeNode* m_subNodes = nullptr;
    bool m_hasItemList = false;
    bool m_isLeaf;
    bool m_subNodesPending = false;
};

// Makes the root node of a tree: (root box, tree).
using TOctreeNodeFactory = std::function<std::unique_ptr<TOctreeNode>(const TBox3D& box, TOctree* tree)>;

class TOctree {
public:
    TOctree(std::int32_t maxDepth, std::int32_t leafCapacity, const TBox3D& rootBox,
            const TOctreeNodeFactory& nodeClass, bool keepItemsInInnerNodes);
    TOctree(const TOctreeLimitPair& limits, const TBox3D& rootBox, const TOctreeNodeFactory& nodeClass,
            bool keepItemsInInnerNodes);
    virtual ~TOctree();
    TOctree(const TOctree&) = delete;
    TOctree& operator=(const TOctree&) = delete;

    TOctreeNode* Root() const { return m_root.get(); }
    bool KeepItemsInInnerNodes() const { return m_keepItemsInInnerNodes; }
    std::int32_t MaxDepth() const { return m_maxDepth; }
    std::int32_t LeafCapacity() const { return m_leafCapacity; }
    // At most this many entries per item along any path of splits (see
    // TOctreeNode::Duplication), so at most this many entries per item in
    // the leaves; 0: no limit. Items that cross a whole node (long
    // triangles) would otherwise go into most sub-nodes at every level and
    // fill eight to the depth limit times their number of entries.
    float DuplicationLimit() const { return m_duplicationLimit; }
    void SetDuplicationLimit(float limit) { m_duplicationLimit = limit; }
    TOctreeArena& Arena() const { return *m_arena; }

    void ForEachItemInFrustum(const TFrustum& frustum, const TEnumerateOctreeItemsFunc& callback) const;
    // The counts the caller gathered: leaves, item entries in all nodes, non-leaves.
    virtual std::string Statistics(std::int64_t leavesCount, std::int64_t itemsCount, std::int64_t nonLeafNodesCount);
    // Walks the tree for the three counts Statistics takes, then asks it.
    std::string TotalStatistics();

private:
    bool m_keepItemsInInnerNodes;
    std::int32_t m_maxDepth;
    std::int32_t m_leafCapacity;
    float m_duplicationLimit = 0;
    // Before the root: the nodes in it are destroyed first.
    std::unique_ptr<TOctreeArena> m_arena;
    std::unique_ptr<TOctreeNode> m_root;
};
