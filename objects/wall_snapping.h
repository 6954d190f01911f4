#pragma once
// What wall-mounted objects (doors, windows and other objects that snap) need of their
// floor's walls, which lie in a layer above the objects: the walls implement this.

#include <array>
#include <cstdint>

#include "foundation/d_point.h"

// One wall as snapping sees it. Faces: corner 0 to 1 (left), corner 2 to 3 (right).
struct SPlSnapWall {
    CPlDPoint start;
    CPlDPoint end;
    std::array<CPlDPoint, 4> corners;
    double angle = 0.0;  // direction start -> end, degrees
    double length = 0.0;
    double thickness = 0.0;
    int32_t runKey = 0;  // walls bounding the same room sides share it
    // The stretch of the wall's line (0 at its start, 1 at its end) that it and the other
    // walls of its key cover.
    double runStart = 0.0;
    double runEnd = 1.0;
};

// The opening an object cuts in one wall: along it from its start point, and above the
// floor. All zero: none.
struct SPlWallOpening {
    double start = 0.0;
    double end = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

class IPlSnapWalls {
public:
    // The wall nearest to the probe by its nearer face, t the probe's position on that
    // face; on equal distances a wall in the given direction wins, and of parallel ones
    // the one nearer the reference. Walls whose ends coincide are never found; -1 when
    // no wall is left.
    virtual int32_t FindSnapWall(const CPlDPoint& probe, double direction, const CPlDPoint& reference,
                                 double* t) const = 0;
    // False for an index out of range.
    virtual bool GetSnapWall(int32_t index, SPlSnapWall& wall) const = 0;
    // The projection of p on the line a-b; t its position (0 at a, 1 at b), s its signed
    // distance from the line.
    virtual CPlDPoint ProjectOnLine(const CPlDPoint& a, const CPlDPoint& b, const CPlDPoint& p, double* t,
                                    double* s) const = 0;

protected:
    ~IPlSnapWalls() = default;
};
