#include "app/plan_view.h"

#include "app/window_autosize.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "app/plan_zoom.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "core/special_editor.h"
#include "project/floor.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/paint_helpers.h"
#include "drawing/pic_repos.h"
#include "foundation/options.h"

namespace {

// The scroll box's colour around a plan smaller than the view.
const QColor kScrollBoxColor(0x33, 0x53, 0x87);

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

QColor FromWindowsRgb(uint32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

CPlPlanView::CPlPlanView(CPlAppCore& core, QWidget* parent) : QAbstractScrollArea(parent), m_core(core)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    viewport()->setObjectName(QStringLiteral("Obr"));
    viewport()->setMouseTracking(true);
    // Keys go to the window, which hands them to the core; the scroll box takes none.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, kScrollBoxColor);
    viewport()->setPalette(colours);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    m_overlays.SetChangeHandler([this] { viewport()->update(); });
    // A zero timer runs once the events waiting have been handled (the layouts among them).
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(0);
    QObject::connect(&m_renderTimer, &QTimer::timeout, [this] {
        if (!m_renderPending || m_core.m_closing || !isVisible())
            return;
        RenderVisiblePart();
        m_overlays.Clear();
        viewport()->update();
    });
    m_panTimer.setInterval(50);
    QObject::connect(&m_panTimer, &QTimer::timeout, [this] {
        if (m_core.m_mouseMode != kPlMouseModePanning) {
            m_panTimer.stop();
            return;
        }
        const QPoint mouse = QCursor::pos();
        PanStepTowards(mouse.x(), mouse.y());
    });
}

CPlPlanView::~CPlPlanView() = default;

const QImage& CPlPlanView::BackBuffer() const
{
    static const QImage none;
    return m_backBuffer ? m_backBuffer->Image() : none;
}

QImage CPlPlanView::ComposeFrame() const
{
    QImage frame = BackBuffer().copy();
    if (!frame.isNull())
        PaintPlanOverlays(frame, m_overlays.Items(), QPoint(-m_backBufferRect.left(), -m_backBufferRect.top()),
                          m_core.m_project.CaptionFont);
    return frame;
}

int64_t CPlPlanView::ScrollX() const
{
    return horizontalScrollBar()->value();
}

int64_t CPlPlanView::ScrollY() const
{
    return verticalScrollBar()->value();
}

void CPlPlanView::SetScroll(int64_t x, int64_t y)
{
    horizontalScrollBar()->setValue(ClampToInt(x));
    verticalScrollBar()->setValue(ClampToInt(y));
}

bool CPlPlanView::IsScrollBarVisible(bool horizontal) const
{
    const QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    return bar->maximum() > 0;
}

void CPlPlanView::UpdateExtent()
{
    const CPlProject& project = m_core.m_project;
    const double zoom = m_core.m_zoom;
    const int64_t width = PlanPixels(project.Width, zoom) + m_core.m_originPx[0] + m_core.m_extentPx[0];
    const int64_t height = PlanPixels(project.Height, zoom) + m_core.m_originPx[1] + m_core.m_extentPx[1];
    if (width != m_planWidth || height != m_planHeight) {
        m_planWidth = width;
        m_planHeight = height;
        CenterPlanInView();
    }
}

void CPlPlanView::CenterPlanInView()
{
    const QSize view = viewport()->size();
    m_offsetX = CenteringOffset(view.width(), m_planWidth);
    m_offsetY = CenteringOffset(view.height(), m_planHeight);
    horizontalScrollBar()->setRange(0, ClampToInt(m_planWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, ClampToInt(m_planHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void CPlPlanView::RepaintPlan()
{
    if (m_core.m_closing)
        return;
    UpdateExtent();
    if (!isVisible())
        return;
    RenderVisiblePart();
    m_overlays.Clear();
    viewport()->repaint();
}

void CPlPlanView::RepaintPlanLater()
{
    if (m_core.m_closing)
        return;
    UpdateExtent();
    m_renderPending = true;
    m_renderTimer.start();
}

QRect CPlPlanView::VisiblePart() const
{
    const QSize view = viewport()->size();
    return QRect(static_cast<int>(ScrollX()), static_cast<int>(ScrollY()),
                 static_cast<int>(std::min<int64_t>(m_planWidth, view.width())),
                 static_cast<int>(std::min<int64_t>(m_planHeight, view.height())));
}

void CPlPlanView::RepaintPlanArea(const CPlIntRect& area)
{
    if (m_core.m_closing)
        return;
    const int64_t width = m_planWidth;
    const int64_t height = m_planHeight;
    UpdateExtent();
    if (!isVisible())
        return;
    // Collisions recolour objects far from the moved ones, and the pan marker follows the
    // mouse: both need the whole plan, as does a buffer left from another view position.
    if (!m_backBuffer || showCollisions || m_core.m_mouseMode == kPlMouseModePanning || width != m_planWidth
        || height != m_planHeight || VisiblePart() != m_backBufferRect) {
        RepaintPlan();
        return;
    }
    // Smoothed edges and pens reach past the objects' rectangles.
    constexpr int kBleed = 32;
    const QRect changed =
        QRect(QPoint(area.left - kBleed, area.top - kBleed), QPoint(area.right + kBleed, area.bottom + kBleed))
            .translated(-m_backBufferRect.topLeft())
            .intersected(QRect(QPoint(0, 0), m_backBufferRect.size()));
    m_overlays.Clear();
    if (changed.isEmpty())
        return;
    RenderClipped(changed);
    viewport()->repaint(changed.translated(m_offsetX, m_offsetY));
}

void CPlPlanView::RenderVisiblePart()
{
    const QRect visible = VisiblePart();
    if (visible.width() <= 0 || visible.height() <= 0)
        return;
    // The buffer is kept while the visible size stays, also when the view only scrolled.
    if (!m_backBuffer || visible.size() != m_backBufferRect.size())
        m_backBuffer = std::make_unique<CPlBitmap>(visible.width(), visible.height());
    m_backBufferRect = visible;
    m_renderPending = false;
    std::unique_ptr<CPlDeviceContext> memory(CPlDeviceContext::CreateMemory());
    CPlBitmap* previous = memory->SelectBitmap(m_backBuffer.get());
    RenderWith(*memory);
    memory->SelectBitmap(previous);
    FinishPaint();
}

void CPlPlanView::RenderClipped(const QRect& clip)
{
    // The whole plan is painted as for the full buffer: the clip alone keeps the pixels
    // outside it, so those inside come out as a full repaint makes them.
    {
        QPainter painter(&m_backBuffer->Image());
        painter.setClipRect(clip);
        CPlDeviceContext device(&painter);
        CPlIntRect changed;
        IntRectSet(changed, clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
        RenderWith(device, &changed);
    }
    FinishPaint();
}

void CPlPlanView::RenderWith(CPlDeviceContext& device, const CPlIntRect* changed)
{
    const QRect& visible = m_backBufferRect;
    const int offsetX = m_core.m_originPx[0] - visible.left();
    const int offsetY = m_core.m_originPx[1] - visible.top();
    const bool smooth = CPlOptions::GetInstance()->AntiAliasing && !showCollisions;
    std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, smooth, false));
    dc->PushFont(m_core.m_project.CaptionFont);
    dc->SetBkMode(kPlBkTransparent);
    PictureLoadCacheBeginPass();
    CPlIntRect area;
    IntRectSet(area, visible.left(), visible.top(), visible.right() + 1, visible.bottom() + 1);
    PaintFrame(*dc, area, offsetX, offsetY, changed);
    dc->PopFont();
    dc.reset();
    PictureLoadCacheEndPass();
}

void CPlPlanView::FinishPaint()
{
    ++m_paintCount;
    if (m_paintFinished)
        m_paintFinished();
}

void CPlPlanView::PaintFrame(CPlDC& dc, const CPlIntRect& visible, int offsetX, int offsetY, const CPlIntRect* changed)
{
    int flags = 0;
    if (showCaptions)
        flags |= kPlPaintCaptions;
    if (showCollisions)
        flags |= kPlPaintCollisions;
    IPlSpecialEditor* editor = m_core.ActiveEditor();
    if (editor != nullptr && editor == static_cast<IPlSpecialEditor*>(m_core.m_viewpointsEditor.get()))
        flags |= kPlPaintViewpoints;
    // The back buffer holds the visible part only: its own pixels start at (0, 0).
    const int width = visible.right - visible.left;
    const int height = visible.bottom - visible.top;
    m_core.PaintPlan(dc, width, height, m_core.m_zoom, offsetX, offsetY, 0, 0, flags, changed);
    if (m_core.m_mouseMode == kPlMouseModePanning) {
        const QPoint anchor =
            viewport()->mapFromGlobal(QPoint(static_cast<int>(m_panAnchor[0]), static_cast<int>(m_panAnchor[1])));
        m_core.PaintPanMarker(dc, anchor.x() - m_offsetX, anchor.y() - m_offsetY);
    }
}

void CPlPlanView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kScrollBoxColor);
    if (!m_backBuffer || m_core.m_closing)
        return;
    // A scroll since the last render: the plan is painted anew for the new position, unless
    // a painting is on its way anyway.
    if (!m_renderPending
        && m_backBufferRect.topLeft() != QPoint(static_cast<int>(ScrollX()), static_cast<int>(ScrollY())))
        RenderVisiblePart();
    // Without overlays the back buffer is the frame: no copy of it per paint.
    QImage composed;
    if (!m_overlays.Items().empty())
        composed = ComposeFrame();
    const QImage& frame = composed.isNull() ? BackBuffer() : composed;
    if (m_backdrop != nullptr && CPlOptions::GetInstance()->MainWndBackground && (m_offsetX > 0 || m_offsetY > 0))
        PaintBackdrop(painter, frame.size());
    painter.drawImage(QPoint(m_offsetX, m_offsetY), frame);
}

void CPlPlanView::PaintBackdrop(QPainter& painter, const QSize& plan)
{
    painter.drawImage(QPoint(0, 0), *m_backdrop);
    const int ox = m_offsetX;
    const int oy = m_offsetY;
    const int w = plan.width();
    const int h = plan.height();
    // A soft frame, then a grey rim right round the plan.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(0xD2, 0xD7, 0xE6));
    painter.setBrush(QColor(0xD2, 0xD7, 0xE6, 110));
    painter.drawRoundedRect(QRect(QPoint(ox - 10, oy - 10), QPoint(ox + w + 10, oy + h + 10)), 7, 7);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0xD4, 0xD4, 0xD4));
    painter.drawRect(QRect(QPoint(ox - 2, oy - 2), QPoint(ox + w + 2, oy + h + 2)));
}

void CPlPlanView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    CenterPlanInView();
    if (m_core.m_started)
        RepaintPlanLater();
}

void CPlPlanView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CPlPlanView::wheelEvent(QWheelEvent* event)
{
    if (HandleWheel(event->angleDelta().y(), event->modifiers()))
        event->accept();
    else
        event->ignore();
}

bool CPlPlanView::HandleWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (delta == 0)
        return false;
    const int pixels = WheelScrollPixels(delta);
    if (modifiers & Qt::ControlModifier) {
        if (pixels > 0)
            ZoomIn();
        else if (pixels < 0)
            ZoomOut();
    } else if ((modifiers & Qt::ShiftModifier) && IsScrollBarVisible(true)) {
        SetScroll(ScrollX() - pixels, ScrollY());
    } else if (!(modifiers & Qt::ShiftModifier) && IsScrollBarVisible(false)) {
        SetScroll(ScrollX(), ScrollY() - pixels);
    } else {
        return false;
    }
    viewport()->repaint();
    return true;
}

void CPlPlanView::CursorPlanPos(double& x, double& y) const
{
    ViewportPlanPos(viewport()->mapFromGlobal(QCursor::pos()), x, y);
}

void CPlPlanView::ViewportPlanPos(const QPoint& viewportPixel, double& x, double& y) const
{
    x = static_cast<double>(viewportPixel.x() + ScrollX() - m_offsetX - m_core.m_originPx[0]);
    y = static_cast<double>(viewportPixel.y() + ScrollY() - m_offsetY - m_core.m_originPx[1]);
}

void CPlPlanView::SetZoomAt(bool aroundCursor, double zoom)
{
    if (m_core.m_mouseMode == kPlMouseModePanning)
        m_core.m_mouseMode = 0;
    zoom = std::min(zoom, kPlMaxZoom);
    const QSize view = viewport()->size();
    QPoint anchor = viewport()->mapFromGlobal(QCursor::pos());
    if (!aroundCursor || anchor.x() < 0 || anchor.y() < 0 || anchor.x() > view.width() || anchor.y() > view.height())
        anchor = QPoint(view.width() / 2, view.height() / 2);
    const double old = m_core.m_zoom;
    const int64_t scrollX = ScrollForZoom(ScrollX(), anchor.x(), zoom, old);
    const int64_t scrollY = ScrollForZoom(ScrollY(), anchor.y(), zoom, old);
    m_core.m_zoom = zoom;
    m_core.UpdateZoom();
    UpdateExtent();
    SetScroll(scrollX, scrollY);
    ZoomRefresh();
}

void CPlPlanView::ZoomIn()
{
    double next = 0.0;
    if (NextZoomStep(m_core.m_zoom, m_core.m_project.BaseZoom, true, next))
        SetZoomAt(true, next);
}

void CPlPlanView::ZoomOut()
{
    double next = 0.0;
    if (NextZoomStep(m_core.m_zoom, m_core.m_project.BaseZoom, false, next))
        SetZoomAt(true, next);
}

void CPlPlanView::Zoom100()
{
    m_core.m_zoom = std::min(m_core.m_project.BaseZoom, kPlMaxZoom);
    m_core.UpdateZoom();
    ZoomRefresh();
}

void CPlPlanView::BestFit()
{
    const CPlProject& project = m_core.m_project;
    // The room the plan could have: the view with its scroll bars taken away; a window
    // that follows its plan may grow to the work area, a maximised or snapped one keeps a
    // margin.
    int width = viewport()->width();
    int height = viewport()->height();
    const QWidget* frame = window();
    const QRect outer = frame->frameGeometry();
    const QRect area = frame->screen() != nullptr ? frame->screen()->availableGeometry() : outer;
    const bool snapped = IsWindowSnapped(outer, area);
    if (frame->isMaximized() || snapped) {
        width -= 24;
        height -= 24;
    } else if (CPlOptions::GetInstance()->Autosize && !frame->isMinimized() && !frame->isFullScreen()) {
        width += area.width() - outer.width();
        height += area.height() - outer.height();
    }
    if (IsScrollBarVisible(false))
        width += verticalScrollBar()->sizeHint().width();
    if (IsScrollBarVisible(true))
        height += horizontalScrollBar()->sizeHint().height();
    double fitted = 0.0;
    if (!BestFitZoom(project.GetExtentX(), project.GetExtentY(), m_core.m_zoom, project.BaseZoom, width, height,
                     fitted))
        return;
    m_core.m_zoom = fitted;
    m_core.UpdateZoom();
    ZoomRefresh();
}

void CPlPlanView::ZoomToSelection()
{
    const CPlDRect bounds = m_core.GetSelectionBounds();
    double zoom = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    if (!SelectionZoom(bounds.left, bounds.top, bounds.right, bounds.bottom, viewport()->width(), viewport()->height(),
                       kPlMaxZoom, zoom, centreX, centreY))
        return;
    if (m_core.m_mouseMode == kPlMouseModePanning)
        m_core.m_mouseMode = 0;
    m_core.m_zoom = zoom;
    m_core.UpdateZoom();
    BeginZoomRefresh();
    int64_t scrollX = ScrollX();
    int64_t scrollY = ScrollY();
    if (IsScrollBarVisible(true) && m_offsetX == 0)
        scrollX = ScrollToCentre(centreX, zoom, m_core.m_originPx[0], viewport()->width());
    if (IsScrollBarVisible(false) && m_offsetY == 0)
        scrollY = ScrollToCentre(centreY, zoom, m_core.m_originPx[1], viewport()->height());
    SetScroll(scrollX, scrollY);
    setUpdatesEnabled(true);
    RepaintPlan();
}

void CPlPlanView::BeginZoomRefresh()
{
    setUpdatesEnabled(false);
    if (IPlSpecialEditor* editor = m_core.ActiveEditor())
        editor->OnViewChanged();
    if (zoomChanged)
        zoomChanged();
    UpdateExtent();
    if (fitWindow)
        fitWindow();
}

void CPlPlanView::ZoomRefresh()
{
    BeginZoomRefresh();
    setUpdatesEnabled(true);
    RepaintPlan();
}

void CPlPlanView::StartPanning(double anchorX, double anchorY)
{
    m_panAnchor[0] = anchorX;
    m_panAnchor[1] = anchorY;
    m_panTimer.start();
}

void CPlPlanView::PanStepTowards(double mouseX, double mouseY)
{
    const int dx = IsScrollBarVisible(true) ? PanStep(mouseX, m_panAnchor[0]) : 0;
    const int dy = IsScrollBarVisible(false) ? PanStep(mouseY, m_panAnchor[1]) : 0;
    if (dx == 0 && dy == 0)
        return;
    SetScroll(ScrollX() + dx, ScrollY() + dy);
    viewport()->repaint();
}

void PaintPlanOverlays(QImage& frame, const std::vector<SPlOverlayItem>& items, const QPoint& shift,
                       const CPlFont& textFont)
{
    QPainter painter(&frame);
    painter.translate(shift);
    // The texts take the font the plan's own texts are drawn in.
    SPlLogFont logFont;
    textFont.ToLogFont(logFont, frame.logicalDpiY());
    painter.setFont(LogFontToQFont(logFont));
    for (const SPlOverlayItem& item : items) {
        painter.setCompositionMode(item.invert ? QPainter::RasterOp_NotDestination
                                               : QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        const QRect box(QPoint(item.x1, item.y1), QPoint(item.x2 - 1, item.y2 - 1));
        switch (item.kind) {
        case EPlOverlayKind::Line: painter.drawLine(item.x1, item.y1, item.x2, item.y2); break;
        case EPlOverlayKind::Rect: painter.drawRect(box); break;
        case EPlOverlayKind::Ellipse:
            if (!item.invert)
                painter.setBrush(Qt::black);
            painter.drawEllipse(box);
            break;
        case EPlOverlayKind::Marker: {
            painter.setBrush(FromWindowsRgb(item.fill));
            const QRect handle(item.x1 - 3, item.y1 - 3, 7, 7);
            if (item.markerKind == kPlMarkerCircle) {
                painter.drawEllipse(handle);
            } else if (item.markerKind == kPlMarkerTriangle) {
                const QPoint corners[3] = {QPoint(item.x1, item.y1 - 4), QPoint(item.x1 + 4, item.y1 + 3),
                                           QPoint(item.x1 - 4, item.y1 + 3)};
                painter.drawPolygon(corners, 3);
            } else if (item.markerKind == kPlMarkerLineAndCircle) {
                painter.drawLine(item.x1, item.y1 - kPlMarkerLineLength, item.x1, item.y1);
                painter.drawEllipse(handle);
            } else {
                painter.drawRect(handle);
            }
            break;
        }
        case EPlOverlayKind::Text: {
            const QString text = QString::fromStdU16String(item.text);
            const QFontMetrics metrics(painter.font());
            const SPlWindowPoint origin =
                OverlayTextOrigin(item.x1, item.y1, metrics.horizontalAdvance(text), metrics.height(), item.textFlags);
            painter.drawText(QPoint(origin.x, origin.y + metrics.ascent()), text);
            break;
        }
        }
    }
}

QPointF CPlPlanView::PaintBoxPos(const QPointF& viewportPos) const
{
    return QPointF(viewportPos.x() + static_cast<double>(ScrollX()) - m_offsetX,
                   viewportPos.y() + static_cast<double>(ScrollY()) - m_offsetY);
}

void CPlPlanView::mousePressEvent(QMouseEvent* event)
{
    m_releaseOfDoubleClick = false;
    if (mouseInput) {
        const QPointF at = PaintBoxPos(event->position());
        mouseInput(EMouseKind::Press, event->button(), event->modifiers(), at.x(), at.y(), false);
    }
    event->accept();
}

void CPlPlanView::mouseMoveEvent(QMouseEvent* event)
{
    if (mouseInput) {
        const QPointF at = PaintBoxPos(event->position());
        mouseInput(EMouseKind::Move, Qt::NoButton, event->modifiers(), at.x(), at.y(), false);
    }
    event->accept();
}

void CPlPlanView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool doubleClick = m_releaseOfDoubleClick;
    m_releaseOfDoubleClick = false;
    if (mouseInput) {
        const QPointF at = PaintBoxPos(event->position());
        // The double click runs once its button is up: it often opens a modal dialog, and
        // one opened while the button is held never sees that release, so the toolkit
        // would take the user's first click in the dialog for it.
        if (doubleClick)
            mouseInput(EMouseKind::DoubleClick, event->button(), m_doubleClickModifiers, m_doubleClickAt.x(),
                       m_doubleClickAt.y(), true);
        mouseInput(EMouseKind::Release, event->button(), event->modifiers(), at.x(), at.y(), doubleClick);
    }
    event->accept();
}

void CPlPlanView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the double click in place of the second press; the press is passed on
    // with the flag, as the window library would, and the double click itself at the
    // release, where the press was.
    m_releaseOfDoubleClick = true;
    m_doubleClickAt = PaintBoxPos(event->position());
    m_doubleClickModifiers = event->modifiers();
    if (mouseInput)
        mouseInput(EMouseKind::Press, event->button(), event->modifiers(), m_doubleClickAt.x(), m_doubleClickAt.y(),
                   true);
    event->accept();
}
