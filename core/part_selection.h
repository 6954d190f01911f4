#pragma once
// The resize and rotate handles of the selected objects of a floor, and the engine that
// turns a handle drag into a new size, rotation or end point of an object.

#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "objects/selection_handles.h"

class CPlAppCore;
class CPlDC;
class CPlFloor;
class CPlPart;

class CPlPartSelection : public CPlSelectionHolder {
public:
    // The owning core rounds positions and sizes by its project, gives the screen
    // rectangles and tells whether the side view is on; without one nothing is rounded
    // (the wall editor's own set).
    void SetOwner(CPlAppCore* core) { m_core = core; }

    // Rebuilds the handles of the floor's selected present objects at the zoom.
    virtual void Build(CPlFloor& floor, double zoom);
    // One drag step to the handle pixel; snap bit 0 is Shift. The dirty rectangle, when
    // given, receives the object's old and new screen rectangles. False outside a drag or
    // when the step gave no new size.
    virtual bool DragTo(CPlFloor& floor, double x, double y, double zoom, int snap, CPlIntRect* dirty);
    // A drag of a handle of that type and angle applied to the object; false when a
    // resize gave no new positive size (the object is left as it was).
    bool DragHandle(int type, double handleAngle, CPlPart& part, double x, double y, double zoom, int snap);
    // Moves the handles of one object in place after it changed.
    void UpdateHandles(CPlPart& part, int objectIndex, double zoom);
    void Draw(CPlDC& dc, int originX, int originY) const { CPlSelectionHolder::Draw(dc, originX, originY); }

private:
    void TakeSnapshot(CPlPart& part);
    bool DragRotation(int type, CPlPart& part, double x, double y, double zoom, bool shift);
    void DragLineEnd(int type, CPlPart& part, double x, double y, double zoom, bool shift);
    void DragAngleObject(int type, CPlPart& part, double x, double y, double zoom, bool shift);
    bool DragResize(int type, double handleAngle, CPlPart& part, double x, double y, double zoom, bool shift);
    void RoundPoint(double& x, double& y) const;
    void RoundSize(double& value) const;
    bool SideViewActive() const;

    CPlAppCore* m_core = nullptr;
    double m_startWidth = 0;
    double m_startDepth = 0;
    double m_startHeight3D = 0;
    CPlDPoint m_startPos;
    double m_startRotation = 0;
    double m_startAngle = 0;
    CPlDPoint m_startCenter;
};
