// Every action a user can choose in the main window, its menus and its palettes runs
// something: a handler of its own is connected to it (a submenu holder, a separator and a
// holder of a widget excepted). The actions come from the window's own lists, the items
// of its menus and tool bars, and the palettes' buttons, so that a new one is checked at
// once.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <set>
#include <string>
#include <vector>

#include "app/align_form.h"
#include "app_test_support.h"
#include "dialogs/layers_form.h"
#include "output/parts_list_form.h"

namespace {

// The handlers connected to an action's triggered and toggled signals. The menus, tool
// buttons and groups that show an action listen to it as well; they let go of it first,
// which leaves the action out of them for good.
class CActionHandlers : public QAction {
public:
    static int CountAfterLettingGo(QAction& action)
    {
        std::vector<QPointer<QWidget>> holders;
        for (QObject* holder : action.associatedObjects())
            if (auto* widget = qobject_cast<QWidget*>(holder))
                holders.emplace_back(widget);
        // A tool button first: its tool bar deletes it on letting go.
        std::stable_partition(holders.begin(), holders.end(),
                              [](const QPointer<QWidget>& w) { return qobject_cast<QToolButton*>(w) != nullptr; });
        for (const QPointer<QWidget>& holder : holders)
            if (holder)
                holder->removeAction(&action);
        if (QActionGroup* group = action.actionGroup())
            group->removeAction(&action);
        int (QObject::*receivers)(const char*) const = &CActionHandlers::receivers;
        return (action.*receivers)(SIGNAL(triggered(bool))) + (action.*receivers)(SIGNAL(toggled(bool)));
    }
};

void TakeMenu(QMenu* menu, std::vector<QAction*>& actions)
{
    if (menu == nullptr)
        return;
    for (QAction* item : menu->actions()) {
        actions.push_back(item);
        TakeMenu(item->menu(), actions);
    }
}

// Every action of the window's lists, its menus (with their submenus) and tool bars, and
// of its palettes, once.
std::vector<QAction*> ChoosableActions(TForm1& window)
{
    std::vector<QAction*> actions;
    for (EPlAction action : AllActions())
        actions.push_back(window.Action(action));
    for (EPlMenu menu : AllMenus())
        TakeMenu(window.Menu(menu), actions);
    for (EPlToolBar bar : AllToolBars())
        for (QAction* button : window.ToolBar(bar)->actions())
            actions.push_back(button);
    for (QWidget* palette :
         std::initializer_list<QWidget*>{window.AlignForm(), window.LayersForm(), window.PartsListForm()})
        for (QAction* button : palette->findChildren<QAction*>())
            actions.push_back(button);
    std::set<QAction*> seen;
    std::vector<QAction*> once;
    for (QAction* action : actions)
        if (seen.insert(action).second)
            once.push_back(action);
    return once;
}

// The names (or texts) of the choosable actions without a handler. It takes the actions
// out of their menus and bars: the window is not used afterwards.
std::set<std::string> ActionsWithoutHandler(TForm1& window)
{
    std::set<std::string> missing;
    for (QAction* action : ChoosableActions(window)) {
        if (action->isSeparator() || action->menu() != nullptr || qobject_cast<QWidgetAction*>(action) != nullptr)
            continue;
        if (CActionHandlers::CountAfterLettingGo(*action) == 0)
            missing.insert((action->objectName().isEmpty() ? action->text() : action->objectName()).toStdString());
    }
    return missing;
}

TEST(ActionHandlers, EveryChoosableActionOfTheWindowRunsAHandler)
{
    auto run = apptest::StartWindowOnSample();
    EXPECT_EQ(ActionsWithoutHandler(*run->window), std::set<std::string>{});
}

TEST(ActionHandlers, AnActionPlantedWithoutHandlerIsFound)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    QMenu* objects = window.Menu(EPlMenu::Objects1);
    objects->addAction(QStringLiteral("Planted"))->setObjectName(QStringLiteral("PlantedItem"));
    objects->addAction(QStringLiteral("Planted with handler"), &window, [] {})
        ->setObjectName(QStringLiteral("PlantedHandledItem"));
    window.AlignForm()->findChild<QToolBar*>()->addAction(QStringLiteral("Planted button"));
    const std::set<std::string> missing = ActionsWithoutHandler(window);
    EXPECT_EQ(missing.count("PlantedItem"), 1u);
    EXPECT_EQ(missing.count("Planted button"), 1u) << "a palette's button is checked too";
    EXPECT_EQ(missing.count("PlantedHandledItem"), 0u);
}

}  // namespace
