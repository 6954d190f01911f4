#include "viewer/engine/scene/octree.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/scene/octree_arena.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

// Shorter lists are not worth a thread of their own.
constexpr std::size_t ParallelItemsMinimum = 4096;
// Item masks are worked out on several threads from this many items of one list.
constexpr std::size_t ParallelMasksMinimum = 65536;

// Byte k of entry m is bit k of m: adding the entries of masks counts, per
// sub-node, the masks that hold it, eight counters in one word.
constexpr std::array<std::uint64_t, 256> SpreadBits = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t mask = 0; mask < 256; ++mask)
        for (std::size_t bits = 0; bits < 8; ++bits)
            if (mask & (1u << bits))
                table[mask] |= std::uint64_t{1} << (8 * bits);
    return table;
}();

// Per sub-node, how many of the masks hold it.
std::array<std::size_t, 8> CountSubNodes(const std::uint8_t* masks, std::size_t count)
{
    std::array<std::size_t, 8> counts{};
    for (std::size_t from = 0; from < count;) {
        // No byte counter may pass 255.
        const std::size_t to = std::min(count, from + 255);
        std::uint64_t spread = 0;
        for (std::size_t i = from; i < to; ++i)
            spread += SpreadBits[masks[i]];
        for (std::size_t bits = 0; bits < 8; ++bits)
            counts[bits] += (spread >> (8 * bits)) & 0xffu;
        from = to;
    }
    return counts;
}

}  // namespace

// What one thread needs while it fills sub-trees at once: its share of the
// tree's arena, and per depth the lists a node of that depth hands to its
// sub-nodes, reused by every node of the depth (the sub-trees are filled
// one after the other, so a depth's lists are read only while deeper ones
// are written).
class TOctreeNode::TBuild {
public:
    explicit TBuild(const TOctree& tree)
        : Share(tree.Arena()), m_levels(static_cast<std::size_t>(std::max(tree.MaxDepth(), 0)) + 1)
    {
    }

    std::int32_t* Level(std::int32_t depth, std::size_t count)
    {
        const auto at = static_cast<std::size_t>(depth);
        if (at >= m_levels.size())
            m_levels.resize(at + 1);
        if (m_levels[at].size() < count)
            m_levels[at].resize(count);
        return m_levels[at].data();
    }

    TOctreeArenaShare Share;

private:
    std::vector<std::vector<std::int32_t>> m_levels;
};

// --- node

TOctreeNode::TOctreeNode(const TBox3D& box, TOctree* parentTree, TOctreeNode* parentNode, std::int32_t depth,
                         bool asLeaf)
    : m_box(box), m_depth(depth), m_parentTree(parentTree), m_parentNode(parentNode), m_isLeaf(asLeaf)
{
    if (!box.IsEmpty()) {
        m_splitPoint = box.Middle();
        m_sphereCenter = m_splitPoint;
        m_sphereRadiusSqr = PointsDistanceSqr(m_sphereCenter, box[0]);
    } else {
        Check(asLeaf, "TOctreeNode.Create error: attempt to create non-leaf node with empty bounding box");
    }
    if (asLeaf)
        m_hasItemList = true;
    else
        // The derived class is not complete yet, so its sub-nodes come with the first item.
        m_subNodesPending = true;
}

TOctreeNode::~TOctreeNode() { DestroySubNodes(); }

void TOctreeNode::AppendItem(std::int32_t itemIndex)
{
    m_hasItemList = true;
    // A list filled at once moves to the node's own vector to grow.
    if (m_items.data() != m_ownItems.data() || m_items.size() != m_ownItems.size())
        m_ownItems.assign(m_items.begin(), m_items.end());
    // Items added one by one grow the list from a quarter of the capacity.
    if (m_ownItems.capacity() == 0)
        m_ownItems.reserve(static_cast<std::size_t>(std::max(m_parentTree->LeafCapacity() / 4, 4)));
    m_ownItems.push_back(itemIndex);
    m_items = m_ownItems;
}

void TOctreeNode::AppendItems(std::span<const std::int32_t> itemIndexes, TBuild& build)
{
    m_hasItemList = true;
    if (itemIndexes.empty())
        return;
    const std::size_t held = m_items.size();
    std::int32_t* list = build.Share.AllocateArray<std::int32_t>(held + itemIndexes.size());
    std::copy(m_items.begin(), m_items.end(), list);
    std::copy(itemIndexes.begin(), itemIndexes.end(), list + held);
    m_items = TOctreeItemIndexes(list, held + itemIndexes.size());
    std::vector<std::int32_t>().swap(m_ownItems);
}

void TOctreeNode::DropItemList()
{
    m_items = TOctreeItemIndexes();
    std::vector<std::int32_t>().swap(m_ownItems);
    m_hasItemList = false;
}

TBox3D TOctreeNode::SubNodeBox(std::int32_t bits) const
{
    TBox3D box = m_box;
    for (int k = 0; k < 3; ++k) {
        if (bits & (4 >> k))
            box[0][k] = m_splitPoint[k];
        else
            box[1][k] = m_splitPoint[k];
    }
    return box;
}

void TOctreeNode::CreateSubNodes(TBuild* build)
{
    DestroySubNodes();
    constexpr std::size_t Alignment = TOctreeArena::Alignment;
    const std::size_t size = (SubNodeSize() + Alignment - 1) / Alignment * Alignment;
    // One block for the eight, from the arena: a large tree makes hundreds of thousands of nodes.
    std::byte* const block = build ? build->Share.Allocate(8 * size) : m_parentTree->Arena().Allocate(8 * size);
    std::size_t made = 0;
    try {
        for (; made < 8; ++made)
            m_subNodes[made] = CreateSubNodeAt(block + made * size, SubNodeBox(static_cast<std::int32_t>(made)),
                                               m_depth + 1);
    } catch (...) {
        while (made > 0)
            m_subNodes[--made]->~TOctreeNode();
        m_subNodes.fill(nullptr);
        throw;
    }
    m_subNodesPending = false;
}

void TOctreeNode::DestroySubNodes()
{
    for (TOctreeNode*& sub : m_subNodes)
        if (sub) {
            sub->~TOctreeNode();
            sub = nullptr;
        }
}

void TOctreeNode::AddItem(std::int32_t itemIndex)
{
    if (m_subNodesPending)
        CreateSubNodes(nullptr);
    if (m_isLeaf && ItemsCount() == m_parentTree->LeafCapacity() && m_depth < m_parentTree->MaxDepth())
        SetLeafState(false);
    if (m_isLeaf) {
        AppendItem(itemIndex);
    } else {
        if (m_parentTree->KeepItemsInInnerNodes())
            AppendItem(itemIndex);
        DistributeItemToChildren(itemIndex);
    }
}

std::uint8_t TOctreeNode::SubNodesForItem(std::int32_t) const { return 0; }

void TOctreeNode::SubNodesForItems(std::span<const std::int32_t> itemIndexes, std::uint8_t* masks) const
{
    for (std::size_t i = 0; i < itemIndexes.size(); ++i)
        masks[i] = SubNodesForItem(itemIndexes[i]);
}

void TOctreeNode::AddItemToSubNodes(std::int32_t itemIndex, std::uint8_t subNodes)
{
    for (std::int32_t bits = 0; bits < 8; ++bits)
        if (subNodes & (1u << bits))
            m_subNodes[static_cast<std::size_t>(bits)]->AddItem(itemIndex);
}

bool TOctreeNode::TakeItems(std::span<const std::int32_t> itemIndexes, TBuild& build, TSubNodeLists& forSubNodes)
{
    if (m_subNodesPending)
        CreateSubNodes(&build);
    const bool keepInner = m_parentTree->KeepItemsInInnerNodes();
    // Without a list of its own, a non-leaf passes on what it gets.
    std::span<const std::int32_t> passing = itemIndexes;
    if (m_isLeaf) {
        // One by one, the item that arrives when the leaf holds exactly its
        // capacity splits it: what it holds goes down first, then the rest.
        const auto held = static_cast<std::int64_t>(m_items.size());
        const std::int64_t capacity = m_parentTree->LeafCapacity();
        const bool splits = m_depth < m_parentTree->MaxDepth() && held <= capacity &&
                            held + static_cast<std::int64_t>(itemIndexes.size()) > capacity;
        if (!splits) {
            AppendItems(itemIndexes, build);
            return false;
        }
        CreateSubNodes(&build);
        m_isLeaf = false;
        if (held > 0 || keepInner) {
            AppendItems(itemIndexes, build);
            // The arena keeps the list when the node drops it.
            passing = m_items;
        }
        if (!keepInner)
            DropItemList();
    } else if (keepInner) {
        AppendItems(itemIndexes, build);
    }

    // Used only within this call, so each thread keeps one list for all its
    // nodes; the parts below reach this thread's list through the local name.
    thread_local std::vector<std::uint8_t> scratch;
    if (scratch.size() < passing.size())
        scratch.resize(passing.size());
    std::uint8_t* const masks = scratch.data();
    auto maskRange = [&](std::size_t from, std::size_t to) {
        SubNodesForItems(passing.subspan(from, to - from), masks + from);
    };
    if (passing.size() >= ParallelMasksMinimum) {
        const std::size_t chunk = 16384;
        ParallelFor(static_cast<std::int32_t>((passing.size() + chunk - 1) / chunk), [&](std::int32_t part) {
            const std::size_t from = static_cast<std::size_t>(part) * chunk;
            maskRange(from, std::min(from + chunk, passing.size()));
        });
    } else {
        maskRange(0, passing.size());
    }
    // The eight lists side by side in the build's list of this depth, each in item order.
    const std::array<std::size_t, 8> counts = CountSubNodes(masks, passing.size());
    std::array<std::size_t, 8> next{};
    std::size_t total = 0;
    for (std::size_t bits = 0; bits < 8; ++bits) {
        next[bits] = total;
        total += counts[bits];
    }
    std::int32_t* const lists = build.Level(m_depth, total);
    for (std::size_t bits = 0; bits < 8; ++bits)
        forSubNodes[bits] = std::span<const std::int32_t>(lists + next[bits], counts[bits]);
    for (std::size_t i = 0; i < passing.size(); ++i)
        for (unsigned mask = masks[i]; mask != 0; mask &= mask - 1)
            lists[next[static_cast<std::size_t>(std::countr_zero(mask))]++] = passing[i];
    return true;
}

void TOctreeNode::AddItemsHere(std::span<const std::int32_t> itemIndexes, TBuild& build)
{
    TSubNodeLists forSubNodes;
    if (!TakeItems(itemIndexes, build, forSubNodes))
        return;
    for (std::size_t bits = 0; bits < 8; ++bits)
        if (!forSubNodes[bits].empty())
            m_subNodes[bits]->AddItemsHere(forSubNodes[bits], build);
}

void TOctreeNode::AddItems(std::span<const std::int32_t> itemIndexes)
{
    if (itemIndexes.empty())
        return;
    if (SubNodesForItem(itemIndexes[0]) == 0) {
        for (std::int32_t index : itemIndexes)
            AddItem(index);
        return;
    }
    const auto threads = static_cast<std::size_t>(WorkerThreadCount());
    if (threads <= 1 || itemIndexes.size() < ParallelItemsMinimum) {
        TBuild build(*m_parentTree);
        AddItemsHere(itemIndexes, build);
        return;
    }
    // Level by level, the longest list first, until there are sub-trees
    // enough to keep every thread busy; then each thread fills whole sub-trees.
    struct TPart {
        TOctreeNode* Node;
        std::vector<std::int32_t> Items;
    };
    std::vector<TPart> parts;
    parts.push_back({this, std::vector<std::int32_t>(itemIndexes.begin(), itemIndexes.end())});
    TBuild build(*m_parentTree);
    while (parts.size() < 4 * threads) {
        const auto longest = std::max_element(parts.begin(), parts.end(), [](const TPart& a, const TPart& b) {
            return a.Items.size() < b.Items.size();
        });
        if (longest->Items.size() < ParallelItemsMinimum)
            break;
        TPart part = std::move(*longest);
        parts.erase(longest);
        TSubNodeLists forSubNodes;
        if (part.Node->TakeItems(part.Items, build, forSubNodes))
            for (std::size_t bits = 0; bits < 8; ++bits)
                if (!forSubNodes[bits].empty())
                    parts.push_back({part.Node->m_subNodes[bits],
                                     std::vector<std::int32_t>(forSubNodes[bits].begin(), forSubNodes[bits].end())});
    }
    // The longest first, so that the last to finish are short.
    std::sort(parts.begin(), parts.end(),
              [](const TPart& a, const TPart& b) { return a.Items.size() > b.Items.size(); });
    ParallelFor(static_cast<std::int32_t>(parts.size()), [&parts](std::int32_t i) {
        TPart& part = parts[static_cast<std::size_t>(i)];
        TBuild partBuild(*part.Node->m_parentTree);
        part.Node->AddItemsHere(part.Items, partBuild);
    });
}

void TOctreeNode::SetLeafState(bool value)
{
    if (value == m_isLeaf)
        return;
    if (value)
        throw std::logic_error(
            "TODO -- setting from not-leaf back to leaf not implemented yet (because not used anywhere)");
    CreateSubNodes(nullptr);
    // Sub-nodes receive the items while this node is still marked a leaf;
    // DistributeItemToChildren looks only at them.
    if (m_hasItemList)
        for (std::int32_t index : m_items)
            DistributeItemToChildren(index);
    if (!m_parentTree->KeepItemsInInnerNodes())
        DropItemList();
    m_isLeaf = false;
}

std::int32_t TOctreeNode::ChildIndexForPoint(const TVector3Single& p) const
{
    std::int32_t bits = 0;
    for (int k = 0; k < 3; ++k)
        if (p[k] >= m_splitPoint[k])
            bits |= 4 >> k;
    return bits;
}

void TOctreeNode::ChildRangesForBox(const TBox3D& box, std::array<std::int32_t, 3>& low,
                                    std::array<std::int32_t, 3>& high) const
{
    for (int k = 0; k < 3; ++k) {
        low[k] = box[0][k] >= m_splitPoint[k] ? 1 : 0;
        high[k] = (low[k] == 0 && box[1][k] < m_splitPoint[k]) ? 0 : 1;
    }
}

bool TOctreeNode::MayBeInFrustum(const TFrustum& frustum) const
{
    return frustum.SphereMayCollide(m_sphereCenter, m_sphereRadiusSqr) && frustum.BoxMayCollide(m_box);
}

void TOctreeNode::ForEachItemInFrustum(const TFrustum& frustum, const TEnumerateOctreeItemsFunc& callback) const
{
    if (!frustum.SphereMayCollide(m_sphereCenter, m_sphereRadiusSqr))
        return;
    switch (frustum.BoxCollision(m_box)) {
    case fbrOutside:
        return;
    case fbrInside:
        if (m_hasItemList)
            for (std::int32_t index : m_items)
                callback(index, true);
        return;
    case fbrPartly:
        if (!m_isLeaf) {
            for (const auto& sub : m_subNodes)
                if (sub)
                    sub->ForEachItemInFrustum(frustum, callback);
        } else if (m_hasItemList) {
            for (std::int32_t index : m_items)
                callback(index, false);
        }
        return;
    }
}

void TOctreeNode::AppendChildrenFarToNear(TOctreeNodeList& list, const TVector3Single& position) const
{
    const std::int32_t near = ChildIndexForPoint(position);
    const std::int32_t far = near ^ 7;
    // Far first: all three bits flipped, then two, then one, then none.
    static constexpr std::int32_t keepMasks[8] = {0, 4, 2, 1, 3, 5, 6, 7};
    for (std::int32_t keep : keepMasks)
        list.push_back(SubNodeAt((near & keep) | (far & ~keep & 7)));
}

void TOctreeNode::AppendChildren(TOctreeNodeList& list) const
{
    for (TOctreeNode* sub : m_subNodes)
        list.push_back(sub);
}

// --- tree

TOctree::TOctree(std::int32_t maxDepth, std::int32_t leafCapacity, const TBox3D& rootBox,
                 const TOctreeNodeFactory& nodeClass, bool keepItemsInInnerNodes)
    : m_keepItemsInInnerNodes(keepItemsInInnerNodes), m_maxDepth(maxDepth), m_leafCapacity(leafCapacity),
      m_arena(std::make_unique<TOctreeArena>())
{
    m_root = nodeClass(rootBox, this);
}

TOctree::TOctree(const TOctreeLimitPair& limits, const TBox3D& rootBox, const TOctreeNodeFactory& nodeClass,
                 bool keepItemsInInnerNodes)
    : TOctree(limits.MaxDepth, limits.LeafCapacity, rootBox, nodeClass, keepItemsInInnerNodes)
{
}

TOctree::~TOctree() = default;

void TOctree::ForEachItemInFrustum(const TFrustum& frustum, const TEnumerateOctreeItemsFunc& callback) const
{
    m_root->ForEachItemInFrustum(frustum, callback);
}

std::string TOctree::Statistics(std::int64_t, std::int64_t, std::int64_t) { return {}; }

std::string TOctree::TotalStatistics()
{
    std::int64_t leaves = 0, items = 0, inner = 0;
    std::vector<const TOctreeNode*> stack{m_root.get()};
    while (!stack.empty()) {
        const TOctreeNode* node = stack.back();
        stack.pop_back();
        items += node->ItemsCount();
        if (node->IsLeaf()) {
            ++leaves;
        } else {
            ++inner;
            for (std::int32_t bits = 0; bits < 8; ++bits)
                if (node->SubNodeAt(bits))
                    stack.push_back(node->SubNodeAt(bits));
        }
    }
    return Statistics(leaves, items, inner);
}
