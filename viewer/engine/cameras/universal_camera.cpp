#include "viewer/engine/cameras/universal_camera.h"

#include "viewer/engine/base/core_utils.h"

TExamineCameraInUniversal::TExamineCameraInUniversal(TUniversalCamera* owner) : TExamineCamera(owner), Universal(owner)
{
    SetName("Examine");
}

bool TExamineCameraInUniversal::Animation()
{
    return TExamineCamera::Animation() || Universal->Animation();
}

void TExamineCameraInUniversal::VisibleChange()
{
    TExamineCamera::VisibleChange();
    Universal->ScheduleVisibleChange();
}

void TExamineCameraInUniversal::CursorChanged()
{
    Universal->SetCursor(Universal->Current().Cursor());
}

TWalkCameraInUniversal::TWalkCameraInUniversal(TUniversalCamera* owner) : TWalkCamera(owner), Universal(owner)
{
    SetName("Walk");
}

bool TWalkCameraInUniversal::Animation()
{
    return TWalkCamera::Animation() || Universal->Animation();
}

void TWalkCameraInUniversal::VisibleChange()
{
    TWalkCamera::VisibleChange();
    Universal->ScheduleVisibleChange();
}

void TWalkCameraInUniversal::CursorChanged()
{
    Universal->SetCursor(Universal->Current().Cursor());
}

TUniversalCamera::TUniversalCamera(TComponent* owner)
    : TCamera(owner), m_examine(new TExamineCameraInUniversal(this)), m_walk(new TWalkCameraInUniversal(this))
{
}

TCamera& TUniversalCamera::Current() const
{
    if (m_navigationClass == ncWalk)
        return *m_walk;
    return *m_examine;
}

void TUniversalCamera::SetNavigationClass(TNavigationClass value)
{
    if (m_navigationClass == value)
        return;
    TVector3Single position, direction, up;
    Current().GetView(position, direction, up);
    m_navigationClass = value;
    if (!PerfectlyZeroVector(direction) || !PerfectlyZeroVector(up))
        Current().SetView(position, direction, up, true);
    SetCursor(Current().Cursor());
}

TNavigationType TUniversalCamera::GetNavigationType()
{
    if (Input() == 0)
        return ntNone;
    return Current().GetNavigationType();
}

void TUniversalCamera::SetNavigationType(TNavigationType value)
{
    if (value == GetNavigationType())
        return;
    m_walk->Gravity = false;
    m_walk->PreferGravityUpForRotations = true;
    m_walk->PreferGravityUpForMoving = true;
    m_examine->Turntable = false;
    SetInput(AllCameraInputs);
    switch (value) {
    case ntExamine: SetNavigationClass(ncExamine); break;
    case ntTurntable:
        SetNavigationClass(ncExamine);
        m_examine->Turntable = true;
        break;
    case ntWalk:
        SetNavigationClass(ncWalk);
        m_walk->Gravity = true;
        break;
    case ntFly:
        SetNavigationClass(ncWalk);
        m_walk->PreferGravityUpForMoving = false;
        break;
    case ntNone:
        SetNavigationClass(ncWalk);
        SetInput(0);
        break;
    default: throw EInternalError("TUniversalCamera.SetNavigationType: Value?");
    }
}

void TUniversalCamera::SetInput(TCameraInputs value)
{
    TCamera::SetInput(value);
    m_examine->SetInput(value);
    m_walk->SetInput(value);
}

void TUniversalCamera::SetEnableDragging(bool value)
{
    TCamera::SetEnableDragging(value);
    m_examine->SetEnableDragging(value);
    m_walk->SetEnableDragging(value);
}

void TUniversalCamera::SetProjectionMatrix(const TMatrix4Single& value)
{
    TCamera::SetProjectionMatrix(value);
    m_examine->SetProjectionMatrix(value);
    m_walk->SetProjectionMatrix(value);
}

void TUniversalCamera::SetRadius(float value)
{
    TCamera::SetRadius(value);
    m_examine->SetRadius(value);
    m_walk->SetRadius(value);
}

void TUniversalCamera::SetContainer(TUIContainer* value)
{
    TCamera::SetContainer(value);
    m_walk->SetContainer(value);
    m_examine->SetContainer(value);
}

void TUniversalCamera::ContainerResize(std::uint32_t width, std::uint32_t height)
{
    TCamera::ContainerResize(width, height);
    m_walk->ContainerResize(width, height);
    m_examine->ContainerResize(width, height);
}

void TUniversalCamera::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up)
{
    Current().GetView(position, direction, up);
}

void TUniversalCamera::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                               TVector3Single& gravityUp)
{
    Current().GetView(position, direction, up, gravityUp);
}

void TUniversalCamera::SetView(const TVector3Single& position, const TVector3Single& direction,
                               const TVector3Single& up, bool adjustUp)
{
    TVisibleChangeSchedule schedule(*this);
    m_examine->SetView(position, direction, up, adjustUp);
    m_walk->SetView(position, direction, up, adjustUp);
}

void TUniversalCamera::SetView(const TVector3Single& position, const TVector3Single& direction,
                               const TVector3Single& up, const TVector3Single& gravityUp, bool adjustUp)
{
    TVisibleChangeSchedule schedule(*this);
    m_examine->SetView(position, direction, up, gravityUp, adjustUp);
    m_walk->SetView(position, direction, up, gravityUp, adjustUp);
}

void TUniversalCamera::SetInitialView(const TVector3Single& position, const TVector3Single& direction,
                                      const TVector3Single& up, bool transformCurrentCamera)
{
    TVisibleChangeSchedule schedule(*this);
    TCamera::SetInitialView(position, direction, up, false);
    m_examine->SetInitialView(position, direction, up, transformCurrentCamera);
    m_walk->SetInitialView(position, direction, up, transformCurrentCamera);
}

bool TUniversalCamera::Press(const TInputEvent& event)
{
    if (TCamera::Press(event))
        return true;
    return Current().Press(event);
}

bool TUniversalCamera::Release(const TInputEvent& event)
{
    if (TCamera::Release(event))
        return true;
    return Current().Release(event);
}

bool TUniversalCamera::MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY)
{
    return TCamera::MouseMove(oldX, oldY, newX, newY) || Current().MouseMove(oldX, oldY, newX, newY);
}

bool TUniversalCamera::Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed)
{
    return Current().Mouse3dRotation(x, y, z, angle, secondsPassed);
}

bool TUniversalCamera::Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed)
{
    return Current().Mouse3dTranslation(x, y, z, length, secondsPassed);
}

void TUniversalCamera::Idle(float secondsPassed, bool& handleInput)
{
    TCamera::Idle(secondsPassed, handleInput);
    Current().Idle(secondsPassed, handleInput);
}
