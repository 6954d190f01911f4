#pragma once
// Dimension lines attached to a wall: a measurement line (type 10) whose WallLink holds
// the index of the wall it measures, re-placed beside that wall whenever the walls
// change, in a colour that reads on the floor below it; and the chain of dimensions of
// one wall with its doors and windows.

#include <cstdint>

#include "foundation/string_w.h"

class CPlFloor;
class CPlFloorPlan;
class CPlPart;

// Appends an attached line (caption, wall, AppTag = mode, width 25 / scale, black, on
// the floor's first visible layer) and returns its index; it is placed later.
int AddWallDimensionLine(CPlFloor& floor, const CPlStringW& caption, int32_t wallIndex, int32_t mode, double scale);

// Lays the line along its wall, beside it on the given side (1 or 0) by the wall's
// alignment; with clipToRoom along the room side of the wall when there is one. Nothing
// for a line whose wall does not exist. The plan may be null (no room clipping, black).
void UpdateWallDimensionLine(CPlPart& part, const CPlFloor& floor, const CPlFloorPlan* plan, int side, bool clipToRoom);
// The same for every present attached line of the floor.
void UpdateWallDimensionLines(CPlFloor& floor, const CPlFloorPlan* plan, int side, bool clipToRoom);

// White over a room whose floor colour has a grey level of 60 or less, else black.
void ChooseDimensionLineColor(CPlPart& part, const CPlFloorPlan* plan);

// The overall dimension of the wall (room side when there is one) and, withOpenings, the
// chain through the edges of the doors and windows in it, the overall line moved one
// width further out. The lines carry AppTag 1.
void DimensionWallWithOpenings(CPlFloor& floor, const CPlFloorPlan* plan, int32_t wallIndex, double scale,
                               bool withOpenings);
