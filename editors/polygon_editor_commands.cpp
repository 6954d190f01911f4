// The polygon editor's own commands (mirror, flip and the point and segment commands of
// its context menu), which commands it leaves usable, and their states and texts.

#include <algorithm>
#include <iterator>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/project.h"
#include "editors/polygon_editor.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "walls/plan_graph.h"

namespace {

constexpr int kCommandsUsableInMode[] = {kPlCmdAcceptChangesAndClose,
                                         kPlCmdDiscardChangesAndClose,
                                         kPlCmdUndo,
                                         kPlCmdRedo,
                                         kPlCmdBestFit,
                                         kPlCmdZoomIn,
                                         kPlCmdZoomOut,
                                         kPlCmdMirror,
                                         kPlCmdFlip,
                                         kPlCmdShowObjects};

}  // namespace

bool CPlPolygonEditor::ExecuteCommand(int command)
{
    switch (command) {
    case kPlCmdMirror: MirrorOutline(true); break;
    case kPlCmdFlip: MirrorOutline(false); break;
    case kPlCmdRemove: RemoveSelectedPoint(); break;
    case kPlCmdProperties: EditSelectedPoint(); break;
    case kPlCmdStraightSegment: SetSelectedSegmentCurved(false); break;
    case kPlCmdCurvedSegment: SetSelectedSegmentCurved(true); break;
    case kPlCmdAddControlPoint: AddControlPoint(); break;
    default: return false;
    }
    return true;
}

bool CPlPolygonEditor::IsCommandAllowed(int command)
{
    return std::find(std::begin(kCommandsUsableInMode), std::end(kCommandsUsableInMode), command)
        != std::end(kCommandsUsableInMode);
}

bool CPlPolygonEditor::IsCommandEnabled(int command, bool& useDefault)
{
    useDefault = false;
    if (m_selectionKind == kPlPolySelectPoint) {
        switch (command) {
        case kPlCmdRemove: return m_polygon.Count() > 3;
        case kPlCmdRelocate:
        case kPlCmdProperties: return true;
        default: return false;
        }
    }
    if (m_selectionKind == kPlPolySelectSegment) {
        if (!ValidPoint(m_selectedIndex))
            return false;
        const bool curved = m_polygon.Flags[m_selectedIndex];
        switch (command) {
        case kPlCmdStraightSegment: return curved;
        case kPlCmdCurvedSegment: return !curved;
        case kPlCmdAddControlPoint: return true;
        default: return false;
        }
    }
    return false;
}

bool CPlPolygonEditor::GetCommandText(int command, CPlStringW& text, bool)
{
    if (m_selectionKind != kPlPolySelectPoint || (command != kPlCmdRemove && command != kPlCmdProperties))
        return false;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("WallPropertiesDlg");
    text = command == kPlCmdRemove ? texts.GetText(section, 3, u"Remove Control Point")
                                   : texts.GetText(section, 4, u"Control Point Properties") + u"...";
    return true;
}

bool CPlPolygonEditor::CanChangeSelected() const
{
    // Point and segment commands belong to an outline being edited, not one being drawn.
    return !GivenStart() && m_state == kPlPolyStateEditing && ValidPoint(m_selectedIndex);
}

void CPlPolygonEditor::MirrorOutline(bool horizontal)
{
    if (GivenStart() || m_state == kPlPolyStateWaiting || m_state == kPlPolyStateDrawing || m_polygon.Count() < 3)
        return;
    RecordUndo(true);
    m_polygon.Mirror(horizontal);
    OnViewChanged();
    CurrentAppHelper()->RedrawPlan();
}

void CPlPolygonEditor::RemoveSelectedPoint()
{
    if (!CanChangeSelected() || m_polygon.Count() <= 3)
        return;
    RecordUndo(true);
    m_polygon.Points.erase(m_polygon.Points.begin() + m_selectedIndex);
    m_polygon.Flags.erase(m_polygon.Flags.begin() + m_selectedIndex);
    m_selectionKind = kPlPolySelectNone;
    OnViewChanged();
    CurrentAppHelper()->RedrawPlan();
}

void CPlPolygonEditor::EditSelectedPoint()
{
    if (!CanChangeSelected())
        return;
    // The dialog hands its values to SetSelectedPoint before it returns.
    CPlPlanVertex vertex(m_polygon.Points[m_selectedIndex]);
    CurrentAppHelper()->EditWallVertex(vertex, -1.0, m_core.m_project.UnitName);
}

void CPlPolygonEditor::SetSelectedPoint(const CPlPlanVertex& vertex)
{
    if (!CanChangeSelected())
        return;
    RecordUndo(true);
    m_polygon.Points[m_selectedIndex] = CPlDPoint(vertex.x, vertex.y);
    OnViewChanged();
    CurrentAppHelper()->RedrawPlan();
}

void CPlPolygonEditor::SetSelectedSegmentCurved(bool curved)
{
    if (!CanChangeSelected())
        return;
    RecordUndo(true);
    m_polygon.Flags[m_selectedIndex] = curved;
    CurrentAppHelper()->RedrawPlan();
}

void CPlPolygonEditor::AddControlPoint()
{
    if (!CanChangeSelected())
        return;
    RecordUndo(true);
    const int segment = m_selectedIndex;
    const CPlDPoint middle = m_polygon.PointOnEdge(segment, 0.5);
    const bool curved = m_polygon.Flags[segment];
    m_polygon.Points.insert(m_polygon.Points.begin() + segment + 1, middle);
    m_polygon.Flags.insert(m_polygon.Flags.begin() + segment + 1, curved);
    m_selectionKind = kPlPolySelectPoint;
    m_selectedIndex = segment + 1;
    OnViewChanged();
    CurrentAppHelper()->RedrawPlan();
}
