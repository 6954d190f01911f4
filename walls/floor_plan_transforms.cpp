#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/number_text.h"
#include "walls/floor_plan.h"

namespace {

// Larger than any plan coordinate: the start of the smallest-coordinate search.
constexpr double kNoSmallest = 16777215.0;

}  // namespace

void CPlFloorPlan::Translate(double dx, double dy)
{
    for (CPlPlanVertex* vertex : vertices) {
        vertex->x += dx;
        vertex->y += dy;
        RoundToCentInPlace(vertex->x);
        RoundToCentInPlace(vertex->y);
    }
}

void CPlFloorPlan::Scale(double sx, double sy, double sz)
{
    for (CPlPlanVertex* vertex : vertices) {
        vertex->x *= sx;
        vertex->y *= sy;
        RoundToCentInPlace(vertex->x);
        RoundToCentInPlace(vertex->y);
    }
    for (CPlFloorRegion& room : rooms)
        room.floorAppearance.ScaleTexture(sx, sy, sz);
    for (CPlFloorRegion& outline : outlines)
        outline.floorAppearance.ScaleTexture(sx, sy, sz);
}

void CPlFloorPlan::Rotate(int32_t degrees, bool backToOrigin)
{
    const double radians = degrees / 360.0 * 2.0 * std::numbers::pi;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    double smallestX = kNoSmallest;
    double smallestY = kNoSmallest;
    for (CPlPlanVertex* vertex : vertices) {
        double x = vertex->x * c - vertex->y * s;
        double y = vertex->x * s + vertex->y * c;
        RoundToCentInPlace(x);
        RoundToCentInPlace(y);
        vertex->x = x;
        vertex->y = y;
        smallestX = std::min(smallestX, x);
        smallestY = std::min(smallestY, y);
    }
    if (backToOrigin && !vertices.empty())
        Translate(-smallestX, -smallestY);
    for (CPlPlanEdge* edge : edges) {
        double direction = degrees + edge->angle + 720.0;
        while (direction > 270.0)
            direction -= 360.0;
        if (direction > 90.0) {
            std::swap(edge->A, edge->B);
            direction -= 180.0;
        }
        edge->angle = direction;
    }
}

void CPlFloorPlan::Mirror(bool negateY, bool backToOrigin)
{
    double smallestX = kNoSmallest;
    double smallestY = kNoSmallest;
    for (CPlPlanVertex* vertex : vertices) {
        if (negateY)
            vertex->y = 0.0 - vertex->y;
        else
            vertex->x = 0.0 - vertex->x;
        smallestX = std::min(smallestX, vertex->x);
        smallestY = std::min(smallestY, vertex->y);
    }
    if (backToOrigin && !vertices.empty())
        Translate(-smallestX, -smallestY);
    for (CPlPlanEdge* edge : edges) {
        std::swap(edge->A, edge->B);
        edge->angle -= 180.0;
    }
    // Only the cycle turns round; the per-edge wall and run lists keep their order.
    for (CPlFloorRegion& room : rooms)
        std::reverse(room.vertices.begin(), room.vertices.end());
}
