// Sectors of a game level (rooms, corridors: each a union of boxes) and
// the waypoints (doorways) joining them, with the search for the
// waypoints that lead from one sector to another.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"

#include <vector>

class TWaypoint;

class TWaypointList : public TZidariObjectList<TWaypoint> {
public:
    explicit TWaypointList(bool ownsWaypoints) : TZidariObjectList<TWaypoint>(ownsWaypoints) { }
};

class TSector {
public:
    std::vector<TBox3D> Boxes;
    // The waypoints through which the sector can be left (not owned).
    TWaypointList Waypoints{false};

    // Any of the boxes holds the point.
    bool IsPointInside(const TVector3Single& point) const;
};

class TSectorList : public TZidariObjectList<TSector> {
public:
    explicit TSectorList(bool ownsSectors) : TZidariObjectList<TSector>(ownsSectors) { }

    // The first sector in list order holding the point; null when none.
    TSector* SectorWithPoint(const TVector3Single& point) const;
    // The waypoints to pass from sectorBegin to sectorEnd, in order (the
    // first way a depth-first search meets, not the shortest). False, and
    // no waypoints, when either is null, both are one sector or no way exists.
    static bool FindWay(TSector* sectorBegin, TSector* sectorEnd, TWaypointList& waypoints);
};

class TWaypoint {
public:
    TVector3Single Position{0, 0, 0};
    // The sectors it joins (not owned).
    TSectorList Sectors{false};
};
