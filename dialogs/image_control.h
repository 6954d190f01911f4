#pragma once
// The picture controls of the dialogs (the rotation dial, the walls preview): a picture
// of the widget's size that the portable painters draw on and the widget shows.

#include <QImage>
#include <memory>

#include "drawing/draw_helpers.h"

class CPlDeviceContext;
class QPainter;
class QWidget;

class CPlQtImageControl final : public IPlImageControl {
public:
    // The widget is repainted when the painters ask for it.
    explicit CPlQtImageControl(QWidget& widget);
    ~CPlQtImageControl();

    // The picture takes the size (its content is then undefined until painted).
    void Resize(int width, int height);
    // The picture as painted so far; painting is finished first.
    const QImage& Image();

    int GetWidth() override { return m_image.width(); }
    int GetHeight() override { return m_image.height(); }
    PlHdc GetCanvasHdc() override;
    uint32_t GetCanvasBrushColor() override { return m_brush; }
    void SetCanvasBrushColor(uint32_t colour) override { m_brush = colour; }
    void SetCanvasPenColor(uint32_t colour) override { m_pen = colour; }
    void CanvasFillRect(const CPlIntRect& rect) override;
    void CanvasMoveTo(int x, int y) override;
    void CanvasLineTo(int x, int y) override;
    void Repaint() override;

private:
    // One painter on the picture at a time: the canvas operations and the drawing
    // contexts share the device context until painting is finished.
    QPainter& Painter();
    void Finish();

    QWidget& m_widget;
    QImage m_image;
    std::unique_ptr<CPlDeviceContext> m_device;
    uint32_t m_brush = 0xFFFFFF;
    uint32_t m_pen = 0;
    int m_x = 0;
    int m_y = 0;
};
