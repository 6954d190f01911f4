#include "viewer/engine/scene/octree.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/scene/octree_arena.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Shorter lists are not worth a thread of their own.
constexpr std::size_t ParallelItemsMinimum = 4096;
// Item masks are worked out on several threads from this many items of one list.
constexpr std::size_t ParallelMasksMinimum = 65536;
// Boxes go down with their items from lists this long at most: the lists
// and their boxes then stay in the cache between the levels, while the
// longer lists of the top levels, dense in the derived tree's own list,
// read it nearly in order.
constexpr std::size_t CarriedBoxesMost = 16384;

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
// sub-nodes (with their items' boxes when the class chooses by them),
// reused by every node of the depth (the sub-trees are filled one after
// the other, so a depth's lists are read only while deeper ones are written).
class TOctreeNode::TBuild {
public:
    TBuild(const TOctree& tree, bool byBoxes)
        : Share(tree.Arena()), ByBoxes(byBoxes), m_levels(static_cast<std::size_t>(std::max(tree.MaxDepth(), 0)) + 1)
    {
    }

    struct TLists {
        std::int32_t* Indexes;
        TBox3D* Boxes;  // null without boxes
    };
    // Room for count entries; written before they are read, so not cleared.
    TLists Level(std::int32_t depth, std::size_t count, bool withBoxes)
    {
        const auto at = static_cast<std::size_t>(depth);
        if (at >= m_levels.size())
            m_levels.resize(at + 1);
        TLevel& level = m_levels[at];
        if (level.Room < count) {
            level.Indexes.reset(new std::int32_t[count]);
            level.Room = count;
        }
        if (!withBoxes)
            return {level.Indexes.get(), nullptr};
        if (level.BoxRoom < count) {
            level.Boxes.reset(new TBox3D[count]);
            level.BoxRoom = count;
        }
        return {level.Indexes.get(), level.Boxes.get()};
    }

    // Room for the boxes of count items that came without them, used only
    // while one node takes its items.
    TBox3D* MadeBoxes(std::size_t count)
    {
        if (m_madeBoxRoom < count) {
            m_madeBoxes.reset(new TBox3D[count]);
            m_madeBoxRoom = count;
        }
        return m_madeBoxes.get();
    }

    TOctreeArenaShare Share;
    const bool ByBoxes;

private:
    struct TLevel {
        std::unique_ptr<std::int32_t[]> Indexes;
        std::unique_ptr<TBox3D[]> Boxes;
        std::size_t Room = 0;
        std::size_t BoxRoom = 0;
    };
    std::vector<TLevel> m_levels;
    std::unique_ptr<TBox3D[]> m_madeBoxes;
    std::size_t m_madeBoxRoom = 0;
};

// --- node

TOctreeNode::TOctreeNode(const TBox3D& box, TOctree* parentTree, TOctreeNode* parentNode, std::int32_t depth,
                         bool asLeaf)
    : m_box(box), m_depth(depth), m_parentTree(parentTree), m_parentNode(parentNode), m_isLeaf(asLeaf)
{
    if (!box.IsEmpty()) {
        m_splitPoint = box.Middle();
        m_sphereRadiusSqr = PointsDistanceSqr(m_splitPoint, box[0]);
    } else {
        Check(asLeaf, "TOctreeNode.Create error: attempt to create non-leaf node with empty bounding box");
    }
    if (asLeaf)
        m_hasItemList = true;
    else
        // The derived class is not complete yet, so its sub-nodes come with the first item.
        m_subNodesPending = true;
}

TOctreeNode::~TOctreeNode()
{
    DestroySubNodes();
}

void TOctreeNode::AppendItem(std::int32_t itemIndex)
{
    m_hasItemList = true;
    if (!m_ownItems)
        m_ownItems = std::make_unique<std::vector<std::int32_t>>();
    std::vector<std::int32_t>& own = *m_ownItems;
    // A list filled at once moves to the node's own vector to grow.
    if (m_items.data() != own.data() || m_items.size() != own.size())
        own.assign(m_items.begin(), m_items.end());
    // Items added one by one grow the list from a quarter of the capacity.
    if (own.capacity() == 0)
        own.reserve(static_cast<std::size_t>(std::max(m_parentTree->LeafCapacity() / 4, 4)));
    own.push_back(itemIndex);
    m_items = own;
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
    m_ownItems.reset();
}

void TOctreeNode::DropItemList()
{
    m_items = TOctreeItemIndexes();
    m_ownItems.reset();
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

// Every item goes through these at each level: the three axes side by side
// in one register's lanes, where the machine has them, with the very
// comparisons of the one-axis-at-a-time forms.
void TOctreeNode::SubNodesInBoxRanges(const TBox3D* boxes, std::size_t count, std::uint8_t* masks) const
{
#if defined(__SSE2__)
    const __m128 split = _mm_setr_ps(m_splitPoint[0], m_splitPoint[1], m_splitPoint[2], 0);
    for (std::size_t i = 0; i < count; ++i) {
        const float* corners = &boxes[i][0][0];
        // Corner 0 in lanes 0 to 2 of the first load, corner 1 in lanes 1 to 3 of the second.
        const __m128 low = _mm_loadu_ps(corners);
        const __m128 high = _mm_loadu_ps(corners + 2);
        const unsigned lower = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpnge_ps(low, split))) & 7u;
        const unsigned below = static_cast<unsigned>(_mm_movemask_ps(
                                   _mm_cmplt_ps(_mm_shuffle_ps(high, high, _MM_SHUFFLE(3, 3, 2, 1)), split)))
            & 7u;
        masks[i] = SubNodesInHalves(lower, ~(lower & below) & 7u);
    }
#else
    for (std::size_t i = 0; i < count; ++i)
        masks[i] = SubNodesInBoxRange(boxes[i]);
#endif
}

std::uint8_t TOctreeNode::SubNodesHoldingCorners(const TTriangle3Single& triangle) const
{
#if defined(__SSE2__)
    const __m128 low = _mm_setr_ps(m_box[0][0], m_box[0][1], m_box[0][2], 0);
    const __m128 split = _mm_setr_ps(m_splitPoint[0], m_splitPoint[1], m_splitPoint[2], 0);
    const __m128 high = _mm_setr_ps(m_box[1][0], m_box[1][1], m_box[1][2], 0);
    auto holding = [&](__m128 p) {
        const unsigned lower =
            static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(p, low), _mm_cmple_ps(p, split)))) & 7u;
        const unsigned upper =
            static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(p, split), _mm_cmple_ps(p, high)))) & 7u;
        return SubNodesInHalves(lower, upper);
    };
    // The nine coordinates lie in a row: the last corner is read from one float before it, not past its end.
    static_assert(sizeof(TTriangle3Single) == 9 * sizeof(float));
    const float* coordinates = &triangle[0][0];
    const __m128 last = _mm_loadu_ps(coordinates + 5);
    return static_cast<std::uint8_t>(holding(_mm_loadu_ps(coordinates)) | holding(_mm_loadu_ps(coordinates + 3))
                                     | holding(_mm_shuffle_ps(last, last, _MM_SHUFFLE(3, 3, 2, 1))));
#else
    return static_cast<std::uint8_t>(SubNodesHoldingPoint(triangle[0]) | SubNodesHoldingPoint(triangle[1])
                                     | SubNodesHoldingPoint(triangle[2]));
#endif
}

void TOctreeNode::CreateSubNodes(TBuild* build)
{
    DestroySubNodes();
    constexpr std::size_t Alignment = TOctreeArena::Alignment;
    const std::size_t size = (SubNodeSize() + Alignment - 1) / Alignment * Alignment;
    // One block for the eight, from the arena: a large tree makes hundreds of thousands of nodes.
    std::byte* const block = build ? build->Share.Allocate(8 * size) : m_parentTree->Arena().Allocate(8 * size);
    std::array<TOctreeNode*, 8> made{};
    std::size_t count = 0;
    try {
        for (; count < 8; ++count)
            made[count] =
                CreateSubNodeAt(block + count * size, SubNodeBox(static_cast<std::int32_t>(count)), m_depth + 1);
    } catch (...) {
        while (count > 0)
            made[--count]->~TOctreeNode();
        throw;
    }
    // Each at the same place in its part of the block, so that the stride finds them all.
    for (std::size_t k = 1; k < 8; ++k)
        if (reinterpret_cast<std::byte*>(made[k]) - reinterpret_cast<std::byte*>(made[0])
            != static_cast<std::ptrdiff_t>(k * size)) {
            for (TOctreeNode* sub : made)
                sub->~TOctreeNode();
            throw std::logic_error("TOctreeNode.CreateSubNodes error: sub-nodes not at their places in the block");
        }
    m_subNodes = made[0];
    m_subNodeStride = static_cast<std::uint32_t>(size);
    m_subNodesPending = false;
    SetSubNodesDuplication(m_duplication);
}

void TOctreeNode::DestroySubNodes()
{
    if (!m_subNodes)
        return;
    for (std::int32_t bits = 0; bits < 8; ++bits)
        SubNodeAt(bits)->~TOctreeNode();
    m_subNodes = nullptr;
}

void TOctreeNode::AddItem(std::int32_t itemIndex)
{
    if (m_subNodesPending)
        CreateSubNodes(nullptr);
    float duplication = 1;
    if (m_isLeaf && ItemsCount() == m_parentTree->LeafCapacity() && m_depth < m_parentTree->MaxDepth()
        && SplitSeparates(m_items, std::span<const std::int32_t>(&itemIndex, 1), duplication)) {
        SetLeafState(false);
        SetSubNodesDuplication(duplication);
    }
    if (m_isLeaf) {
        AppendItem(itemIndex);
    } else {
        if (m_parentTree->KeepItemsInInnerNodes())
            AppendItem(itemIndex);
        DistributeItemToChildren(itemIndex);
    }
}

std::uint8_t TOctreeNode::SubNodesForItem(std::int32_t) const
{
    return 0;
}

bool TOctreeNode::SplitSeparates(std::span<const std::int32_t> held, std::span<const std::int32_t> arriving,
                                 float& duplication) const
{
    // Items that each reach all eight sub-nodes would fill every one of them
    // as they fill this node, and so down to the depth limit: a thousand
    // copies of one shape in one place would take eight to the depth limit
    // times a thousand entries and never part.
    bool separates = false;
    for (const std::int32_t item : held)
        if (!ItemReachesEverySubNode(item)) {
            separates = true;
            break;
        }
    if (!separates)
        for (const std::int32_t item : arriving)
            if (!ItemReachesEverySubNode(item)) {
                separates = true;
                break;
            }
    duplication = m_duplication;
    const float limit = m_parentTree->DuplicationLimit();
    if (!separates || limit <= 0)
        return separates;
    // The entries the split makes of these items, against the limit on the
    // entries per item along the path. Each split keeps the sum, over the
    // leaves, of entries / Duplication at the root's item count, so the
    // leaves hold at most the limit times that many entries.
    std::int64_t entries = 0;
    for (const std::int32_t item : held)
        entries += std::popcount(static_cast<unsigned>(SubNodesForItem(item)));
    for (const std::int32_t item : arriving)
        entries += std::popcount(static_cast<unsigned>(SubNodesForItem(item)));
    const auto items = static_cast<std::int64_t>(held.size() + arriving.size());
    // A class that does not tell where its items go is not limited.
    if (entries == 0)
        return true;
    duplication = m_duplication * static_cast<float>(entries) / static_cast<float>(items);
    return duplication <= limit;
}

void TOctreeNode::SetSubNodesDuplication(float duplication)
{
    for (std::int32_t bits = 0; bits < 8 && m_subNodes; ++bits)
        SubNodeAt(bits)->m_duplication = duplication;
}

bool TOctreeNode::ItemReachesEverySubNode(std::int32_t itemIndex) const
{
    return SubNodesForItem(itemIndex) == 0xFF;
}

void TOctreeNode::SubNodesForItems(std::span<const std::int32_t> itemIndexes, std::uint8_t* masks) const
{
    for (std::size_t i = 0; i < itemIndexes.size(); ++i)
        masks[i] = SubNodesForItem(itemIndexes[i]);
}

bool TOctreeNode::ChoosesByItemBoxes() const
{
    return false;
}

// Asked only of classes that choose by boxes.
void TOctreeNode::ItemBoxes(std::span<const std::int32_t> itemIndexes, TBox3D* boxes) const
{
    std::fill_n(boxes, itemIndexes.size(), EmptyBox3D);
}

void TOctreeNode::SubNodesForItemBoxes(std::span<const std::int32_t> itemIndexes, const TBox3D*,
                                       std::uint8_t* masks) const
{
    SubNodesForItems(itemIndexes, masks);
}

void TOctreeNode::AddItemToSubNodes(std::int32_t itemIndex, std::uint8_t subNodes)
{
    for (std::int32_t bits = 0; bits < 8; ++bits)
        if (subNodes & (1u << bits))
            SubNodeAt(bits)->AddItem(itemIndex);
}

bool TOctreeNode::TakeItems(const TItemRun& items, TBuild& build, TSubNodeLists& forSubNodes)
{
    if (m_subNodesPending)
        CreateSubNodes(&build);
    const bool keepInner = m_parentTree->KeepItemsInInnerNodes();
    const std::span<const std::int32_t> itemIndexes = items.Indexes;
    // Without a list of its own, a non-leaf passes on what it gets.
    TItemRun passing = items;
    if (m_isLeaf) {
        // One by one, the item that arrives when the leaf holds exactly its
        // capacity splits it: what it holds goes down first, then the rest.
        const auto held = static_cast<std::int64_t>(m_items.size());
        const std::int64_t capacity = m_parentTree->LeafCapacity();
        // The items up to the one that passes the capacity decide, as they
        // do one by one.
        float duplication = 1;
        const bool splits = m_depth < m_parentTree->MaxDepth() && held <= capacity
            && held + static_cast<std::int64_t>(itemIndexes.size()) > capacity
            && SplitSeparates(m_items, itemIndexes.first(static_cast<std::size_t>(capacity + 1 - held)), duplication);
        if (!splits) {
            AppendItems(itemIndexes, build);
            return false;
        }
        CreateSubNodes(&build);
        SetSubNodesDuplication(duplication);
        m_isLeaf = false;
        if (held > 0 || keepInner) {
            AppendItems(itemIndexes, build);
            // The arena keeps the list when the node drops it. The items
            // held before came without boxes; alone, the new ones keep theirs.
            passing = {m_items, held > 0 ? nullptr : items.Boxes};
        }
        if (!keepInner)
            DropItemList();
    } else if (keepInner) {
        AppendItems(itemIndexes, build);
    }

    // Used only within this call, so each thread keeps one list for all its
    // nodes; the parts below reach this thread's list through the local name.
    thread_local std::vector<std::uint8_t> scratch;
    const std::size_t count = passing.Indexes.size();
    if (scratch.size() < count)
        scratch.resize(count);
    std::uint8_t* const masks = scratch.data();
    const bool carryBoxes = build.ByBoxes && count <= CarriedBoxesMost;
    // Items that came without boxes get theirs here, on the way.
    TBox3D* madeBoxes = nullptr;
    if (carryBoxes && !passing.Boxes) {
        madeBoxes = build.MadeBoxes(count);
        passing.Boxes = madeBoxes;
    }
    auto maskRange = [&](std::size_t from, std::size_t to) {
        const std::span<const std::int32_t> part = passing.Indexes.subspan(from, to - from);
        if (!build.ByBoxes) {
            SubNodesForItems(part, masks + from);
        } else if (passing.Boxes) {
            if (madeBoxes)
                ItemBoxes(part, madeBoxes + from);
            SubNodesForItemBoxes(part, passing.Boxes + from, masks + from);
        } else {
            // Boxes only for the choice: a few at a time.
            constexpr std::size_t Some = 512;
            TBox3D boxes[Some];
            for (std::size_t at = 0; at < part.size(); at += Some) {
                const std::span<const std::int32_t> some = part.subspan(at, std::min(Some, part.size() - at));
                ItemBoxes(some, boxes);
                SubNodesForItemBoxes(some, boxes, masks + from + at);
            }
        }
    };
    if (count >= ParallelMasksMinimum) {
        const std::size_t chunk = 16384;
        ParallelFor(static_cast<std::int32_t>((count + chunk - 1) / chunk), [&](std::int32_t part) {
            const std::size_t from = static_cast<std::size_t>(part) * chunk;
            maskRange(from, std::min(from + chunk, count));
        });
    } else {
        maskRange(0, count);
    }
    // The eight lists side by side in the build's list of this depth, each in item order.
    const std::array<std::size_t, 8> counts = CountSubNodes(masks, count);
    std::array<std::size_t, 8> next{};
    std::size_t total = 0;
    for (std::size_t bits = 0; bits < 8; ++bits) {
        next[bits] = total;
        total += counts[bits];
    }
    const TBuild::TLists level = build.Level(m_depth, total, carryBoxes);
    std::int32_t* const lists = level.Indexes;
    TBox3D* const boxLists = level.Boxes;
    for (std::size_t bits = 0; bits < 8; ++bits)
        forSubNodes[bits] = {std::span<const std::int32_t>(lists + next[bits], counts[bits]),
                             boxLists ? boxLists + next[bits] : nullptr};
    const std::int32_t* const indexes = passing.Indexes.data();
    if (boxLists) {
        for (std::size_t i = 0; i < count; ++i)
            for (unsigned mask = masks[i]; mask != 0; mask &= mask - 1) {
                const std::size_t at = next[static_cast<std::size_t>(std::countr_zero(mask))]++;
                lists[at] = indexes[i];
                boxLists[at] = passing.Boxes[i];
            }
    } else {
        for (std::size_t i = 0; i < count; ++i)
            for (unsigned mask = masks[i]; mask != 0; mask &= mask - 1)
                lists[next[static_cast<std::size_t>(std::countr_zero(mask))]++] = indexes[i];
    }
    return true;
}

void TOctreeNode::AddItemsHere(const TItemRun& items, TBuild& build)
{
    TSubNodeLists forSubNodes;
    if (!TakeItems(items, build, forSubNodes))
        return;
    for (std::size_t bits = 0; bits < 8; ++bits)
        if (!forSubNodes[bits].Indexes.empty())
            SubNodeAt(static_cast<std::int32_t>(bits))->AddItemsHere(forSubNodes[bits], build);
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
    const bool byBoxes = ChoosesByItemBoxes();
    const auto threads = static_cast<std::size_t>(WorkerThreadCount());
    if (threads <= 1 || itemIndexes.size() < ParallelItemsMinimum) {
        TBuild build(*m_parentTree, byBoxes);
        AddItemsHere({itemIndexes, nullptr}, build);
        return;
    }
    // Level by level, the longest list first, until there are sub-trees
    // enough to keep every thread busy; then each thread fills whole sub-trees.
    struct TPart {
        TOctreeNode* Node;
        std::vector<std::int32_t> Items;
        std::vector<TBox3D> Boxes;  // empty when not carried
        TItemRun Run() const { return {Items, Boxes.empty() ? nullptr : Boxes.data()}; }
    };
    std::vector<TPart> parts;
    parts.push_back({this, std::vector<std::int32_t>(itemIndexes.begin(), itemIndexes.end()), {}});
    TBuild build(*m_parentTree, byBoxes);
    while (parts.size() < 4 * threads) {
        const auto longest = std::max_element(
            parts.begin(), parts.end(), [](const TPart& a, const TPart& b) { return a.Items.size() < b.Items.size(); });
        if (longest->Items.size() < ParallelItemsMinimum)
            break;
        TPart part = std::move(*longest);
        parts.erase(longest);
        TSubNodeLists forSubNodes;
        if (part.Node->TakeItems(part.Run(), build, forSubNodes))
            for (std::size_t bits = 0; bits < 8; ++bits) {
                const TItemRun& run = forSubNodes[bits];
                if (run.Indexes.empty())
                    continue;
                parts.push_back({part.Node->SubNodeAt(static_cast<std::int32_t>(bits)),
                                 std::vector<std::int32_t>(run.Indexes.begin(), run.Indexes.end()),
                                 run.Boxes ? std::vector<TBox3D>(run.Boxes, run.Boxes + run.Indexes.size())
                                           : std::vector<TBox3D>()});
            }
    }
    // The longest first, so that the last to finish are short.
    std::sort(parts.begin(), parts.end(),
              [](const TPart& a, const TPart& b) { return a.Items.size() > b.Items.size(); });
    ParallelFor(static_cast<std::int32_t>(parts.size()), [&parts, byBoxes](std::int32_t i) {
        TPart& part = parts[static_cast<std::size_t>(i)];
        TBuild partBuild(*part.Node->m_parentTree, byBoxes);
        part.Node->AddItemsHere(part.Run(), partBuild);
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
    return frustum.SphereMayCollide(m_splitPoint, m_sphereRadiusSqr) && frustum.BoxMayCollide(m_box);
}

void TOctreeNode::ForEachItemInFrustum(const TFrustum& frustum, const TEnumerateOctreeItemsFunc& callback) const
{
    if (!frustum.SphereMayCollide(m_splitPoint, m_sphereRadiusSqr))
        return;
    switch (frustum.BoxCollision(m_box)) {
    case fbrOutside: return;
    case fbrInside:
        if (m_hasItemList)
            for (std::int32_t index : m_items)
                callback(index, true);
        return;
    case fbrPartly:
        if (!m_isLeaf) {
            for (std::int32_t bits = 0; bits < 8 && m_subNodes; ++bits)
                SubNodeAt(bits)->ForEachItemInFrustum(frustum, callback);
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
    for (std::int32_t bits = 0; bits < 8; ++bits)
        list.push_back(SubNodeAt(bits));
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

std::string TOctree::Statistics(std::int64_t, std::int64_t, std::int64_t)
{
    return {};
}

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
