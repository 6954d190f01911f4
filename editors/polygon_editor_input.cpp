// How the polygon editor answers the mouse and the keys: a new outline drawn click by
// click behind a rubber point, points dragged and inserted, a point or segment chosen
// for the context menu, and leaving the mode from the keyboard.

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "foundation/number_text.h"
#include "project/project.h"
#include "editors/polygon_editor.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr double kSegmentHitPixels = 4.0;
constexpr double kSnapPixels = 3.0;
constexpr double kAngleStep = 22.5;

}  // namespace

CPlDPoint CPlPolygonEditor::PlanPoint(double x, double y) const
{
    const double zoom = m_core.m_zoom;
    return CPlDPoint((x - m_core.m_originPx[0]) / zoom, (y - m_core.m_originPx[1]) / zoom);
}

void CPlPolygonEditor::SnapTo(CPlDPoint& p, const CPlDPoint& s) const
{
    if (std::fabs(p.x - s.x) * m_core.m_zoom <= kSnapPixels)
        p.x = s.x;
    if (std::fabs(p.y - s.y) * m_core.m_zoom <= kSnapPixels)
        p.y = s.y;
}

int CPlPolygonEditor::FindSegmentAt(const CPlDPoint& p) const
{
    if (!(m_core.m_zoom > 0.0))
        return -1;
    int edge = -1;
    return m_polygon.FindNearestEdge(p, kSegmentHitPixels / m_core.m_zoom, &edge) ? edge : -1;
}

bool CPlPolygonEditor::OnMouseDown(int button, int, double x, double y)
{
    if (GivenStart())
        return button != kLeftButton;
    const CPlDPoint p = PlanPoint(x, y);
    const double px = x - m_core.m_originPx[0];
    const double py = y - m_core.m_originPx[1];
    if (button == kLeftButton) {
        if (m_state == kPlPolyStateWaiting) {
            PressWhileWaiting(p);
        } else if (m_state == kPlPolyStateDrawing) {
            m_polygon.Points.push_back(p);
            CurrentAppHelper()->RedrawPlan();
        } else if (m_state == kPlPolyStateEditing) {
            PressWhileEditing(p, px, py);
        }
    } else if (button == kRightButton) {
        RightPress(p, px, py);
    }
    return true;
}

void CPlPolygonEditor::PressWhileWaiting(const CPlDPoint& p)
{
    m_state = kPlPolyStateDrawing;
    m_polygon.Clear();
    m_polygon.Points = {p, p};
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RedrawPlan();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    helper->SetStatusText(texts.GetMessageText(96, u"Use Esc or double click to finish the polygon.") + u" "
                          + texts.GetMessageText(128, u"Right click to remove last point.") + u" "
                          + texts.GetMessageText(94, u"Use Shift to rotate the object in 45deg multiples."));
}

void CPlPolygonEditor::PressWhileEditing(const CPlDPoint& p, double px, double py)
{
    if (m_handles.IsOverCurrent(px, py)) {
        RecordUndo(true);
        m_handles.BeginDrag(CPlDPoint(px, py));
        m_state = kPlPolyStateDragging;
        return;
    }
    const int segment = FindSegmentAt(p);
    if (segment < 0)
        return;
    RecordUndo(true);
    // Both halves keep the kind of the segment they split.
    const bool curved = m_polygon.Flags[segment];
    m_polygon.Points.insert(m_polygon.Points.begin() + segment + 1, p);
    m_polygon.Flags.insert(m_polygon.Flags.begin() + segment + 1, curved);
    OnViewChanged();
    CurrentAppHelper()->RedrawPlan();
    m_handles.SetCurrentIndex(segment + 1);
    m_handles.BeginDrag(CPlDPoint(px, py));
    m_state = kPlPolyStateDragging;
}

void CPlPolygonEditor::RightPress(const CPlDPoint& p, double px, double py)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (m_state == kPlPolyStateDrawing) {
        if (m_polygon.Count() > 2) {
            m_polygon.Points.pop_back();
            m_polygon.Points.back() = p;
            helper->RedrawPlan();
        }
        return;
    }
    if (m_state != kPlPolyStateEditing)
        return;
    if (m_handles.HitTest(px, py) != 0) {
        m_selectedIndex = m_handles.CurrentObjectIndex();
        m_selectionKind = kPlPolySelectPoint;
    } else if (const int segment = FindSegmentAt(p); segment >= 0) {
        m_selectedIndex = segment;
        m_selectionKind = kPlPolySelectSegment;
    } else {
        return;
    }
    const bool point = m_selectionKind == kPlPolySelectPoint;
    const bool curved = !point && m_polygon.Flags[m_selectedIndex];
    helper->PopupPolygonEditorMenu(point, curved);
    helper->RefreshCursor();
}

bool CPlPolygonEditor::OnMouseMove(int shift, double x, double y)
{
    if (GivenStart())
        return false;
    const bool leftDown = CurrentAppHelper()->IsMouseButtonDown(kPlMouseButtonLeft);
    const CPlDPoint p = PlanPoint(x, y);
    if (m_state == kPlPolyStateDrawing) {
        MoveRubberPoint(shift, p);
    } else if (m_state == kPlPolyStateDragging) {
        // A release outside the plan view never reached it.
        if (!leftDown)
            EndDrag();
        else
            DragPoint(p);
    }
    return true;
}

void CPlPolygonEditor::MoveRubberPoint(int shift, CPlDPoint p)
{
    const int n = m_polygon.Count();
    if (n > 1) {
        const CPlDPoint last = m_polygon.Points[n - 2];
        SnapTo(p, m_polygon.Points[0]);
        SnapTo(p, last);
        if ((shift & kPlShiftBit) != 0) {
            // Whole degrees, 0 up the plan view, growing clockwise.
            const double dx = p.x - last.x;
            const double dy = p.y - last.y;
            const double w = std::sqrt(dx * dx + dy * dy);
            int angle = 0;
            if (w != 0.0) {
                const double cosine = -dy / w;
                const double radians = cosine < -1.0 ? M_PI : (cosine > 1.0 ? 0.0 : std::acos(cosine));
                angle = TruncateToInt(radians * 180.0 / M_PI);
                if (dx < 0.0)
                    angle = -angle;
            }
            const int stepped = TruncateToInt(std::floor((angle + kAngleStep / 2) / kAngleStep) * kAngleStep);
            const double b = stepped * M_PI / 180.0;
            const double h = std::max(std::fabs(dx), std::fabs(dy));
            p = CPlDPoint(last.x + h * std::sin(b), last.y - h * std::cos(b));
        }
    }
    m_core.m_project.RoundDPoint(p, kPlRoundPosition);
    if (n > 0)
        m_polygon.Points.back() = p;
    CurrentAppHelper()->RedrawPlan();
}

void CPlPolygonEditor::DragPoint(CPlDPoint p)
{
    const int i = m_handles.CurrentObjectIndex();
    if (!ValidPoint(i))
        return;
    const int n = m_polygon.Count();
    SnapTo(p, m_polygon.Points[(i + n - 1) % n]);
    SnapTo(p, m_polygon.Points[(i + 1) % n]);
    m_core.m_project.RoundDPoint(p, kPlRoundPosition);
    m_polygon.Points[i] = p;
    const double zoom = m_core.m_zoom;
    m_handles.MoveHandle(m_handles.CurrentIndex(), {TruncateToInt(p.x * zoom), TruncateToInt(p.y * zoom)});
    CurrentAppHelper()->RedrawPlan();
}

void CPlPolygonEditor::EndDrag()
{
    m_state = kPlPolyStateEditing;
    m_handles.EndDrag();
    CurrentAppHelper()->RedrawPlan();
}

bool CPlPolygonEditor::OnMouseUp(int, int, double, double)
{
    if (GivenStart())
        return false;
    if (m_state == kPlPolyStateDragging)
        EndDrag();
    return true;
}

bool CPlPolygonEditor::OnDoubleClick(double, double)
{
    if (m_state == kPlPolyStateDrawing)
        FinishDrawing();
    return true;
}

void CPlPolygonEditor::FinishDrawing()
{
    // After a double click the last point is the one its own press appended.
    if (!m_polygon.Points.empty())
        m_polygon.Points.pop_back();
    if (m_polygon.Count() > 2) {
        std::vector<CPlDPoint> kept;
        for (const CPlDPoint& p : m_polygon.Points) {
            if (kept.empty() || !DPointEquals(kept.back(), p))
                kept.push_back(p);
        }
        m_polygon.Points = std::move(kept);
    }
    if (m_polygon.Count() > 2) {
        m_polygon.Flags.resize(m_polygon.Points.size(), false);
        bool negative = false;
        m_polygon.Area(&negative);
        m_polygon.Orientation = negative ? 1 : 2;
        m_state = kPlPolyStateEditing;
    } else {
        m_polygon.Clear();
        m_state = kPlPolyStateWaiting;
    }
    OnViewChanged();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RedrawPlan();
    helper->RefreshCursor();
    helper->SetStatusText(CPlStringW());
}

int CPlPolygonEditor::GetCursorKind(int, double x, double y)
{
    if (GivenStart())
        return 1;
    if (m_state == kPlPolyStateDragging)
        return 4;
    if (m_state == kPlPolyStateWaiting || m_state == kPlPolyStateDrawing)
        return 3;
    // The hit test also makes the handle under the mouse the one a press drags.
    const int kind = m_handles.HitTest(x - m_core.m_originPx[0], y - m_core.m_originPx[1]);
    if (kind != 0)
        return kind;
    return FindSegmentAt(PlanPoint(x, y)) >= 0 ? 3 : 2;
}

bool CPlPolygonEditor::OnCommandKey(int key, int shift)
{
    const bool coreIdle = m_core.m_mouseMode == kPlMouseModeNormal;
    if (key == kPlKeyEsc) {
        if (m_state == kPlPolyStateDrawing)
            FinishDrawing();
        else if (coreIdle && ConfirmDiscard())
            m_core.SetPolygonEditorMode(false, true, -1, nullptr);
    } else if (key == kPlKeyEnter && (shift & kPlCtrlBit) != 0 && coreIdle) {
        m_core.SetPolygonEditorMode(false, false, -1, nullptr);
    }
    return true;
}

bool CPlPolygonEditor::OnKeyDown(int, int)
{
    return true;
}

int CPlPolygonEditor::CancelAction(int)
{
    if (GivenStart())
        return 0;
    // Only what is under way ends; the rubber point stays as the last point.
    if (m_state == kPlPolyStateDrawing) {
        if (!m_polygon.Points.empty())
            m_polygon.Points.push_back(m_polygon.Points.back());
        FinishDrawing();
    } else if (m_state == kPlPolyStateDragging) {
        EndDrag();
    }
    return 1;
}
