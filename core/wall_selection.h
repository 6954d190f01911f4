#pragma once
// The handles of the wall editor: a circle at every wall point, coloured by the number of
// walls meeting there, and the resize, rotate and point handles of the floor openings.

#include "objects/selection_handles.h"

class CPlFloor;
class CPlFloorPlan;

class CPlWallSelection final : public CPlSelectionHolder {
public:
    // Rebuilt after every change of walls, openings or zoom.
    void Build(CPlFloor& floor, const CPlFloorPlan& plan, double zoom);
};
