#pragma once
// Where a point of the wall editor lies against the walls of a floor. Points are pixel
// points (pixels from the plan origin); zoom turns them into plan units.

#include "foundation/d_point.h"

class CPlFloor;
class CPlPlanVertex;

// The wall nearest to the plan point (x, y), skipping the walls that end at the excluded
// vertex; the earlier wall on equal distances. -1 when none qualifies; t: the position
// of the foot on the winner.
int FindNearestWallExcept(const CPlFloor& floor, double x, double y, double& t, const CPlPlanVertex* excluded);

// The foot on the nearest wall's centre line when it lies within 15 pixels (snapped set),
// else p itself. wallIndex: the nearest wall, -1 without one.
CPlDPoint SnapPointToWall(const CPlFloor& floor, double zoom, const CPlDPoint& p, bool& snapped,
                          const CPlPlanVertex* excluded, int& wallIndex);

// The foot on the nearest wall lies within tolerance pixels of p.
bool IsPointNearWall(const CPlFloor& floor, double zoom, const CPlDPoint& p, double tolerance);

// The heading of a pixel vector in degrees: 0 up, clockwise, in [0, 360).
double PixelHeading(double dx, double dy);
