#include <algorithm>
#include <vector>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/wall_dimension_lines.h"
#include "objects/part_types.h"

namespace {

// The AppTag bit of the two temporary lines.
constexpr int32_t kDistanceLineTag = 2;

bool IsDistanceLine(const CPlPart& part)
{
    return part.Present && part.Type == EPlPartType::MeasLine && (part.AppTag & kDistanceLineTag) != 0;
}

bool IsEmpty(const SPlWallOpening& o)
{
    return !(o.start < o.end) || !(o.bottom < o.top);
}

}  // namespace

void CPlAppCore::UpdateWallDistanceLines(CPlIntRect* dirty)
{
    CPlFloor& floor = CurrentFloor();
    if (SelectionCount() != 1 || m_heldPart < 0 || m_heldPart >= static_cast<int>(floor.Parts.size()))
        return;
    if (!floor.Parts[m_heldPart].SnapToWall || floor.Parts[m_heldPart].WallLink == -1)
        return;
    const int32_t wall = floor.Parts[m_heldPart].WallLink & 0xFFFF;
    const auto& walls = floor.RoomWalls.walls;
    if (wall >= static_cast<int32_t>(walls.size()))
        return;
    const SPlWallOpening opening = floor.Parts[m_heldPart].GetWallOpening(floor.RoomWalls, wall, true);
    if (IsEmpty(opening))
        return;
    if (!HasWallDistanceLines()) {
        for (int32_t& line : m_wallDistanceLines)
            line = AddWallDimensionLine(floor, u"~", wall, kDistanceLineTag, m_project.BaseZoom);
    } else {
        m_wallDistanceLines[0] = m_wallDistanceLines[1] = -1;
        int found = 0;
        for (size_t i = 0; i < floor.Parts.size() && found < 2; ++i) {
            if (IsDistanceLine(floor.Parts[i]))
                m_wallDistanceLines[found++] = static_cast<int32_t>(i);
        }
    }

    // The boundaries along the wall: the ends of the objects in it and of its straight run.
    std::vector<double> bounds;
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || !part.SnapToWall || part.Type == EPlPartType::MeasLine)
            continue;
        const SPlWallOpening o = part.GetWallOpening(floor.RoomWalls, wall, false);
        if (IsEmpty(o))
            continue;
        bounds.push_back(o.start);
        bounds.push_back(o.end);
    }
    const CPlWall& own = walls[wall];
    double tmin = 0;
    double tmax = 1;
    for (size_t k = 0; k < walls.size(); ++k) {
        if (static_cast<int32_t>(k) == wall || walls[k].runKey != own.runKey)
            continue;
        double t = 0;
        ProjectPointOnLine(own.start, own.end, walls[k].start.x, walls[k].start.y, &t);
        tmin = std::min(tmin, t);
        ProjectPointOnLine(own.start, own.end, walls[k].end.x, walls[k].end.y, &t);
        tmax = std::max(tmax, t);
    }
    bounds.push_back(tmin * own.length);
    bounds.push_back(tmax * own.length);
    std::sort(bounds.begin(), bounds.end());
    const int count = static_cast<int>(bounds.size());

    // Lays the line along the wall, then cuts it to the stretch from..from + length.
    auto place = [&](int32_t index, bool shown, double from, double length) {
        if (index < 0 || index >= static_cast<int32_t>(floor.Parts.size()))
            return;
        CPlPart& line = floor.Parts[index];
        AddPartScreenRect(dirty, line, false);
        line.WallLink = wall;
        UpdateWallDimensionLine(line, floor, m_floorPlan.get(), 1, false);
        if (shown) {
            line.Height = length;
            CPlDPoint shift(0, from);
            DPointRotate(shift, line.Rotation);
            line.PosX += shift.x;
            line.PosY += shift.y;
            m_project.RoundPoint(line.PosX, line.PosY, 4);
            m_project.RoundValue(line.Width, 2);
            m_project.RoundValue(line.Height, 2);
        } else {
            line.Height = 0;
        }
        line.InvalidateCache();
        AddPartScreenRect(dirty, line, false);
    };
    int i = static_cast<int>(std::find_if(bounds.begin(), bounds.end(), [&](double p) { return p >= opening.start; })
                             - bounds.begin());
    const bool firstShown = i > 0 && i < count;
    place(m_wallDistanceLines[0], firstShown, firstShown ? bounds[i - 1] : 0,
          firstShown ? bounds[i] - bounds[i - 1] : 0);
    while (i < count - 1 && bounds[i] < opening.end)
        ++i;
    const bool secondShown = i < count - 1;
    place(m_wallDistanceLines[1], secondShown, secondShown ? bounds[i] : 0,
          secondShown ? bounds[i + 1] - bounds[i] : 0);
}

void CPlAppCore::RemoveWallDistanceLines()
{
    if (!HasWallDistanceLines())
        return;
    for (CPlPart& part : CurrentFloor().Parts) {
        if (IsDistanceLine(part))
            part.Present = false;
    }
    m_wallDistanceLines[0] = m_wallDistanceLines[1] = -1;
}
