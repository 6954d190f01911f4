// The names and the whole list of the main window's named actions.

#include "app/main_window_actions.h"

namespace {

constexpr const char* kActionNames[] = {
#define MIRVALE_ACTION_NAME(name) #name,
    MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_ACTION_NAME)
#undef MIRVALE_ACTION_NAME
};

constexpr EPlAction kActions[] = {
#define MIRVALE_ACTION_ITEM(name) EPlAction::name,
    MIRVALE_MAIN_WINDOW_ACTIONS(MIRVALE_ACTION_ITEM)
#undef MIRVALE_ACTION_ITEM
};

}  // namespace

const char* ActionName(EPlAction action)
{
    return kActionNames[static_cast<int>(action)];
}

std::span<const EPlAction> AllActions()
{
    return kActions;
}
