#include "viewer/engine/base/bindable_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the nodes of the test graph received, in order.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// A node of a small graph: children, some of them inactive.
class TTestNode : public TX3DNodeIdentity {
public:
    explicit TTestNode(std::string name) : Name(std::move(name)) { }
    bool IsNodePresent(const TX3DNodeIdentity* node, bool onlyActive) const override
    {
        if (node == this)
            return true;
        for (std::size_t i = 0; i < Children.size(); ++i)
            if ((!onlyActive || Active[i]) && Children[i]->IsNodePresent(node, onlyActive))
                return true;
        return false;
    }
    void AddChild(TTestNode* child, bool active = true)
    {
        Children.push_back(child);
        Active.push_back(active);
    }
    std::string Name;
    std::vector<TTestNode*> Children;
    std::vector<bool> Active;
};

class TTestBindable : public TTestNode, public IX3DBindableNode {
public:
    using TTestNode::TTestNode;
    void SendIsBound(bool value, const TBindableStackTime& time) override
    {
        Events().push_back(Name + ".isBound " + (value ? "TRUE" : "FALSE") + " @" + std::to_string(time.Ticks));
    }
    void SendBindTime(double value, const TBindableStackTime& time) override
    {
        Events().push_back(Name + ".bindTime " + std::to_string(value) + " @" + std::to_string(time.Ticks));
    }
};

class TTestScene : public IX3DBindableStackOwner {
public:
    TBindableStackTime BindableStackTime() const override { return Time; }
    TBindableStackTime Time{12.5, 3};
};

class BindableStackTest : public testing::Test {
protected:
    void SetUp() override
    {
        Events().clear();
        Stack.OnBoundNodeChanged = [this](IX3DBindableStackOwner* scene) {
            EXPECT_EQ(scene, &Scene);
            ++BoundChanges;
        };
        Root.AddChild(&A);
        Root.AddChild(&B);
        Root.AddChild(&C);
    }
    TTestScene Scene;
    TX3DBindableStack Stack{&Scene};
    int BoundChanges = 0;
    TTestNode Root{"root"};
    TTestBindable A{"a"}, B{"b"}, C{"c"};
};

TEST_F(BindableStackTest, EmptyStackHasNoTopAndNullSendsNothing)
{
    EXPECT_EQ(Stack.Top(), nullptr);
    Stack.SendBindEvents(nullptr, true);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Stack.OwnerScene(), &Scene);
}

TEST_F(BindableStackTest, BindEventsComeIsBoundFirstWithTheSceneTime)
{
    Stack.SendBindEvents(&A, false);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.isBound FALSE @3", "a.bindTime 12.500000 @3"}));
}

TEST_F(BindableStackTest, PushWhenEmptyOnlyOnAnEmptyStack)
{
    Stack.PushWhenEmpty(&A, false);
    EXPECT_EQ(Stack.Top(), &A);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(BoundChanges, 1);

    Stack.PushWhenEmpty(&B, true);
    EXPECT_EQ(Stack.Top(), &A);
    EXPECT_EQ(Stack.Count(), 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(BoundChanges, 1);

    TX3DBindableStack other(&Scene);
    other.PushWhenEmpty(&B, true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"b.isBound TRUE @3", "b.bindTime 12.500000 @3"}));
}

TEST_F(BindableStackTest, RemovingOnlyNodesBelowTheTopChangesNothingVisible)
{
    TTestBindable stray("stray");
    Stack.Push(&stray);
    Stack.Push(&A);
    Stack.RemoveDeletedNodes(&Root, true);
    EXPECT_EQ(Stack.Count(), 1);
    EXPECT_EQ(Stack.Top(), &A);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(BoundChanges, 0);
}

TEST_F(BindableStackTest, WhenTheTopLeavesTheHighestRemainingNodeIsBound)
{
    TTestBindable stray("stray");
    Stack.Push(&A);
    Stack.Push(&B);
    Stack.Push(&stray);
    Stack.BeginBoundChangeBatch();
    Stack.RemoveDeletedNodes(&Root, true);
    EXPECT_EQ(Stack.Top(), &B);
    EXPECT_EQ(Events(), (std::vector<std::string>{"b.isBound TRUE @3", "b.bindTime 12.500000 @3"}));
    // Inside a batch the notification waits for the end of the batch.
    EXPECT_EQ(BoundChanges, 0);
    EXPECT_TRUE(Stack.BoundChangePending());
    Stack.PushWhenEmpty(&C, true);  // not empty: nothing
    Stack.EndBoundChangeBatch();
    EXPECT_EQ(BoundChanges, 1);
    EXPECT_FALSE(Stack.BoundChangePending());
}

TEST_F(BindableStackTest, NestedBatchesDeliverOneNotification)
{
    TTestBindable stray("stray");
    Stack.BeginBoundChangeBatch();
    Stack.BeginBoundChangeBatch();
    Stack.PushWhenEmpty(&stray, false);
    Stack.RemoveDeletedNodes(&Root, false);  // the top left and the stack is empty: notified all the same
    Stack.PushWhenEmpty(&A, false);
    Stack.EndBoundChangeBatch();
    EXPECT_EQ(BoundChanges, 0);
    Stack.EndBoundChangeBatch();
    EXPECT_EQ(BoundChanges, 1);
    EXPECT_EQ(Stack.BatchDepth(), 0);
    Stack.BeginBoundChangeBatch();
    Stack.EndBoundChangeBatch();
    EXPECT_EQ(BoundChanges, 1);
}

TEST_F(BindableStackTest, EveryNodeGoneNotifiesWithoutEvents)
{
    TTestBindable x("x"), y("y");
    Stack.Push(&x);
    Stack.Push(&y);
    Stack.RemoveDeletedNodes(&Root, true);
    EXPECT_EQ(Stack.Count(), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(BoundChanges, 1);
}

TEST_F(BindableStackTest, NullRootEmptiesSilently)
{
    Stack.Push(&A);
    Stack.Push(&B);
    Stack.RemoveDeletedNodes(nullptr, true);
    EXPECT_EQ(Stack.Count(), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(BoundChanges, 0);
}

TEST_F(BindableStackTest, DuplicateEntriesAndInactiveChildren)
{
    TTestBindable hidden("hidden");
    Root.AddChild(&hidden, false);  // an unchosen choice of a switch
    TTestBindable stray("stray");
    Stack.Push(&stray);
    Stack.Push(&hidden);
    Stack.Push(&stray);
    Stack.Push(&A);
    Stack.RemoveDeletedNodes(&Root, true);
    ASSERT_EQ(Stack.Count(), 2);
    EXPECT_EQ(Stack.Items(0), &hidden);
    EXPECT_EQ(Stack.Items(1), &A);
    EXPECT_EQ(BoundChanges, 0);
    EXPECT_THROW(Stack.Items(2), Exception);
}

TEST_F(BindableStackTest, FreedNodesAreNeverHandedOut)
{
    auto doomed = std::make_unique<TTestBindable>("doomed");
    TTestBindable* address = doomed.get();
    Stack.Push(&A);
    Stack.Push(address);
    doomed.reset();
    // The graph was replaced but not yet rebuilt: the freed top is not given out.
    EXPECT_EQ(Stack.Top(), nullptr);
    EXPECT_EQ(Stack.Items(1), nullptr);

    // A new node may take the freed node's address; it is still another node.
    auto newcomer = std::make_unique<TTestBindable>("newcomer");
    Root.AddChild(newcomer.get());
    if (newcomer.get() == address) {
        EXPECT_EQ(Stack.Top(), nullptr);
    }
    EXPECT_EQ(Stack.IndexOf(newcomer.get()), -1);
    Stack.RemoveDeletedNodes(&Root, true);
    EXPECT_EQ(Stack.Top(), &A);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.isBound TRUE @3", "a.bindTime 12.500000 @3"}));
    EXPECT_EQ(BoundChanges, 1);
    EXPECT_FALSE(TX3DNodeIdentity::IsLive(address, 0));
}

TEST_F(BindableStackTest, ANewNodeAtAFreedNodesAddressIsNotTakenForIt)
{
    // Force the address reuse the previous test can only hope for.
    alignas(TTestBindable) unsigned char storage[sizeof(TTestBindable)];
    auto* first = new (storage) TTestBindable("first");
    Stack.Push(first);
    first->~TTestBindable();
    auto* second = new (storage) TTestBindable("second");
    Root.AddChild(second);
    EXPECT_EQ(Stack.Top(), nullptr);
    Stack.RemoveDeletedNodes(&Root, true);
    EXPECT_EQ(Stack.Count(), 0);
    EXPECT_EQ(BoundChanges, 1);
    Root.Children.pop_back();
    second->~TTestBindable();
}

TEST_F(BindableStackTest, SetBindMovesNodesAsTheSceneAsks)
{
    Stack.HandleSetBind(&A, true);
    EXPECT_EQ(Stack.Top(), &A);
    EXPECT_EQ(BoundChanges, 1);
    Events().clear();

    Stack.HandleSetBind(&B, true);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"a.isBound FALSE @3", "a.bindTime 12.500000 @3", "b.isBound TRUE @3",
                                        "b.bindTime 12.500000 @3"}));
    EXPECT_EQ(Stack.Top(), &B);
    Events().clear();

    Stack.HandleSetBind(&B, true);  // already on top
    EXPECT_TRUE(Events().empty());

    Stack.HandleSetBind(&C, true);
    // A below the top moves to the top; the nodes above it keep their order.
    Stack.HandleSetBind(&A, true);
    ASSERT_EQ(Stack.Count(), 3);
    EXPECT_EQ(Stack.Items(0), &B);
    EXPECT_EQ(Stack.Items(1), &C);
    EXPECT_EQ(Stack.Items(2), &A);
    Events().clear();

    Stack.HandleSetBind(&B, false);  // below the top: dropped quietly
    EXPECT_EQ(Stack.Count(), 2);
    EXPECT_TRUE(Events().empty());
    const int changes = BoundChanges;
    Stack.HandleSetBind(&A, false);  // the top: unbound, the next one bound
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"a.isBound FALSE @3", "a.bindTime 12.500000 @3", "c.isBound TRUE @3",
                                        "c.bindTime 12.500000 @3"}));
    EXPECT_EQ(Stack.Top(), &C);
    EXPECT_EQ(BoundChanges, changes + 1);
    Stack.HandleSetBind(&A, false);  // not on the stack
    EXPECT_EQ(BoundChanges, changes + 1);
}

TEST_F(BindableStackTest, BindingALowerNodeKeepsTheOrderOfTheOthers)
{
    TTestBindable D{"d"};
    for (TTestBindable* node : {&A, &B, &C, &D})
        Stack.Push(node);
    Stack.HandleSetBind(&B, true);
    ASSERT_EQ(Stack.Count(), 4);
    EXPECT_EQ(Stack.Items(0), &A);
    EXPECT_EQ(Stack.Items(1), &C);
    EXPECT_EQ(Stack.Items(2), &D);
    EXPECT_EQ(Stack.Items(3), &B);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"d.isBound FALSE @3", "d.bindTime 12.500000 @3", "b.isBound TRUE @3",
                                        "b.bindTime 12.500000 @3"}));
    EXPECT_EQ(BoundChanges, 1);
}

TEST_F(BindableStackTest, ANodeThatIsNotBindableIsAnInvalidCast)
{
    Stack.Push(&Root);
    EXPECT_THROW(Stack.Top(), EInvalidBindableCast);
    EXPECT_THROW(Stack.SendBindEvents(&Root, true), EInvalidBindableCast);
    TX3DBindableStack typed(&Scene);
    typed.Push(&A);
    EXPECT_EQ(typed.TopAs<TTestBindable>(), &A);
    EXPECT_THROW(typed.TopAs<TTestScene>(), EInvalidBindableCast);
}

}  // namespace
