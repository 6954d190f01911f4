#include "dialogs/wrapping_tool_bar.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kMargin = 1;

}  // namespace

CPlWrappingToolBar::CPlWrappingToolBar(QWidget* parent, QSize buttonSize) : QWidget(parent), m_buttonSize(buttonSize)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QToolButton* CPlWrappingToolBar::AddAction(QAction* action)
{
    addAction(action);
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    AddButton(button);
    return button;
}

void CPlWrappingToolBar::AddButton(QToolButton* button)
{
    button->setParent(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(m_buttonSize - QSize(2, 2));
    button->setFixedSize(m_buttonSize);
    button->show();
    m_items.push_back(button);
    updateGeometry();
}

void CPlWrappingToolBar::AddSeparator()
{
    m_items.push_back(nullptr);
    updateGeometry();
}

int CPlWrappingToolBar::Arrange(int width, bool move) const
{
    int x = kMargin;
    int y = kMargin;
    for (QToolButton* item : m_items) {
        if (item == nullptr) {
            // A separator at the start of a row would only push the row right.
            if (x > kMargin)
                x += kSeparatorWidth;
            continue;
        }
        if (x > kMargin && x + m_buttonSize.width() + kMargin > width) {
            x = kMargin;
            y += m_buttonSize.height();
        }
        if (move)
            item->move(x, y);
        x += m_buttonSize.width();
    }
    return y + m_buttonSize.height() + kMargin;
}

int CPlWrappingToolBar::heightForWidth(int width) const
{
    return Arrange(width, false);
}

QSize CPlWrappingToolBar::sizeHint() const
{
    int width = 2 * kMargin;
    for (const QToolButton* item : m_items)
        width += item != nullptr ? m_buttonSize.width() : kSeparatorWidth;
    return {width, m_buttonSize.height() + 2 * kMargin};
}

QSize CPlWrappingToolBar::minimumSizeHint() const
{
    return {m_buttonSize.width() + 2 * kMargin, m_buttonSize.height() + 2 * kMargin};
}

void CPlWrappingToolBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange(width(), true);
}
