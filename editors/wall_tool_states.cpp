#include "editors/wall_tool_states.h"

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "project/project.h"
#include "editors/wall_editor.h"
#include "editors/wall_editor_geometry.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/plan_overlays.h"
#include "walls/floor_plan.h"

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
constexpr uint32_t kSnapMarkerColor = 0x80FF80;
// The polygonal opening's magnets to its first and last fixed point, in pixels.
constexpr double kPolygonMagnet = 3.0;

// A release at the paint-box origin, which ends what the state holds.
void ReleaseAtOrigin(CPlWallEditor& editor)
{
    editor.OnMouseUp(kPlButtonLeft, 0, 0.0, 0.0);
}

// Esc while an element is drawn: it is abandoned and the selection tool chosen.
bool AbandonToSelection(CPlWallEditor& editor)
{
    editor.m_state = kPlWallStateSelect;
    ReleaseAtOrigin(editor);
    CurrentAppHelper()->RedrawPlan();
    editor.Core().ExecuteCommand(kPlCmdSelectionTool);
    return true;
}

}  // namespace

// ---- Idle states

bool CPlWallIdleState::Escape()
{
    if (m_editor.ConfirmDiscard())
        m_editor.Core().SetWallEditorMode(false, true, false);
    return true;
}

bool CPlWallWaitingToolState::MouseDown(int button, int, const CPlDPoint& p)
{
    if (button != kPlButtonLeft)
        return false;
    bool snapped = false;
    int wall = -1;
    const CPlDPoint q = m_editor.SnapDrawnPoint(p, snapped, wall);
    m_editor.m_mousePoint = q;
    m_editor.m_anchorPoint = q;
    m_editor.m_state = m_drawingState;
    if (m_drawingState == kPlWallStateNewWallPolygonDrawing)
        m_editor.m_polygonFirstSegment = true;
    if (m_drawingState == kPlWallStateNewPolygonalOpeningDrawing) {
        const double zoom = m_editor.Zoom();
        CPlDPolygon& polygon = m_editor.m_polygon;
        polygon.Clear();
        polygon.Points.push_back(CPlDPoint(q.x / zoom, q.y / zoom));
        polygon.Points.push_back(CPlDPoint(q.x / zoom, q.y / zoom));
        m_editor.RefreshView();
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CPlStringW status = texts.GetMessageText(96, u"Use Esc or double click to finish the polygon.");
        status += u" ";
        status += texts.GetMessageText(128, u"Right click to remove last point.");
        status += u" ";
        status += texts.GetMessageText(94, u"Use Shift to rotate the object in 45deg multiples.");
        CurrentAppHelper()->SetStatusText(status);
    }
    return true;
}

bool CPlWallWaitingToolState::MouseMove(int, const CPlDPoint& p)
{
    bool snapped = false;
    int wall = -1;
    const CPlDPoint q = m_editor.SnapDrawnPoint(p, snapped, wall);
    CPlFloor& floor = m_editor.Floor();
    CPlFloorPlan* plan = m_editor.FloorPlan();
    if (snapped && wall >= 0 && wall < floor.RoomWalls.wallCount && plan != nullptr)
        m_editor.ShowWallSplitDimensions(floor, *plan, wall, UnitDefaultScale(m_editor.TargetProject()->UnitIndex), q);
    else
        m_editor.RemoveTempDimensions(floor, false);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RedrawPlan();
    if (snapped) {
        const int32_t* origin = m_editor.Core().m_originPx;
        helper->DrawOverlayMarker(static_cast<int>(q.x + origin[0]), static_cast<int>(q.y + origin[1]),
                                  kSnapMarkerColor, kPlMarkerSquare);
    }
    return false;
}

// ---- Walls and openings drawn with the button held

bool CPlWallHeldDrawingState::MouseMove(int shift, const CPlDPoint& p)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!helper->IsMouseButtonDown(kPlMouseButtonLeft)) {
        // The release never arrived: the element is dropped.
        m_editor.m_state = m_waitingState;
        ReleaseAtOrigin(m_editor);
        helper->RedrawPlan();
        return true;
    }
    bool snapped = false;
    int wall = -1;
    const CPlDPoint q = m_editor.SnapDrawnPoint(p, snapped, wall);
    if (m_waitingState == kPlWallStateNewWall)
        m_editor.TrackNewWall(shift, q.x, q.y, snapped);
    else
        m_editor.TrackOpeningRectangle(q.x, q.y, snapped);
    return true;
}

bool CPlWallHeldDrawingState::MouseUp(int button, int, const CPlDPoint&)
{
    return button == kPlButtonLeft && m_editor.CompleteDrawnElement(button);
}

bool CPlWallHeldDrawingState::Escape()
{
    // A new wall keeps its tool; an opening goes back to the selection tool.
    if (m_waitingState != kPlWallStateNewWall)
        return AbandonToSelection(m_editor);
    m_editor.m_state = m_waitingState;
    ReleaseAtOrigin(m_editor);
    CurrentAppHelper()->RedrawPlan();
    return true;
}

// ---- Wall polygon

bool CPlWallPolygonDrawingState::MouseDown(int, int, const CPlDPoint& p)
{
    m_editor.m_mousePoint = p;
    return true;
}

bool CPlWallPolygonDrawingState::MouseMove(int shift, const CPlDPoint& p)
{
    bool snapped = false;
    int wall = -1;
    const CPlDPoint q = m_editor.SnapDrawnPoint(p, snapped, wall);
    m_editor.TrackNewWall(shift, q.x, q.y, snapped);
    return true;
}

bool CPlWallPolygonDrawingState::MouseUp(int button, int, const CPlDPoint&)
{
    return m_editor.CompleteDrawnElement(button);
}

bool CPlWallPolygonDrawingState::DoubleClick(const CPlDPoint& p)
{
    // The first click of the double click added the wall to this point, so the release
    // finds start and end equal and ends the tool.
    const int32_t* origin = m_editor.Core().m_originPx;
    return m_editor.OnMouseUp(kPlButtonRight, 0, p.x + origin[0], p.y + origin[1]);
}

bool CPlWallPolygonDrawingState::Escape()
{
    return AbandonToSelection(m_editor);
}

bool CPlWallPolygonDrawingState::Cancel()
{
    m_editor.OnCommandKey(kPlKeyEsc, 0);
    return true;
}

// ---- Polygonal opening

bool CPlPolygonalOpeningDrawingState::MouseDown(int button, int, const CPlDPoint& p)
{
    bool snapped = false;
    int wall = -1;
    const CPlDPoint q = m_editor.SnapDrawnPoint(p, snapped, wall);
    m_editor.m_mousePoint = q;
    CPlDPolygon& polygon = m_editor.m_polygon;
    const double zoom = m_editor.Zoom();
    if (button == kPlButtonLeft) {
        polygon.Points.push_back(CPlDPoint(q.x / zoom, q.y / zoom));
    } else if (button == kPlButtonRight && polygon.Count() > 2) {
        // The last fixed vertex goes; the polygon follows the mouse from the one before.
        polygon.Points.pop_back();
        polygon.Points.back() = CPlDPoint(q.x / zoom, q.y / zoom);
    }
    CurrentAppHelper()->RedrawPlan();
    return true;
}

bool CPlPolygonalOpeningDrawingState::MouseMove(int shift, const CPlDPoint& pixel)
{
    CPlDPolygon& polygon = m_editor.m_polygon;
    const double zoom = m_editor.Zoom();
    CPlDPoint p(pixel.x / zoom, pixel.y / zoom);
    const int n = polygon.Count();
    if (n >= 2) {
        for (const CPlDPoint& fixed : {polygon.Points[0], polygon.Points[n - 2]}) {
            if (std::fabs(p.x - fixed.x) * zoom <= kPolygonMagnet)
                p.x = fixed.x;
            if (std::fabs(p.y - fixed.y) * zoom <= kPolygonMagnet)
                p.y = fixed.y;
        }
        if (shift & kPlShiftBit) {
            const CPlDPoint f = polygon.Points[n - 2];
            const double dx = p.x - f.x;
            const double dy = p.y - f.y;
            const double length = std::sqrt(dx * dx + dy * dy);
            double a = 0.0;
            if (length != 0.0) {
                a = std::trunc(std::acos(-dy / length) * kDegrees);
                if (dx < 0.0)
                    a = -a;
            }
            // Steps of 22.5 degrees cut to whole degrees: 0, 22, 45, 67, 90, ...
            a = std::trunc(std::floor((a + 11.25) / 22.5) * 22.5);
            const double l = std::max(std::fabs(dx), std::fabs(dy));
            p = CPlDPoint(f.x + l * std::sin(a / kDegrees), f.y - l * std::cos(a / kDegrees));
        }
    }
    m_editor.Core().m_project.RoundDPoint(p, kPlRoundPosition);
    if (n > 0)
        polygon.Points.back() = p;
    m_editor.RefreshView();
    return true;
}

bool CPlPolygonalOpeningDrawingState::DoubleClick(const CPlDPoint&)
{
    m_editor.CompletePolygonalOpening();
    return true;
}

bool CPlPolygonalOpeningDrawingState::Escape()
{
    return AbandonToSelection(m_editor);
}

bool CPlPolygonalOpeningDrawingState::Cancel()
{
    // As a double click: the press adds a point that the double click drops again.
    m_editor.OnMouseDown(kPlButtonLeft, 0, 0.0, 0.0);
    m_editor.OnDoubleClick(0.0, 0.0);
    return true;
}

// ---- Drags

bool CPlWallDragState::Escape()
{
    ReleaseAtOrigin(m_editor);
    m_editor.TakeBackDrag();
    CurrentAppHelper()->RefreshCursor();
    return true;
}
