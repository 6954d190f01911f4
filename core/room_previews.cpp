// The two pictures of the floors and rooms manager: the floor's plan with its rooms
// labelled by name and area, and one room's wall sides unrolled side by side.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/application_core.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/room_statistics.h"
#include "project/wall_side_appearances.h"
#include "project/wall_side_objects.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "foundation/localize.h"
#include "objects/part_types.h"

namespace {

constexpr uint32_t kMarkRed = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSideOutlineGrey = 0x505050;
// Floors this dark or darker get a white label.
constexpr int kDarkestBlackLabel = 101;
constexpr int32_t kWindowLibObjId = 106;
// The area line is measured centred both ways; the label is drawn with an ellipsis.
constexpr uint32_t kMeasureCentred = kPlDtCalcRect | kPlDtCenter | kPlDtVCenter;
constexpr uint32_t kDrawCentred = kPlDtEndEllipsis | kPlDtCenter | kPlDtVCenter;

int Pixel(double value)
{
    return static_cast<int>(std::lround(value));
}

SPlWindowPoint WindowPoint(double x, double y)
{
    return {Pixel(x), Pixel(y)};
}

// The red marker standing on the middle of the marked run, pointing into the room.
void DrawRunMarker(CPlDC& dc, const SPlWindowPoint& start, const SPlWindowPoint& end)
{
    const double mx = (start.x + end.x) / 2.0;
    const double my = (start.y + end.y) / 2.0;
    double nx = start.y - end.y;
    double ny = end.x - start.x;
    const double length = std::hypot(nx, ny);
    if (length > 0) {
        nx = nx / length * 5.0;
        ny = ny / length * 5.0;
    }
    const double tx = mx + 6.0 * nx;
    const double ty = my + 6.0 * ny;
    const double ox = -ny;
    const double oy = nx;
    const double bx = (4.0 * mx + 2.0 * tx) / 6.0;
    const double by = (4.0 * my + 2.0 * ty) / 6.0;
    dc.PushPen(kPlPenSolid, 1, kMarkRed, 255);
    dc.PushBrush(kPlBrushSolid, kMarkRed, 0, 255);
    dc.Line(Pixel(tx), Pixel(ty), Pixel(mx), Pixel(my));
    const SPlWindowPoint head[4] = {WindowPoint(mx, my), WindowPoint(bx + ox, by + oy),
                                    WindowPoint((5.0 * mx + tx) / 6.0, (5.0 * my + ty) / 6.0),
                                    WindowPoint(bx - ox, by - oy)};
    dc.Polygon(head, 4);
    dc.PopBrush();
    dc.PopPen();
}

// One unrolled side: its span in the picture and its heights in pixels above the base.
struct SSideSpan {
    double left = 0;
    double right = 0;
    double topLeft = 0;  // y of the top at each end
    double topRight = 0;
    int32_t run = 0;
};

void FillSide(CPlDC& dc, CPlAppearance& appearance, double scale, int y0, const CPlDPolygon& side)
{
    CPlPicBuf* picture = nullptr;
    bool release = false;
    // A plain texture is painted as it is; only tiles and tints need a generated picture.
    if (dc.IsGdiPlus())
        picture = appearance.GetPicture(release, false, false);
    if (picture && picture->Width() > 0) {
        // Sized tiles repeat from the picture's left; a texture without a size covers the
        // side once from its corner.
        const CPlDRect box = side.BoundingBox();
        const bool sized = appearance.tileWidth >= 1e-7;
        const double span = std::max(box.right - box.left, box.bottom - box.top) / scale;
        dc.PushTextureBrush(scale * appearance.PaintedRepeatWidth(span) / picture->Width(),
                            -static_cast<double>(appearance.tileAngle), sized ? 0 : Pixel(box.left),
                            sized ? y0 : Pixel(box.top), picture);
    } else {
        dc.PushBrush(kPlBrushSolid, appearance.color, 0, 255);
    }
    dc.PushPen(kPlPenNull, 0, 0, 255);
    SPlWindowPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = WindowPoint(side.Points[i].x, side.Points[i].y);
    dc.Polygon(corners, 4);
    dc.PopPen();
    dc.PopBrush();
    if (picture && release)
        picture->Release();
}

void LineBetween(CPlDC& dc, double x1, double y1, double x2, double y2)
{
    dc.Line(Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2));
}

}  // namespace

void CPlAppCore::DrawRoomsPreview(CPlDC& dc, CPlProject& project, CPlFloorPlan& plan, int room, int run, int unitIndex,
                                  int offsetX, int offsetY, double zoom)
{
    CPlFloor& floor = *project.GetCurrentFloor();
    CPlDRect bounds;
    if (!floor.RoomWalls.GetBounds(&bounds))
        return;
    const double shiftX = -bounds.left;
    const double shiftY = -bounds.top;
    dc.PushPen(kPlPenSolid, 1, floor.WallsColor, 255);
    plan.Paint(dc, shiftX, shiftY, offsetX, offsetY, zoom, true);
    dc.PopPen();
    dc.PushFont(project.CaptionFont);

    const double f = UnitCentimetres(project.UnitIndex) / UnitCentimetres(unitIndex);
    const CPlStringW unit = ReportUnitName(unitIndex);
    const auto toPixelX = [&](double x) { return (x + shiftX) * zoom + offsetX; };
    const auto toPixelY = [&](double y) { return (y + shiftY) * zoom + offsetY; };
    for (size_t k = 0; k < plan.rooms.size(); ++k) {
        CPlFloorRegion& region = plan.rooms[k];
        CPlStringW label = RoomDisplayName(region, static_cast<int>(k));
        bool negative = false;
        const double area = region.outline.Area(&negative);
        if (region.outline.Points.size() < 3 || negative)
            continue;
        const CPlStringW areaLine = RoomStatisticNumber(area * f * f) + u" " + unit + u"\u00B2";
        label += u"\r\n" + areaLine;
        const uint32_t colour = ColorGreyLevel(region.floorAppearance.color) < kDarkestBlackLabel ? kWhite : kPlBlack;

        const CPlDPoint centre = region.floorPolygon.Centroid();
        const CPlDRect box = region.floorPolygon.BoundingBox();
        const double dx = std::min(centre.x - box.left, box.right - centre.x);
        const double dy = std::min(centre.y - box.top, box.bottom - centre.y);
        CPlIntRect labelBox{Pixel(toPixelX(centre.x - dx)), Pixel(toPixelY(centre.y - dy)),
                            Pixel(toPixelX(centre.x + dx)), Pixel(toPixelY(centre.y + dy))};
        CPlIntRect measured;
        dc.DrawTextInRect(areaLine.c_str(), measured, kMeasureCentred, colour, false);
        const int boxWidth = labelBox.right - labelBox.left;
        const int boxHeight = labelBox.bottom - labelBox.top;
        const int lineWidth = measured.right - measured.left;
        const int lineHeight = measured.bottom - measured.top;
        if (boxWidth > lineWidth && boxHeight > 2 * lineHeight)
            dc.DrawTextInRect(label.c_str(), labelBox, kDrawCentred, colour, false);
    }

    if (room >= 0 && room < static_cast<int>(plan.rooms.size())) {
        CPlFloorRegion& region = plan.rooms[room];
        dc.PushPen(kPlPenSolid, 1, kMarkRed, 255);
        dc.PushBrush(kPlBrushHollow, 0, 0, 255);
        int count = 0;
        const SPlWindowPoint* points =
            region.GetScreenPoints(count, shiftX, shiftY, offsetX, offsetY, zoom, kPlRegionOutline);
        if (count > 0)
            dc.Polygon(points, count);
        dc.PopBrush();
        dc.PopPen();
        const int edges = static_cast<int>(region.runNumbers.size());
        if (run >= 0 && count > 0 && count == edges) {
            int first = -1;
            int last = -1;
            for (int i = 0; i < edges; ++i) {
                if (region.runNumbers[i] != run)
                    continue;
                if (first < 0)
                    first = i;
                last = i;
            }
            if (first >= 0)
                DrawRunMarker(dc, points[first], points[(last + 1) % count]);
        }
    }
    dc.PopFont();
}

void CPlAppCore::DrawRoomWallsElevation(CPlDC& dc, CPlProject& project, CPlFloorPlan& plan, int room, int run,
                                        int width, int height, std::vector<CPlDPolygon>& hits, bool plain)
{
    hits.clear();
    if (room < 0 || room >= static_cast<int>(plan.rooms.size()))
        return;
    CPlFloorRegion& region = plan.rooms[room];
    CPlFloor& floor = *project.GetCurrentFloor();
    CPlRoomWalls& walls = floor.RoomWalls;
    const double perimeter = region.outline.Perimeter();
    double highest = 0.0;
    for (const CPlWall& wall : walls.walls)
        highest = std::max({highest, wall.startHeight, wall.endHeight});
    if (perimeter <= 0 || highest <= 0)
        return;
    const int n = static_cast<int>(region.vertices.size());
    if (static_cast<int>(region.outline.Points.size()) < n || static_cast<int>(region.wallIndices.size()) < n
        || static_cast<int>(region.runNumbers.size()) < n)
        return;

    const double s = std::min({(width - 20) / perimeter, (height - 20) / highest, project.BaseZoom});
    const int x0 = static_cast<int>((width - perimeter * s) / 2);
    const int y0 = static_cast<int>((height - highest * s) / 2);
    const double base = height - y0;

    std::vector<SSideSpan> spans;
    double x = x0;
    for (int i = 0; i < n; ++i) {
        const int wallIndex = region.wallIndices[i];
        if (wallIndex < 0 || wallIndex >= walls.wallCount)
            continue;
        const CPlWall& wall = walls.walls[wallIndex];
        const CPlDPoint& m = region.outline.Points[i];
        const CPlDPoint& o = region.outline.Points[(i + 1) % n];
        const CPlPlanVertex& v0 = *region.vertices[i];
        const CPlPlanVertex& v1 = *region.vertices[(i + 1) % n];
        const double len = DPointDistance(m, o);
        SSideSpan span;
        span.left = x;
        span.right = x + len * s;
        span.topLeft = base - WallHeightAt(wall, v0) * s;
        span.topRight = base - WallHeightAt(wall, v1) * s;
        span.run = region.runNumbers[i];

        CPlDPolygon side;
        for (const auto& [px, py] : {std::pair{span.left, base}, std::pair{span.right, base},
                                     std::pair{span.right, span.topRight}, std::pair{span.left, span.topLeft}})
            side.Points.emplace_back(std::round(px), std::round(py));
        hits.push_back(side);

        const int32_t index = GetRegionWallSideAppearance(walls, region, i);
        CPlAppearance& appearance = index >= 0 && index < static_cast<int>(walls.appearances.size())
            ? walls.appearances[index]
            : region.wallsAppearance;
        FillSide(dc, appearance, s, y0, side);

        dc.PushPen(kPlPenSolid, 0, kSideOutlineGrey, 255);
        LineBetween(dc, span.left, base, span.right, base);
        LineBetween(dc, span.left, span.topLeft, span.right, span.topRight);
        if (!spans.empty() && spans.back().run == span.run) {
            if (spans.back().topRight != span.topLeft)
                LineBetween(dc, span.left, spans.back().topRight, span.left, span.topLeft);
        } else {
            const double previousTop = spans.empty() ? span.topLeft : spans.back().topRight;
            LineBetween(dc, span.left, base, span.left, std::min(span.topLeft, previousTop));
        }
        if (i == n - 1)
            LineBetween(dc, span.right, base, span.right, span.topRight);

        for (CPlPart& part : floor.Parts) {
            double d = 0.0;
            if (!FindObjectAlongEdge(part, walls, wall, m, o, v0, v1, d))
                continue;
            const double left = x + d * s;
            const double top = base - (part.PosZ + part.ZHeight) * s;
            if (part.LibObjID == kWindowLibObjId) {
                CPlIntRect rect{Pixel(left), Pixel(top), Pixel(x + (d + part.Width) * s),
                                Pixel(base - part.PosZ * s + 1)};
                if (!plain) {
                    DrawGradientPanel(dc, width, height, &rect, false, false);
                    dc.PushBrush(kPlBrushHollow, 0, 0, 255);
                } else {
                    dc.PushBrush(kPlBrushSolid, kWhite, 0, 255);
                }
                dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
                dc.PopBrush();
            } else {
                part.DrawPreview(dc, left, top, s, false);
            }
        }
        dc.PopPen();
        spans.push_back(span);
        x += len * s;
    }

    if (run < 0)
        return;
    dc.PushPen(kPlPenSolid, 3, kMarkRed, 255);
    const SSideSpan* previous = nullptr;
    for (const SSideSpan& span : spans) {
        if (span.run != run)
            continue;
        LineBetween(dc, span.left, base, span.right, base);
        LineBetween(dc, span.left, span.topLeft, span.right, span.topRight);
        if (!previous)
            LineBetween(dc, span.left, base, span.left, span.topLeft);
        else if (std::fabs(previous->right - span.left) >= 1e-7 || std::fabs(previous->topRight - span.topLeft) >= 1e-7)
            LineBetween(dc, span.left, span.topLeft, previous->right, previous->topRight);
        previous = &span;
    }
    if (previous)
        LineBetween(dc, previous->right, base, previous->right, previous->topRight);
    dc.PopPen();
}
