#pragma once
// The look the system's visual style gives the main window's tool bars: a vertical
// gradient from the start to the end colour without edge borders, the main bar two
// pixels less high and the editor bars as high as it.

#include <cstdint>
#include <vector>

class QToolBar;

void ApplyToolBarGradient(QToolBar* mainBar, const std::vector<QToolBar*>& editorBars, uint32_t start, uint32_t end);
