#include "viewer/engine/base/value_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

template <class TList> std::vector<typename TList::TItem> Items(const TList& list)
{
    return std::vector<typename TList::TItem>(list.begin(), list.end());
}

TEST(ValueListsTest, ElementBlockIsContiguousWithFixedSizes)
{
    static_assert(sizeof(TSingleList::TItem) == 4 && sizeof(TDoubleList::TItem) == 8);
    static_assert(sizeof(TLongIntList::TItem) == 4 && sizeof(TBooleanList::TItem) == 1);
    TSingleList list;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(list.Add(static_cast<float>(i)), i);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(list.L()[i], static_cast<float>(i));
    EXPECT_EQ(list.First(), 0.0f);
    EXPECT_EQ(list.Last(), 99.0f);
}

TEST(ValueListsTest, InsertDeleteIndexOfAndBadIndex)
{
    TLongIntList list;
    list.AddArray({1, 2, 4});
    list.Insert(2, 3);
    list.Insert(4, 5);
    EXPECT_EQ(Items(list), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    list.Delete(0);
    EXPECT_EQ(list.IndexOf(4), 2);
    EXPECT_EQ(list.IndexOf(9), -1);
    EXPECT_THROW(list.Items(4), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(6, 0), EListError);
    try {
        list.Items(7);
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index (7) out of bounds");
    }
    TLongIntList empty;
    EXPECT_THROW(empty.First(), EListError);
}

TEST(ValueListsTest, AssignAndBulkAppends)
{
    TSingleList a, b;
    a.AddArray({1, 2, 3});
    b.Assign(TSingleList());
    EXPECT_EQ(b.Count(), 0);
    b.AddList(a);
    EXPECT_EQ(Items(b), Items(a));
    b.AddArray(std::vector<float>{});
    EXPECT_EQ(b.Count(), 3);
    b.AddListRange(a, 1, 2);
    EXPECT_EQ(Items(b), (std::vector<float>{1, 2, 3, 2, 3}));
    b.AddList(b);  // from itself
    EXPECT_EQ(b.Count(), 10);
    EXPECT_EQ(b[9], 3.0f);
    b.Assign(a);
    EXPECT_EQ(Items(b), Items(a));
    EXPECT_THROW(b.AddListRange(a, 2, 2), EListError);
}

TEST(ValueListsTest, MoveFromTakesTheBlockAndLeavesTheSourceEmpty)
{
    TLongIntList source, target;
    source.SetCapacity(40);
    source.AddArray({4, 5, 6});
    const std::int32_t* block = source.L();
    target.AddArray({1, 2});
    target.MoveFrom(source);
    EXPECT_EQ(Items(target), (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(target.L(), block);  // no copy
    EXPECT_EQ(target.Capacity(), 40);
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(source.Capacity(), 0);
    // The emptied list is usable again, and taking from itself keeps it whole.
    source.Add(7);
    EXPECT_EQ(Items(source), (std::vector<std::int32_t>{7}));
    target.MoveFrom(target);
    EXPECT_EQ(Items(target), (std::vector<std::int32_t>{4, 5, 6}));
}

TEST(ValueListsTest, ExtendAppendsItemsForTheCallerToWrite)
{
    TLongIntList list;
    list.AddArray({1, 2});
    std::int32_t* added = list.Extend(3);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(added, list.L() + 2);
    added[0] = 3;
    added[1] = 4;
    added[2] = 5;
    EXPECT_EQ(Items(list), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    // Within the room already there the block stays; beyond it the items move along.
    list.SetCapacity(8);
    const std::int32_t* block = list.L();
    list.Extend(3)[2] = 8;
    EXPECT_EQ(list.L(), block);
    list.Extend(1)[0] = 9;
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list[4], 5);
    EXPECT_EQ(list[7], 8);
    EXPECT_EQ(list[8], 9);
    EXPECT_THROW(list.Extend(-1), EListError);
    EXPECT_EQ(list.Count(), 9);
}

TEST(ValueListsTest, ConversionsBetweenPrecisions)
{
    TDoubleList d;
    d.AddArray({0.1, 2.5});
    std::unique_ptr<TSingleList> s(d.ToSingle());
    EXPECT_EQ(Items(*s), (std::vector<float>{0.1f, 2.5f}));
    std::unique_ptr<TDoubleList> back(s->ToDouble());
    EXPECT_EQ((*back)[0], static_cast<double>(0.1f));
    TBooleanList bools;
    bools.AddArray({true, false, true});
    std::unique_ptr<TLongIntList> ints(bools.ToLongInt());
    EXPECT_EQ(Items(*ints), (std::vector<std::int32_t>{1, 0, 1}));
}

TEST(ValueListsTest, AssignLerpTakesRangesOfBothLists)
{
    TSingleList l1, l2, r;
    l1.AddArray({0, 10, 20, 30});
    l2.AddArray({100, 200, 300});
    r.AssignLerp(0, l1, l2, 1, 0, 2);
    EXPECT_EQ(Items(r), (std::vector<float>{10, 20}));
    r.AssignLerp(1, l1, l2, 1, 0, 2);
    EXPECT_EQ(Items(r), (std::vector<float>{100, 200}));
    r.AssignLerp(0.5f, l1, l2, 2, 1, 2);
    EXPECT_EQ(Items(r), (std::vector<float>{110, 165}));
    EXPECT_THROW(r.AssignLerp(0.5f, l1, l2, 0, 2, 2), EListError);
}

TEST(ValueListsTest, LongIntMaxSumDuplicate)
{
    TLongIntList list;
    EXPECT_EQ(list.Max(), INT32_MIN);
    list.AddArray({3, 7, -1});
    EXPECT_EQ(list.Max(), 7);
    EXPECT_EQ(list.Sum(), 9);
    list.AddDuplicate(INT32_MAX, 2);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Sum(), 9 + static_cast<std::int32_t>(2u * INT32_MAX));  // wraps
}

struct TTracked {
    explicit TTracked(int* counter) : freed(counter) { }
    ~TTracked() { ++*freed; }
    int* freed;
};

TEST(ObjectListsTest, RemoveAllAndOwnership)
{
    int freed = 0;
    auto a = std::make_unique<TTracked>(&freed);
    auto b = std::make_unique<TTracked>(&freed);
    TZidariObjectList<TTracked> list(false);
    for (TTracked* p : {a.get(), b.get(), a.get(), a.get()})
        list.Add(p);
    EXPECT_EQ(list.RemoveAll(a.get()), 3);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], b.get());
    EXPECT_EQ(freed, 0);
    a.reset();
    b.reset();
    freed = 0;
    {
        TZidariObjectList<TTracked> owning(true);
        owning.Add(new TTracked(&freed));
        owning.Add(new TTracked(&freed));
        owning.Add(nullptr);
        ListFreeAndNil(owning, 0);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(owning.Count(), 3);
        EXPECT_EQ(owning[0], nullptr);
    }
    EXPECT_EQ(freed, 2);
}

TEST(ObjectListsTest, StackQueueAndCapacityLimits)
{
    int x = 1, y = 2;
    TZidariObjectStack<int> stack;
    stack.Push(&x);
    stack.Push(&y);
    EXPECT_EQ(stack.Pop(), &y);
    TZidariObjectQueue<int> queue;
    queue.Push(&x);
    queue.Push(&y);
    EXPECT_EQ(queue.Pop(), &x);
    EXPECT_EQ(queue.Peek(), &y);
    try {
        queue.SetCapacity(134217728);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List capacity (134217728) exceeded.");
    }
    EXPECT_THROW(queue.SetCapacity(0), EListError);  // below the count
    EXPECT_NO_THROW(queue.SetCapacity(10));
}

struct TListener {
    void Notify(void* sender) { senders.push_back(sender); }
    std::vector<void*> senders;
};

TEST(NotifyEventListTest, ExecuteAllSkipsNullHandlers)
{
    TListener first, second;
    TNotifyEventList list;
    TNotifyEvent a = MakeNotifyEvent<TListener, &TListener::Notify>(&first);
    TNotifyEvent b = MakeNotifyEvent<TListener, &TListener::Notify>(&second);
    list.Add(a);
    list.Add(TNotifyEvent{});
    list.Add(b);
    int sender = 0;
    list.ExecuteAll(&sender);
    EXPECT_EQ(first.senders, std::vector<void*>{&sender});
    EXPECT_EQ(second.senders, std::vector<void*>{&sender});
    EXPECT_EQ(list.IndexOf(b), 2);
    EXPECT_EQ(list.Remove(a), 0);
    EXPECT_EQ(list.Remove(a), -1);
    EXPECT_EQ(list.IndexOf(b), 1);
}

}  // namespace
