#pragma once
// The floor plan of one floor: the graph of its walls, the rooms and outlines traced
// from it, and the user's room data put back onto the rooms from the floor's stored
// definitions. Derived data, never saved: it is rebuilt whenever the walls may have
// changed. Regions point at the plan's vertices, so they are valid only until the next
// Clear or Rebuild.
//
// The floor itself lies above this layer: its data comes in as arguments.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/appearance.h"
#include "document/floor_plan_def.h"
#include "foundation/d_point.h"
#include "walls/floor_region.h"
#include "walls/plan_graph.h"
#include "walls/room_walls.h"

class CPlDC;
class CPlVrmlWriterState;

// What new regions get from their floor: rooms its floor appearance and 3D walls
// appearance, outlines the plan walls colour as their wall band.
struct SPlRegionDefaults {
    CPlAppearance floorAppearance;
    CPlAppearance wallsAppearance;
    uint32_t wallsColor = 0;
};

class CPlFloorPlan final : public IPlRoomBoundaries {
public:
    CPlFloorPlan();
    ~CPlFloorPlan();
    // The regions point into the graph: a plan is copied only on purpose, by CopyFrom.
    CPlFloorPlan(const CPlFloorPlan&) = delete;
    CPlFloorPlan& operator=(const CPlFloorPlan&) = delete;

    void Clear();
    // Graph, components, rooms and outlines, the stored definitions, the opening cuts.
    void Rebuild(const CPlRoomWalls& walls, const CPlFloorPlanDef& definitions, const SPlRegionDefaults& defaults);
    // For walls that moved without changing how they connect: every region's polygons
    // again, then the opening cuts.
    void RecomputeOutlines(const CPlRoomWalls& walls);
    // The rooms' and outlines' data (names, appearances, flags) as Rebuild gives them with
    // these definitions and defaults, the graph and the polygons kept: for a plan of walls
    // that did not change since it was built.
    void ReapplyRoomData(const CPlFloorPlanDef& definitions, const SPlRegionDefaults& defaults);
    // This plan becomes a copy of the other with a graph of its own: on a floor of
    // 100,000 walls a fraction of the time a rebuild takes.
    void CopyFrom(const CPlFloorPlan& other);
    // Exchanges everything the two plans hold.
    void Swap(CPlFloorPlan& other) noexcept;

    // ---- The graph (the lists must be empty before BuildGraph)

    // Edges from the walls of positive length, crossings split, every edge filed at both
    // ends.
    void BuildGraph(const CPlRoomWalls& walls);
    // Splits crossing edges at their crossing point rounded to hundredths.
    void SplitCrossings(TPlanVerts& verts, std::vector<CPlPlanEdge*>& edgeList);
    // The first vertex within 1e-7 on both coordinates, or null.
    CPlPlanVertex* FindVertex(double x, double y) const;
    CPlPlanVertex* FindOrAddVertex(double x, double y);
    // The first edge joining the two, in either direction, or null.
    CPlPlanEdge* FindEdge(const CPlPlanVertex* a, const CPlPlanVertex* b) const;
    void AssignComponents();
    // Outlines (one walk round each component), then rooms (the remaining enclosed faces).
    void TraceRegions(const CPlRoomWalls& walls, const SPlRegionDefaults& defaults);

    // ---- Room data

    // Each definition goes to the first room that has its key edge; later ones win.
    void ApplyDefinitions(const CPlFloorPlanDef& definitions);
    // One item per room of at least 2 vertices, in room order.
    CPlFloorPlanDef ExportDefinitions() const;
    // Cuts the floor openings out of every room's, then every outline's floor polygon;
    // nothing without openings.
    void ApplyFloorHoles(const CPlRoomWalls& walls);

    // ---- Transforms (floor_plan_transforms.cpp). They move the graph only, so that the
    // exported definitions follow the walls; the region polygons are stale until the next
    // rebuild or RecomputeOutlines. Vertex coordinates are rounded to hundredths.

    void Translate(double dx, double dy);
    // Also rescales the texture tiling of every region's floor appearance.
    void Scale(double sx, double sy, double sz);
    // About the plan origin; backToOrigin then moves the smallest x and y to 0. Edges are
    // turned to run towards growing x, as wall records do.
    void Rotate(int32_t degrees, bool backToOrigin);
    // negateY mirrors across the x axis, else across the y axis; each room's vertex list
    // is reversed so that the room stays on the left of its walk.
    void Mirror(bool negateY, bool backToOrigin);

    // ---- Queries

    // The first room holding the point, or -1.
    int32_t FindRoomAt(const CPlDPoint& point) const;
    // Net: the rooms' outline areas.
    double RoomsArea() const;
    // Gross: the outlines' wall-face areas.
    double OutlinesArea() const;
    // Some room paints a picture on its floor (tiles or a texture): the grid goes beneath.
    bool HasTexturedFloor() const;
    // The shortest room side (of the rooms' outlines) along the wall; end1 the end nearer
    // to the reference. False when no room has a side on it.
    bool FindRoomSideAlongWall(int32_t wallIndex, const CPlDPoint& reference, CPlDPoint* end1, CPlDPoint* end2) const;
    // The appearance every room shares; false without rooms or when they differ.
    bool GetCommonFloorAppearance(CPlAppearance& appearance) const;
    bool GetCommonWallAppearance(CPlAppearance& appearance) const;
    void ReplaceFloorAppearance(const CPlAppearance& newAppearance, const CPlAppearance& oldAppearance);
    // Rooms whose walls appearance was the old one take the new one, and so do the wall
    // faces looking into such a room that still show the old one.
    void ReplaceWallAppearance(CPlRoomWalls& walls, const CPlAppearance& newAppearance,
                               const CPlAppearance& oldAppearance);

    // The rooms, then the outlines' slabs, into the VRML scene (region_vrml.cpp).
    void WriteVrml(std::FILE* stream, const CPlStringW& texturesFolder, double scale, double slabThickness,
                   const CPlRoomWalls& walls, CPlVrmlWriterState& state);

    // Outlines first when asked, then rooms.
    void Paint(CPlDC& dc, double shiftX, double shiftY, int pixelX, int pixelY, double zoom, bool withOutlines);

    // ---- The rooms' boundaries, for the walls' run keys
    int GetRoomCount() const override { return static_cast<int>(rooms.size()); }
    const std::vector<int32_t>& GetRoomWallIndices(int room) const override { return rooms[room].wallIndices; }
    const std::vector<int32_t>& GetRoomRunNumbers(int room) const override { return rooms[room].runNumbers; }

    std::vector<CPlFloorRegion> rooms;
    std::vector<CPlFloorRegion> outlines;
    TPlanVerts vertices;  // owned
    std::vector<CPlPlanEdge*> edges;  // owned
    int32_t componentCount = 0;

private:
    class CPlPlanIndexes;

    CPlPlanEdge* AppendEdge(CPlPlanVertex* a, CPlPlanVertex* b, double angle, int32_t wallIndex);
    // One face walk from start along first, round the whole face; count receives the
    // edges walked, walked (when given) the edges. False when it got stuck.
    bool WalkFace(CPlFloorRegion& region, CPlPlanVertex* start, CPlPlanEdge* first, bool faceOnRight,
                  const CPlRoomWalls& walls, int& count, std::vector<CPlPlanEdge*>* walked = nullptr);

    // Lookups by position and by end pair while the graph is built.
    std::unique_ptr<CPlPlanIndexes> m_indexes;
};
