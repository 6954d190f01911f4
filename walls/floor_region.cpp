#include "walls/floor_region.h"

#include <algorithm>
#include <cmath>

#include "document/appearance.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/segments.h"
#include "walls/room_walls.h"

namespace {

// Face corners carry five decimals at most.
double RoundToFace(double value)
{
    return std::floor(value * 100000 + 0.5) * 0.00001;
}

CPlDPoint Interpolate(const CPlDPoint& a, const CPlDPoint& b, double s)
{
    return CPlDPoint((1 - s) * a.x + s * b.x, (1 - s) * a.y + s * b.y);
}

CPlDPoint RoundedToFace(const CPlDPoint& p)
{
    return CPlDPoint(RoundToFace(p.x), RoundToFace(p.y));
}

bool HasPoint(const CPlDPolygon& polygon, const CPlDPoint& p)
{
    return std::any_of(polygon.Points.begin(), polygon.Points.end(),
                       [&](const CPlDPoint& q) { return DPointEquals(p, q); });
}

bool RunsNegative(const CPlDPolygon& polygon)
{
    bool negative = false;
    polygon.Area(&negative);
    return negative;
}

// The subject minus the opening. Clip cuts only an opening that runs the other way round
// than the subject (a rectangular opening runs the rooms' way, and would be added), and
// follows one ring from the subject's first point outside the opening; an opening that
// cuts the subject apart would lose the other pieces, so each subject point outside the
// opening that no ring reached starts another ring, and the rings are joined by bridges
// (each closed on its first point) into one.
// Outlines that touch or run along each other (a wall's centre line walked out and back,
// an opening's edge on the subject's) can keep a walk going round without coming back;
// such an opening is left out of this subject, which stays as it was: a ring repeating
// the same stretch, kept and cut again by the next opening, would grow without end.
// So is one whose rings share a subject point, which sound pieces never do.
CPlDPolygon ClipKeepingPieces(const CPlDPolygon& subject, const CPlDPolygon& openingAsGiven)
{
    CPlDPolygon reversed;
    if (RunsNegative(subject) == RunsNegative(openingAsGiven)) {
        reversed.Points.assign(openingAsGiven.Points.rbegin(), openingAsGiven.Points.rend());
        reversed.Orientation = openingAsGiven.Orientation;
    }
    const CPlDPolygon& opening = reversed.Points.empty() ? openingAsGiven : reversed;
    CPlDPolygon unclipped;
    unclipped.Points = subject.Points;
    bool closed = false;
    CPlDPolygon first = CPlDPolygon::Clip(subject, opening, closed);
    if (!closed)
        return unclipped;
    if (first.Points.empty())
        return first;
    std::vector<CPlDPolygon> pieces(1, std::move(first));
    const int n = subject.Count();
    auto reached = [&](const CPlDPoint& p) {
        return std::any_of(pieces.begin(), pieces.end(), [&](const CPlDPolygon& piece) { return HasPoint(piece, p); });
    };
    for (int i = 0; i < n; ++i) {
        const CPlDPoint& p = subject.Points[i];
        if (opening.ContainsOrVertex(p) || reached(p))
            continue;
        CPlDPolygon rotated;
        rotated.Points.reserve(n);
        for (int k = 0; k < n; ++k)
            rotated.Points.push_back(subject.Points[(i + k) % n]);
        CPlDPolygon piece = CPlDPolygon::Clip(rotated, opening, closed);
        if (!closed || std::any_of(piece.Points.begin(), piece.Points.end(), reached))
            return unclipped;
        if (HasPoint(piece, p))
            pieces.push_back(std::move(piece));
    }
    if (pieces.size() == 1)
        return std::move(pieces.front());
    CPlDPolygon joined;
    for (const CPlDPolygon& piece : pieces) {
        joined.Points.insert(joined.Points.end(), piece.Points.begin(), piece.Points.end());
        joined.Points.push_back(piece.Points.front());
    }
    return joined;
}

}  // namespace

CPlFloorRegion::CPlFloorRegion(const CPlFloorRegion& other)
    : vertices(other.vertices), wallIndices(other.wallIndices), runNumbers(other.runNumbers), name(other.name),
      floorAppearance(other.floorAppearance), wallsAppearance(other.wallsAppearance),
      definitionFlag(other.definitionFlag), outline(other.outline), floorPolygon(other.floorPolygon),
      wallFacePolygon(other.wallFacePolygon), isOutline(other.isOutline)
{
}

CPlFloorRegion& CPlFloorRegion::operator=(const CPlFloorRegion& other)
{
    if (this != &other) {
        CPlFloorRegion copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool CPlFloorRegion::HasDirectedEdge(const CPlDPoint& p1, const CPlDPoint& p2) const
{
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const CPlPlanVertex* a = vertices[i];
        const CPlPlanVertex* b = vertices[(i + 1) % n];
        if (a->x == p1.x && a->y == p1.y && b->x == p2.x && b->y == p2.y)
            return true;
    }
    return false;
}

bool CPlFloorRegion::ApplyDefinition(const CPlFloorPlanDef::CFloorPlanItem& item)
{
    if (!HasDirectedEdge(item.P1, item.P2))
        return false;
    name = item.Name;
    floorAppearance = item.FloorAppear;
    wallsAppearance = item.WallsAppear;
    definitionFlag = item.Attribute;
    return true;
}

bool CPlFloorRegion::ExportDefinition(CPlFloorPlanDef::CFloorPlanItem& item) const
{
    if (vertices.size() < 2)
        return false;
    item.P1 = CPlDPoint(vertices[0]->x, vertices[0]->y);
    item.P2 = CPlDPoint(vertices[1]->x, vertices[1]->y);
    item.Name = name;
    item.FloorAppear = floorAppearance;
    item.WallsAppear = wallsAppearance;
    item.Attribute = definitionFlag;
    return true;
}

const SPlWindowPoint* CPlFloorRegion::GetScreenPoints(int& count, double shiftX, double shiftY, int pixelX, int pixelY,
                                                      double zoom, int which)
{
    const CPlDPolygon& polygon = which == kPlRegionWallFaces ? wallFacePolygon
        : which == kPlRegionOutline                          ? outline
                                                             : floorPolygon;
    m_screenPoints.resize(polygon.Points.size());
    for (size_t i = 0; i < polygon.Points.size(); ++i) {
        m_screenPoints[i].x = RoundToPixel(zoom * (shiftX + polygon.Points[i].x) + pixelX);
        m_screenPoints[i].y = RoundToPixel(zoom * (shiftY + polygon.Points[i].y) + pixelY);
    }
    count = static_cast<int>(m_screenPoints.size());
    return m_screenPoints.data();
}

void CPlFloorRegion::Paint(CPlDC& dc, double shiftX, double shiftY, int pixelX, int pixelY, double zoom)
{
    int count = 0;
    const SPlWindowPoint* points =
        GetScreenPoints(count, shiftX, shiftY, pixelX, pixelY, zoom, isOutline ? kPlRegionWallFaces : kPlRegionFloor);
    if (count == 0)
        return;
    CPlPicBuf* picture = nullptr;
    bool release = false;
    // A plain texture is painted as it is, as the room's swatch shows it; only tiles and
    // tints need a generated picture.
    if (CPlOptions::GetInstance()->DrawFloorTextures && !isOutline && dc.IsGdiPlus())
        picture = floorAppearance.GetPicture(release, true, dc.IsGdiPlus());
    if (picture && picture->Width() > 0) {
        const CPlDRect box = floorPolygon.BoundingBox();
        const double span = std::max(box.right - box.left, box.bottom - box.top);
        // Sized tiles repeat from the plan's origin; a texture without a size covers the
        // room once from its corner.
        const bool sized = floorAppearance.tileWidth >= 1e-7;
        dc.PushTextureBrush(zoom * floorAppearance.PaintedRepeatWidth(span) / picture->Width(),
                            -static_cast<double>(floorAppearance.tileAngle),
                            sized ? pixelX : RoundToPixel(zoom * (shiftX + box.left) + pixelX),
                            sized ? pixelY : RoundToPixel(zoom * (shiftY + box.top) + pixelY), picture);
    } else {
        dc.PushBrush(0, isOutline ? wallsAppearance.color : floorAppearance.color, 0, 255);
    }
    dc.Polygon(points, count);
    dc.PopBrush();
    if (picture && release) {
        PictureLoadCacheKeep(picture);
        picture->Release();
    }
}

CPlDRect CPlFloorRegion::GetBounds() const
{
    return outline.BoundingBox();
}

bool CPlFloorRegion::Contains(const CPlDPoint& point) const
{
    return outline.Contains(point);
}

void CPlFloorRegion::ComputeOutlines(const CPlRoomWalls& walls)
{
    outline.Points.clear();
    wallFacePolygon.Points.clear();
    floorPolygon.Points.clear();
    if (vertices.size() < 3)
        return;
    if (isOutline) {
        TraceWallFaces(floorPolygon, wallFacePolygon, walls);
        outline.Points.reserve(vertices.size());
        for (const CPlPlanVertex* vertex : vertices)
            outline.Points.push_back(vertex->Position());
        outline.Orientation = kPlRegionOrientation;
        floorPolygon = outline;
    } else {
        TraceWallFaces(outline, floorPolygon, walls);
        wallFacePolygon = outline;
    }
}

void CPlFloorRegion::TraceWallFaces(CPlDPolygon& simple, CPlDPolygon& detailed, const CPlRoomWalls& walls) const
{
    simple.Orientation = kPlRegionOrientation;
    detailed.Orientation = kPlRegionOrientation;
    const size_t n = std::min(vertices.size(), wallIndices.size());
    for (size_t i = 0; i < n; ++i)
        if (wallIndices[i] < 0 || wallIndices[i] >= walls.wallCount)
            return;  // not traced from these walls

    std::vector<bool> reversed(n);
    std::vector<double> distance(n);
    for (size_t i = 0; i < n; ++i) {
        const CPlPlanVertex* a = vertices[i];
        const CPlPlanVertex* b = vertices[(i + 1) % n];
        // The edge runs against its wall; an outline follows the other face.
        reversed[i] = (a->x > b->x || (a->x == b->x && a->y > b->y)) != isOutline;
        distance[i] = DPointDistance(a->Position(), walls.walls[wallIndices[i]].start);
    }

    for (size_t i = 0; i < n; ++i) {
        const size_t p = (i + n - 1) % n;
        const bool sameWall = wallIndices[p] == wallIndices[i];
        const CPlWall& previous = walls.walls[wallIndices[p]];
        const CPlWall& current = walls.walls[wallIndices[i]];
        const int fp = reversed[p] ? 2 : 0;
        const int fc = reversed[i] ? 2 : 0;
        double s = 0.0, t = 0.0;
        if (sameWall
            || !DSegmentIntersect(previous.corners[fp], previous.corners[fp + 1], current.corners[fc],
                                  current.corners[fc + 1], t, s)) {
            s = distance[i] / current.length;
            if (sameWall && fp != fc) {
                // Round a free end: the face the cycle arrives on first.
                detailed.Points.push_back(
                    RoundedToFace(Interpolate(current.corners[2 - fc], current.corners[3 - fc], s)));
            } else if (previous.thickness != current.thickness) {
                // A step between collinear walls: the previous wall's own corner.
                if (std::fabs(s) < 1e-7 && DPointDiffers(previous.corners[fp + 1], current.corners[fc]))
                    detailed.Points.push_back(previous.corners[fp + 1]);
                else if (std::fabs(s - 1) < 1e-7 && DPointDiffers(previous.corners[fp], current.corners[fc + 1]))
                    detailed.Points.push_back(previous.corners[fp]);
            }
        }
        const CPlDPoint corner = RoundedToFace(Interpolate(current.corners[fc], current.corners[fc + 1], s));
        simple.Points.push_back(corner);
        detailed.Points.push_back(corner);
    }
}

void CPlFloorRegion::SubtractFloorOpenings(const std::vector<CPlDPolygon>& openings, CPlDPolygon* target)
{
    CPlDPolygon& cut = target ? *target : floorPolygon;
    if (cut.Orientation != kPlRegionOrientation)
        return;
    CPlDPolygon result = cut;
    for (const CPlDPolygon& opening : openings) {
        if (opening.Orientation != kPlOpeningOrientation)
            continue;
        CPlDPolygon clipped = ClipKeepingPieces(result, opening);
        if (clipped.Points.empty()) {
            cut.Points.clear();
            return;
        }
        result.Points = std::move(clipped.Points);
    }
    for (CPlDPoint& point : result.Points) {
        RoundToCentInPlace(point.x);
        RoundToCentInPlace(point.y);
    }
    cut = std::move(result);
}
