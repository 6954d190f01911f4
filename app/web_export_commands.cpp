// The web page and transport commands of the main window, and the 3D setup window that
// accompanies the viewpoints editing mode in the right dock.

#include <QDockWidget>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>

#include "app/explore_3d_setup_form.h"
#include "app/export_html_form.h"
#include "app/export_transport_form.h"
#include "app/main_window.h"
#include "editors/viewpoints_editor.h"
#include "drawing/qt_text.h"
#include "app/view_3d_form.h"
#include "core/application_core.h"
#include "dialogs/rename_form.h"

CPlStringW TForm1::ChooseOutputFolder(const CPlStringW& title, const CPlStringW& start)
{
    if (m_hooks.chooseFile)
        return m_hooks.chooseFile(false, start, CPlStringW());
    const QString chosen = QFileDialog::getExistingDirectory(this, QtText(title), QtText(start));
    return PlText(chosen);
}

TFormExportHTML* TForm1::ExportHTMLForm()
{
    if (m_exportHtmlForm == nullptr) {
        m_exportHtmlForm = new TFormExportHTML(*m_core, this);
        m_exportHtmlForm->renderPlan = [this](double zoom) { return RenderPlanImage(false, nullptr, zoom); };
        m_exportHtmlForm->imageZoom = [this] { return GetExportZoom(false); };
        m_exportHtmlForm->showHelp = [this](int context) { RequestHelp(context); };
        m_exportHtmlForm->chooseFolder = [this](const CPlStringW& title, const CPlStringW& start) {
            return ChooseOutputFolder(title, start);
        };
        m_exportHtmlForm->Localize();
    }
    return m_exportHtmlForm;
}

TFormExportTransport* TForm1::ExportTransportForm()
{
    if (m_exportTransportForm == nullptr) {
        m_exportTransportForm = new TFormExportTransport(*m_core, this);
        m_exportTransportForm->chooseFolder = [this](const CPlStringW& title, const CPlStringW& start) {
            return ChooseOutputFolder(title, start);
        };
        m_exportTransportForm->Localize();
    }
    return m_exportTransportForm;
}

TForm3DView* TForm1::View3DForm()
{
    if (m_3DViewForm == nullptr) {
        // A window of its own (freed with the main window).
        m_3DViewForm = new TForm3DView(this);
        m_3DViewForm->exportWebPage = [this] { HTMLPagewith3D1Click(); };
        m_3DViewForm->refresh = [this] { ToolButton3DDirectClick(); };
        m_3DViewForm->showHelp = [this](int context) { RequestHelp(context); };
        m_3DViewForm->Localize();
    }
    return m_3DViewForm;
}

TForm3DSetup* TForm1::Explore3DSetupForm()
{
    if (m_3DSetupForm == nullptr) {
        m_3DSetupForm = new TForm3DSetup(*m_core, this);
        m_3DSetupForm->hide();
        m_3DSetupForm->inWindowAvailable = [this] { return View3DForm()->IsAvailable(); };
        m_3DSetupForm->showHelp = [this](int context) { RequestHelp(context); };
        // The list's operations go through the viewpoints mode, with its undo steps.
        if (auto* editor = dynamic_cast<CPlViewpointsEditor*>(m_core->m_viewpointsEditor.get())) {
            SPl3DSetupViewpoints& viewpoints = m_3DSetupForm->viewpoints;
            viewpoints.listText = [editor](int index) { return editor->GetViewpointDisplayName(index); };
            viewpoints.select = [editor](int index) { editor->SelectViewpoint(index); };
            viewpoints.add = [editor](const CPlViewpoint& viewpoint) { editor->AddViewpoint(viewpoint); };
            viewpoints.remove = [editor](int index) { return editor->RemoveViewpoint(index); };
            viewpoints.move = [editor](int index, bool up) { editor->MoveViewpoint(index, up); };
        }
        m_3DSetupForm->askName = [this](const CPlStringW& caption, CPlStringW& name) {
            TFormRename& form = RenameForm();
            const QString oldCaption = form.windowTitle();
            form.setWindowTitle(QtText(caption));
            form.EdText->clear();
            const int result = runDialog ? runDialog(&form) : form.ShowModal();
            form.setWindowTitle(oldCaption);
            name = PlText(form.EdText->text());
            return result == kPlRenameOk;
        };
        m_3DSetupForm->Localize();
    }
    return m_3DSetupForm;
}

void TForm1::Show3DSetup(bool show)
{
    TForm3DSetup* form = Explore3DSetupForm();
    // The right dock is shared with the objects list; whoever comes first makes it.
    auto* dock = findChild<QDockWidget*>(QStringLiteral("RightDockPanel"));
    if (dock == nullptr)
        dock = MakeRightDockPanel();
    if (show) {
        // A docked objects list gives its place to the set-up while the mode lasts.
        if (!IsDockedRight(form)) {
            m_rightDockHeld = dock->widget();
            m_rightDockHeldVisible = m_rightDockHeld != nullptr && !m_rightDockHeld->isHidden();
            form->ToggleDock(dock);
        }
        form->show();
        dock->show();
    } else {
        // Hiding stores the options; the window floats again and the dock gets back
        // what it held, or goes while nothing is shown in it.
        form->hide();
        if (IsDockedRight(form))
            form->ToggleDock(dock);
        form->hide();
        if (m_rightDockHeld != nullptr) {
            dock->setWidget(m_rightDockHeld);
            m_rightDockHeld->setVisible(m_rightDockHeldVisible);
            m_rightDockHeld = nullptr;
        }
        if (RightDockPanel == dock)
            UpdateRightDockPanel();
        else
            dock->hide();
    }
}

void TForm1::HTMLPagewith3D1Click()
{
    TFormExportHTML* form = ExportHTMLForm();
    const int result = runDialog ? runDialog(form) : form->exec();
    if (result == QDialog::Accepted)
        form->GeneratePage(true);
}

void TForm1::PrepareProjectForTransport1Click()
{
    TFormExportTransport* form = ExportTransportForm();
    if (runDialog)
        runDialog(form);
    else
        form->exec();
}

void TForm1::RefreshViewpointList(int selection)
{
    if (m_3DSetupForm != nullptr)
        m_3DSetupForm->RefreshViewpointList(selection);
}
