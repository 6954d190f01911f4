// The View menu's display switches (grid, grid labels, captions, collisions, floor
// textures), the Objects menu's label, dimension and removal commands, and the Project
// and Help items that open other places (attachments, the log's folder, the web site).

#include <QMenu>

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "app/properties_dialogs.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "core/special_editor.h"
#include "dialogs/layers_form.h"
#include "core/editing_modes.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"

namespace {

QAction* Checkable(QAction* item, bool checked)
{
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

}  // namespace

void TForm1::CreateViewAndObjectCommands()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    QMenu* view = Menu(EPlMenu::View1);
    view->addSeparator();
    Checkable(AddCommand(view, EPlAction::ShowGrid1, QStringLiteral("Show &Grid"), [this] { ToolButtonGridClick(); }),
              options.ShowGrid);
    // With the grid off the labels item keeps its first state: unchecked and enabled.
    Checkable(AddCommand(view, EPlAction::ShowGridLabels1, QStringLiteral("Show Grid La&bels"),
                         [this] { ShowGridLabels1Click(); }),
              options.ShowGrid && options.ShowGridLabels);
    Checkable(
        AddCommand(view, EPlAction::ShowCaptions1, QStringLiteral("Show Ca&ptions"), [this] { ToolButtonCaptClick(); }),
        ShowCaptions);
    // The collision display is a developer's aid: the item is there, hidden.
    Checkable(AddCommand(view, EPlAction::ShowCollisions1, QStringLiteral("Show &Collisions"),
                         [this] { ToolButtonCollClick(); }),
              false)
        ->setVisible(false);
    Checkable(AddCommand(view, EPlAction::DrawFloorTextures1, QStringLiteral("Draw Floor Textures"),
                         [this] { DrawFloorTextures1Click(); }),
              options.DrawFloorTextures);
    view->addSeparator();
    Checkable(AddCommand(view, EPlAction::ShowAlignmentPalette1, QStringLiteral("Show &Alignment Palette"),
                         [this] { ShowAlignment1Click(); }),
              false);

    QMenu* objects = Menu(EPlMenu::Objects1);
    objects->addSeparator();
    AddCommand(objects, EPlAction::AddLabel1, QStringLiteral("Add La&bel..."), [this] { m_core->AddLabel(false); });
    AddCommand(objects, EPlAction::AddDimensionLine1, QStringLiteral("Add &Dimension Line..."),
               [this] { m_core->ExecuteCommand(kPlCmdAddDimensionLine); });
    AddCommand(objects, EPlAction::MoveCaptionstoNewLayer1, QStringLiteral("&Move Labels to New Layer"),
               [this] { MoveCaptionstoNewLayer1Click(); });
    AddCommand(objects, EPlAction::RemoveAllObjects1, QStringLiteral("&Remove All Objects"),
               [this] { m_core->RemoveAllObjects(); });
    objects->addSeparator();
    AddCommand(objects, EPlAction::ObjectListing1, QStringLiteral("&Listing..."), [this] {
        ShowObjectListing1Click();
    })->setCheckable(true);
    AddCommand(objects, EPlAction::BrowseUserLibrary1, QStringLiteral("Browse &User Library..."),
               [this] { m_helper->PropertiesDialogs().BrowseUserLibrary(); });

    QMenu* project = Menu(EPlMenu::Project1);
    QAction* attachments = AddCommand(project, EPlAction::Attachments1, QStringLiteral("Attachments..."),
                                      [this] { m_core->SetAttachmentEditorMode(true, false); });
    project->removeAction(attachments);
    project->insertAction(Action(EPlAction::Exit1), attachments);
    project->insertSeparator(Action(EPlAction::Exit1));

    QMenu* help = Menu(EPlMenu::Help1);
    QAction* about = Action(EPlAction::HelpAbout1);
    const struct {
        EPlAction name;
        const char* text;
        int command;
    } opened[] = {{EPlAction::Whatsnew1, "What's new", kPlCmdWhatsNew},
                  {EPlAction::VisitWebSite1, "Visit &Web Site", kPlCmdVisitWebSite}};
    for (const auto& item : opened) {
        const int command = item.command;
        QAction* action = AddCommand(help, item.name, QString::fromLatin1(item.text),
                                     [this, command] { m_core->ExecuteCommand(command); });
        help->removeAction(action);
        help->insertAction(about, action);
    }
    QAction* log =
        AddCommand(help, EPlAction::ViewLogFile1, QStringLiteral("Show Log"), [this] { ViewLogFile1Click(); });
    help->removeAction(log);
    help->insertAction(about, log);
    // Only while the log is written (the "-log" switch).
    log->setVisible(IsLogOn());
}

void TForm1::ToolButtonGridClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.ShowGrid = !options.ShowGrid;
    Action(EPlAction::ShowGrid1)->setChecked(options.ShowGrid);
    IPlSpecialEditor* editor = m_core->ActiveEditor();
    const bool sideMode = editor != nullptr && editor == m_core->m_sideEditor.get();
    QAction* labels = Action(EPlAction::ShowGridLabels1);
    labels->setEnabled(options.ShowGrid && !sideMode);
    labels->setChecked(options.ShowGrid && options.ShowGridLabels);
    RepaintPlan();
}

void TForm1::ShowGridLabels1Click()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.ShowGridLabels = !options.ShowGridLabels;
    Action(EPlAction::ShowGridLabels1)->setChecked(options.ShowGridLabels);
    RefreshPartsList();
    RepaintPlan();
}

void TForm1::ToolButtonCaptClick()
{
    ShowCaptions = !ShowCaptions;
    m_planView->showCaptions = ShowCaptions;
    Action(EPlAction::ShowCaptions1)->setChecked(ShowCaptions);
    RepaintPlan();
}

void TForm1::ToolButtonCollClick()
{
    m_planView->showCollisions = !m_planView->showCollisions;
    Action(EPlAction::ShowCollisions1)->setChecked(m_planView->showCollisions);
    RepaintPlan();
}

void TForm1::DrawFloorTextures1Click()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.DrawFloorTextures = !options.DrawFloorTextures;
    Action(EPlAction::DrawFloorTextures1)->setChecked(options.DrawFloorTextures);
    RepaintPlan();
}

void TForm1::MoveCaptionstoNewLayer1Click()
{
    m_core->MoveLabelsToNewLayer();
    if (m_layersForm == nullptr || !m_layersForm->isVisible())
        ShowLayersWindow(true);
    ClearActiveControl();
}

void TForm1::ViewLogFile1Click()
{
    // The folder holds the log; the file manager shows it beside the older one.
    m_helper->ShellOpen(GetUserDataFolder().CStr());
}
