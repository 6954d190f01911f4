#pragma once
// Where two floor plans differ: the graph (vertices, edges, components), then every room
// and outline with its corners, walls, runs, data and polygons, positions compared bit for
// bit. Empty when the two are the same.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "walls/floor_plan.h"

namespace mirvale_test {

inline bool SamePosition(double ax, double ay, double bx, double by)
{
    return std::bit_cast<uint64_t>(ax) == std::bit_cast<uint64_t>(bx)
        && std::bit_cast<uint64_t>(ay) == std::bit_cast<uint64_t>(by);
}

inline bool SamePolygon(const CPlDPolygon& a, const CPlDPolygon& b)
{
    if (a.Points.size() != b.Points.size() || a.Flags != b.Flags || a.Orientation != b.Orientation)
        return false;
    for (size_t i = 0; i < a.Points.size(); ++i)
        if (!SamePosition(a.Points[i].x, a.Points[i].y, b.Points[i].x, b.Points[i].y))
            return false;
    return true;
}

inline bool SameRegion(const CPlFloorRegion& a, const CPlFloorRegion& b)
{
    if (a.vertices.size() != b.vertices.size() || a.wallIndices != b.wallIndices || a.runNumbers != b.runNumbers
        || a.name != b.name || a.definitionFlag != b.definitionFlag || a.isOutline != b.isOutline
        || !a.floorAppearance.IsEqual(b.floorAppearance) || !a.wallsAppearance.IsEqual(b.wallsAppearance)
        || !SamePolygon(a.outline, b.outline) || !SamePolygon(a.floorPolygon, b.floorPolygon)
        || !SamePolygon(a.wallFacePolygon, b.wallFacePolygon))
        return false;
    for (size_t v = 0; v < a.vertices.size(); ++v)
        if (!SamePosition(a.vertices[v]->x, a.vertices[v]->y, b.vertices[v]->x, b.vertices[v]->y))
            return false;
    return true;
}

inline std::string RegionsDifference(const std::vector<CPlFloorRegion>& a, const std::vector<CPlFloorRegion>& b,
                                     const char* kind)
{
    if (a.size() != b.size())
        return std::string(kind) + " count " + std::to_string(a.size()) + " | " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameRegion(a[i], b[i]))
            return std::string(kind) + " " + std::to_string(i);
    return std::string();
}

inline std::string PlanDifference(const CPlFloorPlan& a, const CPlFloorPlan& b)
{
    if (a.vertices.size() != b.vertices.size() || a.edges.size() != b.edges.size()
        || a.componentCount != b.componentCount)
        return "graph size";
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!SamePosition(a.vertices[i]->x, a.vertices[i]->y, b.vertices[i]->x, b.vertices[i]->y)
            || a.vertices[i]->component != b.vertices[i]->component)
            return "vertex " + std::to_string(i);
    for (size_t i = 0; i < a.edges.size(); ++i) {
        const CPlPlanEdge& x = *a.edges[i];
        const CPlPlanEdge& y = *b.edges[i];
        if (!SamePosition(x.A->x, x.A->y, y.A->x, y.A->y) || !SamePosition(x.B->x, x.B->y, y.B->x, y.B->y)
            || x.wallIndex != y.wallIndex || x.leftFree != y.leftFree || x.rightFree != y.rightFree)
            return "edge " + std::to_string(i);
    }
    const std::string rooms = RegionsDifference(a.rooms, b.rooms, "room");
    return rooms.empty() ? RegionsDifference(a.outlines, b.outlines, "outline") : rooms;
}

}  // namespace mirvale_test
