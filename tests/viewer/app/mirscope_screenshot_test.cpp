// The viewer program's run without a window: "--screenshot FILE" renders
// the scene's first frame on the surfaceless context and saves it.
#include "tests/viewer/app/viewer_window_test_support.h"
#include "tests/platform/irregular_entries.h"
#include "tests/viewer/engine/view/every_node_scenes.h"
#include "viewer/engine/extras/script/script_x3d.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/app/scene_screenshot.h"
#include "viewer/app/screenshot_options.h"
#include "viewer/engine/base/address_sanitizer.h"
#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/image_delegated.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/ui/input_shortcuts.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "tests/viewer/engine/x3d/x3d_large_scenes.h"
#include "tests/viewer/engine/x3d/x3d_nested_scenes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

extern char** environ;

namespace {

const std::string DataDir = MIRVALE_TEST_DATA_DIR;

// The environment of this process, where leakChecks is false with the leak
// check of an instrumented program off.
std::vector<std::string> ChildEnvironment(bool leakChecks)
{
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry)
        if (leakChecks || std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0)
            all.emplace_back(*entry);
    if (!leakChecks) {
        const char* options = std::getenv("ASAN_OPTIONS");
        all.push_back(std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0");
    }
    return all;
}

// This process's peak memory so far (VmHWM), in bytes; 0 when unknown.
double OwnPeakBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    return 0;
}

// The exit code; -1 when the program did not end normally (a crash).
// Standard error goes to the file when one is named, standard output when
// one is named; the program's peak memory to peakBytes when one is given.
int RunMirscope(const std::vector<std::string>& arguments, const std::string& errorFile = "/dev/null",
                double* peakBytes = nullptr, bool leakChecks = true, const std::string& outputFile = "",
                const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<std::string> all{MIRSCOPE_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's messages would only clutter the test output.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    std::vector<std::string> environment = ChildEnvironment(leakChecks);
    // An extra entry takes the place of the one of its name.
    for (const std::string& extra : extraEnvironment) {
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(environment, [&name](const std::string& entry) { return entry.rfind(name, 0) == 0; });
        environment.push_back(extra);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -2;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status))
        return -1;
    if (peakBytes)
        *peakBytes = double(usage.ru_maxrss) * 1024;  // kilobytes on Linux
    return WEXITSTATUS(status);
}

class TScratchFolder {
public:
    TScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirscope-test-XXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TScratchFolder() { std::filesystem::remove_all(Path); }
    std::filesystem::path Path;
};

// The lines the program wrote to standard error.
std::vector<std::string> LinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::array<int, 3> Pixel(const TRGBImage& image, std::uint32_t x, std::uint32_t y)
{
    const TVector3Byte p = *reinterpret_cast<const TVector3Byte*>(image.PixelPtr(x, y));
    return {p[0], p[1], p[2]};
}

std::unique_ptr<TRGBImage> LoadRGB(const std::string& path)
{
    std::unique_ptr<TZidariImage> loaded = LoadImage(path);
    auto image = std::make_unique<TRGBImage>();
    image->Assign(*loaded);
    return image;
}

// At most 1 % of the pixels differ by more than 8 in some channel.
::testing::AssertionResult CloseTo(const TRGBImage& picture, const TRGBImage& reference)
{
    if (picture.Width() != reference.Width() || picture.Height() != reference.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    std::uint32_t off = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = 0; x < picture.Width(); ++x) {
            const std::array<int, 3> a = Pixel(picture, x, y), b = Pixel(reference, x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[c] - b[c]) > 8) {
                    ++off;
                    break;
                }
        }
    if (off * 100 > picture.Width() * picture.Height())
        return ::testing::AssertionFailure() << off << " pixels differ";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(MirscopeScreenshot, TheBoxSceneMatchesItsReference)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "out.png").string();
    ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "320x240", DataDir + "/view/box.wrl"}), 0);
    std::unique_ptr<TRGBImage> picture = LoadRGB(out);
    ASSERT_EQ(picture->Width(), 320u);
    ASSERT_EQ(picture->Height(), 240u);
    const std::array<int, 3> centre = Pixel(*picture, 160, 120);
    EXPECT_GT(centre[0], 2 * centre[1]) << centre[0] << " " << centre[1];
    EXPECT_EQ(Pixel(*picture, 0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Pixel(*picture, 319, 239), (std::array<int, 3>{0, 0, 0}));

    const std::string reference = DataDir + "/view/box_320x240.png";
    if (!std::filesystem::exists(reference)) {
        const char* write = std::getenv("MIRVALE_WRITE_REFERENCE");
        ASSERT_TRUE(write && std::string(write) == "1") << "no reference picture " << reference;
        std::filesystem::copy_file(out, reference);
    }
    EXPECT_TRUE(CloseTo(*picture, *LoadRGB(reference)));
    // Only the picture is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path), std::filesystem::directory_iterator()),
              1);
}

// Names, routes and the events they carry cost in proportion to their
// number: 100,000 DEF names, 200,000 copies of one ROUTE and 100,000
// interpolators fed by one TimeSensor each open (and end) within a few
// times the same file's nodes without them, timed in the same run, and
// draw the same red box (a Material named before them, used after them).
// Each once took from 40 s to more than 200 s, its names and routes found,
// added and removed one by one along lists of all of them.
// The picture is complete on disk before the scene is freed: the user of
// --screenshot waits for the file, and the program ends once it is written
// (the function tells its caller then) without the teardown of the scene.
TEST(MirscopeScreenshot, ThePictureIsWrittenBeforeTheSceneIsFreed)
{
    TScratchFolder scratch;
    TScreenshotOptions options;
    options.SceneUrl = (scratch.Path / "scene.wrl").string();
    options.ScreenshotFile = options.SceneUrl + ".png";
    options.Width = 160;
    options.Height = 120;
    std::ofstream(options.SceneUrl, std::ios::binary)
        << "#VRML V2.0 utf8\nDEF M Material { diffuseColor 1 0 0 }\n"
        << x3d_large_scenes::OwnRoutedInterpolators(100)
        << "Shape { appearance Appearance { material USE M } geometry Box {} }\n";
    int calls = 0;
    std::array<int, 3> centre{};
    std::string error;
    ASSERT_TRUE(SaveSceneScreenshot(options, error, [&] {
        ++calls;
        centre = Pixel(*LoadRGB(options.ScreenshotFile), 80, 60);
    })) << error;
    EXPECT_EQ(calls, 1);
    EXPECT_GT(centre[0], 2 * centre[1]) << centre[0] << " " << centre[1];
}

// Boxes of one size, each written out with a Transform of its own (a large
// plan exported box by box), draw what USEs of one box draw, and each costs
// the program a few kilobytes by the first frame, not the face set, arrays
// and buffers of its own it once had.
TEST(MirscopeScreenshot, PlacedBoxesEachWrittenOutDrawAsUsesOfOneAndCostAFewKilobytesEach)
{
#ifdef MIRVALE_ADDRESS_SANITIZER
    constexpr int Fewer = 20000, More = 60000;
#else
    // Enough boxes that the smaller scene's peak stands above this process's
    // own after the tests before it (see below).
    constexpr int Fewer = 40000, More = 100000;
#endif
    TScratchFolder scratch;
    const struct {
        const char* Name;
        int Boxes;
        bool Used;
    } runs[] = {{"fewer", Fewer, false}, {"more", More, false}, {"used", More, true}};
    double peaks[3] = {};
    std::unique_ptr<TRGBImage> pictures[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(runs[i].Name);
        const std::string file = (scratch.Path / runs[i].Name).string() + ".wrl", out = file + ".png";
        std::ofstream(file, std::ios::binary) << "#VRML V2.0 utf8\n"
                                              << x3d_large_scenes::PlacedBoxes(runs[i].Boxes, runs[i].Used);
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "320x240", file}, "/dev/null", &peaks[i]), 0);
        pictures[i] = LoadRGB(out);
    }
    ASSERT_EQ(pictures[1]->Width(), pictures[2]->Width());
    ASSERT_EQ(pictures[1]->Height(), pictures[2]->Height());
    EXPECT_EQ(std::memcmp(pictures[1]->RawPixels(), pictures[2]->RawPixels(),
                          std::size_t(3) * pictures[1]->Width() * pictures[1]->Height()),
              0);
    EXPECT_FALSE(CloseTo(*pictures[0], *pictures[1])) << "more boxes, more drawn";

#ifdef MIRVALE_ADDRESS_SANITIZER
    GTEST_SKIP() << "the cost is the plain program's; AddressSanitizer's red zones and quarantine add their own";
#endif
    // The peak reported for a spawned program is never below this process's
    // own: the smaller scene's must lie above it to be its own.
    ASSERT_GT(peaks[0], 1.1 * OwnPeakBytes());
    const double perBox = (peaks[1] - peaks[0]) / (More - Fewer);
    EXPECT_LT(perBox, 8000) << perBox << " bytes a box: " << peaks[1] << " - " << peaks[0];
}

TEST(MirscopeScreenshot, ManyNamesAndRoutesCostInProportionToTheirNumber)
{
    constexpr int Count = 100000;
    TScratchFolder scratch;
    const auto scene = [](const std::string& body) {
        return "#VRML V2.0 utf8\nDEF M Material { diffuseColor 1 0 0 }\n" + body
            + "Shape { appearance Appearance { material USE M } geometry Box {} }\n";
    };
    const struct {
        const char* Name;
        std::string Text;
    } scenes[] = {
        {"plain", scene(x3d_large_scenes::Transforms(Count, false))},
        {"names", scene(x3d_large_scenes::Transforms(Count, true))},
        {"routes", scene(x3d_large_scenes::RepeatedRoute(2 * Count))},
        {"interpolators", scene(x3d_large_scenes::RoutedInterpolators(Count))},
        // Three nodes and two ROUTEs each: a third as many.
        {"own interpolators", scene(x3d_large_scenes::OwnRoutedInterpolators(Count / 3))},
    };
    double plainSeconds = 0;
    std::unique_ptr<TRGBImage> plainPicture;
    for (const auto& [name, text] : scenes) {
        SCOPED_TRACE(name);
        const std::string file = (scratch.Path / name).string() + ".wrl", out = file + ".png";
        std::ofstream(file, std::ios::binary) << text;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "160x120", file}), 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::unique_ptr<TRGBImage> picture = LoadRGB(out);
        const std::array<int, 3> centre = Pixel(*picture, 80, 60);
        EXPECT_GT(centre[0], 2 * centre[1]) << centre[0] << " " << centre[1];
        if (!plainPicture) {
            plainSeconds = seconds;
            plainPicture = std::move(picture);
            continue;
        }
        EXPECT_TRUE(CloseTo(*picture, *plainPicture));
        EXPECT_LT(seconds, 5 * plainSeconds + testtime::Scaled(2000) / 1000.0)
            << seconds << " s, the plain file " << plainSeconds << " s";
    }
}

namespace {

// The seconds mirscope takes to save the first frame of the file.
double ScreenshotSeconds(const std::string& file, const std::string& out)
{
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "160x120", file}), 0) << file;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace

// Wavefront OBJ files cost in proportion to their triangles, whatever the
// triangles share and however near the file comes to a megabyte: 60,000
// copies of one triangle, 100,000 under group statements and 60,000 every
// second one turned round (every face around the same three corners) draw
// what one triangle (or a pair) draws within a few times its time, and a grid of 38,642 triangles just under a megabyte
// costs per triangle little more than one of 44,402 just over it, timed in
// the same run. The copies once took 37 s and 54 s, the crease normals comparing
// every face of a corner with every other and each copy drawn over the
// one before, and the smaller grid 4.5 s to the larger's 0.37 s, its face
// lists moved again for every few triangles.
TEST(MirscopeScreenshot, ObjFilesCostInProportionToTheirTrianglesWhateverTheyShare)
{
    TScratchFolder scratch;
    // Each file beside the one triangle (or the two, one turned round) it draws.
    const struct {
        const char* Name;
        int Copies;
        bool Grouped, Turned;
    } files[] = {{"copies", 60000, false, false},
                 {"grouped_copies", 100000, true, false},
                 {"turned_copies", 60000, false, true}};
    for (const auto& copies : files) {
        SCOPED_TRACE(copies.Name);
        const std::string file = (scratch.Path / copies.Name).string(), alone = file + "_alone.obj";
        std::ofstream(file + ".obj", std::ios::binary)
            << x3d_large_scenes::ObjCopies(copies.Copies, copies.Grouped, copies.Turned);
        std::ofstream(alone, std::ios::binary)
            << x3d_large_scenes::ObjCopies(copies.Turned ? 2 : 1, false, copies.Turned);
        const double aloneSeconds = ScreenshotSeconds(alone, alone + ".png");
        const double seconds = ScreenshotSeconds(file + ".obj", file + ".png");
        const std::unique_ptr<TRGBImage> alonePicture = LoadRGB(alone + ".png");
        EXPECT_NE(Pixel(*alonePicture, 50, 80), Pixel(*alonePicture, 0, 0));
        EXPECT_TRUE(CloseTo(*LoadRGB(file + ".png"), *alonePicture));
        EXPECT_LT(seconds, 5 * aloneSeconds + testtime::Scaled(1000) / 1000.0)
            << seconds << " s, the triangle alone " << aloneSeconds << " s";
    }

    const struct {
        int Size;
        double Triangles;
    } grids[] = {{150, 44402}, {140, 38642}, {90, 15842}};
    double secondsPerTriangle = 0;
    for (const auto& grid : grids) {
        SCOPED_TRACE(grid.Size);
        const std::string file = (scratch.Path / ("grid" + std::to_string(grid.Size) + ".obj")).string();
        std::ofstream(file, std::ios::binary) << x3d_large_scenes::ObjGrid(grid.Size);
        const double seconds = ScreenshotSeconds(file, file + ".png");
        if (secondsPerTriangle == 0) {
            secondsPerTriangle = seconds / grid.Triangles;
            continue;
        }
        EXPECT_LT(seconds, 3 * secondsPerTriangle * grid.Triangles + testtime::Scaled(500) / 1000.0)
            << seconds << " s, the larger grid " << secondsPerTriangle * grids[0].Triangles << " s";
    }
}

// Instances of a prototype share the parts of its body that are the same
// in each: they draw what instances copied whole draw (a DEF name in the
// body keeps its node a copy in every instance), and the budget of
// expansion estimates what the instances cost the program by the first
// frame within a quarter.
TEST(MirscopeScreenshot, SharedPrototypePartsDrawTheSameAndTheBudgetEstimatesTheirMemory)
{
    TScratchFolder scratch;
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (scratch.Path / name).string();
        std::ofstream(path, std::ios::binary) << "#VRML V2.0 utf8\n" << text;
        return path;
    };
    const auto copiedWhole = [](std::string text) {
        // Named nodes stay copies, and so does what holds them: a route could
        // reach them by their names. The Boxes would be shared, the Materials
        // of one instance (twins) held once.
        const auto name = [&](const std::string& what, const std::string& prefix) {
            std::size_t at = 0, n = 0;
            while ((at = text.find(what, at)) != std::string::npos) {
                const std::string named = prefix + std::to_string(n++) + " ";
                text.insert(at + what.find(' ') + 1, named);
                at += what.size() + named.size();
            }
        };
        name("geometry Box", "DEF B");
        name("material Material", "DEF M");
        return text;
    };
    const std::string scene = x3d_large_scenes::ThousandInstances(200);
    const std::string shared = write("shared.wrl", scene), copied = write("copied.wrl", copiedWhole(scene));
    for (const std::string* file : {&shared, &copied})
        ASSERT_EQ(RunMirscope({"--screenshot", *file + ".png", "--size", "400x300", *file}), 0) << *file;
    std::unique_ptr<TRGBImage> sharedPicture = LoadRGB(shared + ".png"), copiedPicture = LoadRGB(copied + ".png");
    ASSERT_EQ(sharedPicture->Width(), copiedPicture->Width());
    ASSERT_EQ(sharedPicture->Height(), copiedPicture->Height());
    EXPECT_EQ(std::memcmp(sharedPicture->RawPixels(), copiedPicture->RawPixels(),
                          std::size_t(3) * sharedPicture->Width() * sharedPicture->Height()),
              0);

#ifdef MIRVALE_ADDRESS_SANITIZER
    GTEST_SKIP() << "the estimate is of the plain program; AddressSanitizer's red zones and quarantine add their own";
#endif
    // Plain boxes share one set of arrays; textured ones have their own each.
    const auto textured = [](std::string text) {
        const std::string material = "material Material { diffuseColor IS color }";
        for (std::size_t at = 0; (at = text.find(material, at)) != std::string::npos; at += material.size())
            text.insert(at + material.size(), " texture PixelTexture { image 1 1 3 0xFF0000 }");
        return text;
    };
    const int instances = 8000;
    for (const bool withTexture : {false, true}) {
        SCOPED_TRACE(withTexture ? "textured" : "plain");
        const auto body = [&](int count) {
            const std::string text = x3d_large_scenes::ThousandInstances(count);
            return withTexture ? textured(text) : text;
        };
        // A spawned program runs in this process's memory until it starts,
        // and the peak the kernel reports for it is never below this
        // process's own peak: after a run of other tests, that is above the
        // peak of one instance. The smaller scene of the two compared is
        // therefore one of many instances too, whose peak lies above it.
        const int fewer = instances / 2;
        const std::string few = write("few.wrl", body(fewer)), many = write("many.wrl", body(instances));
        double fewPeak = 0, manyPeak = 0;
        ASSERT_EQ(RunMirscope({"--screenshot", few + ".png", few}, "/dev/null", &fewPeak), 0);
        ASSERT_EQ(RunMirscope({"--screenshot", many + ".png", many}, "/dev/null", &manyPeak), 0);
        ASSERT_GT(fewPeak, 1.1 * OwnPeakBytes()) << "the smaller scene's peak is this process's";
        const std::string one = write("one.wrl", body(1));
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(one, false, false));
        ASSERT_EQ(root->Prototypes().Count(), 1);
        auto* prototype = dynamic_cast<TX3DPrototype*>(root->Prototypes()[0]);
        ASSERT_NE(prototype, nullptr);
        const double estimated = double(prototype->ExpansionBytes()) * (instances - fewer);
        const double taken = manyPeak - fewPeak;
        EXPECT_GT(estimated, 0.75 * taken) << estimated << " estimated, " << manyPeak << " - " << fewPeak << " taken";
        EXPECT_LT(estimated, 1.25 * taken) << estimated << " estimated, " << manyPeak << " - " << fewPeak << " taken";
    }
}

// What is rendered from its own place (a generated texture, a light's
// shadow map) stays each instance's own: two instances draw as instances
// whose such parts are named, and so copied, draw.
TEST(MirscopeScreenshot, PartsRenderedFromTheirPlaceStayEachInstancesOwn)
{
    TScratchFolder scratch;
    const struct {
        const char* Why;
        std::string Body;
        std::string Part;
    } cases[] = {
        {"reflecting balls",
         "Shape { appearance Appearance { material Material {} texture GeneratedCubeMapTexture { update \"ALWAYS\" "
         "size 64 } } geometry Sphere {} }",
         "GeneratedCubeMapTexture"},
        {"lamps casting shadows",
         "Group { children [ SpotLight { location 0 4 0 direction 0 -1 0 cutOffAngle 0.9 beamWidth 0.8 shadows TRUE } "
         "Transform { translation 0 1.5 0 children Shape { appearance Appearance { material Material {} } "
         "geometry Box { size 1 1 1 } } } ] }",
         "SpotLight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const auto scene = [&](const std::string& body) {
            return "#VRML V2.0 utf8\nViewpoint { position 0 6 14 orientation 1 0 0 -0.4 }\nPROTO Part [] { Transform { "
                   "children "
                + body
                + " } }\n"
                  "Transform { translation -3 0 0 children Part {} }\nTransform { translation 3 0 0 children Part {} "
                  "}\n"
                  "Transform { translation -6 0 0 children Shape { appearance Appearance { material Material { "
                  "emissiveColor 1 0 0 } } geometry Box { size 1 6 6 } } }\n"
                  "Shape { appearance Appearance { material Material {} } geometry Box { size 16 0.1 8 } }\n";
        };
        std::string named = c.Body;
        named.insert(named.find(c.Part), "DEF P ");
        std::string pictures[2];
        for (int copied = 0; copied < 2; ++copied) {
            const std::string file = (scratch.Path / (std::to_string(copied) + ".wrl")).string();
            std::ofstream(file, std::ios::binary) << scene(copied ? named : c.Body);
            const std::string errors = file + ".txt";
            ASSERT_EQ(RunMirscope({"--screenshot", file + ".png", "--size", "200x100", file}, errors), 0);
            std::ifstream text(errors);
            const std::string said((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
            EXPECT_EQ(said.find("at least two different"), std::string::npos) << said;
            std::unique_ptr<TRGBImage> picture = LoadRGB(file + ".png");
            pictures[copied].assign(reinterpret_cast<const char*>(picture->RawPixels()),
                                    std::size_t(3) * picture->Width() * picture->Height());
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST(MirscopeScreenshot, AProblemExitsOneAndWritesNothing)
{
    const struct {
        const char* Why;
        std::vector<std::string> Arguments;
    } cases[] = {
        {"missing scene file", {"--screenshot", "OUT", DataDir + "/view/no_such_scene.wrl"}},
        {"bad size", {"--screenshot", "OUT", "--size", "320by240", DataDir + "/view/box.wrl"}},
        {"zero size", {"--screenshot", "OUT", "--size", "0x240", DataDir + "/view/box.wrl"}},
        {"no scene", {"--screenshot", "OUT"}},
        {"unknown option", {"--fullscreen", DataDir + "/view/box.wrl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        TScratchFolder scratch;
        std::vector<std::string> arguments = c.Arguments;
        for (std::string& a : arguments)
            if (a == "OUT")
                a = (scratch.Path / "out.png").string();
        EXPECT_EQ(RunMirscope(arguments), 1);
        EXPECT_TRUE(std::filesystem::is_empty(scratch.Path));
    }
}

// A scene file that is a pipe (whose opening would wait for a writer for
// good), a folder, a link loop, a link to the pipe or a device is refused
// with its reason like a missing one.
TEST(MirscopeScreenshot, ASceneThatIsNoRegularFileExitsOneWithoutWaiting)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "out.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    // Named as scenes, so that the reader is chosen and opens them.
    mirvale_test::IrregularEntries entries(scratch.Path.string(), ".wrl");
    for (const mirvale_test::SIrregularEntry& entry : entries.All()) {
        SCOPED_TRACE(entry.kind);
        EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "32x24", entry.path}, errors), 1);
        EXPECT_FALSE(std::filesystem::exists(out));
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        // Refused on opening or, for the device, by its name already.
        EXPECT_NE(text.str().find(entry.path), std::string::npos) << text.str();
    }
    EXPECT_FALSE(entries.PipeWasOpened());
}

// Every node class whose fields name files (textures, inlines, scripts,
// sounds, shaders, backgrounds ...), its files being entries that are no
// regular files and large sparse files of zeros named as images, cube maps,
// scenes, scripts and sounds (a field of one name takes the first entry,
// then each large file in turn): nothing opens the pipe, each refused
// opening is a warning on standard error that says why, each large file is
// refused by its first bytes unread, so the peak memory stays within 50 MB
// of the white square's alone, and the white square beside it is drawn.
namespace {

// Large files that start as a file of a model reader's format and hold
// zeros after it: the text formats as their readers accept them up to the
// zeros (a comment, a string, lines, an element not closed), the binary
// ones with their identifier.
struct TFormatStart {
    std::string_view MimeType;
    const char* Name;
    std::string Start;
};
const TFormatStart FormatStarts[] = {
    {"model/x3d+xml", "large_start.x3d", "<"},
    {"model/x3d+xml", "large_header.x3d",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.2\" profile=\"Interchange\"><Scene>"},
    {"model/vrml", "large_comment.wrl", "#VRML V2.0 utf8\n# "},
    {"model/vrml", "large_string.wrl", "#VRML V2.0 utf8\nWorldInfo { info \""},
    {"model/x3d+vrml", "large_comment.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange\n# "},
    {"application/x-inventor", "large_comment.iv", "#Inventor V1.0 ascii\n# "},
    {"application/x-wavefront-obj", "large_lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
    {"application/x-geo", "large_lines.geo", "3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n"},
    {"image/x-3ds", "large_start.3ds", "MM"},
    {"application/x-md3", "large_start.md3", "IDP3"},
    {"model/vnd.collada+xml", "large_start.dae", "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\"><asset>"},
};

}  // namespace

TEST(MirscopeScreenshot, FilesANodeNamesThatAreNoRegularFilesOrLargeAreWarningsAndTheRestIsDrawn)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "out.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    const std::string path = (scratch.Path / "scene.wrl").string();
    every_node::TIrregularFiles entries(scratch.Path.string());
    std::vector<std::string> files = entries.Paths();
    // Read whole, any of them would cost far more than the bound.
    std::vector<std::string> large;
    for (const char* extension : {".png", ".dds", ".wrl", ".x3d", ".3ds", ".redevezudaro", ".wav"}) {
        large.push_back((scratch.Path / (std::string("large") + extension)).string());
        std::ofstream(large.back(), std::ios::binary).close();
        std::filesystem::resize_file(large.back(), std::uintmax_t(256) << 20);
    }
    // Every reader of models, by the registry, with large files that start as its format.
    for (const std::string_view mimeType : ModelReaderMimeTypes()) {
        SCOPED_TRACE(mimeType);
        int starts = 0;
        for (const TFormatStart& format : FormatStarts)
            if (format.MimeType == mimeType) {
                ++starts;
                large.push_back((scratch.Path / format.Name).string());
                ASSERT_EQ(URIMimeType(large.back()), mimeType);
                std::ofstream(large.back(), std::ios::binary) << format.Start;
                std::filesystem::resize_file(large.back(), std::uintmax_t(256) << 20);
            }
        EXPECT_GT(starts, 0) << "a reader without a large file that starts as its format";
    }
    files.insert(files.end(), large.begin(), large.end());
    const auto run = [&](const std::string& scene, double& peak) {
        std::ofstream(path, std::ios::binary) << scene;
        std::filesystem::remove(out);
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", path}, errors, &peak), 0);
        const std::unique_ptr<TRGBImage> picture = LoadRGB(out);
        const std::array<int, 3> centre = Pixel(*picture, 32, 24);
        EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 100) << centre[0] << " " << centre[1] << " " << centre[2];
    };
    double squareAlone = 0;
    run(every_node::FileHeader(every_node::TFileKind::Vrml97)
            + "Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry "
            + every_node::Square + " }\n",
        squareAlone);
    std::size_t warned = 0, refusedLarge = 0;
    const std::vector<TX3DNodeClass> classes = every_node::UrlClasses();
    ASSERT_FALSE(classes.empty());
    for (TX3DNodeClass nodeClass : classes) {
        SCOPED_TRACE(nodeClass->ClassName);
        const std::optional<every_node::TFileKind> kind = every_node::FileKindOf(nodeClass);
        ASSERT_TRUE(kind) << "no file version reads its type name as this class";
        std::unique_ptr<TX3DNode> instance(nodeClass->Create("", ""));
        std::vector<std::vector<std::string>> runs{files};
        if (dynamic_cast<const TSFString*>(every_node::UrlFields(*instance).front()))
            for (const std::string& file : large)
                runs.push_back({file});
        for (const std::vector<std::string>& named : runs) {
            const std::string scene = every_node::UrlScene(*kind, nodeClass, named);
            ASSERT_FALSE(scene.empty()) << "no place for it in a scene";
            SCOPED_TRACE(scene);
            double peak = 0;
            run(scene, peak);
            EXPECT_LT(peak, squareAlone + 50.0 * 1024 * 1024)
                << peak / 1048576 << " MB, the square alone " << squareAlone / 1048576 << " MB";
            std::ifstream text(errors);
            for (std::string line; std::getline(text, line);) {
                refusedLarge += line.find(scratch.Path.string() + "/large") != std::string::npos;
                if (line.find("Unable to open file \"" + scratch.Path.string()) != std::string::npos) {
                    ++warned;
                    EXPECT_TRUE(every_node::SaysWhyTheOpeningWasRefused(line)) << line;
                }
            }
        }
    }
    EXPECT_FALSE(entries.PipeWasOpened());
    EXPECT_GT(warned, 0u);
    EXPECT_GT(refusedLarge, 0u);

    // An external prototype looks for its declaration in each of them.
    std::string urls;
    for (const TFormatStart& format : FormatStarts)
        urls += " \"" + (scratch.Path / format.Name).string() + "\"";
    double peak = 0;
    run(every_node::FileHeader(every_node::TFileKind::Vrml97) + "EXTERNPROTO E [ ] [" + urls + " ]\nE { }\n"
            + "Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry "
            + every_node::Square + " }\n",
        peak);
    EXPECT_LT(peak, squareAlone + 50.0 * 1024 * 1024) << peak / 1048576 << " MB";
}

// A scene file that is a large file of zeros, named as either encoding, is
// refused at its first bytes: exit 1, the peak memory within 50 MB of a
// small scene's (the kernel counts this process's own peak in both). One
// that starts as a model format and holds zeros after it costs no more,
// and what its start holds is drawn.
TEST(MirscopeScreenshot, ASceneThatIsALargeFileOfZerosIsRefusedByItsStart)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "out.png").string();
    double small = 0;
    ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "32x24", DataDir + "/view/box.wrl"}, "/dev/null", &small), 0);
    std::filesystem::remove(out);
    for (const char* name : {"large.wrl", "large.x3d"}) {
        SCOPED_TRACE(name);
        const std::string scene = (scratch.Path / name).string();
        std::ofstream(scene, std::ios::binary).close();
        std::filesystem::resize_file(scene, std::uintmax_t(256) << 20);
        double peak = 0;
        EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "32x24", scene}, "/dev/null", &peak), 1);
        EXPECT_LT(peak, small + 50.0 * 1024 * 1024) << peak / 1048576 << " MB, a small scene " << small / 1048576;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // One that starts as its format costs no more: what its start holds is
    // drawn, or nothing is when it holds no scene.
    for (const TFormatStart& format : FormatStarts) {
        SCOPED_TRACE(format.Name);
        const std::string scene = (scratch.Path / format.Name).string();
        std::ofstream(scene, std::ios::binary) << format.Start;
        std::filesystem::resize_file(scene, std::uintmax_t(256) << 20);
        double peak = 0;
        const int exitCode = RunMirscope({"--screenshot", out, "--size", "32x24", scene}, "/dev/null", &peak);
        EXPECT_TRUE(exitCode == 0 || exitCode == 1) << exitCode;
        EXPECT_EQ(std::filesystem::exists(out), exitCode == 0);
        EXPECT_LT(peak, small + 50.0 * 1024 * 1024) << peak / 1048576 << " MB, a small scene " << small / 1048576;
        std::filesystem::remove(out);
        std::filesystem::remove(scene);
    }
    // The white box a start holds is drawn, in either encoding (the XML
    // elements are not closed where the zeros begin).
    const std::pair<const char*, std::string> boxes[] = {
        {"large_box.wrl",
         "#VRML V2.0 utf8\nShape { appearance Appearance { material Material { emissiveColor 1 1 1 } "
         "} geometry Box { } }\n# "},
        {"large_box.x3d",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.2\" "
         "profile=\"Interchange\"><Scene><Shape><Appearance><Material emissiveColor=\"1 1 1\"/>"
         "</Appearance><Box/></Shape>"},
    };
    for (const auto& [name, start] : boxes) {
        SCOPED_TRACE(name);
        const std::string scene = (scratch.Path / name).string();
        std::ofstream(scene, std::ios::binary) << start;
        std::filesystem::resize_file(scene, std::uintmax_t(256) << 20);
        double peak = 0;
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "32x24", scene}, "/dev/null", &peak), 0);
        EXPECT_LT(peak, small + 50.0 * 1024 * 1024) << peak / 1048576 << " MB, a small scene " << small / 1048576;
        const std::array<int, 3> centre = Pixel(*LoadRGB(out), 16, 12);
        EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 200) << centre[0] << " " << centre[1] << " " << centre[2];
        std::filesystem::remove(out);
        std::filesystem::remove(scene);
    }
}

// Image files near the size limit that start as a small image of their
// format and hold zeros after it, named by an ImageTexture and by each face
// of a Background (a file of its own per face): every reader of the format
// table reads the header and the sizes it declares, not the rest, so the
// picture is the small file's, pixel for pixel, and the peak memory stays
// within 50 MB of the small file's (the whole file was once read first:
// 2 GB). The same start cut after its first bytes, zeros after it, is
// refused or drawn at the same cost. Formats drawn through ImageMagick's
// outside converter, which this test does not assume, have no sample.
namespace {

struct TImageRun {
    std::unique_ptr<TRGBImage> Picture;
    double Peak = 0;
};

TImageRun DrawScene(const std::filesystem::path& folder, const std::string& scene)
{
    const std::string path = (folder / "scene.wrl").string(), out = (folder / "out.png").string();
    std::ofstream(path, std::ios::binary) << scene;
    std::filesystem::remove(out);
    TImageRun run;
    EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", path}, "/dev/null", &run.Peak), 0) << scene;
    if (std::filesystem::exists(out))
        run.Picture = LoadRGB(out);
    return run;
}

std::string TexturedBoxScene(const std::string& image)
{
    return "#VRML V2.0 utf8\nShape { appearance Appearance { texture ImageTexture { url \"" + image
        + "\" } } geometry Box { size 1.5 1.5 1.5 } }\n";
}

std::string BackgroundScene(const std::vector<std::string>& faces)
{
    const char* const fields[] = {"frontUrl", "backUrl", "leftUrl", "rightUrl", "topUrl", "bottomUrl"};
    std::string scene = "#VRML V2.0 utf8\nBackground {";
    for (std::size_t i = 0; i < faces.size(); ++i)
        scene += std::string(" ") + fields[i] + " \"" + faces[i] + "\"";
    return scene + " }\nViewpoint { orientation 0 1 0 0.5 }\n";
}

// The bytes, then zeros (a hole, which costs no disk) up to the size.
void WriteLargeFile(const std::filesystem::path& path, const std::string& start, std::uintmax_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << start;
    std::filesystem::resize_file(path, size);
}

void ExpectSamePicture(const TImageRun& run, const TImageRun& reference)
{
    ASSERT_TRUE(run.Picture && reference.Picture);
    ASSERT_EQ(run.Picture->Width(), reference.Picture->Width());
    ASSERT_EQ(run.Picture->Height(), reference.Picture->Height());
    EXPECT_EQ(std::memcmp(run.Picture->RawPixels(), reference.Picture->RawPixels(),
                          std::size_t(3) * run.Picture->Width() * run.Picture->Height()),
              0);
    EXPECT_LT(run.Peak, reference.Peak + 50.0 * 1024 * 1024)
        << run.Peak / 1048576 << " MB, the small file " << reference.Peak / 1048576 << " MB";
}

}  // namespace

TEST(MirscopeScreenshot, ALargeImageFileIsReadAsFarAsItsImageAndDrawnAsTheSmallOne)
{
    TScratchFolder scratch;
    const std::uintmax_t largeSize = std::uintmax_t(1000) << 20;
    int samples = 0;
    for (int i = 0; i < ImageFormatsCount; ++i) {
        const TImageFormatInfo& format = ImageFormatInfo(static_cast<TImageFormat>(i));
        if (!format.Load)
            continue;
        const std::string extension = format.Exts[0];
        SCOPED_TRACE(format.FormatName);
        const std::filesystem::path sample = DataDir + "/view/image_formats/image." + extension;
        if (!std::filesystem::exists(sample)) {
            EXPECT_TRUE(format.Load == &LoadTIFF || format.Load == &LoadSGI || format.Load == &LoadJP2
                        || format.Load == &LoadEXR)
                << "no sample " << sample;
            continue;
        }
        ++samples;
        std::string bytes(std::filesystem::file_size(sample), '\0');
        std::ifstream(sample, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
        const TImageRun small = DrawScene(scratch.Path, TexturedBoxScene(sample.string()));
        const std::filesystem::path large = scratch.Path / ("large." + extension);
        WriteLargeFile(large, bytes, largeSize);
        ExpectSamePicture(DrawScene(scratch.Path, TexturedBoxScene(large.string())), small);

        // Each face a file of its own.
        std::vector<std::string> smallFaces, largeFaces;
        for (int face = 0; face < 6; ++face) {
            smallFaces.push_back(sample.string());
            largeFaces.push_back((scratch.Path / ("face" + std::to_string(face) + "." + extension)).string());
            WriteLargeFile(largeFaces.back(), bytes, largeSize);
        }
        ExpectSamePicture(DrawScene(scratch.Path, BackgroundScene(largeFaces)),
                          DrawScene(scratch.Path, BackgroundScene(smallFaces)));
        for (const std::string& face : largeFaces)
            std::filesystem::remove(face);

        // Its first bytes, zeros after them: refused (or drawn) as cheaply.
        WriteLargeFile(large, bytes.substr(0, 16), largeSize);
        const TImageRun cut = DrawScene(scratch.Path, TexturedBoxScene(large.string()));
        EXPECT_LT(cut.Peak, small.Peak + 50.0 * 1024 * 1024)
            << cut.Peak / 1048576 << " MB, the small file " << small.Peak / 1048576 << " MB";
        std::filesystem::remove(large);
    }
    EXPECT_GT(samples, 0);
}

// A scene file of every model reader, by the registry, near the size limit:
// a small model of its format with zeros after it. The binary readers read
// their header and the sizes it declares, the text readers end at the first
// NUL byte: the picture is the small file's and the peak memory within
// 50 MB of it (the 3DS and MD3 files were once read whole: 2.4 and 1.8 GB).
TEST(MirscopeScreenshot, ALargeModelFileIsReadAsFarAsItsModelAndDrawnAsTheSmallOne)
{
    TScratchFolder scratch;
    std::map<std::string, std::filesystem::path> samples;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir + "/view/model_formats"))
        samples[URIMimeType(entry.path().string())] = entry.path();
    for (const std::string_view mimeType : ModelReaderMimeTypes()) {
        SCOPED_TRACE(mimeType);
        const auto sample = samples.find(std::string(mimeType));
        ASSERT_NE(sample, samples.end()) << "no sample model of this reader in view/model_formats";
        std::string bytes(std::filesystem::file_size(sample->second), '\0');
        std::ifstream(sample->second, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
        const std::filesystem::path large = scratch.Path / ("large" + sample->second.extension().string());
        WriteLargeFile(large, bytes, std::uintmax_t(1000) << 20);
        const auto draw = [&](const std::filesystem::path& file) {
            const std::string out = (scratch.Path / "out.png").string();
            std::filesystem::remove(out);
            TImageRun run;
            EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", file.string()}, "/dev/null", &run.Peak), 0);
            if (std::filesystem::exists(out))
                run.Picture = LoadRGB(out);
            return run;
        };
        const TImageRun small = draw(sample->second);
        ExpectSamePicture(draw(large), small);
        std::filesystem::remove(large);
    }
}

// A light under a matrix whose last row is not 0 0 0 1 cannot be placed:
// in the classic and XML encodings and in Collada it is a warning and left
// out, and the white box beside it is drawn (the viewer once ended).
TEST(MirscopeScreenshot, ALightUnderAProjectiveMatrixIsAWarningAndTheRestIsDrawn)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "out.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir + "/view/projective_light")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++scenes;
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", entry.path().string()}, errors), 0);
        const std::unique_ptr<TRGBImage> picture = LoadRGB(out);
        const std::array<int, 3> centre = Pixel(*picture, 32, 24);
        EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 200) << centre[0] << " " << centre[1] << " " << centre[2];
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        EXPECT_NE(text.str().find("under a projective transformation is left out"), std::string::npos) << text.str();
    }
    EXPECT_EQ(scenes, 4);
}

// Sound libraries of the right names without their functions (a broken or
// foreign copy first on the library path) once ended the viewer before it
// started: a scene with a sound is drawn, with and without --no-sound.
TEST(MirscopeScreenshot, SoundLibrariesWithoutTheirFunctionsLeaveTheSceneDrawn)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "out.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    const std::string scene = (scratch.Path / "scene.wrl").string();
    std::ofstream(scene) << every_node::FileHeader(every_node::TFileKind::Vrml97) << "Sound { source AudioClip { url \""
                         << DataDir
                         << "/sound/tone_1000_8000.wav\" loop TRUE } }\n"
                            "Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry "
                         << every_node::Square << " }\n";
    const char* path = std::getenv("LD_LIBRARY_PATH");
    const std::string libraries =
        std::string("LD_LIBRARY_PATH=") + FUNCTIONLESS_LIBRARY_DIR + (path ? std::string(":") + path : "");
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--no-sound"}}) {
        SCOPED_TRACE(options.empty() ? "with sound" : options.front());
        std::vector<std::string> arguments{"--screenshot", out, "--size", "64x48", scene};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::filesystem::remove(out);
        ASSERT_EQ(RunMirscope(arguments, errors, nullptr, true, "", {libraries}), 0);
        const std::unique_ptr<TRGBImage> picture = LoadRGB(out);
        const std::array<int, 3> centre = Pixel(*picture, 32, 24);
        EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 200);
    }
}

// The case as a user met it: a texture file that is a pipe left the window
// black and the program waiting until killed.
TEST(MirscopeScreenshot, ATextureThatIsAPipeIsAWarningAndTheBoxIsDrawn)
{
    TScratchFolder scratch;
    mirvale_test::IrregularEntries entries(scratch.Path.string());
    const std::string scene = (scratch.Path / "scene.wrl").string();
    const std::string out = (scratch.Path / "out.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    // The scene names the pipe of the entries beside it.
    std::filesystem::copy_file(DataDir + "/view/texture_pipe.wrl", scene);
    EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", scene}, errors), 0);
    const std::unique_ptr<TRGBImage> picture = LoadRGB(out);
    const std::array<int, 3> centre = Pixel(*picture, 32, 24);
    EXPECT_GT(centre[0], 100) << centre[0] << " " << centre[1] << " " << centre[2];
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_NE(text.str().find("Unable to open file \"" + entries.Pipe() + "\": Not a regular file"), std::string::npos)
        << text.str();
    EXPECT_FALSE(entries.PipeWasOpened());
}

namespace {

// The program ends with 0 or 1 on every seed of the fuzz target.
void ExpectEverySeedEndsWithZeroOrOne(const std::string& target)
{
    TScratchFolder scratch;
    const std::string out = (scratch.Path / "seed.png").string();
    ASSERT_TRUE(std::filesystem::is_directory(DataDir + "/fuzz/" + target));
    for (const auto& seed : std::filesystem::directory_iterator(DataDir + "/fuzz/" + target)) {
        SCOPED_TRACE(seed.path().string());
        const int code = RunMirscope({"--screenshot", out, "--size", "64x48", seed.path().string()});
        EXPECT_TRUE(code == 0 || code == 1) << "exit " << code;
    }
}

}  // namespace

// Among them 50,000 PROTO declarations, each in the body of the one before.
TEST(MirscopeScreenshot, EverySeedOfTheClassicReaderEndsWithZeroOrOne)
{
    ExpectEverySeedEndsWithZeroOrOne("x3d_parser");
}

TEST(MirscopeScreenshot, EverySmallGeometrySceneIsSavedWithExitZero)
{
    TScratchFolder scratch;
    const std::string scene = (scratch.Path / "scene.wrl").string();
    const std::string out = (scratch.Path / "out.png").string();
    for (TX3DNodeClass nodeClass : every_node::GeometryClasses()) {
        SCOPED_TRACE(nodeClass->ClassName);
        const auto sample = every_node::GeometrySamples().find(nodeClass->ClassName);
        const std::optional<every_node::TFileKind> kind = every_node::FileKindOf(nodeClass);
        if (!kind || sample == every_node::GeometrySamples().end()) {
            ADD_FAILURE() << "not in the table of small scenes";
            continue;
        }
        std::ofstream(scene, std::ios::binary) << every_node::GeometryScene(*kind, sample->second.Instance);
        std::filesystem::remove(out);
        const std::string errors = (scratch.Path / "errors.txt").string();
        // The leak check at exit is left out here: on one of these scenes (the VRML 1
        // IndexedTriangleMesh) the leak scanner of the instrumented build crashes
        // reading a dynamic thread-local block whose bounds it got wrong ("Tracer
        // caught signal 11", "DTLS ... at 0x111e-0x1800002220") and ends the program
        // with a fatal error of its own. Memory errors are still caught.
        EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "32x24", scene}, errors, nullptr, false), 0);
        EXPECT_TRUE(std::filesystem::exists(out));
        // A class either draws what it holds or, holding nothing to draw, says nothing.
        for (const std::string& line : LinesOf(errors))
            EXPECT_EQ(line.find("Rendering of node kind"), std::string::npos) << line;
    }
}

TEST(MirscopeScreenshot, ASceneWithProblemsIsSavedAndItsWarningsGoToStandardError)
{
    TScratchFolder scratch;
    const std::string scene = (scratch.Path / "scene.wrl").string();
    const std::string out = (scratch.Path / "out.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    std::ofstream(scene, std::ios::binary)
        << "#VRML V2.0 utf8\n"
           "Shape { geometry ElevationGrid { xDimension 2 zDimension 2 height [0 0 0 0] } }\n"
           "Shape { geometry TriangleFanSet { fanCount [2147483647 2147483647] "
           "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } } }\n";
    EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", scene}, errors), 0);
    EXPECT_TRUE(std::filesystem::exists(out));
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_NE(text.str().find("Too much fans (not enough coordinates) in TriangleFanSet"), std::string::npos)
        << text.str();
}

// An index past the coordinates: no crash in the first frame's trees, the picture is
// saved, and the one wrong index is reported once.
TEST(MirscopeScreenshot, AnIndexPastTheCoordinatesIsReportedOnceAndTheSceneSaved)
{
    for (const char* geometry : {"IndexedTriangleStripSet", "IndexedTriangleFanSet", "IndexedTriangleSet"}) {
        SCOPED_TRACE(geometry);
        TScratchFolder scratch;
        const std::string scene = (scratch.Path / "a.x3dv").string();
        const std::string out = (scratch.Path / "a.png").string();
        const std::string errors = (scratch.Path / "errors.txt").string();
        std::ofstream(scene, std::ios::binary) << "#X3D V3.2 utf8\nPROFILE Full\nShape { geometry " << geometry
                                               << " { index [ 0 1 2 99 ] coord Coordinate { point [ 0 0 0 1 0 0 "
                                                  "0 1 0 ] } } }\n";
        EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", scene}, errors), 0);
        EXPECT_TRUE(std::filesystem::exists(out));
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        const std::string warning = "Wrong vertex index in indexed node " + std::string(geometry)
            + " (not enouch points in Coordinate node defined: index is 99, we have only 3 "
              "vertices)";
        const std::size_t first = text.str().find(warning);
        EXPECT_NE(first, std::string::npos) << text.str();
        EXPECT_EQ(text.str().find(warning, first + 1), std::string::npos) << text.str();
    }
}

namespace {

// Every line a warning of its own, and exactly one of them holding the text
// (none at all when the text is empty).
::testing::AssertionResult OneWarningLine(const std::vector<std::string>& lines, const std::string& text)
{
    std::string all;
    int holding = 0;
    for (const std::string& line : lines) {
        all += line + "\n";
        if (line.rfind("mirscope: Warning: ", 0) != 0)
            return ::testing::AssertionFailure() << "a line that is no warning of its own: " << line;
        if (!text.empty() && line.find(text) != std::string::npos)
            ++holding;
    }
    if (text.empty() ? !lines.empty() : holding != 1)
        return ::testing::AssertionFailure() << holding << " lines with \"" << text << "\" in\n" << all;
    return ::testing::AssertionSuccess();
}

void WriteScene(const std::string& path, const std::string& text, bool compressed)
{
    if (!compressed) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    TGZFileStream gz(new TFileStream(path, TFileMode::fmCreate), true);
    WriteStr(gz, text);
}

}  // namespace

// What the file holds decides the reader, and one unknown prototype, undefined USE or
// unknown field type in an XML file, or an unknown field type in a classic file,
// is a warning: the green box is drawn and the program ends with 0.
TEST(MirscopeScreenshot, TheContentChoosesTheReaderAndOneFaultOfAnXmlFileLeavesTheRestDrawn)
{
    const std::string box = "Shape { appearance Appearance { material Material { diffuseColor 0 1 0 } } "
                            "geometry Box { } }\n";
    const std::string classic = "#X3D V3.2 utf8\nPROFILE Full\n" + box;
    const std::string xmlStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.2\" "
                                 "profile=\"Full\"><Scene>";
    const std::string xmlBox = "<Shape><Appearance><Material diffuseColor=\"0 1 0\"/></Appearance><Box/></Shape>";
    const std::string xmlEnd = "</Scene></X3D>\n";
    const std::string xml = xmlStart + xmlBox + xmlEnd;
    const std::string unknownType = "<field name=\"f\" type=\"SFNoSuchType\" accessType=\"inputOutput\"/>";
    const struct {
        const char* Name;
        std::string Content;
        bool Compressed;
    } cases[] = {
        {"xml.wrl", xml, false},
        {"classic.x3d", classic, false},
        {"xml.wrl.gz", xml, true},
        {"classic.x3d.gz", classic, true},
        {"gzipped_xml.wrl", xml, true},
        {"gzipped_classic.wrl", classic, true},
        {"unknown_prototype.x3d", xmlStart + "<ProtoInstance name=\"Nowhere\"/>" + xmlBox + xmlEnd, false},
        {"undefined_use.x3d", xmlStart + "<Shape USE=\"Nowhere\"/>" + xmlBox + xmlEnd, false},
        {"unknown_field_type_in_proto.x3d",
         xmlStart + "<ProtoDeclare name=\"P\"><ProtoInterface>" + unknownType
             + "</ProtoInterface><ProtoBody><Group/></ProtoBody></ProtoDeclare><ProtoInstance name=\"P\"/>" + xmlBox
             + xmlEnd,
         false},
        {"unknown_field_type_in_externproto.x3d",
         xmlStart + "<ExternProtoDeclare name=\"E\" url='\"urn:web3d:x3d:node:Group\"'>" + unknownType
             + "</ExternProtoDeclare>" + xmlBox + xmlEnd,
         false},
        {"unknown_field_type_in_script.x3d", xmlStart + "<Script>" + unknownType + "</Script>" + xmlBox + xmlEnd,
         false},
        {"unknown_field_type_in_proto.x3dv",
         "#X3D V3.2 utf8\nPROFILE Full\nPROTO P [ inputOutput SFNoSuchType f [ 1 2 ] ] { Group { } }\nP { }\n" + box,
         false},
        {"unknown_field_type_in_script.x3dv",
         "#X3D V3.2 utf8\nPROFILE Full\nScript { inputOutput SFNoSuchType f Group { } url \"redevezudaro:\" }\n" + box,
         false},
        {"unknown_field_type_in_externproto.x3dv",
         "#X3D V3.2 utf8\nPROFILE Full\nEXTERNPROTO E [ inputOutput SFNoSuchType f ] \"urn:web3d:x3d:node:Group\"\n"
             + box,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchFolder scratch;
        const std::string scene = (scratch.Path / c.Name).string();
        const std::string out = (scratch.Path / "out.png").string();
        WriteScene(scene, c.Content, c.Compressed);
        const std::string errors = (scratch.Path / "errors.txt").string();
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", scene}, errors), 0);
        // Compressed text is read as text, whatever bytes the compression holds.
        const bool faultless = std::string_view(c.Name).find("unknown") == std::string_view::npos
            && std::string_view(c.Name).find("undefined") == std::string_view::npos;
        if (faultless) {
            EXPECT_TRUE(OneWarningLine(LinesOf(errors), ""));
        }
        const std::unique_ptr<TRGBImage> picture = LoadRGB(out);
        const std::array<int, 3> centre = Pixel(*picture, 32, 24);
        EXPECT_GT(centre[1], 100) << centre[0] << " " << centre[1] << " " << centre[2];
        EXPECT_LT(centre[0], 80);
    }
}

namespace {

// The picture of the scene at 320 x 240 and what the run wrote to standard error.
struct TShot {
    std::unique_ptr<TRGBImage> Picture;
    std::vector<std::string> Errors;
};

TShot Shoot(const TScratchFolder& scratch, const std::string& scene)
{
    const std::string out = (scratch.Path / "out.png").string(), errors = (scratch.Path / "errors.txt").string();
    std::filesystem::remove(out);
    TShot shot;
    EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "320x240", scene}, errors), 0);
    shot.Errors = LinesOf(errors);
    if (std::filesystem::exists(out))
        shot.Picture = LoadRGB(out);
    return shot;
}

// Shoot of the text written into the scratch folder under the file name.
TShot ShootWritten(const TScratchFolder& scratch, const std::string& file, const std::string& text)
{
    const std::filesystem::path scene = scratch.Path / file;
    std::ofstream(scene, std::ios::binary) << text;
    return Shoot(scratch, scene.string());
}

// The channels of the set stand out by more than 60 over the others (red, green, blue).
bool Tinted(const std::array<int, 3>& pixel, std::array<bool, 3> strong)
{
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (strong[a] && !strong[b] && pixel[a] < pixel[b] + 60)
                return false;
    return true;
}

// Red pixels of the emissive boxes, left and right of the middle.
int RedLeft(const TRGBImage& picture)
{
    int count = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = 0; x < picture.Width() / 2; ++x)
            count += Tinted(Pixel(picture, x, y), {true, false, false});
    return count;
}
int RedRight(const TRGBImage& picture)
{
    int count = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = picture.Width() / 2; x < picture.Width(); ++x)
            count += Tinted(Pixel(picture, x, y), {true, false, false});
    return count;
}

}  // namespace

// Scenes of values at the edge of what they may be, each drawn as its
// comment says; what had to be mended is one warning line.
TEST(MirscopeScreenshot, ScenesAtTheEdgesDrawAsTheirCommentsSay)
{
    const struct {
        const char* File;
        const char* Warning;
        std::function<void(const TRGBImage&)> Check;
    } cases[] = {
        {"light_moved_by_events.wrl", "",
         [](const TRGBImage& picture) {
             // The fronts of the five spheres, left to right.
             const std::uint32_t y = picture.Height() / 2;
             const std::array<int, 3> first = Pixel(picture, 8, y);
             EXPECT_LT(std::max({first[0], first[1], first[2]}) - std::min({first[0], first[1], first[2]}), 20)
                 << "the first sphere, which the moved blue light left, is grey";
             EXPECT_TRUE(Tinted(Pixel(picture, 83, y), {false, false, true})) << "blue where the light went";
             EXPECT_TRUE(Tinted(Pixel(picture, 160, y), {true, false, false})) << "red, the radius widened";
             EXPECT_TRUE(Tinted(Pixel(picture, 237, y), {false, true, false})) << "green, the spot came near";
             EXPECT_TRUE(Tinted(Pixel(picture, 312, y), {true, true, false})) << "yellow, its Transform came near";
         }},
        {"background_face_cannot_load.wrl", "nosuch.png",
         [](const TRGBImage& picture) {
             for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{160u, 120u}, std::pair{319u, 239u}})
                 EXPECT_EQ(Pixel(picture, x, y), (std::array<int, 3>{0, 0, 255})) << "the sky at " << x << " " << y;
         }},
        {"fog_range_infinite.wrl", "Fog.visibilityRange",
         [](const TRGBImage& picture) {
             EXPECT_TRUE(Tinted(Pixel(picture, 160, 120), {true, false, false})) << "the box in its own red";
         }},
        {"script_interface_wrong_word.wrl", "found \"readWrite\"",
         [](const TRGBImage& picture) {
             EXPECT_EQ(RedLeft(picture), 0);
             EXPECT_GT(RedRight(picture), 1000) << "the box the script moved";
         }},
        {"vrml1_lod_without_children.wrl", "LOD node must have at least one child",
         [](const TRGBImage& picture) {
             const std::array<int, 3> middle = Pixel(picture, 160, 120);
             EXPECT_GT(middle[0], 100) << "the Cube after the LOD";
             EXPECT_EQ(middle[0], middle[2]) << "in its grey";
             EXPECT_EQ(Pixel(picture, 0, 0), (std::array<int, 3>{0, 0, 0}));
         }},
        // VRML 1.0 grouping, property and geometry nodes are child nodes: no warning at the
        // top of the file or in a VRML 97 group, and what they hold is drawn.
        {"vrml1_separator.wrl", "",
         [](const TRGBImage& picture) { EXPECT_GT(Pixel(picture, 160, 120)[0], 100) << "the Cube"; }},
        {"vrml1_cube_at_the_top.wrl", "",
         [](const TRGBImage& picture) { EXPECT_GT(Pixel(picture, 160, 120)[0], 100) << "the Cube"; }},
        {"vrml1_separator_in_a_group.wrl", "",
         [](const TRGBImage& picture) {
             EXPECT_TRUE(Tinted(Pixel(picture, 160, 120), {true, false, false})) << "the red box";
         }},
        // Four components: the alpha of the left image is all or nothing, so its clear
        // corners are holes; the right one's halves blend with the sky. Rows count
        // from the bottom.
        {"pixel_texture_alpha.x3dv", "",
         [](const TRGBImage& picture) {
             EXPECT_EQ(Pixel(picture, 45, 160), Pixel(picture, 0, 0)) << "the sky through the hole";
             EXPECT_TRUE(Tinted(Pixel(picture, 45, 80), {true, false, false})) << "the opaque red corner";
             const std::array<int, 3> half = Pixel(picture, 270, 80);
             EXPECT_GT(half[2], 40) << "the sky through the half-clear green corner";
             EXPECT_GT(half[1], half[0] + 40);
         }},
        {"vrml1_texture2_alpha.wrl", "",
         [](const TRGBImage& picture) {
             const std::array<int, 3> hole = Pixel(picture, 96, 184);
             EXPECT_LT(std::max({hole[0], hole[1], hole[2]}), 60) << "the dark inside through the hole";
             EXPECT_TRUE(Tinted(Pixel(picture, 124, 84), {true, false, false})) << "the opaque red corner";
         }},
        // Geometry the renderer has nothing to draw of draws nothing without a word;
        // the Rectangle2D is drawn.
        {"geometry_2d.x3dv", "",
         [](const TRGBImage& picture) {
             EXPECT_GT(Pixel(picture, 243, 120)[0], 200) << "the lit Rectangle2D";
             EXPECT_EQ(Pixel(picture, 77, 120), (std::array<int, 3>{0, 0, 0})) << "the Disk2D draws nothing";
         }},
        {"ordered_group_by_urn.x3dv", "",
         [](const TRGBImage& picture) {
             EXPECT_TRUE(Tinted(Pixel(picture, 160, 120), {true, false, false})) << "the box in the group";
         }},
        {"texture_download_refused.x3dv",
         "Error EDownloadError when loading texture from URL \"http://example.invalid/a.png\": Downloading from "
         "\"http\" is not enabled",
         [](const TRGBImage& picture) { EXPECT_GT(Pixel(picture, 160, 120)[0], 50) << "the box"; }},
        {"script_reads_a_game_shortcut.wrl", "",
         [](const TRGBImage& picture) {
             EXPECT_EQ(RedLeft(picture), 0);
             EXPECT_GT(RedRight(picture), 1000) << "the box the script moved";
         }},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const TShot shot = Shoot(scratch, DataDir + "/view/edges/" + c.File);
        EXPECT_TRUE(OneWarningLine(shot.Errors, c.Warning));
        ASSERT_NE(shot.Picture, nullptr);
        c.Check(*shot.Picture);
    }

    // A field of view of half a turn or more is the widest there is, just below it.
    const auto viewpoint = [&](const std::string& fieldOfView) {
        const std::filesystem::path scene = scratch.Path / ("fov" + fieldOfView + ".wrl");
        std::ofstream(scene) << "#VRML V2.0 utf8\nViewpoint { position 0 0 2 fieldOfView " << fieldOfView
                             << " }\nShape { appearance Appearance { material Material { diffuseColor 0 0 0 "
                                "emissiveColor 1 0 0 } } geometry Box { size 400 400 2 } }\n";
        return Shoot(scratch, scene.string());
    };
    const TShot widest = viewpoint("3.1415925");
    EXPECT_TRUE(OneWarningLine(widest.Errors, ""));
    ASSERT_NE(widest.Picture, nullptr);
    ASSERT_GT(RedLeft(*widest.Picture) + RedRight(*widest.Picture), 0);
    for (const char* fieldOfView : {"3.2", "4", "10"}) {
        SCOPED_TRACE(fieldOfView);
        const TShot shot = viewpoint(fieldOfView);
        EXPECT_TRUE(OneWarningLine(shot.Errors, "Viewpoint.fieldOfView " + std::string(fieldOfView)));
        ASSERT_NE(shot.Picture, nullptr);
        EXPECT_TRUE(CloseTo(*shot.Picture, *widest.Picture));
    }
}

// Textures that the shader code of an Effect samples are ready wherever the
// Effect stands: in the Appearance, among a group's children, in a light.
TEST(MirscopeScreenshot, TexturesOfEveryEffectAreSampledAsTheAppearancesAre)
{
    TScratchFolder scratch;
    const std::string folder = DataDir + "/view/drawing/";
    const TShot inAppearance = Shoot(scratch, folder + "appeffect2.x3dv");
    ASSERT_NE(inAppearance.Picture, nullptr);
    const std::array<int, 3> expected = Pixel(*inAppearance.Picture, 160, 120);
    ASSERT_GT(expected[1], 200) << "the Effect's green texture";

    const TShot inGroup = Shoot(scratch, folder + "grpeffect2.x3dv");
    EXPECT_TRUE(OneWarningLine(inGroup.Errors, ""));
    ASSERT_NE(inGroup.Picture, nullptr);
    EXPECT_EQ(Pixel(*inGroup.Picture, 160, 120), expected);

    // The light's Effect scales its light by 0.3 + 0.7 of the texture's green: all of it.
    const TShot inLight = Shoot(scratch, folder + "lighteffect_ctl2.x3dv");
    EXPECT_TRUE(OneWarningLine(inLight.Errors, ""));
    ASSERT_NE(inLight.Picture, nullptr);
    for (const int channel : Pixel(*inLight.Picture, 160, 120))
        EXPECT_GT(channel, 200) << "the sphere in the full light";
}

// A cube map looked up by generated normals or reflections: the camera-space
// modes follow the camera, the world-space modes stay with the world, and the
// fixed-function and the shader pipelines draw the same. Each scene turns the
// camera with its sphere by the angle: the camera sees the same side of it,
// which faces +Z of the world unturned and +X turned by a quarter.
TEST(MirscopeScreenshot, GeneratedCubeMapCoordinatesOfEachSpaceAndPipeline)
{
    const auto read = [](const std::string& path) {
        std::stringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    };
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // The faces' colours: back (+Z) green, right (+X) yellow.
    const std::array<bool, 3> back{false, true, false}, right{true, true, false};
    TScratchFolder scratch;
    for (const char* worldMode : {"WORLDSPACENORMAL", "WORLDSPACEREFLECTIONVECTOR"}) {
        const std::string world = read(DataDir + "/view/drawing/fcube_" + worldMode + "_0.x3dv");
        std::map<std::string, std::unique_ptr<TRGBImage>> pictures;
        for (const std::string space : {"WORLDSPACE", "CAMERASPACE"})
            for (const std::string angle : {"0", "1.5707963"})
                for (const std::string pipeline : {"", "shading \"PHONG\" "}) {
                    const std::string name = space + angle + pipeline;
                    SCOPED_TRACE(worldMode + (" " + name));
                    const std::filesystem::path scene = scratch.Path / "cube.x3dv";
                    std::ofstream(scene, std::ios::binary)
                        << replaced(replaced(replaced(world, "WORLDSPACE", space), "0 1 0 0", "0 1 0 " + angle),
                                    "Shape { ", "Shape { " + pipeline);
                    TShot shot = Shoot(scratch, scene.string());
                    EXPECT_TRUE(OneWarningLine(shot.Errors, ""));
                    ASSERT_NE(shot.Picture, nullptr);
                    const bool turnedWithTheWorld = space == "WORLDSPACE" && angle != "0";
                    EXPECT_TRUE(Tinted(Pixel(*shot.Picture, 160, 120), turnedWithTheWorld ? right : back));
                    if (!pipeline.empty()) {
                        EXPECT_TRUE(CloseTo(*shot.Picture, *pictures.at(space + angle))) << "as fixed function";
                    } else if (space == "CAMERASPACE") {
                        EXPECT_TRUE(CloseTo(*shot.Picture, *pictures.at("WORLDSPACE0"))) << "as the world unturned";
                    }
                    pictures[name] = std::move(shot.Picture);
                }
    }
}

// A shader shape with more textures than the context has units binds what
// fits, says so, and leaves the shape after it drawn: left the green of its
// second texture, right the blue of its third.
TEST(MirscopeScreenshot, AShaderShapeWithMoreTexturesThanUnitsLeavesTheNextShapeDrawn)
{
    TScratchFolder scratch;
    const TShot shot = Shoot(scratch, DataDir + "/view/drawing/two9.x3dv");
    ASSERT_FALSE(shot.Errors.empty());
    for (const std::string& line : shot.Errors)
        EXPECT_EQ(line,
                  "mirscope: Warning: VRML/X3D: Not enough free texture units to bind all textures for this "
                  "GLSL shader");
    ASSERT_NE(shot.Picture, nullptr);
    EXPECT_EQ(Pixel(*shot.Picture, 100, 120), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Pixel(*shot.Picture, 220, 120), (std::array<int, 3>{0, 0, 255}));
}

// A shader with a geometry stage: the left sphere is drawn by it, in the
// cyan of its fragment stage and raised by its geometry stage above the
// right sphere, which has no geometry stage.
TEST(MirscopeScreenshot, AGeometryShaderCompilesAndMovesItsShape)
{
    TScratchFolder scratch;
    const TShot shot = Shoot(scratch, DataDir + "/view/drawing/geomshader.x3dv");
    for (const std::string& line : shot.Errors)
        EXPECT_EQ(line.find("Geometry shader not compiled"), std::string::npos) << line;
    ASSERT_NE(shot.Picture, nullptr);
    EXPECT_EQ(Pixel(*shot.Picture, 100, 120), (std::array<int, 3>{0, 255, 255}));
    // Rows of the picture count from its bottom.
    const auto blankRowsAbove = [&](std::uint32_t x) {
        std::uint32_t rows = 0;
        while (rows < shot.Picture->Height()
               && Pixel(*shot.Picture, x, shot.Picture->Height() - 1 - rows) == std::array<int, 3>{0, 0, 0})
            ++rows;
        return rows;
    };
    EXPECT_LT(blankRowsAbove(100) + 5, blankRowsAbove(220));
}

namespace {

bool Lit(const std::array<int, 3>& pixel)
{
    return std::max({pixel[0], pixel[1], pixel[2]}) > 40;
}

// The lit pixels outside the rectangles (left, low, right, high, each inclusive;
// rows count from the picture's bottom).
int LitOutside(const TRGBImage& picture, const std::vector<std::array<std::uint32_t, 4>>& inside)
{
    int count = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = 0; x < picture.Width(); ++x)
            if (Lit(Pixel(picture, x, y))
                && std::none_of(inside.begin(), inside.end(), [x, y](const std::array<std::uint32_t, 4>& r) {
                       return x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3];
                   }))
                ++count;
    return count;
}

// The four corners, 8 pixels in, of the cell of 48 pixels from left, bottom:
// between them they hold both triangles of the cell, whichever way it is cut.
std::vector<std::array<int, 3>> CellCorners(const TRGBImage& picture, std::uint32_t left, std::uint32_t bottom)
{
    std::vector<std::array<int, 3>> corners;
    for (const std::uint32_t y : {bottom + 8, bottom + 40})
        for (const std::uint32_t x : {left + 8, left + 40})
            corners.push_back(Pixel(picture, x, y));
    return corners;
}

// The two grids of elevationgrid_per_cell, seen from above: one colour and
// one normal a cell, each for both triangles of its cell.
void ExpectOneColourAndOneNormalACell(const TRGBImage& picture)
{
    const struct {
        std::uint32_t Left, Bottom;
        std::array<bool, 3> Tint;
        const char* Name;
    } coloured[] = {{40, 121, {true, false, false}, "red"},
                    {88, 121, {false, true, false}, "green"},
                    {40, 73, {false, false, true}, "blue"},
                    {88, 73, {true, true, false}, "yellow"}};
    for (const auto& cell : coloured)
        for (const std::array<int, 3>& corner : CellCorners(picture, cell.Left, cell.Bottom))
            EXPECT_TRUE(Tinted(corner, cell.Tint))
                << "the " << cell.Name << " cell: " << ::testing::PrintToString(corner);
    // Right: the left column faces the headlight, the right one is tilted away.
    for (const std::uint32_t bottom : {73u, 121u}) {
        for (const std::array<int, 3>& corner : CellCorners(picture, 184, bottom))
            EXPECT_GT(corner[0], 220) << "facing the light, row at " << bottom;
        for (const std::array<int, 3>& corner : CellCorners(picture, 233, bottom)) {
            EXPECT_GT(corner[0], 100) << "tilted, row at " << bottom;
            EXPECT_LT(corner[0], 200) << "tilted, row at " << bottom;
        }
    }
}

}  // namespace

// Scenes a user opened that were drawn wrong, each drawn as the file says
// and with only the warnings its file deserves.
TEST(MirscopeScreenshot, ScenesOnceDrawnWrongDrawAsTheirFilesSay)
{
    const struct {
        const char* File;
        std::vector<std::string> Warnings;
        std::function<void(const TRGBImage&)> Check;
    } cases[] = {
        {"fan_after_short_fan.x3dv",
         {"Fan count is less than 3 in TriangleFanSet"},
         [](const TRGBImage& picture) {
             // The triangle (0 0, 1 0, 0 1) of the second fan, seen from 0.4 0.4 3.
             EXPECT_TRUE(Lit(Pixel(picture, 150, 109))) << "inside the triangle";
             EXPECT_TRUE(Lit(Pixel(picture, 128, 169))) << "near its top corner";
             EXPECT_FALSE(Lit(Pixel(picture, 200, 159))) << "beyond its long side";
         }},
        {"fanskip.x3dv",
         {"Fan count is less than 3 in TriangleFanSet", "Strip count is less than 3 in TriangleStripSet",
          "Vertex count is less than 2 in LineSet"},
         [](const TRGBImage& picture) {
             // The fan's square, the strip's square and the line, each from its own
             // vertices; nothing reaches to the skipped points up and right.
             EXPECT_TRUE(Lit(Pixel(picture, 112, 143))) << "the fan";
             EXPECT_TRUE(Lit(Pixel(picture, 208, 143))) << "the strip";
             EXPECT_TRUE(Lit(Pixel(picture, 160, 47)) || Lit(Pixel(picture, 160, 48))) << "the line";
             EXPECT_EQ(LitOutside(picture, {{86, 117, 138, 169}, {182, 117, 234, 169}, {84, 44, 236, 51}}), 0);
         }},
        {"colors.x3dv",
         {},
         [](const TRGBImage& picture) {
             // Per face by colorIndex [1 0]: the lower triangle the half-transparent
             // green over black, the upper one red; per vertex each corner its own.
             EXPECT_TRUE(Tinted(Pixel(picture, 232, 143), {true, false, false})) << "the upper face";
             const std::array<int, 3> lower = Pixel(picture, 232, 95);
             EXPECT_GT(lower[1], std::max(lower[0], lower[2]) + 40) << "the lower face";
             EXPECT_TRUE(Tinted(Pixel(picture, 44, 75), {true, false, false})) << "per vertex, by the red corner";
             EXPECT_TRUE(Tinted(Pixel(picture, 132, 163), {false, false, true})) << "by the blue corner";
         }},
        {"radius.x3dv",
         {},
         [](const TRGBImage& picture) {
             // Under the blue light, 1 from the plane and reaching 1.5.
             const std::array<int, 3> below = Pixel(picture, 232, 47);
             EXPECT_GT(below[2], std::max(below[0], below[1]) + 30);
         }},
        // A radius of 500, 250 above a floor 1000 wide: its middle is lit, though no
        // corner of the floor is within the radius; standing there or moved there. Lit per
        // vertex, the floor's middle takes the light of its corners (about 95 of red); left
        // unlit, it has the ambient 10.
        {"floor_under_wide_light.x3dv",
         {},
         [](const TRGBImage& picture) { EXPECT_GT(Pixel(picture, 160, 119)[0], 60); }},
        {"light_moved_over_wide_floor.x3dv",
         {},
         [](const TRGBImage& picture) { EXPECT_GT(Pixel(picture, 160, 119)[0], 60); }},
        {"light_chosen_by_script.x3dv",
         {},
         [](const TRGBImage& picture) {
             EXPECT_TRUE(Tinted(Pixel(picture, 160, 119), {false, true, false}))
                 << "the plane under the light chosen in, not the one chosen out";
         }},
        // One colour (the left grid) or one normal (the right one) a cell once
        // went to each triangle, the second half of the cells past the lists.
        {"elevationgrid_per_cell.wrl", {}, ExpectOneColourAndOneNormalACell},
        {"elevationgrid_per_cell.x3dv", {}, ExpectOneColourAndOneNormalACell},
        // A Phong-shaded square with a Color node beside a box, neither lit: no
        // warning of the generated shader, both drawn over the sky.
        {"phong_colour_without_light.x3dv",
         {},
         [](const TRGBImage& picture) {
             const std::array<int, 3> sky = Pixel(picture, 0, 0);
             EXPECT_NE(Pixel(picture, 60, 120), sky) << "the box";
             EXPECT_NE(Pixel(picture, 232, 120), sky) << "the square";
         }},
        {"palette_bmp_headers.x3dv",
         {"Wrong size of a bitmap header --- should be 40, is 108",
          "Wrong size of a bitmap header --- should be 40, is 124"},
         [](const TRGBImage& picture) {
             // Each square's quarters: red, green below, blue, yellow above.
             const std::array<int, 3> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
             for (const std::uint32_t left : {39u, 232u})
                 for (std::uint32_t quarter = 0; quarter < 4; ++quarter)
                     EXPECT_EQ(Pixel(picture, left + quarter % 2 * 49, quarter < 2 ? 96 : 144), colours[quarter])
                         << "square at " << left << ", quarter " << quarter;
         }},
        // An instance without containerField in a Transform of a body: the green box.
        {"protoinstance_in_protobody.x3d",
         {},
         [](const TRGBImage& picture) {
             EXPECT_TRUE(Tinted(Pixel(picture, 160, 120), {false, true, false})) << "the inner instance's box";
         }},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const TShot shot = Shoot(scratch, DataDir + "/view/drawn/" + c.File);
        EXPECT_EQ(shot.Errors.size(), c.Warnings.size()) << ::testing::PrintToString(shot.Errors);
        for (const std::string& warning : c.Warnings)
            EXPECT_TRUE(OneWarningLine(shot.Errors, warning));
        ASSERT_NE(shot.Picture, nullptr);
        c.Check(*shot.Picture);
    }
}

// An XML prototype instance without containerField goes where the first node
// of its body would go, wherever it stands: at the top, in a node, at the top of
// a body, in a node of a body, in a body of a body. A body of a Shape makes a
// child, a body of a Material the material of an Appearance; each scene draws
// its box green without a warning.
TEST(MirscopeScreenshot, AnXmlInstanceWithoutContainerFieldGoesWhereItsBodyWould)
{
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D profile=\"Immersive\" "
                              "version=\"3.2\"><Scene>"
                              "<ProtoDeclare name=\"Leaf\"><ProtoInterface><field name=\"c\" type=\"SFColor\" "
                              "accessType=\"inputOutput\" value=\"0 1 0\"/></ProtoInterface><ProtoBody><Shape>"
                              "<Appearance><Material diffuseColor=\"0 0 0\"><IS><connect nodeField=\"emissiveColor\" "
                              "protoField=\"c\"/></IS></Material></Appearance><Box/></Shape></ProtoBody></ProtoDeclare>"
                              "<ProtoDeclare name=\"Paint\"><ProtoBody><Material diffuseColor=\"0 0 0\" "
                              "emissiveColor=\"0 1 0\"/></ProtoBody></ProtoDeclare>"
                              "<Viewpoint position=\"0 0 10\"/>";
    // A prototype Outer of the body given, and its instance.
    const auto outer = [](const std::string& body, const std::string& name = "Outer") {
        return "<ProtoDeclare name=\"" + name + "\"><ProtoBody>" + body
            + "</ProtoBody></ProtoDeclare><ProtoInstance name=\"" + name + "\"/>";
    };
    const std::string leaf = "<ProtoInstance name=\"Leaf\"/>";
    const std::string painted = "<Shape><Appearance><ProtoInstance name=\"Paint\"/></Appearance><Box/></Shape>";
    const struct {
        const char* Where;
        std::string Scene;
    } cases[] = {
        {"at the top", leaf},
        {"in a Transform", "<Transform>" + leaf + "</Transform>"},
        {"at the top of a body", outer(leaf)},
        {"in a Transform of a body", outer("<Transform>" + leaf + "</Transform>")},
        {"in a Group of a Transform of a body", outer("<Transform><Group>" + leaf + "</Group></Transform>")},
        {"in a body of a body",
         "<ProtoDeclare name=\"Middle\"><ProtoBody><Group>" + leaf + "</Group></ProtoBody></ProtoDeclare>"
             + outer("<Transform><ProtoInstance name=\"Middle\"/></Transform>")},
        {"as a material at the top", painted},
        {"as a material in a body", outer("<Transform>" + painted + "</Transform>")},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        const TShot shot = ShootWritten(scratch, "a.x3d", start + c.Scene + "</Scene></X3D>\n");
        EXPECT_TRUE(OneWarningLine(shot.Errors, ""));
        ASSERT_NE(shot.Picture, nullptr);
        EXPECT_TRUE(Tinted(Pixel(*shot.Picture, 160, 120), {false, true, false})) << "the green box";
    }
}

// An MD3 file of another identifier or version says which of them is wrong,
// opened as the scene (exit 1, nothing saved) or named by an Inline (a
// warning, and the red box beside it drawn).
TEST(MirscopeScreenshot, AnMd3FileOfAnotherIdentifierOrVersionSaysWhich)
{
    const struct {
        const char* File;
        const char* Message;
    } cases[] = {
        {"md3_ident_idp2.md3", "Identifier of MD3 file must be \"IDP3\""},
        {"md3_version_14.md3", "Only supported version of MD3 file is \"15\""},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string model = DataDir + "/fuzz/md3_model/" + c.File;
        const std::string out = (scratch.Path / "out.png").string(), errors = (scratch.Path / "errors.txt").string();
        std::filesystem::remove(out);
        EXPECT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", model}, errors), 1);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(LinesOf(errors), std::vector<std::string>{std::string("mirscope: ") + c.Message});

        const TShot shot = ShootWritten(scratch, "a.wrl",
                                        "#VRML V2.0 utf8\nInline { url \"" + model
                                            + "\" }\nShape { appearance Appearance { material Material { "
                                              "diffuseColor 0 0 0 emissiveColor 1 0 0 } } geometry Box { } }\n");
        EXPECT_TRUE(OneWarningLine(shot.Errors, c.Message));
        ASSERT_NE(shot.Picture, nullptr);
        EXPECT_TRUE(Tinted(Pixel(*shot.Picture, 160, 120), {true, false, false})) << "the box beside it";
    }
}

namespace {

// A lighting a shape can be drawn under: the nodes before the shapes, and
// whether a light shines on them.
struct TLighting {
    std::string Name, Nodes;
    bool Shines;
};

// No light, the headlight, and each light class of the registry that X3D
// reads, in default form.
std::vector<TLighting> Lightings()
{
    std::vector<TLighting> lightings = {{"no light", "NavigationInfo { headlight FALSE }\n", false},
                                        {"the headlight", "NavigationInfo { headlight TRUE }\n", true}};
    for (TX3DNodeClass light : every_node::RegisteredClasses({&TAbstractLightNode::ClassInfo}))
        if (every_node::FileKindOf(light) == every_node::TFileKind::X3D)
            lightings.push_back({light->TypeName,
                                 "NavigationInfo { headlight FALSE }\n" + std::string(light->TypeName) + " { }\n",
                                 true});
    return lightings;
}

// A colour node of each class of the registry, orange at the square's four
// corners; empty text for a shape without one.
std::vector<std::string> ColourNodes()
{
    std::vector<std::string> nodes = {""};
    for (TX3DNodeClass colour : every_node::RegisteredClasses({&TAbstractColorNode::ClassInfo})) {
        std::unique_ptr<TX3DNode> instance(colour->Create("", ""));
        const bool withAlpha = instance->FindField("color")->X3DType() == "MFColorRGBA";
        std::string values;
        for (int corner = 0; corner < 4; ++corner)
            values += withAlpha ? "1 0.5 0 1, " : "1 0.5 0, ";
        nodes.push_back(std::string(colour->TypeName) + " { color [ " + values + "] }");
    }
    return nodes;
}

}  // namespace

// Every combination of colour source (the material alone, or a colour node
// of each class), lighting (none, the headlight, each light class) and
// shading (each value the shape knows) gets a shader that declares what it
// plugs: no warning, every square drawn over the background and, where it
// is unlit or a light shines on it, in the colour of its colour node. A
// Phong-shaded square with a Color node and no light once warned that its
// own shader lacked "material_light_diffuse".
TEST(MirscopeScreenshot, EveryColourSourceLightingAndShadingDrawsWithoutAWarning)
{
    const std::vector<std::string> colours = ColourNodes();
    const auto shadings = TSFStringShading::KnownValues;
    const std::string materials[] = {"appearance Appearance { material Material { } } ", ""};
    const std::string background = "Background { skyColor [ 0 0 0.3 ] }\n";
    // Rows of colour sources, columns of materials and shadings, 2.5 apart at z -5.
    const auto place = [&](std::size_t row, std::size_t column) {
        return TVector3Single{2.5f * (float(column) - 0.5f * float(std::size(materials) * shadings.size() - 1)),
                              2.5f * (0.5f * float(colours.size() - 1) - float(row)), -5};
    };
    TScratchFolder scratch;
    int scenes = 0;
    for (const TLighting& lighting : Lightings()) {
        SCOPED_TRACE(lighting.Name);
        ++scenes;
        std::string scene =
            "#X3D V3.3 utf8\nPROFILE Full\nViewpoint { position 0 0 10 }\n" + background + lighting.Nodes;
        for (std::size_t row = 0; row < colours.size(); ++row)
            for (std::size_t m = 0; m < std::size(materials); ++m)
                for (std::size_t s = 0; s < shadings.size(); ++s) {
                    const TVector3Single at = place(row, m * shadings.size() + s);
                    scene += "Transform { translation " + VectorToRawStr(at) + " children Shape { shading \""
                        + std::string(shadings[s]) + "\" " + materials[m]
                        + "geometry IndexedFaceSet { coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } "
                          "coordIndex [ 0 1 2 3 -1 ] color "
                        + (colours[row].empty() ? "NULL" : colours[row]) + " } } }\n";
                }
        const TShot shot = ShootWritten(scratch, "combinations.x3dv", scene);
        EXPECT_TRUE(OneWarningLine(shot.Errors, ""));
        ASSERT_NE(shot.Picture, nullptr);
        const std::array<int, 3> sky = Pixel(*shot.Picture, 0, 0);
        // Where the middle of a square is drawn: the field of view of 45 degrees spans 240 pixels.
        const float pixelsPerUnit = 120 / (15 * std::tan(std::numbers::pi_v<float> / 8));
        const auto middle = [&](std::size_t row, std::size_t column) {
            const TVector3Single at = place(row, column);
            return Pixel(*shot.Picture, static_cast<std::uint32_t>(std::lround(160 + at[0] * pixelsPerUnit)),
                         static_cast<std::uint32_t>(std::lround(120 + at[1] * pixelsPerUnit)));
        };
        for (std::size_t row = 0; row < colours.size(); ++row)
            for (std::size_t m = 0; m < std::size(materials); ++m) {
                SCOPED_TRACE(colours[row] + (m == 0 ? " lit" : " unlit"));
                for (std::size_t s = 0; s < shadings.size(); ++s) {
                    const std::array<int, 3> drawn = middle(row, m * shadings.size() + s);
                    EXPECT_GT(std::abs(drawn[0] - sky[0]) + std::abs(drawn[1] - sky[1]) + std::abs(drawn[2] - sky[2]),
                              8)
                        << shadings[s] << " is drawn";
                    // Orange: red over green over blue.
                    if (!colours[row].empty() && (m == 1 || lighting.Shines)) {
                        EXPECT_GT(drawn[0], drawn[1] + 30) << shadings[s] << " in its colour";
                        EXPECT_GT(drawn[1], drawn[2] + 30) << shadings[s] << " in its colour";
                    }
                }
            }
    }
    EXPECT_GT(scenes, 2);
}

// One value that cannot be read, in a prototype's interface or in an
// SFImage, once ended the reading of the classic encoding: each scene of the
// folder is one warning line, and the green box after the fault (for the
// prototypes, coloured by the declaration after it) is drawn.
TEST(MirscopeScreenshot, OneBadValueIsAWarningAndTheRestOfTheFileIsDrawn)
{
    TScratchFolder scratch;
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir + "/view/one_bad_value")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++scenes;
        const TShot shot = Shoot(scratch, entry.path().string());
        EXPECT_TRUE(OneWarningLine(shot.Errors, "VRML/X3D"));
        for (const std::string& line : shot.Errors)
            EXPECT_EQ(line.find("will skip the rest"), std::string::npos) << line;
        ASSERT_NE(shot.Picture, nullptr);
        // A corner of the box's front, outside the sphere that some scenes hold within it.
        EXPECT_TRUE(Tinted(Pixel(*shot.Picture, 183, 143), {false, true, false}));
    }
    EXPECT_EQ(scenes, 14);
}

// A green box five units before the viewpoint beside one box far away: the
// near box is drawn as it is without the far one, however far that is, up to
// the end of the single range on both sides.
TEST(MirscopeScreenshot, AFarShapeLeavesWhatIsNearTheViewpointDrawn)
{
    std::stringstream read;
    read << std::ifstream(DataDir + "/view/edges/far_box_blanks_view.wrl").rdbuf();
    const std::string scene = read.str();
    const std::string farBox = "Transform { translation 0 0 -1e7 children Shape { geometry Box { } } }\n";
    const std::size_t farBoxAt = scene.find(farBox);
    ASSERT_NE(farBoxAt, std::string::npos);
    const auto withFarBoxes = [&](const std::vector<std::string>& translations) {
        std::string boxes;
        for (const std::string& translation : translations)
            boxes += "Transform { translation " + translation + " children Shape { geometry Box { } } }\n";
        return std::string(scene).replace(farBoxAt, farBox.size(), boxes);
    };
    TScratchFolder scratch;
    const auto draw = [&](const std::string& text) {
        const std::filesystem::path file = scratch.Path / "far.wrl";
        std::ofstream(file) << text;
        return Shoot(scratch, file.string());
    };
    const TShot alone = draw(withFarBoxes({}));
    ASSERT_NE(alone.Picture, nullptr);
    int green = 0;
    for (std::uint32_t y = 0; y < alone.Picture->Height(); ++y)
        for (std::uint32_t x = 0; x < alone.Picture->Width(); ++x)
            green += Tinted(Pixel(*alone.Picture, x, y), {false, true, false});
    ASSERT_GT(green, 5000) << "the green box alone";

    const TShot repro = Shoot(scratch, DataDir + "/view/edges/far_box_blanks_view.wrl");
    ASSERT_NE(repro.Picture, nullptr);
    EXPECT_TRUE(CloseTo(*repro.Picture, *alone.Picture)) << "the box at 1e7 of the file itself";
    const std::vector<std::vector<std::string>> farAway = {
        {"0 0 -1e9"}, {"0 0 -1e30"}, {"0 0 -1e38"}, {"1e38 0 0"}, {"0 0 -3e38", "0 0 3e38"}, {"0 -3e38 0", "3e38 0 0"}};
    for (const std::vector<std::string>& translations : farAway) {
        SCOPED_TRACE(translations.front());
        const TShot shot = draw(withFarBoxes(translations));
        EXPECT_TRUE(OneWarningLine(shot.Errors, ""));
        ASSERT_NE(shot.Picture, nullptr);
        EXPECT_TRUE(CloseTo(*shot.Picture, *alone.Picture));
    }
}

// A value outside its range that an event brings is warned and mended as
// the same value given in the file is: one warning line, the same picture.
TEST(MirscopeScreenshot, OutOfRangeValuesByEventsAreWarnedAndMendedAsInTheFile)
{
    const struct {
        const char* Node;
        const char* Field;
        const char* Value;
        const char* Warning;
    } cases[] = {
        {"Viewpoint", "fieldOfView", "4", "Viewpoint.fieldOfView 4 is outside"},
        {"Viewpoint", "fieldOfView", "-1", "Viewpoint.fieldOfView -1 is outside"},
        {"Fog", "visibilityRange", "-1", "Fog.visibilityRange -1 is outside"},
        {"LocalFog", "visibilityRange", "-5", "LocalFog.visibilityRange -5 is outside"},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Node) + "." + c.Field + " " + c.Value);
        const std::string node = c.Node, field = c.Field, value = c.Value;
        const auto scene = [&](const std::string& inFile, const std::string& script) {
            // The node of the case is the first of its kind, the one bound.
            const std::string before =
                node == "Viewpoint" ? "Fog { color 1 1 1 visibilityRange 10 }\n" : "Viewpoint { position 0 0 2 }\n";
            return "#VRML V2.0 utf8\n" + before + "DEF N " + node
                + (node == "Viewpoint" ? " { position 0 0 2 " : " { color 1 1 1 ") + inFile + " }\n" + script
                + "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } "
                  "geometry Box { size 400 400 2 } }\n";
        };
        const TShot inFile = ShootWritten(scratch, "file.wrl", scene(field + " " + value, ""));
        const TShot byEvent =
            ShootWritten(scratch, "event.wrl",
                         scene("",
                               "DEF S Script { eventOut SFFloat v url \"redevezudaro:function initialize(time) v := "
                                   + value + "\" }\nROUTE S.v TO N.set_" + field + "\n"));
        EXPECT_TRUE(OneWarningLine(inFile.Errors, c.Warning));
        EXPECT_TRUE(OneWarningLine(byEvent.Errors, c.Warning));
        ASSERT_NE(inFile.Picture, nullptr);
        ASSERT_NE(byEvent.Picture, nullptr);
        EXPECT_TRUE(CloseTo(*byEvent.Picture, *inFile.Picture));
    }
}

// What a reader passed over without a word now has one warning line each,
// and the rest of the scene is drawn.
TEST(MirscopeScreenshot, FaultsOnceSilentAreOneWarningLineEach)
{
    const auto xml = [](const std::string& inside) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D profile=\"Full\" version=\"3.2\"><Scene>" + inside
            + "<Shape><Appearance><Material diffuseColor=\"0 0 0\" emissiveColor=\"1 0 0\"/></Appearance>"
              "<Box size=\"4 4 4\"/></Shape></Scene></X3D>\n";
    };
    const std::string box = "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0 "
                            "0 } } geometry Box { size 4 4 4 } }\n";
    const struct {
        const char* Why;
        const char* File;
        std::string Scene;
        const char* Warning;
    } cases[] = {
        {"a field without a name", "a.x3d",
         xml("<ProtoDeclare name=\"P\"><ProtoInterface><field name=\"\" type=\"SFFloat\" accessType=\"initializeOnly\" "
             "value=\"1\"/></ProtoInterface><ProtoBody><Group/></ProtoBody></ProtoDeclare>"),
         "Invalid name \"\""},
        {"a field name with a space", "a.x3d",
         xml("<Script><field name=\"a b\" type=\"SFFloat\" accessType=\"initializeOnly\" value=\"1\"/></Script>"),
         "Invalid name \"a b\""},
        {"a value for an inputOnly field", "a.x3d",
         xml("<Script><field name=\"go\" type=\"SFFloat\" accessType=\"inputOnly\" value=\"1\"/></Script>"),
         "inputOnly \"go\" cannot have a value"},
        {"a prototype declaring one name twice", "a.wrl",
         "#VRML V2.0 utf8\nPROTO P [ exposedField SFColor col 1 0 0 field SFFloat col 1 ] { Group { } }\nP { }\n" + box,
         "declares \"col\" more than once"},
        {"a ProgramShader's programs", "a.x3d",
         xml("<Shape><Appearance><ProgramShader><ShaderProgram url='\"a.vp\"' type=\"VERTEX\"/></ProgramShader>"
             "</Appearance><Box size=\"0.1 0.1 0.1\"/></Shape>"),
         "ProgramShader is not supported"},
        {"a shader whose compiler answers in several lines", "a.wrl",
         "#VRML V2.0 utf8\nShape { appearance Appearance { shaders ComposedShader { language \"GLSL\" parts [ "
         "ShaderPart { type \"VERTEX\" url \"data:text/plain,void main(void) { gl_Position = ftransform(); }\" } "
         "ShaderPart { type \"FRAGMENT\" url \"data:text/plain,void main(void) { this is wrong; and this }\" } ] "
         "} } geometry Box { size 0.1 0.1 0.1 } }\n"
             + box,
         "Fragment shader not compiled"},
        {"a PackagedShader's url", "a.x3d",
         xml("<Shape><Appearance><PackagedShader url='\"a.fx\"'/></Appearance><Box size=\"0.1 0.1 0.1\"/></Shape>"),
         "PackagedShader is not supported"},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const TShot shot = ShootWritten(scratch, c.File, c.Scene);
        std::vector<std::string> errors;
        // A Script of no program says so too; that is not this case's warning.
        for (const std::string& line : shot.Errors)
            if (line.find("Script node ignored: no supported protocol found") == std::string::npos)
                errors.push_back(line);
        EXPECT_TRUE(OneWarningLine(errors, c.Warning));
        ASSERT_NE(shot.Picture, nullptr);
        EXPECT_TRUE(Tinted(Pixel(*shot.Picture, 200, 120), {true, false, false})) << "the box after it";
    }
}

// A Script's faulty declarations are each a warning line of their own, in
// either encoding; the Script runs on with the first of each name, whose
// position moves the red box right of the middle.
TEST(MirscopeScreenshot, EachFaultyScriptDeclarationIsAWarningOfItsOwn)
{
    const std::string mover = "redevezudaro:function initialize(time) place := pos";
    const auto classic = [&](const std::string& declarations) {
        return "#VRML V2.0 utf8\nViewpoint { position 0 0 10 }\nDEF S Script {\n" + declarations
            + "\n  eventOut SFVec3f place\n  url \"" + mover
            + "\"\n}\nDEF T Transform { children Shape { appearance Appearance { material Material { diffuseColor 0 "
              "0 0 emissiveColor 1 0 0 } } geometry Box { size 2 2 2 } } }\nROUTE S.place TO T.set_translation\n";
    };
    const auto xml = [&](const std::string& fields) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D profile=\"Full\" version=\"3.2\"><Scene>"
               "<Viewpoint position=\"0 0 10\"/><Script DEF=\"S\" url='\""
            + mover + "\"'>" + fields
            + "<field name=\"place\" type=\"SFVec3f\" accessType=\"outputOnly\"/></Script>"
              "<Transform DEF=\"T\"><Shape><Appearance><Material diffuseColor=\"0 0 0\" emissiveColor=\"1 0 0\"/>"
              "</Appearance><Box size=\"2 2 2\"/></Shape></Transform>"
              "<ROUTE fromNode=\"S\" fromField=\"place\" toNode=\"T\" toField=\"set_translation\"/></Scene></X3D>\n";
    };
    const auto xmlField = [](const std::string& name, const std::string& access, const std::string& value) {
        return "<field name=\"" + name + "\" type=\"SFVec3f\" accessType=\"" + access + "\" value=\"" + value + "\"/>";
    };
    const struct {
        const char* Why;
        const char* File;
        std::string Scene;
        std::vector<std::string> Warnings;
    } cases[] = {
        {"one name declared twice",
         "a.wrl",
         classic("field SFVec3f pos 2.5 0 0\nfield SFVec3f pos -2.5 0 0"),
         {"Node \"Script\" declares \"pos\" more than once"}},
        {"a name of the Script's own and one declared twice",
         "a.wrl",
         classic("field SFVec3f pos 2.5 0 0\nfield MFString url \"x\"\neventIn SFVec3f pos"),
         {"declares \"url\" more than once", "declares \"pos\" more than once"}},
        {"one name declared twice in XML",
         "a.x3d",
         xml(xmlField("pos", "initializeOnly", "2.5 0 0") + xmlField("pos", "inputOutput", "-2.5 0 0")),
         {"Node \"Script\" declares \"pos\" more than once"}},
        {"misspelt access words in a row",
         "a.wrl",
         classic("readWrite SFFloat a 1\nreadWrte SFFloat b 2\nfeild SFVec3f c 1 2 3\nfield SFVec3f pos 2.5 0 0"),
         {"found \"readWrite\"", "found \"readWrte\"", "found \"feild\""}},
        {"a misspelt type then a misspelt access word",
         "a.wrl",
         classic("field SFFlaot a 1\nreadWrte SFFloat b 2\nfield SFVec3f pos 2.5 0 0"),
         {"found \"SFFlaot\"", "found \"readWrte\""}},
    };
    TScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const TShot shot = ShootWritten(scratch, c.File, c.Scene);
        std::string all;
        for (const std::string& line : shot.Errors) {
            all += line + "\n";
            EXPECT_EQ(line.rfind("mirscope: Warning: ", 0), 0u) << line;
        }
        EXPECT_EQ(shot.Errors.size(), c.Warnings.size()) << all;
        for (const std::string& warning : c.Warnings)
            EXPECT_EQ(std::count_if(shot.Errors.begin(), shot.Errors.end(),
                                    [&](const std::string& line) { return line.find(warning) != std::string::npos; }),
                      1)
                << warning << " in\n"
                << all;
        ASSERT_NE(shot.Picture, nullptr);
        EXPECT_EQ(RedLeft(*shot.Picture), 0);
        EXPECT_GT(RedRight(*shot.Picture), 1000) << "the box the first pos moved";
    }
}

// The user's own file name in what a failed save says, and the usage asked for.
TEST(MirscopeScreenshot, AFailedSaveNamesTheUsersFileAndHelpIsTheUsage)
{
    TScratchFolder scratch;
    const std::string wanted = (scratch.Path / "missing_folder" / "view.png").string();
    const std::string errors = (scratch.Path / "errors.txt").string();
    EXPECT_EQ(RunMirscope({"--screenshot", wanted, "--size", "64x48", DataDir + "/view/box.wrl"}, errors), 1);
    const std::vector<std::string> lines = LinesOf(errors);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"" + wanted + "\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find(".tmp"), std::string::npos) << lines[0];

    for (const char* asked : {"--help", "-h"}) {
        SCOPED_TRACE(asked);
        const std::string output = (scratch.Path / "output.txt").string();
        EXPECT_EQ(RunMirscope({asked}, errors, nullptr, true, output), 0);
        const std::vector<std::string> usage = LinesOf(output);
        ASSERT_EQ(usage.size(), 2u);
        EXPECT_EQ(usage[0], "Usage: mirscope [--no-sound] SCENE");
        EXPECT_TRUE(LinesOf(errors).empty());
    }
}

namespace {

// The first frame of the window beside the screenshot of the same file.
class FirstFrame : public viewertest::TViewerWindowTest { };

// Lit pixels of a colour: red, green or white.
int Lit(const TRGBImage& picture, std::uint32_t fromX, std::uint32_t toX, bool red, bool green, bool white)
{
    int count = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = fromX; x < toX; ++x) {
            const std::array<int, 3> p = Pixel(picture, x, y);
            const bool isRed = p[0] > 150 && p[1] < 80 && p[2]<80, isGreen = p[1]> 150 && p[0] < 80
                && p[2]<80, isWhite = p[0]> 150 && p[1] > 150 && p[2] > 150;
            if ((red && isRed) || (green && isGreen) || (white && isWhite))
                ++count;
        }
    return count;
}

// A 2 x 2 x 2 box of one colour at the place.
std::string EmissiveBox(const std::string& colour, const std::string& translation)
{
    return "Transform { translation " + translation
        + " children Shape { appearance Appearance { material "
          "Material { diffuseColor 0 0 0 emissiveColor "
        + colour + " } } geometry Box { size 2 2 2 } } }\n";
}

// Script A's initialize sends to Script B's input, which B routes on to the box's Transform.
std::string StartupScripts(bool senderFirst)
{
    const std::string sender =
        "DEF A Script { eventOut SFVec3f go url \"redevezudaro:function initialize(time) go := vector(2.5, 0, 0)\" }\n";
    const std::string receiver = "DEF B Script { eventIn SFVec3f take eventOut SFVec3f place "
                                 "url \"redevezudaro:function take(value, time) place := value\" }\n";
    return "#VRML V2.0 utf8\nViewpoint { position 0 0 10 }\n"
           "DEF T Transform { children Shape { appearance Appearance { material Material { "
           "diffuseColor 0 0 0 emissiveColor 0 1 0 } } geometry Box { size 2 2 2 } } }\n"
        + (senderFirst ? sender + receiver : receiver + sender)
        + "ROUTE A.go TO B.take\nROUTE B.place TO T.set_translation\n";
}

// A TimeSensor drives an OrientationInterpolator whose key values are all
// zero rotations (as real files have them) into the Viewpoint.
std::string CameraAnimationOfZeroRotations()
{
    return "#VRML V2.0 utf8\nDEF VP Viewpoint { position 0 0 10 }\n" + EmissiveBox("0 1 0", "0 0 0")
        + "DEF Clock TimeSensor { cycleInterval 4 loop TRUE }\n"
          "DEF Turn OrientationInterpolator { key [ 0 1 ] keyValue [ 0 0 0 0 0 0 0 0 ] }\n"
          "ROUTE Clock.fraction_changed TO Turn.set_fraction\nROUTE Turn.value_changed TO VP.set_orientation\n";
}

void GreenBoxInTheMiddle(const TRGBImage& picture)
{
    EXPECT_GT(Pixel(picture, picture.Width() / 2, picture.Height() / 2)[1], 150) << "the green box";
}

void GreenBoxFillsTheMiddle(const TRGBImage& picture)
{
    EXPECT_GT(Pixel(picture, picture.Width() / 2, picture.Height() / 2)[1], 150) << "the green box";
    EXPECT_GT(Lit(picture, 0, picture.Width(), false, true, false),
              static_cast<int>(picture.Width() * picture.Height() / 20));
}

void GreenBoxRightOfTheMiddle(const TRGBImage& picture)
{
    const std::uint32_t w = picture.Width();
    EXPECT_EQ(Lit(picture, 0, w / 2, false, true, false), 0) << "nothing left of the middle";
    EXPECT_GT(Lit(picture, w / 2, w, false, true, false), 100) << "the green box right of it";
}

}  // namespace

TEST_F(FirstFrame, TheScreenshotShowsWhatTheWindowShowsOfAStartedScene)
{
    // The window runs the scripts' language as the program does.
    RegisterCasScriptX3DLanguage();
    const struct {
        const char* Name;
        std::string Scene;
        std::function<void(const TRGBImage&)> Check;
    } cases[] = {
        {"a Y-axis Billboard seen from +X turns its panel to the viewer",
         "#VRML V2.0 utf8\nViewpoint { position 10 0 0 orientation 0 1 0 1.5708 }\n"
         "Billboard { axisOfRotation 0 1 0 children Shape { appearance Appearance { material Material { "
         "diffuseColor 0 0 0 emissiveColor 1 0 0 } } geometry IndexedFaceSet { solid FALSE "
         "coord Coordinate { point [ -2 -2 0, 2 -2 0, 2 2 0, -2 2 0 ] } coordIndex [ 0 1 2 3 -1 ] } } }\n",
         [](const TRGBImage& picture) {
             const std::array<int, 3> centre = Pixel(picture, picture.Width() / 2, picture.Height() / 2);
             EXPECT_GT(centre[0], 150) << "the panel is seen face-on";
             EXPECT_GT(Lit(picture, 0, picture.Width(), true, false, false),
                       static_cast<int>(picture.Width() * picture.Height() / 20));
         }},
        {"a Script's initialize moves the box and turns it green",
         "#VRML V2.0 utf8\nViewpoint { position 0 0 10 }\n"
         "DEF T Transform { children Shape { appearance Appearance { material DEF M Material { "
         "diffuseColor 0 0 0 emissiveColor 1 1 1 } } geometry Box { size 2 2 2 } } }\n"
         "DEF S Script { eventOut SFVec3f place eventOut SFColor colour "
         "url \"redevezudaro:function initialize(time) place := vector(2.5, 0, 0); colour := vector(0, 1, 0)\" }\n"
         "ROUTE S.place TO T.set_translation\nROUTE S.colour TO M.set_emissiveColor\n",
         [](const TRGBImage& picture) {
             const std::uint32_t w = picture.Width();
             EXPECT_EQ(Lit(picture, 0, w, false, false, true), 0) << "no white box";
             EXPECT_EQ(Lit(picture, 0, w / 2, false, true, false), 0) << "nothing left of the middle";
             EXPECT_GT(Lit(picture, w / 2, w, false, true, false), 100) << "the green box right of it";
         }},
        {"a viewpoint turned by an interpolator of zero rotations", CameraAnimationOfZeroRotations(),
         GreenBoxInTheMiddle},
        {"a Script's initialize sends to a Script declared after it, which moves the box", StartupScripts(true),
         GreenBoxRightOfTheMiddle},
        {"the same with the receiving Script declared first", StartupScripts(false), GreenBoxRightOfTheMiddle},
        {"a Script's initialize binds a second Viewpoint, which the first frame shows",
         "#VRML V2.0 utf8\nViewpoint { position 0 0 10 }\nDEF Second Viewpoint { position 100 0 10 }\n"
             + EmissiveBox("1 0 0", "0 0 0") + EmissiveBox("0 1 0", "100 0 0")
             + "DEF S Script { eventOut SFBool bind url \"redevezudaro:function initialize(time) bind := true\" }\n"
               "ROUTE S.bind TO Second.set_bind\n",
         [](const TRGBImage& picture) {
             EXPECT_EQ(Lit(picture, 0, picture.Width(), true, false, false), 0) << "the first viewpoint's red box";
             EXPECT_GT(Pixel(picture, picture.Width() / 2, picture.Height() / 2)[1], 150) << "the green box";
         }},
        {"a box in front of the viewpoint of a world that reaches far away is drawn",
         "#VRML V2.0 utf8\nViewpoint { position 0 0 8 }\n" + EmissiveBox("0 1 0", "0 0 0")
             + EmissiveBox("1 0 0", "1e4 0 0"),
         GreenBoxFillsTheMiddle},
        {"the same beside a box near the end of the single range",
         "#VRML V2.0 utf8\nViewpoint { position 0 0 8 }\n" + EmissiveBox("0 1 0", "0 0 0")
             + EmissiveBox("1 0 0", "0 0 -1e30"),
         GreenBoxFillsTheMiddle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::filesystem::path scene = viewertest::WriteFile(Folder, "scene.wrl", c.Scene);
        Start({scene.string()});
        ASSERT_NE(Main->Browser->MainScene(), nullptr);
        const std::unique_ptr<TRGBImage> window = Main->Browser->SaveScreen();
        Main.reset();
        c.Check(*window);

        const std::string out = (Folder / "screenshot.png").string();
        const std::string size = std::to_string(window->Width()) + "x" + std::to_string(window->Height());
        ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", size, scene.string()}), 0);
        const std::unique_ptr<TRGBImage> screenshot = LoadRGB(out);
        c.Check(*screenshot);
        EXPECT_TRUE(CloseTo(*screenshot, *window));
        std::filesystem::remove(out);
    }
    RegisterScriptLanguage(nullptr);
}

// A Cylinder seen along its axis is a polygon of as many sides as the
// primitives are cut into slices: the screenshot's outline is the window's.
TEST_F(FirstFrame, TheScreenshotCutsPrimitivesAsTheWindowDoes)
{
    const std::filesystem::path scene = viewertest::WriteFile(
        Folder, "cylinder.wrl",
        "#VRML V2.0 utf8\nViewpoint { position 0 10 0 orientation 1 0 0 -1.5708 }\n"
        "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 1 0 } } "
        "geometry Cylinder { radius 3.5 height 1 } }\n");
    Start({scene.string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    const std::unique_ptr<TRGBImage> window = Main->Browser->SaveScreen();
    Main.reset();
    const std::string out = (Folder / "screenshot.png").string();
    const std::string size = std::to_string(window->Width()) + "x" + std::to_string(window->Height());
    ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", size, scene.string()}), 0);
    const std::unique_ptr<TRGBImage> screenshot = LoadRGB(out);
    const int inWindow = Lit(*window, 0, window->Width(), false, true, false);
    // A sixteenth and a thirtieth of a turn per side differ by a fiftieth of the disc.
    ASSERT_GT(inWindow, 5000);
    EXPECT_NEAR(Lit(*screenshot, 0, screenshot->Width(), false, true, false), inWindow, inWindow / 500);
}

// Every shortcut the window knows by name, a script of a screenshot asks
// for with the same answer.
TEST_F(FirstFrame, TheScreenshotsScriptsKnowEveryShortcutOfTheWindow)
{
    RegisterCasScriptX3DLanguage();
    Start({viewertest::WriteFile(Folder, "box.wrl", "#VRML V2.0 utf8\n" + EmissiveBox("0 1 0", "0 0 0")).string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    std::vector<std::pair<std::string, std::string>> known;  // name, answer
    for (std::int32_t i = 0; i < AllInputShortcuts().Count(); ++i)
        if (const TInputShortcut* shortcut = AllInputShortcuts()[i]; !shortcut->Name().empty())
            known.emplace_back(shortcut->Name(), shortcut->Description());
    Main.reset();
    RegisterScriptLanguage(nullptr);
    ASSERT_TRUE(std::any_of(known.begin(), known.end(), [](const auto& k) { return k.first == "move_forward"; }));

    std::string asks;
    for (const auto& [name, answer] : known)
        asks += (asks.empty() ? "" : "; ") + std::string("writeln(shortcut('") + name + "'))";
    const std::filesystem::path scene = viewertest::WriteFile(
        Folder, "asks.wrl",
        "#VRML V2.0 utf8\nScript { url \"redevezudaro:function initialize(time) " + asks + "\" }\n");
    const std::string out = (Folder / "asks.png").string(), errors = (Folder / "errors.txt").string();
    ASSERT_EQ(RunMirscope({"--screenshot", out, "--size", "64x48", scene.string()}, errors), 0);
    const std::vector<std::string> lines = LinesOf(errors);
    ASSERT_EQ(lines.size(), known.size());
    for (std::size_t i = 0; i < known.size(); ++i) {
        SCOPED_TRACE(known[i].first);
        const std::string& line = lines[i];
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), known[i].second.size())), known[i].second) << line;
    }
}

TEST_F(FirstFrame, AViewpointTurnedByZeroRotationsKeepsTheWindowShowingTheScene)
{
    const std::filesystem::path scene = viewertest::WriteFile(Folder, "scene.wrl", CameraAnimationOfZeroRotations());
    Start({scene.string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    // Through most of a cycle, every pass sending a rotation to the viewpoint.
    Step(30);
    EXPECT_TRUE(viewertest::Near(CameraDirection(), {0, 0, -1}, 1e-4f));
    GreenBoxInTheMiddle(*Main->Browser->SaveScreen());
}

TEST(ScreenshotOptions, SizeDefaultsAndParsing)
{
    const struct {
        std::vector<std::string> Arguments;
        bool Valid;
        std::uint32_t Width, Height;
    } cases[] = {
        {{"--screenshot", "a.png", "s.wrl"}, true, 1024, 768},
        {{"--size", "320x240", "--screenshot", "a.png", "s.wrl"}, true, 320, 240},
        {{"--size", "320x", "s.wrl"}, false, 0, 0},
        {{"--size", "-3x4", "s.wrl"}, false, 0, 0},
        {{"--size", "99999x4", "s.wrl"}, false, 0, 0},
        {{"--screenshot"}, false, 0, 0},
        {{"a.wrl", "b.wrl"}, false, 0, 0},
    };
    for (const auto& c : cases) {
        TScreenshotOptions options;
        std::string error;
        EXPECT_EQ(ParseScreenshotOptions(c.Arguments, options, error), c.Valid)
            << ::testing::PrintToString(c.Arguments);
        if (c.Valid) {
            EXPECT_EQ(options.Width, c.Width);
            EXPECT_EQ(options.Height, c.Height);
            EXPECT_EQ(options.SceneUrl, "s.wrl");
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

namespace {

// While it lives, the programs this process starts get a soft stack limit of
// that many bytes, as a shell of the user's may give them.
class TChildStackLimit {
public:
    explicit TChildStackLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_STACK, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_STACK, &lowered);
    }
    ~TChildStackLimit() { setrlimit(RLIMIT_STACK, &m_saved); }
    TChildStackLimit(const TChildStackLimit&) = delete;
    TChildStackLimit& operator=(const TChildStackLimit&) = delete;

private:
    rlimit m_saved{};
};

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

}  // namespace

// Every kind of nesting the readers count, in both encodings: as deep as
// they allow, the scene is read, drawn and freed without a word, also by a
// program started with a small stack (once the classic reader refused nodes
// after 256 levels, and PROTO bodies were not counted at all, 50,000 of them
// ending the program on its stack); one level deeper it is refused with the
// guard's warning, and the green box before it stays drawn.
TEST(MirscopeScreenshot, EveryKindOfNestingIsDrawnToTheLimitAndRefusedBeyondItKeepingWhatCameBefore)
{
    using namespace x3d_nested_scenes;
    for (TX3DNestingKind kind : AllX3DNestingKinds)
        for (TX3DEncoding encoding : {TX3DEncoding::xeClassic, TX3DEncoding::xeXml}) {
            const bool xml = encoding == TX3DEncoding::xeXml;
            SCOPED_TRACE(X3DNodeNestingMessage(kind) + (xml ? " in XML" : " in the classic encoding"));
            TScratchFolder scratch;

            const TShot deepest =
                ShootWritten(scratch, SceneFileName(encoding),
                             NestedScene(kind, encoding, MaxX3DNodeNesting - 3, Box(encoding, "1 0 0")));
            ASSERT_TRUE(deepest.Picture);
            EXPECT_TRUE(deepest.Errors.empty()) << deepest.Errors.front();
            EXPECT_TRUE(Tinted(Pixel(*deepest.Picture, 160, 120), {true, false, false}));
            {
                // The program takes the stack its walks need, whatever it was given.
                const TChildStackLimit small(rlim_t(2) << 20);
                const TShot onSmallStack = Shoot(scratch, (scratch.Path / SceneFileName(encoding)).string());
                ASSERT_TRUE(onSmallStack.Picture) << "on a stack of 2 MiB";
                EXPECT_TRUE(Tinted(Pixel(*onSmallStack.Picture, 160, 120), {true, false, false}));
            }

            const std::string green = xml
                ? "<Transform translation='-3 0 0'>" + Box(encoding, "0 1 0") + "</Transform>"
                : "Transform { translation -3 0 0 children " + Box(encoding, "0 1 0") + " }\n";
            const TShot beyond =
                ShootWritten(scratch, SceneFileName(encoding),
                             NestedScene(kind, encoding, MaxX3DNodeNesting + 1, Box(encoding, "1 0 0"), green));
            ASSERT_TRUE(beyond.Picture);
            EXPECT_EQ(LinesWith(beyond.Errors, X3DNodeNestingMessage(kind)).size(), 1u);
            EXPECT_EQ(LinesWith(beyond.Errors, "deeper than").size(), 1u);
            EXPECT_TRUE(Tinted(Pixel(*beyond.Picture, 73, 120), {false, true, false}));
            EXPECT_EQ(Pixel(*beyond.Picture, 160, 120), (std::array<int, 3>{0, 0, 0}));
        }
}

// 300 nested Transforms, legal and once refused at the 256th: the yellow box
// at their end is drawn where their translations take it.
TEST(MirscopeScreenshot, ThreeHundredNestedTransformsDrawTheBoxAtTheirEnd)
{
    TScratchFolder scratch;
    const TShot shot = Shoot(scratch, DataDir + "/view/deep_transforms_300.wrl");
    ASSERT_TRUE(shot.Picture);
    EXPECT_TRUE(shot.Errors.empty()) << shot.Errors.front();
    EXPECT_TRUE(Tinted(Pixel(*shot.Picture, 247, 120), {true, true, false}));
    EXPECT_EQ(Pixel(*shot.Picture, 160, 120), (std::array<int, 3>{0, 0, 0}));
}

// The seeds of the XML reader, among them 4,100 nested ProtoDeclare
// elements, end as the classic reader's do.
TEST(MirscopeScreenshot, EverySeedOfTheXmlReaderEndsWithZeroOrOne)
{
    ExpectEverySeedEndsWithZeroOrOne("x3d_xml_reader");
}
