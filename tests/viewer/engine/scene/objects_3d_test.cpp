#include "viewer/engine/scene/objects_3d.h"

#include <gtest/gtest.h>

#include "tests/viewer/engine/scene/scene_test_support.h"

namespace {

const TBox3D UnitBox = Box3D({0, 0, 0}, {1, 1, 1});

TEST(Objects3D, ExistenceAndDisabling)
{
    TBoxObject object(nullptr, UnitBox);
    EXPECT_TRUE(object.GetExists() && object.GetCollides());
    object.Disable();
    EXPECT_FALSE(object.GetExists() || object.GetCollides());
    object.Enable();
    EXPECT_TRUE(object.GetExists() && object.GetCollides());
    object.Exists = false;
    EXPECT_FALSE(object.GetCollides());
    EXPECT_EQ(object.World(), nullptr);
    TTestWorld world(nullptr);
    EXPECT_EQ(world.World(), &world);
}

TEST(Objects3D, IdleRemovesAndFreesWhileIterating)
{
    std::vector<std::string> log;
    T3DList list(nullptr);
    auto* a = new TBoxObject(nullptr, UnitBox, &log, "a");
    auto* b = new TBoxObject(nullptr, UnitBox, &log, "b");
    auto* c = new TBoxObject(nullptr, UnitBox, &log, "c");
    list.Add(a);
    list.Add(b);
    list.Add(c);
    b->IdleAnswer = rrRemoveAndFree;
    TRemoveRequest request = rrKeep;
    list.Idle(0.1f, request);
    EXPECT_EQ(log, (std::vector<std::string>{"a idle", "b idle", "b freed", "c idle"}));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), a);
    EXPECT_EQ(list.Items(1), c);
    EXPECT_EQ(request, rrKeep);
    c->IdleAnswer = rrRemove;
    list.Idle(0.1f, request);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(c->Parent(), nullptr);
    delete a;
    delete c;
}

TEST(Objects3D, NotExistingListForwardsOnlyNotifications)
{
    std::vector<std::string> log;
    T3DList list(nullptr);
    TBoxObject child(nullptr, UnitBox, &log, "x");
    child.PressAnswer = true;
    list.Add(&child);
    EXPECT_TRUE(list.Press(TInputPressRelease{}));
    log.clear();
    list.Exists = false;
    EXPECT_TRUE(list.BoundingBox().IsEmpty());
    EXPECT_FALSE(list.Press(TInputPressRelease{}));
    list.VisibleChangeNotification(vcVisibleGeometry);
    list.GLContextClose();
    EXPECT_EQ(log, (std::vector<std::string>{"x visible", "x close"}));
    list.Clear();
}

TEST(Objects3D, FreedChildLeavesEveryList)
{
    T3DList first(nullptr), second(nullptr);
    auto* child = new TBoxObject(nullptr, UnitBox);
    first.Add(child);
    second.Add(child);
    second.Add(child);
    EXPECT_EQ(child->Parent(), &first);  // the first parent stays
    delete child;
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(second.Count(), 0);

    // A list destroyed before its child clears the child's parent.
    TBoxObject survivor(nullptr, UnitBox);
    {
        T3DList shortLived(nullptr);
        shortLived.Add(&survivor);
        EXPECT_EQ(survivor.Parent(), &shortLived);
    }
    EXPECT_EQ(survivor.Parent(), nullptr);
}

TEST(Objects3D, ListBoxAndNearestGround)
{
    T3DList list(nullptr);
    TBoxObject low(nullptr, Box3D({0, 0, 0}, {1, 1, 1})), high(nullptr, Box3D({0, 2, 0}, {1, 3, 1}));
    list.Add(&low);
    list.Add(&high);
    const TBox3D box = list.BoundingBox();
    EXPECT_TRUE(VectorsPerfectlyEqual(box[1], TVector3Single{1, 3, 1}));
    float height;
    const TTriangle* ground;
    EXPECT_TRUE(list.HeightCollision({0.5f, 10, 0.5f}, {0, 1, 0}, nullptr, height, ground));
    EXPECT_FLOAT_EQ(height, 7);
    // Inside a box: the face below.
    EXPECT_TRUE(list.HeightCollision({0.5f, 0.25f, 0.5f}, {0, 1, 0}, nullptr, height, ground));
    EXPECT_FLOAT_EQ(height, 0.25f);
    EXPECT_FALSE(list.HeightCollision({5, 10, 5}, {0, 1, 0}, nullptr, height, ground));
    EXPECT_EQ(height, 3.4e38f);
    EXPECT_EQ(ground, nullptr);
    list.Clear();
}

TEST(Objects3D, RayHitsNearestAndEarlierOnTies)
{
    T3DList list(nullptr);
    TBoxObject a(nullptr, UnitBox), b(nullptr, UnitBox), far(nullptr, Box3D({0, 0, -10}, {1, 1, -9}));
    list.Add(&far);
    list.Add(&a);
    list.Add(&b);
    auto hit = list.RayCollision({0.5f, 0.5f, 5}, {0, 0, -1}, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->HitDistance, 4);
    ASSERT_EQ(hit->Count(), 2);
    EXPECT_EQ(hit->FirstNode().HitObject, &a);
    EXPECT_EQ(hit->LastNode().HitObject, &list);
    EXPECT_TRUE(VectorsPerfectlyEqual(hit->LastNode().HitPoint, TVector3Single{0.5f, 0.5f, 1}));
    EXPECT_EQ(hit->IndexOfItem(&b), -1);
    // From inside: distance 0 at the origin.
    auto inside = a.RayCollision({0.5f, 0.5f, 0.5f}, {0, 0, -1}, nullptr);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->HitDistance, 0);
    EXPECT_TRUE(VectorsPerfectlyEqual(inside->FirstNode().HitPoint, TVector3Single{0.5f, 0.5f, 0.5f}));
    list.Clear();

    TRayCollision empty;
    EXPECT_THROW(empty.FirstNode(), ERayCollisionEmpty);
    EXPECT_THROW(empty.LastNode(), ERayCollisionEmpty);
}

TEST(Objects3D, BoxAnswersForMovesAndSegments)
{
    TBoxObject box(nullptr, Box3D({0, 0, 0}, {2, 2, 2}));
    TVector3Single newPos;
    const TBox3D none = EmptyBox3D;
    // Entering is refused, crossing through is refused, passing by is allowed.
    EXPECT_FALSE(box.MoveAllowedExact({-1, 1, 1}, {1, 1, 1}, true, 0.1f, none, none, nullptr));
    EXPECT_FALSE(box.MoveAllowedExact({-1, 1, 1}, {3, 1, 1}, true, 0.1f, none, none, nullptr));
    EXPECT_TRUE(box.MoveAllowed({-1, 5, 1}, {3, 5, 1}, newPos, true, 0.1f, none, none, nullptr));
    EXPECT_TRUE(VectorsPerfectlyEqual(newPos, TVector3Single{3, 5, 1}));
    // Inside: away from the middle yes, towards it no.
    EXPECT_TRUE(box.MoveAllowedExact({1.5f, 1, 1}, {1.8f, 1, 1}, true, 0.1f, none, none, nullptr));
    EXPECT_FALSE(box.MoveAllowedExact({1.5f, 1, 1}, {1.2f, 1, 1}, true, 0.1f, none, none, nullptr));

    EXPECT_FALSE(box.SegmentCollision({0.5f, 0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, nullptr, false));
    box.Collides = false;
    EXPECT_TRUE(box.SegmentCollision({-1, 1, 1}, {3, 1, 1}, nullptr, true));
    EXPECT_FALSE(box.SegmentCollision({-1, 1, 1}, {3, 1, 1}, nullptr, false));

    T3DList emptyList(nullptr);
    EXPECT_TRUE(emptyList.MoveAllowed({0, 0, 0}, {5, 5, 5}, newPos, false, 0, none, none, nullptr));
    EXPECT_TRUE(VectorsPerfectlyEqual(newPos, TVector3Single{5, 5, 5}));
}

TEST(Objects3D, WorldQueriesExcludeTheObject)
{
    TTestWorld world(nullptr);
    TBoxObject floor(nullptr, Box3D({-10, -1, -10}, {10, 0, 10}));
    TBoxObject mover(nullptr, Box3D({0, 1, 0}, {1, 2, 1}));
    world.Add(&floor);
    world.Add(&mover);
    float height;
    EXPECT_TRUE(mover.QueryHeight(mover.Middle(), height));
    EXPECT_FLOAT_EQ(height, 1.5f);  // its own box is not seen
    EXPECT_EQ(mover.DisabledCount(), 0);
    EXPECT_TRUE(mover.MoveBy({0, 0.25f, 0}, false, false));
    ASSERT_EQ(mover.Moves.size(), 1u);
    // Into the floor: refused, nothing translated.
    EXPECT_FALSE(mover.MoveBy({0, -3, 0}, true, true));
    EXPECT_EQ(mover.Moves.size(), 1u);
    EXPECT_TRUE(mover.QueryLineOfSight({5, 5, 5}, {6, 5, 5}));
    EXPECT_FALSE(mover.QueryLineOfSight({5, 5, 5}, {5, -5, 5}));
    auto hit = mover.Ray({0.5f, 10, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->FirstNode().HitObject, &floor);
    world.Clear();

    // Outside any world: nothing below, moves refused, no hit.
    TBoxObject lonely(nullptr, UnitBox);
    EXPECT_FALSE(lonely.QueryHeight({0, 5, 0}, height));
    EXPECT_EQ(height, 3.4e38f);
    EXPECT_FALSE(lonely.MoveBy({1, 0, 0}, false, true));
    EXPECT_TRUE(lonely.Moves.empty());
    EXPECT_FALSE(lonely.Ray({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
