#pragma once
// The main window fitted to its plan: as large as the plan with the window's frame,
// tool bars and status bar around it, within the monitor's work area, with a small margin
// when there is room, never below the form's least size, and moved by a quarter of the
// change so that it stays about where it was.

#include <QRect>

struct SPlAutoSizeInput {
    QRect window;  // the frame, screen pixels
    QRect workArea;
    int clientWidth = 0;  // the plan's scroll box, inside its scroll bars
    int clientHeight = 0;
    int planWidth = 0;  // the plan's paint box
    int planHeight = 0;
    bool verticalBar = false;  // shown now
    bool horizontalBar = false;
    int verticalBarWidth = 0;
    int horizontalBarHeight = 0;
    int toolBarRight = 0;  // the last main tool-bar button's right edge, window pixels
};

constexpr int kPlMainFormMinWidth = 720;
constexpr int kPlMainFormMinHeight = 400;

// Snapped: as high as the work area, at its left or right edge, half its width.
bool IsWindowSnapped(const QRect& window, const QRect& workArea);
// The frame the window takes.
QRect AutoSizedWindow(const SPlAutoSizeInput& in);
