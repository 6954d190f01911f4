#include "viewer/engine/cameras/camera_orientation.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(CameraOrientation, DefaultViewIsNoTurnAndTheOppositeDirectionAHalfTurnAboutY)
{
    TVector3Single axis;
    float angle = -1;
    OrientationFromDirectionUpAxisAngle({0, 0, -1}, {0, 1, 0}, axis, angle);
    EXPECT_NEAR(angle, 0, 1e-6);

    OrientationFromDirectionUpAxisAngle({0, 0, 1}, {0, 1, 0}, axis, angle);
    EXPECT_NEAR(angle, std::numbers::pi_v<float>, 1e-5);
    EXPECT_NEAR(std::fabs(axis[1]), 1, 1e-5);
}

TEST(CameraOrientation, QuaternionTurnsTheDefaultCameraOntoTheViewAndAgreesWithTheRotationForm)
{
    const struct {
        TVector3Single Direction, Up;
    } views[] = {
        {{0, 0, -1}, {0, 1, 0}},  {{0, 0, 1}, {0, 1, 0}},      {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}},      {{1, 1, 0}, {-1, 1, 0}}, {{0, 0, -3}, {0, -2, 0}},
        {{1, 2, 3}, {3, 0, -1}},  {{-2, 0.5f, 1}, {0, 2, -1}},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(testing::Message() << view.Direction[0] << "," << view.Direction[1] << "," << view.Direction[2]);
        const TRotationQuaternion q = OrientationQuaternionFromDirectionUp(view.Direction, view.Up);
        const TVector3Single d = QuaternionRotatePoint(q, DefaultCameraDirection);
        const TVector3Single u = QuaternionRotatePoint(q, DefaultCameraUp);
        const TVector3Single wantD = Normalized(view.Direction), wantU = Normalized(view.Up);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(d[i], wantD[i], 1e-5);
            EXPECT_NEAR(u[i], wantU[i], 1e-5);
        }
        // The same turn as the landed axis-angle form: both rotate a probe alike.
        const TRotationQuaternion landed =
            QuaternionFromRotation(OrientationFromDirectionUp(view.Direction, view.Up), true);
        const TVector3Single probe{0.3f, -0.7f, 0.2f};
        const TVector3Single a = QuaternionRotatePoint(q, probe), b = QuaternionRotatePoint(landed, probe);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-5);
    }
}
