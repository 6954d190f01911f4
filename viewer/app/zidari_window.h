// The window library's half of the viewer's OpenGL control: a QWindow
// with its own OpenGL context (compatibility profile, shared with the
// first control's), embedded in a widget. Painting follows update
// requests; the idle passes of all controls run on one 0-ms timer whose
// interval becomes the frame limit's.
#pragma once

#include "viewer/engine/view/zidari_control.h"

#include <QWindow>

#include <functional>
#include <memory>

class QMouseEvent;
class QOpenGLContext;
class QTimer;
class QWidget;

class TZidariWindow : public QWindow, public TZidariControl {
public:
    TZidariWindow();
    ~TZidariWindow() override;

    // The widget that holds this window in a form.
    QWidget* CreateContainer(QWidget* parent);
    QWidget* ContainerWidget() const { return m_widget; }

    // Samples per pixel, 4 or 1; a changed value takes a new context.
    int MultiSampling() const { return m_multiSampling; }
    void SetMultiSampling(int samples);

    // Sees every key before the control (the form's key preview).
    std::function<void(int qtKey, Qt::KeyboardModifiers modifiers)> KeyPreview;

    bool PlatformMakeCurrent() override;
    void PlatformSwapBuffers() override;
    void PlatformInvalidate() override;
    std::uint32_t Width() override;
    std::uint32_t Height() override;
    void PlatformSetCursor(TMouseCursor cursor) override;
    void PlatformSetMousePosition(std::int32_t x, std::int32_t y) override;

    QOpenGLContext* Context() const { return m_context.get(); }
    // The frame limit changed: the idle timer takes its new interval.
    static void UpdateIdleInterval();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The event's place in device pixels, as the engine counts them.
    std::int32_t DeviceX(const QMouseEvent& event) const;
    std::int32_t DeviceY(const QMouseEvent& event) const;
    bool CreateContext();
    void DestroyContext();

    std::unique_ptr<QOpenGLContext> m_context;
    QWidget* m_widget = nullptr;
    int m_multiSampling = 4;
    bool m_contextFailed = false;
};
