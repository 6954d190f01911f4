#include "editors/room_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "project/project.h"
#include "project/wall_dimension_lines.h"
#include "project/wall_normalization.h"
#include "editors/wall_editor.h"
#include "walls/floor_plan.h"

namespace {

struct SWallEndChange {
    int wall;
    bool start;  // else the end
    double x;
    double y;
};

struct SAddedWall {
    double x1, y1, x2, y2;
    int alignment;
};

struct SLabel {
    char16_t caption;
    int measured;
    int moving;
};

struct SRoomShape {
    std::vector<SWallEndChange> changes;
    std::vector<SAddedWall> walls;
    std::vector<SLabel> labels;
};

constexpr double kAddedThickness = 10.0;
constexpr double kAddedHeight = 265.0;

// Every shape starts from the 500 x 300 rectangle of a reset floor: wall 0 the top, 1
// the left, 2 the bottom, 3 the right side.
const std::vector<SRoomShape>& RoomShapes()
{
    static const std::vector<SRoomShape> shapes = {
        {{}, {}, {{u'A', 0, 3}, {u'B', 1, 2}}},
        {{{2, false, 300, 300}, {3, false, 500, 200}},
         {{300, 200, 300, 300, 0}, {300, 200, 500, 200, 2}},
         {{u'A', 0, 3}, {u'B', 1, 2}, {u'C', 2, 4}, {u'D', 3, 5}}},
        {{{2, true, 200, 300}, {1, false, 0, 200}},
         {{200, 200, 200, 300, 2}, {0, 200, 200, 200, 2}},
         {{u'A', 0, 3}, {u'B', 3, 2}, {u'C', 2, 4}, {u'D', 1, 5}}},
        {{{0, true, 200, 0}, {1, true, 0, 100}},
         {{200, 0, 200, 100, 2}, {0, 100, 200, 100, 0}},
         {{u'A', 2, 3}, {u'B', 3, 2}, {u'C', 0, 4}, {u'D', 1, 5}}},
        {{{0, false, 300, 0}, {3, true, 500, 100}},
         {{300, 0, 300, 100, 0}, {300, 100, 500, 100, 0}},
         {{u'A', 2, 3}, {u'B', 1, 2}, {u'C', 0, 4}, {u'D', 3, 5}}},
        {{{2, false, 300, 300}, {3, false, 500, 200}},
         {{300, 300, 500, 200, 2}},
         {{u'A', 0, 3}, {u'B', 1, 2}, {u'C', 2, 4}, {u'D', 3, 4}}},
        {{{2, true, 200, 300}, {1, false, 0, 200}},
         {{0, 200, 200, 300, 2}},
         {{u'A', 0, 3}, {u'B', 3, 2}, {u'C', 2, 4}, {u'D', 1, 4}}},
        {{{0, true, 200, 0}, {1, true, 0, 100}},
         {{0, 100, 200, 0, 0}},
         {{u'A', 2, 3}, {u'B', 3, 2}, {u'C', 0, 4}, {u'D', 1, 4}}},
        {{{0, false, 300, 0}, {3, true, 500, 100}},
         {{300, 0, 500, 100, 0}},
         {{u'A', 2, 3}, {u'B', 1, 2}, {u'C', 0, 4}, {u'D', 3, 4}}},
        {{{0, false, 200, 0}},
         {{200, 0, 200, 100, 0}, {200, 100, 300, 100, 0}, {300, 0, 300, 100, 2}, {300, 0, 500, 0, 0}},
         {{u'A', 2, 3}, {u'B', 1, 2}, {u'C', 3, 7}, {u'D', 4, 5}, {u'E', 0, 4}, {u'F', 7, 6}}},
        {{{3, false, 500, 100}},
         {{350, 100, 500, 100, 2}, {350, 100, 350, 200, 0}, {350, 200, 500, 200, 0}, {500, 200, 500, 300, 0}},
         {{u'A', 0, 3}, {u'B', 1, 2}, {u'C', 2, 7}, {u'D', 4, 5}, {u'E', 3, 4}, {u'F', 7, 6}}},
        {{{2, false, 200, 300}},
         {{200, 200, 200, 300, 0}, {200, 200, 300, 200, 2}, {300, 200, 300, 300, 2}, {300, 300, 500, 300, 2}},
         {{u'A', 0, 3}, {u'B', 1, 2}, {u'C', 3, 7}, {u'D', 4, 5}, {u'E', 2, 4}, {u'F', 7, 6}}},
        {{{1, false, 0, 100}},
         {{0, 100, 150, 100, 2}, {150, 100, 150, 200, 2}, {0, 200, 150, 200, 0}, {0, 200, 0, 300, 2}},
         {{u'A', 0, 3}, {u'B', 3, 2}, {u'C', 2, 7}, {u'D', 4, 5}, {u'E', 1, 4}, {u'F', 7, 6}}},
    };
    return shapes;
}

bool SamePoint(const CPlDPoint& a, double x, double y)
{
    return a.x == x && a.y == y;
}

// Moves the ends of the vertex's walls that lie exactly on it; a wall with both ends
// there moves only the end the displacement points to.
void MoveWallEndsAt(CPlRoomWalls& walls, const CPlPlanVertex& vertex, const CPlDPoint& by)
{
    for (const CPlPlanEdge* edge : vertex.edges) {
        if (edge->wallIndex < 0 || edge->wallIndex >= walls.wallCount)
            continue;
        CPlWall& wall = walls.walls[edge->wallIndex];
        const bool atStart = SamePoint(wall.start, vertex.x, vertex.y);
        const bool atEnd = SamePoint(wall.end, vertex.x, vertex.y);
        if (!atStart && !atEnd)
            continue;
        const bool moveEnd = atStart && atEnd ? by.x > 0 || (by.x == 0 && by.y > 0) : atEnd;
        CPlDPoint& point = moveEnd ? wall.end : wall.start;
        point.x += by.x;
        point.y += by.y;
        wall.UpdateDirection();
    }
}

double ToThousandths(double value)
{
    return std::floor(value * 1000.0 + 0.5) * 0.001;
}

int EdgeOnWall(const CPlFloorRegion& room, int32_t wall)
{
    const auto found = std::find(room.wallIndices.begin(), room.wallIndices.end(), wall);
    return found == room.wallIndices.end() ? -1 : static_cast<int>(found - room.wallIndices.begin());
}

}  // namespace

int NewRoomShapeCount()
{
    return kPlNewRoomShapeCount;
}

void BuildNewRoomShapes(TPlNewRoomShapes& shapes)
{
    const std::vector<SRoomShape>& table = RoomShapes();
    for (int i = 0; i < kPlNewRoomShapeCount; ++i) {
        CPlFloor& floor = shapes[i];
        const SRoomShape& shape = table[i];
        floor.Reset(nullptr);
        CPlRoomWalls& walls = floor.RoomWalls;
        for (const SWallEndChange& change : shape.changes) {
            CPlWall& wall = walls.walls[change.wall];
            CPlDPoint& point = change.start ? wall.start : wall.end;
            point = CPlDPoint(change.x, change.y);
            wall.UpdateDirection();
        }
        for (const SAddedWall& added : shape.walls)
            walls.AppendWall().Set(added.x1, added.y1, added.x2, added.y2, added.alignment, kAddedThickness,
                                   kAddedHeight, kAddedHeight);
        walls.UpdateJoins();
        for (const SLabel& label : shape.labels) {
            const char16_t caption[2] = {label.caption, u'\0'};
            AddWallDimensionLine(floor, caption, label.measured, label.moving, 1.0);
        }
        if (i > 0)
            walls.isDefaultRoom = false;
    }
}

int FindFloorPartByCaption(const CPlFloor& floor, const CPlStringW& caption)
{
    for (int i = 0; i < floor.PartCount; ++i)
        if (floor.Parts[i].Caption == caption)
            return i;
    return -1;
}

bool ChangeShapeDimension(CPlWallEditor& editor, int32_t moveWall, double delta, int32_t dimensionWall, bool alongWall)
{
    CPlFloorPlan* plan = editor.FloorPlan();
    CPlProject* project = editor.TargetProject();
    if (plan == nullptr || project == nullptr || plan->rooms.empty())
        return false;
    CPlFloor& floor = *project->GetCurrentFloor();
    CPlRoomWalls& walls = floor.RoomWalls;
    const CPlFloorRegion& room = plan->rooms[0];
    const int count = static_cast<int>(std::min(room.vertices.size(), room.wallIndices.size()));
    const int m = EdgeOnWall(room, moveWall);
    const int d = EdgeOnWall(room, dimensionWall);
    if (m < 0 || d < 0 || m >= count || d >= count || moveWall >= walls.wallCount || dimensionWall >= walls.wallCount)
        return false;

    CPlPlanVertex* r = room.vertices[m];
    CPlPlanVertex* s = room.vertices[(m + 1) % count];
    if (!WallEndsInOrder(r->Position(), s->Position()))
        std::swap(r, s);
    CPlPlanVertex* b = room.vertices[d];
    CPlPlanVertex* e = room.vertices[(d + 1) % count];
    if (e == r || e == s)
        std::swap(b, e);

    CPlDPoint by;
    if (alongWall) {
        const CPlWall& measured = walls.walls[dimensionWall];
        const double theta = measured.angle / 180.0 * std::numbers::pi;
        const double amount = SamePoint(measured.start, b->x, b->y) ? -delta : delta;
        by = CPlDPoint(amount * std::cos(theta), amount * std::sin(theta));
    } else {
        const double w = (s->x - r->x) * (e->y - r->y) - (s->y - r->y) * (e->x - r->x);
        if (w == 0.0)
            return false;
        const double a = walls.walls[moveWall].angle / 180.0 * std::numbers::pi;
        const double c = w > 0 ? -delta : delta;
        by = CPlDPoint(-std::sin(a) * c, std::cos(a) * c);
    }
    by = CPlDPoint(ToThousandths(by.x), ToThousandths(by.y));

    CPlPlanVertex* first = alongWall ? b : r;
    MoveWallEndsAt(walls, *first, by);
    if (!alongWall)
        MoveWallEndsAt(walls, *s, by);
    first->x += by.x;
    first->y += by.y;
    if (!alongWall) {
        s->x += by.x;
        s->y += by.y;
    }
    walls.UpdateJoins();

    UpdateWallDimensionLines(floor, plan, 1, false);
    const CPlDRect bounds = project->GetContentBounds();
    SetProjectAreaFromBounds(*project, bounds.left, bounds.top, bounds.right, bounds.bottom, true);
    return true;
}
