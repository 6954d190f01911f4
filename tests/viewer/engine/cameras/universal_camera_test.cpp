#include "viewer/engine/cameras/universal_camera.h"

#include "camera_test_support.h"

#include <gmock/gmock.h>

namespace {

struct UniversalCamera : testing::Test {
    TCameraTestContainer Container;
    TUniversalCamera Camera{nullptr};

    UniversalCamera() { Camera.SetContainer(&Container); }
};

}  // namespace

TEST_F(UniversalCamera, WalkToExamineAndBackKeepsTheView)
{
    Camera.SetNavigationType(ntWalk);
    Camera.SetView({1, 2, 3}, {1, 0, -1}, {0, 1, 0});
    Camera.Walk().RotateHorizontal(30);
    TVector3Single p0, d0, u0;
    Camera.GetView(p0, d0, u0);

    Camera.SetNavigationType(ntExamine);
    TVector3Single p, d, u;
    Camera.GetView(p, d, u);
    ExpectVectorNear(p, p0, 1e-4f);
    ExpectVectorNear(d, d0, 1e-5f);

    Camera.SetNavigationType(ntWalk);
    Camera.GetView(p, d, u);
    ExpectVectorNear(p, p0, 1e-4f);
    ExpectVectorNear(d, d0, 1e-5f);
    ExpectVectorNear(u, u0, 1e-5f);
}

TEST_F(UniversalCamera, NavigationTypesChooseTheCameraAndItsSettings)
{
    const struct {
        TNavigationType Type;
        TCamera* Current;
        bool Gravity, PreferGravityUpForMoving, Turntable;
    } cases[] = {
        {ntTurntable, &Camera.Examine(), false, true, true}, {ntExamine, &Camera.Examine(), false, true, false},
        {ntWalk, &Camera.Walk(), true, true, false},         {ntFly, &Camera.Walk(), false, false, false},
        {ntExamine, &Camera.Examine(), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        Camera.SetNavigationType(c.Type);
        EXPECT_EQ(Camera.GetNavigationType(), c.Type);
        EXPECT_EQ(&Camera.Current(), c.Current);
        EXPECT_EQ(Camera.Walk().Gravity, c.Gravity);
        EXPECT_EQ(Camera.Walk().PreferGravityUpForMoving, c.PreferGravityUpForMoving);
        EXPECT_EQ(Camera.Examine().Turntable, c.Turntable);
    }
}

TEST_F(UniversalCamera, SettingTheCurrentTypeResetsNothing)
{
    Camera.SetNavigationType(ntWalk);
    Camera.Walk().PreferGravityUpForRotations = false;
    Camera.SetNavigationType(ntWalk);
    EXPECT_FALSE(Camera.Walk().PreferGravityUpForRotations);
}

TEST_F(UniversalCamera, NoneReadsBackAndWalkRestoresAllInputs)
{
    Camera.SetNavigationType(ntNone);
    EXPECT_EQ(Camera.GetNavigationType(), ntNone);
    EXPECT_EQ(Camera.Walk().Input(), 0);
    EXPECT_EQ(Camera.Examine().Input(), 0);
    Camera.SetNavigationType(ntWalk);
    EXPECT_EQ(Camera.Input(), AllCameraInputs);
    EXPECT_EQ(Camera.Walk().Input(), AllCameraInputs);
    EXPECT_EQ(Camera.Examine().Input(), AllCameraInputs);
}

TEST_F(UniversalCamera, BadNavigationTypeRaisesAnInternalError)
{
    try {
        Camera.SetNavigationType(static_cast<TNavigationType>(7));
        FAIL() << "no exception";
    } catch (const EInternalError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("TUniversalCamera.SetNavigationType: Value?"));
    }
}

TEST_F(UniversalCamera, SetViewFiresTheViewportsHandlerOnceAndMovesBothCameras)
{
    TChangeCounter changes(Camera);
    Camera.SetView({0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    EXPECT_EQ(changes.Count, 1);
    ExpectVectorNear(Camera.Examine().GetPosition(), {0, 0, 5}, 1e-5f);
    ExpectVectorNear(Camera.Walk().GetPosition(), {0, 0, 5}, 0);
}

TEST_F(UniversalCamera, AnimationOfTheUniversalCameraBlocksTheInnerCamerasInput)
{
    Camera.SetNavigationType(ntWalk);
    Camera.AnimateTo({0, 0, 10}, {0, 0, -1}, {0, 1, 0}, 1.0);
    EXPECT_TRUE(Camera.Walk().Animation());
    Container.Keys.KeyDown(K_W, 0);
    IdleSteps(Camera, 1, 0.5f);
    ExpectVectorNear(Camera.GetPosition(), {0, 0, 5}, 1e-5f);
}

TEST_F(UniversalCamera, MouseLookOfTheWalkCameraHidesTheUniversalCursor)
{
    Camera.SetNavigationType(ntWalk);
    Camera.Walk().SetMouseLook(true);
    EXPECT_EQ(Camera.Cursor(), mcNone);
    Camera.SetNavigationType(ntExamine);
    EXPECT_EQ(Camera.Cursor(), mcDefault);
}
