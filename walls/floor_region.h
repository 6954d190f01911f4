#pragma once
// One region of a floor plan: a room (an enclosed face of the wall graph, walked with the
// room on the left of every edge) or an outline (the outer contour of one connected
// group of walls, walked with the outside on the right). It keeps the vertex cycle and
// per edge the wall under it and its run number (one number per straight side), the
// user's room data that stored room definitions give back after every rebuild, and its
// polygons along the wall faces; it paints its own fill.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "document/appearance.h"
#include "document/floor_plan_def.h"
#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "foundation/polygon.h"
#include "foundation/string_w.h"
#include "walls/plan_graph.h"

class CPlDC;
class CPlRoomWalls;
class CPlVrmlWriterState;

// The roles that polygon orientations play here: region polygons and opening outlines.
constexpr int kPlRegionOrientation = 2;
constexpr int kPlOpeningOrientation = 1;

// Which polygon GetScreenPoints converts.
constexpr int kPlRegionWallFaces = 0;
constexpr int kPlRegionOutline = 1;
constexpr int kPlRegionFloor = 2;

class CPlFloorRegion {
public:
    // Empty, both appearances at their defaults (colour 0xFFFFFF), a room.
    CPlFloorRegion() = default;
    // Copies everything but the screen buffer, which each copy builds for itself.
    CPlFloorRegion(const CPlFloorRegion& other);
    CPlFloorRegion& operator=(const CPlFloorRegion& other);
    CPlFloorRegion(CPlFloorRegion&&) noexcept = default;
    CPlFloorRegion& operator=(CPlFloorRegion&&) noexcept = default;

    // Whether vertex i is p1 and vertex i + 1 (cyclically) p2, both compared exactly.
    bool HasDirectedEdge(const CPlDPoint& p1, const CPlDPoint& p2) const;
    // Takes the definition's data when the cycle has its key edge.
    bool ApplyDefinition(const CPlFloorPlanDef::CFloorPlanItem& item);
    // The room's data keyed by its first two vertices; false below 2 vertices.
    [[nodiscard]] bool ExportDefinition(CPlFloorPlanDef::CFloorPlanItem& item) const;

    // The polygon chosen by which (kPlRegion...) in pixels: zoom * (shift + coordinate) +
    // pixel offset, rounded half away from zero. The buffer stays owned by the region.
    const SPlWindowPoint* GetScreenPoints(int& count, double shiftX, double shiftY, int pixelX, int pixelY, double zoom,
                                          int which);
    // Fills the room's floor polygon with its floor colour or texture, an outline's wall
    // faces with the walls colour; the pen is the caller's.
    void Paint(CPlDC& dc, double shiftX, double shiftY, int pixelX, int pixelY, double zoom);
    // Of the outline polygon.
    CPlDRect GetBounds() const;
    bool Contains(const CPlDPoint& point) const;

    // The three polygons from the walls: a room along the faces looking into it, an
    // outline's wall-face polygon along the faces looking outward and its outline along
    // its cycle. Fewer than 3 vertices leave all three empty.
    void ComputeOutlines(const CPlRoomWalls& walls);
    // Appends the face corner of each vertex to simple, and to detailed also the extra
    // points where the cycle rounds a free wall end or meets a wall of other thickness.
    void TraceWallFaces(CPlDPolygon& simple, CPlDPolygon& detailed, const CPlRoomWalls& walls) const;
    // Cuts each opening outline (orientation 1) out of the target (the floor polygon when
    // none; only an orientation-2 target is cut) and rounds it to hundredths. An opening
    // that leaves several pieces keeps them all, joined by bridges into one ring.
    void SubtractFloorOpenings(const std::vector<CPlDPolygon>& openings, CPlDPolygon* target = nullptr);

    // The region in the VRML scene (region_vrml.cpp): a room its two-sided floor face at
    // the floor level, cut by the floor openings; an outline (outlineList) the slab of
    // slabThickness scene units just under the floor level, nothing without thickness.
    void WriteVrml(std::FILE* stream, const CPlStringW& texturesFolder, double scale, double slabThickness,
                   bool outlineList, const CPlRoomWalls& walls, CPlVrmlWriterState& state);

    std::vector<CPlPlanVertex*> vertices;  // not owned
    std::vector<int32_t> wallIndices;  // one per edge i -> i + 1
    std::vector<int32_t> runNumbers;  // one per edge
    CPlStringW name;
    CPlAppearance floorAppearance;
    CPlAppearance wallsAppearance;  // an outline's: the fill of the wall band
    int32_t definitionFlag = 0;  // carried to and from the stored definition
    // Rooms: the inner face polygon, a corner per vertex; outlines: the cycle itself.
    CPlDPolygon outline;
    // Rooms: the detailed inner face polygon; outlines: the cycle; both minus openings.
    CPlDPolygon floorPolygon;
    // Outlines: the detailed outer face polygon; rooms: a copy of outline.
    CPlDPolygon wallFacePolygon;
    bool isOutline = false;

private:
    std::vector<SPlWindowPoint> m_screenPoints;
};
