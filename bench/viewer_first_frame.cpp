// The viewer's first frame of large scenes, from the start of its process:
// `mirscope --screenshot` (a surfaceless context, the window's own start of
// the scene) timed from fork to exit, with the process's peak memory. Beside
// each, the same file read into nodes by a process of its own (this program
// started again with --read), measured in the same run. The scenes: a 50 MB
// file of 160 IndexedFaceSets of long random triangles crossing the whole
// scene (the worst case for a spatial tree), 50,000 USEs of one Box shape,
// 1,000 and 4,000 instances of a PROTO whose body has 121 nodes, and
// 100,000 each of DEF names, ROUTEs and interpolators routed from one
// TimeSensor.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "bench/process_run.h"
#include "bench/scratch_folder.h"
#include "tests/viewer/engine/x3d/x3d_large_scenes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum : int {
    LongTriangles = 0,
    UsedShapes = 1,
    ThousandInstances = 2,
    FourThousandInstances = 3,
    Names = 4,
    Routes = 5,
    RoutedInterpolators = 6
};
constexpr int SceneCount = 7;

// One Transform of 160 IndexedFaceSets, each of 1,500 random points in a
// 200 x 30 x 200 box (with a normal and a colour each) and 3,000 random
// triangles between them; numbers as exact as a double prints them.
std::string LongTrianglesText()
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> x(-100, 100), y(-15, 15), unit(-1, 1), colour(0, 1);
    std::uniform_int_distribution<int> point(0, 1499);
    std::string text = "#VRML V2.0 utf8\nTransform { children [\n";
    char number[32];
    auto add = [&](double value, char after) {
        const int length = std::snprintf(number, sizeof number, "%.17g", value);
        text.append(number, static_cast<std::size_t>(length));
        text += after;
    };
    for (int shape = 0; shape < 160; ++shape) {
        text += "Shape { appearance Appearance { material Material {} } geometry IndexedFaceSet {\n"
                "solid FALSE coord Coordinate { point [\n";
        for (int i = 0; i < 1500; ++i) {
            add(x(random), ' ');
            add(y(random), ' ');
            add(x(random), '\n');
        }
        text += "] } normal Normal { vector [\n";
        for (int i = 0; i < 1500; ++i) {
            add(unit(random), ' ');
            add(unit(random), ' ');
            add(unit(random), '\n');
        }
        text += "] } color Color { color [\n";
        for (int i = 0; i < 1500; ++i) {
            add(colour(random), ' ');
            add(colour(random), ' ');
            add(colour(random), '\n');
        }
        text += "] } coordIndex [\n";
        for (int i = 0; i < 3000; ++i)
            text += std::to_string(point(random)) + " " + std::to_string(point(random)) + " "
                + std::to_string(point(random)) + " -1\n";
        text += "] } }\n";
    }
    return text + "] }\n";
}

std::string SceneText(int scene)
{
    switch (scene) {
    case LongTriangles: return LongTrianglesText();
    case UsedShapes: return "#VRML V2.0 utf8\n" + x3d_large_scenes::UsedShapes();
    case ThousandInstances: return "#VRML V2.0 utf8\n" + x3d_large_scenes::ThousandInstances();
    case FourThousandInstances: return "#VRML V2.0 utf8\n" + x3d_large_scenes::ThousandInstances(4000);
    case Names: return "#VRML V2.0 utf8\n" + x3d_large_scenes::Transforms(100000, true);
    case Routes: return "#VRML V2.0 utf8\n" + x3d_large_scenes::RepeatedRoute(100000);
    default: return "#VRML V2.0 utf8\n" + x3d_large_scenes::RoutedInterpolators(100000);
    }
}

const char* Label(int scene)
{
    static const char* const labels[SceneCount] = {
        "50 MB of long triangles", "50,000 USEd shapes", "1,000 prototype instances",   "4,000 prototype instances",
        "100,000 DEF names",       "100,000 ROUTEs",     "100,000 routed interpolators"};
    return labels[scene];
}

// The file of the scene, written once per run.
const std::string& SceneFile(int scene)
{
    static std::string paths[SceneCount];
    std::string& path = paths[scene];
    if (path.empty()) {
        path = bench::Folder() + "/scene" + std::to_string(scene) + ".wrl";
        std::ofstream(path, std::ios::binary) << SceneText(scene);
    }
    return path;
}

using bench::ThisProgram;

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, const char* what,
             bool onTwoCores = false)
{
    bench::MeasureProcess(state, arguments, what, onTwoCores);
    state.SetLabel(Label(int(state.range(0))));
}

// Argument: the scene (LongTriangles .. RoutedInterpolators).
void ScreenshotFirstFrame(benchmark::State& state)
{
    const std::string& file = SceneFile(int(state.range(0)));
    Measure(state, {MIRSCOPE_PROGRAM, "--screenshot", bench::Folder() + "/frame.png", file}, "mirscope");
}
BENCHMARK(ScreenshotFirstFrame)
    ->DenseRange(0, SceneCount - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same on two cores, the machine the goal of the prototype instances
// is set for; five runs, by their median.
void ScreenshotFirstFrameOnTwoCores(benchmark::State& state)
{
    const std::string& file = SceneFile(int(state.range(0)));
    Measure(state, {MIRSCOPE_PROGRAM, "--screenshot", bench::Folder() + "/frame.png", file}, "mirscope", true);
}
BENCHMARK(ScreenshotFirstFrameOnTwoCores)
    ->Arg(FourThousandInstances)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The baseline: a process that reads the file into nodes, frees them and ends.
void ReadAlone(benchmark::State& state)
{
    const std::string& file = SceneFile(int(state.range(0)));
    Measure(state, {ThisProgram(), "--read", file}, "the read");
}
BENCHMARK(ReadAlone)->DenseRange(0, SceneCount - 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Its goal is five times the 0.41 s that reading the file took when the goal
// was set; the read has become four times faster since, while the first
// frame is bound by the fill of 1.34 billion fragments on a software
// rasteriser, so the goal stays that time rather than a ratio to the read.
const bench::SFigure kLongTriangles("ScreenshotFirstFrame/0", "ReadAlone/0",
                                    "first frame of a 50 MB scene of long random triangles from process start "
                                    "(mirscope --screenshot), peak memory beside",
                                    "2 s, 1.5 GB");
const bench::SFigure kUsedShapes("ScreenshotFirstFrame/1", "ReadAlone/1", "the same for 50,000 USEd shapes",
                                 "3 s, 500 MB");
const bench::SFigure kThousand("ScreenshotFirstFrame/2", "ReadAlone/2",
                               "the same for 1,000 instances of a 121-node PROTO", "3 s, 500 MB");
const bench::SFigure kFourThousand("ScreenshotFirstFrame/3", "ReadAlone/3",
                                   "the same for 4,000 instances of that PROTO", "3 s, 500 MB");
const bench::SFigure kFourThousandOnTwoCores("ScreenshotFirstFrameOnTwoCores/3", "ReadAlone/3",
                                             "the same for 4,000 instances on two cores (median of 5)", "2 s");
const bench::SFigure kNames("ScreenshotFirstFrame/4", "ReadAlone/4", "the same for 100,000 DEF-named Transforms",
                            "2 s");
const bench::SFigure kRoutes("ScreenshotFirstFrame/5", "ReadAlone/5", "the same for one ROUTE written 100,000 times",
                             "2 s");
const bench::SFigure kRoutedInterpolators("ScreenshotFirstFrame/6", "ReadAlone/6",
                                          "the same for 100,000 interpolators fed by one TimeSensor", "2 s");

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(argv[2], false, false));
        return root ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
