// The layers window of the main window: made once, shown and hidden by its command,
// docked into the library panel's bottom area or floating, refreshed when the layers
// change, and disabled while a special editing mode runs.

#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/library_panel.h"
#include "app/main_window.h"
#include "core/application_core.h"
#include "dialogs/layers_form.h"
#include "foundation/options.h"

void TForm1::CreateLayersWindow()
{
    m_layersForm = new TFormLayers(*m_core, this);
    m_layersForm->hide();
    m_libPanel->LayersForm = m_layersForm;
    auto* dockLayout = new QVBoxLayout(m_libPanel->LeftDockPanel);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    m_layersForm->SetDockHandler([this](bool dock) { DockLayersWindow(dock); });
    m_layersForm->SetCloseHandler([this] {
        if (QAction* item = Action(EPlAction::LayersWindow1))
            item->setChecked(false);
    });
    if (QMenu* view = Menu(EPlMenu::View1)) {
        QAction* show = AddCommand(view, EPlAction::LayersWindow1, QStringLiteral("Show Layers &Window"),
                                   [this] { ShowLayersWindow(!m_layersForm->isVisible()); });
        show->setCheckable(true);
    }
}

void TForm1::DockLayersWindow(bool dock)
{
    const bool visible = m_layersForm->isVisible();
    if (dock) {
        m_layersForm->setParent(m_libPanel->LeftDockPanel, Qt::Widget);
        m_libPanel->LeftDockPanel->layout()->addWidget(m_layersForm);
        m_libPanel->LeftDockPanel->setVisible(visible);
    } else {
        m_libPanel->LeftDockPanel->layout()->removeWidget(m_layersForm);
        m_layersForm->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint);
        m_libPanel->LeftDockPanel->hide();
    }
    m_layersForm->SetDocked(dock);
    m_libPanel->layersDocked = dock;
    m_layersForm->setVisible(visible);
    m_libPanel->UpdateLeftDockHeight();
    ClearActiveControl();
    if (visible && dock && !CPlOptions::GetInstance()->ShowLibTab)
        ShowLibraryPanel(true);
}

void TForm1::ShowLayersWindow(bool show)
{
    m_layersForm->setVisible(show);
    if (QAction* item = Action(EPlAction::LayersWindow1))
        item->setChecked(show);
    if (m_layersForm->IsDockedLeft()) {
        m_libPanel->LeftDockPanel->setVisible(show);
        m_libPanel->UpdateLeftDockHeight();
        if (show && !CPlOptions::GetInstance()->ShowLibTab)
            ShowLibraryPanel(true);
    } else if (show) {
        ClearActiveControl();
    }
}

void TForm1::RefreshLayersMenu(bool refreshWindow)
{
    if (refreshWindow)
        m_layersForm->RefreshList();
    FillPlaceToLayerMenu();
    RepaintStatusBar();
}

void TForm1::RefreshLayersWindow()
{
    m_layersForm->RefreshList();
}

void TForm1::DockLayersWindowAtShow()
{
    if (!CPlOptions::GetInstance()->LayerFormDocked || m_layersForm->IsDockedLeft())
        m_libPanel->UpdateLeftDockHeight();
    else
        m_layersForm->BtnDockClick();
}

void TForm1::StoreLayersWindowSettings()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.LayerFormOptions = m_layersForm->GetPlacementText();
    options.LayerFormDocked = m_layersForm->IsDockedLeft();
}

void TForm1::ShowLayersWindowForMode(bool show)
{
    // Docked the window stays in place, disabled; floating it is hidden.
    if (!show && m_layersForm->isVisible() && !m_layersHiddenForMode) {
        if (m_layersForm->IsDockedLeft())
            m_layersForm->setEnabled(false);
        else
            m_layersForm->hide();
        m_layersHiddenForMode = true;
    } else if (show && m_layersHiddenForMode) {
        m_layersHiddenForMode = false;
        if (m_layersForm->IsDockedLeft()) {
            m_layersForm->setEnabled(true);
            m_layersForm->RefreshList();
        } else {
            m_layersForm->show();
        }
    }
}
