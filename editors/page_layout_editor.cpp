#include "editors/page_layout_editor.h"

#include <cmath>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

constexpr int kAllowedCommands[] = {kPlCmdAcceptChangesAndClose,
                                    kPlCmdDiscardChangesAndClose,
                                    kPlCmdUndo,
                                    kPlCmdRedo,
                                    kPlCmdBestFit,
                                    kPlCmdZoomIn,
                                    kPlCmdZoomOut};
constexpr uint32_t kUnsetColor = 0xEFFFFFFF;

std::unique_ptr<IPlPageLayoutEditorMode> MakePageLayoutEditor(CPlAppCore& core)
{
    return std::make_unique<CPlPageLayoutEditor>(core);
}

bool HasPageArea(const CPlFloor& floor)
{
    for (const CPlPart& part : floor.Parts) {
        if (part.Present && part.Type == EPlPartType::PageArea)
            return true;
    }
    return false;
}

}  // namespace

void InstallPageLayoutEditor()
{
    RegisterPageLayoutEditorMaker(&MakePageLayoutEditor);
}

CPlPageLayoutEditor::CPlPageLayoutEditor(CPlAppCore& core) : IPlPageLayoutEditorMode(core)
{
    // Every mouse action and key goes to the core's own tools.
    m_passThrough = true;
}

bool CPlPageLayoutEditor::StartEditing(const CPlStringW& layoutFile, const SPlPageMetrics& metrics)
{
    if (BeginEditing())
        return true;
    CPlProject& project = *m_targetProject;
    m_workingProject.Reset();
    project.CopyTo(m_workingProject);

    m_layoutFile = layoutFile;
    // A file that cannot be read starts a new layout.
    if (!project.Load(layoutFile))
        project.Reset();
    CPlFloor* floor = project.GetCurrentFloor();
    const double dpiX = metrics.dpiX > 0 ? metrics.dpiX : 600;
    if (!floor->Parts.empty() && [&] {
            for (const CPlPart& part : floor->Parts) {
                if (part.Present)
                    return true;
            }
            return false;
        }()) {
        m_unitsPerPixel = 2.54 / UnitCentimetres(project.UnitIndex) / dpiX;
    } else {
        // A new layout of the printer's paper.
        project.Reset();
        floor = project.GetCurrentFloor();
        const CPlStringA& unit = CPlOptions::GetInstance()->DefaultUnit;
        const bool imperial = unit == "\"" || unit == "ft" || unit == "yd";
        project.SetUnit(imperial ? kPlUnitInch : kPlUnitMm);
        project.SubUnitMoves = true;
        m_unitsPerPixel = 2.54 / UnitCentimetres(project.UnitIndex) / dpiX;
        project.Width = (metrics.pageWidth + metrics.offsetX + metrics.unprintableRight) * m_unitsPerPixel;
        project.Height = (metrics.pageHeight + metrics.offsetY + metrics.unprintableBottom) * m_unitsPerPixel;
        RoundToCentInPlace(project.Width);
        RoundToCentInPlace(project.Height);
        for (double& space : project.SpaceAround)
            space = 0.0;
    }
    const double cmPerUnit = UnitCentimetres(project.UnitIndex);
    project.BaseZoom = 72.0 / (2.54 / cmPerUnit);
    floor->RoomWalls.MakeRectangle(project.Width, project.Height, 0.01, 1.0);
    floor->FloorAppear.Reset();

    if (!HasPageArea(*floor)) {
        CPlPart& area = *floor->AddPart(nullptr, false);
        area.Type = EPlPartType::PageArea;
        area.PosX = metrics.offsetX * m_unitsPerPixel;
        RoundToCentInPlace(area.PosX);
        area.PosY = 4.0 / cmPerUnit;
        RoundToCentInPlace(area.PosY);
        area.Width = project.Width - 2.0 * area.PosX;
        area.Height = project.Height - 2.0 * area.PosY;
        area.LineColor = 0x000000;
        area.TextColor = kUnsetColor;
        area.AppearFill.color = kUnsetColor;
        area.Present = true;
    }
    m_core.RebuildFloorPlan();
    m_core.DeselectAll(true);
    m_core.m_zoom = 10.0;

    CreateUndoManager();
    m_undoArmed = true;
    m_modified = false;
    return true;
}

bool CPlPageLayoutEditor::ExecuteCommand(int)
{
    return false;
}

bool CPlPageLayoutEditor::IsCommandAllowed(int command)
{
    for (int allowed : kAllowedCommands) {
        if (allowed == command)
            return true;
    }
    return false;
}

bool CPlPageLayoutEditor::OnCommandKey(int key, int shift)
{
    if (m_core.m_mouseMode != kPlMouseModeNormal)
        return false;
    if (key == kPlKeyEsc) {
        if (ConfirmDiscard())
            m_core.SetPageLayoutEditorMode(false, true, CPlStringW(), SPlPageMetrics());
        return true;
    }
    if (key == kPlKeyEnter && (shift & kPlCtrlBit) != 0) {
        m_core.SetPageLayoutEditorMode(false, false, CPlStringW(), SPlPageMetrics());
        return true;
    }
    return false;
}

void CPlPageLayoutEditor::RecordUndo(bool arm)
{
    if (m_undoArmed && m_undoManager)
        m_undoManager->RecordState(*m_targetProject);
    m_undoArmed = arm;
    m_modified = true;
    CurrentAppHelper()->UpdateUndoCommands();
}

int CPlPageLayoutEditor::Restore(bool redo)
{
    if (!m_undoManager)
        return 0;
    CPlProject& project = *m_targetProject;
    const auto* snapshot = static_cast<const CPlProject*>(redo ? m_undoManager->Redo() : m_undoManager->Undo(&project));
    m_undoArmed = true;
    if (snapshot == nullptr || snapshot == &project)
        return 0;
    const bool paperChanged = std::fabs(snapshot->GetExtentX() - project.GetExtentX()) >= 1e-7
        || std::fabs(snapshot->GetExtentY() - project.GetExtentY()) >= 1e-7;
    snapshot->CopyTo(project);
    m_core.RebuildFloorPlan();
    CurrentAppHelper()->UpdateUndoCommands();
    return paperChanged ? 1 : 0;
}

int CPlPageLayoutEditor::Undo()
{
    return Restore(false);
}

int CPlPageLayoutEditor::Redo()
{
    return Restore(true);
}

bool CPlPageLayoutEditor::EndEditing(bool discard)
{
    if (!m_active)
        return true;
    if (!discard && !m_targetProject->Save(m_layoutFile, true)) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(CPlStringW(u"The page layout could not be written to:\n") + m_layoutFile,
                                           texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, nullptr);
        return false;
    }
    IPlSpecialEditor::EndEditing(discard);
    m_workingProject.CopyTo(*m_targetProject);
    m_undoManager.reset();
    m_workingProject.Reset();
    return true;
}

CPlStringW CPlPageLayoutEditor::GetName()
{
    return CPlLocalize::GetInstance()->GetMessageText(123, u"Page Layout Editor");
}
