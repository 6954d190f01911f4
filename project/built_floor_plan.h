#pragma once
// A floor plan kept with the walls it was built from, so that whoever needs the plan of
// the same walls later takes this one over instead of building it again, and that a plan
// offered for walls that then stay as they are is copied rather than built: on a floor
// of 100,000 walls each build costs a good part of a second, a copy a tenth of that.

#include <vector>

#include "walls/floor_plan.h"
#include "walls/hole_in_floor.h"
#include "walls/wall.h"

class CPlFloor;

class CPlBuiltFloorPlan {
public:
    // Notes the floor's walls and openings and that plan, the caller's, is their plan:
    // while the walls stay so, Build copies it rather than building. The plan must
    // outlive the next Build or Release.
    void Offer(const CPlFloor& floor, const CPlFloorPlan& plan);
    // The plan floor.RebuildPlan gives, with the walls and openings noted: a copy of the
    // offered plan or the plan held, their rooms given the floor's stored definitions and
    // defaults afresh, while the floor holds the walls noted, or their outlines traced
    // anew where only the one thickness of all walls changed; else built. The caller may
    // change the rooms' data (names, appearances), not the graph.
    CPlFloorPlan& Build(const CPlFloor& floor);
    // Moves the plan built into target as floor.RebuildPlan(target) would build it, the
    // rooms taking the floor's stored definitions and defaults afresh; what target held is
    // kept until Release, for the caller to free when it suits. False, target untouched,
    // when no plan is built or the floor's walls or openings differ from those noted.
    bool HandOver(const CPlFloor& floor, CPlFloorPlan& target);
    // Drops the plans, the walls noted and the offer.
    void Release();
    bool Holds() const { return m_built; }

private:
    void Note(const CPlFloor& floor);
    bool Noted(const CPlFloor& floor) const;
    // The floor's walls run where those noted run, each set of one thickness: the plan of
    // the walls noted, its outlines traced anew, is the plan of the floor's.
    bool Retraceable(const CPlFloor& floor) const;

    CPlFloorPlan m_plan;
    std::vector<CPlWall> m_walls;
    std::vector<CPlHoleInFloor> m_holes;
    bool m_noted = false;
    const CPlFloorPlan* m_offered = nullptr;
    bool m_built = false;  // m_plan is the plan of the walls noted
};
