#pragma once
// The walls of a floor in the VRML 97 scene: each wall a Transform at its start point,
// turned to its direction, holding one TriWall instance per piece of wall surface that
// remains once the floor's doors and windows are cut out. The TriWall prototype of the
// shipped library turns a piece's twelve points into its faces.

#include <cstdio>
#include <vector>

#include "document/appearance.h"
#include "foundation/d_point.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "foundation/tri_rect.h"

class CPlPart;
class CPlViewLayers;
class CPlVrmlWriterState;

// What the wall writer reads of the floor, which lies in a layer above the walls.
struct SPlVrmlFloorContent {
    const std::vector<CPlPart>* parts = nullptr;  // the objects that may cut openings
    const CPlViewLayers* layers = nullptr;  // which objects are in the scene
    const CPlAppearance* exteriorAppearance = nullptr;  // faces without an appearance of their own
};

// How a floor's walls meet the slabs when floors are stacked; all zero for one floor.
struct SPlWallStacking {
    bool upperFloor = false;  // not the lowest storey: walls reach down into the own slab
    double topHeight = 0.0;  // a floor lies above: ends this high reach up into its slab
    double halfFloorThickness = 0.0;
    double halfUpperFloorThickness = 0.0;
};

// One export's values for every wall.
struct SPlWallVrmlParams {
    std::FILE* stream = nullptr;
    CPlStringW texturesFolder;  // empty for a scene that stays where it is
    double scale = 0.01;  // scene units per plan unit
    double millimetre = 0.1;  // one millimetre in plan units: walls end that short of a joint
    SPlWallStacking stacking;
    CPlVrmlWriterState* state = nullptr;
};

// One drawable piece with the appearances of the wall's right and left faces.
struct CPlDrawWallDef {
    CPlDTriRect piece;
    CPlAppearance rightAppearance;
    CPlAppearance leftAppearance;
};

// The Appearance node of one face of the piece (rightFace: the wall's right face);
// tiled textures are placed so that tiles run on from piece to piece along the wall.
CPlStringA WallPieceAppearanceVrml(const CPlDrawWallDef& piece, bool rightFace, const CPlStringW& texturesFolder,
                                   const CPlDPoint& wallStart, CPlVrmlWriterState& state);
