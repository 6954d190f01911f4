#include "viewer/engine/cameras/camera.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/rays_window.h"

TCamera::TCamera(TComponent* owner) : TInputListener(owner), m_projectionMatrix(ScalingMatrix({1, 1, 1})) { }

void TCamera::SetProjectionMatrix(const TMatrix4Single& value)
{
    m_projectionMatrix = value;
    m_frustum.InitFromMatrices(m_projectionMatrix, Matrix());
}

void TCamera::ScheduleVisibleChange()
{
    if (m_visibleChangeSchedule == 0)
        VisibleChange();
    else
        m_visibleChangePending = true;
}

void TCamera::EndVisibleChangeSchedule()
{
    --m_visibleChangeSchedule;
    if (m_visibleChangeSchedule == 0 && m_visibleChangePending) {
        m_visibleChangePending = false;
        VisibleChange();
    }
}

void TCamera::VisibleChange()
{
    m_frustum.InitFromMatrices(m_projectionMatrix, Matrix());
    TInputListener::VisibleChange();
}

void TCamera::AnimateTo(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                        double time)
{
    GetView(m_animationBeginPosition, m_animationBeginDirection, m_animationBeginUp);
    m_animationEndPosition = position;
    m_animationEndDirection = direction;
    m_animationEndUp = up;
    m_animationEndTime = time;
    m_animationCurrentTime = 0;
    m_animation = !VectorsEqual(m_animationBeginPosition, m_animationEndPosition)
        || !VectorsEqual(m_animationBeginDirection, m_animationEndDirection)
        || !VectorsEqual(m_animationBeginUp, m_animationEndUp);
}

void TCamera::Idle(float secondsPassed, bool& handleInput)
{
    if (!m_animation)
        return;
    m_animationCurrentTime += secondsPassed;
    if (m_animationCurrentTime > m_animationEndTime) {
        m_animation = false;
        SetView(m_animationEndPosition, m_animationEndDirection, m_animationEndUp, true);
    } else if (m_animationEndTime > 0) {
        // A zero-length animation waits for a positive step rather than dividing 0 by 0.
        const float t = static_cast<float>(m_animationCurrentTime / m_animationEndTime);
        SetView(LerpVector3(t, m_animationBeginPosition, m_animationEndPosition),
                LerpVector3(t, m_animationBeginDirection, m_animationEndDirection),
                LerpVector3(t, m_animationBeginUp, m_animationEndUp), true);
    }
}

bool TCamera::Press(const TInputEvent& event)
{
    if (event.EventType == itMouseButton && HasInput(ciMouseDragging) && m_enableDragging && Container()) {
        MouseDraggingStart = {Container()->MouseX(), Container()->MouseY()};
        MouseDraggingStarted = true;
    }
    return false;
}

bool TCamera::Release(const TInputEvent& event)
{
    if (event.EventType == itMouseButton)
        MouseDraggingStarted = false;
    return false;
}

void TCamera::SetInitialView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                             bool transformCurrentCamera)
{
    const TVector3Single dir = Normalized(direction);
    TVector3Single newUp = Normalized(up);
    MakeVectorsOrthoOnTheirPlane(newUp, dir);

    if (transformCurrentCamera) {
        TVector3Single p, d, u;
        GetView(p, d, u);
        p = p + (position - m_initialPosition);
        if (!VectorsPerfectlyEqual(m_initialDirection, dir) || !VectorsPerfectlyEqual(m_initialUp, newUp)) {
            const TRotationQuaternion oldOrientation =
                OrientationQuaternionFromDirectionUp(m_initialDirection, m_initialUp);
            const TRotationQuaternion newOrientation = OrientationQuaternionFromDirectionUp(dir, newUp);
            TRotationQuaternion camera = OrientationQuaternionFromDirectionUp(d, u);
            camera =
                QuaternionMultiply(QuaternionMultiply(newOrientation, QuaternionConjugate(oldOrientation)), camera);
            d = QuaternionRotatePoint(camera, DefaultCameraDirection);
            u = QuaternionRotatePoint(camera, DefaultCameraUp);
        }
        SetView(p, d, u, true);
    }

    m_initialPosition = position;
    m_initialDirection = dir;
    m_initialUp = newUp;
}

void TCamera::GoToInitial()
{
    SetView(m_initialPosition, m_initialDirection, m_initialUp, true);
}

void TCamera::CustomRay(const TRectangle& viewport, std::uint32_t containerHeight, std::int32_t windowX,
                        std::int32_t windowY, bool perspectiveView, const TVector2Single& perspectiveViewAngles,
                        const TVector4Single& orthoViewDimensions, TVector3Single& rayOrigin,
                        TVector3Single& rayDirection)
{
    TVector3Single position, direction, up;
    GetView(position, direction, up);
    const float x = static_cast<float>(windowX - viewport.Left);
    const float y = static_cast<float>(static_cast<std::int32_t>(containerHeight) - windowY - viewport.Bottom);
    ComputePixelRay(x, y, static_cast<std::int32_t>(viewport.Width), static_cast<std::int32_t>(viewport.Height),
                    position, direction, up, perspectiveView, perspectiveViewAngles, orthoViewDimensions, rayOrigin,
                    rayDirection);
}
