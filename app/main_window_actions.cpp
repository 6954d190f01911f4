// The names and the lists of the main window's controls, and its table of them.

#include "app/main_window_actions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QtGlobal>

namespace {

#define MIRVALE_CONTROL_NAME(name) #name,
constexpr const char* kActionNames[] = {MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_CONTROL_NAME)};
constexpr const char* kMenuNames[] = {MIRVALE_MAIN_WINDOW_MENUS(MIRVALE_CONTROL_NAME)};
constexpr const char* kToolBarNames[] = {MIRVALE_MAIN_WINDOW_TOOL_BARS(MIRVALE_CONTROL_NAME)};
#undef MIRVALE_CONTROL_NAME

constexpr EPlAction kActions[] = {
#define MIRVALE_ACTION_ITEM(name) EPlAction::name,
    MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_ACTION_ITEM)
#undef MIRVALE_ACTION_ITEM
};
constexpr EPlMenu kMenus[] = {
#define MIRVALE_MENU_ITEM(name) EPlMenu::name,
    MIRVALE_MAIN_WINDOW_MENUS(MIRVALE_MENU_ITEM)
#undef MIRVALE_MENU_ITEM
};
constexpr EPlToolBar kToolBars[] = {
#define MIRVALE_TOOL_BAR_ITEM(name) EPlToolBar::name,
    MIRVALE_MAIN_WINDOW_TOOL_BARS(MIRVALE_TOOL_BAR_ITEM)
#undef MIRVALE_TOOL_BAR_ITEM
};

// A control entered twice would leave the first one out of the table's reach.
template <class T> T* Enter(T*& slot, T* made, const char* name)
{
    if (made == nullptr || (slot != nullptr && slot != made))
        qFatal("The main window's control %s is made twice or not at all", name);
    slot = made;
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

}  // namespace

const char* ActionName(EPlAction action)
{
    return kActionNames[static_cast<int>(action)];
}

const char* MenuName(EPlMenu menu)
{
    return kMenuNames[static_cast<int>(menu)];
}

const char* ToolBarName(EPlToolBar bar)
{
    return kToolBarNames[static_cast<int>(bar)];
}

std::span<const EPlAction> AllActions()
{
    return kActions;
}

std::span<const EPlMenu> AllMenus()
{
    return kMenus;
}

std::span<const EPlToolBar> AllToolBars()
{
    return kToolBars;
}

const char* ControlName(SPlControlRef control)
{
    return control.isMenu ? MenuName(control.menu) : ActionName(control.action);
}

QAction* CPlWindowControls::Add(EPlAction action, QAction* made)
{
    return Enter(m_actions[static_cast<std::size_t>(action)], made, ActionName(action));
}

QMenu* CPlWindowControls::Add(EPlMenu menu, QMenu* made)
{
    return Enter(m_menus[static_cast<std::size_t>(menu)], made, MenuName(menu));
}

QToolBar* CPlWindowControls::Add(EPlToolBar bar, QToolBar* made)
{
    return Enter(m_toolBars[static_cast<std::size_t>(bar)], made, ToolBarName(bar));
}

QAction* CPlWindowControls::Get(SPlControlRef control) const
{
    if (!control.isMenu)
        return Get(control.action);
    QMenu* menu = Get(control.menu);
    return menu != nullptr ? menu->menuAction() : nullptr;
}

std::vector<std::string> CPlWindowControls::Missing() const
{
    std::vector<std::string> missing;
    for (EPlAction action : kActions)
        if (Get(action) == nullptr)
            missing.emplace_back(ActionName(action));
    for (EPlMenu menu : kMenus)
        if (Get(menu) == nullptr)
            missing.emplace_back(MenuName(menu));
    for (EPlToolBar bar : kToolBars)
        if (Get(bar) == nullptr)
            missing.emplace_back(ToolBarName(bar));
    return missing;
}
