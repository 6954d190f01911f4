#include "project/wall_side_objects.h"

#include "objects/part.h"
#include "objects/part_types.h"
#include "walls/plan_graph.h"
#include "walls/room_walls.h"
#include "walls/wall.h"

namespace {

constexpr double kTolerance = 1e-7;

// The footprint corner that marks where the object meets its wall side.
CPlDPoint WallObjectAnchor(const CPlPart& part)
{
    CPlDPoint corners[4];
    part.GetCorners(corners, 1.0, false);
    const int sideAngle = (part.WallLink >> 16) & 0xFFFF;
    if (part.Type == EPlPartType::Door) {
        if (sideAngle == 0 || sideAngle == 90)
            return corners[3];
        if (sideAngle == 180)
            return corners[2];
        if (sideAngle == 270)
            return corners[0];
        return CPlDPoint(part.PosX, part.PosY);
    }
    return sideAngle == 0 ? CPlDPoint(part.PosX, part.PosY) : corners[2];
}

}  // namespace

bool FindObjectAlongEdge(const CPlPart& part, const CPlRoomWalls& walls, const CPlWall& wall, const CPlDPoint& p0,
                         const CPlDPoint& p1, const CPlPlanVertex& v0, const CPlPlanVertex& v1, double& offset)
{
    if (!part.Present || !part.SnapToWall || part.WallLink == -1)
        return false;
    const int linked = part.WallLink & 0xFFFF;
    if (linked >= walls.wallCount || walls.walls[linked].runKey != wall.runKey)
        return false;
    const CPlDPoint anchor = WallObjectAnchor(part);
    double t = 0.0;
    const CPlDPoint q = ProjectPointOnLine(p0, p1, anchor.x, anchor.y, &t);
    const double length = DPointDistance(p0, p1);
    double pos = t * length;
    // Along an edge that runs against the plan order the object's far end is met first.
    if (v0.x > v1.x || (v0.x == v1.x && v0.y > v1.y))
        pos -= part.Width;
    if (pos - length > kTolerance || DPointDistance(p1, q) - length > kTolerance)
        return false;
    offset = pos;
    return true;
}

double WallHeightAt(const CPlWall& wall, const CPlPlanVertex& vertex)
{
    const double t = DPointDistance(vertex.Position(), wall.start) / wall.length;
    return (1.0 - t) * wall.startHeight + t * wall.endHeight;
}
