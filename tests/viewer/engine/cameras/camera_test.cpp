#include "viewer/engine/cameras/walk_camera.h"

#include "camera_test_support.h"

#include <cmath>

namespace {

struct CameraBase : testing::Test {
    TWalkCamera Camera{nullptr};
    TChangeCounter Changes{Camera};

    TVector3Single Position() { return Camera.GetPosition(); }
};

}  // namespace

TEST_F(CameraBase, NestedSchedulesFireOnceAtTheOuterEndAndAnEmptyScheduleNever)
{
    Camera.BeginVisibleChangeSchedule();
    Camera.SetPosition({1, 0, 0});
    Camera.BeginVisibleChangeSchedule();
    Camera.SetDirection({1, 0, 0});
    Camera.EndVisibleChangeSchedule();
    EXPECT_EQ(Changes.Count, 0);
    Camera.SetPosition({2, 0, 0});
    Camera.EndVisibleChangeSchedule();
    EXPECT_EQ(Changes.Count, 1);

    {
        TVisibleChangeSchedule outer(Camera);
        TVisibleChangeSchedule inner(Camera);
    }
    EXPECT_EQ(Changes.Count, 1);

    Camera.SetPosition({3, 0, 0});
    EXPECT_EQ(Changes.Count, 2);
}

TEST_F(CameraBase, AnimatingToTheCurrentViewStartsNothing)
{
    Camera.SetView({1, 2, 3}, {0, 0, -1}, {0, 1, 0});
    Camera.AnimateTo({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, 1.0);
    EXPECT_FALSE(Camera.Animation());
}

TEST_F(CameraBase, AnimationOfTimeZeroWaitsForAPositiveStepAndLandsExactlyOnTheTarget)
{
    Camera.AnimateTo({4, 5, 6}, {1, 0, 0}, {0, 1, 0}, 0.0);
    ASSERT_TRUE(Camera.Animation());

    // A step of no time changes nothing (no 0 / 0 in the interpolation).
    IdleSteps(Camera, 1, 0);
    EXPECT_TRUE(Camera.Animation());
    TVector3Single p, d, u;
    Camera.GetView(p, d, u);
    EXPECT_TRUE(VectorsPerfectlyEqual(p, {0, 0, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(d, {0, 0, -1}));

    IdleSteps(Camera, 1, 0.01f);
    EXPECT_FALSE(Camera.Animation());
    Camera.GetView(p, d, u);
    EXPECT_TRUE(VectorsPerfectlyEqual(p, {4, 5, 6}));
    ExpectVectorNear(d, {1, 0, 0}, 1e-6f);
    ExpectVectorNear(u, {0, 1, 0}, 1e-6f);
}

TEST_F(CameraBase, AnimationInterpolatesThenEndsOnTheTargetItself)
{
    Camera.AnimateTo({2, 0, 0}, {0, 0, -1}, {0, 1, 0}, 1.0);
    IdleSteps(Camera, 1, 0.25f);
    ExpectVectorNear(Position(), {0.5f, 0, 0});
    EXPECT_TRUE(Camera.Animation());
    IdleSteps(Camera, 4, 0.25f);
    EXPECT_FALSE(Camera.Animation());
    EXPECT_TRUE(VectorsPerfectlyEqual(Position(), {2, 0, 0}));
}

TEST_F(CameraBase, SetInitialViewWithTheSameOrientationOnlyTranslatesTheCamera)
{
    Camera.SetView({1, 1, 1}, {1, 0, 0}, {0, 1, 0});
    Camera.SetInitialView({0, 0, 5}, {0, 0, -1}, {0, 1, 0}, true);
    TVector3Single p, d, u;
    Camera.GetView(p, d, u);
    ExpectVectorNear(p, {1, 1, 6});
    ExpectVectorNear(d, {1, 0, 0});
    ExpectVectorNear(u, {0, 1, 0});

    Camera.SetInitialView({0, 0, 9}, {0, 0, -1}, {0, 1, 0}, false);
    EXPECT_TRUE(VectorsPerfectlyEqual(Camera.GetPosition(), p));
    EXPECT_TRUE(VectorsPerfectlyEqual(Camera.InitialPosition(), {0, 0, 9}));
}

TEST_F(CameraBase, SetInitialViewCarriesTheCurrentViewAlongATurnOfTheInitialView)
{
    // The initial view turns a quarter to the left; a camera looking along
    // the initial direction turns with it.
    Camera.SetView({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    Camera.SetInitialView({0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, true);
    TVector3Single p, d, u;
    Camera.GetView(p, d, u);
    ExpectVectorNear(d, {-1, 0, 0});
    ExpectVectorNear(u, {0, 1, 0});
}

TEST_F(CameraBase, DragStartsOnlyWhenEnabledAndAllowedAndAnyButtonReleaseEndsIt)
{
    // The drag start is visible through walking: a drag moves the camera.
    TCameraTestContainer container;
    Camera.SetContainer(&container);
    const auto dragForward = [&](bool enable, TCameraInputs input) {
        Camera.SetView({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        Camera.SetEnableDragging(enable);
        Camera.SetInput(input);
        container.X = 100;
        container.Y = 50;
        container.Buttons = MouseButtonBit(mbLeft);
        Camera.Press(InputMouseButton(mbLeft));
        container.Y = 0;
        IdleSteps(Camera, 1, 0.1f);
        const bool moved = !VectorsPerfectlyEqual(Camera.GetPosition(), {0, 0, 0});
        Camera.Release(InputMouseButton(mbRight));
        container.Buttons = 0;
        return moved;
    };
    EXPECT_FALSE(dragForward(false, AllCameraInputs));
    EXPECT_FALSE(dragForward(true, CameraInputBit(ciNormal)));
    EXPECT_TRUE(dragForward(true, AllCameraInputs));

    // After the release the held button no longer walks.
    container.Buttons = MouseButtonBit(mbLeft);
    Camera.SetPosition({0, 0, 0});
    IdleSteps(Camera, 1, 0.1f);
    EXPECT_TRUE(VectorsPerfectlyEqual(Camera.GetPosition(), {0, 0, 0}));
}

TEST_F(CameraBase, CustomRayGoesThroughTheViewportPointWithYFlipped)
{
    Camera.SetView({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    TVector3Single origin, direction;
    // The centre of a 100 x 50 viewport at (10, 20) in a 200-high container.
    Camera.CustomRay(Rectangle(10, 20, 100, 50), 200, 60, 200 - 20 - 25, true, {60, 60}, {-1, -1, 1, 1}, origin,
                     direction);
    ExpectVectorNear(origin, {0, 0, 0});
    ExpectVectorNear(direction, {0, 0, -1}, 0.02f);
}
