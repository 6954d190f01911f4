// Creature kinds read from resource.xml with their computed radius, the
// creature base (pain, death and fall sounds, fall damage, existence), the
// missile (walls, the player, homing, no gravity) and the still creature.
#include "creature_test_support.h"

#include "viewer/engine/base/planes.h"

#include <cmath>

using namespace creature_test;

TEST(CreatureResource, ReadsItsValuesWithTheDefaults)
{
    TPlayedSounds sounds;
    TScratchResources files;
    TWalkAttackCreatureResource plain("Plain");
    files.Read(plain, "", WalkAttackAnimations);
    EXPECT_FALSE(plain.Flying);
    EXPECT_FLOAT_EQ(plain.DefaultMaxLife, 100);
    EXPECT_FLOAT_EQ(plain.KnockBackDistance, 4);
    EXPECT_FLOAT_EQ(plain.FallMinHeightToDamage, 5);
    EXPECT_EQ(plain.FallSound, NamedSound("creature_fall"));
    EXPECT_EQ(plain.SoundDie, 0u);
    EXPECT_FLOAT_EQ(plain.AttackMaxAngle, 0.5235988f);
    EXPECT_FLOAT_EQ(plain.RunAwayLife, 0.3f);
    EXPECT_FALSE(plain.RemoveDead);

    TWalkAttackCreatureResource set("Set");
    files.Read(set,
               "flying=\"true\" default_max_life=\"40\" sound_die=\"die\" radius=\"0.7\" move_speed=\"3\" "
               "remove_dead=\"true\"",
               "<idle time_sensor=\"Idle\"/><walk time_sensor=\"Walk\"/><die time_sensor=\"Die\"/>"
               "<hurt time_sensor=\"Hurt\"/>",
               "<attack max_distance=\"3.5\"><damage const=\"7\"/></attack>"
               "<fall><sound name=\"no such sound\"/></fall><run_away distance=\"12\"/>");
    EXPECT_TRUE(set.Flying);
    EXPECT_TRUE(set.FlexibleUp());
    EXPECT_FALSE(plain.FlexibleUp());
    EXPECT_FLOAT_EQ(set.DefaultMaxLife, 40);
    EXPECT_EQ(set.SoundDie, NamedSound("die"));
    EXPECT_FLOAT_EQ(set.Radius(), 0.7f);
    EXPECT_FLOAT_EQ(set.MoveSpeed, 3);
    EXPECT_TRUE(set.RemoveDead);
    EXPECT_FLOAT_EQ(set.AttackMaxDistance, 3.5f);
    EXPECT_FLOAT_EQ(set.AttackDamageConst, 7);
    EXPECT_FLOAT_EQ(set.RunAwayDistance, 12);
    // A fall sound the repository lacks is a silent fall; the attack animation is optional.
    EXPECT_EQ(set.FallSound, 0u);
    EXPECT_FALSE(set.AttackAnimation->Defined());
    set.Prepare(nullptr, {0, 1, 0});
    EXPECT_TRUE(set.Prepared());
    set.Release();

    TMissileCreatureResource missile("Arrow");
    files.Read(missile, "hits_player=\"false\" close_direction_to_target_speed=\"1\" sound_hit=\"hit\"",
               MissileAnimations);
    EXPECT_FALSE(missile.HitsPlayer);
    EXPECT_FALSE(missile.HitsCreatures);
    EXPECT_TRUE(missile.RemoveDead);
    EXPECT_FLOAT_EQ(missile.CloseDirectionToTargetSpeed, 1);
    EXPECT_FLOAT_EQ(missile.PauseBetweenSoundIdle, 2);
    EXPECT_EQ(missile.SoundHit, NamedSound("hit"));

    TStillCreatureResource still("Barrel");
    EXPECT_THROW(files.Read(still, "sound_sudden_pain=\"unknown pain\"", StillAnimations), Exception);
}

TEST(CreatureResource, KindsRegisterByTypeName)
{
    RegisterCreatureResourceClasses();
    for (const char* type : {"WalkAttack", "Missile", "Still"}) {
        ASSERT_TRUE(ResourceClasses().count(type)) << type;
        std::unique_ptr<T3DResource> made = ResourceClasses()[type]("x");
        EXPECT_NE(dynamic_cast<TCreatureResource*>(made.get()), nullptr) << type;
    }
    EXPECT_NE(dynamic_cast<TMissileCreatureResource*>(ResourceClasses()["Missile"]("m").get()), nullptr);
}

TEST(CreatureResource, RadiusFromTheFirstAnimation)
{
    TScratchResources files;
    struct Case {
        const char* attributes;
        float radius;
    };
    // The box spans 0..2 along gravity and +-0.2 across.
    const Case cases[] = {
        {"", std::sqrt(0.08f)},  // across gravity: sqrt(0.2^2 + 0.2^2) < 0.9
        {"middle_height=\"0.1\"", 0.18f},  // 0.9 x 0.1 x 2
        {"flying=\"true\"", 1.0f},  // half the largest size
        {"radius=\"0.5\"", 0.5f},  // configured
    };
    for (const Case& c : cases) {
        TWalkAttackCreatureResource resource("R");
        files.Read(resource, c.attributes, WalkAttackAnimations);
        resource.Prepare(nullptr, {0, 1, 0});
        EXPECT_NEAR(resource.Radius(), c.radius, 1e-5) << c.attributes;
        resource.Release();
    }
    // A missile's radius is half the smallest size of its fly animation, flying or not.
    TMissileCreatureResource missile("M");
    files.Read(missile, "flying=\"true\"", MissileAnimations);
    missile.Prepare(nullptr, {0, 1, 0});
    EXPECT_NEAR(missile.Radius(), 0.2f, 1e-5);
    missile.Release();
}

TEST(CreatureResource, InstantiatesWithTheNumberAsLifeAndReleasesWithTheCreature)
{
    TScratchResources files;
    TStillCreatureResource resource("Barrel");
    files.Read(resource, "default_max_life=\"30\" knockback_speed=\"2.5\" fall_speed=\"7\"", StillAnimations);
    {
        TPlayerWorld world;
        resource.InstantiateInWorld(world, {1, 0, 2}, {0, 0, -1}, false, 0);
        resource.InstantiateInWorld(world, {3, 0, 2}, {0, 0, -1}, true, 12);
        ASSERT_EQ(world.Count(), 3);
        auto* first = dynamic_cast<TStillCreature*>(world.Items(1));
        auto* second = dynamic_cast<TStillCreature*>(world.Items(2));
        ASSERT_TRUE(first && second);
        EXPECT_FLOAT_EQ(first->HealthLimit, 30);
        EXPECT_FLOAT_EQ(first->Health, 30);
        EXPECT_FLOAT_EQ(second->HealthLimit, 12);
        EXPECT_FLOAT_EQ(first->PushbackSpeed, 2.5f);
        EXPECT_FLOAT_EQ(first->FallingSpeed, 7);
        EXPECT_TRUE(first->GravityEnabled);
        EXPECT_EQ(first->Resource(), &resource);
        EXPECT_EQ(resource.UsageCount(), 2u);
        // The creature shows the resource's model.
        EXPECT_EQ(first->ExtraChild(), resource.Model());
        EXPECT_FLOAT_EQ(first->BoundingBox()[1][1], 2);
    }
    EXPECT_EQ(resource.UsageCount(), 0u);
    EXPECT_FALSE(resource.Prepared());
}

namespace {

class CreatureTest : public ::testing::Test {
protected:
    TStillCreature* MakeStill(const std::string& attributes = "sound_sudden_pain=\"pain\" sound_die=\"die\"")
    {
        Files.Read(Still, attributes, StillAnimations);
        return static_cast<TStillCreature*>(Still.CreateCreature(World, {0, 0, 0}, {1, 0, 0}, 100));
    }

    TPlayedSounds Sounds;
    TScratchResources Files;
    TStillCreatureResource Still{"Barrel"};
    TMissileCreatureResource Missile{"Arrow"};
    TPlayerWorld World;
};

}  // namespace

TEST_F(CreatureTest, PainAboveFiveAndDeathSoundsAlone)
{
    struct Case {
        float loss;
        int pain, die;
    };
    const Case cases[] = {{5.0f, 0, 0}, {5.5f, 1, 0}, {100.0f, 0, 1}, {250.0f, 0, 1}};
    for (const Case& c : cases) {
        TStillCreature* creature = MakeStill();
        Sounds.Played.clear();
        creature->TakeDamage(c.loss, ZeroVector3Single, 0, nullptr);
        EXPECT_EQ(Sounds.Count("pain"), c.pain) << c.loss;
        EXPECT_EQ(Sounds.Count("die"), c.die) << c.loss;
        // A dead creature feels no more pain.
        Sounds.Played.clear();
        if (creature->Dead())
            creature->TakeDamage(10, ZeroVector3Single, 0, nullptr);
        EXPECT_TRUE(Sounds.Played.empty()) << c.loss;
        delete creature;
    }
}

TEST_F(CreatureTest, FallsSoundFromOneAndHurtFromFive)
{
    TStillCreature* creature = MakeStill();
    creature->NotifyFallen(1.5f);
    EXPECT_EQ(Sounds.Count("creature_fall"), 1);
    EXPECT_FLOAT_EQ(creature->Health, 100);
    creature->NotifyFallen(0.9f);
    EXPECT_EQ(Sounds.Count("creature_fall"), 1);

    // The damage scales between 0.8 and 1.2 of the height by the random draw.
    for (float draw : {0.0f, 0.5f, 0.9999f}) {
        TFixedRandom random(draw);
        creature->Health = 100;
        creature->NotifyFallen(6);
        const float loss = 100 - creature->Health;
        EXPECT_NEAR(loss, 6 * (0.8f + draw * 0.4f), 1e-3) << draw;
        EXPECT_GE(loss, 4.8f);
        EXPECT_LE(loss, 7.2f);
    }
}

TEST_F(CreatureTest, DisabledCreaturesDoNotExist)
{
    TStillCreature* creature = MakeStill();
    Still.Prepare(nullptr, {0, 1, 0});
    float radius = 0;
    EXPECT_TRUE(creature->GetExists());
    EXPECT_TRUE(creature->Sphere(radius));
    EXPECT_NEAR(radius, std::sqrt(0.08f), 1e-5);

    ++CreaturesDisabledCount;
    EXPECT_FALSE(creature->GetExists());
    EXPECT_FALSE(creature->Sphere(radius));
    EXPECT_FALSE(World.BoxCollision(creature->LocalBoundingBox(), nullptr));
    --CreaturesDisabledCount;
    EXPECT_TRUE(World.BoxCollision(TBox3D{{{-0.1f, 0.5f, -0.1f}, {0.1f, 1.5f, 0.1f}}}, nullptr));

    CreatureExists = [&](const TCreature& c) { return &c != creature; };
    EXPECT_FALSE(creature->GetExists());
    CreatureExists = nullptr;

    // Dead: it exists but offers no sphere.
    creature->TakeDamage(200, ZeroVector3Single, 0, nullptr);
    EXPECT_TRUE(creature->GetExists());
    EXPECT_FALSE(creature->Sphere(radius));
    Still.Release();
}

TEST_F(CreatureTest, AttackHurtsWithTheResourceValuesAndCaptionShowsLife)
{
    TStillCreature* creature = MakeStill("");
    Still.AttackDamageConst = 3;
    Still.AttackDamageRandom = 4;
    Still.AttackKnockbackDistance = 1.5f;
    TTestPlayer player({2, 0, 0});
    TFixedRandom random(0.5f);
    creature->AttackHurt(&player);
    EXPECT_FLOAT_EQ(player.Health, 95);
    EXPECT_FLOAT_EQ(player.PushbackDistanceLeft, 1.5f);
    EXPECT_FLOAT_EQ(player.LastDamageDirection[0], 1);
    creature->AttackHurt(nullptr);

    creature->Health = 42.5f;
    const std::vector<std::string> caption = creature->DebugCaption();
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0], "Barrel [" + FloatToNiceStr(42.5f) + " / " + FloatToNiceStr(100) + "]");
}

TEST_F(CreatureTest, StillCreatureStaysDeadUnlessRemoved)
{
    for (bool removeDead : {false, true}) {
        TStillCreatureResource resource(removeDead ? "Removed" : "Kept");
        Files.Read(resource, removeDead ? "remove_dead=\"true\"" : "", StillAnimations);
        TPlayerWorld world;
        TCreature* creature = resource.CreateCreature(world, {0, 0, 0}, {1, 0, 0}, 10);
        creature->TakeDamage(20, ZeroVector3Single, 0, nullptr);
        world.Run(4);  // 0.4 s: inside the 0.5 s die animation
        ASSERT_EQ(world.Count(), 2) << removeDead;
        world.Run(3);
        EXPECT_EQ(world.Count(), removeDead ? 1 : 2) << removeDead;
    }
}

TEST_F(CreatureTest, MissileExplodesAtTheWallAndGoesAfterItsDieAnimation)
{
    Files.Read(Missile, "sound_hit=\"hit\" sound_idle=\"idle\"", MissileAnimations);
    TBoxObject wall(nullptr, TBox3D{{{5, -5, -5}, {6, 5, 5}}});
    World.Add(&wall);
    TCreature* arrow = Missile.CreateCreature(World, {0, 0, 0}, {1, 0, 0}, 1);
    ASSERT_EQ(World.Count(), 3);
    EXPECT_FALSE(arrow->Collides);
    // 10 units a second: the middle reaches 4 after four steps, the fifth runs into the wall.
    World.Run(4);
    EXPECT_FALSE(arrow->Dead());
    EXPECT_EQ(Sounds.Count("hit"), 0);
    World.Run(1);
    EXPECT_TRUE(arrow->Dead());
    EXPECT_EQ(Sounds.Count("hit"), 1);
    EXPECT_EQ(Sounds.Count("idle"), 1);
    int steps = 0;
    // Removed from the world and freed by it.
    while (World.Count() == 3 && steps < 20) {
        World.Run(1);
        ++steps;
    }
    EXPECT_EQ(World.Count(), 2);
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 7);
    EXPECT_EQ(Sounds.Count("hit"), 1);
    World.List()->Remove(&wall);
}

TEST_F(CreatureTest, MissileHitsThePlayerOnlyWhenItShould)
{
    for (bool hitsPlayer : {true, false}) {
        TMissileCreatureResource resource(hitsPlayer ? "Hits" : "Passes");
        Files.Read(resource, std::string("sound_hit=\"hit\" hits_player=\"") + (hitsPlayer ? "true" : "false") + "\"",
                   MissileAnimations);
        resource.AttackDamageConst = 20;
        TPlayerWorld world;
        TTestPlayer player({3, 0, 0});
        world.Add(&player);
        world.Player = &player;
        TCreature* arrow = resource.CreateCreature(world, {0, 0, 0}, {1, 0, 0}, 1);
        world.Run(6);
        EXPECT_EQ(arrow->Dead(), hitsPlayer);
        EXPECT_FLOAT_EQ(player.Health, hitsPlayer ? 80 : 100);
        if (!hitsPlayer) {
            EXPECT_GT(arrow->Position()[0], 5);
        }
        EXPECT_EQ(player.DisabledCount(), 0);
        EXPECT_EQ(CreaturesDisabledCount, 0u);
        world.List()->Remove(&player);
    }
}

TEST_F(CreatureTest, MissileNeverFallsAndHomesAtItsTurningSpeed)
{
    Files.Read(Missile, "flying=\"false\" close_direction_to_target_speed=\"1\" move_speed=\"1\"", MissileAnimations);
    // At the missile's height: homing keeps it there, and nothing pulls it down.
    TTestPlayer player({0, 5, 20});
    World.Player = &player;
    TCreature* arrow = Missile.CreateCreature(World, {0, 5, 0}, {1, 0, 0}, 1);
    EXPECT_FALSE(arrow->GravityEnabled);
    for (int i = 0; i < 10; ++i) {
        const TVector3Single before = arrow->Direction();
        const TVector3Single toPlayer = player.Position() - arrow->Position();
        const float angleBefore = AngleRadBetweenVectors(toPlayer, before);
        World.Run(1, 0.1f);
        const float turned = AngleRadBetweenVectors(before, arrow->Direction());
        EXPECT_LE(turned, 0.1f + 1e-4f) << i;
        EXPECT_GT(turned, 0.09f) << i;
        EXPECT_LT(AngleRadBetweenVectors(player.Position() - arrow->Position(), arrow->Direction()), angleBefore);
    }
    EXPECT_FLOAT_EQ(arrow->Position()[1], 5);
}
