#include "core/project_scaling.h"

#include "project/floor.h"
#include "project/project.h"

void ScaleProjectKeepingSettings(CPlProject& project, double factor)
{
    for (auto& floor : project.Floors) {
        CPlRoomWalls& walls = floor->RoomWalls;
        for (CPlWall& wall : walls.walls)
            wall.Scale(factor, factor, factor);
        for (CPlHoleInFloor& hole : walls.holes)
            hole.Scale(factor, factor);
        walls.UpdateJoins();
        for (CPlPart& part : floor->Parts) {
            if (part.Present)
                part.Scale(factor, factor, factor, true);
        }
        floor->LocalCoords.Scale(factor, factor, &project);
        for (double& value : floor->BkgScanRect)
            value *= factor;
        for (auto& item : floor->FloorPlanDef.Items) {
            item.P1 = {item.P1.x * factor, item.P1.y * factor};
            item.P2 = {item.P2.x * factor, item.P2.y * factor};
        }
    }
    project.Viewpoints.Scale(factor, factor, factor, &project);
    const CPlDRect bounds = project.GetContentBounds();
    project.Width = bounds.right;
    project.Height = bounds.bottom;
}
