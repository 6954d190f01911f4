// The base of the viewer's cameras: a listener that the viewport feeds with
// input and idle steps and asks for the view. It holds what every camera
// shares: enabled inputs, the initial view, projection and frustum,
// collision radius, the start of a mouse drag, and a smooth move to a
// target view. Changes of view are batched by schedules so that one frame
// fires OnVisibleChange at most once.
#pragma once

#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/rectangles.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/cameras/camera_orientation.h"
#include "viewer/engine/ui/ui_controls.h"

#include <cstdint>

enum TCameraInput : std::uint8_t { ciNormal, ciMouseDragging, ci3dMouse };
// Bits in the order of TCameraInput.
using TCameraInputs = std::uint8_t;
constexpr TCameraInputs CameraInputBit(TCameraInput input)
{
    return static_cast<TCameraInputs>(1u << input);
}
constexpr TCameraInputs AllCameraInputs = 0b111;

enum TNavigationType : std::int32_t { ntExamine, ntTurntable, ntWalk, ntFly, ntNone };

inline constexpr float DefaultCameraRadius = 0.25f;

class TCamera : public TInputListener {
public:
    explicit TCamera(TComponent* owner);

    TCameraInputs Input() const { return m_input; }
    bool HasInput(TCameraInput input) const { return (m_input & CameraInputBit(input)) != 0; }
    virtual void SetInput(TCameraInputs value) { m_input = value; }
    bool EnableDragging() const { return m_enableDragging; }
    virtual void SetEnableDragging(bool value) { m_enableDragging = value; }
    const TMatrix4Single& ProjectionMatrix() const { return m_projectionMatrix; }
    virtual void SetProjectionMatrix(const TMatrix4Single& value);
    float Radius() const { return m_radius; }
    virtual void SetRadius(float value) { m_radius = value; }

    virtual TMatrix4Single Matrix() = 0;
    virtual TMatrix4Single RotationMatrix() = 0;
    virtual void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up) = 0;
    virtual void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                         TVector3Single& gravityUp) = 0;
    virtual TVector3Single GetPosition() = 0;
    virtual TVector3Single GetGravityUp() = 0;
    // adjustUp: of a direction and up that are not orthogonal, up is
    // corrected; otherwise the direction.
    virtual void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                         bool adjustUp = true) = 0;
    virtual void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                         const TVector3Single& gravityUp, bool adjustUp = true) = 0;
    virtual bool Animation() { return m_animation; }
    // transformCurrentCamera: the current view moves along with the change
    // of the initial view.
    virtual void SetInitialView(const TVector3Single& position, const TVector3Single& direction,
                                const TVector3Single& up, bool transformCurrentCamera);
    virtual void GoToInitial();
    virtual TNavigationType GetNavigationType() = 0;

    const TVector3Single& InitialPosition() const { return m_initialPosition; }
    const TVector3Single& InitialDirection() const { return m_initialDirection; }
    const TVector3Single& InitialUp() const { return m_initialUp; }
    const TFrustum& Frustum() const { return m_frustum; }

    // A smooth move from the current view to the given one in time seconds;
    // nothing starts when the camera already has that view.
    void AnimateTo(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                   double time);

    // The pick ray through a window point (container pixels, Y from the
    // top) of a viewport given in container pixels with Y from the bottom.
    void CustomRay(const TRectangle& viewport, std::uint32_t containerHeight, std::int32_t windowX,
                   std::int32_t windowY, bool perspectiveView, const TVector2Single& perspectiveViewAngles,
                   const TVector4Single& orthoViewDimensions, TVector3Single& rayOrigin, TVector3Single& rayDirection);

    void ScheduleVisibleChange();
    void BeginVisibleChangeSchedule() { ++m_visibleChangeSchedule; }
    void EndVisibleChangeSchedule();

    bool Press(const TInputEvent& event) override;
    bool Release(const TInputEvent& event) override;
    // The animation step.
    void Idle(float secondsPassed, bool& handleInput) override;
    // Recalculates the frustum, then fires OnVisibleChange.
    void VisibleChange() override;

protected:
    bool MouseDraggingStarted = false;
    TVector2Integer MouseDraggingStart{};

private:
    std::uint32_t m_visibleChangeSchedule = 0;
    bool m_visibleChangePending = false;
    TCameraInputs m_input = AllCameraInputs;
    TVector3Single m_initialPosition{0, 0, 0};
    TVector3Single m_initialDirection = DefaultCameraDirection;
    TVector3Single m_initialUp = DefaultCameraUp;
    TMatrix4Single m_projectionMatrix;
    float m_radius = DefaultCameraRadius;
    bool m_enableDragging = false;
    bool m_animation = false;
    double m_animationEndTime = 0;
    double m_animationCurrentTime = 0;
    TVector3Single m_animationBeginPosition{}, m_animationBeginDirection{}, m_animationBeginUp{};
    TVector3Single m_animationEndPosition{}, m_animationEndDirection{}, m_animationEndUp{};
    TFrustum m_frustum{};
};

// A visible-change schedule for a scope.
class TVisibleChangeSchedule {
public:
    explicit TVisibleChangeSchedule(TCamera& camera) : m_camera(camera) { m_camera.BeginVisibleChangeSchedule(); }
    ~TVisibleChangeSchedule() { m_camera.EndVisibleChangeSchedule(); }
    TVisibleChangeSchedule(const TVisibleChangeSchedule&) = delete;
    TVisibleChangeSchedule& operator=(const TVisibleChangeSchedule&) = delete;

private:
    TCamera& m_camera;
};
