// The engine half of the viewer's OpenGL window control: a UI container
// of 2D controls and viewports, the keys and buttons held, painting, idle
// updates and the context's open and close events. The window library's
// half (the window, its context, its events) derives from it and supplies
// the platform operations. TZidariControl adds a scene manager filling the
// control and loading a model into it.
#pragma once

#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/timing.h"
#include "viewer/engine/ui/gl_container.h"
#include "viewer/engine/ui/window_glue.h"
#include "viewer/engine/view/scene_manager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TX3DRootNode;

class TZidariControlCustom : public TComponent {
public:
    class TContainer : public TGLContainer {
    public:
        explicit TContainer(TZidariControlCustom* parent);
        TZidariControlCustom* Parent() const { return m_parent; }

        void SetCursor(TMouseCursor value) override;
        void Invalidate() override;
        bool GLInitialized() override;
        std::uint32_t Width() override;
        std::uint32_t Height() override;
        TRectangle Rect() override;
        std::int32_t MouseX() override;
        std::int32_t MouseY() override;
        void SetMousePosition(std::int32_t x, std::int32_t y) override;
        std::uint32_t Dpi() override { return 96; }
        TMouseButtons MousePressed() override;
        TKeysPressed* Pressed() override;
        TFramesPerSecond& Fps() override;
        float FpsSecondsPassed() override;

    private:
        TZidariControlCustom* m_parent;
        TMouseCursor m_shownCursor = mcDefault;
    };

    explicit TZidariControlCustom(TComponent* owner);
    ~TZidariControlCustom() override;

    TContainer& Container() { return *m_container; }
    std::int32_t MouseX = 0, MouseY = 0;
    bool GLInitialized() const { return m_glInitialized; }
    TKeysPressed Pressed;
    TMouseButtons MousePressed = 0;
    bool Invalidated() const { return m_invalidated; }
    TFramesPerSecond Fps;
    // Greater than 0: every idle step counts that many seconds instead of
    // the time that passed (scripted runs).
    float FixedSecondsPassed = 0;

    // --- the window library's side
    virtual bool PlatformMakeCurrent() = 0;
    virtual void PlatformSwapBuffers() = 0;
    virtual void PlatformInvalidate() = 0;
    virtual std::uint32_t Width() = 0;
    virtual std::uint32_t Height() = 0;
    // Cursor kinds 0 default, 1 hidden, 2 default, 3 arrow, 4 wait, 5 text, 6 hand.
    virtual void PlatformSetCursor(TMouseCursor cursor) = 0;
    virtual void PlatformSetMousePosition(std::int32_t x, std::int32_t y) = 0;
    // The buffer drawn into before the swap.
    virtual TColorBuffer DrawBuffer() { return cbBack; }
    // True once the window library's half is destroyed (from the destructors down).
    bool PlatformGone() const { return m_platformGone; }

    // The first success opens the engine side.
    bool MakeCurrent();
    // Before the window's context goes.
    void ContextDestroying();
    void Resized();
    void Invalidate();
    void Paint();
    virtual void DoUpdate();
    void ReleaseAllKeysAndMouse();

    // Virtual-key codes; key becomes 0 when it must not go on to the window
    // library (arrows never move the focus; handled keys). True when handled.
    bool KeyDown(std::uint32_t& key, TModifierKeys shift);
    bool KeyUp(std::uint32_t& key, TModifierKeys shift);
    bool MouseDown(TWindowMouseButton button, TModifierKeys shift, std::int32_t x, std::int32_t y);
    bool MouseUp(TWindowMouseButton button, TModifierKeys shift, std::int32_t x, std::int32_t y);
    void MouseMove(TModifierKeys shift, std::int32_t x, std::int32_t y);
    // In the window library's units: 120 for one notch.
    bool MouseWheel(float wheelDelta, bool vertical);
    void FocusLost();

    // A fresh frame of the control's size, read back before any swap.
    std::unique_ptr<TRGBImage> SaveScreen();
    TRectangle Rect() { return Rectangle(0, 0, Width(), Height()); }

private:
    void UpdateModifiers(TModifierKeys shift);
    void AggressiveUpdate();

protected:
    bool m_platformGone = false;

private:
    std::unique_ptr<TContainer> m_container;
    bool m_glInitialized = false;
    bool m_invalidated = false;
};

// Every live control in creation order; the first one's context is shared by the later ones.
const std::vector<TZidariControlCustom*>& ZidariControls();
// Contexts opened and not yet closed.
std::int32_t ZidariContextCounter();
// Frames per second of the idle loop at most; 0 or less: no limit.
extern float LimitFPS;
// One idle pass of all controls. The window library repeats it on a timer
// of this interval, so that the limit never blocks the thread.
void ApplicationIdle();
std::int32_t IdleIntervalMilliseconds();

class TZidariControl : public TZidariControlCustom {
public:
    // Makes the control's scene manager (a layer above may bring its own class).
    using TSceneManagerFactory = TZidariSceneManager* (*)(TComponent* owner);

    explicit TZidariControl(TComponent* owner);
    TZidariControl(TComponent* owner, TSceneManagerFactory makeSceneManager);
    ~TZidariControl() override;

    TZidariSceneManager& SceneManager() { return *m_sceneManager; }
    TZidariScene* MainScene() const { return m_sceneManager->MainScene(); }
    TCamera* Camera() const { return m_sceneManager->Camera(); }

    // The file is read first: a file that cannot be read raises and leaves the shown scene.
    void LoadURL(const std::string& url);
    void LoadRootNode(TX3DRootNode* node, bool ownsRootNode);

protected:
    // The main scene, the items and the camera go; with the context made
    // current first when it is open (never from a destructor of this class,
    // where the window's side is gone already).
    void FreeScene(bool makeCurrent = true);

private:
    TZidariSceneManager* m_sceneManager;
};
