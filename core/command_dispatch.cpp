#include "core/application_core.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "foundation/file_helpers.h"

namespace {

// A file name without any folder part, so that a language file can only name a file of
// the program folder.
bool IsPlainFileName(const CPlStringW& name)
{
    return !name.IsEmpty() && name.FindChar(u'/') < 0 && name.FindChar(u'\\') < 0 && name != u"."
        && name != u"..";
}

}  // namespace

bool CPlAppCore::ExecuteCommand(int command)
{
    if (m_activeEditor != nullptr && m_activeEditor->ExecuteCommand(command))
        return true;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlOptions& options = *CPlOptions::GetInstance();
    switch (command) {
    case 11: SetAttachmentEditorMode(true, false); break;
    case 12: LeaveSpecialEditor(false); break;
    case 13: LeaveSpecialEditor(true); break;
    case 15: Undo(); break;
    case 16: Redo(); break;
    case 18:
        if (!IsModeActive(m_wallEditor.get()))
            SetWallEditorMode(true, false, false);
        break;
    case 23:
    case 78:
        m_lineTool = false;
        helper->SetMeasureMode(m_mouseMode == kPlMouseModeNormal);
        break;
    case 24: m_multiSelect = true; break;
    case 45:
        if (m_wallEditor)
            m_wallEditor->ToggleBackgroundImage();
        break;
    case 19: ShowRoomsInProject(-1); break;
    case 54: SetViewpointsEditorMode(true, false); break;
    case 57: AddNewFloor(); break;
    case 58: RemoveFloor(); break;
    case 59: SwapFloor(true); break;
    case 60: SwapFloor(false); break;
    case 61: GoToFloor(m_project.CurrentFloor + 1); break;
    case 62: GoToFloor(m_project.CurrentFloor - 1); break;
    case 74: SelectAll(); break;
    case 75: DeselectAll(true); break;
    case 76: AddLabel(false); break;
    case 77:
        m_lineTool = true;
        helper->SetMeasureMode(m_mouseMode == kPlMouseModeNormal);
        break;
    case 79: DimensionAllWalls(); break;
    case 81: RemoveAllObjects(); break;
    case 82: RemoveAllLabels(); break;
    case 83: RemoveAllDimensionLines(); break;
    case 85:
        options.DrawFloorTextures = !options.DrawFloorTextures;
        helper->RedrawPlan();
        break;
    case 86:
        options.ShowGrid = !options.ShowGrid;
        helper->RedrawPlan();
        break;
    case 87:
        options.ShowGridLabels = !options.ShowGridLabels;
        helper->RefreshPartsList();
        helper->RedrawPlan();
        break;
    case 88:
        options.ShowCaptions = !options.ShowCaptions;
        helper->RedrawPlan();
        break;
    case 92: {
        CPlStringW file = CPlLocalize::GetInstance()->GetWhatsNewFile();
        if (!IsPlainFileName(file))
            file = u"whatsnew.txt";
        const CPlStringW path = FileInAnyCase(m_programFolder, file);
        // Opened as a document of the program folder, never as an address or a program.
        if (helper->FileExists(path) && !helper->DirectoryExists(path))
            helper->ShellOpen(path.CStr());
        break;
    }
    case 93: helper->ShellOpen(Utf8ToWide(kPlProductWebSite).CStr()); break;
    case 21:
    case 99: GroupSelection(); break;
    case 80: MoveLabelsToNewLayer(); break;
    case 98: RemoveSelected(); break;
    case 100: Ungroup(); break;
    case 103: ShowProperties(nullptr); break;
    case 104: ToggleLock(1); break;
    case 105: ToggleLock(2); break;
    case 106: SetLock(0); break;
    case 107: break;  // copying is the main window's Copy command
    case 108: DuplicateSelection(); break;
    case 111: SetPolygonEditorMode(true, false, m_currentPart, nullptr); break;
    case 116: DimensionSelectedObjects(); break;
    case 119: RotateSelection(270.0); break;
    case 120: RotateSelection(90.0); break;
    case 121: RotateSelection(180.0); break;
    case 122: SelectSameColor(); break;
    case 123: AddLabel(true); break;
    case 138: BringToFront(); break;
    case 139: BringForward(); break;
    case 140: SendBackward(); break;
    case 141: SendToBack(); break;
    case 142: OrderByZPosition(true); break;
    case 127:
        options.AlignWithRespectToRoom = !options.AlignWithRespectToRoom;
        helper->UpdateSelectionCommands();
        break;
    case 128: case 129: case 130: case 131: case 132: case 133:
        AlignSelection(command - 127);
        break;
    case 134: case 135: case 136: case 137:
        DistributeSelection(command - 127);
        break;
    default:
        return false;
    }
    return true;
}

void CPlAppCore::ToggleLock(int lock)
{
    const auto& parts = CurrentFloor().Parts;
    if (SelectionCount() >= 1 && m_currentPart >= 0 && m_currentPart < static_cast<int>(parts.size())
        && parts[m_currentPart].Locked == lock)
        SetLock(0);
    else
        SetLock(lock);
}

bool CPlAppCore::IsCommandEnabled(int command, bool* mark)
{
    if (mark != nullptr)
        *mark = false;
    CPlFloor& floor = CurrentFloor();
    const int count = SelectionCount();
    const CPlPart* current = nullptr;
    if (count >= 1 && m_currentPart >= 0 && m_currentPart < static_cast<int>(floor.Parts.size()))
        current = &floor.Parts[m_currentPart];
    const int type = current != nullptr ? current->Type : 0;

    if (m_activeEditor != nullptr) {
        bool useDefault = true;
        const bool enabled = m_activeEditor->IsCommandEnabled(command, useDefault);
        if (enabled || !useDefault)
            return enabled;
    }
    const bool wallMode = IsModeActive(m_wallEditor.get());
    const bool sideMode = IsModeActive(m_sideEditor.get());
    const bool pageMode = IsModeActive(m_pageLayoutEditor.get());
    switch (command) {
    case 17: case 18: case 19:
        return !pageMode;
    case 98: case 102: case 103: case 109: case 122: case 138: case 139: case 140: case 141:
        return count >= 1;
    case 99:
        return count >= 2 && !sideMode;
    case 100:
        return count == 1 && type == kPlPartComplex && !sideMode;
    case 101:
        return count >= 1 && !sideMode && m_sideEditor && CanEditSelectionFromSide(floor);
    case 104:
    case 105: {
        const int lock = command == 104 ? 1 : 2;
        if (current == nullptr || wallMode || (command == 105 && type == kPlPartLabel))
            return false;
        if (mark != nullptr)
            *mark = current->Locked == lock;
        return true;
    }
    case 107:
        return count >= 1 && !wallMode && !sideMode;
    case 108:
        return current != nullptr && current->HasCapability(kPlCapNotPageArea)
            && (!sideMode || type != kPlPartComplex);
    case 110:
        return count >= 1 && floor.ViewLayers.GetCount() >= 2 && !wallMode;
    case 111:
        return count == 1 && type == kPlPartPolygon && !sideMode;
    case 115:
        return !pageMode && floor.RoomWalls.FindWallAt(m_mousePos.x, m_mousePos.y, m_zoom) >= 0;
    case 116:
        return count >= 1
            && !(type == kPlPartLine || type == kPlPartMeasLine || type == kPlPartCompass || type == kPlPartLogo
                || type == kPlPartEntrance || type == kPlPartQrCode || type == kPlPartLabel);
    case 117:
        return count == 1 && type == kPlPartLogo;
    case 118:
        return count == 1 && current != nullptr && !current->FileLink.IsEmpty();
    case 119: case 120: case 121:
        return count >= 1 && type != kPlPartWindow;
    case 123:
        return true;
    case 124:
        return !pageMode && m_floorPlan && m_zoom > 0.0
            && m_floorPlan->FindRoomAt(CPlDPoint(m_mousePos.x / m_zoom, m_mousePos.y / m_zoom)) >= 0;
    default:
        return false;
    }
}
