#include "core/application_core.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"
#include "objects/part_types.h"

bool CPlAppCore::RecordModeStay(IPlSpecialEditor& mode, bool discard)
{
    if (discard || !mode.IsModified())
        return false;
    // The working copy holds the project as it was when the mode started.
    if (m_undoManager)
        m_undoManager->RecordState(*mode.GetWorkingProject());
    m_undoArmed = true;
    m_lastNudgedPart = -1;
    return true;
}

void CPlAppCore::FinishLeavingMode(EPlEditorKind kind, bool discard, bool clearStatus)
{
    m_undoArmed = true;
    m_lastNudgedPart = -1;
    m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    if (clearStatus)
        CurrentAppHelper()->SetStatusText(CPlStringW());
    CurrentAppHelper()->SwitchEditorMode(kind, false, discard);
}

int CPlAppCore::SetWallEditorMode(bool enter, bool discard, bool forProjectProperties)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!m_wallEditor)
        return 1;
    if (enter) {
        CancelCurrentTool(1);
        m_wallEditor->SetTarget(&m_project, m_floorPlan.get());
        m_wallEditor->m_returnToProjectDialog = forProjectProperties;
        m_wallEditor->Start(true, false);
        helper->SwitchEditorMode(EPlEditorKind::Walls, true, discard);
        return 1;
    }
    m_wallEditor->EndEditing(discard);
    // Started from the project properties dialog, the dialog records and rebuilds.
    if (!m_wallEditor->m_returnToProjectDialog) {
        if (!discard) {
            // The walls changed (a step of undo) or only the background image (a change
            // to save all the same).
            bool anything = false;
            const bool wallsChanged = m_wallEditor->IsModified(&anything);
            if (wallsChanged && m_undoManager)
                m_undoManager->RecordState(*m_wallEditor->GetWorkingProject());
            m_undoArmed = true;
            m_lastNudgedPart = -1;
            if (anything)
                m_project.Modified = true;
        }
        m_wallEditor->GetWorkingProject()->Reset();
        RebuildFloorPlan();
        CurrentFloor().RelinkWalls(m_floorPlan.get());
        UpdateZoom();
    }
    m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    helper->SwitchEditorMode(EPlEditorKind::Walls, false, discard);
    return 1;
}

int CPlAppCore::SetSideEditorMode(bool enter, bool discard, int side)
{
    if (!m_sideEditor)
        return enter ? 0 : 1;
    if (enter) {
        CancelCurrentTool(1);
        if (!m_sideEditor->Start(side))
            return 0;
        CurrentAppHelper()->SwitchEditorMode(EPlEditorKind::Side, true, discard);
        return 1;
    }
    const bool recorded = RecordModeStay(*m_sideEditor, discard);
    m_sideEditor->EndEditing(discard);
    if (recorded)
        m_project.Modified = true;
    m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    CurrentAppHelper()->SwitchEditorMode(EPlEditorKind::Side, false, discard);
    return 1;
}

int CPlAppCore::SwitchSideEditorSide(int side)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!m_sideEditor)
        return 0;
    const bool recorded = RecordModeStay(*m_sideEditor, false);
    m_sideEditor->EndEditing(false);
    if (recorded)
        m_project.Modified = true;
    if (m_sideEditor->Start(side)) {
        helper->SwitchEditorMode(EPlEditorKind::Side, true, false);
        return 1;
    }
    m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    helper->UpdateUndoCommands();
    helper->UpdatePlanView(true, true);
    helper->UpdateWindowTitle();
    helper->RedrawPlan();
    return 0;
}

int CPlAppCore::SetPageLayoutEditorMode(bool enter, bool discard, const CPlStringW& layoutFile,
                                        const SPlPageMetrics& metrics)
{
    if (!m_pageLayoutEditor)
        return enter ? 0 : 1;
    if (enter) {
        CancelCurrentTool(1);
        if (!m_pageLayoutEditor->StartEditing(layoutFile, metrics))
            return 0;
        CurrentAppHelper()->SwitchEditorMode(EPlEditorKind::PageLayout, true, discard);
        return 1;
    }
    // The layout lives outside the project: no undo step, no modified flag.
    m_pageLayoutEditor->EndEditing(discard);
    // A layout that could not be saved keeps the mode.
    if (m_pageLayoutEditor->IsActive())
        return 0;
    FinishLeavingMode(EPlEditorKind::PageLayout, discard, false);
    return 1;
}

int CPlAppCore::SetPolygonEditorMode(bool enter, bool discard, int index, std::unique_ptr<CPlPart> object)
{
    if (!m_polygonEditor)
        return enter ? 0 : 1;
    if (enter) {
        if (index < 0 && !object)
            return 0;
        CancelCurrentTool(1);
        const bool withObject = object != nullptr;
        if (!m_polygonEditor->Start(index, std::move(object)))
            return 0;
        m_heldPart = -1;
        if (withObject) {
            m_currentPart = 0;
            RebuildSelectionHandles();
        }
        CurrentAppHelper()->SwitchEditorMode(EPlEditorKind::Polygon, true, discard);
        return 1;
    }
    const bool recorded = RecordModeStay(*m_polygonEditor, discard);
    m_polygonEditor->EndEditing(discard);
    if (recorded)
        m_project.Modified = true;
    FinishLeavingMode(EPlEditorKind::Polygon, discard, true);
    return 1;
}

int CPlAppCore::EditPrintArea(const CPlDRect& area)
{
    auto object = std::make_unique<CPlPart>();
    object->Type = EPlPartType::PageArea;
    object->Present = true;
    object->Selected = true;
    object->Rotation3D = 0.0;
    object->Angle = 0.0;
    object->LineStyle = 1;
    object->LineColor = 255;
    if (CPlOptions::GetInstance()->AntiAliasing) {
        object->AppearFill.color = 255;
        object->AppearFill.transparency = 99;
    } else {
        object->AppearFill.color = static_cast<uint32_t>(kPlColorOffByte) << 24;
    }
    object->Layer = CurrentFloor().ViewLayers.GetActiveLayer();

    const CPlDRect drawing{-m_project.SpaceAround[0], -m_project.SpaceAround[1],
                           m_project.Width + m_project.SpaceAround[2], m_project.Height + m_project.SpaceAround[3]};
    CPlDRect rect;
    const bool empty = !(area.left < area.right) || !(area.top < area.bottom);
    if (empty || !DRectIntersect(rect, area, drawing)) {
        const double w = drawing.right - drawing.left;
        const double h = drawing.bottom - drawing.top;
        rect = {drawing.left + 0.05 * w, drawing.top + 0.05 * h, drawing.right - 0.05 * w, drawing.bottom - 0.05 * h};
    }
    object->PosX = rect.left;
    object->PosY = rect.top;
    object->Width = rect.right - rect.left;
    object->Height = rect.bottom - rect.top;
    // A failed start drops the object with the argument.
    return SetPolygonEditorMode(true, false, -1, std::move(object));
}

int CPlAppCore::SetAttachmentEditorMode(bool enter, bool discard)
{
    if (!m_attachmentEditor)
        return enter ? 0 : 1;
    if (enter) {
        CancelCurrentTool(1);
        if (!m_attachmentEditor->Start())
            return 0;
        m_heldPart = -1;
        CurrentAppHelper()->SwitchEditorMode(EPlEditorKind::Attachment, true, discard);
        return 1;
    }
    m_attachmentEditor->EndEditing(discard);
    // Attachments are not part of the undoable state: only the modified flag follows.
    if (!discard && m_attachmentEditor->IsModified())
        m_project.Modified = true;
    FinishLeavingMode(EPlEditorKind::Attachment, discard, true);
    return 1;
}

int CPlAppCore::SetViewpointsEditorMode(bool enter, bool discard)
{
    if (!m_viewpointsEditor)
        return enter ? 0 : 1;
    if (enter) {
        CancelCurrentTool(1);
        if (!m_viewpointsEditor->Start())
            return 0;
        m_heldPart = -1;
        CurrentAppHelper()->SwitchEditorMode(EPlEditorKind::Viewpoints, true, discard);
        return 1;
    }
    const bool recorded = RecordModeStay(*m_viewpointsEditor, discard);
    m_viewpointsEditor->EndEditing(discard);
    if (recorded)
        m_project.Modified = true;
    FinishLeavingMode(EPlEditorKind::Viewpoints, discard, true);
    return 1;
}

int CPlAppCore::LeaveSpecialEditor(bool discard)
{
    if (m_activeEditor == nullptr)
        return 1;
    if (discard && !m_activeEditor->ConfirmDiscard())
        return 0;
    if (IsModeActive(m_wallEditor.get()))
        return SetWallEditorMode(false, discard, false);
    if (IsModeActive(m_sideEditor.get()))
        return SetSideEditorMode(false, discard, 0);
    if (IsModeActive(m_pageLayoutEditor.get()))
        return SetPageLayoutEditorMode(false, discard, CPlStringW(), SPlPageMetrics());
    if (IsModeActive(m_polygonEditor.get()))
        return SetPolygonEditorMode(false, discard, -1, nullptr);
    if (IsModeActive(m_attachmentEditor.get()))
        return SetAttachmentEditorMode(false, discard);
    if (IsModeActive(m_viewpointsEditor.get()))
        return SetViewpointsEditorMode(false, discard);
    return 0;
}
