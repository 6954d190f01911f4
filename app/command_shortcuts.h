#pragma once
// The keys of the main window's menu items, taken from the core's command table, so that
// the menu, the tool buttons' hints and the table name the same key. The rule:
// - A command key with Ctrl or Alt on a character or a page key, and every function key,
//   is the shortcut of the menu items that carry the command.
// - The plan's own keys (a character without Ctrl and Alt, such as "+" or "m", and the
//   arrows, Enter, Esc and Del, with any modifier) stay with the plan's key handling and
//   the editors; as menu shortcuts they would be taken from a focused text field and
//   from the editors. An item's caption names such a key ("Zoom &In (+)").
// - The platform's standard keys of the same clipboard or undo command follow the
//   table's key as further keys (Redo: Ctrl+Y, then Ctrl+Shift+Z); the menu shows the
//   table's.
// - A second item of a command in the menus shows the key and leaves it to the first,
//   so that the key is not ambiguous.
// - A first item in a context menu takes its key in the whole window, the menu closed.

#include <QKeySequence>
#include <QList>
#include <span>

#include "app/main_window_actions.h"
#include "core/command_ids.h"

struct SPlMenuCommand {
    EPlAction action;
    EPlCommand command;
    bool second = false;  // shows the key of the command's first item
};

// Every menu item that carries a command of the table with a key.
std::span<const SPlMenuCommand> MenuCommands();

// The menu shortcut of a table key (modifier bits and key as the table has them); empty for
// a key of the plan's own.
QKeySequence CommandMenuShortcut(int modifiers, int key);
// The command's keys for its first menu item: the table's, then the platform's standard
// ones of the same command; empty when the table gives no menu shortcut.
QList<QKeySequence> CommandMenuShortcuts(EPlCommand command);
