// The walking-attacking creature in a flat world with a player: sensing,
// the attack timing, running away when weak, the hurt threshold, the
// start in death, blocked wandering and the way through waypoints.
#include "creature_test_support.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/extras/game/walk_attack_creature.h"

#include <cmath>

using namespace creature_test;

namespace {

class WalkAttackTest : public ::testing::Test {
protected:
    TWalkAttackCreature* Make(const std::string& attributes, float maxLife = 100,
                              const TVector3Single& position = {0, 0, 0}, const TVector3Single& direction = {1, 0, 0})
    {
        Files.Read(Kind, attributes, WalkAttackAnimations);
        World.Player = &Player;
        return static_cast<TWalkAttackCreature*>(Kind.CreateCreature(World, position, direction, maxLife));
    }
    float DistanceToPlayer(TWalkAttackCreature* creature)
    {
        return PointsDistance(creature->Middle(), Player.Middle());
    }

    TPlayedSounds Sounds;
    TScratchResources Files;
    TWalkAttackCreatureResource Kind{"Knight"};
    TTestPlayer Player{{1.5f, 0, 0}};
    TPlayerWorld World;
};

}  // namespace

TEST(WalkAttackCreature, StateNames)
{
    const std::pair<std::int32_t, const char*> names[] = {{0, "Idle"},        {1, "Walk"},          {2, "Attack"},
                                                          {3, "FireMissile"}, {4, "Die"},           {5, "DieBack"},
                                                          {6, "Hurt"},        {9, "Custom State 9"}};
    for (const auto& [state, name] : names)
        EXPECT_EQ(TWalkAttackCreature::StateName(state), name);
}

TEST_F(WalkAttackTest, NeverSensingThePlayerItStaysIdleAndUnturned)
{
    Player.SetView({-5, 0, 0}, {1, 0, 0}, {0, 1, 0});  // behind it
    TWalkAttackCreature* creature = Make("");
    World.Run(30);
    EXPECT_EQ(creature->State(), TWalkAttackCreature::csIdle);
    EXPECT_FALSE(creature->HasLastSensedEnemy);
    EXPECT_NEAR(creature->Direction()[0], 1, 1e-6);
    EXPECT_NEAR(creature->Position()[0], 0, 1e-6);
}

TEST_F(WalkAttackTest, AttacksAfterTheDelayHittingInTheFirstAttackStep)
{
    TWalkAttackCreature* creature = Make("sound_sudden_pain=\"pain\"");
    Kind.AttackDamageConst = 10;
    Kind.AttackSoundStart = NamedSound("start");
    Kind.AttackSoundHit = NamedSound("hit");
    int steps = 0;
    while (creature->State() != TWalkAttackCreature::csAttack && steps < 40) {
        World.Run(1);
        ++steps;
    }
    ASSERT_EQ(creature->State(), TWalkAttackCreature::csAttack);
    // 2 s of delay since the (never made) last attack at 0.
    EXPECT_GT(creature->AliveSeconds, 2.0f);
    EXPECT_LT(creature->AliveSeconds, 2.15f);
    EXPECT_TRUE(creature->HasLastSensedEnemy);
    EXPECT_EQ(Sounds.Count("start"), 1);
    EXPECT_FLOAT_EQ(Player.Health, 100);
    World.Run(1);
    EXPECT_FLOAT_EQ(Player.Health, 90);
    EXPECT_EQ(Sounds.Count("hit"), 1);
    // One hit per attack; after the 0.5 s animation it idles and waits 2 s again.
    World.Run(6);
    EXPECT_EQ(creature->State(), TWalkAttackCreature::csIdle);
    EXPECT_FLOAT_EQ(Player.Health, 90);
    World.Run(20);
    EXPECT_FLOAT_EQ(Player.Health, 80);
}

TEST_F(WalkAttackTest, MissesAPlayerOutsideItsAngle)
{
    // 1.5 away at 45 degrees: seen, but outside the 30 degree attack angle.
    Player.SetView({1.06f, 0, 1.06f}, {1, 0, 0}, {0, 1, 0});
    TWalkAttackCreature* creature = Make("preferred_distance=\"3\"");
    World.Run(5);
    EXPECT_TRUE(creature->HasLastSensedEnemy);
    World.Run(30);
    // It turned to face the player, then attacked.
    EXPECT_LT(AngleRadBetweenVectors(Player.Middle() - creature->Middle(), creature->Direction()), 0.52f);
    EXPECT_GT(creature->LastAttackTime, 2.0f);
}

TEST_F(WalkAttackTest, WeakMeleeCreatureWalksAwayToTheRunAwayDistance)
{
    Player.SetView({5, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Melee range 2 (the default) cannot hit from the run-away distance 10 (also the default).
    TWalkAttackCreature* creature = Make("", 100);
    creature->Health = 25;
    float nearest = DistanceToPlayer(creature);
    for (int i = 0; i < 40; ++i) {
        World.Run(1);
        nearest = std::min(nearest, DistanceToPlayer(creature));
    }
    EXPECT_GE(nearest, 4.99f);
    EXPECT_GE(DistanceToPlayer(creature), 9.5f);
    EXPECT_LE(DistanceToPlayer(creature), 11.5f);
    // It stays there instead of coming back.
    World.Run(20);
    EXPECT_GE(DistanceToPlayer(creature), 9.5f);
}

TEST_F(WalkAttackTest, HurtStartsOnlyAboveTheLossThreshold)
{
    struct Case {
        float loss;
        bool hurt;
    };
    const Case cases[] = {{10.0f, false}, {10.5f, true}};
    for (const Case& c : cases) {
        TWalkAttackCreatureResource kind("Hurt" + std::to_string(c.hurt));
        Files.Read(kind, "min_life_loss_to_hurt=\"0.1\"", WalkAttackAnimations);
        TPlayerWorld world;
        auto* creature = static_cast<TWalkAttackCreature*>(kind.CreateCreature(world, {0, 0, 0}, {1, 0, 0}, 100));
        creature->TakeDamage(c.loss, {1, 0, 0}, 0, nullptr);
        EXPECT_EQ(creature->State() == TWalkAttackCreature::csHurt, c.hurt) << c.loss;
        // The hurt animation (0.3 s) ends in Idle.
        world.Run(4);
        EXPECT_EQ(creature->State(), TWalkAttackCreature::csIdle) << c.loss;
    }
}

TEST_F(WalkAttackTest, ChanceToHurtDrawsFromTheRandomSource)
{
    TWalkAttackCreature* creature = Make("chance_to_hurt=\"0.5\"");
    {
        TFixedRandom random(0.5f);  // not below the chance
        creature->TakeDamage(20, {1, 0, 0}, 0, nullptr);
        EXPECT_EQ(creature->State(), TWalkAttackCreature::csIdle);
    }
    TFixedRandom random(0.49f);
    creature->TakeDamage(20, {1, 0, 0}, 0, nullptr);
    EXPECT_EQ(creature->State(), TWalkAttackCreature::csHurt);
}

TEST_F(WalkAttackTest, BornDeadItStartsInDieAndRemoveDeadTakesItAtOnce)
{
    for (bool removeDead : {false, true}) {
        TWalkAttackCreatureResource kind(removeDead ? "Removed" : "Kept");
        Files.Read(kind, removeDead ? "remove_dead=\"true\"" : "", WalkAttackAnimations);
        TPlayerWorld world;
        auto* creature = static_cast<TWalkAttackCreature*>(kind.CreateCreature(world, {0, 0, 0}, {1, 0, 0}, 0));
        EXPECT_EQ(creature->State(), TWalkAttackCreature::csDie);
        EXPECT_FLOAT_EQ(creature->StateChangeTime(), -1000);
        world.Run(1);
        EXPECT_EQ(world.Count(), removeDead ? 1 : 2);
    }
}

TEST_F(WalkAttackTest, KilledItDiesAndSaysSo)
{
    TWalkAttackCreature* creature = Make("sound_die=\"die\" sound_sudden_pain=\"pain\"");
    creature->TakeDamage(150, {1, 0, 0}, 0, &Player);
    EXPECT_EQ(Sounds.Count("die"), 1);
    EXPECT_EQ(Sounds.Count("pain"), 0);
    World.Run(1);
    EXPECT_EQ(creature->State(), TWalkAttackCreature::csDie);
    // Hurt by the player, it knows where the player is.
    EXPECT_TRUE(creature->HasLastSensedEnemy);
    const std::vector<std::string> caption = creature->DebugCaption();
    ASSERT_EQ(caption.size(), 3u);
    EXPECT_EQ(caption[1], "Die");
    EXPECT_EQ(caption[2].rfind("Enemy sensed distance: 1.5", 0), 0u) << caption[2];
}

TEST_F(WalkAttackTest, BlockedFacingItsTargetItPicksAnotherOrGivesUp)
{
    TBoxObject wall(nullptr, TBox3D{{{0.5f, 0, -5}, {1.5f, 5, 5}}});
    World.Add(&wall);
    Player.SetView({-20, 0, 0}, {1, 0, 0}, {0, 1, 0});  // never seen
    for (float draw : {0.25f, 0.75f}) {
        TWalkAttackCreature* creature = Make("", 100, {0, 0, 0}, {1, 0, 0});
        creature->SetState(TWalkAttackCreature::csWalk);
        creature->HasAlternativeTarget = true;
        creature->AlternativeTarget = {4, 1, 0};
        TFixedRandom random(draw);
        World.Run(1);
        if (draw <= 0.5f) {
            // A new target: the middle moved by (2 x 0.25 - 1) x 10 across gravity.
            EXPECT_TRUE(creature->HasAlternativeTarget) << draw;
            EXPECT_NEAR(creature->AlternativeTarget[0], -5, 1e-4);
            EXPECT_NEAR(creature->AlternativeTarget[1], 1, 1e-4);
        } else {
            EXPECT_FALSE(creature->HasAlternativeTarget) << draw;
        }
        EXPECT_NEAR(creature->Position()[0], 0, 1e-6);
        delete creature;
    }
    World.List()->Remove(&wall);
}

TEST_F(WalkAttackTest, WalksThroughTheWaypointsToAnotherSector)
{
    // Two rooms joined by a doorway at (0, 1, 10); the player in the second.
    TSectorList sectors(true);
    auto* first = new TSector;
    first->Boxes.push_back(TBox3D{{{-10, -1, -10}, {10, 5, 10}}});
    auto* second = new TSector;
    second->Boxes.push_back(TBox3D{{{10, -1, -10}, {30, 5, 10}}});
    sectors.Add(first);
    sectors.Add(second);
    TWaypoint door;
    door.Position = {0, 1, 10};
    door.Sectors.Add(first);
    door.Sectors.Add(second);
    first->Waypoints.Add(&door);
    second->Waypoints.Add(&door);
    struct TSectorWorld : TPlayerWorld {
        TSectorList* List = nullptr;
        TSectorList* SectorList() override { return List; }
    };
    Player.SetView({20, 0, 0}, {1, 0, 0}, {0, 1, 0});
    TWalkAttackCreature* creature = Make("smell_distance=\"100\"");
    // The test world has no sectors: it walks straight on.
    World.Run(1);
    EXPECT_EQ(creature->State(), TWalkAttackCreature::csWalk);
    EXPECT_EQ(creature->WaypointsSaved.Count(), 0);

    TSectorWorld sectorWorld;
    sectorWorld.List = &sectors;
    sectorWorld.Player = &Player;
    auto* walker = static_cast<TWalkAttackCreature*>(Kind.CreateCreature(sectorWorld, {0, 0, 0}, {0, 0, 1}, 100));
    // Three steps turn it far enough to walk (5 rad/s), the fourth searches the way.
    sectorWorld.Run(4);
    ASSERT_EQ(walker->WaypointsSaved.Count(), 1);
    EXPECT_EQ(walker->WaypointsSavedBegin, first);
    EXPECT_EQ(walker->WaypointsSavedEnd, second);
    // Heading for the doorway (+Z), not straight at the player (+X).
    sectorWorld.Run(6);
    EXPECT_GT(walker->Position()[2], 4);
    EXPECT_LT(walker->Position()[0], walker->Position()[2]);
}
