#include "core/wall_selection.h"

#include "project/floor.h"
#include "drawing/footprint.h"
#include "walls/floor_plan.h"
#include "walls/hole_in_floor.h"

namespace {

constexpr uint32_t kOpeningHandleColor = 0xFFC28D;

uint32_t VertexColor(int walls)
{
    switch (walls) {
    case 1: return 0x8D9DFF;  // a free wall end
    case 3: return 0x8DEEFF;
    case 4: return 0xCDFF8D;
    default: return walls >= 5 ? 0x0000FF : 0xFFFFFF;
    }
}

}  // namespace

void CPlWallSelection::Build(CPlFloor& floor, const CPlFloorPlan& plan, double zoom)
{
    m_handles.clear();
    m_objectCount = 0;
    for (size_t i = 0; i < plan.vertices.size(); ++i) {
        const CPlPlanVertex& vertex = *plan.vertices[i];
        CPlSelSymbol handle({TruncToInt(vertex.x * zoom + 0.5), TruncToInt(vertex.y * zoom + 0.5)});
        handle.objectIndex = static_cast<int32_t>(i);
        handle.type = kPlHandleMove;
        handle.size = 6;
        handle.shape = kPlHandleCircle;
        handle.color = VertexColor(vertex.edgeCount);
        m_handles.push_back(handle);
    }
    auto& holes = floor.RoomWalls.holes;
    for (size_t i = 0; i < holes.size(); ++i) {
        CPlHoleInFloor& hole = holes[i];
        const int32_t owner = -static_cast<int32_t>(i) - 1;
        auto add = [&](const SPlWindowPoint& at, int type, int subIndex, double angle, int shape) {
            CPlSelSymbol handle(at);
            handle.objectIndex = owner;
            handle.subIndex = subIndex;
            handle.angle = angle;
            handle.type = type;
            handle.shape = shape;
            handle.color = kOpeningHandleColor;
            m_handles.push_back(handle);
        };
        if (hole.kind == kPlHolePolygon) {
            for (int j = 0; j < hole.polygon.Count(); ++j) {
                const CPlDPoint& p = hole.polygon.Points[j];
                add({TruncToInt(p.x * zoom), TruncToInt(p.y * zoom)}, kPlHandlePolygonPoint, j, 0, kPlHandleCircle);
            }
            continue;
        }
        const SPlWindowPoint* corners = hole.GetScreenCorners(0, 0, zoom);
        const int w = TruncToInt(hole.width * zoom);
        const int d = TruncToInt(hole.depth * zoom);
        // One pixel outside the outline, in the order top, P1, right, P2, bottom, P3, left, P0.
        const int fractions[8][4] = {{1, 2, -1, d},    {w + 1, w, -1, d}, {w + 1, w, 1, 2}, {w + 1, w, d + 1, d},
                                     {1, 2, d + 1, d}, {-1, w, d + 1, d}, {-1, w, 1, 2},    {-1, w, -1, d}};
        for (int type = 0; type < 8; ++type) {
            SPlWindowPoint at;
            const int* f = fractions[type];
            MapQuadPoint(at, corners, f[0], f[1], f[2], f[3]);
            add(at, type, -1, hole.angle, kPlHandleCircle);
        }
        SPlWindowPoint centre;
        MapQuadPoint(centre, corners, 1, 2, 1, 2);
        centre.x += 20;
        add(centre, kPlHandleRotateOpening, -1, hole.angle, kPlHandleLineAndCircle);
    }
}
