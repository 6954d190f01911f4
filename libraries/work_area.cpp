#include "libraries/work_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect FitRectToWorkArea(const QRect& form, const QList<QRect>& monitorAreas, const QRect& screenArea)
{
    QRect area = screenArea;
    if (monitorAreas.size() > 1) {
        QPoint centre(form.left() + form.width() / 2, form.top() + form.height() / 2);
        for (const QRect& monitor : monitorAreas) {
            if (monitor.contains(centre)) {
                area = monitor;
                break;
            }
        }
    }
    int left = form.left();
    int top = form.top();
    int width = std::min(form.width(), area.width());
    int height = std::min(form.height(), area.height());
    if (left < area.left())
        left = area.left();
    if (top < area.top())
        top = area.top();
    // Right and bottom as exclusive edges.
    if (left + width > area.left() + area.width())
        left = area.left() + area.width() - width;
    if (top + height > area.top() + area.height())
        top = area.top() + area.height() - height;
    return QRect(left, top, width, height);
}

void FitFormToWorkArea(QWidget* form)
{
    if (form == nullptr || qGuiApp == nullptr)
        return;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return;
    QList<QRect> monitors;
    for (QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->availableGeometry());
    const QRect frame = form->frameGeometry();
    const QRect fitted = FitRectToWorkArea(frame, monitors, primary->availableGeometry());
    if (fitted == frame)
        return;
    const QSize frameExtra = frame.size() - form->geometry().size();
    form->resize(fitted.size() - frameExtra);
    form->move(fitted.topLeft());
}
