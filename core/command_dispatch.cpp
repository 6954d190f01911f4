#include "core/application_core.h"
#include "core/command_ids.h"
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
    return !name.IsEmpty() && name.FindChar(u'/') < 0 && name.FindChar(u'\\') < 0 && name != u"." && name != u"..";
}

}  // namespace

int CPlAppCore::RoomAtMousePos() const
{
    return m_floorPlan && m_zoom > 0.0 ? m_floorPlan->FindRoomAt(DPointDivide(m_mousePos, m_zoom)) : -1;
}

bool CPlAppCore::ExecuteCommand(int command)
{
    if (m_activeEditor != nullptr && m_activeEditor->ExecuteCommand(command))
        return true;
    // A command that the rules below answer disabled is not carried out, whichever way it
    // arrives: a floor swapped while walls are edited would pair the restore point's floors
    // with the wrong ones of the project. It is the core's command all the same.
    if (CommandRule(command).has_value() && !IsCommandEnabled(command))
        return true;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlOptions& options = *CPlOptions::GetInstance();
    switch (command) {
    case kPlCmdAttachments: SetAttachmentEditorMode(true, false); break;
    case kPlCmdAcceptChangesAndClose: LeaveSpecialEditor(false); break;
    case kPlCmdDiscardChangesAndClose: LeaveSpecialEditor(true); break;
    case kPlCmdUndo: Undo(); break;
    case kPlCmdRedo: Redo(); break;
    case kPlCmdEditWalls:
        if (!IsModeActive(m_wallEditor.get()))
            SetWallEditorMode(true, false, false);
        break;
    case kPlCmdNewMeasurement:
    case kPlCmdAddDimensionLine:
        m_lineTool = false;
        helper->SetMeasureMode(m_mouseMode == kPlMouseModeNormal);
        break;
    case kPlCmdSelectMoreObjects: m_multiSelect = true; break;
    case kPlCmdBuildOnImageWithFloorPlan:
        if (m_wallEditor)
            m_wallEditor->ToggleBackgroundImage();
        break;
    case kPlCmdRoomsInTheProject: ShowRoomsInProject(-1); break;
    case kPlCmdExploreIn3DSetup: SetViewpointsEditorMode(true, false); break;
    case kPlCmdAddNewFloor: AddNewFloor(); break;
    case kPlCmdRemoveFloor: RemoveFloor(); break;
    case kPlCmdSwapWithHigherFloor: SwapFloor(true); break;
    case kPlCmdSwapWithLowerFloor: SwapFloor(false); break;
    case kPlCmdGoUpOneFloor: GoToFloor(m_project.CurrentFloor + 1); break;
    case kPlCmdGoDownOneFloor: GoToFloor(m_project.CurrentFloor - 1); break;
    case kPlCmdSelectAll: SelectAll(); break;
    case kPlCmdDeselect: DeselectAll(true); break;
    case kPlCmdAddLabel: AddLabel(false); break;
    case kPlCmdAddLine:
        m_lineTool = true;
        helper->SetMeasureMode(m_mouseMode == kPlMouseModeNormal);
        break;
    case kPlCmdDimensionAllWalls: DimensionAllWalls(); break;
    case kPlCmdRemoveAllObjects: RemoveAllObjects(); break;
    case kPlCmdRemoveAllLabels: RemoveAllLabels(); break;
    case kPlCmdRemoveAllDimensionLines: RemoveAllDimensionLines(); break;
    case kPlCmdDrawFloorTextures:
        options.DrawFloorTextures = !options.DrawFloorTextures;
        helper->RedrawPlan();
        break;
    case kPlCmdShowGrid:
        options.ShowGrid = !options.ShowGrid;
        helper->RedrawPlan();
        break;
    case kPlCmdShowGridLabels:
        options.ShowGridLabels = !options.ShowGridLabels;
        helper->RefreshPartsList();
        helper->RedrawPlan();
        break;
    case kPlCmdShowCaptions:
        options.ShowCaptions = !options.ShowCaptions;
        helper->RedrawPlan();
        break;
    case kPlCmdWhatsNew: {
        CPlStringW file = CPlLocalize::GetInstance()->GetWhatsNewFile();
        if (!IsPlainFileName(file))
            file = u"whatsnew.txt";
        const CPlStringW path = FileInAnyCase(m_programFolder, file);
        // Opened as a document of the program folder, never as an address or a program.
        if (helper->FileExists(path) && !helper->DirectoryExists(path))
            helper->ShellOpen(path.CStr());
        break;
    }
    case kPlCmdVisitWebSite: helper->ShellOpen(Utf8ToWide(kPlProductWebSite).CStr()); break;
    case kPlCmdGroupCreateComplexObject:
    case kPlCmdGroupCreateComplexObjectMenu: GroupSelection(); break;
    case kPlCmdMoveLabelsToNewLayer: MoveLabelsToNewLayer(); break;
    case kPlCmdRemove: RemoveSelected(); break;
    case kPlCmdUngroup: Ungroup(); break;
    case kPlCmdProperties: ShowProperties(nullptr); break;
    case kPlCmdLock: ToggleLock(1); break;
    case kPlCmdLockSize: ToggleLock(2); break;
    case kPlCmdUnlock: SetLock(0); break;
    case kPlCmdCopyObjectMenu: break;  // copying is the main window's Copy command
    case kPlCmdDuplicateObject: DuplicateSelection(); break;
    case kPlCmdEditPolygonPoints: SetPolygonEditorMode(true, false, m_currentPart, nullptr); break;
    case kPlCmdDimensionThisWall:
        DimensionWall(CurrentFloor().RoomWalls.FindWallAt(m_mousePos.x, m_mousePos.y, m_zoom));
        break;
    case kPlCmdDimensionObject: DimensionSelectedObjects(); break;
    case kPlCmdFloorColor: EditRoomFloorColor(RoomAtMousePos()); break;
    case kPlCmdFollowTheLink:
        if (m_currentPart >= 0 && m_currentPart < static_cast<int>(CurrentFloor().Parts.size()))
            CurrentFloor().Parts[m_currentPart].OpenFileLink();
        break;
    case kPlCmdRotate90DegreesLeft: RotateSelection(270.0); break;
    case kPlCmdRotate90DegreesRight: RotateSelection(90.0); break;
    case kPlCmdRotate180Degrees: RotateSelection(180.0); break;
    case kPlCmdObjectsWithSameColor: SelectSameColor(); break;
    case kPlCmdAddLabelHere: AddLabel(true); break;
    case kPlCmdBringToFront: BringToFront(); break;
    case kPlCmdBringForward: BringForward(); break;
    case kPlCmdSendBackward: SendBackward(); break;
    case kPlCmdSendToBack: SendToBack(); break;
    case kPlCmdOrderByZPosition: OrderByZPosition(true); break;
    case kPlCmdAlignOrDistributeRelativeToRoom:
        options.AlignWithRespectToRoom = !options.AlignWithRespectToRoom;
        helper->UpdateSelectionCommands();
        break;
    case kPlCmdAlignLeft:
    case kPlCmdAlignHorizontalCenter:
    case kPlCmdAlignRight:
    case kPlCmdAlignTop:
    case kPlCmdAlignVerticalCenter:
    case kPlCmdAlignBottom: AlignSelection(command - kPlCmdAlignLeft + 1); break;
    case kPlCmdDistributeHorizontally:
    case kPlCmdDistributeVertically:
    case kPlCmdSnapHorizontally:
    case kPlCmdSnapVertically: DistributeSelection(command - kPlCmdDistributeHorizontally + 7); break;
    default: return false;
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
    if (m_activeEditor != nullptr) {
        bool useDefault = true;
        const bool enabled = m_activeEditor->IsCommandEnabled(command, useDefault);
        if (enabled || !useDefault)
            return enabled;
    }
    return CommandRule(command, mark).value_or(false);
}

std::optional<bool> CPlAppCore::CommandRule(int command, bool* mark)
{
    CPlFloor& floor = CurrentFloor();
    const int count = SelectionCount();
    const CPlPart* current = nullptr;
    if (count >= 1 && m_currentPart >= 0 && m_currentPart < static_cast<int>(floor.Parts.size()))
        current = &floor.Parts[m_currentPart];
    const EPlPartType type = current != nullptr ? current->Type : EPlPartType::Rectangle;
    const bool editing = m_activeEditor != nullptr;
    const int floors = m_project.GetFloorCount();
    const int currentFloor = m_project.CurrentFloor;
    const bool wallMode = IsModeActive(m_wallEditor.get());
    const bool sideMode = IsModeActive(m_sideEditor.get());
    const bool pageMode = IsModeActive(m_pageLayoutEditor.get());
    switch (command) {
    case kPlCmdProjectProperties:
    case kPlCmdRoomsInTheProject: return !pageMode;
    // One mode at a time: another one does not start while a mode runs.
    case kPlCmdEditWalls: return !editing || wallMode;
    case kPlCmdAttachments:
    case kPlCmdExploreIn3DSetup: return !editing;
    case kPlCmdBuildOnImageWithFloorPlan: return !editing || wallMode;
    case kPlCmdRemove:
    case kPlCmdRelocate:
    case kPlCmdProperties:
    case kPlCmdAlignOrDistribute:
    case kPlCmdObjectsWithSameColor:
    case kPlCmdBringToFront:
    case kPlCmdBringForward:
    case kPlCmdSendBackward:
    case kPlCmdSendToBack: return count >= 1;
    // The polygon, attachments and viewpoints modes offer no editing of the plan's objects.
    case kPlCmdGroupCreateComplexObject:
        return count >= 2 && !sideMode && !IsModeActive(m_polygonEditor.get())
            && !IsModeActive(m_attachmentEditor.get()) && !IsModeActive(m_viewpointsEditor.get());
    case kPlCmdGroupCreateComplexObjectMenu: return count >= 2 && !sideMode;
    case kPlCmdUngroup: return count == 1 && type == EPlPartType::Complex && !sideMode;
    case kPlCmdEditFromSideMenu: return count >= 1 && !sideMode && m_sideEditor && CanEditSelectionFromSide(floor);
    case kPlCmdLock:
    case kPlCmdLockSize: {
        const int lock = command == kPlCmdLock ? 1 : 2;
        if (current == nullptr || wallMode || (command == kPlCmdLockSize && type == EPlPartType::Label))
            return false;
        if (mark != nullptr)
            *mark = current->Locked == lock;
        return true;
    }
    case kPlCmdCopyObjectMenu: return count >= 1 && !wallMode && !sideMode;
    case kPlCmdDuplicateObject:
        return current != nullptr && current->HasCapability(EPlCapability::NotPageArea)
            && (!sideMode || type != EPlPartType::Complex);
    case kPlCmdPlaceToLayer: return count >= 1 && floor.ViewLayers.GetCount() >= 2 && !wallMode;
    case kPlCmdEditPolygonPoints: return count == 1 && type == EPlPartType::Polygon && !editing;
    case kPlCmdDimensionThisWall:
        return !pageMode && floor.RoomWalls.FindWallAt(m_mousePos.x, m_mousePos.y, m_zoom) >= 0;
    case kPlCmdDimensionObject:
        return count >= 1
            && !(type == EPlPartType::Line || type == EPlPartType::MeasLine || type == EPlPartType::Compass
                 || type == EPlPartType::Logo || type == EPlPartType::Entrance || type == EPlPartType::QrCode
                 || type == EPlPartType::Label);
    case kPlCmdSelectImage: return count == 1 && type == EPlPartType::Logo;
    case kPlCmdFollowTheLink: return count == 1 && current != nullptr && !current->FileLink.IsEmpty();
    case kPlCmdRotate90DegreesLeft:
    case kPlCmdRotate90DegreesRight:
    case kPlCmdRotate180Degrees: return count >= 1 && type != EPlPartType::Window;
    case kPlCmdAddLabelHere: return true;
    case kPlCmdFloorColor: return !pageMode && RoomAtMousePos() >= 0;
    // A mode works on the floors as they were when it began: none is added, removed or
    // moved meanwhile, while going up and down stays.
    case kPlCmdAddNewFloor: return !editing;
    case kPlCmdRemoveFloor: return floors > 1 && !editing;
    case kPlCmdSwapWithHigherFloor: return currentFloor < floors - 1 && !editing;
    case kPlCmdSwapWithLowerFloor: return currentFloor > 0 && !editing;
    case kPlCmdGoUpOneFloor: return currentFloor < floors - 1;
    case kPlCmdGoDownOneFloor: return currentFloor > 0;
    default: return std::nullopt;
    }
}
