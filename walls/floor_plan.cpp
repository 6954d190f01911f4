#include "walls/floor_plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/segments.h"

namespace {

constexpr double kTolerance = 1e-7;

}  // namespace

// Named rather than file-local: the floor plan's index holder keeps them as members.
namespace floor_plan_indexes {

// Two words into one hash with every bit of both stirred in: heap addresses of vertices
// made one after the other differ in few low bits.
inline size_t MixedHash(uint64_t first, uint64_t second)
{
    uint64_t h = first * 0x9e3779b97f4a7c15ULL ^ second;
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return static_cast<size_t>(h ^ (h >> 31));
}

// Vertices sorted by position, so that the tolerance lookup visits only the vertices of
// the few distinct x values within reach; each entry keeps its vertex-list index so that
// the first vertex in list order wins, as a scan of the list would give.
class CVertexIndex {
public:
    void Add(const CPlPlanVertex* vertex, size_t listIndex)
    {
        if (std::isfinite(vertex->x) && std::isfinite(vertex->y))
            m_points.emplace(std::make_pair(vertex->x, vertex->y), listIndex);
    }

    // The smallest list index within the tolerance, or SIZE_MAX.
    size_t Find(double x, double y) const
    {
        size_t best = std::numeric_limits<size_t>::max();
        if (!std::isfinite(x) || !std::isfinite(y))
            return best;
        constexpr double kLowest = -std::numeric_limits<double>::infinity();
        constexpr double kHighest = std::numeric_limits<double>::infinity();
        auto column = m_points.lower_bound({x - kTolerance, kLowest});
        while (column != m_points.end() && column->first.first - x < kTolerance) {
            const double columnX = column->first.first;
            if (std::fabs(columnX - x) < kTolerance) {
                for (auto it = m_points.lower_bound({columnX, y - kTolerance});
                     it != m_points.end() && it->first.first == columnX && it->first.second - y < kTolerance; ++it) {
                    if (std::fabs(it->first.second - y) < kTolerance)
                        best = std::min(best, it->second);
                }
            }
            column = m_points.upper_bound({columnX, kHighest});
        }
        return best;
    }

private:
    std::multimap<std::pair<double, double>, size_t> m_points;
};

// The edges between each pair of vertices, so that FindEdge need not scan the list. An
// edge stays filed under the ends it had; lookups check the ends it has now.
class CEdgeIndex {
public:
    void Add(CPlPlanEdge* edge, size_t listIndex)
    {
        SEdges& filed = m_pairs[Key(edge->A, edge->B)];
        if (filed.first.second == nullptr)
            filed.first = {listIndex, edge};
        else
            filed.more.emplace_back(listIndex, edge);
    }
    void Reserve(size_t pairs) { m_pairs.reserve(pairs); }

    CPlPlanEdge* Find(const CPlPlanVertex* a, const CPlPlanVertex* b) const
    {
        const auto found = m_pairs.find(Key(a, b));
        if (found == m_pairs.end())
            return nullptr;
        const Entry* best = nullptr;
        const auto weigh = [&](const Entry& entry) {
            const CPlPlanEdge* e = entry.second;
            const bool joins = (e->A == a && e->B == b) || (e->A == b && e->B == a);
            if (joins && (!best || entry.first < best->first))
                best = &entry;
        };
        weigh(found->second.first);
        for (const Entry& entry : found->second.more)
            weigh(entry);
        return best ? best->second : nullptr;
    }

private:
    using Entry = std::pair<size_t, CPlPlanEdge*>;
    // Nearly every pair has one edge: it is kept in place, a list only for the rest, so
    // that filing 100,000 edges does not allocate a list for each.
    struct SEdges {
        Entry first{0, nullptr};
        std::vector<Entry> more;
    };
    using PairKey = std::pair<const CPlPlanVertex*, const CPlPlanVertex*>;
    struct PairHash {
        size_t operator()(const PairKey& key) const
        {
            return MixedHash(reinterpret_cast<uintptr_t>(key.first), reinterpret_cast<uintptr_t>(key.second));
        }
    };
    static PairKey Key(const CPlPlanVertex* a, const CPlPlanVertex* b) { return a < b ? PairKey(a, b) : PairKey(b, a); }

    std::unordered_map<PairKey, SEdges, PairHash> m_pairs;
};

}  // namespace floor_plan_indexes

namespace {

// A uniform grid over the edges' extent: the crossing test compares an edge only with
// the edges that share a cell with it instead of with every other edge.
class CEdgeGrid {
public:
    explicit CEdgeGrid(const std::vector<CPlPlanEdge*>& edges)
    {
        double minX = std::numeric_limits<double>::infinity(), minY = minX;
        double maxX = -minX, maxY = -minX;
        for (const CPlPlanEdge* e : edges) {
            for (const CPlPlanVertex* v : {e->A, e->B}) {
                minX = std::min(minX, v->x);
                maxX = std::max(maxX, v->x);
                minY = std::min(minY, v->y);
                maxY = std::max(maxY, v->y);
            }
        }
        // About one edge per cell; a degenerate or non-finite extent is one cell.
        const double width = maxX - minX, height = maxY - minY;
        if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
            m_columns = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(edges.size()))), 1, 1024);
            m_rows = m_columns;
            m_minX = minX;
            m_minY = minY;
            m_cellWidth = width / m_columns;
            m_cellHeight = height / m_rows;
        }
        m_cells.resize(static_cast<size_t>(m_columns) * m_rows);
    }

    void Add(const CPlPlanEdge* edge, size_t listIndex)
    {
        ForCells(edge, [&](std::vector<size_t>& cell) { cell.push_back(listIndex); });
    }

    // The indices above after that share a cell with the edge, ascending.
    void Candidates(const CPlPlanEdge* edge, size_t after, std::vector<size_t>& out)
    {
        out.clear();
        ForCells(edge, [&](std::vector<size_t>& cell) {
            for (size_t index : cell)
                if (index > after)
                    out.push_back(index);
        });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    bool Overlaps(const CPlPlanEdge* a, const CPlPlanEdge* b) const
    {
        int a0, a1, a2, a3, b0, b1, b2, b3;
        CellRange(a, a0, a1, a2, a3);
        CellRange(b, b0, b1, b2, b3);
        return a0 <= b1 && b0 <= a1 && a2 <= b3 && b2 <= a3;
    }

private:
    int Cell(double value, double origin, double size, int count) const
    {
        if (count == 1)
            return 0;
        const double cell = std::floor((value - origin) / size);
        if (!(cell >= 0))
            return 0;
        return cell >= count - 1 ? count - 1 : static_cast<int>(cell);
    }

    // Widened by the crossing test's tolerance, which reaches 1e-7 of an edge's length
    // beyond its ends, so that edges meeting at a cell border share a cell.
    void CellRange(const CPlPlanEdge* e, int& left, int& right, int& top, int& bottom) const
    {
        const double slack = 1e-6 + 2e-7 * (std::fabs(e->B->x - e->A->x) + std::fabs(e->B->y - e->A->y));
        left = Cell(std::min(e->A->x, e->B->x) - slack, m_minX, m_cellWidth, m_columns);
        right = Cell(std::max(e->A->x, e->B->x) + slack, m_minX, m_cellWidth, m_columns);
        top = Cell(std::min(e->A->y, e->B->y) - slack, m_minY, m_cellHeight, m_rows);
        bottom = Cell(std::max(e->A->y, e->B->y) + slack, m_minY, m_cellHeight, m_rows);
    }

    template <class Visit> void ForCells(const CPlPlanEdge* edge, Visit visit)
    {
        int left, right, top, bottom;
        CellRange(edge, left, right, top, bottom);
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                visit(m_cells[static_cast<size_t>(row) * m_columns + column]);
    }

    int m_columns = 1;
    int m_rows = 1;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_cellWidth = 1.0;
    double m_cellHeight = 1.0;
    std::vector<std::vector<size_t>> m_cells;
};

// A new run starts where the walk turns back on its edge, changes direction or meets a
// wall of other thickness.
bool StartsNewRun(const CPlPlanEdge* next, const CPlPlanEdge* previous, const CPlRoomWalls& walls)
{
    if (next == previous || next->angle != previous->angle)
        return true;
    return walls.walls[next->wallIndex].thickness != walls.walls[previous->wallIndex].thickness;
}

// A traced region's data before the stored definitions: no name, no flag, a room's
// appearances the floor's, an outline's wall band in the floor's walls colour.
void StartRegionData(CPlFloorRegion& region, const SPlRegionDefaults& defaults)
{
    region.name.Clear();
    region.definitionFlag = 0;
    if (region.isOutline) {
        region.floorAppearance.Reset();
        region.wallsAppearance.Reset();
        region.wallsAppearance.color = defaults.wallsColor;
    } else {
        region.floorAppearance = defaults.floorAppearance;
        region.wallsAppearance = defaults.wallsAppearance;
    }
}

// The vertex from which a walk keeping a room on its left starts along the edge.
const CPlPlanVertex* RoomWalkStart(const CPlPlanEdge* edge)
{
    return edge->leftFree ? edge->A : edge->B;
}

// A room walk waiting in the tracing queue: its start, then twice the edge's index plus
// 1 where the walk starts at B. The start vertex itself would order only entries of one
// edge at one position, of which at most one is ever live.
struct SWalkEntry {
    double y, x;
    size_t key;
    // Lexicographic as a tuple's comparison, a position that is no number ordering as
    // neither side, without the three-way results the tuple goes through.
    struct Later {
        bool operator()(const SWalkEntry& a, const SWalkEntry& b) const
        {
            if (a.y != b.y)
                return a.y > b.y;
            if (a.x != b.x)
                return a.x > b.x;
            return a.key > b.key;
        }
    };
};

// Positions compare exactly, as stored definitions find their rooms; -0 is 0, and a
// position that is no number matches nothing.
struct SDirectedEdgeKey {
    double x1, y1, x2, y2;
    bool IsNumber() const { return !(std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)); }
    bool operator==(const SDirectedEdgeKey& other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
    bool operator<(const SDirectedEdgeKey& other) const
    {
        return std::tie(x1, y1, x2, y2) < std::tie(other.x1, other.y1, other.x2, other.y2);
    }
};

// An item's place in its list by its address: for edges met again on a walk, and for the
// pointers between vertices, edges and regions when a plan is copied.
template <typename T> class CPlaces {
public:
    explicit CPlaces(const std::vector<T*>& items)
    {
        m_places.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            m_places.emplace_back(items[i], i);
        std::sort(m_places.begin(), m_places.end(), ByAddress);
    }

    // The item must be one of the list.
    size_t Of(const T* item) const
    {
        return std::lower_bound(m_places.begin(), m_places.end(), Place(item, 0), ByAddress)->second;
    }

private:
    using Place = std::pair<const T*, size_t>;
    static bool ByAddress(const Place& a, const Place& b) { return std::less<const T*>()(a.first, b.first); }

    std::vector<Place> m_places;
};

}  // namespace

class CPlFloorPlan::CPlPlanIndexes {
public:
    floor_plan_indexes::CVertexIndex vertices;
    floor_plan_indexes::CEdgeIndex edges;
};

CPlFloorPlan::CPlFloorPlan() = default;

CPlFloorPlan::~CPlFloorPlan()
{
    Clear();
}

void CPlFloorPlan::Clear()
{
    componentCount = 0;
    rooms.clear();
    outlines.clear();
    for (CPlPlanEdge* edge : edges)
        delete edge;
    edges.clear();
    for (CPlPlanVertex* vertex : vertices)
        delete vertex;
    vertices.clear();
    m_indexes.reset();
}

void CPlFloorPlan::Rebuild(const CPlRoomWalls& walls, const CPlFloorPlanDef& definitions,
                           const SPlRegionDefaults& defaults)
{
    Clear();
    BuildGraph(walls);
    AssignComponents();
    TraceRegions(walls, defaults);
    ApplyDefinitions(definitions);
    ApplyFloorHoles(walls);
}

void CPlFloorPlan::ReapplyRoomData(const CPlFloorPlanDef& definitions, const SPlRegionDefaults& defaults)
{
    for (CPlFloorRegion& outline : outlines)
        StartRegionData(outline, defaults);
    for (CPlFloorRegion& room : rooms)
        StartRegionData(room, defaults);
    ApplyDefinitions(definitions);
}

void CPlFloorPlan::CopyFrom(const CPlFloorPlan& other)
{
    Clear();
    const CPlaces<CPlPlanVertex> vertexPlaces(other.vertices);
    const CPlaces<CPlPlanEdge> edgePlaces(other.edges);
    vertices.reserve(other.vertices.size());
    for (const CPlPlanVertex* vertex : other.vertices)
        vertices.push_back(new CPlPlanVertex(*vertex));
    edges.reserve(other.edges.size());
    for (const CPlPlanEdge* edge : other.edges) {
        edges.push_back(new CPlPlanEdge(*edge));
        edges.back()->A = vertices[vertexPlaces.Of(edge->A)];
        edges.back()->B = vertices[vertexPlaces.Of(edge->B)];
    }
    for (CPlPlanVertex* vertex : vertices)
        for (CPlPlanEdge*& edge : vertex->edges)
            edge = edges[edgePlaces.Of(edge)];
    const auto copyRegions = [&](const std::vector<CPlFloorRegion>& from, std::vector<CPlFloorRegion>& to) {
        to = from;
        for (CPlFloorRegion& region : to)
            for (CPlPlanVertex*& vertex : region.vertices)
                vertex = vertices[vertexPlaces.Of(vertex)];
    };
    copyRegions(other.rooms, rooms);
    copyRegions(other.outlines, outlines);
    componentCount = other.componentCount;
}

void CPlFloorPlan::Swap(CPlFloorPlan& other) noexcept
{
    rooms.swap(other.rooms);
    outlines.swap(other.outlines);
    vertices.swap(other.vertices);
    edges.swap(other.edges);
    std::swap(componentCount, other.componentCount);
    m_indexes.swap(other.m_indexes);
}

void CPlFloorPlan::RecomputeOutlines(const CPlRoomWalls& walls)
{
    for (CPlFloorRegion& room : rooms)
        room.ComputeOutlines(walls);
    for (CPlFloorRegion& outline : outlines)
        outline.ComputeOutlines(walls);
    ApplyFloorHoles(walls);
}

// ---- The graph

CPlPlanVertex* CPlFloorPlan::FindVertex(double x, double y) const
{
    if (m_indexes) {
        const size_t index = m_indexes->vertices.Find(x, y);
        return index < vertices.size() ? vertices[index] : nullptr;
    }
    for (CPlPlanVertex* vertex : vertices)
        if (std::fabs(vertex->x - x) < kTolerance && std::fabs(vertex->y - y) < kTolerance)
            return vertex;
    return nullptr;
}

CPlPlanVertex* CPlFloorPlan::FindOrAddVertex(double x, double y)
{
    if (CPlPlanVertex* found = FindVertex(x, y))
        return found;
    vertices.push_back(new CPlPlanVertex(x, y));
    if (m_indexes)
        m_indexes->vertices.Add(vertices.back(), vertices.size() - 1);
    return vertices.back();
}

CPlPlanEdge* CPlFloorPlan::FindEdge(const CPlPlanVertex* a, const CPlPlanVertex* b) const
{
    if (m_indexes)
        return m_indexes->edges.Find(a, b);
    for (CPlPlanEdge* edge : edges)
        if ((edge->A == a && edge->B == b) || (edge->A == b && edge->B == a))
            return edge;
    return nullptr;
}

CPlPlanEdge* CPlFloorPlan::AppendEdge(CPlPlanVertex* a, CPlPlanVertex* b, double angle, int32_t wallIndex)
{
    edges.push_back(new CPlPlanEdge(a, b, angle, wallIndex));
    if (m_indexes)
        m_indexes->edges.Add(edges.back(), edges.size() - 1);
    return edges.back();
}

void CPlFloorPlan::BuildGraph(const CPlRoomWalls& walls)
{
    // The indexes answer exactly what the list scans would. They live only while the
    // graph is built: afterwards vertices may be moved in place.
    m_indexes = std::make_unique<CPlPlanIndexes>();
    for (size_t i = 0; i < vertices.size(); ++i)
        m_indexes->vertices.Add(vertices[i], i);
    for (size_t i = 0; i < edges.size(); ++i)
        m_indexes->edges.Add(edges[i], i);
    const int32_t count = std::min<int32_t>(walls.wallCount, static_cast<int32_t>(walls.walls.size()));
    // At most one edge per wall; reserving spares the edge index its rehashing.
    m_indexes->edges.Reserve(edges.size() + static_cast<size_t>(std::max<int32_t>(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const CPlWall& wall = walls.walls[i];
        if (!(wall.length > 0))
            continue;
        CPlPlanVertex* a = FindOrAddVertex(wall.start.x, wall.start.y);
        CPlPlanVertex* b = FindOrAddVertex(wall.end.x, wall.end.y);
        if (a == b || FindEdge(a, b))
            continue;
        AppendEdge(a, b, wall.angle, i);
    }
    SplitCrossings(vertices, edges);
    m_indexes.reset();
    for (CPlPlanEdge* edge : edges) {
        edge->A->InsertEdge(edge, edge->angle);
        edge->B->InsertEdge(edge, edge->angle + 180);
    }
}

void CPlFloorPlan::SplitCrossings(TPlanVerts& verts, std::vector<CPlPlanEdge*>& edgeList)
{
    (void)verts;  // vertices are made through FindOrAddVertex, which keeps its index
    CEdgeGrid grid(edgeList);
    for (size_t i = 0; i < edgeList.size(); ++i)
        grid.Add(edgeList[i], i);

    // Every pair i < j that the grid cannot rule out is tested in the order of a plain
    // double loop, pieces appended on the way included, so the results are the same.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < edgeList.size(); ++i) {
        CPlPlanEdge* e = edgeList[i];
        const CPlDPoint p1 = e->A->Position();
        CPlDPoint p2 = e->B->Position();
        grid.Candidates(e, i, candidates);
        for (size_t c = 0; c < candidates.size(); ++c) {
            CPlPlanEdge* f = edgeList[candidates[c]];
            const CPlDPoint q1 = f->A->Position();
            const CPlDPoint q2 = f->B->Position();
            double t = 0.0, u = 0.0;
            if (!DSegmentIntersect(p1, p2, q1, q2, t, u))
                continue;
            if (!(t > -kTolerance && t < 1 + kTolerance && u > -kTolerance && u < 1 + kTolerance))
                continue;
            CPlDPoint k(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
            RoundToCentInPlace(k.x);
            RoundToCentInPlace(k.y);

            const size_t before = edgeList.size();
            if (DPointDiffers(k, p1) && DPointDiffers(k, p2)) {
                CPlPlanVertex* m = FindOrAddVertex(k.x, k.y);
                if (m != e->A && m != e->B && !FindEdge(m, e->B)) {
                    AppendEdge(m, e->B, e->angle, e->wallIndex);
                    e->B = m;
                    if (m_indexes)
                        m_indexes->edges.Add(e, i);
                    p2 = m->Position();
                }
            }
            if (DPointDiffers(k, q1) && DPointDiffers(k, q2)) {
                CPlPlanVertex* m = FindOrAddVertex(k.x, k.y);
                if (m != f->A && m != f->B && !FindEdge(m, f->B)) {
                    AppendEdge(m, f->B, f->angle, f->wallIndex);
                    f->B = m;
                    if (m_indexes)
                        m_indexes->edges.Add(f, candidates[c]);
                }
            }
            // New pieces lie on already filed edges: they are filed too, and the ones
            // near e are still to be tested against it.
            for (size_t n = before; n < edgeList.size(); ++n) {
                grid.Add(edgeList[n], n);
                if (grid.Overlaps(e, edgeList[n]))
                    candidates.push_back(n);
            }
        }
    }
}

void CPlFloorPlan::AssignComponents()
{
    int32_t counter = 0;
    std::vector<CPlPlanVertex*> stack;
    for (CPlPlanVertex* root : vertices) {
        if (root->component != -1)
            continue;
        root->component = counter;
        stack.push_back(root);
        while (!stack.empty()) {
            CPlPlanVertex* vertex = stack.back();
            stack.pop_back();
            for (CPlPlanEdge* edge : vertex->edges) {
                for (CPlPlanVertex* end : {edge->A, edge->B}) {
                    if (end->component == -1) {
                        end->component = counter;
                        stack.push_back(end);
                    }
                }
            }
        }
        ++counter;
    }
    componentCount = counter;
}

// ---- Tracing

bool CPlFloorPlan::WalkFace(CPlFloorRegion& region, CPlPlanVertex* start, CPlPlanEdge* first, bool faceOnRight,
                            const CPlRoomWalls& walls, int& count, std::vector<CPlPlanEdge*>* walked)
{
    if (walked)
        walked->assign(1, first);
    region.vertices.assign(1, start);
    region.wallIndices.assign(1, first->wallIndex);
    region.runNumbers.assign(1, 0);
    CPlPlanVertex* m = first->MarkSideUsed(start, faceOnRight);
    CPlPlanEdge* current = first;
    count = 1;
    // Outlines turn forwards (face on the right), rooms backwards (face on the left).
    const bool backwards = !faceOnRight;
    for (;;) {
        // The face is closed where the walk, back at its start, would go on along its
        // first edge; passing the start on the way (a wall hanging from it, a second
        // loop touching it) goes on round the rest of the face.
        if (m == start && m->NeighbourAround(current, backwards) == first)
            return true;
        CPlPlanEdge* next = m->NextEdgeAround(current, backwards);
        if (!next)
            return false;
        region.vertices.push_back(m);
        region.wallIndices.push_back(next->wallIndex);
        region.runNumbers.push_back(region.runNumbers.back() + (StartsNewRun(next, current, walls) ? 1 : 0));
        m = next->MarkSideUsed(m, faceOnRight);
        if (walked)
            walked->push_back(next);
        current = next;
        ++count;
    }
}

void CPlFloorPlan::TraceRegions(const CPlRoomWalls& walls, const SPlRegionDefaults& defaults)
{
    CPlFloorRegion region;

    // Pass 1: one outline per component, from its lowest vertex (then leftmost, then
    // first) along its edge closest to +x, with the outside on the right.
    std::vector<CPlPlanVertex*> lowest(static_cast<size_t>(std::max(componentCount, 0)), nullptr);
    for (CPlPlanVertex* vertex : vertices) {
        if (vertex->component < 0 || vertex->component >= componentCount)
            continue;
        CPlPlanVertex*& best = lowest[vertex->component];
        if (!best || vertex->y < best->y || (vertex->y == best->y && vertex->x < best->x))
            best = vertex;
    }
    region.isOutline = true;
    StartRegionData(region, defaults);
    for (CPlPlanVertex* start : lowest) {
        if (!start || start->edgeCount == 0)
            continue;
        int count = 0;
        WalkFace(region, start, start->edges.front(), true, walls, count);
        if (count > 2) {
            region.ComputeOutlines(walls);
            outlines.push_back(region);
        }
    }

    // Pass 2: the free sides left, each walk from the lowest start vertex there is (then
    // leftmost, then first edge), with the room on the left. A plane graph has
    // edges - vertices + components bounded faces (Euler), the most rooms there can be:
    // room by room growth moved every room walked so far once more at each step, a tenth
    // of the build on a floor of 100,000 rooms.
    const auto faces =
        static_cast<std::ptrdiff_t>(edges.size()) - static_cast<std::ptrdiff_t>(vertices.size()) + componentCount;
    rooms.reserve(rooms.size() + static_cast<size_t>(std::max<std::ptrdiff_t>(faces, 0)));
    region.isOutline = false;
    StartRegionData(region, defaults);
    const auto entryOf = [&](size_t index) {
        const CPlPlanEdge* edge = edges[index];
        const CPlPlanVertex* from = RoomWalkStart(edge);
        return SWalkEntry{from->y, from->x, 2 * index + (from == edge->A ? 0 : 1)};
    };
    std::vector<SWalkEntry> firstOffers;
    firstOffers.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i]->leftFree || edges[i]->rightFree)
            firstOffers.push_back(entryOf(i));
    std::priority_queue<SWalkEntry, std::vector<SWalkEntry>, SWalkEntry::Later> queue(SWalkEntry::Later(),
                                                                                      std::move(firstOffers));
    const CPlaces<CPlPlanEdge> places(edges);
    std::vector<CPlPlanEdge*> walked;
    while (!queue.empty()) {
        const size_t key = queue.top().key;
        queue.pop();
        const size_t index = key / 2;
        CPlPlanEdge* edge = edges[index];
        const CPlPlanVertex* from = key % 2 == 0 ? edge->A : edge->B;
        // An entry is stale once its side was consumed; the edge's other side, if free,
        // has an entry of its own.
        if (!(edge->leftFree || edge->rightFree) || RoomWalkStart(edge) != from)
            continue;
        CPlPlanVertex* start = const_cast<CPlPlanVertex*>(from);
        int count = 0;
        WalkFace(region, start, edge, false, walls, count, &walked);
        CPlDPolygon scratch;
        scratch.Points.reserve(region.vertices.size());
        for (const CPlPlanVertex* vertex : region.vertices)
            scratch.Points.push_back(vertex->Position());
        bool negative = false;
        // The outer side of a group that pass 1 did not walk runs the other way round:
        // a face of no positive area is no room.
        if (count > 2 && scratch.Area(&negative) > 0.00001 && !negative) {
            region.ComputeOutlines(walls);
            // Moved rather than copied: a floor of 100,000 rooms copied each room's lists
            // and polygons once more. The next walk starts from a fresh room.
            rooms.push_back(std::move(region));
            region = CPlFloorRegion();
            StartRegionData(region, defaults);
        }
        // An edge walked may now start a walk from its other end. One whose left side is
        // still free has its entry from A waiting since the first offers: only the
        // edges now starting from B need one, half of the queue's work on a floor of
        // 100,000 rooms.
        for (const CPlPlanEdge* e : walked)
            if (!e->leftFree && e->rightFree)
                queue.push(entryOf(places.Of(e)));
    }
}

// ---- Room data

void CPlFloorPlan::ApplyDefinitions(const CPlFloorPlanDef& definitions)
{
    if (definitions.Items.empty() || rooms.empty())
        return;
    // Each directed edge of every room with its room, sorted by edge and then by room: the
    // first entry of an edge is the room that a scan of the rooms in order would stop at.
    // A sorted list rather than a hash map: a plan of 100,000 rooms files 400,000 edges
    // on every rebuild.
    using SEntry = std::pair<SDirectedEdgeKey, size_t>;
    std::vector<SEntry> firstRoom;
    size_t sides = 0;
    for (const CPlFloorRegion& room : rooms)
        sides += room.vertices.size();
    firstRoom.reserve(sides);
    for (size_t r = 0; r < rooms.size(); ++r) {
        const std::vector<CPlPlanVertex*>& cycle = rooms[r].vertices;
        for (size_t i = 0; i < cycle.size(); ++i) {
            const CPlPlanVertex* a = cycle[i];
            const CPlPlanVertex* b = cycle[(i + 1) % cycle.size()];
            const SDirectedEdgeKey key{a->x, a->y, b->x, b->y};
            if (key.IsNumber())
                firstRoom.emplace_back(key, r);
        }
    }
    std::sort(firstRoom.begin(), firstRoom.end());
    for (const CPlFloorPlanDef::CFloorPlanItem& item : definitions.Items) {
        const SDirectedEdgeKey key{item.P1.x, item.P1.y, item.P2.x, item.P2.y};
        const auto found = std::lower_bound(firstRoom.begin(), firstRoom.end(), SEntry(key, 0));
        if (found != firstRoom.end() && found->first == key)
            rooms[found->second].ApplyDefinition(item);
    }
}

CPlFloorPlanDef CPlFloorPlan::ExportDefinitions() const
{
    CPlFloorPlanDef definitions;
    for (const CPlFloorRegion& room : rooms) {
        CPlFloorPlanDef::CFloorPlanItem item;
        if (room.ExportDefinition(item))
            definitions.Items.push_back(std::move(item));
    }
    return definitions;
}

void CPlFloorPlan::ApplyFloorHoles(const CPlRoomWalls& walls)
{
    if (walls.holes.empty())
        return;
    std::vector<CPlDPolygon> openings(walls.holes.size());
    for (size_t i = 0; i < walls.holes.size(); ++i) {
        CPlHoleInFloor hole = walls.holes[i];
        hole.GetOutlinePolygon(openings[i]);
    }
    for (CPlFloorRegion& room : rooms)
        room.SubtractFloorOpenings(openings);
    for (CPlFloorRegion& outline : outlines)
        outline.SubtractFloorOpenings(openings);
}

// ---- Queries

int32_t CPlFloorPlan::FindRoomAt(const CPlDPoint& point) const
{
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].Contains(point))
            return static_cast<int32_t>(i);
    return -1;
}

double CPlFloorPlan::RoomsArea() const
{
    double area = 0.0;
    for (const CPlFloorRegion& room : rooms)
        area += room.outline.Area();
    return area;
}

double CPlFloorPlan::OutlinesArea() const
{
    double area = 0.0;
    for (const CPlFloorRegion& outline : outlines)
        area += outline.wallFacePolygon.Area();
    return area;
}

bool CPlFloorPlan::HasTexturedFloor() const
{
    return std::any_of(rooms.begin(), rooms.end(), [](const CPlFloorRegion& room) {
        return room.floorAppearance.tiles != 0 || !room.floorAppearance.texture.IsEmpty();
    });
}

bool CPlFloorPlan::FindRoomSideAlongWall(int32_t wallIndex, const CPlDPoint& reference, CPlDPoint* end1,
                                         CPlDPoint* end2) const
{
    double best = -1.0;
    for (const CPlFloorRegion& room : rooms) {
        const auto found = std::find(room.wallIndices.begin(), room.wallIndices.end(), wallIndex);
        const size_t n = room.wallIndices.size();
        if (found == room.wallIndices.end() || room.outline.Points.size() < n)
            continue;
        const size_t k = static_cast<size_t>(found - room.wallIndices.begin());
        const CPlDPoint& a = room.outline.Points[k];
        const CPlDPoint& b = room.outline.Points[(k + 1) % n];
        const double length = DPointDistanceSq(a, b);
        if (best >= 0 && best <= length)
            continue;
        best = length;
        if (end1 && end2) {
            const bool aNearer = DPointDistanceSq(a, reference) < DPointDistanceSq(b, reference);
            *end1 = aNearer ? a : b;
            *end2 = aNearer ? b : a;
        }
    }
    return best > 0;
}

namespace {

bool CommonAppearance(const std::vector<CPlFloorRegion>& rooms, CPlAppearance CPlFloorRegion::*member,
                      CPlAppearance& appearance)
{
    if (rooms.empty())
        return false;
    const CPlAppearance& first = rooms.front().*member;
    for (const CPlFloorRegion& room : rooms)
        if (!(room.*member).IsEqual(first))
            return false;
    appearance = first;
    return true;
}

}  // namespace

bool CPlFloorPlan::GetCommonFloorAppearance(CPlAppearance& appearance) const
{
    return CommonAppearance(rooms, &CPlFloorRegion::floorAppearance, appearance);
}

bool CPlFloorPlan::GetCommonWallAppearance(CPlAppearance& appearance) const
{
    return CommonAppearance(rooms, &CPlFloorRegion::wallsAppearance, appearance);
}

void CPlFloorPlan::ReplaceFloorAppearance(const CPlAppearance& newAppearance, const CPlAppearance& oldAppearance)
{
    for (CPlFloorRegion& room : rooms)
        if (room.floorAppearance.IsEqual(oldAppearance))
            room.floorAppearance = newAppearance;
}

void CPlFloorPlan::ReplaceWallAppearance(CPlRoomWalls& walls, const CPlAppearance& newAppearance,
                                         const CPlAppearance& oldAppearance)
{
    for (CPlFloorRegion& room : rooms) {
        if (!room.wallsAppearance.IsEqual(oldAppearance))
            continue;
        room.wallsAppearance = newAppearance;
        int32_t index = -1;  // added to the floor's list once a face needs it
        // The face of each edge's wall that looks into the room: the left one where the
        // edge runs the wall's way.
        const size_t n = std::min(room.vertices.size(), room.wallIndices.size());
        for (size_t k = 0; k < n; ++k) {
            const int32_t w = room.wallIndices[k];
            if (w < 0 || w >= walls.wallCount)
                continue;
            CPlWall& wall = walls.walls[w];
            const CPlPlanVertex* from = room.vertices[k];
            const bool alongWall = from->x == wall.start.x && from->y == wall.start.y;
            int32_t& face = alongWall ? wall.leftAppearance : wall.rightAppearance;
            if (face >= 0 && face < static_cast<int32_t>(walls.appearances.size())
                && walls.appearances[face].IsEqual(oldAppearance)) {
                if (index < 0)
                    index = walls.FindOrAddAppearance(room.wallsAppearance);
                face = index;
            }
        }
    }
}

void CPlFloorPlan::Paint(CPlDC& dc, double shiftX, double shiftY, int pixelX, int pixelY, double zoom,
                         bool withOutlines)
{
    if (withOutlines)
        for (CPlFloorRegion& outline : outlines)
            outline.Paint(dc, shiftX, shiftY, pixelX, pixelY, zoom);
    for (CPlFloorRegion& room : rooms)
        room.Paint(dc, shiftX, shiftY, pixelX, pixelY, zoom);
}
