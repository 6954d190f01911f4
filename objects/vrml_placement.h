#pragma once
// Inside the object VRML writer: where an object's unit-sized model goes in the scene,
// and the door writer that the object writer hands door-like objects to.

#include <cstdio>
#include <numbers>

#include "foundation/file_refs.h"

#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlPart;
class CPlVrmlWriterState;
class IPlSnapWalls;

// Scene units per unit of the object's own coordinates: the scene scale at top level;
// for a member of a complex object, whose coordinates are thousandths of the owner's
// size, the owner's width (both plan axes) and height in scene units times 0.001.
struct SPlVrmlFactors {
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
};

// The object's reference corner (X, Y in the plan, Z above the floor) and its size (W
// along its width, D across it, H upright), all in scene units.
struct SPlVrmlPlacement {
    SPlVrmlFactors factors;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
    double d = 0.0;
    double h = 0.0;
};

// The leaves of a door-like object (hinged, double, sliding, folding, garage) and, at
// top level, its frame. appearance is the object's "appearance ..." field text.
void WriteVrmlDoor(const CPlPart& door, std::FILE* stream, const SPlVrmlPlacement& placement,
                   const CPlStringA& appearance, double scale, const IPlSnapWalls& walls, bool member,
                   const CPlStringW& exportFolder, CPlVrmlWriterState& state);

// The thickness of the library doors' leaves in scene units, whatever their depth.
constexpr double kPlVrmlLibraryDoorThickness = 0.03;

// Degrees to radians, as every angle of the scene is written.
constexpr double kPlVrmlDegree = std::numbers::pi / 180.0;

// The writers pass their text on and leave the stream's errors to the export.
inline void PutVrmlText(std::FILE* stream, const CPlStringA& text)
{
    FilePutText(stream, text.CStr());
}
