#include "core/application_core.h"

#include <algorithm>
#include <cmath>

#include "core/editing_modes.h"
#include "project/floor.h"
#include "drawing/footprint.h"
#include "foundation/angles.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

// A squared rubber-band move above this starts the band (about 2.5 pixels).
constexpr double kRubberBandStartSq = 6;
// An object drag starts after more than this many pixels.
constexpr double kDragStartPx = 6;
// A release this far from the anchor ends a measurement like a second click.
constexpr double kMeasureReleasePx = 30;

// The heading of (dx, dy) against the upward vertical in degrees, negative to the left;
// 0 for the zero vector.
double UprightHeading(double dx, double dy)
{
    const double r = std::sqrt(dx * dx + dy * dy);
    if (!(r > 0))
        return 0;
    const double a = std::acos(std::clamp(-dy / r, -1.0, 1.0)) * 180.0 / kPi;
    return dx < 0 ? -a : a;
}

}  // namespace

bool CPlAppCore::OnMouseDown(int button, int modifiers, double x, double y)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (m_multiSelect && button == kPlButtonLeft)
        modifiers |= kPlCtrlBit;
    if (m_mouseMode == kPlMouseModePlacing)
        return true;  // fixed on release
    m_dragStarted = false;
    if (m_mouseMode == kPlMouseModePanning) {
        m_mouseMode = kPlMouseModeNormal;
        helper->RedrawPlan();
        if (button == kPlButtonMiddle)
            return true;
    }
    if (button == kPlButtonMiddle) {
        if (m_mouseMode == kPlMouseModeNormal
            && (helper->IsScrollBarVisible(true) || helper->IsScrollBarVisible(false)))
            m_mouseMode = kPlMouseModePanning;
        return true;
    }
    if (m_mouseMode == kPlMouseModeMeasureArmed) {
        m_anchorPoint = {x, y};
        m_toolPoint = {x, y};
        m_mouseMode = kPlMouseModeMeasuring;
        OnMouseMove(modifiers, x, y);
        return true;
    }
    if (m_mouseMode == kPlMouseModeMeasuring) {
        m_mouseMode = kPlMouseModeNormal;
        OnMouseMove(modifiers, x, y);
        helper->SetMeasureMode(false);
        if (button == kPlButtonLeft)
            AddMeasuredLine();
        return true;
    }
    if (m_activeEditor != nullptr && m_activeEditor->OnMouseDown(button, modifiers, x, y)) {
        DeselectAll(true);
        return true;
    }
    const CPlDPoint point(x - m_originPx[0], y - m_originPx[1]);
    m_anchorPoint = point;
    if (button == kPlButtonLeft && !m_multiSelect && m_selection.HitTest(point.x, point.y) != 0) {
        m_selection.BeginDrag(point);
        m_mouseMode = kPlMouseModeHandleDrag;
        helper->RepaintStatusBar();
        return true;
    }
    if (button == kPlButtonLeft && (modifiers & kPlCtrlBit) != 0) {
        m_toolPoint = point;
        m_mouseMode = kPlMouseModeSelectRectAdd;
        OnMouseMove(modifiers, x, y);
        return true;
    }
    CPlFloor& floor = CurrentFloor();
    const bool sideView = IsModeActive(m_sideEditor.get());
    const int found = FindPartAt(static_cast<int>(point.x), static_cast<int>(point.y));
    if (found >= 0) {
        CPlPart& part = floor.Parts[found];
        if (sideView && part.AppTag < 0)
            return true;
        const bool wasSelected = part.Selected;
        if ((modifiers & (kPlShiftBit | kPlCtrlBit)) != 0) {
            if (wasSelected) {
                RemoveFromSelection(found, true);
                return true;
            }
            AddToSelection(found, true);
        } else if (!wasSelected) {
            SelectOnly(found, true);
        }
        if (button != kPlButtonLeft) {
            if (button == kPlButtonRight)
                helper->PopupContextMenu(found);
            return true;
        }
        if (part.Locked == 1 || (!CPlOptions::GetInstance()->MoveNonSelected && !wasSelected))
            return true;
        m_heldPart = found;
        GrabPart(part, CPlDPoint(point.x - part.PosX * m_zoom, point.y - part.PosY * m_zoom));
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        helper->SetStatusText(texts.GetMessageText(118, u"Use Shift to move object only horizontally or vertically."));
        return true;
    }
    DeselectAll(true);
    if (button != kPlButtonLeft) {
        if (button == kPlButtonRight && !sideView && !IsModeActive(m_wallEditor.get()))
            helper->PopupContextMenu(-1);
        return false;
    }
    m_toolPoint = point;
    m_mouseMode = kPlMouseModeSelectRect;
    m_dragStarted = false;
    OnMouseMove(modifiers, x, y);
    return true;
}

bool CPlAppCore::OnMouseMove(int modifiers, double x, double y)
{
    if (!m_started)
        return false;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (m_multiSelect)
        modifiers |= kPlCtrlBit;
    if (m_mouseMode == kPlMouseModeMeasuring)
        TrackMeasureLine(modifiers, static_cast<int>(x), static_cast<int>(y));
    if (m_mouseMode == kPlMouseModePanning)
        return true;
    const bool leftDown = helper->IsMouseButtonDown(kPlMouseButtonLeft);
    CPlDPoint point(x - m_originPx[0], y - m_originPx[1]);
    bool used = false;
    if (m_mouseMode == kPlMouseModeSelectRect || m_mouseMode == kPlMouseModeSelectRectAdd) {
        if (!leftDown) {
            OnMouseUp(kPlButtonLeft, modifiers, x, y);  // released outside the view
        } else {
            if (!m_dragStarted) {
                const double dx = point.x - m_anchorPoint.x;
                const double dy = point.y - m_anchorPoint.y;
                m_dragStarted = dx * dx + dy * dy > kRubberBandStartSq;
            }
            if (m_dragStarted)
                TrackSelectionRect(static_cast<int>(point.x), static_cast<int>(point.y));
        }
        used = true;
    } else if (m_mouseMode == kPlMouseModeHandleDrag) {
        if (!leftDown) {
            OnMouseUp(kPlButtonLeft, modifiers, x, y);
        } else {
            m_dragStarted = true;
            RecordUndo(false);
            CPlIntRect handles = {};
            AddSelectionHandlesRect(handles);
            CPlIntRect dirty;
            if (m_selection.DragTo(CurrentFloor(), point.x, point.y, m_zoom, modifiers, &dirty)) {
                if (handles.left < handles.right)
                    IntRectUnion(dirty, dirty, handles);
                AddSelectionHandlesRect(dirty);
                if (DragChangesOnlyItsArea())
                    helper->RedrawPlanArea(dirty);
                else
                    helper->RedrawPlan();
            }
        }
        used = true;
    } else if (m_activeEditor != nullptr) {
        used = m_activeEditor->OnMouseMove(modifiers, x, y);
    }
    CPlFloor& floor = CurrentFloor();
    if (m_heldPart >= 0 && m_heldPart < static_cast<int>(floor.Parts.size())) {
        if (!leftDown && m_mouseMode != kPlMouseModePlacing) {
            OnMouseUp(kPlButtonLeft, modifiers, x, y);
        } else {
            if ((modifiers & kPlShiftBit) != 0) {
                if (std::fabs(point.x - m_anchorPoint.x) < std::fabs(point.y - m_anchorPoint.y))
                    point.x = m_anchorPoint.x;
                else
                    point.y = m_anchorPoint.y;
            }
            CPlPart& part = floor.Parts[m_heldPart];
            const auto stepToPointer = [&] {
                CPlDPoint corner = DPointDivide(HeldPartCorner(part, point), m_zoom);
                m_project.RoundPoint(corner.x, corner.y, 4);
                return DPointSub(corner, CPlDPoint(part.PosX, part.PosY));
            };
            const CPlDPoint step = stepToPointer();
            const double dx = step.x;
            const double dy = step.y;
            const bool farEnough = m_dragStarted || std::sqrt(dx * dx + dy * dy) * m_zoom > kDragStartPx;
            if (farEnough && (dx != 0 || dy != 0) && std::isfinite(dx) && std::isfinite(dy)) {
                m_dragStarted = true;
                RecordUndo(false);
                CPlIntRect dirty = part.GetScreenRectWithSwing(m_originPx[0], m_originPx[1], m_zoom);
                AddSelectionHandlesRect(dirty);
                const double rotation = part.Rotation;
                MoveSelection(dx, dy, &dirty);
                // A wall that turned the part gets it once more, held by the turned grab.
                if (part.Rotation != rotation) {
                    const CPlDPoint again = stepToPointer();
                    if (std::isfinite(again.x) && std::isfinite(again.y))
                        MoveSelection(again.x, again.y, &dirty);
                }
                RebuildSelectionHandles();
                AddSelectionHandlesRect(dirty);
                UpdateWallDistanceLines(&dirty);
                if (DragChangesOnlyItsArea())
                    helper->RedrawPlanArea(dirty);
                else
                    helper->RedrawPlan();
            }
            used = true;
        }
    }
    helper->RepaintStatusBar();
    const int under = GetCursorKind(modifiers, static_cast<int>(x), static_cast<int>(y));
    CPlStringW hint;
    if (m_heldPart < 0 && under >= 0 && under < static_cast<int>(floor.Parts.size()))
        hint = floor.Parts[under].GetInfoText();
    helper->SetPlanHint(hint);
    return used;
}

bool CPlAppCore::OnMouseUp(int button, int modifiers, double x, double y)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (m_multiSelect && button == kPlButtonLeft)
        modifiers |= kPlCtrlBit;
    if (m_mouseMode == kPlMouseModeSelectRect || m_mouseMode == kPlMouseModeSelectRectAdd) {
        const CPlDPoint point(x - m_originPx[0], y - m_originPx[1]);
        CPlIntRect rect{static_cast<int32_t>(m_anchorPoint.x), static_cast<int32_t>(m_anchorPoint.y),
                        static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
        m_toolLineKind = kPlToolLineNone;
        const bool adding = m_mouseMode == kPlMouseModeSelectRectAdd;
        if (m_dragStarted || adding) {
            if (m_activeEditor == nullptr || !m_activeEditor->OnSelectRect(rect)) {
                if (adding)
                    AddRectToSelection(rect, false, true);
                else
                    SelectInRect(rect, true, true);
            }
        } else if (!IsModeActive(m_pageLayoutEditor.get())) {
            const int room = m_floorPlan != nullptr ? m_floorPlan->FindRoomAt(DPointDivide(m_anchorPoint, m_zoom)) : -1;
            ShowSelectionInfo(room >= 0 ? 3 : 0, room);
        }
        m_mouseMode = kPlMouseModeNormal;
        m_dragStarted = false;
        return true;
    }
    // An object dropped from the library is offered what it still lacks once the drop is
    // complete, its undo step taken: what the offer changes is a step of its own.
    int dropped = -1;
    if (m_mouseMode == kPlMouseModeAfterInsert) {
        dropped = m_heldPart;
        m_mouseMode = kPlMouseModeNormal;
    }
    if (m_heldPart >= 0) {
        if (!m_dragStarted && (modifiers & (kPlShiftBit | kPlCtrlBit)) == 0 && SelectionCount() != 1) {
            DeselectAll(false);
            SelectOnly(m_heldPart, true);
        }
        helper->SetStatusText(CPlStringW());
        m_heldPart = -1;
    }
    if (m_dragStarted) {
        if (HasWallDistanceLines()) {
            RemoveWallDistanceLines();
            helper->RedrawPlan();
        }
        RecordUndo(true);
        helper->RefreshPartsList();
        m_dragStarted = false;
    }
    if (dropped >= 0)
        helper->CompleteNewObject(dropped);
    if (m_mouseMode == kPlMouseModePlacing)
        m_mouseMode = kPlMouseModeNormal;
    if (m_mouseMode == kPlMouseModeHandleDrag) {
        m_selection.EndDrag();
        m_mouseMode = kPlMouseModeNormal;
        helper->RepaintStatusBar();
        helper->RefreshPartsList();
        helper->RedrawPlan();
    } else if (m_mouseMode == kPlMouseModeMeasuring) {
        const double dx = x - m_anchorPoint.x;
        const double dy = y - m_anchorPoint.y;
        if (std::sqrt(dx * dx + dy * dy) > kMeasureReleasePx)
            OnMouseDown(button, modifiers, x, y);
    } else if (m_activeEditor != nullptr) {
        return m_activeEditor->OnMouseUp(button, modifiers, x, y);
    }
    return true;
}

int CPlAppCore::GetCursorKind(int modifiers, int x, int y)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const double px = x - m_originPx[0];
    const double py = y - m_originPx[1];
    int kind = 1;
    int result = -1;
    if (m_mouseMode == kPlMouseModePlacing || m_mouseMode == kPlMouseModeMeasureArmed
        || m_mouseMode == kPlMouseModeMeasuring) {
        kind = 9;
    } else if (m_mouseMode == kPlMouseModeHandleDrag) {
        kind = m_selection.HitTest(px, py);
    } else if (m_mouseMode == kPlMouseModePanning) {
        const bool horizontal = helper->IsScrollBarVisible(true);
        const bool vertical = helper->IsScrollBarVisible(false);
        kind = horizontal && vertical ? 4 : (horizontal ? 6 : 5);
    } else {
        kind = m_activeEditor != nullptr ? m_activeEditor->GetCursorKind(modifiers, x, y) : 1;
        if (kind == 1 && (m_mouseMode == kPlMouseModeSelectRectAdd || (modifiers & kPlCtrlBit) != 0))
            kind = m_currentPart < 0 ? 10 : 11;
        if (kind == 1) {
            const int handle = m_selection.HitTest(px, py);
            if (handle != 0) {
                kind = handle;
            } else {
                const CPlFloor& floor = CurrentFloor();
                int part = m_heldPart;
                if (part < 0) {
                    part = FindPartAt(static_cast<int>(px), static_cast<int>(py));
                    if (part >= 0 && IsModeActive(m_sideEditor.get()) && floor.Parts[part].AppTag < 0)
                        part = -1;
                }
                if (part >= 0 && part < static_cast<int>(floor.Parts.size())) {
                    kind = floor.Parts[part].Locked == 1 ? 12 : 4;
                    result = part;
                }
            }
        }
    }
    helper->SetPlanCursor(kind);
    return result;
}

void CPlAppCore::EndPointerGesture()
{
    const bool measuring = m_mouseMode == kPlMouseModeMeasureArmed || m_mouseMode == kPlMouseModeMeasuring;
    m_mouseMode = kPlMouseModeNormal;
    m_heldPart = -1;
    m_dragStarted = false;
    m_lastNudgedPart = -1;
    if (measuring)
        CurrentAppHelper()->SetMeasureMode(false);
}

void CPlAppCore::OnEscape()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (m_mouseMode == kPlMouseModeMeasureArmed || m_mouseMode == kPlMouseModeMeasuring) {
        helper->SetMeasureMode(false);
        return;
    }
    if (m_mouseMode == kPlMouseModePlacing) {
        m_mouseMode = kPlMouseModeNormal;
        RemoveSelected();
        return;
    }
    if (m_mouseMode == kPlMouseModeNormal && m_heldPart >= 0 && m_dragStarted) {
        m_heldPart = -1;
        m_dragStarted = false;
        helper->SetStatusText(CPlStringW());
        // The lines are not part of the state the drag started from.
        RemoveWallDistanceLines();
        Undo();
        m_undoManager->DropRedo();
        helper->UpdateUndoCommands();
        return;
    }
    if (m_heldPart < 0) {
        if (m_currentPart >= 0)
            DeselectAll(true);
        else if (m_editInfoKind != 0)
            ShowSelectionInfo(0, -1);
    }
}

void CPlAppCore::TrackMeasureLine(int modifiers, int x, int y)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const bool inverting = helper->DrawOverlayLine(m_anchorPoint, m_toolPoint, true);
    CPlDPoint end(x, y);
    if ((modifiers & kPlShiftBit) != 0) {
        const int dx = static_cast<int>(end.x - m_anchorPoint.x);
        const int dy = static_cast<int>(end.y - m_anchorPoint.y);
        double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        const int heading = static_cast<int>(UprightHeading(dx, dy));
        const int snapped = ((heading + 742) / 45) * 45 % 360;
        if (snapped == 0 || snapped == 180)
            length = std::abs(dy);
        else if (snapped == 90 || snapped == 270)
            length = std::abs(dx);
        const double a = snapped * kPi / 180.0;
        end = {m_anchorPoint.x + RoundHalfAwayToInt(length * std::sin(a)),
               m_anchorPoint.y + RoundHalfAwayToInt(-length * std::cos(a))};
    } else {
        if (std::fabs(end.x - m_anchorPoint.x) < 3)
            end.x = m_anchorPoint.x;
        if (std::fabs(end.y - m_anchorPoint.y) < 3)
            end.y = m_anchorPoint.y;
    }
    m_toolPoint = end;
    helper->DrawOverlayLine(m_anchorPoint, m_toolPoint, true);
    if (!inverting) {
        // The platform cannot invert: the painter draws the recorded line.
        m_toolLineKind = kPlToolLineLine;
        m_toolLine[0] = {(m_anchorPoint.x - m_originPx[0]) / m_zoom, (m_anchorPoint.y - m_originPx[1]) / m_zoom};
        m_toolLine[1] = {(m_toolPoint.x - m_originPx[0]) / m_zoom, (m_toolPoint.y - m_originPx[1]) / m_zoom};
        helper->RedrawPlan();
    }
    m_measuredLength = DPointDistance(m_anchorPoint, m_toolPoint) / m_zoom;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW status = texts.GetMessageText(42, u"Measurement");
    status += u": ";
    status += FormatLength(std::round(m_measuredLength * 100) / 100, 1, true);
    status += helper->NarrowToWide(m_project.UnitName);
    status += u" -- ";
    status += texts.GetMessageText(93, u"Use Shift to draw horizontal or vertical line.");
    helper->SetStatusText(status);
}

void CPlAppCore::TrackSelectionRect(int x, int y)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    auto onScreen = [this](const CPlDPoint& a, const CPlDPoint& b) {
        CPlDRect r;
        r.left = std::min(a.x, b.x) + m_originPx[0];
        r.top = std::min(a.y, b.y) + m_originPx[1];
        r.right = std::max(a.x, b.x) + m_originPx[0];
        r.bottom = std::max(a.y, b.y) + m_originPx[1];
        return r;
    };
    const bool inverting = helper->DrawOverlayRect(onScreen(m_anchorPoint, m_toolPoint), true);
    m_toolPoint = {static_cast<double>(x), static_cast<double>(y)};
    helper->DrawOverlayRect(onScreen(m_anchorPoint, m_toolPoint), true);
    if (!inverting) {
        m_toolLineKind = kPlToolLineRect;
        m_toolLine[0] = DPointDivide(m_anchorPoint, m_zoom);
        m_toolLine[1] = DPointDivide(m_toolPoint, m_zoom);
        helper->RedrawPlan();
    }
}

void CPlAppCore::AddMeasuredLine()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    int slot = -1;
    floor.AddPart(&slot, false);
    CPlPart& line = floor.Parts[slot];
    const double length = std::isfinite(m_measuredLength) && m_measuredLength > 0 ? m_measuredLength : 0;
    if (m_lineTool) {
        line.Type = EPlPartType::Line;
        line.Width = 1.0;
        line.Caption.Clear();
    } else {
        line.Type = EPlPartType::MeasLine;
        line.Width = 25 / m_project.BaseZoom;
        line.Caption = u"~";
    }
    line.Height = std::floor(length * 100) * 0.01;
    line.ZHeight = line.Width;
    line.Present = true;
    line.Layer = floor.ViewLayers.Active;
    const double a =
        UprightHeading((m_toolPoint.x - m_anchorPoint.x) / m_zoom, (m_toolPoint.y - m_anchorPoint.y) / m_zoom);
    line.Rotation = NormalizeAngle360(a + 180);
    const double radians = a * kPi / 180.0;
    line.PosX = (m_anchorPoint.x - m_originPx[0]) / m_zoom + line.Width * std::cos(radians) / 2;
    line.PosY = (m_anchorPoint.y - m_originPx[1]) / m_zoom + line.Width * std::sin(radians) / 2;
    m_project.RoundPoint(line.PosX, line.PosY, 4);
    line.PosZ = 0;
    if (!floor.ViewLayers.IsLayerVisible(line.Layer)) {
        floor.ViewLayers.SetLayerVisible(line.Layer, true);
        helper->RefreshLayersWindow();
    }
    line.InvalidateCache();
    SelectOnly(slot, true);
}

void CPlAppCore::GrabPart(const CPlPart& part, CPlDPoint offset)
{
    DPointRotate(offset, -part.Rotation);
    m_grabOffset = offset;
}

CPlDPoint CPlAppCore::HeldPartCorner(const CPlPart& part, const CPlDPoint& point) const
{
    CPlDPoint offset = m_grabOffset;
    DPointRotate(offset, part.Rotation);
    return DPointSub(point, offset);
}
