// The local coordinates commands of the main window: the menu item, the tool button and
// the "l" key, all over the one local coordinates dialog.

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "app/window_helpers.h"
#include "core/application_core.h"
#include "dialogs/coord_form.h"
#include "drawing/qt_text.h"
#include "foundation/localize.h"

void TForm1::CreateLocalCoordsCommands()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int mainMenu = texts.FindSection("MainMenu");
    if (QMenu* view = Menu(EPlMenu::View1)) {
        view->addSeparator();
        AddCommand(view, EPlAction::LocalCoordinates1, QtText(texts.GetText(mainMenu, 38, u"&Local Coordinates...")),
                   [this] { LocalCoordinates1Click(); });
    }
}

TFormCoord& TForm1::CoordForm()
{
    if (m_coordForm == nullptr) {
        m_coordForm = new TFormCoord(*m_core, this);
        m_coordForm->showHelp = [this](int context) { RequestHelp(context); };
        m_coordForm->planPixelAt = [this](const QPoint& global, CPlDPoint& pixels) {
            QWidget* viewport = m_planView->viewport();
            const QWidget* under = childAt(mapFromGlobal(global));
            if (under != viewport && !(under != nullptr && viewport->isAncestorOf(under)))
                return false;
            m_planView->ViewportPlanPos(viewport->mapFromGlobal(global), pixels.x, pixels.y);
            return true;
        };
        // Centred over the window, its lower edge 15 pixels inside the top of the plan, and
        // kept below the menu bar.
        const QRect frame = geometry();
        const int left = frame.left() + (frame.width() - m_coordForm->width()) / 2;
        const int top = m_planView->mapToGlobal(QPoint(0, 0)).y() - m_coordForm->height() + 15;
        m_coordForm->move(PlaceInClientArea(*this, QRect(QPoint(left, top), m_coordForm->frameGeometry().size())));
    }
    return *m_coordForm;
}

void TForm1::LocalCoordinates1Click()
{
    TFormCoord& form = CoordForm();
    if (runDialog)
        runDialog(&form);
    else
        form.exec();
    for (EPlAction button : {EPlAction::ToolButtonCoord, EPlAction::ToolButtonWallCoord})
        Action(button)->setChecked(m_core->m_project.UserCoord);
    m_helper->RefreshPartsList();
    RepaintStatusBar();
}

void TForm1::ToolButtonCoordClick()
{
    CPlProject& project = m_core->m_project;
    if (project.UserCoord) {
        // Turned on, the dialog's OK records the change; turned off, the file keeps it too.
        project.UserCoord = false;
        m_core->MarkModified();
    } else {
        project.UserCoord = true;
        TFormCoord& form = CoordForm();
        const int result = runDialog ? runDialog(&form) : form.exec();
        if (result != 1)
            project.UserCoord = false;
    }
    for (EPlAction button : {EPlAction::ToolButtonCoord, EPlAction::ToolButtonWallCoord})
        Action(button)->setChecked(project.UserCoord);
    m_helper->RefreshPartsList();
    RepaintStatusBar();
    RefreshCursor();
}
