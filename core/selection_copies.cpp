#include <algorithm>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/wall_dimension_lines.h"
#include "drawing/footprint.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "objects/part_types.h"

void CPlAppCore::StartPlacingSelection(const CPlDRect& bounds)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlFloor& floor = CurrentFloor();
    double px = 0.0;
    double py = 0.0;
    helper->GetCursorPlanPos(px, py);
    m_mousePos = CPlDPoint(px, py);
    // The common centre of the objects comes under the pointer.
    double dx = px / m_zoom - (bounds.left + bounds.right) / 2.0;
    double dy = py / m_zoom - (bounds.top + bounds.bottom) / 2.0;
    m_project.RoundPoint(dx, dy, 4);
    MoveSelection(dx, dy, nullptr);
    m_heldPart = m_currentPart;
    const CPlPart& held = floor.Parts[m_heldPart];
    double gx = px - held.PosX * m_zoom;
    double gy = py - held.PosY * m_zoom;
    m_project.RoundPoint(gx, gy, 4);
    GrabPart(held, CPlDPoint(gx, gy));
    m_mouseMode = kPlMouseModePlacing;
    m_dragStarted = true;
}

void CPlAppCore::DuplicateSelection()
{
    if (m_currentPart < 0)
        return;
    // Duplicating and placing the copies is one undo step: the mouse up re-arms it.
    RecordUndo(false);
    CPlFloor& floor = CurrentFloor();
    const bool sideView = IsSideViewActive();
    const int count = static_cast<int>(floor.Parts.size());
    const int current = m_currentPart;
    int newCurrent = -1;
    bool copied = false;
    CPlDRect bounds;
    for (int j = 0; j < count; ++j) {
        {
            const CPlPart& source = floor.Parts[j];
            if (!source.Present || !source.Selected || !source.HasCapability(EPlCapability::NotPageArea)
                || (sideView && source.Type == EPlPartType::Complex))
                continue;
        }
        int index = 0;
        floor.AddPart(&index, true);
        CPlPart& copy = floor.Parts[index];
        copy = floor.Parts[j];
        if (copy.Locked == 1)
            copy.Locked = 0;
        copy.AppTag = 0;
        floor.Parts[j].Selected = false;
        if (j == current)
            newCurrent = index;
        if (copy.Type == EPlPartType::Complex)
            copy.GroupID = floor.NextPartNumber();
        const CPlDRect rect = copy.GetBounds(1.0);
        bounds = copied ? DRectUnion(bounds, rect) : rect;
        copied = true;
    }
    if (!copied)
        return;
    if (newCurrent >= 0)
        m_currentPart = newCurrent;
    else
        m_currentPart = FirstSelectedIndex();
    m_anchorPoint = CPlDPoint((bounds.left + bounds.right) / 2.0 * m_zoom, (bounds.top + bounds.bottom) / 2.0 * m_zoom);
    StartPlacingSelection(bounds);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->SetPlanCursor(9);
    helper->SetStatusText(CPlLocalize::GetInstance()->GetMessageText(121, u"Click or press Enter to fix the object."));
    SelectionChanged();
    helper->RedrawPlan();
}

void CPlAppCore::MoveLabelsToNewLayer()
{
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    const int layer = floor.ViewLayers.GetCount();
    floor.ViewLayers.AddLayer(CPlLocalize::GetInstance()->GetMessageText(83, u"Labels"));
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RefreshLayersMenu(true);
    for (CPlPart& part : floor.Parts) {
        if (part.Present && part.Type == EPlPartType::Label)
            part.Layer = layer;
    }
    helper->RedrawPlan();
}

void CPlAppCore::DimensionSelectedObjects()
{
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    const int count = static_cast<int>(floor.Parts.size());
    for (int i = 0; i < count; ++i) {
        SPlWindowPoint corners[4];
        double w = 0.0;
        double d = 0.0;
        double a = 0.0;
        {
            CPlPart& part = floor.Parts[i];
            if (!part.Present || !part.Selected)
                continue;
            const SPlWindowPoint* screen = part.GetScreenCorners(0.0, 0.0, 1.0);
            std::copy(screen, screen + 4, corners);
            w = part.Width;
            d = part.Type == EPlPartType::Door ? part.Width : part.Height;
            a = part.Rotation;
        }
        struct SLine {
            int fu;
            int fv;
            double turn;
            double length;
        };
        const SLine lines[4] = {{0, 0, -90.0, w}, {1, 0, 0.0, d}, {1, 1, 90.0, w}, {0, 1, 180.0, d}};
        for (const SLine& line : lines) {
            // Adding a line may move the floor's objects: the part is not held across it.
            const int index = AddWallDimensionLine(floor, u"~~", -1, 0, m_project.BaseZoom);
            SPlWindowPoint at;
            MapQuadPoint(at, corners, line.fu, 1, line.fv, 1);
            CPlPart& measure = floor.Parts[index];
            measure.PosX = at.x;
            measure.PosY = at.y;
            measure.Rotation = a + line.turn;
            measure.Height = line.length;
            measure.InvalidateCache();
        }
    }
    CurrentAppHelper()->RedrawPlan();
}
