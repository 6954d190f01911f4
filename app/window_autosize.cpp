#include "app/window_autosize.h"

#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>
#include <cstdint>

#include "app/main_window.h"
#include "app/plan_view.h"

bool IsWindowSnapped(const QRect& window, const QRect& workArea)
{
    return window.top() == workArea.top() && window.bottom() == workArea.bottom()
        && (window.left() == workArea.left() || window.right() == workArea.right())
        && window.width() == workArea.width() / 2;
}

QRect AutoSizedWindow(const SPlAutoSizeInput& in)
{
    const QRect& area = in.workArea;
    // Right and bottom edges exclusive.
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();
    int b = in.planWidth + in.window.width() - in.clientWidth - (in.verticalBar ? in.verticalBarWidth : 0);
    int c = in.planHeight + in.window.height() - in.clientHeight - (in.horizontalBar ? in.horizontalBarHeight : 0);
    b = std::max(b, in.toolBarRight + 16);

    int e = in.window.left();
    int f = in.window.top();
    const auto fitAcross = [&] {
        if (e + b > areaRight)
            e = areaRight - b;
        if (e < area.left()) {
            e = area.left();
            if (b > area.width()) {
                c += in.horizontalBarHeight;
                b = area.width();
            }
        }
    };
    fitAcross();
    bool verticalBarExpected = false;
    if (f + c > areaBottom)
        f = areaBottom - c;
    if (f < area.top()) {
        if (c > area.height()) {
            c = area.height();
            verticalBarExpected = true;
        }
        f = area.top();
    }
    if (verticalBarExpected) {
        b += in.verticalBarWidth;
        fitAcross();
    }

    const int margin = std::min({area.height() - c, area.width() - b, 70});
    b = std::max(b + margin, kPlMainFormMinWidth);
    c = std::max(c + margin, kPlMainFormMinHeight);

    const int d = (in.window.width() - b) / 2;
    int x = e + d / 2;
    if (e + d < area.left())
        x = area.left();
    else if (e + d + b > areaRight)
        x = areaRight - b;
    const int g = (in.window.height() - c) / 2;
    int y = f + g;
    if (f + g < area.top())
        y = area.top();
    else if (f + g + c > areaBottom)
        y = areaBottom - c;
    return QRect(x, y, b, c);
}

void TForm1::AutoSizeWindow()
{
    if (isMaximized()) {
        m_planView->CenterPlanInView();
        return;
    }
    if (isMinimized() || isFullScreen())
        return;
    const QRect frame = frameGeometry();
    const QScreen* monitor = screen();
    const QRect area = monitor != nullptr ? monitor->availableGeometry() : frame;
    if (IsWindowSnapped(frame, area)) {
        m_planView->CenterPlanInView();
        return;
    }
    SPlAutoSizeInput in;
    in.window = frame;
    in.workArea = area;
    in.clientWidth = m_planView->viewport()->width();
    in.clientHeight = m_planView->viewport()->height();
    in.planWidth = static_cast<int>(std::min<int64_t>(m_planView->PlanPixelWidth(), area.width() * 4));
    in.planHeight = static_cast<int>(std::min<int64_t>(m_planView->PlanPixelHeight(), area.height() * 4));
    in.verticalBar = m_planView->IsScrollBarVisible(false);
    in.horizontalBar = m_planView->IsScrollBarVisible(true);
    in.verticalBarWidth = m_planView->verticalScrollBar()->sizeHint().width();
    in.horizontalBarHeight = m_planView->horizontalScrollBar()->sizeHint().height();
    if (m_toolBar != nullptr) {
        for (QAction* action : m_toolBar->actions()) {
            QWidget* button = m_toolBar->widgetForAction(action);
            if (button != nullptr && !button->isHidden())
                in.toolBarRight = std::max(in.toolBarRight, m_toolBar->x() + button->geometry().right() + 1);
        }
    }
    const QRect fitted = AutoSizedWindow(in);
    // The frame's place and size; the window's own geometry leaves the frame out.
    const QMargins border(geometry().left() - frame.left(), geometry().top() - frame.top(),
                          frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    setGeometry(fitted.marginsRemoved(border));
    m_planView->CenterPlanInView();
}
