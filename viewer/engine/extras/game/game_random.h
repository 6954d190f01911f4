// The random draws of the game layer's objects (damage, falls, walking
// targets, chances to hurt) come from one replaceable source, so a test can
// fix them.
#pragma once

#include <functional>

// Uniform in [0, 1).
using TGameRandomSource = std::function<float()>;

float GameRandom();
// An empty source brings back the default generator (MT19937).
void SetGameRandomSource(TGameRandomSource source);
