#pragma once
// The objects list window's state as the settings keep it (PartListingOptions): eleven
// "~"-terminated integers, the column mask with 0x8000 when grouped, the floating
// window's left, top, width and height, and the saved widths of the column kinds
// 0, 2, 3, 4, 5 and 1.

#include "foundation/string_a.h"

struct SPlPartsListState {
    int ColumnMask = 5;
    bool Grouped = false;
    int Left = 0, Top = 0, Width = 482, Height = 286;
    // By column kind; 0 or less: none saved.
    int Widths[6] = {0, 0, 120, 120, 40, 55};

    CPlStringA Build() const;
    // Reads a stored text over this state, the window kept inside a screen of that size.
    // A text of 15 characters or fewer is ignored (false); so are the bounds when the
    // text holds fewer than five numbers.
    [[nodiscard]] bool Read(const CPlStringA& text, int screenWidth, int screenHeight);
};
