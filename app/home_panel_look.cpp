#include "app/home_panel_look.h"

#include <QToolBar>

#include "app/main_window.h"
#include "app/window_helpers.h"
#include "dialogs/form_controls.h"

namespace {

void Colour(QToolBar* bar, uint32_t start, uint32_t end)
{
    bar->setProperty(kPlToolBarGradientProperty, true);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                      "stop:0 %1, stop:1 %2); }")
                           .arg(ColorRefColor(start).name(), ColorRefColor(end).name()));
}

}  // namespace

void ApplyToolBarGradient(QToolBar* mainBar, const std::vector<QToolBar*>& editorBars, uint32_t start, uint32_t end)
{
    if (mainBar == nullptr)
        return;
    // Two pixels less than the bar had before it took the look.
    const int height = (mainBar->isVisible() ? mainBar->height() : mainBar->sizeHint().height()) - 2;
    Colour(mainBar, start, end);
    mainBar->setFixedHeight(height);
    for (QToolBar* bar : editorBars) {
        if (bar == nullptr)
            continue;
        Colour(bar, start, end);
        bar->setFixedHeight(height);
    }
}

void TForm1::ApplyHomePanelLook()
{
    uint32_t start = 0, end = 0;
    if (GetToolBarGradientColors(this, start, end)) {
        std::vector<QToolBar*> editors;
        for (EPlToolBar bar : {EPlToolBar::ToolBarWallEdit, EPlToolBar::ToolBarSideEdit, EPlToolBar::ToolBarPageLayout})
            editors.push_back(ToolBar(bar));
        ApplyToolBarGradient(ToolBar(EPlToolBar::ToolBar1), editors, start, end);
    }
    // The larger "Calibri" faces of the home panel's headings belong to Windows 6.0 and
    // later; here the panel keeps the toolkit's fonts.
}
