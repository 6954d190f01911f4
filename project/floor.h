#pragma once
// One storey of the project: the floor surface and wall appearances, the sizes new walls
// get, a print area, the background scan, the placed objects (held by value in slots,
// a slot whose object is not Present being free), the walls, the view layers, the stored
// room definitions and the local origins; and the floor's share of the project file.

#include <cstdint>
#include <vector>

#include "document/appearance.h"
#include "document/floor_plan_def.h"
#include "document/local_coords.h"
#include "document/view_layers.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_w.h"
#include "objects/part.h"
#include "walls/floor_plan.h"
#include "walls/room_walls.h"

class CPlProject;
class CPlProjectUnits;

// What the main library gives its objects, for files older than version 400, which did
// not store these values: indexed by LibObjID, filled by the object library reader.
struct SPlLibraryPartDefault {
    int16_t transparency = 0;
    int32_t emissiveColor = 0;
};
extern std::vector<SPlLibraryPartDefault> LibraryPartDefaults;

// The kinds of CPlFloor::WallSideReport.
constexpr int kPlSideReportHint = 0;
constexpr int kPlSideReportRows = 1;
constexpr int kPlSideReportAmounts = 2;

// The short name the reports and room labels give the unit (an index of the unit tables;
// one outside them is taken as the nearest end).
CPlStringW ReportUnitName(int unitIndex);

class CPlFloor : public IPlReadIniClient {
public:
    CPlFloor();
    virtual ~CPlFloor() = default;
    CPlFloor(const CPlFloor&) = default;
    CPlFloor& operator=(const CPlFloor&) = default;

    // Every field to its default; with a project, its plan size and floor defaults.
    void Reset(CPlProject* project);
    // The floor's sections, "Floor" to "EndFloor".
    void Save(CPlIniWriter& writer);
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // Reads from the reader's current section up to and including "EndFloor" (or to the
    // end of the data); the project sections met on the way go to the project.
    void LoadSection(CPlIniFileReader& reader, CPlProject* project);

    // The first free slot (or, forced, a new one) reset to defaults and not present yet;
    // the pointer is valid until the slots change. Insertions one after the other take
    // constant time on average: the floor remembers where the search for a free slot ends.
    CPlPart* AddPart(int* index, bool forceAppend);
    // Room for that many more objects, so that appending them moves none of the slots.
    void ReserveParts(size_t more);
    CPlPart* FindPartAtPoint(int x, int y, bool rectangle);
    void InvalidatePartCaches();
    // Moves the members stored after their complex objects into them and compacts the
    // slots; the complex objects are numbered 1, 2, ... in slot order.
    void GroupSubParts();
    // The built-in wall thickness, wall height and floor thickness divided by the unit's
    // base scale.
    void SetDefaultSizes(double divisor);

    // ---- Across walls, objects and layers (floor_operations.cpp)

    // What the regions of this floor's plan start with.
    SPlRegionDefaults RegionDefaults() const;
    // The plan of this floor's walls with its stored room data.
    void RebuildPlan(CPlFloorPlan& plan) const;
    // The walls' run keys from the plan (a temporary one when none is given), then every
    // present wall-mounted object sits in its nearest wall again.
    void RelinkWalls(CPlFloorPlan* plan);
    // The highest wall end or object top in the 3D scene; -1 with neither.
    double MaxHeight() const;
    // Present objects in ascending layer order, free slots last; a layer keeps its order.
    void SortPartsByLayer();
    // Everything on layer 0, the only layer, which keeps its name and becomes visible.
    void MergeAllLayers();
    // The visible layers' objects on the lowest visible layer, the others removed.
    void MergeVisibleLayers();
    // Deletes the layer's objects and renumbers the layers above; false (nothing changed)
    // for an index out of range or the only layer.
    bool DeleteLayer(int layer);
    // Exchanges the layers and their objects; b becomes active. Nothing for an index out
    // of range.
    void SwapLayers(int a, int b);
    // One above the highest complex-object number, at least 1.
    int NextPartNumber() const;

    // ---- Moving everything the floor holds in plan coordinates (floor_transforms.cpp):
    // objects, walls, floor openings, local origins, the background rectangle (translate
    // and scale only) and the stored room definitions, which follow their rooms through a
    // plan of the floor. Object positions are rounded by the units (none: not rounded).

    void Translate(double dx, double dy, double dz, const CPlProjectUnits* units);
    // Without keepDefaults the floor's default wall and slab sizes are scaled too.
    void Scale(double sx, double sy, double sz, bool keepDefaults, bool scaleTextures);
    // About the plan origin, in whole degrees from +x towards +y.
    void Rotate(int degrees, const CPlProjectUnits* units);
    // vertical mirrors y, else x; objects keep their angle and their footprint's far corner
    // becomes the reference corner.
    void Flip(bool vertical);

    // ---- Measuring the rooms (floor_area_report.cpp); lengths in the project unit are
    // shown in the display unit (indexes of the unit tables), numbers to hundredths.

    // The sides of the region (side: one run number, -1 all). kind kPlSideReportHint: the
    // side's hint text; kPlSideReportRows: one table row per side; kPlSideReportAmounts: no
    // text, per side's last edge the net area into useful[] and the facing appearance
    // into appearances[]. The doubles accumulate for the text kinds (maximum height,
    // openings, doors and windows, wall area, useful area).
    CPlStringW WallSideReport(const CPlFloorRegion& region, int kind, int projectUnit, int displayUnit, int side,
                              double* maxHeight = nullptr, double* openings = nullptr, double* doors = nullptr,
                              double* wallArea = nullptr, double* useful = nullptr,
                              int32_t* appearances = nullptr) const;
    // The tab-separated table of the plan's rooms with their sides and totals.
    CPlStringW AreaReport(const CPlFloorPlan& plan, int projectUnit, int displayUnit) const;

    uint32_t WallsColor;
    uint32_t WallsContour;  // high byte 0xEF: switched off
    CPlAppearance FloorAppear;
    CPlAppearance Walls3DAppear;
    CPlAppearance WallExtAppear;
    double WallThickness;
    double WallZHeight;
    double PrintArea[4];  // x1, y1, x2, y2
    bool PrintAreaFlag;
    double FloorThickness;
    CPlStringW BkgScanFile;
    double BkgScanRect[4];  // left, top, right, bottom; not left < right: not placed yet
    std::vector<CPlPart> Parts;
    int PartCount;  // always the size of Parts
    CPlRoomWalls RoomWalls;
    CPlViewLayers ViewLayers;
    CPlFloorPlanDef FloorPlanDef;
    CPlLocalCoordsSet LocalCoords;

private:
    // Whether every slot below m_freeSearchStart is still present: no slot anywhere was
    // freed (or copied while free) and the slot vector is the one of the last search.
    bool FreeSearchStartHolds() const;
    void KeepFreeSearchStart(size_t start);

    size_t m_freeSearchStart = 0;
    uint64_t m_freeSearchFreedCount = 0;
    const CPlPart* m_freeSearchSlots = nullptr;
    size_t m_freeSearchSlotCount = 0;
};
