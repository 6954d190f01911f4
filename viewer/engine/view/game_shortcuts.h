// The game's input actions that the viewports test before the camera:
// interaction with the world and the player's attack and inventory.
// Registered in the global shortcut lists on first use.
#pragma once

#include "viewer/engine/ui/input_shortcuts.h"

struct TGameShortcuts {
    TInputShortcut* Attack;
    TInputShortcut* InventoryToggle;
    TInputShortcut* InventoryPrevious;
    TInputShortcut* InventoryNext;
    TInputShortcut* ItemUse;
    TInputShortcut* ItemDrop;
    TInputShortcut* Interact;
    TInputShortcut* CancelFlying;
};

const TGameShortcuts& GameShortcuts();
inline const TInputShortcut& InteractShortcut()
{
    return *GameShortcuts().Interact;
}
