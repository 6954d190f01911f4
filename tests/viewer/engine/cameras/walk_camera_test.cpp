#include "viewer/engine/cameras/walk_camera.h"

#include "camera_test_support.h"
#include "viewer/engine/base/planes.h"

#include <cmath>
#include <numbers>

namespace {

struct WalkCamera : testing::Test {
    TCameraTestContainer Container;
    TWalkCamera Camera{nullptr};

    WalkCamera()
    {
        Camera.SetContainer(&Container);
        Camera.SetView({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    }
    void Hold(TKey key) { Container.Keys.KeyDown(key, 0); }
    float Walked() { return -Camera.GetPosition()[2]; }
    float Heading() { return std::atan2(-Camera.Direction()[0], -Camera.Direction()[2]); }
};

}  // namespace

TEST_F(WalkCamera, TwoKeysOfOneShortcutMoveOnceAFrameAndRunDoubles)
{
    Hold(K_Up);
    Hold(K_W);
    IdleSteps(Camera, 1, 0.5f);
    EXPECT_NEAR(Walked(), 0.5f, 1e-6);

    Hold(K_Shift);
    IdleSteps(Camera, 1, 0.5f);
    EXPECT_NEAR(Walked(), 1.5f, 1e-6);
}

TEST_F(WalkCamera, WithCtrlOnlyTurnsAtATenthAndChangesThePreferredHeight)
{
    Hold(K_Ctrl);
    Hold(K_W);
    Hold(K_Up);
    Hold(K_Down);
    IdleSteps(Camera, 1, 0.1f);
    EXPECT_TRUE(VectorsPerfectlyEqual(Camera.GetPosition(), {0, 0, 0}));
    ExpectVectorNear(Camera.Direction(), {0, 0, -1});

    Hold(K_Left);
    IdleSteps(Camera, 1, 0.1f);
    // 150 degrees per second, a tenth of it, for 0.1 s.
    EXPECT_NEAR(Heading(), 1.5f * std::numbers::pi_v<float> / 180, 1e-5);

    Camera.PreferredHeight = 2;
    Hold(K_Insert);
    IdleSteps(Camera, 1, 0.5f);
    EXPECT_NEAR(Camera.PreferredHeight, 2.1f, 1e-5);

    Camera.CheckModsDown = false;
    Container.Keys.Clear();
    Camera.SetView({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    Hold(K_Ctrl);
    Hold(K_W);
    IdleSteps(Camera, 1, 0.5f);
    EXPECT_NEAR(Walked(), 0.5f, 1e-6);
}

TEST_F(WalkCamera, HoldingTheSpeedUpKeyForOneSecondMultipliesTheSpeedByTen)
{
    Hold(K_Numpad_Plus);
    IdleSteps(Camera, 20, 0.05f);
    EXPECT_NEAR(Camera.MoveSpeed, 10, 1e-3);
}

TEST_F(WalkCamera, LookingUpStopsExactlyTenDegreesFromGravityUp)
{
    Camera.RotateVertical(60);
    Camera.RotateVertical(60);
    EXPECT_NEAR(AngleRadBetweenVectors(Camera.Direction(), Camera.GravityUp()), Camera.MinAngleRadFromGravityUp, 1e-4);
    Camera.RotateVertical(-200);
    EXPECT_NEAR(AngleRadBetweenVectors(Camera.Direction(), Camera.GravityUp()),
                std::numbers::pi_v<float> - Camera.MinAngleRadFromGravityUp, 1e-4);
}

TEST_F(WalkCamera, LeftDragOfFivePixelsNeitherWalksNorTurnsButAFarOneDoes)
{
    Camera.SetEnableDragging(true);
    Container.X = 100;
    Container.Y = 50;
    Container.Buttons = MouseButtonBit(mbLeft);
    Camera.Press(InputMouseButton(mbLeft));
    Container.X = 105;
    Container.Y = 45;
    IdleSteps(Camera, 10, 0.1f);
    EXPECT_TRUE(VectorsPerfectlyEqual(Camera.GetPosition(), {0, 0, 0}));
    ExpectVectorNear(Camera.Direction(), {0, 0, -1}, 0);

    // 105 pixels above the press is full speed.
    Container.Y = 50 - 105;
    Container.X = 100;
    IdleSteps(Camera, 1, 0.1f);
    EXPECT_NEAR(Walked(), 0.1f, 1e-6);
}

TEST_F(WalkCamera, ClimbHeightRefusesAHigherStepAndZeroClimbsAny)
{
    // Flat floor at 0, a step 0.5 high where z < -0.05.
    Camera.OnHeight = [](TWalkCamera&, const TVector3Single& p, float& above, const TTriangle*& ground) {
        ground = nullptr;
        above = p[1] - (p[2] < -0.05f ? 0.5f : 0.0f);
        return true;
    };
    Camera.Gravity = true;
    Camera.HeadBobbing = 0;
    Camera.PreferredHeight = 1.6f;
    Camera.SetPosition({0, 1.6f, 0});
    Camera.ClimbHeight = 0.3f;
    IdleSteps(Camera, 1, 0.01f);  // learns the height above ground
    ASSERT_TRUE(Camera.IsAbove);

    Hold(K_W);
    IdleSteps(Camera, 1, 0.1f);
    ExpectVectorNear(Camera.GetPosition(), {0, 1.6f, 0}, 0);

    Camera.ClimbHeight = 0;
    IdleSteps(Camera, 1, 0.1f);
    EXPECT_NEAR(Walked(), 0.1f, 1e-6);
}

TEST_F(WalkCamera, FlyingRisesAlongGravityUpOrAlongTheCameraUp)
{
    Camera.SetView({0, 0, 0}, {0, 0, -1}, {0, 1, 1}, false);  // looking up at 45 degrees
    Hold(K_Space);
    IdleSteps(Camera, 1, 1);
    ExpectVectorNear(Camera.GetPosition(), {0, 1, 0});

    Camera.PreferGravityUpForMoving = false;
    Camera.SetPosition({0, 0, 0});
    IdleSteps(Camera, 1, 1);
    ExpectVectorNear(Camera.GetPosition(), Normalized({0, 1, 1}));
}

TEST_F(WalkCamera, MouseLookTurnsOnlyForMotionsFromTheCentreAndBringsThePointerBack)
{
    Camera.SetMouseLook(true);
    EXPECT_EQ(Camera.Cursor(), mcNone);
    Container.X = 100;
    Container.Y = 50;
    EXPECT_TRUE(Camera.MouseMove(100, 50, 110, 50));
    EXPECT_EQ(Container.X, 100);
    EXPECT_NEAR(Heading(), -0.9f * std::numbers::pi_v<float> / 180, 1e-5);
    const TVector3Single turned = Camera.Direction();
    EXPECT_FALSE(Camera.MouseMove(110, 50, 100, 50));
    EXPECT_TRUE(VectorsPerfectlyEqual(Camera.Direction(), turned));
}

TEST_F(WalkCamera, GravityUpKeyLevelsTheViewAndTheWheelLooksUpAndDown)
{
    Camera.Input_GravityUp->Assign(K_G);
    Camera.SetView({0, 0, 0}, {0, 0, -1}, {0.3f, 1, 0});
    EXPECT_TRUE(Camera.Press(InputKey(K_G, 'g')));
    ExpectVectorNear(Camera.Up(), {0, 1, 0});
    ExpectVectorNear(Camera.Direction(), {0, 0, -1});

    // The wheel turns only while dragging is enabled.
    EXPECT_FALSE(Camera.Press(InputMouseWheel(1, true)));
    Camera.SetEnableDragging(true);
    EXPECT_TRUE(Camera.Press(InputMouseWheel(1, true)));
    EXPECT_NEAR(Camera.Direction()[1], -std::sin(3 * std::numbers::pi_v<float> / 180), 1e-5);
}
