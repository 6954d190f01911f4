#include "dialogs/image_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int ButtonBits(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0)
        | ((buttons & Qt::MiddleButton) ? 4 : 0);
}

}  // namespace

CPlImageBox::CPlImageBox(QWidget* parent, const char* name, int width, int height) : QWidget(parent), m_control(*this)
{
    setObjectName(QString::fromLatin1(name));
    resize(width, height);
    m_control.Resize(width, height);
}

void CPlImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_control.Image());
}

void CPlImageBox::resizeEvent(QResizeEvent* event)
{
    m_control.Resize(width(), height());
    QWidget::resizeEvent(event);
}

void CPlImageBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseDown)
        onMouseDown(at.x(), at.y(), ButtonBits(event->buttons()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void CPlImageBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseMove)
        onMouseMove(at.x(), at.y(), ButtonBits(event->buttons()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void CPlImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(at.x(), at.y());
    if (onClick && rect().contains(at))
        onClick();
}
