#pragma once
// The main window's view as it is saved around an editing mode or printing and applied
// again afterwards.

#include <cstdint>

struct SPlViewState {
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t windowLeft = 0;
    int32_t windowTop = 0;
    double zoom = 1.0;  // pixels per plan unit
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    // Where the plan sits in a view larger than the plan.
    int32_t centringX = 0;
    int32_t centringY = 0;
    int32_t paintBoxLeft = 0;
    int32_t paintBoxTop = 0;
    // 0 normal, 1 minimised, 2 maximised.
    uint8_t windowState = 0;
};
