// The objects list window of the main window: its commands (F9, the copy of the listing),
// the right dock panel it docks into, its settings, and its place while a special
// editing mode runs.

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <cstring>
#include <functional>
#include <utility>

#include "app/explore_3d_setup_form.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "foundation/options.h"
#include "output/parts_list_form.h"

QDockWidget* TForm1::MakeRightDockPanel()
{
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("RightDockPanel"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty title bar: its empty layout gives it a size of nothing, where a bare widget
    // has none at all, which the dock's layout would turn into a negative height.
    auto* noTitle = new QWidget(dock);
    (new QHBoxLayout(noTitle))->setContentsMargins(0, 0, 0, 0);
    dock->setTitleBarWidget(noTitle);
    dock->setMinimumWidth(kPlRightDockMinimum);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    return dock;
}

void TForm1::CreatePartsListWindow()
{
    RightDockPanel = MakeRightDockPanel();

    // A window of its own (not a child of this one) until it is docked.
    m_partsList = std::make_unique<TFormPartsList>(*m_core);
    TFormPartsList& list = *m_partsList;
    list.RightDockPanel = RightDockPanel;
    list.repaintPlan = [this] { RepaintPlan(); };
    list.updateRightDockPanel = [this] { UpdateRightDockPanel(); };
    list.focusPlan = [this] { ClearActiveControl(); };
    list.shownChanged = [this](bool shown) {
        // Also while the window is being built, before the two exist.
        for (EPlAction item : {EPlAction::ObjectListing1, EPlAction::ShowObjectListing1, EPlAction::ToolButtonList})
            if (QAction* action = Action(item))
                action->setChecked(shown);
    };
    list.runMainCommand = [this](const char* name) { RunPartsListCommand(name); };

    QAction* show = new QAction(QStringLiteral("Show Object Listing"), this);
    Register(EPlAction::ShowObjectListing1, show);
    show->setCheckable(true);
    connect(show, &QAction::triggered, this, [this] { ShowObjectListing1Click(); });
    if (QMenu* view = Menu(EPlMenu::View1))
        view->addAction(show);
    else
        addAction(show);
    QAction* copy = new QAction(QStringLiteral("Copy &Object Listing to Clipboard..."), this);
    Register(EPlAction::CopyObjectListingtoClipboard1, copy);
    connect(copy, &QAction::triggered, this, [this] {
        m_partsList->RefreshListing();
        m_partsList->CopyToClipboard1Click();
    });
    if (QMenu* objects = Menu(EPlMenu::Objects1))
        objects->addAction(copy);
    else
        addAction(copy);
}

void TForm1::RunPartsListCommand(const char* name)
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"FollowtheLink1", [this] { FollowtheLink1Click(); }},
        {"Copy1", [this] { Copy1Click(); }},
        {"RemoveObject1", [this] { m_core->RemoveSelected(); }},
        {"Selectobjectswithsamecolor1", [this] { m_core->SelectSameColor(); }},
        // The lock commands pass their lock states.
        {"Lock1", [this] { m_core->SetLock(1); }},
        {"LockSize1", [this] { m_core->SetLock(2); }},
        {"Unlock1", [this] { m_core->SetLock(0); }},
        {"Group1", [this] { Group1Click(); }},
        {"Ungroup1", [this] { Ungroup1Click(); }},
        {"BringToFront1", [this] { m_core->BringToFront(); }},
        {"SendToBack1", [this] { m_core->SendToBack(); }},
        {"OrderbyZposition1", [this] { m_core->OrderByZPosition(true); }},
    };
    for (const auto& [command, run] : commands) {
        if (std::strcmp(command, name) == 0) {
            run();
            return;
        }
    }
}

void TForm1::ShowObjectListing1Click()
{
    TFormPartsList& list = *m_partsList;
    const bool show = !list.isVisible();
    list.setVisible(show);
    UpdateRightDockPanel();
    if (show && !list.IsDockedRight())
        list.raise();
}

void TForm1::RefreshPartsList()
{
    // A hidden list is rebuilt when it is shown. The unit of the captions follows the
    // project (opened files, the project properties).
    if (m_partsList != nullptr && m_partsList->isVisible()) {
        m_partsList->UpdateUnitCaptions();
        m_partsList->RefreshListing();
    }
}

void TForm1::UpdateRightDockPanel()
{
    const bool listShown = m_partsList != nullptr && m_partsList->IsDockedRight() && !m_partsList->isHidden();
    const bool setupShown = m_3DSetupForm != nullptr && IsDockedRight(m_3DSetupForm) && !m_3DSetupForm->isHidden();
    const bool show = m_core->m_started && !m_core->m_closing && (listShown || setupShown);
    const bool wasShown = !RightDockPanel->isHidden();
    if (show) {
        RightDockPanel->show();
        resizeDocks({RightDockPanel}, {m_rightDockWidth}, Qt::Horizontal);
    } else {
        // Shown again later, the panel keeps the width the user gave it.
        if (wasShown)
            m_rightDockWidth = RightDockPanel->width();
        RightDockPanel->hide();
    }
    if (show != wasShown && CPlOptions::GetInstance()->Autosize)
        AutoSizeWindow();
}

void TForm1::StoreRightDockWidth()
{
    // A hidden panel keeps the width stored before.
    if (RightDockPanel->isVisible())
        CPlOptions::GetInstance()->RightDockWidth = RightDockPanel->width();
}

void TForm1::DockPartsListAtShow()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    if (options.PartListingDocked && !m_partsList->IsDockedRight()) {
        m_partsList->hide();
        m_partsList->BtnDockClick();
    }
    m_partsList->setVisible(options.ShowPartListing);
    UpdateRightDockPanel();
}

void TForm1::StorePartsListSettings()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.PartListingOptions = m_partsList->GetWindowState();
    options.ShowPartListing = !m_partsList->isHidden();
    options.PartListingDocked = m_partsList->IsDockedRight();
}

void TForm1::ShowPartsListForMode(bool show)
{
    TFormPartsList& list = *m_partsList;
    if (!show && !list.isHidden() && !m_partsListHiddenForMode) {
        m_partsListHiddenForMode = true;
        if (list.IsDockedRight())
            list.SetControlsEnabled(false);
        else
            list.hide();
    } else if (show && m_partsListHiddenForMode) {
        m_partsListHiddenForMode = false;
        // A docked list that Explore in 3D - Setup holds aside is back in the dock only
        // after this: it takes input again wherever it is, and a floating one shows.
        list.SetControlsEnabled(true);
        if (list.isWindow())
            list.show();
        list.RefreshListing();
    }
}
