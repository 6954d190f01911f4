// File > New through the new project wizard, and the floors and rooms manager.

#include <QDialog>

#include "app/align_form.h"
#include "app/main_window.h"
#include "app/new_project_wizard.h"
#include "app/new_room_form.h"
#include "app/plan_image_export.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/layers_form.h"
#include "dialogs/room_mng_form.h"

TFormNewRoom* TForm1::NewRoomForm()
{
    if (m_newRoomForm == nullptr) {
        m_newRoomForm = new TFormNewRoom(*m_core, this);
        m_newRoomForm->Localize();
    }
    return m_newRoomForm;
}

TWizNewProject* TForm1::NewProjectWizard()
{
    if (m_newProjectWizard == nullptr) {
        m_newProjectWizard = new TWizNewProject(*NewRoomForm(), this);
        m_newProjectWizard->Localize();
        m_newProjectWizard->runDialog = [this](QDialog* dialog) {
            return runDialog ? runDialog(dialog) : dialog->exec();
        };
    }
    return m_newProjectWizard;
}

TFormRoomMng* TForm1::RoomManagerForm()
{
    if (m_roomMngForm == nullptr) {
        m_roomMngForm = new TFormRoomMng(*m_core, this);
        m_roomMngForm->showHelp = [this](int context) { RequestHelp(context); };
        m_roomMngForm->writeImage = &WriteImageFile;
        m_roomMngForm->Localize();
    }
    return m_roomMngForm;
}

int TForm1::RunNewProjectWizard()
{
    TWizNewProject& wizard = *NewProjectWizard();
    const bool layers = m_layersForm != nullptr && m_layersForm->isVisible();
    const bool align = m_alignForm != nullptr && m_alignForm->isVisible();
    for (QWidget* tool : {static_cast<QWidget*>(m_layersForm), static_cast<QWidget*>(m_alignForm)})
        if (tool != nullptr)
            tool->hide();
    const auto restoreTools = [&] {
        if (layers)
            m_layersForm->show();
        if (align)
            m_alignForm->show();
    };
    const int result = runDialog ? runDialog(&wizard) : wizard.exec();
    if (result != QDialog::Accepted) {
        m_core->RebuildFloorPlan();
        m_planView->BestFit();
        restoreTools();
        return -1;
    }
    // The old project, its background picture included, goes only now that the new one
    // is applied.
    CreateNewProject();
    wizard.ApplyToProject(m_core->m_project);
    const int kind = wizard.ResultKind();
    if (kind & kPlWizardOneRoom)
        NewRoomForm()->ApplyToProject(m_core->m_project);
    m_core->RebuildFloorPlan();
    m_core->CurrentFloor().RelinkWalls(m_core->m_floorPlan.get());
    m_core->DeselectAll(false);
    m_core->ShowSelectionInfo(0, -1);
    restoreTools();
    return kind;
}

void TForm1::StartWallsOfNewProject()
{
    m_planView->BestFit();
    m_core->SetWallEditorMode(true, false, false);
    m_core->ExecuteCommand(kPlCmdNewWall);
    ClearActiveControl();
}

int TForm1::ShowRoomManager(int room)
{
    TFormRoomMng& form = *RoomManagerForm();
    form.InitialRoomIndex = room;
    m_core->m_project.CopyTo(form.WorkingProject);
    const int result = runDialog ? runDialog(&form) : form.exec();
    if (result != QDialog::Accepted)
        return 1;
    m_core->ApplyRoomManagerProject(form.WorkingProject, room);
    return 0;
}
