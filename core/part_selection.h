#pragma once
// The resize and rotate handles of the selected objects. The handles come with the
// object handles; until then the holder keeps none, so no point hits a handle.

#include "foundation/d_point.h"
#include "foundation/d_rect.h"

class CPlDC;
class CPlFloor;

class CPlPartSelection {
public:
    // Rebuilds the handles of the floor's selected present objects at the zoom.
    void Build(CPlFloor& floor, double zoom);
    void Draw(CPlDC& dc, int originX, int originY);
    // The cursor kind of the handle under the plan pixel, 0 for none.
    int HitTest(double x, double y);
    int GetHandleCount() const { return 0; }
};
