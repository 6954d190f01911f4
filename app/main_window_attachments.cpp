// The main window's side of the attachments and viewpoints modes: the attachment list
// with its Add and Remove buttons, and the viewpoint properties dialog.
#include <QDockWidget>
#include <QFileDialog>
#include <QToolBar>

#include "app/attachment_view.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/viewpoint_prop_form.h"
#include "editors/attachment_editor.h"
#include "editors/viewpoints_editor.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

CPlAttachmentEditor* ActiveAttachmentEditor(CPlAppCore& core)
{
    IPlSpecialEditor* active = core.ActiveEditor();
    if (active == nullptr || active != static_cast<IPlSpecialEditor*>(core.m_attachmentEditor.get()))
        return nullptr;
    return dynamic_cast<CPlAttachmentEditor*>(core.m_attachmentEditor.get());
}

}  // namespace

void TForm1::CreateAttachmentView()
{
    m_attachmentDock = new QDockWidget(this);
    m_attachmentDock->setObjectName(QStringLiteral("AttachmentDock"));
    m_attachmentDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_attachmentView = new CPlAttachmentView(m_attachmentDock);
    m_attachmentDock->setWidget(m_attachmentView);
    addDockWidget(Qt::LeftDockWidgetArea, m_attachmentDock);
    m_attachmentDock->hide();
    m_attachmentView->planPointAt = [this](const QPoint& global, double& x, double& y) {
        QWidget* viewport = m_planView->viewport();
        const QPoint local = viewport->mapFromGlobal(global);
        if (!viewport->rect().contains(local))
            return false;
        m_planView->ViewportPlanPos(local, x, y);
        // The mode takes plan-view pixels, the plan origin included.
        x += m_core->m_originPx[0];
        y += m_core->m_originPx[1];
        return true;
    };
    if (auto* editor = dynamic_cast<CPlAttachmentEditor*>(m_core->m_attachmentEditor.get())) {
        editor->SetPanel(m_attachmentView);
        m_attachmentView->SetEditor(editor);
    }

    QAction* remove = Action(EPlAction::ToolButtonAttachRemove);
    m_attachmentView->removeEnabledChanged = [remove](bool enabled) { remove->setEnabled(enabled); };
}

void TForm1::ToolButtonAttachAddClick()
{
    CPlAttachmentEditor* editor = ActiveAttachmentEditor(*m_core);
    if (editor == nullptr) {
        m_core->ExecuteCommand(kPlCmdAddAttachment);
        return;
    }
    // The dialog's title is the button's own hint, in the current language.
    const QString title = Action(EPlAction::ToolButtonAttachAdd)->toolTip();
    CPlOptions& options = *CPlOptions::GetInstance();
    const QString folder = QtText(options.LastOpenFolder);
    QStringList files;
    if (chooseAttachmentFiles) {
        files = chooseAttachmentFiles(title, folder);
    } else {
        QFileDialog dialog(this, title, folder, QStringLiteral("Images (*.jpg)"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() == QDialog::Accepted)
            files = dialog.selectedFiles();
    }
    if (!files.isEmpty() && !files.first().isEmpty()) {
        const CPlStringW first = PlText(files.first()).BackslashesToSlashes();
        options.LastOpenFolder = first.ExtractFolder();
    }
    for (const QString& file : files)
        editor->AddFile(PlText(file).BackslashesToSlashes());
    RepaintPlan();
}

TFormViewpointProp& TForm1::ViewpointPropForm()
{
    if (m_viewpointPropForm == nullptr) {
        m_viewpointPropForm = new TFormViewpointProp(this);
        m_viewpointPropForm->Localize();
    }
    return *m_viewpointPropForm;
}

void TForm1::EditViewpoint(CPlViewpoint& viewpoint)
{
    TFormViewpointProp& form = ViewpointPropForm();
    form.Viewpoint = viewpoint;
    form.Project = &m_core->m_project;
    const int result = runDialog ? runDialog(&form) : form.exec();
    if (result != kPlViewpointPropOk)
        return;
    if (auto* editor = dynamic_cast<CPlViewpointsEditor*>(m_core->m_viewpointsEditor.get()))
        editor->SetSelectedViewpoint(form.Viewpoint);
}
