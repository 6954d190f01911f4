// The rendering camera's lazy inverses and its listeners.
#include "viewer/engine/scene/rendering_camera.h"

#include <gtest/gtest.h>

TEST(RenderingCamera, InversesAreComputedOncePerChange)
{
    TRenderingCamera camera;
    TMatrix4Single view = IdentityMatrix4Single;
    view[3] = {1, 2, 3, 1};
    camera.SetFromMatrices(view, IdentityMatrix4Single, IdentityMatrix4Single);
    const std::int32_t before = camera.InversionCount();
    camera.EnsureInverseViewMatrix();
    camera.EnsureInverseViewMatrix();
    EXPECT_EQ(camera.InversionCount(), before + 1);
    EXPECT_EQ(camera.InverseViewMatrix()[3][0], -1);
    EXPECT_EQ(camera.InverseViewMatrix()[3][2], -3);

    camera.SetFromMatrices(ZeroMatrix4Single, ZeroMatrix4Single, IdentityMatrix4Single);
    camera.EnsureInverseViewMatrix();
    camera.EnsureInverseViewMatrix();
    camera.EnsureInverseViewRotation();
    EXPECT_EQ(camera.InversionCount(), before + 3);
    EXPECT_TRUE(MatricesPerfectlyEqual(camera.InverseViewMatrix(), IdentityMatrix4Single));
    EXPECT_TRUE(MatricesPerfectlyEqual(camera.InverseViewRotation(), IdentityMatrix4Single));
}

TEST(RenderingCamera, ListenersHearEveryChangeInOrder)
{
    struct TLog {
        std::vector<int> Calls;
    } log;
    const auto routine = [](void* object, TRenderingCamera&, TAbstractViewpointNode*) {
        static_cast<TLog*>(object)->Calls.push_back(1);
    };
    const auto other = [](void* object, TRenderingCamera&, TAbstractViewpointNode*) {
        static_cast<TLog*>(object)->Calls.push_back(2);
    };
    TRenderingCamera camera;
    const TCameraChangedEvent first{routine, &log}, second{other, &log};
    camera.ChangeListeners.Add(first);
    camera.ChangeListeners.Add(second);
    camera.ChangeListeners.Remove(TCameraChangedEvent{other, nullptr});
    EXPECT_EQ(camera.ChangeListeners.Count(), 2);
    camera.SetFromMatrices(IdentityMatrix4Single, IdentityMatrix4Single, IdentityMatrix4Single);
    camera.ChangeListeners.Remove(first);
    EXPECT_EQ(camera.ChangeListeners.IndexOf(first), -1);
    EXPECT_EQ(camera.ChangeListeners.IndexOf(second), 0);
    camera.NotifyChanged(nullptr);
    EXPECT_EQ(log.Calls, (std::vector<int>{1, 2, 2}));
}
