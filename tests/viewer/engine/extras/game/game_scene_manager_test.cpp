// The game scene manager and its level, the played flags of the available
// levels in the configuration, script output on the game notifications, and
// the view of a player under water.
#include "game_test_support.h"
#include "tests/viewer/engine/extras/script/script_test_support.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/game_scene_manager.h"
#include "viewer/engine/extras/game/levels.h"
#include "viewer/engine/extras/game/player.h"
#include "viewer/engine/ui/notifications.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game_test;

namespace {

// What the configuration's save handlers write, into a fresh document.
std::string SavedPlayed(const std::string& levelName, TZidariConfig& config)
{
    for (int i = 0; i < Config().OnSave.Count(); ++i)
        Config().OnSave[i](config);
    const std::string path = "levels_available/" + levelName + "/played";
    if (config.GetValue(path, "absent") == "absent")
        return "absent";
    return config.GetValueBool(path, false) ? "true" : "false";
}

// A level added to the available ones for the test's length.
class TAvailableLevel {
public:
    TAvailableLevel(const std::string& name) : Level(new TLevelInfo)
    {
        InitializeGameLayer();
        Level->Name = name;
        LevelsAvailable()->Add(Level);
    }
    ~TAvailableLevel() { LevelsAvailable()->Remove(Level); }
    TLevelInfo* Level;
};

}  // namespace

TEST(LevelsAvailable, PlayedIsSavedOnlyWhereItDiffersFromTheDefault)
{
    TAvailableLevel available("L");
    TZidariConfig config;
    available.Level->Played = true;
    EXPECT_EQ(SavedPlayed("L", config), "true");
    available.Level->Played = false;
    EXPECT_EQ(SavedPlayed("L", config), "absent");
    available.Level->DefaultPlayed = true;
    EXPECT_EQ(SavedPlayed("L", config), "false");
}

TEST(GameSceneManager, WithoutALevelLeavesTheLevelsAlone)
{
    InitializeGameLayer();
    const std::int32_t references = LevelsAvailable()->References;
    delete new TGameSceneManager(nullptr);
    ASSERT_NE(LevelsAvailable(), nullptr);
    EXPECT_EQ(LevelsAvailable()->References, references);
}

TEST(GameSceneManager, ReleasesTheResourcesItPreparedForItsLevel)
{
    TAvailableLevel available("Castle");
    TTestResource resource("Torch");
    resource.Idle->TimeSensor = "Idle";
    resource.SetModelURL(DataFile("sensors.wrl"));
    available.Level->LevelResources.Add(&resource);
    const std::int32_t references = LevelsAvailable()->References;

    auto* manager = new TGameSceneManager(nullptr);
    manager->Info = available.Level;
    available.Level->LevelResources.Prepare(nullptr, {0, 1, 0}, "level");
    manager->LevelResourcesPrepared = true;
    ++LevelsAvailable()->References;
    ASSERT_TRUE(resource.Prepared());
    delete manager;
    EXPECT_FALSE(resource.Prepared());
    EXPECT_EQ(LevelsAvailable()->References, references);
}

TEST(GameNotifications, ScriptWritelnIsShownNotLogged)
{
    InitializeGameLayer();
    scene_test::TWarningCatcher warnings;
    EXPECT_EQ(EvaluateScript("writeln('door opens')"), "string 'door opens'");
    ASSERT_FALSE(Notifications().Messages().empty());
    EXPECT_EQ(Notifications().Messages().back().Text, "door opens");
    EXPECT_TRUE(scene_test::Warnings().empty());
}

TEST(GameSceneManager, APlayerUnderWaterWobblesTheView)
{
    InitializeGameLayer();
    TGameSceneManager manager(nullptr);
    auto* player = new TPlayer(&manager.Items());
    player->Camera().SetView({0, 1.6f, 0}, {1, 0, 0}, {0, 1, 0});
    manager.Items().Add(player);
    manager.SetPlayer(player);
    bool handleInput = true;
    manager.Idle(0.1f, handleInput);
    EXPECT_FLOAT_EQ(manager.FieldOfViewDistortion, 1);

    // The player finds the water in the world's part of the step, the view wobbles from the next.
    manager.WaterBox = TBox3D{{{-10, -10, -10}, {10, 10, 10}}};
    manager.Idle(0.1f, handleInput);
    ASSERT_EQ(player->Swimming(), psUnderWater);
    EXPECT_FLOAT_EQ(manager.FieldOfViewDistortion, 1);
    for (int step = 1; step <= 3; ++step) {
        manager.Idle(0.25f, handleInput);
        const double angle = player->SickProjectionSpeed * 0.25 * step;
        EXPECT_NEAR(manager.FieldOfViewDistortion, 1 + 0.03 * std::cos(angle), 1e-6);
        EXPECT_NEAR(manager.AspectDistortion, 1 + 0.03 * std::sin(angle), 1e-6);
    }
    manager.SetPlayer(nullptr);
}
