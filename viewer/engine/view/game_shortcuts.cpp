#include "viewer/engine/view/game_shortcuts.h"

namespace {

// The global list owns what this makes.
TInputShortcut* Registered(const std::string& name, const std::string& caption, TInputGroup group)
{
    return new TInputShortcut(nullptr, caption, name, group);
}

TGameShortcuts MakeGameShortcuts()
{
    TGameShortcuts s{};
    s.Attack = Registered("attack", "Attack", igBasic);
    s.Attack->Assign(K_Ctrl);
    s.Attack->GroupOrder = -100;
    s.InventoryToggle = Registered("inventory_toggle", "Inventory show / hide", igItems);
    s.InventoryPrevious = Registered("inventory_previous", "Select previous item", igItems);
    s.InventoryPrevious->Assign(K_LeftBracket, K_None, 0, false, mbLeft, mwUp);
    s.InventoryNext = Registered("inventory_next", "Select next item", igItems);
    s.InventoryNext->Assign(K_RightBracket, K_None, 0, false, mbLeft, mwDown);
    s.ItemUse = Registered("item_use", "Use (or equip) selected item", igItems);
    s.ItemUse->Assign(K_Enter);
    s.ItemDrop = Registered("item_drop", "Drop selected item", igItems);
    s.Interact = Registered("interact", "Interact (press, open door)", igOther);
    s.Interact->Assign(K_None, K_None, 0, true, mbLeft);
    s.CancelFlying = Registered("cancel_flying", "Cancel flying spell", igOther);
    return s;
}

}  // namespace

const TGameShortcuts& GameShortcuts()
{
    static const TGameShortcuts shortcuts = MakeGameShortcuts();
    return shortcuts;
}
