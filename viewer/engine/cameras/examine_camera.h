// The examine camera: the model turns about its centre, moves and zooms, by
// keys, drags, the wheel and the 3D mouse, and keeps spinning after a key
// is released. In turntable mode the model turns only about its vertical
// axis and the view tilts. The view is kept as a transformation of the
// model, not as camera vectors.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/ui/input_shortcuts.h"

class TExamineCamera : public TCamera {
public:
    explicit TExamineCamera(TComponent* owner);

    TVector3Single MoveAmount{0, 0, 0};
    TRotationQuaternion Rotations = IdentityQuaternion;
    // Spin speed about the view's X, Y, Z axes, radians per second.
    TVector3Single RotationsAnim{0, 0, 0};
    float ScaleFactor = 1;
    float RotationAccelerationSpeed = 5.0f;
    float RotationSpeed = 2.0f;
    bool Turntable = false;

    // [axis][0 negative, 1 positive]
    TInputShortcut* Inputs_Move[3][2];
    TInputShortcut* Inputs_Rotate[3][2];
    TInputShortcut* Input_ScaleLarger;
    TInputShortcut* Input_ScaleSmaller;
    TInputShortcut* Input_Home;
    TInputShortcut* Input_StopRotating;

    const TVector3Single& CenterOfRotation() const { return m_centerOfRotation; }
    const TBox3D& ModelBox() const { return m_modelBox; }
    void SetModelBox(const TBox3D& value);
    bool RotationAccelerate() const { return m_rotationAccelerate; }
    // A change also stops the spin.
    void SetRotationAccelerate(bool value);
    bool MouseNavigation() const { return HasInput(ciMouseDragging); }
    void SetMouseNavigation(bool value);

    // False when there is no model size to zoom by, or when zooming in
    // would take the camera out through the other side of the box.
    bool Zoom(float factor);
    void Move(int axis, float distance);
    void Scale(float factor);
    void StopRotating();

    bool Press(const TInputEvent& event) override;
    bool MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) override;
    bool Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed) override;
    bool Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed) override;
    void Idle(float secondsPassed, bool& handleInput) override;
    void VisibleChange() override;
    bool SuspendAllowed() override { return false; }
    TMatrix4Single Matrix() override;
    TMatrix4Single RotationMatrix() override { return QuaternionToRotationMatrix(Rotations); }
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up) override;
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                 TVector3Single& gravityUp) override;
    TVector3Single GetPosition() override;
    TVector3Single GetGravityUp() override { return DefaultCameraUp; }
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 bool adjustUp = true) override;
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 const TVector3Single& gravityUp, bool adjustUp = true) override;
    TNavigationType GetNavigationType() override { return Turntable ? ntTurntable : ntExamine; }

private:
    TMatrix4Single MatrixInverse() const;
    TMatrix4Single Turn() const;
    // The translation of the view under the turn.
    TVector3Single Shift(const TMatrix4Single& turn) const;
    bool ModelHasSize() const { return !m_modelBox.IsEmptyOrZero(); }
    void ChangeSpin(int axis, float direction, float secondsPassed);
    TRotationQuaternion DragRotation(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY,
                                     float size);
    TRotationQuaternion DragRotationXY(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY,
                                       float size, float weight);

    TVector3Single m_centerOfRotation{0, 0, 0};
    // The turn at the last SetView, about which MoveAmount is the camera's own shift.
    TMatrix4Single m_viewTurn = IdentityMatrix4Single;
    TBox3D m_modelBox = EmptyBox3D;
    bool m_rotationAccelerate = true;
    TVector3Single m_position{0, 0, 0};
    TVector3Single m_direction = DefaultCameraDirection;
    TVector3Single m_up = DefaultCameraUp;
};
