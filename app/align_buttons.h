#pragma once
// The alignment buttons, once for the floating palette and the docked bars: each runs
// the main window's command and copies the enabled and checked state of its menu item.

#include <QAction>

#include <span>
#include <vector>

#include "app/align_images.h"
#include "app/main_window_actions.h"

class TForm1;

// Where a button stands: the groups are set apart by separators.
enum class EPlAlignGroup { Align, DistributeSnap, Respect, Order };

struct SPlAlignButton {
    const char* name;
    const char* hint;
    int tag;  // what the window's handler aligns, distributes or snaps by; 0 for none
    EPlAlignImage image;
    EPlAction menuItem;  // the item whose state the button copies, and the order buttons' command
    EPlAlignGroup group;
};

// Every button in the palette's order.
std::span<const SPlAlignButton> AlignButtons();

// The button of the row, owned by `owner`, running its command.
QAction* MakeAlignButton(TForm1& window, QObject* owner, const SPlAlignButton& row);

// Copies the states of the main window's menu items to the buttons (made from the rows of
// AlignButtons, in order).
void CopyAlignButtonStates(TForm1& window, const std::vector<QAction*>& buttons);
