#include "viewer/engine/cameras/examine_camera.h"

#include "viewer/engine/base/planes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr TVector3Single UnitAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr float MaxSpinSpeed = 6;

TInputShortcut* MakeShortcut(TComponent* owner, const std::string& name, TKey key1, char character = 0,
                             bool mouseButtonUse = false)
{
    auto* shortcut = new TInputShortcut(owner);
    shortcut->SetName(name);
    shortcut->Assign(key1, K_None, character, mouseButtonUse, mbLeft);
    return shortcut;
}

TMatrix4Single UniformScaling(float s)
{
    return ScalingMatrix({s, s, s});
}

}  // namespace

TExamineCamera::TExamineCamera(TComponent* owner) : TCamera(owner)
{
    const char* axisNames[3] = {"X", "Y", "Z"};
    const TKey moveKeys[3][2] = {{K_Left, K_Right}, {K_Down, K_Up}, {K_None, K_None}};
    const TKey rotateKeys[3][2] = {{K_Up, K_Down}, {K_Left, K_Right}, {K_None, K_None}};
    for (int axis = 0; axis < 3; ++axis) {
        for (int positive = 0; positive < 2; ++positive) {
            const std::string suffix = std::string(axisNames[axis]) + (positive ? "Inc" : "Dec");
            Inputs_Move[axis][positive] = MakeShortcut(this, "Input_Move" + suffix, moveKeys[axis][positive]);
            Inputs_Rotate[axis][positive] = MakeShortcut(this, "Input_Rotate" + suffix, rotateKeys[axis][positive]);
        }
    }
    Input_ScaleLarger = MakeShortcut(this, "Input_ScaleLarger", K_Numpad_Plus, '+');
    Input_ScaleSmaller = MakeShortcut(this, "Input_ScaleSmaller", K_Numpad_Minus, '-');
    Input_Home = MakeShortcut(this, "Input_Home", K_None);
    Input_StopRotating = MakeShortcut(this, "Input_StopRotating", K_Space, 0, true);
}

// ---------------------------------------------------------------------------
// The view

// The model turns about its centre, which for a world of one far shape lies
// far from the camera; a move that cancels the centre's far coordinates
// would keep nothing of where the camera is. The view is therefore kept as
// the camera's own shift (MoveAmount) plus what the turns since the last
// SetView added about the centre, which is exactly zero until the model
// turns, however far the centre lies.
TMatrix4Single TExamineCamera::Turn() const
{
    return QuaternionToRotationMatrix(Rotations) * UniformScaling(ScaleFactor);
}

TVector3Single TExamineCamera::Shift(const TMatrix4Single& turn) const
{
    TVector3Single shift = MoveAmount;
    for (int row = 0; row < 3; ++row) {
        double turned = 0;
        for (int column = 0; column < 3; ++column)
            turned += (double(m_viewTurn[column][row]) - turn[column][row]) * m_centerOfRotation[column];
        shift[row] += static_cast<float>(turned);
    }
    return shift;
}

TMatrix4Single TExamineCamera::Matrix()
{
    const TMatrix4Single turn = Turn();
    return TranslationMatrix(Shift(turn)) * turn;
}

TMatrix4Single TExamineCamera::MatrixInverse() const
{
    const TMatrix4Single turnBack =
        UniformScaling(1 / ScaleFactor) * QuaternionToRotationMatrix(QuaternionConjugate(Rotations));
    return turnBack * TranslationMatrix(-Shift(Turn()));
}

void TExamineCamera::VisibleChange()
{
    const TMatrix4Single inverse = MatrixInverse();
    m_position = MatrixMultPoint(inverse, {0, 0, 0});
    m_direction = MatrixMultDirection(inverse, DefaultCameraDirection);
    m_up = MatrixMultDirection(inverse, DefaultCameraUp);
    TCamera::VisibleChange();
}

void TExamineCamera::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up)
{
    position = m_position;
    direction = m_direction;
    up = m_up;
}

void TExamineCamera::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                             TVector3Single& gravityUp)
{
    GetView(position, direction, up);
    gravityUp = DefaultCameraUp;
}

TVector3Single TExamineCamera::GetPosition()
{
    return MatrixMultPoint(MatrixInverse(), {0, 0, 0});
}

void TExamineCamera::SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                             bool adjustUp)
{
    TVector3Single dir = direction, newUp = up;
    if (adjustUp)
        MakeVectorsOrthoOnTheirPlane(newUp, dir);
    else
        MakeVectorsOrthoOnTheirPlane(dir, newUp);
    Rotations = QuaternionConjugate(OrientationQuaternionFromDirectionUp(dir, newUp));
    ScaleFactor = 1;
    m_viewTurn = Turn();
    MoveAmount = -QuaternionRotatePoint(Rotations, position);
    RotationsAnim = {0, 0, 0};
    ScheduleVisibleChange();
}

void TExamineCamera::SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                             const TVector3Single&, bool adjustUp)
{
    SetView(position, direction, up, adjustUp);
}

void TExamineCamera::SetModelBox(const TBox3D& value)
{
    m_modelBox = value;
    m_centerOfRotation = m_modelBox.IsEmpty() ? TVector3Single{0, 0, 0} : m_modelBox.Middle();
    ScheduleVisibleChange();
}

void TExamineCamera::SetRotationAccelerate(bool value)
{
    if (m_rotationAccelerate == value)
        return;
    m_rotationAccelerate = value;
    RotationsAnim = {0, 0, 0};
}

void TExamineCamera::SetMouseNavigation(bool value)
{
    const TCameraInputs bit = CameraInputBit(ciMouseDragging);
    SetInput(value ? (Input() | bit) : (Input() & ~bit));
}

// ---------------------------------------------------------------------------
// Moves

bool TExamineCamera::Zoom(float factor)
{
    if (!ModelHasSize())
        return false;
    const TVector3Single oldMoveAmount = MoveAmount;
    const TVector3Single oldPosition = GetPosition();
    MoveAmount[2] += factor * m_modelBox.AverageSizeChecked();
    if (factor > 0 && m_modelBox.PointDistance(GetPosition()) > m_modelBox.PointDistance(oldPosition)) {
        MoveAmount = oldMoveAmount;
        return false;
    }
    VisibleChange();
    return true;
}

void TExamineCamera::Move(int axis, float distance)
{
    MoveAmount[axis] += distance;
    ScheduleVisibleChange();
}

void TExamineCamera::Scale(float factor)
{
    ScaleFactor *= factor;
    ScheduleVisibleChange();
}

void TExamineCamera::StopRotating()
{
    RotationsAnim = {0, 0, 0};
    ScheduleVisibleChange();
}

void TExamineCamera::ChangeSpin(int axis, float direction, float secondsPassed)
{
    if (m_rotationAccelerate) {
        RotationsAnim[axis] = std::clamp(RotationsAnim[axis] + RotationAccelerationSpeed * secondsPassed * direction,
                                         -MaxSpinSpeed, MaxSpinSpeed);
    } else {
        Rotations = QuaternionMultiply(
            QuaternionFromAxisAngle(UnitAxes[axis], false, secondsPassed * RotationSpeed * direction), Rotations);
    }
    ScheduleVisibleChange();
}

void TExamineCamera::Idle(float secondsPassed, bool& handleInput)
{
    TCamera::Idle(secondsPassed, handleInput);
    if (Animation())
        return;

    if (!PerfectlyZeroVector(RotationsAnim)) {
        for (int axis = 0; axis < 3; ++axis) {
            if (RotationsAnim[axis] == 0)
                continue;
            const TRotationQuaternion q =
                QuaternionFromAxisAngle(UnitAxes[axis], false, RotationsAnim[axis] * secondsPassed);
            Rotations = Turntable && axis == 1 ? QuaternionMultiply(Rotations, q) : QuaternionMultiply(q, Rotations);
        }
        QuaternionRenormalizeIfLong(Rotations);
        ScheduleVisibleChange();
    }

    if (!handleInput || !HasInput(ciNormal) || !Container())
        return;
    handleInput = !ExclusiveEvents;
    const float moveChange = ModelHasSize() ? secondsPassed * m_modelBox.AverageSizeChecked() : secondsPassed;
    const TModifierKeys mods = ModifiersDown(Container()->Pressed());
    for (int axis = 0; axis < 3; ++axis) {
        if (mods == mksCtrl) {
            if (Inputs_Move[axis][1]->IsPressed(*Container()))
                Move(axis, moveChange);
            if (Inputs_Move[axis][0]->IsPressed(*Container()))
                Move(axis, -moveChange);
        } else if (mods == 0) {
            if (Inputs_Rotate[axis][1]->IsPressed(*Container()))
                ChangeSpin(axis, 1, secondsPassed);
            if (Inputs_Rotate[axis][0]->IsPressed(*Container()))
                ChangeSpin(axis, -1, secondsPassed);
        }
    }
    if (Input_ScaleLarger->IsPressed(*Container()))
        Scale(std::pow(1.5f, secondsPassed));
    if (Input_ScaleSmaller->IsPressed(*Container()))
        Scale(std::pow(1 / 1.5f, secondsPassed));
}

// ---------------------------------------------------------------------------
// Input events

bool TExamineCamera::Press(const TInputEvent& event)
{
    if (TCamera::Press(event))
        return true;
    const TModifierKeys mods = Container() ? ModifiersDown(Container()->Pressed()) : 0;
    if (!HasInput(ciNormal) || Animation() || mods != 0)
        return false;
    if (event.EventType == itMouseWheel)
        return Zoom(event.MouseWheelScroll / (Turntable ? 40 : 10)) && ExclusiveEvents;
    if (Input_StopRotating->IsEvent(event)) {
        StopRotating();
        return ExclusiveEvents;
    }
    if (Input_Home->IsEvent(event)) {
        GoToInitial();
        return ExclusiveEvents;
    }
    return false;
}

TRotationQuaternion TExamineCamera::DragRotationXY(std::int32_t oldX, std::int32_t oldY, std::int32_t newX,
                                                   std::int32_t newY, float size, float weight)
{
    const TRotationQuaternion qy =
        QuaternionFromAxisAngle({0, 1, 0}, false, static_cast<float>(newX - oldX) * weight / size);
    const TRotationQuaternion qx =
        QuaternionFromAxisAngle({1, 0, 0}, false, static_cast<float>(newY - oldY) * weight / size);
    if (Turntable)
        return QuaternionMultiply(QuaternionMultiply(qx, Rotations), qy);
    return QuaternionMultiply(qx, qy);
}

TRotationQuaternion TExamineCamera::DragRotation(std::int32_t oldX, std::int32_t oldY, std::int32_t newX,
                                                 std::int32_t newY, float size)
{
    const std::int32_t w2 = Container() ? static_cast<std::int32_t>(ContainerWidth() / 2) : 0;
    const std::int32_t h2 = Container() ? static_cast<std::int32_t>(ContainerHeight() / 2) : 0;
    // A window without a half-width or half-height has no edge to roll along.
    if (Turntable || !ContainerSizeKnown() || w2 == 0 || h2 == 0)
        return DragRotationXY(oldX, oldY, newX, newY, size, 1);

    constexpr float pi = std::numbers::pi_v<float>;
    const auto fw2 = static_cast<float>(w2), fh2 = static_cast<float>(h2);
    float roll = std::atan2(static_cast<float>(newY - h2) / fh2, static_cast<float>(newX - w2) / fw2)
        - std::atan2(static_cast<float>(oldY - h2) / fh2, static_cast<float>(oldX - w2) / fw2);
    if (roll > pi)
        roll -= 2 * pi;
    if (roll < -pi)
        roll += 2 * pi;

    const auto width = static_cast<std::int32_t>(ContainerWidth());
    const auto height = static_cast<std::int32_t>(ContainerHeight());
    const std::int32_t x = std::clamp((newX + oldX) / 2, 0, width - 1);
    const std::int32_t y = std::clamp((newY + oldY) / 2, 0, height - 1);
    const float rx = static_cast<float>(x - w2) / fw2, ry = static_cast<float>(y - h2) / fh2;
    const float r = std::min(1.0f, std::sqrt(rx * rx + ry * ry));
    return QuaternionMultiply(QuaternionFromAxisAngle({0, 0, -1}, false, roll * r),
                              DragRotationXY(oldX, oldY, newX, newY, size, 1 - r));
}

bool TExamineCamera::MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY)
{
    const float size = Container() ? static_cast<float>(Container()->Dpi()) : 100;
    const TMouseButtons buttons = Container() ? Container()->MousePressed() : 0;
    if (buttons == 0 || !HasInput(ciMouseDragging) || !EnableDragging() || !MouseDraggingStarted || Animation())
        return false;
    const TModifierKeys mods = ModifiersDown(Container()->Pressed()) & (mksCtrl | mksShift);
    const bool left = (buttons & MouseButtonBit(mbLeft)) != 0;
    const bool middle = (buttons & MouseButtonBit(mbMiddle)) != 0;
    const bool right = (buttons & MouseButtonBit(mbRight)) != 0;

    if (left && mods == 0) {
        const TRotationQuaternion drag = DragRotation(oldX, oldY, newX, newY, size);
        Rotations = Turntable ? drag : QuaternionMultiply(drag, Rotations);
        ScheduleVisibleChange();
        return ExclusiveEvents;
    }
    const bool zoom = Turntable ? middle : ((right && mods == 0) || (left && mods == mksCtrl));
    if (zoom) {
        if (Zoom(static_cast<float>(newY - oldY) / (2 * size)))
            return ExclusiveEvents;
    }
    const bool move = Turntable ? right : ((middle && mods == 0) || (left && mods == mksShift));
    if (move && !m_modelBox.IsEmpty()) {
        const float average = m_modelBox.AverageSizeChecked();
        MoveAmount[0] += static_cast<float>(newX - oldX) * average / (2 * size);
        MoveAmount[1] -= static_cast<float>(newY - oldY) * average / (2 * size);
        ScheduleVisibleChange();
        return ExclusiveEvents;
    }
    return false;
}

bool TExamineCamera::Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed)
{
    if (!HasInput(ci3dMouse) || !ModelHasSize())
        return false;
    const auto moveSize = static_cast<float>(secondsPassed * length / 5000);
    const float average = m_modelBox.AverageSizeChecked();
    bool moved = false;
    if (std::fabs(x) > 5) {
        MoveAmount[0] += average * static_cast<float>(x) * moveSize;
        moved = true;
    }
    if (std::fabs(y) > 5) {
        MoveAmount[1] += average * static_cast<float>(y) * moveSize;
        moved = true;
    }
    if (moved)
        ScheduleVisibleChange();
    if (std::fabs(z) > 5)
        Zoom(moveSize * static_cast<float>(z) / 2);
    return true;
}

bool TExamineCamera::Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed)
{
    if (!HasInput(ci3dMouse))
        return false;
    const auto s = static_cast<float>(secondsPassed * angle / 50);
    TRotationQuaternion turned = Rotations;
    bool applied = false;
    if (std::fabs(x) > 0.4) {
        turned = QuaternionMultiply(QuaternionFromAxisAngle({1, 0, 0}, false, s * static_cast<float>(x)), turned);
        applied = true;
    }
    if (std::fabs(y) > 0.4) {
        const TRotationQuaternion q = QuaternionFromAxisAngle({0, 1, 0}, false, s * static_cast<float>(y));
        turned = Turntable ? QuaternionMultiply(turned, q) : QuaternionMultiply(q, turned);
        applied = true;
    }
    if (std::fabs(z) > 0.4 && !Turntable) {
        turned = QuaternionMultiply(QuaternionFromAxisAngle({0, 0, 1}, false, s * static_cast<float>(z)), turned);
        applied = true;
    }
    if (applied) {
        Rotations = turned;
        ScheduleVisibleChange();
    }
    return true;
}
