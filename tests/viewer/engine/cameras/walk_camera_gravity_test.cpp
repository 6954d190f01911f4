#include "viewer/engine/cameras/walk_camera.h"

#include "camera_test_support.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A camera over a flat floor at height FloorY (no floor when HasFloor is false).
struct WalkGravity : testing::Test {
    TCameraTestContainer Container;
    TWalkCamera Camera{nullptr};
    float FloorY = 0;
    bool HasFloor = true;
    std::vector<float> Falls;

    WalkGravity()
    {
        Camera.SetContainer(&Container);
        Camera.Gravity = true;
        Camera.PreferredHeight = 1.6f;
        Camera.OnHeight = [this](TWalkCamera&, const TVector3Single& p, float& above, const TTriangle*& ground) {
            ground = nullptr;
            if (!HasFloor) {
                above = std::numeric_limits<float>::max();
                return false;
            }
            above = p[1] - FloorY;
            return true;
        };
        Camera.OnFall = [this](TWalkCamera&, float height) { Falls.push_back(height); };
    }
    float Y() { return Camera.GetPosition()[1]; }
};

}  // namespace

TEST(CorrectPreferredHeight, RaisesASmallHeightAboveTheCollisionSphere)
{
    float height = 0.3f;
    CorrectPreferredHeight(height, 0.25f, 0.5f, 0.02f);
    EXPECT_NEAR(height, 0.5153f, 1e-4);

    TWalkCamera camera(nullptr);
    camera.PreferredHeight = 0.3f;
    camera.CorrectPreferredHeight();
    EXPECT_NEAR(camera.PreferredHeight, 0.5153f, 1e-4);
    camera.PreferredHeight = 1.6f;
    camera.CorrectPreferredHeight();
    EXPECT_FLOAT_EQ(camera.PreferredHeight, 1.6f);
}

TEST_F(WalkGravity, WithinOnePercentOfThePreferredHeightNothingFallsOrGrows)
{
    Camera.HeadBobbing = 0;
    for (const float y : {1.6f * 1.009f, 1.6f * 0.991f}) {
        Camera.SetPosition({0, y, 0});
        IdleSteps(Camera, 5, 0.1f);
        EXPECT_EQ(Y(), y);
        EXPECT_FALSE(Camera.Falling);
        EXPECT_TRUE(Camera.IsOnTheGround);
    }
}

TEST_F(WalkGravity, GrowsBackAndFallsDownToThePreferredHeight)
{
    Camera.HeadBobbing = 0;
    Camera.SetPosition({0, 1, 0});
    IdleSteps(Camera, 20, 0.1f);
    EXPECT_NEAR(Y(), 1.6f, 0.02f);

    Camera.SetPosition({0, 5, 0});
    IdleSteps(Camera, 200, 0.02f);
    EXPECT_NEAR(Y(), 1.6f, 0.02f);
    ASSERT_EQ(Falls.size(), 1u);
    // The fall ends once within a tenth of the eye height; the rest is lowered without counting.
    EXPECT_GE(Falls[0], 5 - 1.1f * 1.6f - 1e-4f);
    EXPECT_LE(Falls[0], 5 - 1.6f + 1e-4f);
}

TEST_F(WalkGravity, FallReachesThreeTimesItsStartSpeedAfterAboutAQuarterSecond)
{
    Camera.SetPosition({0, 100, 0});
    float seconds = 0;
    while (Camera.FallSpeed <= 3 * Camera.FallSpeedStart && seconds < 1) {
        IdleSteps(Camera, 1, 0.001f);
        seconds += 0.001f;
    }
    EXPECT_NEAR(seconds, std::log(3.0f) / std::log(13.0f / 12) / 50, 0.005f);
    EXPECT_TRUE(Camera.Falling);
    // The roll starts past three times the start speed.
    IdleSteps(Camera, 1, 0.01f);
    EXPECT_NE(Camera.FallingEffectAngle, 0);
}

TEST_F(WalkGravity, DropUnderATenthOfTheEyeHeightNeverCountsAsAFall)
{
    Camera.HeadBobbing = 0;
    Camera.SetPosition({0, 1.6f + 0.15f, 0});
    IdleSteps(Camera, 100, 0.02f);
    EXPECT_NEAR(Y(), 1.6f, 0.02f);
    EXPECT_TRUE(Falls.empty());
}

TEST_F(WalkGravity, JumpRisesOnlyFromTheGround)
{
    Camera.HeadBobbing = 0;
    Camera.SetPosition({0, 1.6f, 0});
    ASSERT_TRUE(Camera.Jump());
    IdleSteps(Camera, 1, 0.0625f);  // half of JumpTime
    EXPECT_NEAR(Y(), 1.6f + 0.8f, 1e-4);
    EXPECT_FALSE(Camera.Jump());

    Camera.IsJumping = false;
    Camera.SetPosition({0, 10, 0});
    IdleSteps(Camera, 1, 0.02f);
    ASSERT_TRUE(Camera.Falling);
    EXPECT_FALSE(Camera.Jump());
    EXPECT_FALSE(Camera.IsJumping);
}

TEST_F(WalkGravity, FallingWithoutGroundKeepsFiniteNumbers)
{
    HasFloor = false;
    Camera.SetPosition({0, 0, 0});
    for (int step = 0; step < 2000; ++step) {
        IdleSteps(Camera, 1, 1);
        ASSERT_TRUE(std::isfinite(Camera.FallSpeed)) << step;
        ASSERT_TRUE(std::isfinite(Y())) << step;
    }
    EXPECT_LT(Y(), -1000);
    const TMatrix4Single m = Camera.Matrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(m[c][r]));
}

TEST_F(WalkGravity, CrouchingHalvesTheEyeHeight)
{
    Camera.HeadBobbing = 0;
    Camera.SetPosition({0, 1.6f, 0});
    Container.Keys.KeyDown(K_C, 0);
    IdleSteps(Camera, 100, 0.02f);
    EXPECT_NEAR(Y(), 0.8f, 0.01f);
}
