// Qt's keys in the virtual-key codes the engine's key conversion reads.
#pragma once

#include "viewer/engine/ui/keys.h"

#include <Qt>
#include <cstdint>

// 0 for keys without a code. A key of the numeric pad (the keypad
// modifier set) gets the pad's own code.
std::uint32_t QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TModifierKeys QtModifiersToShift(Qt::KeyboardModifiers modifiers);
