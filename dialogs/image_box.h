#pragma once
// A picture control of the dialogs as a widget: it shows the picture that the portable
// painters draw on, holds a canvas brush colour (the colour of a swatch) and reports
// the mouse in its own pixels.

#include <QWidget>

#include <functional>

#include "dialogs/image_control.h"

class CPlImageBox : public QWidget {
public:
    CPlImageBox(QWidget* parent, const char* name, int width, int height);

    CPlQtImageControl& Control() { return m_control; }
    uint32_t BrushColor() { return m_control.GetCanvasBrushColor(); }
    void SetBrushColor(uint32_t colour) { m_control.SetCanvasBrushColor(colour); }

    // Button bits: 1 left, 2 right, 4 middle; shift: the Shift key is held.
    std::function<void(int x, int y, int buttons, bool shift)> onMouseDown;
    std::function<void(int x, int y, int buttons, bool shift)> onMouseMove;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CPlQtImageControl m_control;
};
