#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "core/special_editor.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"

void CPlAppCore::RecordUndo(bool arm)
{
    if (m_activeEditor != nullptr) {
        m_activeEditor->RecordUndo(arm);
        m_lastNudgedPart = -1;
        return;
    }
    if (m_undoArmed && m_undoManager)
        m_undoManager->RecordState(m_project);
    m_undoArmed = arm;
    m_lastNudgedPart = -1;
    m_project.Modified = true;
    CurrentAppHelper()->UpdateUndoCommands();
}

void CPlAppCore::MarkModified()
{
    m_project.Modified = true;
    CurrentAppHelper()->UpdateUndoCommands();
}

bool CPlAppCore::Undo()
{
    return RestoreUndoState(true);
}

bool CPlAppCore::Redo()
{
    return RestoreUndoState(false);
}

bool CPlAppCore::RestoreUndoState(bool undo)
{
    bool areaChanged = false;
    if (m_activeEditor != nullptr) {
        areaChanged = (undo ? m_activeEditor->Undo() : m_activeEditor->Redo()) != 0;
    } else if (m_undoManager) {
        m_undoArmed = true;
        const IPlUndoDocument* state = undo ? m_undoManager->Undo(&m_project) : m_undoManager->Redo();
        // The snapshots belong to the manager and are not const objects: the restored one
        // takes the exempt state so that later steps to it keep it too.
        auto* restored = const_cast<CPlProject*>(static_cast<const CPlProject*>(state));
        if (restored != nullptr && restored != &m_project) {
            areaChanged = std::fabs(m_project.GetExtentX() - restored->GetExtentX()) >= 1e-7
                || std::fabs(m_project.GetExtentY() - restored->GetExtentY()) >= 1e-7;
            CopyNonUndoableState(*restored, m_project);
            restored->CopyTo(m_project);
        }
        RefreshAfterRestore();
    }
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdateUndoCommands();
    helper->UpdatePlanView(areaChanged && CPlOptions::GetInstance()->OpenInBestFit, true);
    helper->RefreshCursor();
    return areaChanged;
}

void CPlAppCore::RefreshAfterRestore()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    RebuildFloorPlan();
    helper->RefreshLayersMenu(true);
    helper->RefreshFloorControls();
    m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    SetBackgroundPicture(nullptr, true);
}

void CPlAppCore::CopyNonUndoableState(CPlProject& target, const CPlProject& source)
{
    target.UserCoord = source.UserCoord;
    const int floors = std::min(target.GetFloorCount(), source.GetFloorCount());
    for (int i = 0; i < floors; ++i) {
        CPlFloor& to = *target.Floors[i];
        const CPlFloor& from = *source.Floors[i];
        to.LocalCoords = from.LocalCoords;
        // The print area's closing flag follows the restored state.
        std::copy(std::begin(from.PrintArea), std::end(from.PrintArea), std::begin(to.PrintArea));
        std::copy(std::begin(from.BkgScanRect), std::end(from.BkgScanRect), std::begin(to.BkgScanRect));
        to.BkgScanFile = from.BkgScanFile;
    }
    target.PrintSetup = source.PrintSetup;
    target.PrintTitle = source.PrintTitle;
    target.PrintNote1 = source.PrintNote1;
    target.PrintNote2 = source.PrintNote2;
    target.Attachments = source.Attachments;
    target.ImportedFiles = source.ImportedFiles;
}
