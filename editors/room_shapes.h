#pragma once
// The thirteen room outlines of the new-room wizard, each a floor with its walls and
// dimension lines captioned "A", "B", ... that name the sides the user may type; and the
// move that gives one side a new length.

#include <array>
#include <cstdint>

#include "project/floor.h"
#include "foundation/string_w.h"

class CPlWallEditor;

constexpr int kPlNewRoomShapeCount = 13;
using TPlNewRoomShapes = std::array<CPlFloor, kPlNewRoomShapeCount>;

int NewRoomShapeCount();
void BuildNewRoomShapes(TPlNewRoomShapes& shapes);
// The first part captioned exactly so (present or not), -1 when none.
int FindFloorPartByCaption(const CPlFloor& floor, const CPlStringW& caption);
// Moves the walls of the editor's first room so that the side measured on dimensionWall
// grows by delta: moveWall moves across itself away from the far end, or, alongWall, only
// the corner the two walls share moves along the measured wall. The labels follow and the
// project area fits the content. False (nothing moved) without a room, without the two
// walls in it, or for degenerate geometry.
bool ChangeShapeDimension(CPlWallEditor& editor, int32_t moveWall, double delta, int32_t dimensionWall, bool alongWall);
