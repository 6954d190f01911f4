// The base of everything that takes input or draws over the 3D view, and
// the container that routes a window's events to its controls front to
// back, tracks the control under the mouse (focus), the control that
// captured a drag, the cursor and tooltips, and polls the 3D mouse. The
// window control implements the container's window-dependent operations.
#pragma once

#include "viewer/engine/base/component.h"
#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/rectangles.h"
#include "viewer/engine/base/timing.h"
#include "viewer/engine/ui/keys.h"
#include "viewer/engine/ui/mouse_3d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TUIContainer;
class TInputListener;

// 0 is the default cursor, 1 the hidden one.
using TMouseCursor = std::int32_t;
constexpr TMouseCursor mcDefault = 0, mcNone = 1;

enum TRenderStyle : std::uint8_t { rs2D, rs3D };

// A handler of a listener's notifications: a function and the object it
// works for, comparable so that the container can tell its own handler.
struct TListenerEvent {
    void (*Code)(void* data, TInputListener& sender) = nullptr;
    void* Data = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    void operator()(TInputListener& sender) const { Code(Data, sender); }
    bool operator==(const TListenerEvent& other) const = default;

    template <class T, void (T::*Method)(TInputListener&)> static TListenerEvent Of(T* object)
    {
        TListenerEvent event;
        event.Code = [](void* data, TInputListener& sender) { (static_cast<T*>(data)->*Method)(sender); };
        event.Data = object;
        return event;
    }
};

class TInputListener : public TComponent {
public:
    explicit TInputListener(TComponent* owner);

    TListenerEvent OnVisibleChange;
    TListenerEvent OnCursorChange;
    // What a listener answers as "handled" for an event it acted on; when
    // false the event goes on to the next listener.
    bool ExclusiveEvents = true;

    TUIContainer* Container() const { return m_container; }
    virtual void SetContainer(TUIContainer* value) { m_container = value; }
    TMouseCursor Cursor() const { return m_cursor; }
    // Wished while the listener has the focus.
    void SetCursor(TMouseCursor value);

    virtual void CursorChanged();
    virtual bool Press(const TInputEvent& event) { return false; }
    virtual bool Release(const TInputEvent& event) { return false; }
    // Container pixels with Y from the top.
    virtual bool MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) { return false; }
    virtual bool Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed) { return false; }
    virtual bool Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed) { return false; }
    // handleInput: whether the listener may act on held keys and buttons;
    // one that did clears it for the listeners behind it.
    virtual void Idle(float secondsPassed, bool& handleInput) { }
    // Something that changes the picture changed.
    virtual void VisibleChange();
    // Whether the window may sleep until the next event.
    virtual bool SuspendAllowed() { return true; }
    virtual void ContainerResize(std::uint32_t width, std::uint32_t height) { }

    bool ContainerSizeKnown() const;
    std::uint32_t ContainerWidth() const;
    std::uint32_t ContainerHeight() const;
    TRectangle ContainerRect() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TUIContainer* m_container = nullptr;
    TMouseCursor m_cursor = mcDefault;
};

class TUIControl : public TInputListener {
public:
    explicit TUIControl(TComponent* owner);
    // Frees the GL resources first.
    ~TUIControl() override;

    // While non-zero, adding to and removing from an opened container
    // leaves the GL resources alone.
    std::uint32_t ContextOpenCloseLock = 0;

    bool Focused() const { return m_focused; }
    bool GLInitialized() const { return m_glInitialized; }
    bool Exists() const { return m_exists; }
    void SetExists(bool value);

    virtual bool GetExists() { return m_exists; }
    // The container point (Y from the top); the base never claims the mouse.
    virtual bool PositionInside(std::int32_t x, std::int32_t y) { return false; }
    virtual void BeforeDraw() { }
    virtual void Draw() { DrawContents(); }
    virtual TRenderStyle DrawStyle() { return rs2D; }
    virtual void DrawContents() { }
    virtual TRenderStyle TooltipStyle() { return rs2D; }
    virtual bool TooltipExists() { return false; }
    // At the container's TooltipX, TooltipY.
    virtual void DrawTooltip() { }
    virtual void GLContextOpen() { m_glInitialized = true; }
    virtual void GLContextClose() { m_glInitialized = false; }
    virtual void SetFocused(bool value) { m_focused = value; }

private:
    bool m_focused = false;
    bool m_glInitialized = false;
    bool m_exists = true;
};

// A control placed by its bottom-left corner in container pixels.
class TUIRectangularControl : public TUIControl {
public:
    using TUIControl::TUIControl;

    std::int32_t Left() const { return m_left; }
    std::int32_t Bottom() const { return m_bottom; }
    void SetLeft(std::int32_t value);
    void SetBottom(std::int32_t value);
    virtual TRectangle Rect() = 0;

private:
    std::int32_t m_left = 0;
    std::int32_t m_bottom = 0;
};

// The controls of a container, index 0 the front one; it does not own them.
class TContainerControls {
public:
    explicit TContainerControls(TUIContainer& container) : m_container(container) { }
    TContainerControls(const TContainerControls&) = delete;
    TContainerControls& operator=(const TContainerControls&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TUIControl* Items(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }
    TUIControl* operator[](std::int32_t index) const { return Items(index); }
    std::int32_t IndexOf(const TUIControl* control) const;
    void Add(TUIControl* control);
    void Insert(std::int32_t index, TUIControl* control);
    void InsertFront(TUIControl* control) { Insert(0, control); }
    void Delete(std::int32_t index);
    // Removes the first occurrence; -1 when there is none.
    std::int32_t Remove(TUIControl* control);
    // Removes every occurrence and answers how many there were.
    std::int32_t RemoveAll(TUIControl* control);
    void Clear();

private:
    friend class TUIContainer;
    void Added(TUIControl* control);
    void Removed(TUIControl* control);

    TUIContainer& m_container;
    std::vector<TUIControl*> m_items;
};

class TUIContainer : public TComponent {
public:
    using TContainerEvent = std::function<void(TUIContainer&)>;

    explicit TUIContainer(TComponent* owner);
    ~TUIContainer() override;

    TContainerEvent OnOpen, OnClose, OnOpenObject, OnCloseObject;
    TContainerEvent OnBeforeDraw, OnDraw, OnResize, OnIdle;
    std::function<void(TUIContainer&, const TInputEvent&)> OnPress, OnRelease;
    std::function<void(TUIContainer&, std::int32_t newX, std::int32_t newY)> OnMouseMove;

    TContainerControls& Controls() { return m_controls; }
    // The pass in which OnDraw runs.
    TRenderStyle RenderStyle = rs2D;
    TUIControl* Focus() const { return m_focus; }
    // Takes the moves and releases after a press it handled, until all buttons are up.
    TUIControl* CaptureInput() const { return m_captureInput; }
    std::uint32_t TooltipDelay = 1000;  // ms the mouse must rest
    std::uint32_t TooltipDistance = 10;  // px it may move meanwhile
    bool TooltipVisible() const { return m_tooltipVisible; }
    std::int32_t TooltipX() const { return m_tooltipX; }
    std::int32_t TooltipY() const { return m_tooltipY; }
    T3DConnexionDevice* Mouse3d() const { return m_mouse3d.get(); }
    void SetMouse3d(std::unique_ptr<T3DConnexionDevice> device) { m_mouse3d = std::move(device); }
    float Mouse3dPollTimer = 0;

    // Window-dependent operations.
    virtual void SetCursor(TMouseCursor value) = 0;
    virtual void EventRender() = 0;
    virtual void Invalidate() = 0;
    virtual bool GLInitialized() = 0;
    virtual std::uint32_t Width() = 0;
    virtual std::uint32_t Height() = 0;
    virtual TRectangle Rect() = 0;
    // Pixels, Y from the top.
    virtual std::int32_t MouseX() = 0;
    virtual std::int32_t MouseY() = 0;
    virtual void SetMousePosition(std::int32_t x, std::int32_t y) = 0;
    virtual std::uint32_t Dpi() = 0;
    virtual TMouseButtons MousePressed() = 0;
    virtual TKeysPressed* Pressed() = 0;
    virtual TFramesPerSecond& Fps() = 0;
    // The frame timer's seconds of the last idle step and the timer value at its start.
    virtual float FpsSecondsPassed() { return Fps().UpdateSecondsPassed(); }
    virtual TTimerResult FpsUpdateStartTime() { return Fps().UpdateStartTime(); }

    // Window events.
    void EventOpen(std::int32_t openWindowsCount);
    void EventClose(std::int32_t openWindowsCount);
    bool EventPress(const TInputEvent& event);
    bool EventRelease(const TInputEvent& event);
    // Called before the window stores the new position.
    void EventMouseMove(std::int32_t newX, std::int32_t newY);
    void EventIdle();
    void EventBeforeDraw();
    void EventResize();

    void UpdateFocusAndMouseCursor();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TContainerControls;
    void ControlsVisibleChange(TInputListener& sender) { Invalidate(); }
    TListenerEvent ControlsVisibleChangeEvent();
    void ForgetControl(TUIControl* control);
    TUIControl* ControlUnderMouse();
    void UpdateTooltip();
    void PollMouse3d(float secondsPassed);

    TContainerControls m_controls;
    TUIControl* m_focus = nullptr;
    TUIControl* m_captureInput = nullptr;
    bool m_tooltipVisible = false;
    std::int32_t m_tooltipX = 0;
    std::int32_t m_tooltipY = 0;
    bool m_hasTooltipAnchor = false;
    std::int32_t m_tooltipAnchorX = 0;
    std::int32_t m_tooltipAnchorY = 0;
    TTimerResult m_tooltipAnchorTime = 0;
    std::unique_ptr<T3DConnexionDevice> m_mouse3d;
    bool m_destroying = false;
};
