#include "viewer/engine/base/component.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TWatcher : TComponent {
    using TComponent::TComponent;
    std::vector<TComponent*> Removed;
    void Notification(TComponent* component, TOperation operation) override
    {
        if (operation == opRemove)
            Removed.push_back(component);
    }
};

TEST(Component, OwnerFreesAndFreeNotificationTellsBothWays)
{
    TWatcher watcher(nullptr);
    auto* owner = new TComponent(nullptr);
    auto* child = new TComponent(owner);
    child->FreeNotification(&watcher);
    delete owner;  // frees child too
    ASSERT_EQ(watcher.Removed.size(), 1u);
    EXPECT_EQ(watcher.Removed[0], child);

    auto* watched = new TComponent(nullptr);
    {
        TWatcher shortLived(nullptr);
        watched->FreeNotification(&shortLived);
    }
    delete watched;  // must not reach the gone watcher
    EXPECT_THROW(TComponent(nullptr).SetName("1bad"), EComponentError);
}

}  // namespace
