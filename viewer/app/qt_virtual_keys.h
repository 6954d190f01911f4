// Qt's keys in the virtual-key codes the engine's key conversion reads.
#pragma once

#include "viewer/engine/ui/keys.h"

#include <Qt>
#include <cstdint>

// 0 for keys without a code.
std::uint32_t QtKeyToVirtualKey(int qtKey);
TModifierKeys QtModifiersToShift(Qt::KeyboardModifiers modifiers);
