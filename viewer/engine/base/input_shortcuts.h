// Key and mouse shortcuts that cameras and the game layer react to. Every
// shortcut of a group (group not 0) is registered in two process-wide
// lists, so that settings screens can enumerate all of them and those of
// one group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/engine/base/component.h"

class TInputShortcut;

// Does not own its items.
using TInputShortcutList = std::vector<TInputShortcut*>;

class TInputShortcut : public TComponent {
public:
    // group 0: local to its owner, not registered.
    TInputShortcut(TComponent* owner, const std::string& caption, const std::string& name, std::int32_t group);
    // Leaves the global lists, so they never hold a freed shortcut.
    ~TInputShortcut() override;

    std::string Caption;
    std::int32_t Group = 0;
    // Its position in AllShortcuts when it was registered; -1 when not registered.
    std::int32_t IndexInAll = -1;
};

const TInputShortcutList& AllShortcuts();
// Empty for a group without shortcuts.
const TInputShortcutList& GroupShortcuts(std::int32_t group);
