#include "viewer/engine/base/frustum.h"

#include <gtest/gtest.h>

namespace {

// A perspective projection with the far plane at infinity: 90 degrees, aspect 1, near 1.
TMatrix4Single InfinitePerspective()
{
    TMatrix4Single m = ZeroMatrix4Single;
    m[0][0] = 1;
    m[1][1] = 1;
    m[2][2] = -1;
    m[2][3] = -1;
    m[3][2] = -2;
    return m;
}

TEST(Frustum, InfiniteFarPlaneIsSkipped)
{
    TFrustum f;
    f.Init(InfinitePerspective());
    EXPECT_TRUE(f.FarAtInfinity);
    const TBox3D inside = Box3D({-1, -1, -100}, {1, 1, -50});
    EXPECT_EQ(f.BoxCollision(inside), fbrInside);
    // Flush with the side plane x = -z at z = -2 .. -3 touches it.
    const TBox3D flush = Box3D({-2, -0.5f, -3}, {0, 0.5f, -2});
    EXPECT_EQ(f.BoxCollision(flush), fbrPartly);
    EXPECT_EQ(f.BoxCollision(EmptyBox3D), fbrOutside);
    EXPECT_FALSE(f.BoxMayCollide(EmptyBox3D));
    const TBox3D behind = Box3D({-1, -1, 1}, {1, 1, 2});
    EXPECT_EQ(f.BoxCollision(behind), fbrOutside);
    EXPECT_FALSE(f.BoxMayCollide(behind));
    EXPECT_TRUE(f.BoxMayCollide(inside));

    TFrustumCorners corners;
    f.ComputeCorners(corners);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i][3], 1) << i;
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(corners[i][3], 0) << i;
    // Near left-top corner at (-1, 1, -1); its direction from the eye at the origin.
    EXPECT_NEAR(corners[0][0], -1, 1e-5);
    EXPECT_NEAR(corners[0][1], 1, 1e-5);
    EXPECT_NEAR(corners[0][2], -1, 1e-5);
    EXPECT_NEAR(corners[4][2], -1, 1e-5);
}

TEST(Frustum, FiniteFrustumSpheresMoveAndTransform)
{
    TFrustum f;
    f.InitFromMatrices(PerspectiveProjMatrixDeg(90, 1, 1, 10), IdentityMatrix4Single);
    EXPECT_FALSE(f.FarAtInfinity);
    // The near plane z = -1: a sphere at z = 0 is 1 away from it.
    EXPECT_TRUE(f.SphereMayCollide({0, 0, 0}, 1.0001f));
    EXPECT_FALSE(f.SphereMayCollide({0, 0, 0}, 0.99f));
    EXPECT_FALSE(f.BoxMayCollide(Box3D({-1, -1, -30}, {1, 1, -20})));

    TFrustumCorners corners;
    f.ComputeCorners(corners);
    EXPECT_NEAR(corners[6][0], 10, 1e-3);  // far right-bottom
    EXPECT_NEAR(corners[6][1], -10, 1e-3);
    EXPECT_NEAR(corners[6][2], -10, 1e-3);
    EXPECT_EQ(corners[6][3], 1);

    const TFrustum same = f.Move(ZeroVector3Single);
    const TFrustum identity = f.Transform(IdentityMatrix4Single);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(VectorsEqualEpsilon4Single(same.Planes[i], f.Planes[i], 1e-6f)) << i;
        EXPECT_TRUE(VectorsEqualEpsilon4Single(identity.Planes[i], f.Planes[i], 1e-6f)) << i;
    }
    // Moved 100 along +x, a box at the origin's view is left behind.
    const TFrustum moved = f.Move({100, 0, 0});
    EXPECT_FALSE(moved.BoxMayCollide(Box3D({-1, -1, -5}, {1, 1, -4})));
    EXPECT_TRUE(moved.BoxMayCollide(Box3D({99, -1, -5}, {101, 1, -4})));
}

}  // namespace
