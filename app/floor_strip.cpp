#include "app/floor_strip.h"

#include <cstddef>

SPlFloorStripLayout LayoutFloorStrip(const SPlFloorStripInput& input, const std::vector<int>& previousLefts)
{
    const int g = kPlFloorLabelGap;
    const int n = static_cast<int>(input.widths.size()) + 1;
    const int c = input.currentFloor;
    int total = input.firstWidth;
    for (int width : input.widths)
        total += width + g;
    const int firstLeft = input.headingRight + kPlFloorStripIndent;
    const int available = input.panelWidth - input.headingLeft;
    const int space = available - firstLeft;

    SPlFloorStripLayout layout;
    int offset = ((n - 1) / 2 - c + 1) * total / n + (space - total) / 2;
    if (space >= total || offset > 0)
        offset = 0;
    else if (offset < space - total)
        offset = space - total;
    layout.offset = offset;

    layout.first.visible = offset >= 0;
    layout.first.left = firstLeft;
    int x = firstLeft + (layout.first.visible ? input.firstWidth + g : 0);
    int v = offset + input.firstWidth + g;
    layout.others.resize(input.widths.size());
    for (std::size_t i = 0; i < input.widths.size(); ++i) {
        const int width = input.widths[i];
        SPlFloorLabelPlace& place = layout.others[i];
        place.left = i < previousLefts.size() ? previousLefts[i] : firstLeft;
        place.visible = v > 0 && x + width < available;
        if (place.visible) {
            place.left = x;
            x += width + g;
        }
        v += width + g;
    }
    return layout;
}
