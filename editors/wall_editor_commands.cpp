// The wall editor's commands, the enabled states and captions of its context menu, and
// its keys.

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "project/project.h"
#include "editors/wall_editor.h"

#include "core/command_table.h"
#include "editors/wall_tool_states.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "walls/floor_plan.h"

namespace {

// The tool state each tool command chooses, from command 33 on.
constexpr int kToolStates[] = {kPlWallStateSelect,
                               kPlWallStateNewWall,
                               kPlWallStateNewWallPolygon,
                               kPlWallStateNewOpening,
                               kPlWallStateNewEllipticalOpening,
                               kPlWallStateNewPolygonalOpening};

}  // namespace

void CPlWallEditor::SetTool(int state)
{
    m_state = state;
    RemoveTempDimensions(Floor(), false);
    RefreshView();
    CurrentAppHelper()->SetToolMode(state);
}

bool CPlWallEditor::ExecuteCommand(int command)
{
    if (command >= kPlCmdSelectionTool && command <= kPlCmdNewPolygonalFloorOpening) {
        SetTool(kToolStates[command - kPlCmdSelectionTool]);
        return true;
    }
    switch (command) {
    case kPlCmdNumericalEditor: EditNumerically(); return true;
    case kPlCmdRemove: return RemoveContextElement();
    case kPlCmdProperties: ShowProperties(); return true;
    case kPlCmdAddControlPoint: AddControlPoint(); return true;
    default: break;
    }
    if (command == kPlCmdDimensionThisWall) {
        if (m_contextKind == kContextWall)
            m_core.DimensionWall(m_contextIndex);
        return true;
    }
    return false;
}

bool CPlWallEditor::IsCommandAllowed(int command)
{
    switch (command) {
    case 12:
    case 13:
    case 15:
    case 16:
    case 23:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 45:
    case 46: return true;
    default: return false;
    }
}

int CPlWallEditor::GetContextIndex()
{
    const CPlFloor& floor = Floor();
    switch (m_contextKind) {
    case kContextWall: return m_contextIndex >= 0 && m_contextIndex < floor.RoomWalls.wallCount ? m_contextIndex : -1;
    case kContextOpening:
        return m_contextIndex >= 0 && m_contextIndex < static_cast<int>(floor.RoomWalls.holes.size()) ? m_contextIndex
                                                                                                      : -1;
    case kContextControlPoint:
    case kContextOpeningPoint:
        return m_contextIndex >= 0 && m_contextIndex < m_selection.GetHandleCount() ? m_contextIndex : -1;
    default: return -1;
    }
}

bool CPlWallEditor::IsCommandEnabled(int command, bool& useDefault)
{
    useDefault = true;
    switch (m_contextKind) {
    case kContextControlPoint: {
        const int vertex = m_selection.CurrentObjectIndex();
        if (vertex < 0)
            return false;
        if (command == kPlCmdRemove)
            return m_plan != nullptr && vertex < static_cast<int>(m_plan->vertices.size())
                && m_plan->vertices[vertex]->edgeCount < 3;
        return command == kPlCmdRelocate || command == kPlCmdProperties;
    }
    case kContextWall:
        return command == kPlCmdRemove || command == kPlCmdRelocate || command == kPlCmdProperties
            || command == kPlCmdAddControlPoint || command == kPlCmdDimensionThisWall;
    case kContextOpening:
        if (command == kPlCmdRemove || command == kPlCmdRelocate)
            return true;
        if (command == kPlCmdProperties) {
            const int index = GetContextIndex();
            return index >= 0 && m_core.CurrentFloor().RoomWalls.holes[index].kind != kPlHolePolygon;
        }
        return false;
    case kContextOpeningPoint: return command == kPlCmdRemove || command == kPlCmdRelocate;
    default: return false;
    }
}

bool CPlWallEditor::GetCommandText(int command, CPlStringW& text, bool)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.WallPropertiesDlgSection;
    auto item = [&](int number, const char16_t* english, bool dialog) {
        text = texts.GetText(section, number, english);
        if (dialog)
            text += u"...";
        return true;
    };
    switch (m_contextKind) {
    case kContextControlPoint:
        if (command == kPlCmdRemove)
            return item(3, u"Remove Control Point", false);
        if (command == kPlCmdProperties)
            return item(4, u"Control Point Properties", true);
        return false;
    case kContextWall:
        if (command == kPlCmdRemove)
            return item(2, u"Remove Wall", false);
        if (command == kPlCmdProperties)
            return item(1, u"Wall Properties", true);
        return false;
    case kContextOpening:
        if (command == kPlCmdRemove)
            return item(8, u"Remove Floor Opening", false);
        if (command == kPlCmdProperties)
            return item(7, u"Floor Opening Properties", true);
        return false;
    case kContextOpeningPoint: return command == kPlCmdRemove && item(3, u"Remove Control Point", false);
    default: return false;
    }
}

bool CPlWallEditor::OnCommandKey(int key, int shift)
{
    if (IsCommandKey(kPlCmdDiscardChangesAndClose, key, shift)) {
        // The core's own measuring tool ends first.
        if (m_core.m_mouseMode == kPlMouseModeMeasureArmed || m_core.m_mouseMode == kPlMouseModeMeasuring)
            return false;
        return State().Escape();
    }
    if (IsCommandKey(kPlCmdAcceptChangesAndClose, key, shift)) {
        if (State().IsIdle())
            m_core.SetWallEditorMode(false, false, false);
        return true;
    }
    return false;
}

bool CPlWallEditor::OnKeyPress(char16_t character)
{
    // The zoom keys, Local Coordinates and New Measurement belong to the window.
    for (EPlCommand windows :
         {kPlCmdZoomIn, kPlCmdZoomOut, kPlCmdZoom100, kPlCmdBestFit, kPlCmdLocalCoordinates, kPlCmdAddDimensionLine}) {
        if (character == CommandCharacter(windows))
            return false;
    }
    // The drawing tools by their keys in the command table.
    const struct {
        EPlCommand command;
        int state;
    } tools[] = {{kPlCmdSelectionTool, kPlWallStateSelect},
                 {kPlCmdNewWall, kPlWallStateNewWall},
                 {kPlCmdNewWallPolygon, kPlWallStateNewWallPolygon}};
    for (const auto& tool : tools) {
        if (character == CommandCharacter(tool.command)) {
            if (m_state != tool.state)
                m_core.ExecuteCommand(tool.command);
            return true;
        }
    }
    return true;
}

bool CPlWallEditor::OnKeyUp(int key, int)
{
    // The window keeps track of Shift itself.
    return key != kPlKeyShift;
}

bool CPlWallEditor::OnKeyDown(int, int)
{
    // Arrow keys move elements only in the select-first mode, which this window lacks.
    return false;
}

bool CPlWallEditor::OnSelectRect(const CPlIntRect&)
{
    return false;
}

int CPlWallEditor::CancelAction(int)
{
    return State().Cancel() ? 1 : 0;
}

void CPlWallEditor::OnViewChanged()
{
    if (m_plan != nullptr)
        m_selection.Build(Floor(), *m_plan, Zoom());
}
