// Helpers of the creature tests: resource files written to a scratch
// folder, a flat world with a player, the sounds played and the random
// draws fixed.
#pragma once

#include "game_test_support.h"
#include "tests/viewer/engine/scene/scene_test_support.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/game_random.h"
#include "viewer/engine/view/zidari_scene.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace creature_test {

// A time sensor per animation the test resources name.
inline const std::string CreatureTimeSensors = R"(DEF Idle TimeSensor { cycleInterval 1 loop TRUE }
DEF Walk TimeSensor { cycleInterval 1 loop TRUE }
DEF Attack TimeSensor { cycleInterval 0.5 }
DEF Die TimeSensor { cycleInterval 0.5 }
DEF Hurt TimeSensor { cycleInterval 0.3 }
DEF Fly TimeSensor { cycleInterval 1 loop TRUE }
)";

// A standing 0.4 x 2 x 0.4 box from 0 to 2 along +Y, with the time sensors.
inline const std::string CreatureModel =
    "#VRML V2.0 utf8\n"
    "Transform { translation 0 1 0 children Shape { geometry Box { size 0.4 2 0.4 } } }\n"
    + CreatureTimeSensors;

class TScratchResources {
public:
    TScratchResources()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirvale-creatures-XXXXXX").string();
        Path = mkdtemp(pattern.data()) ? pattern : std::string();
        std::ofstream(Path + "/creature.wrl") << CreatureModel;
    }
    ~TScratchResources() { std::filesystem::remove_all(Path); }

    // resource.xml of the attributes, the <model> children and further elements given, read into the resource.
    void Read(T3DResource& resource, const std::string& attributes, const std::string& animations,
              const std::string& elements = "")
    {
        const std::string file = Path + "/" + resource.Name() + ".xml";
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<resource name=\"" << resource.Name() << "\" " << attributes
                            << ">\n<model url=\"creature.wrl\">" << animations << "</model>\n"
                            << elements << "</resource>\n";
        TZidariConfig config;
        config.SetRootName("resource");
        config.SetURL(file);
        resource.LoadFromFile(config);
    }

    std::string Path;
};

inline const char* WalkAttackAnimations =
    "<idle time_sensor=\"Idle\"/><walk time_sensor=\"Walk\"/><attack time_sensor=\"Attack\"/>"
    "<die time_sensor=\"Die\"/><hurt time_sensor=\"Hurt\"/>";
inline const char* MissileAnimations = "<fly time_sensor=\"Fly\"/><die time_sensor=\"Die\"/>";
inline const char* StillAnimations = "<idle time_sensor=\"Idle\"/><die time_sensor=\"Die\"/>";

// The named sounds the resources use, in the repository once.
inline TSoundType NamedSound(const std::string& name)
{
    TRepoSoundEngine& engine = SoundEngine();
    const TSoundType found = engine.SoundFromName(name, false);
    if (found != 0)
        return found;
    TSoundInfo info;
    info.Name = name;
    engine.Sounds.push_back(info);
    return static_cast<TSoundType>(engine.Sounds.size() - 1);
}

// The sounds started meanwhile (none really plays).
class TPlayedSounds {
public:
    TPlayedSounds()
    {
        for (const char* name :
             {"pain", "die", "hit", "start", "idle", "fire", "equip", "creature_fall", "player_fall"})
            NamedSound(name);
        SetGameSoundPlayer([this](TSoundType type, bool, const TVector3Single&) -> TSound* {
            if (type != 0)
                Played.push_back(SoundEngine().Sounds[type].Name);
            return nullptr;
        });
    }
    ~TPlayedSounds() { SetGameSoundPlayer(nullptr); }
    int Count(const std::string& name) const { return int(std::count(Played.begin(), Played.end(), name)); }

    std::vector<std::string> Played;
};

// Every draw gives the value.
class TFixedRandom {
public:
    explicit TFixedRandom(float value) : Value(value)
    {
        SetGameRandomSource([this] { return Value; });
    }
    ~TFixedRandom() { SetGameRandomSource(nullptr); }
    float Value;
};

// Stands at its position, 0.6 x 2 x 0.6, its middle 1 above.
class TTestPlayer : public T3DAlive {
public:
    explicit TTestPlayer(const TVector3Single& position) : T3DAlive(nullptr)
    {
        SetView(position, {1, 0, 0}, {0, 1, 0});
        Health = HealthLimit = 100;
    }
    TBox3D BoundingBox() override { return TBox3D{{{-0.3f, 0, -0.3f}, {0.3f, 2, 0.3f}}}.Translate(Position()); }
    TVector3Single Middle() override { return Position() + TVector3Single{0, 1, 0}; }
    // Blocks moves by its box, as a plain object does.
    bool MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                          const TBox3D& oldBox, const TBox3D& newBox,
                          const TTriangleIgnoreFunc& trianglesToIgnore) override
    {
        return T3D::MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    }
};

class TPlayerWorld : public TTestWorld {
public:
    TPlayerWorld() : TTestWorld(nullptr), Floor(nullptr, TBox3D{{{-50, -1, -50}, {50, 0, 50}}}) { Add(&Floor); }
    T3D* PlayerObject() override { return Player; }
    // Steps of the seconds each.
    void Run(int steps, float seconds = 0.1f)
    {
        for (int i = 0; i < steps; ++i) {
            TRemoveRequest ignored = rrKeep;
            Idle(seconds, ignored);
        }
    }

    T3D* Player = nullptr;
    TBoxObject Floor;
};

}  // namespace creature_test
