// Files near the size limits of their readers, each a small file of its
// format followed by zeros up to 1000 MiB (the sound file 250 MiB), from the
// start of the process a user waits for, on two cores, with its peak
// memory: an image named by an ImageTexture (PNG, JPEG, BMP, DDS, GIF, PPM,
// TGA, RGBE), a file of its own on each of the six faces of a Background,
// a 3DS and an MD3 scene (`mirscope --screenshot`), and an Ogg Vorbis file
// read and decoded as the viewer plays it (this program started again with
// --sound). Beside each, the same with the small file alone.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "bench/process_run.h"
#include "bench/scratch_folder.h"
#include "viewer/engine/extras/sound/sound_file.h"
#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SCase {
    const char* Label;
    const char* Sample;  // below the test data folder
    enum { Texture, Background, Scene, Sound } Kind;
};
const SCase Cases[] = {
    {"PNG image", "view/image_formats/image.png", SCase::Texture},
    {"JPEG image", "view/image_formats/image.jpg", SCase::Texture},
    {"BMP image", "view/image_formats/image.bmp", SCase::Texture},
    {"DDS image", "view/image_formats/image.dds", SCase::Texture},
    {"GIF image", "view/image_formats/image.gif", SCase::Texture},
    {"PPM image", "view/image_formats/image.ppm", SCase::Texture},
    {"TGA image", "view/image_formats/image.tga", SCase::Texture},
    {"RGBE image", "view/image_formats/image.rgbe", SCase::Texture},
    {"PNG on six Background faces", "view/image_formats/image.png", SCase::Background},
    {"3DS scene", "view/model_formats/model.3ds", SCase::Scene},
    {"MD3 scene", "view/model_formats/model.md3", SCase::Scene},
    {"Ogg Vorbis sound", "sound/tone_mono_22050.ogg", SCase::Sound},
};
constexpr int CaseCount = int(sizeof Cases / sizeof Cases[0]);

// The sample, or a copy of it followed by zeros (a hole) up to the size.
std::string File(int index, bool large, int copy = 0)
{
    const SCase& c = Cases[index];
    const std::string sample = std::string(MIRVALE_TEST_DATA_DIR) + "/" + c.Sample;
    if (!large)
        return sample;
    const std::string path = bench::Folder() + "/large" + std::to_string(index) + "_" + std::to_string(copy)
        + std::filesystem::path(sample).extension().string();
    if (!std::filesystem::exists(path)) {
        std::ifstream in(sample, std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
        std::filesystem::resize_file(path, std::uintmax_t(c.Kind == SCase::Sound ? 250 : 1000) << 20);
    }
    return path;
}

// The scene file of the case (the model itself for a scene).
std::string SceneOf(int index, bool large)
{
    const SCase& c = Cases[index];
    if (c.Kind == SCase::Scene || c.Kind == SCase::Sound)
        return File(index, large);
    std::string text = "#VRML V2.0 utf8\n";
    if (c.Kind == SCase::Texture) {
        text += "Shape { appearance Appearance { texture ImageTexture { url \"" + File(index, large)
            + "\" } } geometry Box { } }\n";
    } else {
        text += "Background {";
        const char* const fields[] = {"frontUrl", "backUrl", "leftUrl", "rightUrl", "topUrl", "bottomUrl"};
        for (int face = 0; face < 6; ++face)
            text += std::string(" ") + fields[face] + " \"" + File(index, large, face) + "\"";
        text += " }\n";
    }
    const std::string path = bench::Folder() + "/scene" + std::to_string(index) + (large ? "_large" : "") + ".wrl";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void Measure(benchmark::State& state, bool large)
{
    const int index = int(state.range(0));
    const std::string file = SceneOf(index, large);
    const std::vector<std::string> arguments = Cases[index].Kind == SCase::Sound
        ? std::vector<std::string>{bench::ThisProgram(), "--sound", file}
        : std::vector<std::string>{MIRSCOPE_PROGRAM, "--screenshot", bench::Folder() + "/frame.png", file};
    bench::MeasureProcess(state, arguments, Cases[index].Label, true);
    state.SetLabel(Cases[index].Label);
}

// Each case, three runs by their median.
void AllCases(benchmark::internal::Benchmark* benchmark)
{
    benchmark->DenseRange(0, CaseCount - 1)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void LargeFile(benchmark::State& state)
{
    Measure(state, true);
}
BENCHMARK(LargeFile)->Apply(AllCases);

void SmallFile(benchmark::State& state)
{
    Measure(state, false);
}
BENCHMARK(SmallFile)->Apply(AllCases);

const bench::SFigure kLargeFiles("LargeFile", "SmallFile",
                                 "a small image, model or sound file followed by zeros to near its reader's size "
                                 "limit, from process start on two cores (median of 3), beside the small file",
                                 "1 s, 300 MB");

// The sound file read as the viewer reads it, then decoded as it is when
// OpenAL takes no Ogg Vorbis itself.
int ReadSound(const std::string& file)
{
    const std::unique_ptr<TSoundFile> sound = TSoundFile::CreateFromFile(file);
    if (std::strcmp(sound->ClassName(), "TSoundOggVorbis") == 0 && VorbisFileAvailable()) {
        TMemoryStream data;
        data.WriteBuffer(sound->Data(), sound->DataSize());
        data.SetPosition(0);
        std::int32_t format = 0;
        std::uint32_t frequency = 0;
        VorbisDecode(data, format, frequency);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--sound") == 0)
        return ReadSound(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
