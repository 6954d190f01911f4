#pragma once
// The thumbnail grid of the texture library window: how many columns and how large the
// cells are for a page, where each cell lies, which item a point hits, and where a
// dragged item lands. Plain arithmetic, so that the window and its tests share it.

#include <vector>

#include "foundation/d_rect.h"

class CPlTextureGridLayout {
public:
    // Lays out n items in a W x H box: cells between minSize and maxSize square plus the
    // caption height; below minSize the grid scrolls past a bar of scrollBarWidth.
    void Compute(int n, int width, int height, int captionHeight, int maxSize, int minSize, int scrollBarWidth);

    // The cell of item k: its slot less 2 px, moved 2 px right and down.
    CPlIntRect GetCellRect(int index) const;
    // The item whose slot, moved 2 px right and down, holds the point.
    bool HitTestCell(int x, int y, int& index) const;

    int count = 0;
    int columns = 1;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int captionHeight = 0;
    bool scrolling = false;
    // The grid image's height in the scrolling layout (rows x cell height + 4).
    int imageHeight = 0;
};

// A press armed a drag; the drag starts once the mouse is more than 5 px (|dx| + |dy|) away.
bool IsDragDistance(int dx, int dy);

// Moves the item at from so that it stands in front of the item now at gap (gap may be
// the count); the index at which it lands.
template <typename T> int MoveItemToGap(std::vector<T>& items, int from, int gap)
{
    if (from < 0 || from >= static_cast<int>(items.size()) || gap < 0 || gap > static_cast<int>(items.size()))
        return from;
    T moving = std::move(items[from]);
    if (from < gap) {
        for (int i = from; i < gap - 1; ++i)
            items[i] = std::move(items[i + 1]);
        items[gap - 1] = std::move(moving);
        return gap - 1;
    }
    for (int i = from; i > gap; --i)
        items[i] = std::move(items[i - 1]);
    items[gap] = std::move(moving);
    return gap;
}
