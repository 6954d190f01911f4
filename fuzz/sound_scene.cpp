// A scene from any bytes played through the sound adapter, as the window
// plays it: read as classic text beside a short tone (tone.wav, in a
// scratch folder of the run), started as the viewer starts a scene, the
// world time run on while the listener moves, then the device closed and
// opened again (sound switched off and on, as the menu does) and the time
// run on again. OpenAL Soft's null back end stands in for the sound card.
#include "fuzz/fuzz_scratch.h"
#include "fuzz/viewed_scene_fuzz.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/sound/node_sound_engine_adapter.h"
#include "viewer/engine/extras/sound/repo_sound_engine.h"
#include "x3d_round_trip.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

// A tenth of a second of 440 Hz, mono, 16-bit, 8000 Hz.
std::string ToneWav()
{
    constexpr std::uint32_t Rate = 8000, Samples = 800;
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    put(36 + 2 * Samples, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(Rate, 4);
    put(2 * Rate, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(2 * Samples, 4);
    for (std::uint32_t i = 0; i < Samples; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / Rate))), 2);
    return bytes;
}

struct TSoundScratch {
    TSoundScratch() : Folder("sound-scene")
    {
        SetOnWarning(&IgnoreWarning);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::ofstream(Folder / "tone.wav", std::ios::binary) << ToneWav();
    }
    FuzzScratchFolder Folder;
    TNodeSoundEngineAdapter Adapter;
};

void RunTime(TZidariScene& scene, TNodeSoundEngine& sound, int steps, float z)
{
    for (int i = 0; i < steps; ++i) {
        scene.AdvanceWorldTime(0.05);
        sound.UpdateListener({0, 0, z + static_cast<float>(i)}, {0, 0, -1}, {0, 1, 0});
        sound.Refresh();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TSoundScratch* scratch = new TSoundScratch();  // lives for the whole run
    std::unique_ptr<TX3DRootNode> root = FuzzReadClassic(std::string(reinterpret_cast<const char*>(data), size),
                                                         "file://" + scratch->Folder.Path() + "/");
    if (!root)
        return 0;
    TZidariScene scene(nullptr);
    scene.LoadRootNode(root.release(), true);
    try {
        StartViewedScene(scene);
        RunTime(scene, scratch->Adapter, 3, 0);
        TRepoSoundEngine& engine = scratch->Adapter.Engine();
        engine.SetEnable(false);
        engine.SetEnable(true);
        RunTime(scene, scratch->Adapter, 3, 10);
    } catch (const Exception&) {
    }
    return 0;
}
