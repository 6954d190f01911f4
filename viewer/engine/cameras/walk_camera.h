// The walking and flying camera: moves along the floor, turns, looks up and
// down by keys, drags, the wheel, mouse look and the 3D mouse; with gravity
// it keeps a preferred eye height above the ground, falls, grows back,
// jumps, crouches and bobs its head while walking. The world answers its
// move and height questions through callbacks.
#pragma once

#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/ui/input_shortcuts.h"

#include <functional>
#include <random>

struct TTriangle;

enum TMouseDragMode : std::int32_t { mdWalk, mdRotate, mdNone };

// Raises preferredHeight so that even crouching at the bottom of a head
// bob the eye stays above the collision sphere of the radius.
void CorrectPreferredHeight(float& preferredHeight, float radius, float crouchHeight, float headBobbing);

class TWalkCamera : public TCamera {
public:
    using TMoveAllowedFunc = std::function<bool(TWalkCamera& camera, const TVector3Single& proposedNewPosition,
                                                TVector3Single& newPosition, bool becauseOfGravity)>;
    // Whether there is ground below position along -GravityUp; its distance
    // and triangle (owned by the world, none when not above).
    using THeightFunc = std::function<bool(TWalkCamera& camera, const TVector3Single& position, float& aboveHeight,
                                           const TTriangle*& aboveGround)>;
    using TFallFunc = std::function<void(TWalkCamera& camera, float fallHeight)>;

    explicit TWalkCamera(TComponent* owner);

    float MoveHorizontalSpeed = 1;
    float MoveVerticalSpeed = 1;
    float MoveSpeed = 1;
    float RotationHorizontalSpeed = 150;
    float RotationVerticalSpeed = 100;
    float MouseDraggingHorizontalRotationSpeed = 0.1f;
    float MouseDraggingVerticalRotationSpeed = 0.1f;
    bool AllowSlowerRotations = true;
    bool CheckModsDown = true;
    bool PreferGravityUpForRotations = true;
    bool PreferGravityUpForMoving = true;
    float MinAngleRadFromGravityUp = 0.174533f;
    float MouseLookHorizontalSensitivity = 0.09f;
    float MouseLookVerticalSensitivity = 0.09f;
    bool InvertVerticalMouseLook = false;
    TMouseDragMode MouseDragMode = mdWalk;
    float ClimbHeight = 0;
    TMoveAllowedFunc OnMoveAllowed;
    THeightFunc OnHeight;
    TFallFunc OnFall;

    // Gravity and the body.
    bool Gravity = false;
    float PreferredHeight = 0;
    bool IsAbove = false;
    float AboveHeight = 0;
    const TTriangle* AboveGround = nullptr;
    bool Falling = false;
    TVector3Single FallBeginPosition{};
    float FallSpeedStart = 0.5f;
    float FallSpeed = 0;
    float FallSpeedIncrease = 13.0f / 12.0f;
    float GrowSpeed = 1;
    bool FallingEffect = true;
    float FallingEffectAngle = 0;
    float FallingEffectTurn = 0;
    float JumpMaxHeight = 1;
    bool IsJumping = false;
    float JumpHeight = 0;
    float JumpTime = 0.125f;
    float JumpHorizontalSpeedMultiply = 2;
    float HeadBobbing = 0.02f;
    float HeadBobbingTime = 0.5f;
    float HeadBobbingPosition = 0;
    float CrouchHeight = 0.5f;
    bool IsCrouching = false;
    bool FallingOnTheGround = false;
    bool FallingOnTheGroundAngleIncrease = false;
    bool IsOnTheGround = false;
    bool IsWalkingOnTheGround = false;

    TInputShortcut* Input_Forward;
    TInputShortcut* Input_Backward;
    TInputShortcut* Input_LeftRot;
    TInputShortcut* Input_RightRot;
    TInputShortcut* Input_LeftStrafe;
    TInputShortcut* Input_RightStrafe;
    TInputShortcut* Input_UpRotate;
    TInputShortcut* Input_DownRotate;
    TInputShortcut* Input_IncreasePreferredHeight;
    TInputShortcut* Input_DecreasePreferredHeight;
    TInputShortcut* Input_GravityUp;
    TInputShortcut* Input_MoveSpeedInc;
    TInputShortcut* Input_MoveSpeedDec;
    TInputShortcut* Input_Jump;
    TInputShortcut* Input_Crouch;
    TInputShortcut* Input_Run;

    const TVector3Single& Position() const { return m_position; }
    const TVector3Single& Direction() const { return m_direction; }
    const TVector3Single& Up() const { return m_up; }
    const TVector3Single& GravityUp() const { return m_gravityUp; }
    void SetPosition(const TVector3Single& value);
    void SetDirection(const TVector3Single& value);
    void SetUp(const TVector3Single& value);
    // Up turned to be orthogonal to the unchanged direction.
    void UpPrefer(const TVector3Single& value);
    void SetDirectionAndUp(const TVector3Single& direction, const TVector3Single& up, bool adjustUp);
    TVector3Single DirectionInGravityPlane() const;
    bool MouseLook() const { return m_mouseLook; }
    void SetMouseLook(bool value);

    bool Press(const TInputEvent& event) override;
    bool MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) override;
    bool Mouse3dRotation(double x, double y, double z, double angle, float secondsPassed) override;
    bool Mouse3dTranslation(double x, double y, double z, double length, float secondsPassed) override;
    void Idle(float secondsPassed, bool& handleInput) override;
    bool SuspendAllowed() override { return false; }
    TMatrix4Single Matrix() override;
    TMatrix4Single RotationMatrix() override;
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up) override;
    void GetView(TVector3Single& position, TVector3Single& direction, TVector3Single& up,
                 TVector3Single& gravityUp) override;
    TVector3Single GetPosition() override { return m_position; }
    TVector3Single GetGravityUp() override { return m_gravityUp; }
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 bool adjustUp = true) override;
    void SetView(const TVector3Single& position, const TVector3Single& direction, const TVector3Single& up,
                 const TVector3Single& gravityUp, bool adjustUp = true) override;
    TNavigationType GetNavigationType() override { return Gravity ? ntWalk : ntFly; }

    virtual void Height(const TVector3Single& position, bool& isAbove, float& aboveHeight,
                        const TTriangle*& aboveGround);
    virtual bool MoveAllowed(const TVector3Single& proposedNewPosition, TVector3Single& newPosition,
                             bool becauseOfGravity);

    bool MoveTo(const TVector3Single& newPosition, bool becauseOfGravity, bool checkClimbHeight);
    bool Move(const TVector3Single& moveVector, bool becauseOfGravity, bool checkClimbHeight);
    void RotateHorizontal(float angleDeg);
    void RotateVertical(float angleDeg);
    void RotateAroundGravityUp(float angleDeg);

    bool Jump();
    void CancelFalling() { Falling = false; }
    void FallOnTheGround();
    void CorrectPreferredHeight();
    float RealPreferredHeightNoHeadBobbing() const;
    float RealPreferredHeight() const;
    float MaxJumpHeight() const { return PreferredHeight * JumpMaxHeight; }

private:
    bool UseHeadBobbing() const { return Gravity && HeadBobbing != 0; }
    TModifierKeys ModifiersHeld() const;
    bool ExtraModifiersHeld(TModifierKeys mods) const;
    bool Pressed(const TInputShortcut* shortcut) const;
    void RotateAroundUp(float angleDeg);
    void RotateHorizontalForStrafe(float angleDeg);
    void MoveHorizontal(float secondsPassed, float multiply);
    void MoveVertical(float secondsPassed, float multiply);
    void StrafeRight(float secondsPassed);
    void StrafeLeft(float secondsPassed);
    void RotationKeys(float secondsPassed, float speedScale);
    void ChangePreferredHeight(float secondsPassed, float increase);
    void DragWalk(float secondsPassed, std::int32_t dx, std::int32_t dy);
    void GravityIdle(float secondsPassed);
    bool JumpRiseStep(float secondsPassed);
    bool GrowStep(float secondsPassed);
    bool FallStep(float secondsPassed);
    bool FallingEffectDecayStep(float secondsPassed);
    bool FallingOnTheGroundStep(float secondsPassed);
    void HeadBobbingReturnStep(float secondsPassed);
    bool RandomBoolean();

    TVector3Single m_position{0, 0, 0};
    TVector3Single m_direction = DefaultCameraDirection;
    TVector3Single m_up = DefaultCameraUp;
    TVector3Single m_gravityUp = DefaultCameraUp;
    bool m_mouseLook = false;
    bool m_headBobbingAlreadyDone = false;
    bool m_movedHorizontally = false;
    std::minstd_rand m_random;
};
