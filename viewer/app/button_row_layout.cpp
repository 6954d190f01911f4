#include "viewer/app/button_row_layout.h"

#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

int CaptionFittingWidth(const QToolButton& button, int squareSize)
{
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    const QSize caption(button.fontMetrics().horizontalAdvance(button.text()), button.fontMetrics().height());
    const int needed = button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, caption, &button).width();
    return std::max(squareSize, needed);
}

int LayOutButtonRow(const std::vector<TButtonGroup>& groups, int rowWidth, int margin, int squareSize)
{
    if (groups.empty())
        return 2 * margin;
    std::vector<int> widths, lefts;
    int narrowest = 2 * margin + margin * static_cast<int>(groups.size() - 1);
    for (const TButtonGroup& group : groups) {
        int width = 0;
        for (QToolButton* button : group.Buttons) {
            button->resize(CaptionFittingWidth(*button, squareSize), squareSize);
            width += button->width();
        }
        width += group.Gap * std::max(0, static_cast<int>(group.Buttons.size()) - 1);
        widths.push_back(width);
        lefts.push_back(group.WantedLeft);
        narrowest += width;
    }
    // Left to right no group runs into the one before; the last keeps to the
    // right edge and, right to left, no group runs into the one after.
    const std::size_t last = groups.size() - 1;
    lefts[0] = std::max(lefts[0], margin);
    for (std::size_t g = 1; g < last; ++g)
        lefts[g] = std::max(lefts[g], lefts[g - 1] + widths[g - 1] + margin);
    lefts[last] = rowWidth - margin - widths[last];
    for (std::size_t g = last; g-- > 0;)
        lefts[g] = std::min(lefts[g], lefts[g + 1] - margin - widths[g]);

    for (std::size_t g = 0; g < groups.size(); ++g) {
        int left = lefts[g];
        for (QToolButton* button : groups[g].Buttons) {
            button->move(left, button->y());
            left += button->width() + groups[g].Gap;
        }
    }
    return narrowest;
}
