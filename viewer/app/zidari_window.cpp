#include "viewer/app/zidari_window.h"

#include "viewer/app/qt_virtual_keys.h"
#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/extras/game/game_scene_manager.h"

#include <QCursor>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {

QTimer* g_idleTimer = nullptr;

void* QtProcAddress(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

TZidariWindow* FirstWindow()
{
    for (TZidariControlCustom* control : ZidariControls())
        if (auto* window = dynamic_cast<TZidariWindow*>(control))
            return window;
    return nullptr;
}

std::int32_t Pixels(double value)
{
    return static_cast<std::int32_t>(std::lround(value));
}

bool ButtonOf(Qt::MouseButton button, TWindowMouseButton& result)
{
    switch (button) {
    case Qt::LeftButton: result = wmbLeft; return true;
    case Qt::RightButton: result = wmbRight; return true;
    case Qt::MiddleButton: result = wmbMiddle; return true;
    case Qt::BackButton: result = wmbExtra1; return true;
    case Qt::ForwardButton: result = wmbExtra2; return true;
    default: return false;
    }
}

}  // namespace

TZidariWindow::TZidariWindow()
    : TZidariControl(nullptr, [](TComponent* owner) -> TZidariSceneManager* { return new TGameSceneManager(owner); })
{
    setSurfaceType(QWindow::OpenGLSurface);
    if (!g_idleTimer) {
        g_idleTimer = new QTimer();
        QObject::connect(g_idleTimer, &QTimer::timeout, [] { ApplicationIdle(); });
        g_idleTimer->start(IdleIntervalMilliseconds());
    }
}

TZidariWindow::~TZidariWindow()
{
    // Scene and container go while the context still exists.
    FreeScene();
    DestroyContext();
    bool another = false;
    for (TZidariControlCustom* control : ZidariControls())
        if (control != this && dynamic_cast<TZidariWindow*>(control))
            another = true;
    if (!another) {
        delete g_idleTimer;
        g_idleTimer = nullptr;
    }
}

void TZidariWindow::UpdateIdleInterval()
{
    if (g_idleTimer)
        g_idleTimer->setInterval(IdleIntervalMilliseconds());
}

QWidget* TZidariWindow::CreateContainer(QWidget* parent)
{
    m_widget = QWidget::createWindowContainer(this, parent);
    m_widget->setFocusPolicy(Qt::StrongFocus);
    m_widget->setMinimumSize(1, 1);
    return m_widget;
}

void TZidariWindow::SetMultiSampling(int samples)
{
    if (samples == m_multiSampling)
        return;
    m_multiSampling = samples;
    if (m_context) {
        DestroyContext();
        if (isExposed())
            Invalidate();
    }
}

bool TZidariWindow::CreateContext()
{
    if (m_context)
        return true;
    if (m_contextFailed)
        return false;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(m_multiSampling > 1 ? m_multiSampling : 0);
    setFormat(format);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    TZidariWindow* first = FirstWindow();
    if (first && first != this && first->Context())
        context->setShareContext(first->Context());
    if (!context->create()) {
        m_contextFailed = true;
        return false;
    }
    m_context = std::move(context);
    return true;
}

void TZidariWindow::DestroyContext()
{
    if (!m_context)
        return;
    ContextDestroying();
    m_context->doneCurrent();
    m_context.reset();
}

bool TZidariWindow::PlatformMakeCurrent()
{
    if (!isExposed() && !m_context)
        return false;
    if (!CreateContext())
        return false;
    if (!m_context->makeCurrent(this))
        return false;
    SetGLProcAddressLoader(QtProcAddress);
    return true;
}

void TZidariWindow::PlatformSwapBuffers()
{
    if (m_context)
        m_context->swapBuffers(this);
}

void TZidariWindow::PlatformInvalidate()
{
    requestUpdate();
}

// The engine draws, reads back and picks in the device pixels of the
// framebuffer; Qt gives sizes and mouse positions in logical ones.
std::uint32_t TZidariWindow::Width()
{
    return static_cast<std::uint32_t>(std::max(0, Pixels(width() * devicePixelRatio())));
}
std::uint32_t TZidariWindow::Height()
{
    return static_cast<std::uint32_t>(std::max(0, Pixels(height() * devicePixelRatio())));
}

std::int32_t TZidariWindow::DeviceX(const QMouseEvent& event) const
{
    return Pixels(event.position().x() * devicePixelRatio());
}
std::int32_t TZidariWindow::DeviceY(const QMouseEvent& event) const
{
    return Pixels(event.position().y() * devicePixelRatio());
}

void TZidariWindow::PlatformSetCursor(TMouseCursor cursor)
{
    switch (cursor) {
    case 1: setCursor(Qt::BlankCursor); break;
    case 4: setCursor(Qt::WaitCursor); break;
    case 5: setCursor(Qt::IBeamCursor); break;
    case 6: setCursor(Qt::PointingHandCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void TZidariWindow::PlatformSetMousePosition(std::int32_t x, std::int32_t y)
{
    const qreal ratio = devicePixelRatio();
    QCursor::setPos(mapToGlobal(QPoint(Pixels(x / ratio), Pixels(y / ratio))));
}

bool TZidariWindow::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        if (isExposed())
            Paint();
        return true;
    }
    return QWindow::event(event);
}

void TZidariWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        Paint();
}

void TZidariWindow::resizeEvent(QResizeEvent*)
{
    Resized();
}

void TZidariWindow::keyPressEvent(QKeyEvent* event)
{
    if (KeyPreview)
        KeyPreview(event->key(), event->modifiers());
    std::uint32_t key = QtKeyToVirtualKey(event->key(), event->modifiers());
    if (key == 0) {
        event->ignore();
        return;
    }
    KeyDown(key, QtModifiersToShift(event->modifiers()));
    event->setAccepted(key == 0);
}

void TZidariWindow::keyReleaseEvent(QKeyEvent* event)
{
    std::uint32_t key = QtKeyToVirtualKey(event->key(), event->modifiers());
    if (key == 0 || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    KeyUp(key, QtModifiersToShift(event->modifiers()));
    event->setAccepted(key == 0);
}

void TZidariWindow::mousePressEvent(QMouseEvent* event)
{
    TWindowMouseButton button;
    if (ButtonOf(event->button(), button))
        MouseDown(button, QtModifiersToShift(event->modifiers()), DeviceX(*event), DeviceY(*event));
    requestActivate();
}

void TZidariWindow::mouseReleaseEvent(QMouseEvent* event)
{
    TWindowMouseButton button;
    if (ButtonOf(event->button(), button))
        MouseUp(button, QtModifiersToShift(event->modifiers()), DeviceX(*event), DeviceY(*event));
}

void TZidariWindow::mouseMoveEvent(QMouseEvent* event)
{
    MouseMove(QtModifiersToShift(event->modifiers()), DeviceX(*event), DeviceY(*event));
}

void TZidariWindow::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool vertical = delta.y() != 0 || delta.x() == 0;
    event->setAccepted(MouseWheel(static_cast<float>(vertical ? delta.y() : delta.x()), vertical));
}

void TZidariWindow::focusOutEvent(QFocusEvent* event)
{
    QWindow::focusOutEvent(event);
    FocusLost();
}
