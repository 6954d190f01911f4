#pragma once
// The plan view of the main window: a scroll box (ScrollBox1) whose viewport is the plan
// paint box (Obr). The paint box is virtual - the scroll bars span the whole plan at the
// current zoom, measured in 64 bits, while only the visible part exists as a widget and
// as the back buffer - so that a large zoom neither overflows nor meets the toolkit's
// widget size limit. A paint-box pixel is a viewport pixel plus the scroll position minus
// the centring offset.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/plan_overlays.h"

class CPlAppCore;
class CPlBitmap;
class CPlDC;
class CPlFont;
class CPlDeviceContext;
struct CPlIntRect;

class QPainter;

class CPlPlanView : public QAbstractScrollArea {
public:
    explicit CPlPlanView(CPlAppCore& core, QWidget* parent = nullptr);
    ~CPlPlanView() override;

    // Paints the visible part of the plan into the back buffer and shows it at once; the
    // overlays are wiped, as drawing over the old plan is.
    void RepaintPlan();
    // The same once the events waiting now have been handled, so that the requests made
    // meanwhile (the sizes a window takes as it is shown and laid out) cost one painting.
    void RepaintPlanLater();
    // Paints anew only that area (paint-box pixels) of the back buffer and shows it, when
    // the rest of the last painted plan still holds (same scroll, size and extent);
    // otherwise the whole plan. The overlays are wiped as by RepaintPlan.
    void RepaintPlanArea(const CPlIntRect& area);
    // Re-centres a plan smaller than the view.
    void CenterPlanInView();

    // Zoom around the cursor (or the view's centre) and the four zoom commands; each ends
    // with the view refreshed.
    void SetZoomAt(bool aroundCursor, double zoom);
    void ZoomIn();
    void ZoomOut();
    void Zoom100();
    void BestFit();
    // Zooms onto the selected objects with a margin round them and scrolls them to the
    // middle; nothing without a selection of some size.
    void ZoomToSelection();
    // Scrolls by the wheel (Shift: horizontally) or zooms (Ctrl); false when not handled.
    bool HandleWheel(int delta, Qt::KeyboardModifiers modifiers);
    // Starts panning around the anchor (screen pixels); the timer moves the view.
    void StartPanning(double anchorX, double anchorY);
    void PanStepTowards(double mouseX, double mouseY);

    // The mouse position as pixels from the plan origin at the current zoom.
    void CursorPlanPos(double& x, double& y) const;
    // A viewport pixel as pixels from the plan origin at the current zoom.
    void ViewportPlanPos(const QPoint& viewportPixel, double& x, double& y) const;
    bool IsScrollBarVisible(bool horizontal) const;
    int64_t ScrollX() const;
    int64_t ScrollY() const;
    void SetScroll(int64_t x, int64_t y);

    CPlPlanOverlays& Overlays() { return m_overlays; }
    // The last painted visible part of the plan (without overlays), and the frame shown:
    // the back buffer with the overlays over it.
    const QImage& BackBuffer() const;
    QImage ComposeFrame() const;
    int PlanOffsetX() const { return m_offsetX; }
    int PlanOffsetY() const { return m_offsetY; }
    int64_t PlanPixelWidth() const { return m_planWidth; }
    int64_t PlanPixelHeight() const { return m_planHeight; }
    // The backdrop pattern painted round a plan smaller than the view (null: none); the
    // window owns it.
    void SetBackdrop(const QImage* tile) { m_backdrop = tile; }
    // Counts finished plan paints (start-up measurements wait for the first).
    int PaintCount() const { return m_paintCount; }
    void SetPaintFinishedHandler(std::function<void()> handler) { m_paintFinished = std::move(handler); }
    // The view state the main window keeps with the plan.
    bool showCaptions = true;
    bool showCollisions = false;
    // Called after a zoom change (status bar, window size).
    std::function<void()> zoomChanged;
    // After every zoom change, once the plan has its new size: the window may follow it.
    std::function<void()> fitWindow;
    // Mouse input over the paint box, with the position in paint-box pixels. The
    // double-click flag marks the second press of a double click and its release.
    enum class EMouseKind { Press, Move, Release, DoubleClick };
    std::function<void(EMouseKind kind, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y,
                       bool doubleClick)>
        mouseInput;
    // A viewport point in paint-box pixels.
    QPointF PaintBoxPos(const QPointF& viewportPos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateExtent();
    QRect VisiblePart() const;
    void RenderVisiblePart();
    // Paints the plan into the back buffer within the clip (back-buffer pixels) only.
    void RenderClipped(const QRect& clip);
    void RenderWith(CPlDeviceContext& device, const CPlIntRect* changed = nullptr);
    void FinishPaint();
    void PaintFrame(CPlDC& dc, const CPlIntRect& visible, int offsetX, int offsetY,
                    const CPlIntRect* changed = nullptr);
    void ZoomRefresh();
    // The refresh after a zoom change up to the repaint, with painting held back.
    void BeginZoomRefresh();
    void PaintBackdrop(QPainter& painter, const QSize& plan);

    CPlAppCore& m_core;
    CPlPlanOverlays m_overlays;
    std::unique_ptr<CPlBitmap> m_backBuffer;
    QRect m_backBufferRect;
    int64_t m_planWidth = 0;
    int64_t m_planHeight = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_paintCount = 0;
    bool m_renderPending = false;  // RepaintPlanLater since the last render
    QTimer m_renderTimer;
    double m_panAnchor[2] = {0.0, 0.0};
    QTimer m_panTimer;
    // The release after a double click belongs to the double click.
    bool m_releaseOfDoubleClick = false;
    // Where the double click's press was, and the keys held then.
    QPointF m_doubleClickAt;
    Qt::KeyboardModifiers m_doubleClickModifiers;
    std::function<void()> m_paintFinished;
    const QImage* m_backdrop = nullptr;
};

// Paints the overlay items over a frame (inverting items invert the pixels under them);
// texts in the font given, the project's caption font.
void PaintPlanOverlays(QImage& frame, const std::vector<SPlOverlayItem>& items, const QPoint& shift,
                       const CPlFont& textFont);
