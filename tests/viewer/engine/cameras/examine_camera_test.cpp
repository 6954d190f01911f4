#include "viewer/engine/cameras/examine_camera.h"

#include "camera_test_support.h"

#include <cmath>

namespace {

struct ExamineCamera : testing::Test {
    TCameraTestContainer Container;
    TExamineCamera Camera{nullptr};

    ExamineCamera()
    {
        Camera.SetContainer(&Container);
        Camera.SetModelBox({{{-1, -1, -1}, {1, 1, 1}}});
        Camera.SetView({0, 0, 10}, {0, 0, -1}, {0, 1, 0});
        Camera.SetEnableDragging(true);
    }
    void StartLeftDrag(std::int32_t x, std::int32_t y)
    {
        Container.X = x;
        Container.Y = y;
        Container.Buttons = MouseButtonBit(mbLeft);
        Camera.Press(InputMouseButton(mbLeft));
    }
    // Roll: how much the camera's side leaves the horizontal plane.
    float SideTilt()
    {
        TVector3Single p, d, u;
        Camera.GetView(p, d, u);
        return std::fabs(Normalized(VectorProduct(d, u))[1]);
    }
};

}  // namespace

TEST_F(ExamineCamera, SetViewThenGetViewGivesThePositionAndOrthogonalVectors)
{
    Camera.SetView({3, 1, 4}, {-1, 0, 0}, {0.5f, 1, 0});
    TVector3Single p, d, u;
    Camera.GetView(p, d, u);
    ExpectVectorNear(p, {3, 1, 4}, 1e-4f);
    ExpectVectorNear(d, {-1, 0, 0}, 1e-5f);
    ExpectVectorNear(u, {0, 1, 0}, 1e-5f);
}

TEST_F(ExamineCamera, HeldRotateKeySpinsAtMostSixRadiansPerSecond)
{
    Container.Keys.KeyDown(K_Right, 0);
    IdleSteps(Camera, 100, 0.1f);
    EXPECT_FLOAT_EQ(Camera.RotationsAnim[1], 6);
    Container.Keys.Clear();
    EXPECT_TRUE(Camera.Press(InputKey(K_Space, ' ')));
    EXPECT_TRUE(PerfectlyZeroVector(Camera.RotationsAnim));
}

TEST_F(ExamineCamera, WheelZoomsInUntilItWouldPassThroughTheBox)
{
    for (int i = 0; i < 200; ++i)
        Camera.Press(InputMouseWheel(1, true));
    const TVector3Single p = Camera.GetPosition();
    EXPECT_LT(p[2], 10);
    // Stopped at the box, not on its far side.
    EXPECT_GE(p[2], -1.0f);
    EXPECT_FALSE(Camera.Zoom(100));
}

TEST_F(ExamineCamera, DragThroughTheCentreTurnsAndAlongTheEdgeRolls)
{
    StartLeftDrag(90, 50);
    EXPECT_TRUE(Camera.MouseMove(90, 50, 110, 50));
    EXPECT_NEAR(Camera.Rotations.ImagPart[2], 0, 1e-6);
    EXPECT_GT(std::fabs(Camera.Rotations.ImagPart[1]), 0.05f);

    Camera.Rotations = IdentityQuaternion;
    StartLeftDrag(90, 0);
    EXPECT_TRUE(Camera.MouseMove(90, 0, 110, 0));
    EXPECT_NEAR(Camera.Rotations.ImagPart[0], 0, 1e-6);
    EXPECT_NEAR(Camera.Rotations.ImagPart[1], 0, 1e-6);
    EXPECT_GT(std::fabs(Camera.Rotations.ImagPart[2]), 0.05f);
}

TEST_F(ExamineCamera, CrossingTheHorizontalLineLeftOfTheCentreDoesNotJumpTheRoll)
{
    StartLeftDrag(20, 45);
    Camera.MouseMove(20, 45, 20, 55);
    TVector3Single axis;
    float angle;
    QuaternionToAxisAngle(Camera.Rotations, axis, angle);
    EXPECT_LT(angle, 0.5f);
}

TEST_F(ExamineCamera, WithoutAContainerSizeTheDragOnlyTurns)
{
    Container.W = 1;
    Container.H = 1;
    StartLeftDrag(0, 0);
    EXPECT_TRUE(Camera.MouseMove(0, 0, 10, 0));
    EXPECT_TRUE(std::isfinite(Camera.Rotations.RealPart));
    EXPECT_NEAR(Camera.Rotations.ImagPart[2], 0, 1e-6);
}

TEST_F(ExamineCamera, TurntableZoomsFourTimesSlowerAndItsDragsNeverRoll)
{
    const auto wheelStep = [&] {
        const float before = Camera.MoveAmount[2];
        Camera.Press(InputMouseWheel(-1, true));
        return Camera.MoveAmount[2] - before;
    };
    const float normal = wheelStep();
    Camera.Turntable = true;
    const float turntable = wheelStep();
    EXPECT_NEAR(normal / turntable, 4, 1e-3);

    const auto edgeDrags = [&] {
        Camera.SetView({0, 0, 10}, {0, 0, -1}, {0, 1, 0});
        StartLeftDrag(5, 5);
        Camera.MouseMove(5, 5, 40, 30);
        Camera.MouseMove(190, 10, 170, 60);
        Camera.MouseMove(150, 90, 120, 70);
        return SideTilt();
    };
    EXPECT_NEAR(edgeDrags(), 0, 1e-5);
    Camera.Turntable = false;
    EXPECT_GT(edgeDrags(), 0.05f);
}

TEST_F(ExamineCamera, CtrlArrowsMoveTheModelAndCtrlWheelDoesNothing)
{
    Container.Keys.KeyDown(K_Ctrl, 0);
    Container.Keys.KeyDown(K_Right, 0);
    IdleSteps(Camera, 1, 0.5f);
    EXPECT_NEAR(Camera.MoveAmount[0], 1, 1e-5);  // half a second of the box's average size 2
    EXPECT_TRUE(PerfectlyZeroVector(Camera.RotationsAnim));
    const float z = Camera.MoveAmount[2];
    EXPECT_FALSE(Camera.Press(InputMouseWheel(1, true)));
    EXPECT_EQ(Camera.MoveAmount[2], z);
}
