#pragma once
// The texts of the main window's one-line status bar, recomposed from the core at every
// paint: on the left a status text, the size or angle of the object whose handle is
// dragged, or the project summary; on the right the pointer's plan position.

#include <QWidget>
#include <functional>

#include "foundation/string_w.h"

class CPlAppCore;

// The symbol type of the rotation handle.
constexpr int kPlRotationHandleSymbol = 9;

// What the status bar shows of a handle drag: the dragged object of the current floor
// and the symbol type of its handle.
struct SPlHandleDrag {
    int objectIndex = -1;
    int handleSymbol = 0;
};
// The handle drag of the core's selection.
SPlHandleDrag CurrentHandleDrag(CPlAppCore& core);

// The left text: statusText when set, else the drag feedback while handles are dragged,
// else the project, floor, layer and zoom summary.
CPlStringW ComposeStatusLeftText(CPlAppCore& core, const CPlStringW& statusText, const SPlHandleDrag& drag);
// The right text for the pointer at (px, py) paint-box pixels: "(x:.. y:..unit)", with
// " L" under local coordinates; empty unless both are greater than 0.
CPlStringW ComposeStatusRightText(CPlAppCore& core, double px, double py);

// The owner-drawn panel: the left text at 3 pixels, the right text right-aligned with
// room for the size grip unless the window is maximised.
class CPlStatusPanel : public QWidget {
public:
    explicit CPlStatusPanel(QWidget* parent = nullptr);
    // Called at each paint; false draws nothing (the previous image stays).
    std::function<bool(CPlStringW& left, CPlStringW& right)> composeTexts;
    std::function<bool()> windowMaximized;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
