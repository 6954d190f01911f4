#include "libraries/texture_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void CPlTextureGridLayout::Compute(int n, int width, int height, int captionH, int maxSize, int minSize,
                                   int scrollBarWidth)
{
    count = std::max(n, 0);
    captionHeight = captionH;
    double best = 0;
    int bestColumns = 1;
    for (int c = std::min(3, std::max(count, 1)); c <= count; ++c) {
        const int r = (count + c - 1) / c;
        const double size =
            std::min({(width - 4) / static_cast<double>(c), (height - 4 - r * captionH) / static_cast<double>(r),
                      static_cast<double>(maxSize)});
        // A tie goes to more columns.
        if (size >= best) {
            best = size;
            bestColumns = c;
        }
    }
    if (count <= 1)
        best = maxSize;
    scrolling = best < minSize;
    if (scrolling) {
        bestColumns = std::max(1, (width - 4 - scrollBarWidth) / minSize);
        best = (width - 4 - scrollBarWidth) / static_cast<double>(bestColumns);
    }
    columns = bestColumns;
    rows = (count + columns - 1) / columns;
    cellWidth = static_cast<int>(std::trunc(best));
    cellHeight = cellWidth + captionH;
    imageHeight = scrolling ? rows * cellHeight + 4 : height;
}

CPlIntRect CPlTextureGridLayout::GetCellRect(int index) const
{
    const int col = index % columns;
    const int row = index / columns;
    CPlIntRect rect;
    rect.left = col * cellWidth + 4;
    rect.top = row * cellHeight + 4;
    rect.right = (col + 1) * cellWidth;
    rect.bottom = (row + 1) * cellHeight;
    return rect;
}

bool CPlTextureGridLayout::HitTestCell(int x, int y, int& index) const
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return false;
    // Truncating toward zero, so the first 2 px before the grid hit the first cells.
    const int col = (x - 2) / cellWidth;
    const int row = (y - 2) / cellHeight;
    if (col < 0 || col >= columns || row < 0 || row >= rows || row * columns + col >= count)
        return false;
    index = row * columns + col;
    return true;
}

bool IsDragDistance(int dx, int dy)
{
    return std::abs(dx) + std::abs(dy) > 5;
}
