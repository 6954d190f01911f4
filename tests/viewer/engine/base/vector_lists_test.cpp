#include "viewer/engine/base/vector_lists.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/engine/base/colors.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

namespace {

TVector3SingleList MakeList(std::initializer_list<TVector3Single> items)
{
    TVector3SingleList list;
    for (const TVector3Single& v : items)
        list.Add(v);
    return list;
}

void ExpectItems(const TVector3SingleList& list, std::initializer_list<TVector3Single> expected)
{
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(expected.size()));
    std::int32_t i = 0;
    for (const TVector3Single& v : expected) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(list.Get(i)[c], v[c], 1e-6f) << "item " << i << " component " << c;
        ++i;
    }
}

TEST(VectorLists, GrowingTheCountAppendsZeroItemsInOneBlock)
{
    TVector3SingleList list;
    EXPECT_EQ(list.Count(), 0);
    list.SetCount(3);
    ASSERT_EQ(list.Count(), 3);
    static const unsigned char zeros[36] = {};
    EXPECT_EQ(std::memcmp(list.L(), zeros, sizeof zeros), 0);
    list.Put(1, Vector3Single(1, 2, 3));
    // Item i is at L + i, with no gaps.
    const float* floats = reinterpret_cast<const float*>(list.L());
    EXPECT_EQ(floats[3], 1);
    EXPECT_EQ(floats[5], 3);
    EXPECT_EQ(list.GetList().size(), 3u);
    EXPECT_EQ(&list.GetList()[2], list.L() + 2);

    list.SetCount(1);
    EXPECT_EQ(list.Count(), 1);
    list.SetCount(2);
    EXPECT_TRUE(PerfectlyZeroVector(list.Get(1)));  // a dropped item comes back as zeros
}

TEST(VectorLists, AddNewAppendsAZeroItem)
{
    TVector3SingleList list = MakeList({{1, 1, 1}, {2, 2, 2}});
    TVector3Single* item = list.AddNew();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(item, list.L() + 2);
    EXPECT_TRUE(PerfectlyZeroVector(*item));
    TVector3CardinalList cardinals;
    TVector3Cardinal* c = cardinals.AddNew();
    (*c)[2] = 7;
    EXPECT_EQ(cardinals.GetList()[0][2], 7u);
}

TEST(VectorLists, IndexesAndCountsAreChecked)
{
    TVector3SingleList list = MakeList({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    try {
        list.Get(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index (5) out of bounds");
    }
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_THROW(list.Put(5, ZeroVector3Single), EListError);
    try {
        list.SetCount(-1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List count (-1) out of bounds.");
    }
    EXPECT_THROW(list.SetCount(TVector3SingleList::MaxCount + 1), EListError);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.First()[0], 1);
    EXPECT_EQ(list.Last()[0], 5);
}

TEST(VectorLists, AppendingAssigningAndRanges)
{
    TVector3SingleList a = MakeList({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    TVector3SingleList b;
    b.Assign(a);
    b.AddList(a);
    ExpectItems(b, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    b.Assign(TVector3SingleList());
    EXPECT_EQ(b.Count(), 0);

    b.AddListRange(a, 1, 2);
    ExpectItems(b, {{2, 0, 0}, {3, 0, 0}});
    // From itself: the source block is read after the list grew.
    b.AddList(b);
    ExpectItems(b, {{2, 0, 0}, {3, 0, 0}, {2, 0, 0}, {3, 0, 0}});

    const TVector3Single array[] = {{7, 8, 9}};
    b.AssignArray(array);
    ExpectItems(b, {{7, 8, 9}});
    b.AddArray(std::span<const TVector3Single>());
    EXPECT_EQ(b.Count(), 1);

    TMatrix4SingleList matrices;
    const TMatrix4Single identities[] = {IdentityMatrix4Single, IdentityMatrix4Single};
    matrices.AddArray(identities);
    TMatrix4SingleList copy;
    copy.AddList(matrices);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Get(1)[3][3], 1);
}

TEST(VectorLists, InPlaceOperations)
{
    TVector3SingleList list = MakeList({{0, 0, 0}, {0, 3, 4}});
    list.Normalize();
    ExpectItems(list, {{0, 0, 0}, {0, 0.6f, 0.8f}});
    list.MultiplyComponents(Vector3Single(2, 10, -1));
    ExpectItems(list, {{0, 0, 0}, {0, 6, -0.8f}});
    list.Negate();
    ExpectItems(list, {{0, 0, 0}, {0, -6, 0.8f}});
    TVector3SingleList negated;
    negated.AssignNegated(list);
    ExpectItems(negated, {{0, 0, 0}, {0, 6, -0.8f}});
    ExpectItems(list, {{0, 0, 0}, {0, -6, 0.8f}});
}

TEST(VectorLists, ConversionsMakeNewLists)
{
    const TVector3SingleList list = MakeList({{1, 2, 3}});
    const std::unique_ptr<TVector4SingleList> four = list.ToVector4Single(1);
    ASSERT_EQ(four->Count(), 1);
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(four->Get(0), Vector4Single(1, 2, 3, 1)));
    ExpectItems(list, {{1, 2, 3}});

    TVector3DoubleList doubles;
    doubles.Add(Vector3Double(0.1, 2, 3));
    const auto singles = doubles.ToVector3Single();
    EXPECT_EQ(singles->Get(0)[0], 0.1f);
    TVector2DoubleList doubles2;
    doubles2.Add(TVector2Double{1.5, -2});
    EXPECT_EQ(doubles2.ToVector2Single()->Get(0)[1], -2);
    TVector4DoubleList doubles4;
    doubles4.Add(TVector4Double{1, 2, 3, 4.25});
    EXPECT_EQ(doubles4.ToVector4Single()->Get(0)[3], 4.25f);
    TMatrix4DoubleList m4;
    m4.Add(Matrix4SingleToDouble(IdentityMatrix4Single));
    EXPECT_TRUE(MatricesPerfectlyEqual(m4.ToMatrix4Single()->Get(0), IdentityMatrix4Single));
    TMatrix3DoubleList m3;
    m3.Add(TMatrix3Double{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}});
    EXPECT_EQ(m3.ToMatrix3Single()->Get(0)[1][2], 6);
}

TEST(VectorLists, InterpolationBetweenRanges)
{
    const TVector3SingleList list1 = MakeList({{0, 0, 0}, {2, 2, 2}, {4, 4, 4}});
    const TVector3SingleList list2 = MakeList({{0, 0, 0}, {2, 2, 2}});
    TVector3SingleList target = MakeList({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    target.AssignLerp(0.5f, list1, list2, 1, 0, 2);
    ExpectItems(target, {{1, 1, 1}, {3, 3, 3}});

    const TVector3SingleList n1 = MakeList({{1, 0, 0}}), n2 = MakeList({{0, 1, 0}});
    target.AssignLerpNormals(0.5f, n1, n2, 0, 0, 1);
    ExpectItems(target, {{0.70710678f, 0.70710678f, 0}});

    const TVector3SingleList red = MakeList({{1, 0, 0}}), magenta = MakeList({{1, 0, 1}});
    target.AssignLerpRgbInHsv(0.5f, red, magenta, 0, 0, 1);
    const TVector3Single expected = LerpRgbInHsv(0.5f, Vector3Single(1, 0, 0), Vector3Single(1, 0, 1));
    ExpectItems(target, {expected});
    EXPECT_EQ(target.Get(0)[1], 0);  // through hue 5.5, not through green

    TVector2SingleList a, b, c;
    a.Add(Vector2Single(0, 10));
    b.Add(Vector2Single(10, 0));
    c.AssignLerp(0.25f, a, b, 0, 0, 1);
    EXPECT_TRUE(VectorsPerfectlyEqual2Single(c.Get(0), Vector2Single(2.5f, 7.5f)));
}

TEST(VectorLists, MinMaxOfTwoDimensionalItems)
{
    TVector2SingleList list;
    TVector2Single min = Vector2Single(99, 99), max = Vector2Single(99, 99);
    EXPECT_FALSE(list.MinMax(min, max));
    EXPECT_EQ(min[0], 99);
    for (const TVector2Single& v : {Vector2Single(1, 5), Vector2Single(-2, 7), Vector2Single(3, -1)})
        list.Add(v);
    ASSERT_TRUE(list.MinMax(min, max));
    EXPECT_TRUE(VectorsPerfectlyEqual2Single(min, Vector2Single(-2, -1)));
    EXPECT_TRUE(VectorsPerfectlyEqual2Single(max, Vector2Single(3, 7)));
}

}  // namespace
