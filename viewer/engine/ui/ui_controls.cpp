#include "viewer/engine/ui/ui_controls.h"

#include "viewer/engine/base/logging.h"

#include <algorithm>

// TInputListener ------------------------------------------------------------

TInputListener::TInputListener(TComponent* owner) : TComponent(owner) { }

void TInputListener::SetCursor(TMouseCursor value)
{
    if (value == m_cursor)
        return;
    m_cursor = value;
    if (m_container)
        m_container->UpdateFocusAndMouseCursor();
    CursorChanged();
}

void TInputListener::CursorChanged()
{
    if (OnCursorChange)
        OnCursorChange(*this);
}

void TInputListener::VisibleChange()
{
    if (OnVisibleChange)
        OnVisibleChange(*this);
}

bool TInputListener::ContainerSizeKnown() const
{
    return m_container && m_container->GLInitialized();
}
std::uint32_t TInputListener::ContainerWidth() const
{
    return ContainerSizeKnown() ? m_container->Width() : 0;
}
std::uint32_t TInputListener::ContainerHeight() const
{
    return ContainerSizeKnown() ? m_container->Height() : 0;
}
TRectangle TInputListener::ContainerRect() const
{
    return ContainerSizeKnown() ? m_container->Rect() : Rectangle(0, 0, 0, 0);
}

void TInputListener::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // A container going away leaves no dangling reference behind.
    if (operation == opRemove && m_container && component == m_container)
        m_container = nullptr;
}

// TUIControl ----------------------------------------------------------------

TUIControl::TUIControl(TComponent* owner) : TInputListener(owner) { }

TUIControl::~TUIControl()
{
    TUIControl::GLContextClose();
    // The container drops the control while it is still a whole TUIControl.
    SendFreeNotifications();
}

void TUIControl::SetExists(bool value)
{
    if (value == m_exists)
        return;
    m_exists = value;
    if (Container())
        Container()->UpdateFocusAndMouseCursor();
}

void TUIRectangularControl::SetLeft(std::int32_t value)
{
    if (value == m_left)
        return;
    m_left = value;
    if (Container())
        Container()->UpdateFocusAndMouseCursor();
}

void TUIRectangularControl::SetBottom(std::int32_t value)
{
    if (value == m_bottom)
        return;
    m_bottom = value;
    if (Container())
        Container()->UpdateFocusAndMouseCursor();
}

// TContainerControls --------------------------------------------------------

std::int32_t TContainerControls::IndexOf(const TUIControl* control) const
{
    auto it = std::find(m_items.begin(), m_items.end(), control);
    return it == m_items.end() ? -1 : static_cast<std::int32_t>(it - m_items.begin());
}

void TContainerControls::Add(TUIControl* control)
{
    Insert(Count(), control);
}

void TContainerControls::Insert(std::int32_t index, TUIControl* control)
{
    if (index < 0 || index > Count())
        throw EInternalError::CreateFmt("TContainerControls.Insert: index %d out of bounds", index);
    m_items.insert(m_items.begin() + index, control);
    Added(control);
}

void TContainerControls::Delete(std::int32_t index)
{
    TUIControl* control = Items(index);
    m_items.erase(m_items.begin() + index);
    Removed(control);
}

std::int32_t TContainerControls::Remove(TUIControl* control)
{
    const std::int32_t index = IndexOf(control);
    if (index >= 0)
        Delete(index);
    return index;
}

std::int32_t TContainerControls::RemoveAll(TUIControl* control)
{
    std::int32_t count = 0;
    while (Remove(control) >= 0)
        ++count;
    return count;
}

void TContainerControls::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

void TContainerControls::Added(TUIControl* control)
{
    TUIContainer& c = m_container;
    if (!control->OnVisibleChange)
        control->OnVisibleChange = c.ControlsVisibleChangeEvent();
    control->FreeNotification(&c);
    control->SetContainer(&c);
    if (c.GLInitialized()) {
        if (control->ContextOpenCloseLock == 0)
            control->GLContextOpen();
        control->ContainerResize(c.Width(), c.Height());
    }
    c.UpdateFocusAndMouseCursor();
}

void TContainerControls::Removed(TUIControl* control)
{
    TUIContainer& c = m_container;
    if (c.GLInitialized() && control->ContextOpenCloseLock == 0)
        control->GLContextClose();
    if (control->OnVisibleChange == c.ControlsVisibleChangeEvent())
        control->OnVisibleChange = TListenerEvent();
    // The same control may still be in the list at another index.
    if (IndexOf(control) < 0)
        control->RemoveFreeNotification(&c);
    c.ForgetControl(control);
    control->SetContainer(nullptr);
    c.UpdateFocusAndMouseCursor();
}

// TUIContainer --------------------------------------------------------------

TUIContainer::TUIContainer(TComponent* owner) : TComponent(owner), m_controls(*this)
{
    try {
        m_mouse3d = std::make_unique<T3DConnexionDevice>("Zidari Control");
    } catch (const Exception& e) {
        if (Log())
            WritelnLog("3D Mouse",
                       Format("Exception %s when initializing T3DConnexionDevice: %s", {e.ClassName(), e.what()}));
    } catch (const std::exception& e) {
        if (Log())
            WritelnLog("3D Mouse",
                       Format("Exception %s when initializing T3DConnexionDevice: %s", {"std::exception", e.what()}));
    }
}

TUIContainer::~TUIContainer()
{
    // The window part of this object is gone: no GL calls and no focus
    // updates; the controls only forget it.
    m_destroying = true;
    for (TUIControl* control : m_controls.m_items) {
        control->RemoveFreeNotification(this);
        if (control->OnVisibleChange == ControlsVisibleChangeEvent())
            control->OnVisibleChange = TListenerEvent();
        control->SetContainer(nullptr);
    }
    m_controls.m_items.clear();
    m_focus = m_captureInput = nullptr;
}

TListenerEvent TUIContainer::ControlsVisibleChangeEvent()
{
    return TListenerEvent::Of<TUIContainer, &TUIContainer::ControlsVisibleChange>(this);
}

void TUIContainer::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove || m_destroying)
        return;
    auto* control = dynamic_cast<TUIControl*>(component);
    if (control) {
        m_controls.RemoveAll(control);
        ForgetControl(control);
    }
}

void TUIContainer::ForgetControl(TUIControl* control)
{
    if (m_focus == control)
        m_focus = nullptr;
    if (m_captureInput == control)
        m_captureInput = nullptr;
}

TUIControl* TUIContainer::ControlUnderMouse()
{
    const std::int32_t x = MouseX(), y = MouseY();
    for (TUIControl* control : m_controls.m_items)
        if (control->GetExists() && control->PositionInside(x, y))
            return control;
    return nullptr;
}

void TUIContainer::UpdateFocusAndMouseCursor()
{
    if (m_destroying)
        return;
    TUIControl* newFocus = m_captureInput ? m_captureInput : ControlUnderMouse();
    if (newFocus != m_focus) {
        if (m_focus)
            m_focus->SetFocused(false);
        m_focus = newFocus;
        if (m_focus)
            m_focus->SetFocused(true);
    }
    SetCursor(m_focus ? m_focus->Cursor() : mcDefault);
}

void TUIContainer::EventOpen(std::int32_t openWindowsCount)
{
    if (openWindowsCount == 1)
        GLContextOpenEvents().ExecuteForward();
    for (std::int32_t i = 0; i < m_controls.Count(); ++i)
        m_controls[i]->GLContextOpen();
    if (OnOpen)
        OnOpen(*this);
    if (OnOpenObject)
        OnOpenObject(*this);
}

void TUIContainer::EventClose(std::int32_t openWindowsCount)
{
    if (OnCloseObject)
        OnCloseObject(*this);
    if (OnClose)
        OnClose(*this);
    for (std::int32_t i = 0; i < m_controls.Count(); ++i)
        m_controls[i]->GLContextClose();
    if (openWindowsCount == 1)
        GLContextCloseEvents().ExecuteBackward();
}

bool TUIContainer::EventPress(const TInputEvent& event)
{
    // Index-based: a handler may change the list.
    for (std::int32_t i = 0; i < m_controls.Count(); ++i) {
        TUIControl* control = m_controls[i];
        if (control->GetExists() && control->PositionInside(MouseX(), MouseY()) && control->Press(event)) {
            // A control that left the container while handling it is not captured.
            if (event.EventType == itMouseButton && control->Container() == this && m_controls.IndexOf(control) >= 0)
                m_captureInput = control;
            return true;
        }
    }
    if (OnPress) {
        OnPress(*this, event);
        return true;
    }
    return false;
}

bool TUIContainer::EventRelease(const TInputEvent& event)
{
    if (m_captureInput && !m_captureInput->GetExists())
        m_captureInput = nullptr;
    TUIControl* captured = m_captureInput;
    if (MousePressed() == 0)
        m_captureInput = nullptr;
    if (captured)
        return captured->Release(event);
    for (std::int32_t i = 0; i < m_controls.Count(); ++i) {
        TUIControl* control = m_controls[i];
        if (control->GetExists() && control->PositionInside(MouseX(), MouseY()) && control->Release(event))
            return true;
    }
    if (OnRelease) {
        OnRelease(*this, event);
        return true;
    }
    return false;
}

void TUIContainer::EventMouseMove(std::int32_t newX, std::int32_t newY)
{
    UpdateFocusAndMouseCursor();
    if (m_captureInput && !m_captureInput->GetExists())
        m_captureInput = nullptr;
    if (m_captureInput) {
        m_captureInput->MouseMove(MouseX(), MouseY(), newX, newY);
        return;
    }
    for (std::int32_t i = 0; i < m_controls.Count(); ++i) {
        TUIControl* control = m_controls[i];
        if (control->GetExists() && control->PositionInside(MouseX(), MouseY())
            && control->MouseMove(MouseX(), MouseY(), newX, newY))
            return;
    }
    if (OnMouseMove)
        OnMouseMove(*this, newX, newY);
}

void TUIContainer::UpdateTooltip()
{
    const TTimerResult now = FpsUpdateStartTime();
    const std::int32_t x = MouseX(), y = MouseY();
    bool visible = false;
    const std::int64_t dx = std::int64_t(m_tooltipAnchorX) - x, dy = std::int64_t(m_tooltipAnchorY) - y;
    const std::int64_t distance = TooltipDistance;
    if (!m_hasTooltipAnchor || dx * dx + dy * dy > distance * distance) {
        m_hasTooltipAnchor = true;
        m_tooltipAnchorX = x;
        m_tooltipAnchorY = y;
        m_tooltipAnchorTime = now;
    } else {
        const TTimerResult frequency = TimerFrequency();
        visible = m_focus && m_focus->TooltipExists() && frequency > 0
            && (1000 * (now - m_tooltipAnchorTime)) / frequency > static_cast<TTimerResult>(TooltipDelay);
    }
    if (visible == m_tooltipVisible)
        return;
    m_tooltipVisible = visible;
    if (visible) {
        m_tooltipAnchorX = m_tooltipX = x;
        m_tooltipAnchorY = m_tooltipY = y;
    }
    Invalidate();
}

void TUIContainer::PollMouse3d(float secondsPassed)
{
    if (!m_mouse3d || !m_mouse3d->Loaded())
        return;
    Mouse3dPollTimer -= secondsPassed;
    if (Mouse3dPollTimer >= 0)
        return;
    const float seconds = 0.05f - Mouse3dPollTimer;
    double tx, ty, tz, length, rx, ry, rz, angle;
    m_mouse3d->GetSensorTranslation(tx, ty, tz, length);
    m_mouse3d->GetSensorRotation(rx, ry, rz, angle);
    for (std::int32_t i = 0; i < m_controls.Count(); ++i) {
        TUIControl* control = m_controls[i];
        if (control->GetExists() && control->PositionInside(MouseX(), MouseY())) {
            control->Mouse3dTranslation(tx, ty, tz, length, seconds);
            control->Mouse3dRotation(rx, ry, rz, angle, seconds);
        }
    }
    while (Mouse3dPollTimer <= 0)
        Mouse3dPollTimer += 0.05f;
}

void TUIContainer::EventIdle()
{
    UpdateTooltip();
    const float secondsPassed = FpsSecondsPassed();
    PollMouse3d(secondsPassed);
    bool handleInput = true;
    for (std::int32_t i = 0; i < m_controls.Count(); ++i) {
        TUIControl* control = m_controls[i];
        if (!control->GetExists())
            continue;
        if (control->PositionInside(MouseX(), MouseY())) {
            control->Idle(secondsPassed, handleInput);
        } else {
            bool dummy = false;
            control->Idle(secondsPassed, dummy);
        }
    }
    if (OnIdle)
        OnIdle(*this);
}

void TUIContainer::EventBeforeDraw()
{
    for (std::int32_t i = 0; i < m_controls.Count(); ++i) {
        TUIControl* control = m_controls[i];
        if (control->GetExists() && control->GLInitialized())
            control->BeforeDraw();
    }
    if (OnBeforeDraw)
        OnBeforeDraw(*this);
}

void TUIContainer::EventResize()
{
    for (std::int32_t i = 0; i < m_controls.Count(); ++i)
        m_controls[i]->ContainerResize(Width(), Height());
    if (OnResize)
        OnResize(*this);
}
