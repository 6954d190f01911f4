#include "viewer/engine/scene/octree.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/parallel_work.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Shorter lists are not worth a thread of their own.
constexpr std::size_t ParallelItemsMinimum = 4096;
// Item masks are worked out on several threads from this many items of one list.
constexpr std::size_t ParallelMasksMinimum = 65536;

}  // namespace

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

void TOctreeNode::StartItemList()
{
    m_hasItemList = true;
    // Items added one by one grow the list from a quarter of the capacity;
    // lists filled at once take their length.
    if (m_itemIndexes.capacity() == 0)
        m_itemIndexes.reserve(static_cast<std::size_t>(std::max(m_parentTree->LeafCapacity() / 4, 4)));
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

void TOctreeNode::CreateSubNodes()
{
    DestroySubNodes();
    constexpr std::size_t Alignment = alignof(std::max_align_t);
    const std::size_t size = (SubNodeSize() + Alignment - 1) / Alignment * Alignment;
    // One allocation for the eight: a large tree makes hundreds of thousands of nodes.
    std::unique_ptr<std::byte[]> block(new std::byte[8 * size]);
    std::size_t made = 0;
    try {
        for (; made < 8; ++made)
            m_subNodes[made] = CreateSubNodeAt(block.get() + made * size, SubNodeBox(static_cast<std::int32_t>(made)),
                                               m_depth + 1);
    } catch (...) {
        while (made > 0)
            m_subNodes[--made]->~TOctreeNode();
        m_subNodes.fill(nullptr);
        throw;
    }
    m_subNodeBlock = std::move(block);
    m_subNodesPending = false;
}

void TOctreeNode::DestroySubNodes()
{
    for (TOctreeNode*& sub : m_subNodes)
        if (sub) {
            sub->~TOctreeNode();
            sub = nullptr;
        }
    m_subNodeBlock.reset();
}

void TOctreeNode::AddItem(std::int32_t itemIndex)
{
    if (m_subNodesPending)
        CreateSubNodes();
    if (m_isLeaf && ItemsCount() == m_parentTree->LeafCapacity() && m_depth < m_parentTree->MaxDepth())
        SetLeafState(false);
    if (m_isLeaf) {
        if (m_itemIndexes.capacity() == 0)
            StartItemList();
        m_itemIndexes.push_back(itemIndex);
    } else {
        if (m_parentTree->KeepItemsInInnerNodes()) {
            if (!m_hasItemList)
                StartItemList();
            m_itemIndexes.push_back(itemIndex);
        }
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

bool TOctreeNode::TakeItems(std::span<const std::int32_t> itemIndexes, TSubNodeLists& forSubNodes)
{
    if (m_subNodesPending)
        CreateSubNodes();
    const bool keepInner = m_parentTree->KeepItemsInInnerNodes();
    // Without a list of its own, a non-leaf passes on what it gets.
    std::span<const std::int32_t> passing = itemIndexes;
    std::vector<std::int32_t> heldAndNew;
    if (m_isLeaf) {
        // One by one, the item that arrives when the leaf holds exactly its
        // capacity splits it: what it holds goes down first, then the rest.
        const auto held = static_cast<std::int64_t>(m_itemIndexes.size());
        const std::int64_t capacity = m_parentTree->LeafCapacity();
        const bool splits = m_depth < m_parentTree->MaxDepth() && held <= capacity &&
                            held + static_cast<std::int64_t>(itemIndexes.size()) > capacity;
        m_itemIndexes.insert(m_itemIndexes.end(), itemIndexes.begin(), itemIndexes.end());
        if (!splits)
            return false;
        CreateSubNodes();
        m_isLeaf = false;
        if (keepInner) {
            passing = m_itemIndexes;
        } else {
            heldAndNew = std::move(m_itemIndexes);
            m_itemIndexes = TOctreeItemIndexes();
            m_hasItemList = false;
            passing = heldAndNew;
        }
    } else if (keepInner) {
        m_hasItemList = true;
        m_itemIndexes.insert(m_itemIndexes.end(), itemIndexes.begin(), itemIndexes.end());
    }

    // Used only within this call, so each thread keeps one list for all its
    // nodes; the parts below reach this thread's list through the local name.
    thread_local std::vector<std::uint8_t> scratch;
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
    std::array<std::size_t, 8> counts{};
    for (std::size_t i = 0; i < passing.size(); ++i)
        for (std::size_t bits = 0; bits < 8; ++bits)
            counts[bits] += (masks[i] >> bits) & 1u;
    for (std::size_t bits = 0; bits < 8; ++bits)
        forSubNodes[bits].reserve(counts[bits]);
    for (std::size_t i = 0; i < passing.size(); ++i)
        for (std::size_t bits = 0; bits < 8; ++bits)
            if ((masks[i] >> bits) & 1u)
                forSubNodes[bits].push_back(passing[i]);
    return true;
}

void TOctreeNode::AddItemsHere(std::span<const std::int32_t> itemIndexes)
{
    TSubNodeLists forSubNodes;
    if (!TakeItems(itemIndexes, forSubNodes))
        return;
    for (std::size_t bits = 0; bits < 8; ++bits) {
        if (!forSubNodes[bits].empty())
            m_subNodes[bits]->AddItemsHere(forSubNodes[bits]);
        std::vector<std::int32_t>().swap(forSubNodes[bits]);
    }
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
        AddItemsHere(itemIndexes);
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
    while (parts.size() < 4 * threads) {
        const auto longest = std::max_element(parts.begin(), parts.end(), [](const TPart& a, const TPart& b) {
            return a.Items.size() < b.Items.size();
        });
        if (longest->Items.size() < ParallelItemsMinimum)
            break;
        TPart part = std::move(*longest);
        parts.erase(longest);
        TSubNodeLists forSubNodes;
        if (part.Node->TakeItems(part.Items, forSubNodes))
            for (std::size_t bits = 0; bits < 8; ++bits)
                if (!forSubNodes[bits].empty())
                    parts.push_back({part.Node->m_subNodes[bits], std::move(forSubNodes[bits])});
    }
    // The longest first, so that the last to finish are short.
    std::sort(parts.begin(), parts.end(),
              [](const TPart& a, const TPart& b) { return a.Items.size() > b.Items.size(); });
    ParallelFor(static_cast<std::int32_t>(parts.size()), [&parts](std::int32_t i) {
        TPart& part = parts[static_cast<std::size_t>(i)];
        part.Node->AddItemsHere(part.Items);
    });
}

void TOctreeNode::SetLeafState(bool value)
{
    if (value == m_isLeaf)
        return;
    if (value)
        throw std::logic_error(
            "TODO -- setting from not-leaf back to leaf not implemented yet (because not used anywhere)");
    CreateSubNodes();
    // Sub-nodes receive the items while this node is still marked a leaf;
    // DistributeItemToChildren looks only at them.
    if (m_hasItemList)
        for (std::int32_t index : m_itemIndexes)
            DistributeItemToChildren(index);
    if (!m_parentTree->KeepItemsInInnerNodes()) {
        m_itemIndexes = TOctreeItemIndexes();
        m_hasItemList = false;
    }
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
            for (std::int32_t index : m_itemIndexes)
                callback(index, true);
        return;
    case fbrPartly:
        if (!m_isLeaf) {
            for (const auto& sub : m_subNodes)
                if (sub)
                    sub->ForEachItemInFrustum(frustum, callback);
        } else if (m_hasItemList) {
            for (std::int32_t index : m_itemIndexes)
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
    : m_keepItemsInInnerNodes(keepItemsInInnerNodes), m_maxDepth(maxDepth), m_leafCapacity(leafCapacity)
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
