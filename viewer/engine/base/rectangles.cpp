#include "viewer/engine/base/rectangles.h"

namespace {

// One axis of Grow, in 32-bit wrapping arithmetic.
void GrowAxis(std::int32_t& start, std::uint32_t& size, std::int32_t delta)
{
    const auto grown = static_cast<std::int32_t>(size + 2 * static_cast<std::uint32_t>(delta));
    if (grown < 0) {
        start = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + size / 2);
        size = 0;
    } else {
        start = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) - static_cast<std::uint32_t>(delta));
        size = static_cast<std::uint32_t>(grown);
    }
}

}  // namespace

bool TRectangle::Contains(std::int32_t x, std::int32_t y) const
{
    return Left <= x && x < std::int64_t(Left) + Width && Bottom <= y && y < std::int64_t(Bottom) + Height;
}

TRectangle TRectangle::Grow(std::int32_t dx, std::int32_t dy) const
{
    TRectangle r = *this;
    GrowAxis(r.Left, r.Width, dx);
    GrowAxis(r.Bottom, r.Height, dy);
    return r;
}

TRectangle Rectangle(std::int32_t left, std::int32_t bottom, std::uint32_t width, std::uint32_t height)
{
    return {left, bottom, width, height};
}

std::int32_t TRectangleList::FindRectangle(std::int32_t x, std::int32_t y) const
{
    const TRectangle* items = L();
    for (std::int32_t i = 0; i < Count(); ++i)
        if (items[i].Contains(x, y))
            return i;
    return -1;
}
