#pragma once
// A floor plan kept with the walls it was built from, so that whoever needs the plan of
// the same walls later takes this one over instead of building it again: on a floor of
// 100,000 walls each build costs a good part of a second.

#include <vector>

#include "walls/floor_plan.h"
#include "walls/hole_in_floor.h"
#include "walls/wall.h"

class CPlFloor;

class CPlBuiltFloorPlan {
public:
    // Builds the floor's plan and notes the walls and openings it came from. The caller
    // may change the rooms' data (names, appearances), not the graph.
    CPlFloorPlan& Build(const CPlFloor& floor);
    // Moves the plan into target as floor.RebuildPlan(target) would build it, the rooms
    // taking the floor's stored definitions and defaults afresh. False, target untouched,
    // when no plan is held or the floor's walls or openings differ from those it was
    // built from. Either way nothing is held afterwards.
    bool HandOver(const CPlFloor& floor, CPlFloorPlan& target);
    void Release();
    bool Holds() const { return m_held; }

private:
    bool BuiltFrom(const CPlFloor& floor) const;

    CPlFloorPlan m_plan;
    std::vector<CPlWall> m_walls;
    std::vector<CPlHoleInFloor> m_holes;
    bool m_held = false;
};
