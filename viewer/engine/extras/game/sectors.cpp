#include "viewer/engine/extras/game/sectors.h"

#include <algorithm>

bool TSector::IsPointInside(const TVector3Single& point) const
{
    return std::any_of(Boxes.begin(), Boxes.end(), [&](const TBox3D& box) { return box.PointInside(point); });
}

TSector* TSectorList::SectorWithPoint(const TVector3Single& point) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->IsPointInside(point))
            return Items(i);
    return nullptr;
}

namespace {

class TWaySearch {
public:
    TWaySearch(TSector* end, TWaypointList& waypoints) : m_end(end), m_waypoints(waypoints) { }

    // The list is sized when the end is reached; each level writes its
    // waypoint on the way back, so entry 0 is the one leaving the start.
    bool Visit(TSector* sector, std::int32_t depth)
    {
        if (std::find(m_visited.begin(), m_visited.end(), sector) != m_visited.end())
            return false;
        m_visited.push_back(sector);
        if (sector == m_end) {
            for (std::int32_t i = 0; i < depth; ++i)
                m_waypoints.Add(nullptr);
            return true;
        }
        for (std::int32_t i = 0; i < sector->Waypoints.Count(); ++i) {
            TWaypoint* waypoint = sector->Waypoints.Items(i);
            for (std::int32_t j = 0; j < waypoint->Sectors.Count(); ++j)
                if (Visit(waypoint->Sectors.Items(j), depth + 1)) {
                    m_waypoints.Slot(depth) = waypoint;
                    return true;
                }
        }
        return false;
    }

private:
    TSector* m_end;
    TWaypointList& m_waypoints;
    std::vector<TSector*> m_visited;
};

}  // namespace

bool TSectorList::FindWay(TSector* sectorBegin, TSector* sectorEnd, TWaypointList& waypoints)
{
    waypoints.Clear();
    if (!sectorBegin || !sectorEnd || sectorBegin == sectorEnd)
        return false;
    return TWaySearch(sectorEnd, waypoints).Visit(sectorBegin, 0);
}
