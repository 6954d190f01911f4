// The player: weapons picked, equipped and dropped with their messages,
// the selected inventory item, life losses and death, and its
// surroundings: drowning, toxic ground and falls.
#include "creature_test_support.h"
#include "tests/viewer/engine/extras/sound/sound_test_support.h"

#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/player.h"
#include "viewer/engine/ui/notifications.h"
#include "viewer/engine/ui/input_shortcuts.h"
#include "viewer/engine/x3d/nodes/material_properties.h"

using namespace creature_test;

namespace {

// Stands on the ground the test gives.
class TGroundPlayer : public TPlayer {
public:
    using TPlayer::TPlayer;
    TMaterialProperty* GroundUnderFeet = nullptr;

protected:
    TMaterialProperty* GroundProperty(const TTriangle*) override { return GroundUnderFeet; }
};

class TWaterWorld : public TPlayerWorld {
public:
    TBox3D Water = EmptyBox3D;
    TBox3D WaterBox() override { return Water; }
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeGameLayer();
        Notifications().CollectHistory = true;
        NamedSound("player_fall");
        Player = new TGroundPlayer(&World);
        Player->Camera().SetView({0, 1.6f, 0}, {1, 0, 0}, {0, 1, 0});
        World.Add(Player);
        World.Player = Player;
        World.Run(1);
    }
    void TearDown() override { Notifications().CollectHistory = false; }

    // The messages shown since the mark.
    std::vector<std::string> Said()
    {
        std::vector<std::string> said;
        for (std::int32_t i = m_mark; i < Notifications().History().Count(); ++i)
            said.push_back(Notifications().History()[i]);
        m_mark = Notifications().History().Count();
        return said;
    }
    void ReadWeapon(TItemWeaponResource& weapon, const std::string& caption)
    {
        Files.Read(weapon, "caption=\"" + caption + "\" image=\"w.png\"",
                   "<base time_sensor=\"Idle\"/><attack time_sensor=\"Attack\"/><ready time_sensor=\"Idle\"/>");
        weapon.Prepare(nullptr, {0, 1, 0});
    }

    TPlayedSounds Sounds;
    TScratchResources Files;
    TWaterWorld World;
    TGroundPlayer* Player = nullptr;

private:
    std::int32_t m_mark = 0;
};

}  // namespace

TEST_F(PlayerTest, FirstWeaponPickedIsEquippedAndDroppingItUnequips)
{
    TItemWeaponResource sword("sword"), axe("axe");
    ReadWeapon(sword, "Sword");
    ReadWeapon(axe, "Axe");
    Said();
    TInventoryItem* item = sword.CreateItem(1);
    EXPECT_EQ(Player->PickItem(item), 0);
    EXPECT_EQ(Said(), (std::vector<std::string>{"You pick \"Sword\"", "You're using weapon \"Sword\" now"}));
    EXPECT_EQ(Player->EquippedWeapon(), item);
    EXPECT_EQ(Player->InventoryCurrentItem, 0);
    EXPECT_TRUE(Player->InventoryVisible);

    TInventoryItem* second = axe.CreateItem(2);
    Player->PickItem(second);
    EXPECT_EQ(Said(), (std::vector<std::string>{"You pick \"Axe\" (quantity 2)"}));
    EXPECT_EQ(Player->EquippedWeapon(), item);

    ASSERT_NE(Player->DropItem(0), nullptr);
    EXPECT_EQ(Said(), (std::vector<std::string>{"You're no longer using your weapon", "You drop \"Sword\""}));
    EXPECT_EQ(Player->EquippedWeapon(), nullptr);
    Player->Attack();
    EXPECT_EQ(Said(), (std::vector<std::string>{"No weapon equipped"}));

    Player->UseItem(0);  // the axe: using a weapon equips it
    EXPECT_EQ(Player->EquippedWeapon(), Player->Inventory().Items(0));
    Said();
    Player->DropItem(7);
    Player->UseItem(-1);
    EXPECT_EQ(Said(),
              (std::vector<std::string>{"Nothing to drop - select some item first",
                                        "Nothing to use - select some item first"}));
    // Taken out of the inventory behind the player's back and freed: the player forgets it.
    Player->Inventory().Items(0)->Quantity = 1;
    delete Player->Inventory().Drop(0);
    EXPECT_EQ(Player->EquippedWeapon(), nullptr);
    sword.Release();
    axe.Release();
}

TEST_F(PlayerTest, SelectedItemMovesAndWraps)
{
    TItemResource potion("potion"), key("key");
    Files.Read(potion, "caption=\"Potion\" image=\"p.png\"", "<base time_sensor=\"Idle\"/>");
    Files.Read(key, "caption=\"Key\" image=\"k.png\"", "<base time_sensor=\"Idle\"/>");
    struct Case {
        int items, current, change, expected;
    };
    const Case cases[] = {{2, 1, +1, 0}, {2, 0, -1, 1},   {2, -1, +1, 0}, {2, -1, -1, 0},
                          {2, 5, +1, 1}, {0, -1, +1, -1}, {0, 3, -1, -1}};
    for (const Case& c : cases) {
        TGroundPlayer player(nullptr);
        for (int i = 0; i < c.items; ++i) {
            TInventoryItem* item = (i == 0 ? potion : key).CreateItem(1);
            player.PickItem(item);
        }
        player.InventoryCurrentItem = c.current;
        player.InventoryVisible = false;
        player.ChangeInventoryCurrentItem(c.change);
        EXPECT_EQ(player.InventoryCurrentItem, c.expected) << c.items << " " << c.current << " " << c.change;
        EXPECT_EQ(player.InventoryVisible, c.items > 0);
    }
}

TEST_F(PlayerTest, LossesAboveOneFadeAndDeathIsSaid)
{
    PlayerSuddenPainSound = NamedSound("pain");
    PlayerDiesSound = NamedSound("die");
    Player->TakeDamage(1, ZeroVector3Single, 0, nullptr);
    EXPECT_FLOAT_EQ(Player->FadeOutIntensity, 0);
    EXPECT_EQ(Sounds.Count("pain"), 0);
    Player->TakeDamage(1.5f, ZeroVector3Single, 0, nullptr);
    EXPECT_FLOAT_EQ(Player->FadeOutIntensity, 1);
    EXPECT_FLOAT_EQ(Player->FadeOutColor[0], 1);
    EXPECT_EQ(Sounds.Count("pain"), 1);
    World.Run(2);  // fades by 2 a second
    EXPECT_NEAR(Player->FadeOutIntensity, 0.6f, 1e-5);

    Player->SetFlying(true);
    Said();
    Player->TakeDamage(200, ZeroVector3Single, 0, nullptr);
    EXPECT_EQ(Said(), (std::vector<std::string>{"You die"}));
    EXPECT_EQ(Sounds.Count("die"), 1);
    EXPECT_FALSE(Player->Flying());
    // Dead: it can turn, not walk or jump.
    World.Run(1);
    EXPECT_EQ(Player->Camera().Input_Forward->Key1(), K_None);
    EXPECT_EQ(Player->Camera().Input_Jump->Key1(), K_None);
    EXPECT_EQ(Player->Camera().Input_LeftRot->Key1(), K_Left);
    PlayerSuddenPainSound = PlayerDiesSound = 0;
}

TEST_F(PlayerTest, BlockedCameraTakesNoInput)
{
    EXPECT_TRUE(Player->Camera().Gravity);
    EXPECT_EQ(Player->Camera().Input_Forward->Key1(), K_W);
    Player->SetBlocked(true);
    EXPECT_EQ(Player->Camera().Input(), 0);
    EXPECT_FALSE(Player->Camera().Gravity);
    Player->SetBlocked(false);
    EXPECT_NE(Player->Camera().Input(), 0);
}

TEST_F(PlayerTest, UnderWaterItDrownsAfterItsBreathThenEveryFiveSeconds)
{
    TFixedRandom random(0);
    World.Water = TBox3D{{{-10, -10, -10}, {10, 10, 10}}};
    Said();
    std::vector<float> damageTimes;
    float health = Player->Health;
    for (int i = 0; i < 2 * 42; ++i) {
        World.Run(1, 0.5f);
        if (Player->Health < health) {
            damageTimes.push_back(Player->AliveSeconds - Player->SwimBeginTime);
            EXPECT_FLOAT_EQ(health - Player->Health, 5);
            health = Player->Health;
        }
    }
    EXPECT_EQ(Player->Swimming(), psUnderWater);
    ASSERT_EQ(damageTimes.size(), 3u);
    EXPECT_GT(damageTimes[0], 30);
    EXPECT_LE(damageTimes[0], 30.5f);
    EXPECT_GT(damageTimes[1] - damageTimes[0], 5);
    EXPECT_LE(damageTimes[1] - damageTimes[0], 5.5f);
    const std::vector<std::string> said = Said();
    EXPECT_EQ(std::count(said.begin(), said.end(), "You're drowning"), 1);

    // Surfacing and diving again gives a fresh breath.
    World.Water = EmptyBox3D;
    World.Run(1, 0.5f);
    EXPECT_EQ(Player->Swimming(), psNo);
    World.Water = TBox3D{{{-10, -10, -10}, {10, 10, 10}}};
    World.Run(20, 0.5f);
    EXPECT_FLOAT_EQ(Player->Health, health);
}

TEST_F(PlayerTest, ToxicGroundHurtsOnArrivalThenEachDamageTime)
{
    TFixedRandom random(0);
    TMaterialProperty toxic;
    toxic.Toxic = true;
    toxic.ToxicDamageConst = 2;
    toxic.ToxicDamageTime = 1;
    Player->GroundUnderFeet = &toxic;
    Player->Camera().IsOnTheGround = true;
    World.Run(1);
    EXPECT_FLOAT_EQ(Player->Health, 98);
    EXPECT_FLOAT_EQ(Player->FadeOutColor[1], 0.5f);
    World.Run(9);  // 1.0 s after the first damage: not more than the damage time yet
    EXPECT_FLOAT_EQ(Player->Health, 98);
    World.Run(1);
    EXPECT_FLOAT_EQ(Player->Health, 96);
    World.Run(11);
    EXPECT_FLOAT_EQ(Player->Health, 94);

    // Off the ground the property stays for 0.5 s, then the damage stops.
    Player->Camera().IsOnTheGround = false;
    World.Run(6);
    EXPECT_EQ(Player->Ground, nullptr);
    EXPECT_FALSE(Player->IsOnTheGround);
    const float health = Player->Health;
    World.Run(20);
    EXPECT_FLOAT_EQ(Player->Health, health);
}

TEST_F(PlayerTest, FallsSoundFromFourAndHurtFromFiveUnlessSwimming)
{
    TFixedRandom random(0);
    Player->Fall(4.5f);
    EXPECT_EQ(Sounds.Count("player_fall"), 1);
    EXPECT_FLOAT_EQ(Player->Health, 100);
    Player->Fall(6);
    EXPECT_EQ(Sounds.Count("player_fall"), 2);
    EXPECT_FLOAT_EQ(Player->Health, 100 - 6 * 0.8f);

    World.Water = TBox3D{{{-10, -10, -10}, {10, 10, 10}}};
    World.Run(1);
    ASSERT_NE(Player->Swimming(), psNo);
    const float health = Player->Health;
    Player->Fall(10);
    EXPECT_EQ(Sounds.Count("player_fall"), 2);
    EXPECT_FLOAT_EQ(Player->Health, health);
}

TEST(AutoOpenInventory, KeptInTheConfigurationOnlyWhenOff)
{
    TZidariConfig config;
    AutoOpenInventory = false;
    SaveAutoOpenInventory(config);
    EXPECT_NE(config.GetValue("auto_open_inventory", "absent"), "absent");
    EXPECT_FALSE(config.GetValueBool("auto_open_inventory", true));
    AutoOpenInventory = true;
    LoadAutoOpenInventory(config);
    EXPECT_FALSE(AutoOpenInventory);
    AutoOpenInventory = true;
    SaveAutoOpenInventory(config);
    EXPECT_EQ(config.GetValue("auto_open_inventory", "absent"), "absent");
    LoadAutoOpenInventory(config);
    EXPECT_TRUE(AutoOpenInventory);
}

TEST(GameLayer, RegistersTheKindsAndThePlayerShortcuts)
{
    InitializeGameLayer();
    for (const char* type : {"WalkAttack", "Missile", "Still", "Item", "Weapon"})
        EXPECT_TRUE(ResourceClasses().count(type)) << type;
    EXPECT_EQ(PlayerInput("move_up").Caption, "Jump (or fly/swim up)");
    EXPECT_EQ(PlayerInput("move_forward").Key2(), K_Up);
    EXPECT_EQ(PlayerInput("move_forward").Group, igBasic);
}

TEST_F(PlayerTest, FootstepsOutlastAShortHopAndStopAfterHalfASecond)
{
    sound_test::UseNullAudioDevice();
    SoundEngine().ALContextOpen();
    if (!SoundEngine().ALActive())
        GTEST_SKIP() << "no OpenAL";
    // Footsteps need a real source to keep; the null device gives one.
    SetGameSoundPlayer([](TSoundType type, bool, const TVector3Single&) -> TSound* {
        return type != 0 ? SoundEngine().AllocateSound(1000) : nullptr;
    });
    PlayerFootstepsDefaultSound = NamedSound("steps");
    Player->Camera().IsWalkingOnTheGround = true;
    World.Run(1);
    EXPECT_EQ(Player->FootstepsSoundType, PlayerFootstepsDefaultSound);
    ASSERT_NE(Player->FootstepsSound(), nullptr);

    Player->Camera().IsWalkingOnTheGround = false;
    World.Run(3);  // 0.3 s in the air
    EXPECT_EQ(Player->FootstepsSoundType, PlayerFootstepsDefaultSound);
    EXPECT_NE(Player->FootstepsSound(), nullptr);
    World.Run(3);  // 0.6 s
    EXPECT_EQ(Player->FootstepsSoundType, 0u);
    EXPECT_EQ(Player->FootstepsSound(), nullptr);

    PlayerFootstepsDefaultSound = 0;
    SetGameSoundPlayer(nullptr);
    SoundEngine().ALContextClose();
}
