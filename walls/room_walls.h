#pragma once
// Everything of one floor that is built of walls: the walls, the floor openings and the
// wall appearances that the walls' face indexes point into (-1: the floor's default).
// It is the floor's "RoomWalls" section of the project file and answers the floor-wide
// wall queries of the editors, the plan view and the application core.

#include <cstdint>
#include <vector>

#include "document/appearance.h"
#include "foundation/d_rect.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "objects/wall_snapping.h"
#include "walls/hole_in_floor.h"
#include "walls/wall.h"

// What the run keys need of a floor plan: the rooms' boundaries, each as the walls along
// it in walking order with a run number per entry (the number grows where the boundary
// changes direction or wall thickness).
class IPlRoomBoundaries {
public:
    virtual int GetRoomCount() const = 0;
    virtual const std::vector<int32_t>& GetRoomWallIndices(int room) const = 0;
    virtual const std::vector<int32_t>& GetRoomRunNumbers(int room) const = 0;

protected:
    ~IPlRoomBoundaries() = default;
};

struct SPlVrmlFloorContent;
struct SPlWallVrmlParams;

class CPlRoomWalls : public IPlReadIniClient, public IPlSnapWalls {
public:
    CPlRoomWalls() = default;
    ~CPlRoomWalls() = default;
    CPlRoomWalls(const CPlRoomWalls&) = default;
    CPlRoomWalls& operator=(const CPlRoomWalls&) = default;

    // Writes the section: "Count", then "Wall%02d", "Hole%02u" and "Appear%02u" keys.
    void Save(CPlIniWriter& writer, const CPlStringA& sectionName);
    // One key of the section. "Count" empties the walls (not the openings or
    // appearances); walls keep the order of their keys; a wall whose ends coincide and an
    // opening without a polygon or a positive size are dropped. The floor then calls
    // RemoveUnusedAppearances.
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    // Appends a default wall for the caller to Set; the reference is valid until the
    // walls change.
    CPlWall& AppendWall(int32_t* index = nullptr);
    // Ignores an index out of range.
    void RemoveWall(int32_t index);
    // The four walls of a room whose inside is exactly width x depth from the origin,
    // the bodies outside it; marks the walls as the default room.
    void MakeRectangle(double width, double depth, double thickness, double height);
    // Must run after any change of wall geometry before walls are drawn or hit-tested.
    void UpdateJoins();
    void SetAllThickness(double value);
    void SetAllHeights(double value);
    void ReplaceFillStyle(int32_t oldStyle, int32_t newStyle);

    // The wall nearest to (x, y), the earlier one on equal distances unless the later
    // runs in the given direction; -1 only without walls. t: the position on its face.
    int32_t FindNearestWall(double x, double y, double* t, double angle) const;
    // As FindNearestWall; among parallel walls at the same distance the one nearer to
    // (x2, y2) wins. Walls whose ends coincide have no direction to snap to and are
    // skipped, so that -1 also means no such wall is left.
    int32_t FindNearestWallWithHint(double x, double y, double* t, double angle, double x2, double y2) const;
    // The first wall whose outline holds (x / zoom, y / zoom), or -1.
    int32_t FindWallAt(double x, double y, double zoom) const;
    // The first opening that holds (x / zoom, y / zoom), or -1.
    int32_t FindHoleAt(double x, double y, double zoom) const;
    // The rectangle of all wall end points (thickness not included); false without walls
    // or without a rectangle.
    bool GetBounds(CPlDRect* rect) const;
    // The thickness all walls share (leading walls of thickness 0 skipped), -1 when they
    // differ, 0 without walls.
    double CommonThickness() const;
    // The same for heights, compared at both ends.
    double CommonHeight() const;
    // -1 without walls.
    double MaxHeight() const;
    // Of the styles 0 to 19, the one most walls use (the smaller on equal counts).
    int32_t MostUsedFillStyle() const;

    // The index of the first equal appearance, appended when there is none.
    int32_t FindOrAddAppearance(const CPlAppearance& appearance);
    // Drops the appearances no face uses; faces keep pointing at the same appearances.
    void RemoveUnusedAppearances();
    // Gives the walls that border exactly the same rooms with the same run numbers one
    // key, different from every other key; walls that border no room get their index.
    void AssignRunKeys(const IPlRoomBoundaries& plan);

    // Every wall into the VRML scene, in wall order (wall_vrml.cpp). floorAbove: the
    // ends at the greatest wall height reach up into the slab of the floor above.
    void WriteVrml(const SPlWallVrmlParams& params, const SPlVrmlFloorContent& floor, bool floorAbove) const;

    // What wall-mounted objects ask (FindSnapWall is FindNearestWallWithHint).
    int32_t FindSnapWall(const CPlDPoint& probe, double direction, const CPlDPoint& reference,
                         double* t) const override;
    bool GetSnapWall(int32_t index, SPlSnapWall& wall) const override;
    CPlDPoint ProjectOnLine(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& p, double* t,
                            double* s) const override;

    std::vector<CPlWall> walls;
    int32_t wallCount = 0;  // always the size of walls
    std::vector<CPlHoleInFloor> holes;
    // The walls are the default rectangular room of a new floor, which the floor does not
    // store; editing operations clear it.
    bool isDefaultRoom = false;
    std::vector<CPlAppearance> appearances;
    // What a wall read without a thickness or heights of its own gets: the floor's
    // default wall thickness and height, which the floor sets before it reads the section.
    double defaultWallThickness = kPlDefaultWallThickness;
    int32_t defaultWallHeight = static_cast<int32_t>(kPlDefaultWallHeight);
};
