#include "project/built_floor_plan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "project/floor.h"

namespace {

// Bit for bit: a join's "none" (NaN) equals itself, and -0 is not taken for 0.
bool Same(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The position only: the window point is the painter's cache.
bool Same(const CPlDPoint& a, const CPlDPoint& b)
{
    return Same(a.x, b.x) && Same(a.y, b.y);
}

bool Same(bool a, bool b)
{
    return a == b;
}

template <typename T, size_t N> bool Same(const std::array<T, N>& a, const std::array<T, N>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const T& x, const T& y) { return Same(x, y); });
}

// Everything of a wall but its face appearances and run key, which the plan does not read
// and which the wall sides' assignment and the relinking change after a build.
bool SameWall(const CPlWall& a, const CPlWall& b)
{
    // A field added to the wall must be weighed here: compared, or left out with the reason.
    static_assert(sizeof(CPlWall) == 496);
    return Same(a.start, b.start) && Same(a.end, b.end) && a.alignment == b.alignment && Same(a.thickness, b.thickness)
        && Same(a.startHeight, b.startHeight) && Same(a.endHeight, b.endHeight) && a.lineStyle == b.lineStyle
        && a.fillStyle == b.fillStyle && Same(a.corners, b.corners) && Same(a.angle, b.angle) && Same(a.dirX, b.dirX)
        && Same(a.dirXPerLength, b.dirXPerLength) && Same(a.dirY, b.dirY) && Same(a.dirYPerLength, b.dirYPerLength)
        && Same(a.length, b.length) && Same(a.joinLimit, b.joinLimit) && Same(a.joinLimitFixed, b.joinLimitFixed)
        && Same(a.joinCut, b.joinCut) && Same(a.joinCutAngle, b.joinCutAngle) && Same(a.outline, b.outline);
}

// What the plan's graph and its rooms' walks read of a wall: where it runs. Its thickness
// shapes only the rooms' outlines, and where it differs from the next wall's, a new run.
bool SameCentreLine(const CPlWall& a, const CPlWall& b)
{
    return Same(a.start, b.start) && Same(a.end, b.end) && Same(a.length, b.length) && Same(a.angle, b.angle);
}

// Every wall as thick as the first, bit for bit, and that a number: no two walls then
// start a new run by their thickness.
bool OneThickness(const std::vector<CPlWall>& walls)
{
    return walls.empty()
        || (!std::isnan(walls.front().thickness) && std::all_of(walls.begin(), walls.end(), [&](const CPlWall& wall) {
               return Same(wall.thickness, walls.front().thickness);
           }));
}

// The shape of an opening; its screen corners are the painter's cache.
bool SameHole(const CPlHoleInFloor& a, const CPlHoleInFloor& b)
{
    static_assert(sizeof(CPlHoleInFloor) == 264);
    const std::vector<CPlDPoint>& pa = a.polygon.Points;
    const std::vector<CPlDPoint>& pb = b.polygon.Points;
    return a.kind == b.kind && Same(a.position, b.position) && Same(a.width, b.width) && Same(a.depth, b.depth)
        && Same(a.angle, b.angle) && a.polygon.Flags == b.polygon.Flags
        && a.polygon.Orientation == b.polygon.Orientation
        && std::equal(pa.begin(), pa.end(), pb.begin(), pb.end(),
                      [](const CPlDPoint& x, const CPlDPoint& y) { return Same(x, y); });
}

}  // namespace

void CPlBuiltFloorPlan::Offer(const CPlFloor& floor, const CPlFloorPlan& plan)
{
    Release();
    Note(floor);
    m_offered = &plan;
}

CPlFloorPlan& CPlBuiltFloorPlan::Build(const CPlFloor& floor)
{
    const bool held = m_built || m_offered != nullptr;
    if (held && Noted(floor)) {
        if (!m_built)
            m_plan.CopyFrom(*m_offered);
        m_plan.ReapplyRoomData(floor.FloorPlanDef, floor.RegionDefaults());
    } else if (held && Retraceable(floor)) {
        // A new thickness for all walls (as typed into the project's dialog) keeps the
        // graph and the rooms' walks: only the outlines follow the walls.
        if (!m_built)
            m_plan.CopyFrom(*m_offered);
        m_plan.RecomputeOutlines(floor.RoomWalls);
        m_plan.ReapplyRoomData(floor.FloorPlanDef, floor.RegionDefaults());
        Note(floor);
    } else {
        floor.RebuildPlan(m_plan);
        Note(floor);
    }
    m_offered = nullptr;
    m_built = true;
    return m_plan;
}

void CPlBuiltFloorPlan::Note(const CPlFloor& floor)
{
    const CPlRoomWalls& walls = floor.RoomWalls;
    m_walls.assign(walls.walls.begin(), walls.walls.end());
    m_holes = walls.holes;
    m_noted = true;
}

bool CPlBuiltFloorPlan::Noted(const CPlFloor& floor) const
{
    const CPlRoomWalls& walls = floor.RoomWalls;
    return m_noted && walls.wallCount == static_cast<int32_t>(walls.walls.size())
        && std::equal(walls.walls.begin(), walls.walls.end(), m_walls.begin(), m_walls.end(), SameWall)
        && std::equal(walls.holes.begin(), walls.holes.end(), m_holes.begin(), m_holes.end(), SameHole);
}

bool CPlBuiltFloorPlan::Retraceable(const CPlFloor& floor) const
{
    const CPlRoomWalls& walls = floor.RoomWalls;
    return m_noted && walls.wallCount == static_cast<int32_t>(walls.walls.size())
        && std::equal(walls.walls.begin(), walls.walls.end(), m_walls.begin(), m_walls.end(), SameCentreLine)
        && OneThickness(walls.walls) && OneThickness(m_walls);
}

bool CPlBuiltFloorPlan::HandOver(const CPlFloor& floor, CPlFloorPlan& target)
{
    if (!m_built || !Noted(floor))
        return false;
    m_plan.ReapplyRoomData(floor.FloorPlanDef, floor.RegionDefaults());
    target.Swap(m_plan);
    m_built = false;
    m_noted = false;
    return true;
}

void CPlBuiltFloorPlan::Release()
{
    m_plan.Clear();
    std::vector<CPlWall>().swap(m_walls);
    m_holes.clear();
    m_noted = false;
    m_offered = nullptr;
    m_built = false;
}
