#pragma once
// An opening in the floor of a storey (a stair well, a shaft): a rectangle or an ellipse
// given by a corner, a width along its angle, a depth across it and the angle, or a free
// polygon. The floor plan cuts its outline out of the room floors; the plan view draws it
// from its screen corners, whose zoomed form is cached.

#include <array>
#include <cstdint>

#include "foundation/d_point.h"
#include "foundation/polygon.h"
#include "foundation/string_w.h"

// Shape codes: those of the placed objects.
constexpr int32_t kPlHoleRectangle = 0;
constexpr int32_t kPlHoleEllipse = 2;
constexpr int32_t kPlHolePolygon = 13;

class CPlHoleInFloor {
public:
    CPlHoleInFloor() = default;

    // The stored form: the shape keyword, then "|" and the polygon text for a polygon,
    // else "|x|y|width|depth|angle|".
    CPlStringW ToText() const;
    // Reads the stored form; a text without "|" changes nothing, an unknown keyword gives
    // a rectangle, numbers that do not read as finite values keep their previous ones.
    void FromText(const CPlStringW& text);

    // The four corners times zoom: 0 the position, 1 along the width, 2 opposite 0, 3
    // across the depth; for a polygon the corners of its bounding box from top left.
    void ComputeCorners(CPlDPoint out[4], double zoom) const;
    // The corners in pixels, rounded half away from zero; the zoomed corners are kept
    // until the zoom changes or the cache is marked stale.
    const SPlWindowPoint* GetScreenCorners(double offsetX, double offsetY, double zoom);
    void InvalidateScreenCache() { cacheZoom = 0.0; }

    // Whether the plan point (x / zoom, y / zoom) lies in the opening (the position
    // corner belongs to it, the far sides do not).
    bool Contains(double x, double y, double zoom) const;
    // The outline in plan coordinates with orientation 1, running the way a polygon's
    // negative shoelace sum runs for ellipses and polygons; a polygon's own orientation
    // becomes 1 too. Shapes without an outline give no points.
    void GetOutlinePolygon(CPlDPolygon& out);

    // Transforms about the plan origin (wall_transforms.cpp); positions are rounded to
    // the current project's precision, sizes to hundredths, polygons not at all.
    void Translate(double dx, double dy);
    void Scale(double sx, double sy);
    void Rotate(int32_t degrees);
    // flipVertical: y -> -y, else x -> -x.
    void Mirror(bool flipVertical);

    int32_t kind = kPlHoleRectangle;
    CPlDPoint position;  // first corner (not for polygons)
    double width = 0.0;  // along the direction angle
    double depth = 0.0;  // along angle + 90
    double angle = 0.0;  // degrees
    CPlDPolygon polygon;  // the outline of a polygonal opening
    std::array<SPlWindowPoint, 4> screenCorners;
    std::array<CPlDPoint, 4> zoomedCorners;
    double cacheZoom = 0.0;  // zoom of zoomedCorners; 0 stale
};

// The file keyword of a shape code ("Rectangle" for a code without one) and the code of
// a keyword (exact comparison; 0 for none): the type keywords of the placed objects.
CPlStringW HoleKindKeyword(int32_t kind);
int32_t ParseHoleKindKeyword(const CPlStringW& keyword);
