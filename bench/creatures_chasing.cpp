// An idle step of 100 walking-attacking creatures chasing the player over a
// level of 20 000 triangles, beside the world queries such a step makes for
// each creature (line of sight to the player, the ground ahead, the move,
// the ground below for gravity) asked alone, in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <cstdio>

#include "bench/figure.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/player.h"
#include "viewer/engine/extras/game/walk_attack_creature.h"
#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"

namespace {

constexpr int Creatures = 100;
constexpr int GridQuads = 100;  // 100 x 100 quads: 20 000 triangles

std::string LevelText()
{
    std::string text = "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [\n";
    for (int z = 0; z <= GridQuads; ++z)
        for (int x = 0; x <= GridQuads; ++x)
            text += std::to_string(x - GridQuads / 2) + " " + std::to_string(0.05 * std::sin(x * 0.7 + z)) + " "
                + std::to_string(z - GridQuads / 2) + "\n";
    text += "] } coordIndex [\n";
    const int row = GridQuads + 1;
    for (int z = 0; z < GridQuads; ++z)
        for (int x = 0; x < GridQuads; ++x) {
            const int a = z * row + x;
            text += std::to_string(a) + " " + std::to_string(a + row) + " " + std::to_string(a + row + 1) + " "
                + std::to_string(a + 1) + " -1\n";
        }
    return text + "] } }\n";
}

const char* CreatureModel = R"(#VRML V2.0 utf8
Transform { translation 0 1 0 children Shape { geometry Box { size 0.4 2 0.4 } } }
DEF Idle TimeSensor { cycleInterval 1 loop TRUE }
DEF Walk TimeSensor { cycleInterval 1 loop TRUE }
DEF Attack TimeSensor { cycleInterval 0.5 }
DEF Die TimeSensor { cycleInterval 0.5 }
DEF Hurt TimeSensor { cycleInterval 0.3 }
)";

// The level, a player at its middle and the creatures on a ring around it.
class TChase {
public:
    TChase()
    {
        InitializeGameLayer();
        std::string pattern = (std::filesystem::temp_directory_path() / "mirvale-chase-XXXXXX").string();
        m_folder = mkdtemp(pattern.data()) ? pattern : std::string();
        std::ofstream(m_folder + "/creature.wrl") << CreatureModel;
        std::ofstream(m_folder + "/resource.xml")
            << "<?xml version=\"1.0\"?>\n<resource name=\"Chaser\" move_speed=\"2\">\n<model url=\"creature.wrl\">"
               "<idle time_sensor=\"Idle\"/><walk time_sensor=\"Walk\"/><attack time_sensor=\"Attack\"/>"
               "<die time_sensor=\"Die\"/><hurt time_sensor=\"Hurt\"/></model>\n</resource>\n";
        TZidariConfig config;
        config.SetRootName("resource");
        config.SetURL(m_folder + "/resource.xml");
        Kind.LoadFromFile(config);

        std::unique_ptr<TPeekCharStream> stream(
            new TBufferedReadStream(MemoryStreamLoadFromString(LevelText(), true), true, 1 << 16));
        Level.SetSpatial(1u << ssDynamicCollisions);
        Level.LoadRootNode(LoadX3DClassicStream(*stream, ""), true);
        Manager.Items().Add(&Level);
        Manager.SetMainScene(&Level);
        Player = new TPlayer(&Manager.Items());
        Player->Camera().SetView({0, 1.6f, 0}, {1, 0, 0}, {0, 1, 0});
        Manager.Items().Add(Player);
        Manager.SetPlayer(Player);
        for (int i = 0; i < Creatures; ++i) {
            const float angle = float(i) * 6.2831853f / Creatures;
            const TVector3Single at{20 * std::cos(angle), 0.1f, 20 * std::sin(angle)};
            All.push_back(static_cast<TWalkAttackCreature*>(
                Kind.CreateCreature(Manager.Items(), at, TVector3Single{0, 0, 0} - at, 1000)));
        }
    }
    ~TChase()
    {
        Manager.SetPlayer(nullptr);
        Manager.SetMainScene(nullptr);
        for (TWalkAttackCreature* creature : All)
            delete creature;
        delete Player;
        Manager.Items().List()->Remove(&Level);
        std::filesystem::remove_all(m_folder);
    }
    // Back on the ring, so every measured step is a chase.
    void Reset()
    {
        for (int i = 0; i < Creatures; ++i) {
            const float angle = float(i) * 6.2831853f / Creatures;
            const TVector3Single at{20 * std::cos(angle), 0.1f, 20 * std::sin(angle)};
            All[i]->SetView(at, TVector3Single{0, 0, 0} - at, {0, 1, 0}, false);
        }
    }

    TZidariSceneManager Manager{nullptr};
    TZidariScene Level{nullptr};
    TWalkAttackCreatureResource Kind{"Chaser"};
    TPlayer* Player = nullptr;
    std::vector<TWalkAttackCreature*> All;

private:
    std::string m_folder;
};

TChase& Chase()
{
    static TChase chase;
    return chase;
}

constexpr float Step = 0.02f;

void BM_CreaturesIdleStep(benchmark::State& state)
{
    TChase& chase = Chase();
    chase.Reset();
    int steps = 0;
    for (auto _ : state) {
        TRemoveRequest ignored = rrKeep;
        chase.Manager.Items().Idle(Step, ignored);
        if (++steps % 100 == 0) {
            state.PauseTiming();
            chase.Reset();
            state.ResumeTiming();
        }
    }
    int walking = 0;
    for (TWalkAttackCreature* creature : chase.All)
        walking += creature->State() == TWalkAttackCreature::csWalk;
    state.counters["walking"] = walking;
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_CreaturesIdleStep", "BM_TheirQueriesAlone",
                             "an idle step of 100 creatures chasing the player over a 20,000-triangle level");

BENCHMARK(BM_CreaturesIdleStep)->Unit(benchmark::kMicrosecond);

void BM_TheirQueriesAlone(benchmark::State& state)
{
    TChase& chase = Chase();
    chase.Reset();
    for (auto _ : state) {
        const TVector3Single target = chase.Player->Middle();
        for (TWalkAttackCreature* creature : chase.All) {
            const TVector3Single middle = creature->Middle();
            const TVector3Single direction = creature->Direction();
            float height = 0;
            benchmark::DoNotOptimize(creature->QueryLineOfSight(middle, target));
            benchmark::DoNotOptimize(creature->QueryHeight(middle + direction * 0.4f, height));
            benchmark::DoNotOptimize(creature->QueryMoveAllowedExact(middle, middle + direction * 0.04f, false));
            benchmark::DoNotOptimize(creature->QueryHeight(middle, height));
        }
    }
}
BENCHMARK(BM_TheirQueriesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
