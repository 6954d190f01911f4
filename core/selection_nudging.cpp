#include <cmath>

#include "core/application_core.h"
#include "core/special_editor.h"
#include "foundation/app_helper.h"

void CPlAppCore::NudgeSelection(int key, int modifiers)
{
    if (m_activeEditor != nullptr && m_activeEditor->OnKeyDown(key, modifiers))
        return;
    if (m_currentPart < 0)
        return;
    if (modifiers & kPlAltBit) {
        switch (key) {
        case kPlKeyLeft: AlignSelection(1); break;
        case kPlKeyRight: AlignSelection(3); break;
        case kPlKeyUp: AlignSelection(4); break;
        case kPlKeyDown: AlignSelection(6); break;
        default: break;
        }
        return;
    }
    const double step = (modifiers & kPlShiftBit) ? 5.0 : 1.0;
    double dx = 0.0;
    double dy = 0.0;
    switch (key) {
    case kPlKeyLeft: dx = -step; break;
    case kPlKeyRight: dx = step; break;
    case kPlKeyUp: dy = -step; break;
    case kPlKeyDown: dy = step; break;
    default: return;
    }
    // A run of presses on the same object is one undo step.
    if (m_lastNudgedPart != m_currentPart) {
        RecordUndo(true);
        m_lastNudgedPart = m_currentPart;
    }
    if (modifiers & kPlCtrlBit) {
        dx /= m_zoom;
        dy /= m_zoom;
        if (!m_project.SubUnitMoves) {
            if (dx != 0.0 && std::fabs(dx) < 1.0)
                dx = dx < 0.0 ? -1.0 : 1.0;
            if (dy != 0.0 && std::fabs(dy) < 1.0)
                dy = dy < 0.0 ? -1.0 : 1.0;
        }
    } else if (m_project.BaseZoom < 1.0 && m_zoom <= m_project.BaseZoom) {
        dx /= m_project.BaseZoom;
        dy /= m_project.BaseZoom;
    }
    m_project.RoundPoint(dx, dy, 4);
    MoveSelection(dx, dy, nullptr);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RefreshPartsList();
    helper->RedrawPlan();
}
