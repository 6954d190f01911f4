#include <vector>

#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

// The present, selected objects of the floor.
template <class Action> void ForEachSelected(CPlFloor& floor, Action action)
{
    for (CPlPart& part : floor.Parts) {
        if (part.Present && part.Selected)
            action(part);
    }
}

void MoveBy(CPlPart& part, double dx, double dy)
{
    part.PosX += dx;
    part.PosY += dy;
    part.InvalidateCache();
}

}  // namespace

void CPlAppCore::RemoveAllObjects()
{
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    floor.Parts.clear();
    floor.PartCount = 0;
    DeselectAll(false);
    CurrentAppHelper()->RefreshPartsList();
    m_heldPart = -1;
    CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::RemoveSelected()
{
    if (m_currentPart == -1)
        return;
    RecordUndo(true);
    ForEachSelected(CurrentFloor(), [](CPlPart& part) {
        if (part.Type != EPlPartType::PageArea) {
            part.Present = false;
            part.Selected = false;
        }
    });
    if (m_mouseMode == kPlMouseModePlacing)
        m_mouseMode = kPlMouseModeNormal;
    m_currentPart = -1;
    m_heldPart = -1;
    SelectionChanged();
    CurrentAppHelper()->RedrawPlan();
    CurrentAppHelper()->RefreshCursor();
}

namespace {

// Clears every present object of the type; the undo step is taken before the first.
bool RemoveAllOfType(CPlAppCore& core, EPlPartType type)
{
    bool removed = false;
    for (CPlPart& part : core.CurrentFloor().Parts) {
        if (!part.Present || part.Type != type)
            continue;
        if (!removed)
            core.RecordUndo(true);
        removed = true;
        part.Present = false;
    }
    return removed;
}

}  // namespace

void CPlAppCore::RemoveAllLabels()
{
    if (!RemoveAllOfType(*this, EPlPartType::Label))
        return;
    DeselectAll(false);
    m_heldPart = -1;
    CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::RemoveAllDimensionLines()
{
    if (!RemoveAllOfType(*this, EPlPartType::MeasLine))
        return;
    DeselectAll(false);
    m_heldPart = -1;
    CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::SetLock(int lock)
{
    if (m_currentPart == -1)
        return;
    RecordUndo(true);
    ForEachSelected(CurrentFloor(), [lock](CPlPart& part) { part.Locked = lock; });
    RebuildSelectionHandles();
    CurrentAppHelper()->RedrawPlan();
}

CPlDRect CPlAppCore::GetSelectionBounds()
{
    CPlDRect bounds;
    bool first = true;
    ForEachSelected(CurrentFloor(), [&](CPlPart& part) {
        const CPlDRect own = part.GetBounds(1.0);
        bounds = first ? own : DRectUnion(bounds, own);
        first = false;
    });
    return bounds;
}

void CPlAppCore::AlignSelection(int kind)
{
    if (m_currentPart == -1)
        return;
    CPlDRect reference;
    if (CPlOptions::GetInstance()->AlignWithRespectToRoom) {
        reference = {0.0, 0.0, m_project.Width, m_project.Height};
        if (kind == 2 || kind == 5) {
            reference = {-m_project.SpaceAround[0], -m_project.SpaceAround[1],
                         m_project.Width + m_project.SpaceAround[2], m_project.Height + m_project.SpaceAround[3]};
        }
    } else {
        reference = GetSelectionBounds();
    }
    RecordUndo(true);
    ForEachSelected(CurrentFloor(), [&](CPlPart& part) {
        const CPlDRect b = part.GetBounds(1.0);
        double dx = 0.0;
        double dy = 0.0;
        switch (kind) {
        case 1: dx = reference.left - b.left; break;
        case 2: dx = (reference.left + reference.right) / 2 - (b.left + b.right) / 2; break;
        case 3: dx = reference.right - b.right; break;
        case 4: dy = reference.top - b.top; break;
        case 5: dy = (reference.top + reference.bottom) / 2 - (b.top + b.bottom) / 2; break;
        case 6: dy = reference.bottom - b.bottom; break;
        default: break;
        }
        MoveBy(part, dx, dy);
    });
    RebuildSelectionHandles();
    CurrentAppHelper()->RedrawPlan();
    CurrentAppHelper()->RefreshPartsList();
}

void CPlAppCore::DistributeSelection(int kind)
{
    if (m_currentPart == -1)
        return;
    const bool horizontal = kind == 7 || kind == 9;
    struct SEntry {
        CPlPart* part;
        double key;
    };
    // Sorted by key as they come; an equal key goes after the others, keeping floor order.
    std::vector<SEntry> sorted;
    ForEachSelected(CurrentFloor(), [&](CPlPart& part) {
        const CPlDRect b = part.GetBounds(1.0);
        const double key = horizontal ? b.left : b.top;
        auto at = sorted.begin();
        while (at != sorted.end() && at->key <= key)
            ++at;
        sorted.insert(at, {&part, key});
    });
    const size_t n = sorted.size();
    if (n < 2)
        return;
    double first = sorted.front().key;
    double last = sorted.back().key;
    if ((kind == 7 || kind == 8) && CPlOptions::GetInstance()->AlignWithRespectToRoom) {
        const CPlDRect b = sorted.back().part->GetBounds(1.0);
        first = 0.0;
        last = horizontal ? m_project.Width - (b.right - b.left) : m_project.Height - (b.bottom - b.top);
    }
    RecordUndo(true);
    double target = first;
    for (size_t i = 0; i < n; ++i) {
        CPlPart& part = *sorted[i].part;
        const CPlDRect b = part.GetBounds(1.0);
        const double edge = horizontal ? b.left : b.top;
        if (kind == 7 || kind == 8)
            target = first + static_cast<double>(i) * (last - first) / static_cast<double>(n - 1);
        if (horizontal)
            MoveBy(part, target - edge, 0.0);
        else
            MoveBy(part, 0.0, target - edge);
        if (kind == 9 || kind == 10)
            target += horizontal ? b.right - b.left : b.bottom - b.top;
    }
    RebuildSelectionHandles();
    CurrentAppHelper()->RedrawPlan();
    CurrentAppHelper()->RefreshPartsList();
}

void CPlAppCore::PlaceToLayer(int layer)
{
    if (m_currentPart == -1)
        return;
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    for (CPlPart& part : floor.Parts) {
        if (part.Selected)
            part.Layer = layer;
    }
    if (!floor.ViewLayers.IsLayerVisible(layer)) {
        floor.ViewLayers.SetLayerVisible(layer, true);
        CurrentAppHelper()->RefreshLayersWindow();
    }
    CurrentAppHelper()->RedrawPlan();
}

int CPlAppCore::AddLabel(bool here)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlFloor& floor = CurrentFloor();
    int slot = -1;
    floor.AddPart(&slot, false);
    if (!here)
        helper->GetCursorPlanPos(m_mousePos.x, m_mousePos.y);
    {
        CPlPart& label = floor.Parts[slot];
        label.PosX = m_mousePos.x / m_zoom;
        label.PosY = m_mousePos.y / m_zoom;
        label.ZHeight = 1.0 / m_project.BaseZoom;
        label.TextColor = 0;
        label.AppearFill.color = 0xEFFFFFFF;
        label.LineColor = 0;
        helper->FillPropertiesDialog(true, &label);
    }
    const int result = helper->ShowPropertiesDialog(true, nullptr);
    if (result != kPlDialogOk)
        return result;
    RecordUndo(here);
    // The dialog may not touch the slots; the reference is taken again all the same.
    CPlPart& label = floor.Parts[slot];
    helper->ReadPropertiesIntoObject(true, &label, 0);
    label.Present = true;
    label.Layer = floor.ViewLayers.Active;
    label.InvalidateCache();
    SelectOnly(slot, false);
    if (!floor.ViewLayers.IsLayerVisible(label.Layer)) {
        floor.ViewLayers.SetLayerVisible(label.Layer, true);
        helper->RefreshLayersWindow();
    }
    helper->RedrawPlan();
    if (!here) {
        // The label follows the mouse until a click or Enter fixes it.
        m_dragStarted = true;
        m_heldPart = slot;
        m_mouseMode = kPlMouseModePlacing;
        helper->SetPlanCursor(9);
        const CPlIntRect r = label.GetScreenRect(0, 0, m_zoom);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        m_mousePos = {static_cast<double>(r.left + width / 2), static_cast<double>(r.top + height / 2)};
        GrabPart(label, CPlDPoint(width / 2, height / 2));
    }
    return result;
}
