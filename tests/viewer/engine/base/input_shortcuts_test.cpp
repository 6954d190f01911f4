#include "viewer/engine/base/input_shortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool Contains(const TInputShortcutList& list, const TInputShortcut* s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST(InputShortcuts, RegistrationByGroup)
{
    TComponent owner(nullptr);
    const auto before = static_cast<std::int32_t>(AllShortcuts().size());
    auto* local = new TInputShortcut(&owner, "Local", "Input_Local", 0);
    auto* first = new TInputShortcut(&owner, "Forward", "Input_Forward", 7);
    auto* second = new TInputShortcut(&owner, "Jump", "Input_Jump", 8);
    EXPECT_EQ(local->IndexInAll, -1);
    EXPECT_FALSE(Contains(AllShortcuts(), local));
    EXPECT_EQ(first->IndexInAll, before);
    EXPECT_EQ(second->IndexInAll, before + 1);
    EXPECT_TRUE(Contains(GroupShortcuts(7), first));
    EXPECT_FALSE(Contains(GroupShortcuts(7), second));
    EXPECT_EQ(first->Caption, "Forward");
    EXPECT_EQ(first->Name(), "Input_Forward");
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_THROW(TInputShortcut(&owner, "Again", "input_forward", 7), EComponentError);
    EXPECT_EQ(static_cast<std::int32_t>(AllShortcuts().size()), before + 2);
    delete first;
    EXPECT_FALSE(Contains(AllShortcuts(), first));
    EXPECT_TRUE(GroupShortcuts(7).empty());
}

struct TWatcher : TComponent {
    using TComponent::TComponent;
    std::vector<TComponent*> Removed;
    void Notification(TComponent* component, TOperation operation) override
    {
        if (operation == opRemove) Removed.push_back(component);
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
