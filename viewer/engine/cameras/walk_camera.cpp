#include "viewer/engine/cameras/walk_camera.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

TInputShortcut* MakeShortcut(TComponent* owner, const char* name, TKey key1, TKey key2 = K_None, char character = 0)
{
    auto* shortcut = new TInputShortcut(owner);
    shortcut->SetName(name);
    shortcut->Assign(key1, key2, character);
    return shortcut;
}

bool IsFinite(const TVector3Single& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

float Fraction(float x)
{
    return x - std::trunc(x);
}

}  // namespace

void CorrectPreferredHeight(float& preferredHeight, float radius, float crouchHeight, float headBobbing)
{
    preferredHeight = std::max(preferredHeight, radius * 1.01f / ((1 - headBobbing) * crouchHeight));
}

TWalkCamera::TWalkCamera(TComponent* owner)
    : TCamera(owner), Input_Forward(MakeShortcut(this, "Input_Forward", K_W, K_Up)),
      Input_Backward(MakeShortcut(this, "Input_Backward", K_S, K_Down)),
      Input_LeftRot(MakeShortcut(this, "Input_LeftRot", K_Left)),
      Input_RightRot(MakeShortcut(this, "Input_RightRot", K_Right)),
      Input_LeftStrafe(MakeShortcut(this, "Input_LeftStrafe", K_A)),
      Input_RightStrafe(MakeShortcut(this, "Input_RightStrafe", K_D)),
      Input_UpRotate(MakeShortcut(this, "Input_UpRotate", K_None)),
      Input_DownRotate(MakeShortcut(this, "Input_DownRotate", K_None)),
      Input_IncreasePreferredHeight(MakeShortcut(this, "Input_IncreasePreferredHeight", K_Insert)),
      Input_DecreasePreferredHeight(MakeShortcut(this, "Input_DecreasePreferredHeight", K_Delete)),
      Input_GravityUp(MakeShortcut(this, "Input_GravityUp", K_None)),
      Input_MoveSpeedInc(MakeShortcut(this, "Input_MoveSpeedInc", K_Numpad_Plus, K_None, '+')),
      Input_MoveSpeedDec(MakeShortcut(this, "Input_MoveSpeedDec", K_Numpad_Minus, K_None, '-')),
      Input_Jump(MakeShortcut(this, "Input_Jump", K_Space)), Input_Crouch(MakeShortcut(this, "Input_Crouch", K_C)),
      Input_Run(MakeShortcut(this, "Input_Run", K_Shift)), m_position(InitialPosition()),
      m_direction(InitialDirection()), m_up(InitialUp())
{
}

// ---------------------------------------------------------------------------
// The view

void TWalkCamera::SetPosition(const TVector3Single& value)
{
    m_position = value;
    ScheduleVisibleChange();
}

void TWalkCamera::SetDirection(const TVector3Single& value)
{
    m_direction = Normalized(value);
    MakeVectorsOrthoOnTheirPlane(m_up, m_direction);
    ScheduleVisibleChange();
}

void TWalkCamera::SetUp(const TVector3Single& value)
{
    m_up = Normalized(value);
    MakeVectorsOrthoOnTheirPlane(m_direction, m_up);
    ScheduleVisibleChange();
}

void TWalkCamera::UpPrefer(const TVector3Single& value)
{
    m_up = Normalized(value);
    MakeVectorsOrthoOnTheirPlane(m_up, m_direction);
    ScheduleVisibleChange();
}

void TWalkCamera::SetDirectionAndUp(const TVector3Single& direction, const TVector3Single& up, bool adjustUp)
{
    m_direction = Normalized(direction);
    m_up = Normalized(up);
    if (adjustUp)
        MakeVectorsOrthoOnTheirPlane(m_up, m_direction);
    else
        MakeVectorsOrthoOnTheirPlane(m_direction, m_up);
    ScheduleVisibleChange();
}

void TWalkCamera::SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                          bool adjustUp)
{
    m_position = position;
    SetDirectionAndUp(direction, up, adjustUp);
}

void TWalkCamera::SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                          const TVector3Single& gravityUp, bool adjustUp)
{
    m_gravityUp = Normalized(gravityUp);
    SetView(position, direction, up, adjustUp);
}

void TWalkCamera::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up)
{
    position = m_position;
    direction = m_direction;
    up = m_up;
}

void TWalkCamera::GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                          TVector3Single& gravityUp)
{
    GetView(position, direction, up);
    gravityUp = m_gravityUp;
}

TMatrix4Single TWalkCamera::Matrix()
{
    const TVector3Single up =
        FallingEffectAngle != 0 ? RotatePointAroundAxisDeg(FallingEffectAngle, m_up, m_direction) : m_up;
    return LookDirMatrix(m_position, m_direction, up);
}

TMatrix4Single TWalkCamera::RotationMatrix()
{
    return FastLookDirMatrix(m_direction, m_up);
}

TVector3Single TWalkCamera::DirectionInGravityPlane() const
{
    TVector3Single result = m_direction;
    if (!VectorsParallel(result, m_gravityUp))
        MakeVectorsOrthoOnTheirPlane(result, m_gravityUp);
    return result;
}

void TWalkCamera::SetMouseLook(bool value)
{
    if (m_mouseLook == value)
        return;
    m_mouseLook = value;
    SetCursor(value ? mcNone : mcDefault);
}

// ---------------------------------------------------------------------------
// World questions

void TWalkCamera::Height(const TVector3Single& position, bool& isAbove, float& aboveHeight,
                         const TTriangle*& aboveGround)
{
    if (OnHeight) {
        isAbove = OnHeight(*this, position, aboveHeight, aboveGround);
    } else {
        isAbove = false;
        aboveHeight = std::numeric_limits<float>::max();
        aboveGround = nullptr;
    }
}

bool TWalkCamera::MoveAllowed(const TVector3Single& proposedNewPosition, TVector3Single& newPosition,
                              bool becauseOfGravity)
{
    if (OnMoveAllowed)
        return OnMoveAllowed(*this, proposedNewPosition, newPosition, becauseOfGravity);
    newPosition = proposedNewPosition;
    return true;
}

// ---------------------------------------------------------------------------
// Turning and moving

void TWalkCamera::RotateAroundGravityUp(float angleDeg)
{
    const TVector3Single axis = AngleRadBetweenVectors(m_up, m_gravityUp) > std::numbers::pi_v<float> / 2
        ? VectorNegate(m_gravityUp)
        : m_gravityUp;
    m_up = RotatePointAroundAxisDeg(angleDeg, m_up, axis);
    m_direction = RotatePointAroundAxisDeg(angleDeg, m_direction, axis);
    ScheduleVisibleChange();
}

void TWalkCamera::RotateAroundUp(float angleDeg)
{
    m_direction = RotatePointAroundAxisDeg(angleDeg, m_direction, m_up);
    ScheduleVisibleChange();
}

void TWalkCamera::RotateHorizontal(float angleDeg)
{
    if (PreferGravityUpForRotations)
        RotateAroundGravityUp(angleDeg);
    else
        RotateAroundUp(angleDeg);
}

void TWalkCamera::RotateHorizontalForStrafe(float angleDeg)
{
    if (PreferGravityUpForMoving)
        RotateAroundGravityUp(angleDeg);
    else
        RotateAroundUp(angleDeg);
}

void TWalkCamera::RotateVertical(float angleDeg)
{
    float angle = angleDeg * std::numbers::pi_v<float> / 180;
    if (PreferGravityUpForRotations && MinAngleRadFromGravityUp != 0) {
        const TVector3Single side = VectorProduct(m_direction, m_gravityUp);
        if (IsZeroVector(side)) {
            // Looking straight along gravity: no side to turn around.
            m_direction = InitialDirection();
            m_up = InitialUp();
            if (IsZeroVector(VectorProduct(m_direction, m_gravityUp))) {
                m_direction = AnyOrthogonalVector(m_gravityUp);
                m_up = m_gravityUp;
            }
        } else {
            const float fromGravity = AngleRadBetweenVectors(m_direction, m_gravityUp);
            if (fromGravity - angle < MinAngleRadFromGravityUp)
                angle = fromGravity - MinAngleRadFromGravityUp;
            else if (fromGravity - angle > std::numbers::pi_v<float> - MinAngleRadFromGravityUp)
                angle = fromGravity - (std::numbers::pi_v<float> - MinAngleRadFromGravityUp);
            m_up = RotatePointAroundAxisRad(angle, m_up, side);
            m_direction = RotatePointAroundAxisRad(angle, m_direction, side);
        }
    } else {
        const TVector3Single side = VectorProduct(m_direction, m_up);
        m_up = RotatePointAroundAxisRad(angle, m_up, side);
        m_direction = RotatePointAroundAxisRad(angle, m_direction, side);
    }
    ScheduleVisibleChange();
}

bool TWalkCamera::MoveTo(const TVector3Single& newPosition, bool becauseOfGravity, bool checkClimbHeight)
{
    TVector3Single allowed;
    bool result = MoveAllowed(newPosition, allowed, becauseOfGravity);
    if (result && Gravity && checkClimbHeight && ClimbHeight != 0 && IsAbove && ClimbHeight < AboveHeight) {
        bool newIsAbove;
        float newAboveHeight;
        const TTriangle* newAboveGround;
        Height(allowed, newIsAbove, newAboveHeight, newAboveGround);
        if (newIsAbove) {
            const float rise = (AboveHeight - newAboveHeight)
                - (VectorDotProduct(m_gravityUp, m_position) - VectorDotProduct(m_gravityUp, allowed));
            result = ClimbHeight >= rise;
            if (!result && Log())
                WritelnLog("Camera", "Blocked move because of ClimbHeight.");
        }
    }
    if (result)
        SetPosition(allowed);
    return result;
}

bool TWalkCamera::Move(const TVector3Single& moveVector, bool becauseOfGravity, bool checkClimbHeight)
{
    return MoveTo(m_position + moveVector, becauseOfGravity, checkClimbHeight);
}

void TWalkCamera::MoveHorizontal(float secondsPassed, float multiply)
{
    float distance = MoveHorizontalSpeed * MoveSpeed * secondsPassed * multiply;
    if (IsJumping)
        distance *= JumpHorizontalSpeedMultiply;
    if (Pressed(Input_Run))
        distance *= 2;
    if (!IsJumping && UseHeadBobbing() && !m_headBobbingAlreadyDone) {
        HeadBobbingPosition += secondsPassed / HeadBobbingTime;
        m_headBobbingAlreadyDone = true;
    }
    m_movedHorizontally = true;
    const TVector3Single along = PreferGravityUpForMoving ? DirectionInGravityPlane() : m_direction;
    Move(along * distance, false, true);
}

void TWalkCamera::MoveVertical(float secondsPassed, float multiply)
{
    if (Gravity)
        return;
    float distance = MoveVerticalSpeed * MoveSpeed * secondsPassed * multiply;
    if (Pressed(Input_Run))
        distance *= 2;
    Move((PreferGravityUpForMoving ? m_gravityUp : m_up) * distance, false, false);
}

void TWalkCamera::StrafeRight(float secondsPassed)
{
    RotateHorizontalForStrafe(-90);
    MoveHorizontal(secondsPassed, 1);
    RotateHorizontalForStrafe(90);
}

void TWalkCamera::StrafeLeft(float secondsPassed)
{
    RotateHorizontalForStrafe(90);
    MoveHorizontal(secondsPassed, 1);
    RotateHorizontalForStrafe(-90);
}

// ---------------------------------------------------------------------------
// Input

TModifierKeys TWalkCamera::ModifiersHeld() const
{
    return Container() ? ModifiersDown(Container()->Pressed()) : 0;
}

bool TWalkCamera::ExtraModifiersHeld(TModifierKeys mods) const
{
    return CheckModsDown && (mods & ~Input_Run->Modifiers()) != 0;
}

bool TWalkCamera::Pressed(const TInputShortcut* shortcut) const
{
    return Container() && shortcut->IsPressed(*Container());
}

void TWalkCamera::RotationKeys(float secondsPassed, float speedScale)
{
    if (Pressed(Input_RightRot))
        RotateHorizontal(-RotationHorizontalSpeed * secondsPassed * speedScale);
    if (Pressed(Input_LeftRot))
        RotateHorizontal(RotationHorizontalSpeed * secondsPassed * speedScale);
    if (Pressed(Input_UpRotate))
        RotateVertical(RotationVerticalSpeed * secondsPassed * speedScale);
    if (Pressed(Input_DownRotate))
        RotateVertical(-RotationVerticalSpeed * secondsPassed * speedScale);
}

void TWalkCamera::ChangePreferredHeight(float secondsPassed, float increase)
{
    PreferredHeight += increase * MoveSpeed * secondsPassed * 0.2f;
    CorrectPreferredHeight();
    ScheduleVisibleChange();
}

void TWalkCamera::Idle(float secondsPassed, bool& handleInput)
{
    TCamera::Idle(secondsPassed, handleInput);

    if (m_mouseLook && Container() && ContainerSizeKnown()) {
        const auto centerX = static_cast<std::int32_t>(ContainerWidth() / 2);
        const auto centerY = static_cast<std::int32_t>(ContainerHeight() / 2);
        if (Container()->MouseX() != centerX || Container()->MouseY() != centerY)
            Container()->SetMousePosition(centerX, centerY);
    }

    if (Animation())
        return;

    const TModifierKeys mods = ModifiersHeld();
    m_headBobbingAlreadyDone = false;
    m_movedHorizontally = false;
    TVisibleChangeSchedule schedule(*this);

    const bool handleInputOnEntry = handleInput;
    if (handleInput && HasInput(ciNormal)) {
        handleInput = !ExclusiveEvents;
        IsCrouching = Gravity && Pressed(Input_Crouch);
        if (ExtraModifiersHeld(mods)) {
            if (mods == mksCtrl) {
                if (AllowSlowerRotations)
                    RotationKeys(secondsPassed, 0.1f);
                if (Pressed(Input_IncreasePreferredHeight))
                    ChangePreferredHeight(secondsPassed, 1);
                if (Pressed(Input_DecreasePreferredHeight))
                    ChangePreferredHeight(secondsPassed, -1);
            }
        } else {
            RotationKeys(secondsPassed, 1);
            if (Pressed(Input_Forward))
                MoveHorizontal(secondsPassed, 1);
            if (Pressed(Input_Backward))
                MoveHorizontal(secondsPassed, -1);
            if (Pressed(Input_RightStrafe))
                StrafeRight(secondsPassed);
            if (Pressed(Input_LeftStrafe))
                StrafeLeft(secondsPassed);
            if (Pressed(Input_Jump))
                MoveVertical(secondsPassed, 1);
            if (Pressed(Input_Crouch))
                MoveVertical(secondsPassed, -1);
            if (Pressed(Input_MoveSpeedInc)) {
                MoveSpeed *= std::pow(10.0f, secondsPassed);
                ScheduleVisibleChange();
            }
            if (Pressed(Input_MoveSpeedDec)) {
                MoveSpeed /= std::pow(10.0f, secondsPassed);
                ScheduleVisibleChange();
            }
        }
    }

    if (handleInputOnEntry && MouseDraggingStarted && HasInput(ciMouseDragging) && EnableDragging() && Container()) {
        const TMouseButtons buttons = Container()->MousePressed();
        const bool leftOrRight = (buttons & (MouseButtonBit(mbLeft) | MouseButtonBit(mbRight))) != 0;
        if (leftOrRight && (mods & ~Input_Run->Modifiers()) == 0 && !m_mouseLook && MouseDragMode == mdWalk) {
            handleInput = !ExclusiveEvents;
            DragWalk(secondsPassed, Container()->MouseX() - MouseDraggingStart[0],
                     Container()->MouseY() - MouseDraggingStart[1]);
        }
    }

    IsOnTheGround = false;
    IsWalkingOnTheGround = false;
    GravityIdle(secondsPassed);
}

void TWalkCamera::DragWalk(float secondsPassed, std::int32_t dx, std::int32_t dy)
{
    const auto factor = [](std::int32_t d) {
        const auto magnitude = static_cast<float>(std::abs(d));
        return magnitude >= 5 ? std::min(1.0f, (magnitude - 5) / 100) : 0.0f;
    };
    const TMouseButtons buttons = Container()->MousePressed();
    if (buttons & MouseButtonBit(mbLeft)) {
        if (dy < -5)
            MoveHorizontal(factor(dy) * secondsPassed, 1);
        if (dy > 5)
            MoveHorizontal(factor(dy) * secondsPassed, -1);
        if (std::abs(dx) > 5)
            RotateHorizontal(-static_cast<float>(dx) / 4 * secondsPassed);
    } else if (buttons & MouseButtonBit(mbRight)) {
        if (dx < -5)
            StrafeLeft(factor(dx) * secondsPassed);
        if (dx > 5)
            StrafeRight(factor(dx) * secondsPassed);
        if (dy < -5)
            MoveVertical(factor(dy) * secondsPassed, 1);
        if (dy > 5)
            MoveVertical(factor(dy) * secondsPassed, -1);
    }
}

bool TWalkCamera::Press(const TInputEvent& event)
{
    if (TCamera::Press(event))
        return true;
    if (event.EventType == itKey && ExtraModifiersHeld(ModifiersHeld()))
        return false;
    if (event.EventType == itMouseButton && HasInput(ciMouseDragging) && MouseDragMode == mdNone) {
        MouseDraggingStarted = false;
        return false;
    }
    if (event.EventType == itMouseWheel && event.MouseWheelVertical && HasInput(ciMouseDragging) && EnableDragging()
        && !m_mouseLook && MouseDragMode != mdRotate) {
        RotateVertical(-event.MouseWheelScroll * 3);
        return true;
    }
    if (!HasInput(ciNormal) || Animation())
        return false;
    if (Input_GravityUp->IsEvent(event)) {
        if (VectorsParallel(m_direction, m_gravityUp)) {
            m_up = m_gravityUp;
            m_direction = AnyOrthogonalVector(m_up);
            ScheduleVisibleChange();
        } else {
            SetUp(m_gravityUp);
        }
        return ExclusiveEvents;
    }
    if (Input_Jump->IsEvent(event))
        return Jump() && ExclusiveEvents;
    return false;
}

bool TWalkCamera::MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY)
{
    const std::int32_t dx = newX - oldX, dy = newY - oldY;
    if (HasInput(ciNormal) && m_mouseLook && ContainerSizeKnown() && Container() && !Animation()) {
        const auto centerX = static_cast<std::int32_t>(ContainerWidth() / 2);
        const auto centerY = static_cast<std::int32_t>(ContainerHeight() / 2);
        bool result = false;
        if (oldX == centerX && oldY == centerY) {
            if (dx != 0)
                RotateHorizontal(-static_cast<float>(dx) * MouseLookHorizontalSensitivity);
            if (dy != 0)
                RotateVertical(-MouseLookVerticalSensitivity * static_cast<float>(InvertVerticalMouseLook ? -dy : dy));
            result = ExclusiveEvents;
        }
        if (newX != centerX || newY != centerY)
            Container()->SetMousePosition(centerX, centerY);
        return result;
    }
    if (MouseDraggingStarted && MouseDragMode == mdRotate && !Animation() && !m_mouseLook) {
        if (dx != 0)
            RotateHorizontal(-static_cast<float>(dx) * MouseDraggingHorizontalRotationSpeed);
        if (dy != 0)
            RotateVertical(-static_cast<float>(dy) * MouseDraggingVerticalRotationSpeed);
        return ExclusiveEvents;
    }
    return false;
}

bool TWalkCamera::Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed)
{
    if (!HasInput(ci3dMouse))
        return false;
    const auto moveSize = static_cast<float>(secondsPassed * length / 5000);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    if (z > 5)
        MoveHorizontal(fz * moveSize, -1);
    if (z < -5)
        MoveHorizontal(-fz * moveSize, 1);
    if (x > 5)
        StrafeRight(fx * moveSize);
    if (x < -5)
        StrafeLeft(-fx * moveSize);
    if (y > 5)
        MoveVertical(fy * moveSize, 1);
    if (y < -5)
        MoveVertical(-fy * moveSize, -1);
    return true;
}

bool TWalkCamera::Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed)
{
    if (!HasInput(ci3dMouse))
        return false;
    if (std::fabs(x) > 0.4)
        RotateVertical(static_cast<float>(angle * x * 2 * secondsPassed));
    if (std::fabs(y) > 0.4)
        RotateHorizontal(static_cast<float>(angle * y * 2 * secondsPassed));
    return true;
}

// ---------------------------------------------------------------------------
// Gravity, jumping, crouching, head bobbing

void TWalkCamera::CorrectPreferredHeight()
{
    ::CorrectPreferredHeight(PreferredHeight, Radius(), CrouchHeight, HeadBobbing);
}

float TWalkCamera::RealPreferredHeightNoHeadBobbing() const
{
    return IsCrouching ? PreferredHeight * CrouchHeight : PreferredHeight;
}

float TWalkCamera::RealPreferredHeight() const
{
    const float height = RealPreferredHeightNoHeadBobbing();
    if (!UseHeadBobbing())
        return height;
    // A triangle wave: -1 at the start and end of a cycle, +1 in its middle.
    const float f = Fraction(HeadBobbingPosition);
    const float wave = f <= 0.5f ? f * 4 - 1 : 3 - f * 4;
    return height + height * HeadBobbing * wave;
}

bool TWalkCamera::Jump()
{
    if (IsJumping || Falling || !Gravity)
        return false;
    Height(m_position, IsAbove, AboveHeight, AboveGround);
    if (AboveHeight > RealPreferredHeight() + 0.01f * RealPreferredHeight())
        return false;
    IsJumping = true;
    JumpHeight = 0;
    return true;
}

void TWalkCamera::FallOnTheGround()
{
    FallingOnTheGround = true;
    FallingOnTheGroundAngleIncrease = RandomBoolean();
}

bool TWalkCamera::RandomBoolean()
{
    return (m_random() & 1) != 0;
}

void TWalkCamera::GravityIdle(float secondsPassed)
{
    const bool wasFalling = Falling;
    if (Gravity) {
        Height(m_position, IsAbove, AboveHeight, AboveGround);
        const float h = RealPreferredHeightNoHeadBobbing();
        IsOnTheGround =
            IsAbove && (h - h * HeadBobbing) * 0.99f <= AboveHeight && AboveHeight <= (h + h * HeadBobbing) * 1.01f;
        IsWalkingOnTheGround = IsOnTheGround && m_movedHorizontally;
        if (!JumpRiseStep(secondsPassed) && !GrowStep(secondsPassed) && !FallStep(secondsPassed)
            && !FallingEffectDecayStep(secondsPassed) && !FallingOnTheGroundStep(secondsPassed))
            HeadBobbingReturnStep(secondsPassed);
    } else {
        Falling = false;
        FallingEffectDecayStep(secondsPassed);
    }

    if (wasFalling && !Falling && OnFall) {
        const TVector3Single begin = m_gravityUp * VectorDotProduct(m_gravityUp, FallBeginPosition);
        const TVector3Single end = m_gravityUp * VectorDotProduct(m_gravityUp, m_position);
        const TVector3Single drop = begin - end;
        if (VectorDotProduct(m_gravityUp, drop) > 0)
            OnFall(*this, VectorLen(drop));
    }
}

bool TWalkCamera::JumpRiseStep(float secondsPassed)
{
    if (!IsJumping)
        return false;
    const float step = MaxJumpHeight() * secondsPassed / JumpTime;
    JumpHeight += step;
    if (MaxJumpHeight() < JumpHeight)
        IsJumping = false;
    else
        Move(m_gravityUp * step, false, false);
    return true;
}

bool TWalkCamera::GrowStep(float secondsPassed)
{
    const float preferred = RealPreferredHeight();
    if (!(AboveHeight < preferred - 0.01f * preferred))
        return false;
    const float length = std::min(MoveVerticalSpeed * MoveSpeed * GrowSpeed * secondsPassed, preferred - AboveHeight);
    Move(m_gravityUp * length, true, false);
    FallingEffectDecayStep(secondsPassed);
    return true;
}

bool TWalkCamera::FallStep(float secondsPassed)
{
    const float preferred = RealPreferredHeight();
    if (!(AboveHeight > preferred + 0.01f * preferred)) {
        Falling = false;
        return false;
    }
    if (!Falling)
        FallSpeed = FallSpeedStart;
    const float length = std::min(MoveVerticalSpeed * MoveSpeed * FallSpeed * secondsPassed, AboveHeight - preferred);

    const TVector3Single old = m_position;
    // With no ground below, the fall goes on for ever: a step that would
    // leave the finite numbers is refused like a blocked one.
    const TVector3Single target = m_position - m_gravityUp * length;
    const bool moved = IsFinite(target) && MoveTo(target, true, false);
    if (!moved || VectorsPerfectlyEqual(old, m_position)) {
        Falling = false;
        return false;
    }
    if (!Falling) {
        FallBeginPosition = old;
        FallSpeed = FallSpeedStart;
        Falling = true;
    }

    if (AboveHeight >= 1.1f * preferred) {
        if (FallingEffect && FallSpeed > 3 * FallSpeedStart) {
            if (FallSpeed > 5 * FallSpeedStart) {
                if (FallingEffectTurn == 0)
                    FallingEffectTurn = RandomBoolean() ? 1 : -1;
                RotateAroundGravityUp(FallingEffectTurn * 15 * secondsPassed);
            }
            const bool negative = FallingEffectAngle < 0 || (FallingEffectAngle == 0 && RandomBoolean());
            FallingEffectAngle += (negative ? -50 : 50) * secondsPassed;
            ScheduleVisibleChange();
        }
        if (FallSpeedIncrease != 1) {
            // The speed stops growing before it overflows.
            const float grown = FallSpeed * std::pow(FallSpeedIncrease, 50 * secondsPassed);
            if (std::isfinite(grown))
                FallSpeed = grown;
        }
    } else {
        Falling = false;
    }
    return true;
}

bool TWalkCamera::FallingEffectDecayStep(float secondsPassed)
{
    if (FallingEffectTurn == 0 && FallingEffectAngle == 0)
        return false;
    FallingEffectTurn = 0;
    if (FallingEffectAngle != 0) {
        const float decay = 360 * std::trunc(std::fabs(FallingEffectAngle) / 360) + 350 * secondsPassed;
        FallingEffectAngle = FallingEffectAngle > 0 ? std::max(0.0f, FallingEffectAngle - decay)
                                                    : std::min(0.0f, FallingEffectAngle + decay);
        ScheduleVisibleChange();
    }
    return true;
}

bool TWalkCamera::FallingOnTheGroundStep(float secondsPassed)
{
    if (!FallingOnTheGround)
        return false;
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    const float angle = AngleRadBetweenVectors(m_up, m_gravityUp);
    if (std::fabs(angle - halfPi) < 0.01f) {
        FallingOnTheGround = false;
        return true;
    }
    float step = std::min(5 * secondsPassed, std::fabs(angle - halfPi));
    if (!FallingOnTheGroundAngleIncrease)
        step = -step;
    SetUp(RotatePointAroundAxisRad(step, m_up, DirectionInGravityPlane()));
    return true;
}

void TWalkCamera::HeadBobbingReturnStep(float secondsPassed)
{
    if (!UseHeadBobbing() || m_headBobbingAlreadyDone)
        return;
    const float f = Fraction(HeadBobbingPosition);
    if (f > 0.5f && 1 - f > SingleEpsilon)
        HeadBobbingPosition += std::min(5 * secondsPassed, 1 - f);
    else if (f <= 0.5f && f > SingleEpsilon)
        HeadBobbingPosition -= std::min(5 * secondsPassed, f);
}
