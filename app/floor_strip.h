#pragma once
// Where the floor labels of the home panel go: the strip after the "Floor" heading stays
// at rest while it fits, and otherwise scrolls just enough to keep the current floor near
// the middle, never past its end.

#include <vector>

struct SPlFloorStripInput {
    int panelWidth = 0;
    int headingLeft = 0;  // left of the "Floor" heading
    int headingRight = 0;  // its right edge
    int firstWidth = 0;  // width of the label " 1 "
    std::vector<int> widths;  // widths of the labels of floors 2 to n
    int currentFloor = 0;  // 0 = lowest
};

struct SPlFloorLabelPlace {
    bool visible = false;
    int left = 0;  // kept from before when the label is hidden
};

struct SPlFloorStripLayout {
    int offset = 0;
    SPlFloorLabelPlace first;
    std::vector<SPlFloorLabelPlace> others;
};

// The gap between two labels, and between the heading and the strip.
constexpr int kPlFloorLabelGap = 2;
constexpr int kPlFloorStripIndent = 12;

// previousLefts: the current lefts of the labels of floors 2 to n (a hidden label keeps
// its place).
SPlFloorStripLayout LayoutFloorStrip(const SPlFloorStripInput& input, const std::vector<int>& previousLefts);
