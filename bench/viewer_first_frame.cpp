// The viewer's first frame of large scenes, from the start of its process:
// `mirscope --screenshot` (a surfaceless context, the window's own start of
// the scene) timed from fork to exit, with the process's peak memory. Beside
// each, the same file read into nodes by a process of its own (this program
// started again with --read), measured in the same run. The scenes: a 50 MB
// file of 160 IndexedFaceSets of long random triangles crossing the whole
// scene (the worst case for a spatial tree), 50,000 USEs of one Box shape,
// 1,000 and 4,000 instances of a PROTO whose body has 121 nodes, and
// 100,000 each of DEF names, ROUTEs and interpolators routed from one
// TimeSensor, 285,000 boxes each written out with a Transform of its own
// (30 MB), 100,000 interpolators each fed by a TimeSensor and routed to a
// Transform of their own, and Wavefront OBJ files of a long line, of grids
// either side of the reader's block and of copies of one triangle.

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
    RoutedInterpolators = 6,
    PlacedBoxes = 7,
    OwnRoutedInterpolators = 8,
    // Wavefront OBJ files: one line of 512 MiB after a triangle, grids of
    // 38,642 triangles (912 KB, below the reader's block of 1 MiB) and of
    // 44,402 (1.06 MB), 60,000 copies of one triangle, 100,000 under
    // group statements and 60,000 every second one turned round.
    LongObjLine = 9,
    ObjGridBelowTheBlock = 10,
    ObjGridAboveTheBlock = 11,
    ObjCopies = 12,
    ObjGroupedCopies = 13,
    ObjTurnedCopies = 14,
    // One triangle, beside them.
    ObjTriangleAlone = 15
};
constexpr int SceneCount = 16;

bool IsObj(int scene)
{
    return scene >= LongObjLine;
}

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
    case RoutedInterpolators: return "#VRML V2.0 utf8\n" + x3d_large_scenes::RoutedInterpolators(100000);
    case PlacedBoxes: return "#VRML V2.0 utf8\n" + x3d_large_scenes::PlacedBoxes(285000);
    case OwnRoutedInterpolators: return "#VRML V2.0 utf8\n" + x3d_large_scenes::OwnRoutedInterpolators(100000);
    case ObjGridBelowTheBlock: return x3d_large_scenes::ObjGrid(140);
    case ObjGridAboveTheBlock: return x3d_large_scenes::ObjGrid(150);
    case ObjCopies: return x3d_large_scenes::ObjCopies(60000, false);
    case ObjGroupedCopies: return x3d_large_scenes::ObjCopies(100000, true);
    case ObjTurnedCopies: return x3d_large_scenes::ObjCopies(60000, false, true);
    default: return x3d_large_scenes::ObjCopies(1, false);
    }
}

const char* Label(int scene)
{
    static const char* const labels[SceneCount] = {"50 MB of long triangles",
                                                   "50,000 USEd shapes",
                                                   "1,000 prototype instances",
                                                   "4,000 prototype instances",
                                                   "100,000 DEF names",
                                                   "100,000 ROUTEs",
                                                   "100,000 routed interpolators",
                                                   "285,000 placed boxes (30 MB)",
                                                   "100,000 interpolators with sensors and Transforms of their own",
                                                   "an OBJ line of 512 MiB",
                                                   "an OBJ grid of 912 KB",
                                                   "an OBJ grid of 1.06 MB",
                                                   "60,000 OBJ copies",
                                                   "100,000 grouped OBJ copies",
                                                   "60,000 OBJ copies turned in turns",
                                                   "one OBJ triangle"};
    return labels[scene];
}

// The file of the scene, written once per run.
const std::string& SceneFile(int scene)
{
    static std::string paths[SceneCount];
    std::string& path = paths[scene];
    if (path.empty()) {
        path = bench::Folder() + "/scene" + std::to_string(scene) + (IsObj(scene) ? ".obj" : ".wrl");
        std::ofstream file(path, std::ios::binary);
        if (scene == LongObjLine) {
            // Written a MiB at a time, not held whole.
            file << x3d_large_scenes::ObjCopies(1, false);
            const std::string blanks(std::size_t(1) << 20, ' ');
            for (int i = 0; i < 512; ++i)
                file << blanks;
            file << "\n";
        } else {
            file << SceneText(scene);
        }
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

// The same on two cores, the machine the goals of the long triangles, the
// prototype instances, the placed boxes and the interpolators of their own
// are set for; five runs, by their median.
void ScreenshotFirstFrameOnTwoCores(benchmark::State& state)
{
    const std::string& file = SceneFile(int(state.range(0)));
    Measure(state, {MIRSCOPE_PROGRAM, "--screenshot", bench::Folder() + "/frame.png", file}, "mirscope", true);
}
BENCHMARK(ScreenshotFirstFrameOnTwoCores)
    ->Arg(LongTriangles)
    ->Arg(FourThousandInstances)
    ->Arg(PlacedBoxes)
    ->Arg(OwnRoutedInterpolators)
    ->DenseRange(LongObjLine, ObjTurnedCopies)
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
                                             "the same for 4,000 instances on two cores (median of 5)", "1 s");
// Seven tenths of the 4.1 s the reference renderer took for its first
// frame of that scene on two cores, on the same software rasteriser.
const bench::SFigure kLongTrianglesOnTwoCores("ScreenshotFirstFrameOnTwoCores/0", "ReadAlone/0",
                                              "the 50 MB scene of long triangles on two cores (median of 5)", "2.9 s");
const bench::SFigure kNames("ScreenshotFirstFrame/4", "ReadAlone/4", "the same for 100,000 DEF-named Transforms",
                            "2 s");
const bench::SFigure kRoutes("ScreenshotFirstFrame/5", "ReadAlone/5", "the same for one ROUTE written 100,000 times",
                             "2 s");
const bench::SFigure kRoutedInterpolators("ScreenshotFirstFrame/6", "ReadAlone/6",
                                          "the same for 100,000 interpolators fed by one TimeSensor", "2 s");
const bench::SFigure kPlacedBoxes("ScreenshotFirstFrame/7", "ReadAlone/7",
                                  "the same for 285,000 placed boxes, each written out (30 MB)", "1.5 GB");
const bench::SFigure kPlacedBoxesOnTwoCores("ScreenshotFirstFrameOnTwoCores/7", "ReadAlone/7",
                                            "the same for the placed boxes on two cores (median of 5)", "6 s, 1.5 GB");
const bench::SFigure kOwnRoutedInterpolators("ScreenshotFirstFrame/8", "ReadAlone/8",
                                             "the same for 100,000 interpolators, each with a TimeSensor and a "
                                             "Transform of its own");
const bench::SFigure kOwnRoutedInterpolatorsOnTwoCores("ScreenshotFirstFrameOnTwoCores/8", "ReadAlone/8",
                                                       "the same for those interpolators on two cores (median of 5)",
                                                       "2 s");

// Wavefront OBJ files on two cores: what one line of 512 MiB, faces that
// share their corners by the thousand and a file just under the reader's
// block cost, the grid beside the one just over the block (per triangle
// within 1.5 times: 1.3 times its time for its 0.87 times the triangles).
const bench::SFigure kLongObjLine("ScreenshotFirstFrameOnTwoCores/9", "ReadAlone/9",
                                  "first frame of an OBJ file of one 512 MiB line on two cores (median of 5)", "5 s");
const bench::SFigure kObjGrid("ScreenshotFirstFrameOnTwoCores/10", "ScreenshotFirstFrameOnTwoCores/11",
                              "the same for an OBJ grid of 38,642 triangles in 912 KB, beside 44,402 in 1.06 MB",
                              "1.3x");
const bench::SFigure kObjCopies("ScreenshotFirstFrameOnTwoCores/12", "ReadAlone/15",
                                "the same for 60,000 copies of one OBJ triangle, beside reading the one", "1 s");
const bench::SFigure kObjGroupedCopies("ScreenshotFirstFrameOnTwoCores/13", "ReadAlone/15",
                                       "the same for 100,000 copies under OBJ group statements", "1 s");
const bench::SFigure kObjTurnedCopies("ScreenshotFirstFrameOnTwoCores/14", "ReadAlone/15",
                                      "the same for 60,000 copies, every second one turned round", "1 s");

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
