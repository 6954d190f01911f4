#include "viewer/engine/base/rays_window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RaysWindow, PerspectiveCentreAndCorner)
{
    const TVector3Single pos{1, 2, 3}, dir{0, 0, -1}, up{0, 1, 0};
    TVector3Single origin, direction;
    ComputePixelRay(49.5f, 49.5f, 100, 100, pos, dir, up, true, {90, 90}, {}, origin, direction);
    EXPECT_TRUE(VectorsPerfectlyEqual(origin, pos));
    EXPECT_TRUE(VectorsEqualEpsilon(direction, dir, 1e-6f));

    ComputePixelRay(0, 0, 100, 100, pos, dir, up, true, {90, 90}, {}, origin, direction);
    // Half a pixel in from the corner: tan(45 deg) * (1 - 1/100) toward -side and -up.
    const TVector3Single expected = Normalized({-0.99f, -0.99f, -1});
    EXPECT_TRUE(VectorsEqualEpsilon(direction, expected, 1e-5f));
}

TEST(RaysWindow, UpIsMadeOrthogonal)
{
    const auto window = CreateRaysWindow({0, 0, 0}, {0, 0, -1}, {0, 1, -1}, true, {60, 60}, {});
    EXPECT_NEAR(VectorDotProduct(window->EyeUp, window->EyeDirection), 0, 1e-6);
    EXPECT_TRUE(VectorsEqualEpsilon(window->EyeSide, TVector3Single{VectorLen({0, 1, -1}), 0, 0}, 1e-5f));
}

TEST(RaysWindow, Orthographic)
{
    const TVector3Single pos{5, 0, 0};
    TVector3Single origin, direction;
    ComputePixelRay(199.5f, 99.5f, 400, 200, pos, {0, 0, -2}, {0, 1, 0}, false, {}, {-2, -1, 2, 1}, origin, direction);
    EXPECT_TRUE(VectorsEqualEpsilon(origin, pos, 1e-5f));
    EXPECT_TRUE(VectorsPerfectlyEqual(direction, TVector3Single{0, 0, -2}));
    // Half a pixel is 4 / 400 / 2 across and 2 / 200 / 2 up.
    ComputePixelRay(0, 0, 400, 200, pos, {0, 0, -1}, {0, 1, 0}, false, {}, {-2, -1, 2, 1}, origin, direction);
    EXPECT_NEAR(origin[0], 5 - 2 + 0.005f, 1e-4);
    EXPECT_NEAR(origin[1], -1 + 0.005f, 1e-4);
}

TEST(RaysWindow, ViewAngleForAspect)
{
    EXPECT_NEAR(ViewAngleDegForAspect(60, 1), 60, 1e-4);
    EXPECT_NEAR(ViewAngleDegForAspect(90, 0.5f), 2 * std::atan(0.5) * 180 / 3.14159265358979, 1e-3);
    EXPECT_NEAR(ViewAngleDegForAspect(90, 0.5f), 53.13f, 0.01f);
}

}  // namespace
