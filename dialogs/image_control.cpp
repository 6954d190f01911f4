#include "dialogs/image_control.h"

#include <QPainter>
#include <algorithm>
#include <QWidget>

#include "drawing/device_context.h"

namespace {

QColor ToColor(uint32_t rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace

CPlQtImageControl::CPlQtImageControl(QWidget& widget) : m_widget(widget)
{
    Resize(widget.width(), widget.height());
}

CPlQtImageControl::~CPlQtImageControl() = default;

void CPlQtImageControl::Resize(int width, int height)
{
    Finish();
    if (width == m_image.width() && height == m_image.height() && !m_image.isNull())
        return;
    m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

const QImage& CPlQtImageControl::Image()
{
    Finish();
    return m_image;
}

PlHdc CPlQtImageControl::GetCanvasHdc()
{
    Painter();
    return m_device.get();
}

QPainter& CPlQtImageControl::Painter()
{
    if (!m_device)
        m_device = std::make_unique<CPlDeviceContext>(&m_image);
    return *m_device->Painter();
}

void CPlQtImageControl::Finish()
{
    m_device.reset();
}

void CPlQtImageControl::CanvasFillRect(const CPlIntRect& rect)
{
    QPainter& painter = Painter();
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), ToColor(m_brush));
    painter.restore();
}

void CPlQtImageControl::CanvasMoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CPlQtImageControl::CanvasLineTo(int x, int y)
{
    QPainter& painter = Painter();
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToColor(m_pen), 0));
    // The end point is not drawn: a horizontal or vertical line stops one pixel short.
    const int dx = x > m_x ? -1 : x < m_x ? 1 : 0;
    const int dy = y > m_y ? -1 : y < m_y ? 1 : 0;
    if (x != m_x || y != m_y)
        painter.drawLine(m_x, m_y, x + (m_y == y ? dx : 0), y + (m_x == x ? dy : 0));
    painter.restore();
    m_x = x;
    m_y = y;
}

void CPlQtImageControl::Repaint()
{
    Finish();
    m_widget.update();
}
