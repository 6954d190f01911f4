// The bottom panel's buttons in groups along one row: each button as wide
// as its caption needs in its font, each group at its wanted left edge as
// far as the groups before and after it leave room.
#pragma once

#include <vector>

class QToolButton;

struct TButtonGroup {
    std::vector<QToolButton*> Buttons;
    // Space between the buttons of the group.
    int Gap = 0;
    // Where the group's first button would stand in a row wide enough.
    int WantedLeft = 0;
};

// At least the square size, and wide enough that the style draws the whole caption.
int CaptionFittingWidth(const QToolButton& button, int squareSize);

// Sizes and places the buttons of the groups, from left to right, in a row
// of the width with the margin at both ends; the last group keeps to the
// right edge. Returns the narrowest row that holds them all.
int LayOutButtonRow(const std::vector<TButtonGroup>& groups, int rowWidth, int margin, int squareSize);
