// The camera the viewer uses: one examine and one walk camera kept at the
// same view, input going to the current one, so that switching between
// examining, walking and flying does not jump. NavigationType is the one
// setting that chooses examine, turntable, walk, fly or none.
#pragma once

#include "viewer/engine/cameras/examine_camera.h"
#include "viewer/engine/cameras/walk_camera.h"

class TUniversalCamera;

enum TNavigationClass : std::int32_t { ncExamine, ncWalk };

class TExamineCameraInUniversal : public TExamineCamera {
public:
    explicit TExamineCameraInUniversal(TUniversalCamera* owner);
    TUniversalCamera* Universal;

    bool Animation() override;
    void VisibleChange() override;
    void CursorChanged() override;
};

class TWalkCameraInUniversal : public TWalkCamera {
public:
    explicit TWalkCameraInUniversal(TUniversalCamera* owner);
    TUniversalCamera* Universal;

    bool Animation() override;
    void VisibleChange() override;
    void CursorChanged() override;
};

class TUniversalCamera : public TCamera {
public:
    explicit TUniversalCamera(TComponent* owner);

    TExamineCamera& Examine() const { return *m_examine; }
    TWalkCamera& Walk() const { return *m_walk; }
    TNavigationClass NavigationClass() const { return m_navigationClass; }
    void SetNavigationClass(TNavigationClass value);
    TCamera& Current() const;
    // EInternalError for a value outside TNavigationType.
    void SetNavigationType(TNavigationType value);
    TNavigationType GetNavigationType() override;

    void SetInput(TCameraInputs value) override;
    void SetEnableDragging(bool value) override;
    void SetProjectionMatrix(const TMatrix4Single& value) override;
    void SetRadius(float value) override;
    void SetContainer(TUIContainer* value) override;
    void ContainerResize(std::uint32_t width, std::uint32_t height) override;

    TMatrix4Single Matrix() override { return Current().Matrix(); }
    TMatrix4Single RotationMatrix() override { return Current().RotationMatrix(); }
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up) override;
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                 TVector3Single& gravityUp) override;
    TVector3Single GetPosition() override { return Current().GetPosition(); }
    TVector3Single GetGravityUp() override { return Current().GetGravityUp(); }
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 bool adjustUp = true) override;
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 const TVector3Single& gravityUp, bool adjustUp = true) override;
    void SetInitialView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                        bool transformCurrentCamera) override;

    bool Press(const TInputEvent& event) override;
    bool Release(const TInputEvent& event) override;
    bool MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) override;
    bool Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed) override;
    bool Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed) override;
    void Idle(float secondsPassed, bool& handleInput) override;
    bool SuspendAllowed() override { return Current().SuspendAllowed(); }

private:
    TExamineCameraInUniversal* m_examine;
    TWalkCameraInUniversal* m_walk;
    TNavigationClass m_navigationClass = ncExamine;
};
