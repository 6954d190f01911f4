#include "project/wall_dimension_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "project/floor.h"
#include "drawing/draw_helpers.h"
#include "foundation/angles.h"
#include "foundation/d_point.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"
#include "walls/wall_transforms.h"

namespace {

constexpr uint32_t kPlWhite = 0xFFFFFF;

// Distance of the line from the wall's drawn axis, across the wall.
double SideOffset(int alignment, int side, double width, double thickness)
{
    switch (alignment) {
    case kPlWallBodyRight: return side == 1 ? 1.25 * width : -(thickness + 0.25 * width);
    case kPlWallBodyCentred: return thickness / 2.0 + width;
    case kPlWallBodyLeft: return side == 1 ? -0.25 * width : thickness + 1.25 * width;
    default: return 0.0;
    }
}

const CPlWall* AttachedWall(const CPlFloor& floor, int32_t index)
{
    if (index < 0 || index >= floor.RoomWalls.wallCount)
        return nullptr;
    return &floor.RoomWalls.walls[index];
}

}  // namespace

int AddWallDimensionLine(CPlFloor& floor, const CPlStringW& caption, int32_t wallIndex, int32_t mode, double scale)
{
    int index = -1;
    CPlPart& part = *floor.AddPart(&index, true);
    part.Type = EPlPartType::MeasLine;
    part.Caption = caption;
    part.WallLink = wallIndex;
    part.AppTag = mode;
    part.Width = 25.0 / scale;
    part.LineColor = 0;
    part.Present = true;
    for (int layer = 0; layer < floor.ViewLayers.GetCount(); ++layer) {
        if (floor.ViewLayers.IsLayerVisible(layer)) {
            part.Layer = layer;
            break;
        }
    }
    return index;
}

void UpdateWallDimensionLine(CPlPart& part, const CPlFloor& floor, const CPlFloorPlan* plan, int side, bool clipToRoom)
{
    const CPlWall* wall = AttachedWall(floor, part.WallLink);
    if (wall == nullptr)
        return;
    CPlDPoint start = wall->start;
    part.Height = DPointDistance(wall->start, wall->end);
    part.Rotation = NormalizeAngle360(wall->angle - 90.0);
    CPlDPoint end1;
    CPlDPoint end2;
    if (clipToRoom && plan != nullptr && plan->FindRoomSideAlongWall(part.WallLink, wall->start, &end1, &end2)) {
        start = end1;
        part.Height = DPointDistance(end1, end2);
    }
    const double q = SideOffset(wall->alignment, side, part.Width, wall->thickness);
    const double theta = wall->angle / 180.0 * std::numbers::pi;
    part.PosX = start.x - std::sin(theta) * q;
    part.PosY = start.y + std::cos(theta) * q;
    part.InvalidateCache();
    ChooseDimensionLineColor(part, plan);
}

void UpdateWallDimensionLines(CPlFloor& floor, const CPlFloorPlan* plan, int side, bool clipToRoom)
{
    for (CPlPart& part : floor.Parts)
        if (part.Present && part.Type == EPlPartType::MeasLine)
            UpdateWallDimensionLine(part, floor, plan, side, clipToRoom);
}

void ChooseDimensionLineColor(CPlPart& part, const CPlFloorPlan* plan)
{
    CPlDPoint corners[4];
    part.GetCorners(corners, 1.0, false);
    const CPlDPoint middle((corners[0].x + corners[2].x) / 2.0, (corners[0].y + corners[2].y) / 2.0);
    uint32_t colour = 0;
    if (plan != nullptr) {
        for (const CPlFloorRegion& room : plan->rooms) {
            if (room.Contains(middle)) {
                colour = ColorGreyLevel(room.floorAppearance.color) > 60 ? 0 : kPlWhite;
                break;
            }
        }
    }
    part.LineColor = colour;
    part.TextColor = colour;
}

void DimensionWallWithOpenings(CPlFloor& floor, const CPlFloorPlan* plan, int32_t wallIndex, double scale,
                               bool withOpenings)
{
    const CPlWall* wall = AttachedWall(floor, wallIndex);
    if (wall == nullptr)
        return;
    const int overall = AddWallDimensionLine(floor, u"~", wallIndex, 1, scale);
    UpdateWallDimensionLine(floor.Parts[overall], floor, plan, 0, true);
    if (!withOpenings)
        return;
    const double length = floor.Parts[overall].Height;
    const double rotation = floor.Parts[overall].Rotation;
    CPlDPoint s(floor.Parts[overall].PosX, floor.Parts[overall].PosY);
    RoundPlanPosition(s.x, s.y);
    CPlDPoint along(0.0, length);
    DPointRotate(along, rotation);
    CPlDPoint e(s.x + along.x, s.y + along.y);
    RoundPlanPosition(e.x, e.y);

    CPlDPoint reference = wall->start;
    double offset = 0.0;
    CPlDPoint end2;
    if (plan != nullptr && plan->FindRoomSideAlongWall(wallIndex, wall->start, &reference, &end2))
        offset = std::min(DPointDistance(reference, wall->corners[0]), DPointDistance(reference, wall->corners[2]));

    std::vector<double> edges;
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || !part.SnapToWall || part.WallLink == -1 || (part.WallLink & 0xFFFF) != wallIndex
            || part.Type == EPlPartType::MeasLine)
            continue;
        const SPlWallOpening opening = part.GetWallOpening(floor.RoomWalls, wallIndex, false);
        if (opening.start == 0.0 && opening.end == 0.0)
            continue;
        edges.push_back(opening.start - offset);
        edges.push_back(opening.end - offset);
    }
    if (edges.empty())
        return;
    // Edges beyond the measured side would give lines of negative length.
    for (double& value : edges)
        value = std::clamp(value, 0.0, length);
    std::sort(edges.begin(), edges.end());
    edges.push_back(length);

    double previous = 0.0;
    for (double value : edges) {
        if (value <= previous)
            continue;
        const int index = AddWallDimensionLine(floor, u"~", wallIndex, 1, scale);
        CPlPart& piece = floor.Parts[index];
        piece.Height = value - previous;
        const double t = previous / length;
        piece.PosX = (1.0 - t) * s.x + t * e.x;
        piece.PosY = (1.0 - t) * s.y + t * e.y;
        RoundPlanPosition(piece.PosX, piece.PosY);
        RoundPlanPosition(piece.Width, piece.Height);
        piece.Rotation = rotation;
        piece.InvalidateCache();
        ChooseDimensionLineColor(piece, plan);
        previous = value;
    }

    CPlPart& line = floor.Parts[overall];
    const double d = DPointDistance(s, reference);
    if (d > 0.0) {
        line.PosX = reference.x + (s.x - reference.x) * (d + line.Width) / d;
        line.PosY = reference.y + (s.y - reference.y) * (d + line.Width) / d;
    }
    line.InvalidateCache();
    ChooseDimensionLineColor(line, plan);
}
