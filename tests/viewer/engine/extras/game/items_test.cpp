// Items: reading the kinds, the inventory's stacking, dropping and using,
// dropping in front of the carrier, items lying in the world (spinning,
// picked by touch) and weapons (attack timing, ammunition, hits).
#include "creature_test_support.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/items.h"
#include "viewer/engine/ui/notifications.h"

#include <cmath>

using namespace creature_test;

namespace {

const char* ItemAnimations = "<base time_sensor=\"Idle\"/>";
const char* WeaponAnimations =
    "<base time_sensor=\"Idle\"/><attack time_sensor=\"Attack\"/><ready time_sensor=\"Idle\"/>";

std::string LastNotice()
{
    const auto& messages = Notifications().Messages();
    return messages.empty() ? std::string() : messages.back().Text;
}

// A carrier standing like the test player: 0.6 x 2 x 0.6, eyes 1.6 up.
class TCarrier : public T3DAliveWithInventory {
public:
    explicit TCarrier(const TVector3Single& position) : T3DAliveWithInventory(nullptr)
    {
        SetView(position, {1, 0, 0}, {0, 1, 0});
        Health = HealthLimit = 100;
    }
    TBox3D BoundingBox() override { return TBox3D{{{-0.3f, 0, -0.3f}, {0.3f, 2, 0.3f}}}.Translate(Position()); }
    TVector3Single Middle() override { return Position() + TVector3Single{0, 1, 0}; }
    float PreferredHeight() override { return 1.6f; }
};

// Keeps a resource in the game's list while it lives.
class TListedResource {
public:
    explicit TListedResource(T3DResource* resource) : m_resource(resource) { Resources().Add(resource); }
    ~TListedResource() { Resources().Extract(Resources().IndexOf(m_resource)); }

private:
    T3DResource* m_resource;
};

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeGameLayer();
        Files.Read(Arrow, "caption=\"Arrow\" image=\"arrow.png\"", ItemAnimations);
        Files.Read(Potion, "caption=\"Potion\" image=\"potion.png\"", ItemAnimations);
        Arrow.Prepare(nullptr, {0, 1, 0});
        Potion.Prepare(nullptr, {0, 1, 0});
        World.Player = &Carrier;
    }
    void TearDown() override
    {
        Arrow.Release();
        Potion.Release();
    }
    void ReadWeapon(const std::string& attributes, const std::string& elements = "")
    {
        Files.Read(Sword, "caption=\"Sword\" image=\"sword.png\" " + attributes, WeaponAnimations, elements);
        Sword.Prepare(nullptr, {0, 1, 0});
    }
    TItemWeapon* Equipped()
    {
        TInventoryItem* item = Sword.CreateItem(1);
        Carrier.PickItem(item);
        return static_cast<TItemWeapon*>(item);
    }

    TPlayedSounds Sounds;
    TScratchResources Files;
    TItemResource Arrow{"arrow"};
    TItemResource Potion{"potion"};
    TItemWeaponResource Sword{"sword"};
    TListedResource ListedArrow{&Arrow};
    TPlayerWorld World;
    TCarrier Carrier{{0, 0, 0}};
};

}  // namespace

TEST_F(ItemsTest, ReadsTheKindAndRefusesAnEmptyCaption)
{
    EXPECT_EQ(Arrow.Caption, "Arrow");
    EXPECT_EQ(Arrow.ImageURL, "file://" + Files.Path + "/arrow.png");
    EXPECT_TRUE(Arrow.AlwaysPrepared());
    TItemResource nameless("x");
    try {
        Files.Read(nameless, "image=\"x.png\"", ItemAnimations);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Empty caption attribute for item \"x\"");
    }
    TItemResource pictureless("y");
    EXPECT_THROW(Files.Read(pictureless, "caption=\"Y\"", ItemAnimations), Exception);

    // Turned by 45 degrees the 0.4 wide box needs 0.4 x sqrt(2) across.
    EXPECT_NEAR(Arrow.BoundingBoxRotated.Sizes()[0], 0.4f * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(Arrow.BoundingBoxRotated.Sizes()[1], 2, 1e-4);

    ReadWeapon("equipping_sound=\"equip\"",
               "<attack time=\"0.5\" ammo=\"arrow\" shoot=\"true\"><damage const=\"4\"/></attack>");
    EXPECT_EQ(Sword.EquippingSound, NamedSound("equip"));
    EXPECT_FLOAT_EQ(Sword.AttackTime, 0.5f);
    EXPECT_EQ(Sword.AttackAmmo, "arrow");
    EXPECT_TRUE(Sword.AttackShoot);
    EXPECT_FLOAT_EQ(Sword.AttackDamageConst, 4);
    std::unique_ptr<TInventoryItem> weapon(Sword.CreateItem(1));
    EXPECT_NE(dynamic_cast<TItemWeapon*>(weapon.get()), nullptr);
    Sword.Release();
}

TEST_F(ItemsTest, InventoryStacksDropsAndUses)
{
    TInventory& inventory = Carrier.Inventory();
    TInventoryItem* potion = Potion.CreateItem(2);
    EXPECT_EQ(Carrier.PickItem(potion), 0);
    TInventoryItem* arrows = Arrow.CreateItem(5);
    EXPECT_EQ(Carrier.PickItem(arrows), 1);
    TInventoryItem* more = Arrow.CreateItem(3);
    EXPECT_EQ(Carrier.PickItem(more), 1);
    // The picked object went into the old entry.
    EXPECT_EQ(more, arrows);
    ASSERT_EQ(inventory.Count(), 2);
    EXPECT_EQ(inventory.Items(1)->Quantity, 8);
    EXPECT_EQ(inventory.Items(1)->Owner3D, &Carrier);
    EXPECT_EQ(inventory.FindResource(&Arrow), 1);

    std::unique_ptr<TInventoryItem> one(inventory.Drop(0));
    EXPECT_EQ(one->Quantity, 1);
    EXPECT_EQ(one->Owner3D, nullptr);
    EXPECT_EQ(inventory.Items(0)->Quantity, 1);
    std::unique_ptr<TInventoryItem> last(inventory.Drop(0));
    EXPECT_EQ(last.get(), potion);
    EXPECT_EQ(inventory.Count(), 1);

    Carrier.UseItem(0);
    EXPECT_EQ(LastNotice(), "This item cannot be used");
    EXPECT_EQ(inventory.Count(), 1);
    inventory.Items(0)->Quantity = 0;
    Carrier.UseItem(0);
    EXPECT_EQ(inventory.Count(), 0);
    Carrier.UseItem(5);
    EXPECT_EQ(Carrier.DropItem(-1), nullptr);

    std::unique_ptr<TInventoryItem> three(Arrow.CreateItem(3));
    EXPECT_THROW(three->Split(0), EInternalError);
    EXPECT_THROW(three->Split(3), EInternalError);
    std::unique_ptr<TInventoryItem> two(three->Split(2));
    EXPECT_EQ(two->Quantity, 2);
    EXPECT_EQ(three->Quantity, 1);
}

TEST_F(ItemsTest, DropsInFrontUnlessAWallIsTooNear)
{
    TInventoryItem* arrows = Arrow.CreateItem(2);
    Carrier.PickItem(arrows);
    World.Add(&Carrier);
    TItemOnWorld* lying = Carrier.DropItem(0);
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->Item()->Quantity, 1);
    EXPECT_EQ(Carrier.Inventory().Items(0)->Quantity, 1);
    // (1.6 x sqrt(3) + the rotated box's diagonal) x 0.6 ahead, along the carrier's direction.
    const float expected = (1.6f * 1.7320508f + Arrow.BoundingBoxRotated.Diagonal()) * 0.6f;
    EXPECT_NEAR(lying->Position()[0], expected, 1e-4);
    EXPECT_NEAR(lying->Position()[2], 0, 1e-4);

    TBoxObject wall(nullptr, TBox3D{{{2.5f, 0, -5}, {3.5f, 5, 5}}});  // where the item would land
    World.Add(&wall);
    EXPECT_EQ(Carrier.DropItem(0), nullptr);
    EXPECT_EQ(Carrier.Inventory().Items(0)->Quantity, 1);
    World.List()->Remove(&wall);
    World.List()->Remove(&Carrier);
}

TEST_F(ItemsTest, LyingItemTurnsOnceInTwoSecondsAndIsPickedByTouch)
{
    Carrier.SetView({10, 0, 0}, {1, 0, 0}, {0, 1, 0});
    TItemOnWorld* lying = Potion.CreateItem(1)->PutOnWorld(World, {0, 0, 0});
    const TVector3Single start = lying->Direction();
    World.Run(10);
    EXPECT_NEAR(AngleRadBetweenVectors(start, lying->Direction()), std::numbers::pi, 1e-3);
    World.Run(10);
    EXPECT_NEAR(VectorLen(start - lying->Direction()), 0, 1e-3);
    ASSERT_EQ(World.Count(), 2);

    // Touching it with AutoPick off does nothing; on, the item moves into the inventory.
    Carrier.SetView({0.2f, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AutoPick = false;
    World.Run(1);
    EXPECT_EQ(World.Count(), 2);
    EXPECT_EQ(Carrier.Inventory().Count(), 0);
    AutoPick = true;
    World.Run(1);
    EXPECT_EQ(World.Count(), 1);
    ASSERT_EQ(Carrier.Inventory().Count(), 1);
    EXPECT_EQ(Carrier.Inventory().Items(0)->Resource, &Potion);
}

TEST_F(ItemsTest, WeaponHitsOnceAtTheFirstIdleAfterItsAttackTime)
{
    ReadWeapon("", "<attack time=\"0.5\" sound_start=\"start\" sound_hit=\"hit\"><damage const=\"10\"/></attack>");
    TItemWeapon* sword = Equipped();
    TTestPlayer enemy({0.8f, 0, 0});
    World.Add(&enemy);
    World.Add(&Carrier);
    sword->EquippedAttack(10);
    EXPECT_EQ(Sounds.Count("start"), 1);
    for (float t : {10.1f, 10.3f, 10.49f})
        sword->EquippedIdle(t);
    EXPECT_FLOAT_EQ(enemy.Health, 100);
    sword->EquippedAttack(10.4f);  // ignored while attacking
    EXPECT_EQ(Sounds.Count("start"), 1);
    sword->EquippedIdle(10.5f);
    EXPECT_FLOAT_EQ(enemy.Health, 90);
    sword->EquippedIdle(10.6f);
    EXPECT_FLOAT_EQ(enemy.Health, 90);
    EXPECT_EQ(Sounds.Count("hit"), 1);
    // The attack animation (0.5 s) shows, then the ready one.
    EXPECT_EQ(sword->EquippedScene(10.45f), Sword.Model());
    EXPECT_TRUE(sword->Attacking);
    sword->EquippedScene(11.2f);
    EXPECT_FALSE(sword->Attacking);
    World.List()->Remove(&enemy);
    World.List()->Remove(&Carrier);
    Sword.Release();
}

TEST_F(ItemsTest, AmmunitionIsNeededAndUsedUp)
{
    ReadWeapon("", "<attack ammo=\"arrow\" sound_start=\"start\"/>");
    TItemWeapon* bow = Equipped();
    bow->EquippedAttack(1);
    EXPECT_EQ(LastNotice(), "You have no ammunition");
    EXPECT_FALSE(bow->Attacking);
    EXPECT_EQ(Sounds.Count("start"), 0);

    TInventoryItem* arrow = Arrow.CreateItem(1);
    Carrier.PickItem(arrow);
    bow->EquippedAttack(2);
    EXPECT_TRUE(bow->Attacking);
    EXPECT_EQ(Sounds.Count("start"), 1);
    EXPECT_EQ(Carrier.Inventory().FindResource(&Arrow), -1);
    Sword.Release();
}

TEST_F(ItemsTest, MeleeHurtsEveryEnemyInReachSoundingOnce)
{
    struct Case {
        const char* attack;
        int hits;
    };
    // All three values negative and no missile: no hit at all.
    const Case cases[] = {
        {"<attack sound_hit=\"hit\"><damage const=\"5\"/></attack>", 1},
        {"<attack sound_hit=\"hit\" knockback_distance=\"-1\"><damage const=\"-1\" random=\"-1\"/></attack>", 0}};
    for (const Case& c : cases) {
        TItemWeaponResource kind(c.hits ? "Sword" : "Blunt");
        const std::string attack = c.attack;
        Files.Read(kind, "caption=\"W\" image=\"w.png\"", WeaponAnimations, attack);
        kind.Prepare(nullptr, {0, 1, 0});
        TInventoryItem* item = kind.CreateItem(1);
        Carrier.PickItem(item);
        auto* weapon = static_cast<TItemWeapon*>(item);
        TTestPlayer first({0.8f, 0, 0.2f}), second({0.8f, 0, -0.2f}), far({5, 0, 0});
        for (T3D* object : std::initializer_list<T3D*>{&Carrier, &first, &second, &far})
            World.Add(object);
        Sounds.Played.clear();
        weapon->EquippedAttack(0);
        weapon->EquippedIdle(0);
        EXPECT_FLOAT_EQ(first.Health, c.hits ? 95 : 100) << c.attack;
        EXPECT_FLOAT_EQ(second.Health, c.hits ? 95 : 100) << c.attack;
        EXPECT_FLOAT_EQ(far.Health, 100);
        EXPECT_FLOAT_EQ(Carrier.Health, 100);
        EXPECT_EQ(Sounds.Count("hit"), c.hits) << c.attack;
        for (T3D* object : std::initializer_list<T3D*>{&Carrier, &first, &second, &far})
            World.List()->Remove(object);
        kind.Release();
    }
}
