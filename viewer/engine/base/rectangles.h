// Integer rectangles in pixels, with which the window controls and on-screen
// menus describe their areas and find where the mouse is.
#pragma once

#include <cstdint>

#include "viewer/engine/base/vector_lists.h"

// Covers x from Left to Left + Width - 1 and y from Bottom to Bottom + Height - 1.
struct TRectangle {
    std::int32_t Left;
    std::int32_t Bottom;
    std::uint32_t Width;
    std::uint32_t Height;

    // The right and top edges are outside.
    bool Contains(std::int32_t x, std::int32_t y) const;
    // Grown by dx on the left and on the right and by dy at the bottom and top;
    // shrinking past nothing leaves a zero size at the old middle.
    TRectangle Grow(std::int32_t dx, std::int32_t dy) const;
};
static_assert(sizeof(TRectangle) == 16);

TRectangle Rectangle(std::int32_t left, std::int32_t bottom, std::uint32_t width, std::uint32_t height);

class TRectangleList : public TGenericStructList<TRectangle> {
public:
    // Index of the first rectangle containing the point, -1 when none does.
    std::int32_t FindRectangle(std::int32_t x, std::int32_t y) const;
};
