#pragma once
// One straight wall of a floor: its axis line from start to end, the side of the axis on
// which the body lies, its thickness, a height at each end (walls may slope), an
// appearance per face and the plan drawing styles. The record keeps its direction,
// length and body corners up to date, and the joins with its neighbours give it a
// six-point outline. A plain value: copied member by member, it owns no heap memory.
//
// Left and right: the left face is reached by turning the direction (start to end) a
// quarter turn towards growing angles; angles are degrees from +x towards +y. The left
// face runs through corners P0 (start) and P1 (end), the right face through P2 (start)
// and P3 (end), whatever the alignment.

#include <array>
#include <cstdint>

#include "foundation/d_point.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "walls/wall_joins.h"

class CPlRoomWalls;
struct SPlVrmlFloorContent;
struct SPlWallVrmlParams;

// Where the body lies relative to the axis.
constexpr int32_t kPlWallBodyRight = 0;  // the axis is the left face
constexpr int32_t kPlWallBodyCentred = 1;
constexpr int32_t kPlWallBodyLeft = 2;  // the axis is the right face

// The body sizes a wall has before anything else is given: the default wall thickness
// and height of a new floor.
constexpr double kPlDefaultWallThickness = 10.0;
constexpr double kPlDefaultWallHeight = 265.0;

class CPlWall {
public:
    // A record with the defaults of Init, so that no field is ever undefined.
    CPlWall();

    // Default record: end points, corners and outline at (0, 0), body on the right at
    // the default thickness and height, default appearances (-1), run key 0, line style
    // 0, fill style from the "DefWallFillStyle" setting, no joins.
    void Init();
    // Stores the eight values and updates the derived fields.
    void Set(double x1, double y1, double x2, double y2, int32_t bodyAlignment, double bodyThickness,
             double heightAtStart, double heightAtEnd);
    // Restores the end point order (exchanging the ends with their heights and face
    // appearances; the alignment stays, so the body changes sides) and recomputes
    // direction, length and corners.
    void UpdateDirection();

    // The stored form: twelve fields, each followed by "|".
    CPlStringA ToText() const;
    // Reads the stored form. Missing trailing fields keep their presets (end height: the
    // start height; appearances -1; styles 0), fields before them their current values;
    // a field that does not read as a finite number keeps its value too.
    void FromText(const CPlStringW& text);
    // "[x1; y1] -> [x2; y2]" with plain length texts, as the walls dialog lists walls.
    CPlStringW GetDisplayText() const;

    // Distance from (x, y) to the segment P-Q, measured with the wall's own direction;
    // t receives the clamped position along it (0 at P, 1 at Q for a face).
    double DistanceToEdge(const CPlDPoint& p, const CPlDPoint& q, double x, double y, double& t) const;
    // Distance to the nearer long face in whole 1/10000 units (compare such values with
    // each other only); on equal values the right face's position is given.
    double DistanceTo(double x, double y, double& t) const;
    // Height at a point of the axis, linear between the end heights (also beyond them).
    double HeightAt(double x, double y) const;
    double MaxHeight() const;

    // Joins (wall_joins.cpp).
    void ResetJoins();
    // Offers a crossing at one face end: it may widen the join limit and, with apply,
    // replace the cut when its angle key is not larger than the recorded one. False when
    // the cut stayed.
    bool RecordCrossing(EPlWallFace face, double t, bool atStart, double keyAngle, bool apply);
    // Cuts this wall and the other (of higher index) where they share an end point.
    void JoinWith(CPlWall& other);
    void BuildOutline();
    // The point at t of a face.
    CPlDPoint FacePoint(EPlWallFace face, double t) const;
    // The outline in pixels (rounded half away from zero); drawn, when given, says for
    // each segment i -> i+1 whether it is drawn: the closing lines of an end whose left
    // face meets another wall are not.
    void GetScreenOutline(SPlWindowPoint points[6], bool* drawn, double offsetX, double offsetY, double zoom) const;
    // Whether (x / zoom, y / zoom) lies inside the outline.
    bool OutlineContains(double x, double y, double zoom) const;

    // Transforms about the plan origin (wall_transforms.cpp); coordinates and sizes are
    // rounded to hundredths, and the body keeps its place relative to the moved axis.
    void Translate(double dx, double dy);
    // Thickness follows the x factor.
    void Scale(double sx, double sy, double sz);
    void Rotate(int32_t degrees);
    // flipVertical: y -> -y, else x -> -x. Each face keeps its appearance.
    void Mirror(bool flipVertical);

    // The wall in the VRML scene (wall_vrml.cpp): a Transform with a TriWall per piece
    // left between the openings that the floor's objects cut in wall number index.
    // Nothing at all for a wall without thickness.
    void WriteVrml(const SPlWallVrmlParams& params, const SPlVrmlFloorContent& floor, const CPlRoomWalls& walls,
                   int32_t index) const;

    CPlDPoint start;
    CPlDPoint end;
    int32_t alignment = kPlWallBodyRight;
    double thickness = kPlDefaultWallThickness;
    double startHeight = kPlDefaultWallHeight;
    double endHeight = kPlDefaultWallHeight;
    int32_t rightAppearance = -1;  // index into the floor's wall appearances; -1 default
    int32_t leftAppearance = -1;
    int32_t lineStyle = 0;
    int32_t fillStyle = 0;
    // P0 left face at the start, P1 left face at the end, P2 right face at the start,
    // P3 right face at the end.
    std::array<CPlDPoint, 4> corners;
    double angle = 0.0;  // direction of start -> end, in (-90, 90]
    double dirX = 1.0;  // dx / length
    double dirXPerLength = 1.0;  // dx / length^2
    double dirY = 0.0;
    double dirYPerLength = 0.0;
    double length = 1.0;  // 1 for a wall whose ends coincide
    // The straight stretch of room boundary the wall belongs to; 0 until assigned.
    int32_t runKey = 0;
    // Per face end (kPlJoin...): the outermost crossing any neighbour offered (NaN none),
    // whether a continuing wall fixed it, the cut (NaN none) and its angle key (360 none).
    std::array<double, 4> joinLimit;
    std::array<bool, 4> joinLimitFixed;
    std::array<double, 4> joinCut;
    std::array<double, 4> joinCutAngle;
    // start, left face at the start, left face at the end, end, right face at the end,
    // right face at the start.
    std::array<CPlDPoint, 6> outline;
};

// Projection of (x, y) on the line through a and b, each coordinate rounded to 1e-5. When
// asked, t receives the unclamped position (0 at a, 1 at b) and s the snapping measure
// ((x - a.x) dx - (y - a.y) dy) / |ab| of the placed objects. A point line counts as
// running one unit along +x.
CPlDPoint ProjectPointOnLine(const CPlDPoint& a, const CPlDPoint& b, double x, double y, double* t = nullptr,
                             double* s = nullptr);

// The end point order of walls: a before b when its x is smaller, or the x are equal and
// its y is not greater.
bool WallEndsInOrder(const CPlDPoint& a, const CPlDPoint& b);
