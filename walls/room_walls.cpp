#include "walls/room_walls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

bool KeyStartsWith(const CPlStringA& key, const char* prefix, size_t minimumLength)
{
    return key.size() >= minimumLength && key.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Sizes of the floor-wide fill style statistics: the styles the plan can hatch.
constexpr int kFillStyleCount = 20;

}  // namespace

void CPlRoomWalls::Save(CPlIniWriter& writer, const CPlStringA& sectionName)
{
    writer.WriteSection(sectionName);
    writer.WriteInt("Count", wallCount);
    CPlStringA key;
    for (int32_t i = 0; i < wallCount; ++i) {
        key.Format("Wall%02d", i);
        writer.WriteString(key.CStr(), CPlStringW(walls[i].ToText()));
    }
    for (size_t i = 0; i < holes.size(); ++i) {
        key.Format("Hole%02u", static_cast<unsigned>(i));
        writer.WriteString(key.CStr(), holes[i].ToText());
    }
    for (size_t i = 0; i < appearances.size(); ++i) {
        key.Format("Appear%02u", static_cast<unsigned>(i));
        writer.WriteString(key.CStr(), appearances[i].ToText(&writer));
    }
}

void CPlRoomWalls::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key == "Count") {
        // The walls that follow replace the floor's, the default rectangle included; the
        // value is no size to trust.
        isDefaultRoom = false;
        walls.clear();
        wallCount = 0;
    } else if (KeyStartsWith(key, "Wall", 5)) {
        CPlWall wall;
        wall.Init();
        wall.thickness = defaultWallThickness;
        wall.startHeight = defaultWallHeight;
        wall.endHeight = defaultWallHeight;
        wall.FromText(value);
        if (DPointEquals(wall.start, wall.end))
            return;
        walls.push_back(wall);
        wallCount = static_cast<int32_t>(walls.size());
    } else if (KeyStartsWith(key, "Hole", 5)) {
        CPlHoleInFloor hole;
        hole.FromText(value);
        if (hole.polygon.Count() < 3 && (hole.width <= 0 || hole.depth <= 0))
            return;
        holes.push_back(std::move(hole));
    } else if (KeyStartsWith(key, "Appear", 7)) {
        CPlAppearance appearance;
        appearance.FromText(value, &reader);
        appearances.push_back(std::move(appearance));
    }
}

CPlWall& CPlRoomWalls::AppendWall(int32_t* index)
{
    walls.emplace_back();
    walls.back().Init();
    wallCount = static_cast<int32_t>(walls.size());
    if (index)
        *index = wallCount - 1;
    return walls.back();
}

void CPlRoomWalls::RemoveWall(int32_t index)
{
    if (index < 0 || index >= wallCount)
        return;
    walls.erase(walls.begin() + index);
    wallCount = static_cast<int32_t>(walls.size());
}

void CPlRoomWalls::MakeRectangle(double width, double depth, double thickness, double height)
{
    walls.clear();
    wallCount = 0;
    AppendWall().Set(0, 0, width, 0, kPlWallBodyRight, thickness, height, height);
    AppendWall().Set(0, 0, 0, depth, kPlWallBodyLeft, thickness, height, height);
    AppendWall().Set(0, depth, width, depth, kPlWallBodyLeft, thickness, height, height);
    AppendWall().Set(width, 0, width, depth, kPlWallBodyRight, thickness, height, height);
    isDefaultRoom = true;
}

void CPlRoomWalls::UpdateJoins()
{
    UpdateWallJoins(walls, wallCount);
}

void CPlRoomWalls::SetAllThickness(double value)
{
    for (int32_t i = 0; i < wallCount; ++i) {
        walls[i].thickness = value;
        walls[i].UpdateDirection();
    }
}

void CPlRoomWalls::SetAllHeights(double value)
{
    for (int32_t i = 0; i < wallCount; ++i) {
        walls[i].startHeight = value;
        walls[i].endHeight = value;
    }
}

void CPlRoomWalls::ReplaceFillStyle(int32_t oldStyle, int32_t newStyle)
{
    for (int32_t i = 0; i < wallCount; ++i)
        if (walls[i].fillStyle == oldStyle)
            walls[i].fillStyle = newStyle;
}

int32_t CPlRoomWalls::FindNearestWall(double x, double y, double* t, double angle) const
{
    int32_t best = -1;
    double bestDistance = 0.0;
    double bestT = 0.0;
    for (int32_t i = 0; i < wallCount; ++i) {
        double wallT = 0.0;
        const double distance = walls[i].DistanceTo(x, y, wallT);
        if (best < 0 || distance < bestDistance
            || (distance == bestDistance && std::fabs(angle - walls[i].angle) < 0.001)) {
            best = i;
            bestDistance = distance;
            bestT = wallT;
        }
    }
    if (t && best >= 0)
        *t = bestT;
    return best;
}

int32_t CPlRoomWalls::FindNearestWallWithHint(double x, double y, double* t, double angle, double x2, double y2) const
{
    int32_t best = -1;
    double bestDistance = 0.0;
    double bestT = 0.0;
    double bestAngle = 0.0;
    double bestHintDistance = 0.0;
    for (int32_t i = 0; i < wallCount; ++i) {
        const CPlWall& wall = walls[i];
        if (DPointEquals(wall.start, wall.end))
            continue;
        double wallT = 0.0;
        double distance = wall.DistanceTo(x, y, wallT);
        double hintT = 0.0;
        const double hintDistance = wall.DistanceTo(x2, y2, hintT);
        // A parallel wall at the same distance that lies farther from the hint loses by
        // a hundredth of a unit.
        if (best >= 0 && distance == bestDistance && std::fabs(bestAngle - wall.angle) < 1e-7
            && hintDistance > bestHintDistance)
            distance += 100;
        if (best < 0 || distance < bestDistance || (distance == bestDistance && std::fabs(angle - wall.angle) < 1e-7)) {
            best = i;
            bestDistance = distance;
            bestT = wallT;
            bestAngle = wall.angle;
            bestHintDistance = hintDistance;
        }
    }
    if (t && best >= 0)
        *t = bestT;
    return best;
}

int32_t CPlRoomWalls::FindWallAt(double x, double y, double zoom) const
{
    for (int32_t i = 0; i < wallCount; ++i)
        if (walls[i].OutlineContains(x, y, zoom))
            return i;
    return -1;
}

int32_t CPlRoomWalls::FindHoleAt(double x, double y, double zoom) const
{
    for (size_t i = 0; i < holes.size(); ++i)
        if (holes[i].Contains(x, y, zoom))
            return static_cast<int32_t>(i);
    return -1;
}

bool CPlRoomWalls::GetBounds(CPlDRect* rect) const
{
    if (!rect || wallCount <= 0)
        return false;
    CPlDRect bounds(16777215, 16777215, -16777215, -16777215);
    for (int32_t i = 0; i < wallCount; ++i) {
        for (const CPlDPoint* p : {&walls[i].start, &walls[i].end}) {
            bounds.left = std::min(bounds.left, p->x);
            bounds.top = std::min(bounds.top, p->y);
            bounds.right = std::max(bounds.right, p->x);
            bounds.bottom = std::max(bounds.bottom, p->y);
        }
    }
    *rect = bounds;
    return true;
}

double CPlRoomWalls::CommonThickness() const
{
    double common = 0.0;
    for (int32_t i = 0; i < wallCount; ++i) {
        if (common == 0.0)
            common = walls[i].thickness;
        else if (walls[i].thickness != common)
            return -1.0;
    }
    return common;
}

double CPlRoomWalls::CommonHeight() const
{
    double common = 0.0;
    for (int32_t i = 0; i < wallCount; ++i) {
        if (common == 0.0)
            common = walls[i].startHeight;
        else if (walls[i].startHeight != common || walls[i].endHeight != common)
            return -1.0;
    }
    return common;
}

double CPlRoomWalls::MaxHeight() const
{
    if (wallCount <= 0)
        return -1.0;
    double highest = walls[0].MaxHeight();
    for (int32_t i = 1; i < wallCount; ++i)
        highest = std::max(highest, walls[i].MaxHeight());
    return highest;
}

int32_t CPlRoomWalls::MostUsedFillStyle() const
{
    int counts[kFillStyleCount] = {};
    // Styles beyond the statistics (no dialog offers them) are not counted.
    for (int32_t i = 0; i < wallCount; ++i)
        if (walls[i].fillStyle >= 0 && walls[i].fillStyle < kFillStyleCount)
            ++counts[walls[i].fillStyle];
    int32_t best = 0;
    for (int32_t style = 1; style < kFillStyleCount; ++style)
        if (counts[style] > counts[best])
            best = style;
    return best;
}

int32_t CPlRoomWalls::FindOrAddAppearance(const CPlAppearance& appearance)
{
    for (size_t i = 0; i < appearances.size(); ++i)
        if (appearances[i].IsEqual(appearance))
            return static_cast<int32_t>(i);
    appearances.push_back(appearance);
    return static_cast<int32_t>(appearances.size() - 1);
}

void CPlRoomWalls::RemoveUnusedAppearances()
{
    for (int32_t c = static_cast<int32_t>(appearances.size()) - 1; c >= 0; --c) {
        bool used = false;
        for (int32_t i = 0; i < wallCount && !used; ++i)
            used = walls[i].rightAppearance == c || walls[i].leftAppearance == c;
        if (used)
            continue;
        for (int32_t i = 0; i < wallCount; ++i) {
            if (walls[i].rightAppearance > c)
                --walls[i].rightAppearance;
            if (walls[i].leftAppearance > c)
                --walls[i].leftAppearance;
        }
        appearances.erase(appearances.begin() + c);
    }
}

void CPlRoomWalls::AssignRunKeys(const IPlRoomBoundaries& plan)
{
    // Each wall's set of (room, run number) pairs names its stretch of boundary. Equal
    // sets share one key and different sets get different keys: the sets are numbered
    // rather than folded into one number, which could wrap and make different sets meet.
    using Membership = std::vector<std::pair<int32_t, int32_t>>;
    std::vector<Membership> memberships(static_cast<size_t>(std::max<int32_t>(wallCount, 0)));
    const int rooms = plan.GetRoomCount();
    for (int room = 0; room < rooms; ++room) {
        const std::vector<int32_t>& wallIndices = plan.GetRoomWallIndices(room);
        const std::vector<int32_t>& runNumbers = plan.GetRoomRunNumbers(room);
        const size_t entries = std::min(wallIndices.size(), runNumbers.size());
        for (size_t e = 0; e < entries; ++e) {
            const int32_t wall = wallIndices[e];
            if (wall >= 0 && wall < wallCount)
                memberships[wall].emplace_back(room, runNumbers[e]);
        }
    }

    // Keys from rooms start at the wall count, above every wall index; there are at most
    // as many sets as walls, so they stay below twice the count.
    std::map<Membership, int32_t> keys;
    for (int32_t i = 0; i < wallCount; ++i) {
        Membership& membership = memberships[i];
        if (membership.empty()) {
            walls[i].runKey = i;
            continue;
        }
        std::sort(membership.begin(), membership.end());
        membership.erase(std::unique(membership.begin(), membership.end()), membership.end());
        const int32_t next = wallCount + static_cast<int32_t>(keys.size());
        walls[i].runKey = keys.emplace(std::move(membership), next).first->second;
    }
}

int32_t CPlRoomWalls::FindSnapWall(const CPlDPoint& probe, double direction, const CPlDPoint& reference,
                                   double* t) const
{
    return FindNearestWallWithHint(probe.x, probe.y, t, direction, reference.x, reference.y);
}

bool CPlRoomWalls::GetSnapWall(int32_t index, SPlSnapWall& wall) const
{
    if (index < 0 || index >= wallCount)
        return false;
    const CPlWall& w = walls[index];
    wall.start = w.start;
    wall.end = w.end;
    wall.corners = w.corners;
    wall.angle = w.angle;
    wall.length = w.length;
    wall.thickness = w.thickness;
    wall.runKey = w.runKey;
    wall.runStart = 0.0;
    wall.runEnd = 1.0;
    for (int32_t i = 0; i < wallCount; ++i) {
        if (i == index || walls[i].runKey != w.runKey)
            continue;
        double t = 0.0;
        ProjectPointOnLine(w.start, w.end, walls[i].start.x, walls[i].start.y, &t);
        wall.runStart = std::min(wall.runStart, t);
        ProjectPointOnLine(w.start, w.end, walls[i].end.x, walls[i].end.y, &t);
        wall.runEnd = std::max(wall.runEnd, t);
    }
    return true;
}

CPlDPoint CPlRoomWalls::ProjectOnLine(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& p, double* t,
                                      double* s) const
{
    return ProjectPointOnLine(a, b, p.x, p.y, t, s);
}
