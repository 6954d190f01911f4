// Translating, scaling, rotating and mirroring a floor and the whole project about the
// plan origin. Room names and appearances are keyed by an edge of their room: each
// transform moves a plan of the floor with the walls and stores the definitions it then
// exports, so that the next rebuild finds every room's data again.

#include <cmath>
#include <functional>
#include <numbers>

#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/angles.h"
#include "foundation/number_text.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

// The plan of the floor before the change goes through the same change as the floor;
// its definitions then replace the stored ones.
void TransformWithPlan(CPlFloor& floor, const std::function<void()>& transformFloor,
                       const std::function<void(CPlFloorPlan&)>& transformPlan)
{
    CPlFloorPlan plan;
    floor.RebuildPlan(plan);
    transformFloor();
    floor.RoomWalls.UpdateJoins();
    transformPlan(plan);
    floor.FloorPlanDef.Items = plan.ExportDefinitions().Items;
}

}  // namespace

void CPlFloor::Translate(double dx, double dy, double dz, const CPlProjectUnits* units)
{
    TransformWithPlan(
        *this,
        [&] {
            for (CPlPart& part : Parts) {
                if (!part.Present)
                    continue;
                part.PosX += dx;
                part.PosY += dy;
                part.PosZ += dz;
                if (units) {
                    units->RoundPoint(part.PosX, part.PosY, kPlRoundPosition);
                    units->RoundValue(part.PosZ, kPlRoundSize);
                }
                part.InvalidateCache();
            }
            for (CPlWall& wall : RoomWalls.walls)
                wall.Translate(dx, dy);
            for (CPlHoleInFloor& hole : RoomWalls.holes)
                hole.Translate(dx, dy);
            // Moved default walls are the user's walls from now on and are saved.
            RoomWalls.isDefaultRoom = false;
            LocalCoords.Translate(dx, dy, units);
            BkgScanRect[0] += dx;
            BkgScanRect[2] += dx;
            BkgScanRect[1] += dy;
            BkgScanRect[3] += dy;
        },
        [&](CPlFloorPlan& plan) { plan.Translate(dx, dy); });
}

void CPlFloor::Scale(double sx, double sy, double sz, bool keepDefaults, bool scaleTextures)
{
    TransformWithPlan(
        *this,
        [&] {
            for (CPlPart& part : Parts)
                if (part.Present)
                    part.Scale(sx, sy, sz, scaleTextures);
            for (CPlWall& wall : RoomWalls.walls)
                wall.Scale(sx, sy, sz);
            for (CPlHoleInFloor& hole : RoomWalls.holes)
                hole.Scale(sx, sy);
            LocalCoords.Scale(sx, sy, nullptr);
            BkgScanRect[0] *= sx;
            BkgScanRect[2] *= sx;
            BkgScanRect[1] *= sy;
            BkgScanRect[3] *= sy;
        },
        [&](CPlFloorPlan& plan) { plan.Scale(sx, sy, sz); });
    if (keepDefaults)
        return;
    WallThickness *= sx;
    WallZHeight *= sz;
    FloorThickness *= sz;
    RoundToCentInPlace(WallThickness);
    RoundToCentInPlace(WallZHeight);
    RoundToCentInPlace(FloorThickness);
}

void CPlFloor::Rotate(int degrees, const CPlProjectUnits* units)
{
    TransformWithPlan(
        *this,
        [&] {
            const double radians = degrees * std::numbers::pi / 180.0;
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            for (CPlPart& part : Parts) {
                if (!part.Present)
                    continue;
                // The shape is drawn from the reference corner and the angle, so turning
                // both turns the object rigidly.
                part.Rotation = NormalizeAngle360(part.Rotation + degrees);
                const double x = part.PosX * c - part.PosY * s;
                const double y = part.PosX * s + part.PosY * c;
                part.PosX = x;
                part.PosY = y;
                if (units)
                    units->RoundPoint(part.PosX, part.PosY, kPlRoundPosition);
            }
            for (CPlWall& wall : RoomWalls.walls)
                wall.Rotate(degrees);
            for (CPlHoleInFloor& hole : RoomWalls.holes)
                hole.Rotate(degrees);
            LocalCoords.Rotate(degrees, units);
        },
        [&](CPlFloorPlan& plan) { plan.Rotate(degrees, false); });
}

void CPlFloor::Flip(bool vertical)
{
    TransformWithPlan(
        *this,
        [&] {
            for (CPlPart& part : Parts) {
                if (!part.Present)
                    continue;
                const double radians = part.Rotation * std::numbers::pi / 180.0;
                const double c = std::cos(radians);
                const double s = std::sin(radians);
                const double w = part.Width;
                // A door's footprint reaches as deep as its leaf is wide.
                const double d = part.Type == EPlPartType::Door ? part.Width : part.Height;
                // The far corner of the old footprint, negated, becomes the reference corner.
                if (vertical)
                    part.PosY = -part.PosY - (c * d + s * w);
                else
                    part.PosX = -part.PosX - (c * w - s * d);
            }
            for (CPlWall& wall : RoomWalls.walls)
                wall.Mirror(vertical);
            for (CPlHoleInFloor& hole : RoomWalls.holes)
                hole.Mirror(vertical);
            if (vertical)
                LocalCoords.Scale(1, -1, nullptr);
            else
                LocalCoords.Scale(-1, 1, nullptr);
        },
        [&](CPlFloorPlan& plan) { plan.Mirror(vertical, false); });
}

namespace {

// The plan area ends where the content ends.
void FitAreaToContent(CPlProject& project)
{
    const CPlDRect bounds = project.GetContentBounds();
    project.Width = bounds.right;
    project.Height = bounds.bottom;
}

void MoveContentToOrigin(CPlProject& project)
{
    const CPlDRect bounds = project.GetContentBounds();
    project.Translate(-bounds.left, -bounds.top, 0);
}

}  // namespace

void CPlProject::Translate(double dx, double dy, double dz)
{
    for (auto& floor : Floors)
        floor->Translate(dx, dy, dz, this);
    Viewpoints.Translate(dx, dy, dz, this);
    FitAreaToContent(*this);
}

void CPlProject::Scale(double sx, double sy, double sz, bool keepDefaults, bool scaleTextures)
{
    for (auto& floor : Floors)
        floor->Scale(sx, sy, sz, keepDefaults, scaleTextures);
    Viewpoints.Scale(sx, sy, sz, this);
    FitAreaToContent(*this);
    if (keepDefaults)
        return;
    GridSize *= sx;
    DefWallThickness *= sx;
    DefWallZHeight *= sz;
    RoundToCentInPlace(GridSize);
    RoundToCentInPlace(DefWallThickness);
    RoundToCentInPlace(DefWallZHeight);
    SpaceAround[0] *= sx;
    SpaceAround[2] *= sx;
    SpaceAround[1] *= sy;
    SpaceAround[3] *= sy;
}

void CPlProject::Rotate(int degrees)
{
    for (auto& floor : Floors)
        floor->Rotate(degrees, this);
    Viewpoints.Rotate(degrees, this);
    MoveContentToOrigin(*this);
}

void CPlProject::Flip(bool vertical)
{
    for (auto& floor : Floors)
        floor->Flip(vertical);
    if (vertical)
        Viewpoints.Scale(1, -1, 1, this);
    else
        Viewpoints.Scale(-1, 1, 1, this);
    MoveContentToOrigin(*this);
}
