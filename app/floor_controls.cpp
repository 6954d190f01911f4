// The Floor menu and the floor strip of the library panel's home view, kept in line with
// the project's floors.

#include <QMenu>

#include "app/library_panel.h"
#include "app/main_window.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/project.h"

void TForm1::CreateFloorCommands()
{
    QMenu* project = Menu(EPlMenu::Project1);
    QAction* add =
        AddGenericCommand(project, EPlAction::AddNewFloor1, QStringLiteral("Add New Floor"), kPlCmdAddNewFloor);
    project->insertAction(Action(EPlAction::Exit1), add);
    QMenu* floors = Menu(EPlMenu::Floor1);
    floors->setTitle(QStringLiteral("&Floor"));
    QAction* first = floors->actions().isEmpty() ? nullptr : floors->actions().front();
    const struct {
        EPlAction name;
        const char* text;
        int command;
    } items[] = {
        {EPlAction::AddNewFloor2, "Add New Floor", kPlCmdAddNewFloor},
        {EPlAction::RemoveFloor1, "Remove Floor...", kPlCmdRemoveFloor},
        {EPlAction::SwapwithHigherFloor1, "Swap with Higher Floor", kPlCmdSwapWithHigherFloor},
        {EPlAction::SwapwithLowerFloor1, "Swap with Lower Floor", kPlCmdSwapWithLowerFloor},
    };
    for (const auto& item : items)
        floors->insertAction(first, AddGenericCommand(floors, item.name, QString::fromLatin1(item.text), item.command));
    floors->insertSeparator(first);
}

void TForm1::UpdateFloorControls()
{
    QMenu* floors = Menu(EPlMenu::Floor1);
    const int n = m_core->m_project.GetFloorCount();
    const int c = m_core->m_project.CurrentFloor;
    if (floors == nullptr || (!floors->menuAction()->isVisible() && n == 1))
        return;
    // The items show the rules by which the core carries their commands out.
    const auto enabled = [this](int command) { return m_core->IsCommandEnabled(command); };
    const bool add = enabled(kPlCmdAddNewFloor);
    floors->menuAction()->setVisible(n > 1);
    floors->menuAction()->setEnabled(n > 1);
    Action(EPlAction::AddNewFloor1)->setVisible(n == 1 && add);
    Action(EPlAction::AddNewFloor1)->setEnabled(n == 1 && add);
    Action(EPlAction::AddNewFloor2)->setEnabled(n > 1 && add);
    Action(EPlAction::RemoveFloor1)->setEnabled(enabled(kPlCmdRemoveFloor));
    Action(EPlAction::GoUpOneFloor1)->setEnabled(enabled(kPlCmdGoUpOneFloor));
    Action(EPlAction::GoDownOneFloor1)->setEnabled(enabled(kPlCmdGoDownOneFloor));
    Action(EPlAction::SwapwithHigherFloor1)->setEnabled(enabled(kPlCmdSwapWithHigherFloor));
    Action(EPlAction::SwapwithLowerFloor1)->setEnabled(enabled(kPlCmdSwapWithLowerFloor));

    if (static_cast<int>(m_libPanel->FloorLabels.size()) != n - 1)
        m_libPanel->RebuildFloorLabels(n);
    m_libPanel->LayoutFloorLabels(n, c);
}
