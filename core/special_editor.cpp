#include "core/special_editor.h"

#include "core/application_core.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"

IPlSpecialEditor::IPlSpecialEditor(CPlAppCore& core) : m_core(core) { }

IPlSpecialEditor::~IPlSpecialEditor()
{
    m_undoManager.reset();
}

bool IPlSpecialEditor::ExecuteCommand(int)
{
    return false;
}

bool IPlSpecialEditor::IsCommandAllowed(int)
{
    return false;
}

bool IPlSpecialEditor::IsCommandEnabled(int, bool& useDefault)
{
    useDefault = true;
    return false;
}

bool IPlSpecialEditor::GetCommandText(int, CPlStringW&, bool)
{
    return false;
}

bool IPlSpecialEditor::GetCommandShortcut(int, int&, int&)
{
    return false;
}

bool IPlSpecialEditor::OnMouseMove(int, double, double)
{
    return !m_passThrough;
}

bool IPlSpecialEditor::OnMouseDown(int, int, double, double)
{
    return !m_passThrough;
}

bool IPlSpecialEditor::OnMouseUp(int, int, double, double)
{
    return !m_passThrough;
}

bool IPlSpecialEditor::OnDoubleClick(double, double)
{
    return !m_passThrough;
}

int IPlSpecialEditor::GetCursorKind(int, double, double)
{
    return m_passThrough ? 1 : 2;
}

bool IPlSpecialEditor::OnCommandKey(int, int)
{
    return !m_passThrough;
}

bool IPlSpecialEditor::OnKeyPress(char16_t)
{
    return !m_passThrough;
}

bool IPlSpecialEditor::OnKeyUp(int, int)
{
    return !m_passThrough;
}

bool IPlSpecialEditor::OnKeyDown(int, int)
{
    return !m_passThrough;
}

void IPlSpecialEditor::PaintAfterObjects(CPlDC&, double, int, int) { }

void IPlSpecialEditor::PaintBeforeObjects(CPlDC&, double, int, int, const CPlIntRect&, int, int) { }

bool IPlSpecialEditor::OnSelectRect(const CPlIntRect&)
{
    return !m_passThrough;
}

int IPlSpecialEditor::CancelAction(int)
{
    return 0;
}

void IPlSpecialEditor::OnViewChanged() { }

bool IPlSpecialEditor::CanUndo()
{
    return m_undoManager && m_undoManager->CanUndo();
}

bool IPlSpecialEditor::CanRedo()
{
    return m_undoManager && m_undoManager->CanRedo();
}

int IPlSpecialEditor::Undo()
{
    return 0;
}

int IPlSpecialEditor::Redo()
{
    return 0;
}

void IPlSpecialEditor::RecordUndo(bool) { }

bool IPlSpecialEditor::EndEditing(bool)
{
    if (!m_active)
        return true;
    m_active = false;
    m_core.SetActiveEditor(nullptr);
    return false;
}

bool IPlSpecialEditor::IsActive()
{
    return m_active;
}

bool IPlSpecialEditor::IsModified(bool* modified)
{
    if (modified != nullptr)
        *modified = m_modified;
    return m_modified;
}

bool IPlSpecialEditor::ConfirmDiscard()
{
    if (!IsModified())
        return true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = CurrentAppHelper()->ShowMessageBox(
        texts.GetMessageText(105, u"Project was modified. Do you really want to lose all changes?"),
        texts.GetMessageText(33, u"Warning"), kPlMsgIconWarning | kPlMsgYesNo, nullptr);
    return answer != kPlMsgResultNo;
}

CPlProject* IPlSpecialEditor::GetWorkingProject()
{
    return &m_workingProject;
}

CPlStringW IPlSpecialEditor::GetName()
{
    return CPlStringW();
}

bool IPlSpecialEditor::BeginEditing()
{
    if (m_active)
        return true;
    m_active = true;
    m_modified = false;
    m_targetProject = &m_core.m_project;
    m_core.SetActiveEditor(this);
    return false;
}

void IPlSpecialEditor::RecordTargetState(bool arm)
{
    if (m_undoArmed && m_undoManager && m_targetProject != nullptr)
        m_undoManager->RecordState(*m_targetProject);
    m_undoArmed = arm;
    m_modified = true;
    CurrentAppHelper()->UpdateUndoCommands();
}

void IPlSpecialEditor::CreateUndoManager()
{
    m_undoManager = std::make_unique<CPlUndoManager>(*m_targetProject);
    m_undoManager->SetLimit(kPlEditorUndoLimit);
    m_undoArmed = true;
}

void IPlSpecialEditor::RestoreTargetState(bool redo)
{
    if (!m_undoManager || m_targetProject == nullptr)
        return;
    m_undoArmed = true;
    const IPlUndoDocument* state = redo ? m_undoManager->Redo() : m_undoManager->Undo(m_targetProject);
    if (state != nullptr && state != m_targetProject)
        state->CopyTo(*m_targetProject);
}

bool IPlSpecialEditor::EndOnTarget(bool discard)
{
    if (!m_active)
        return true;
    if (discard && m_targetProject != nullptr)
        m_workingProject.CopyTo(*m_targetProject);
    m_undoManager.reset();
    return IPlSpecialEditor::EndEditing(discard);
}
