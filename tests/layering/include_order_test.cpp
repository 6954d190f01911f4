#include "tests/layering/include_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::CheckIncludes;
using mirvale_test::ReadLayerOrder;
using mirvale_test::ScratchFolder;
using mirvale_test::TLayer;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> Folders(const std::vector<TLayer>& layers)
{
    std::vector<std::string> folders;
    for (const TLayer& layer : layers)
        folders.push_back(layer.Folder);
    return folders;
}

// A small tree of two programs over a shared bottom layer, laid out like ours.
const char* const kFakeCMakeLists = R"(
cmake_minimum_required(VERSION 3.25)
set(OTHER unrelated)
# set(MIRVALE_LAYERS commented out)
set(LEFT_LAYERS
  left left/core   # a layer nested in another
  left/top)
SET(RIGHT_LAYERS right/low right/high)
set(MIRVALE_LAYERS base ${LEFT_LAYERS} ${RIGHT_LAYERS})
foreach(layer IN LISTS MIRVALE_LAYERS)
endforeach()
)";

TEST(LayerOrder, ReadsTheDeclaredListWithTheListsItNames)
{
    const std::vector<TLayer> layers = ReadLayerOrder(kFakeCMakeLists);
    EXPECT_THAT(Folders(layers), ElementsAre("base", "left", "left/core", "left/top", "right/low", "right/high"));
    std::vector<std::string> stacks;
    for (const TLayer& layer : layers)
        stacks.push_back(layer.Stack);
    EXPECT_THAT(stacks, ElementsAre("", "LEFT_LAYERS", "LEFT_LAYERS", "LEFT_LAYERS", "RIGHT_LAYERS", "RIGHT_LAYERS"));
    EXPECT_THAT(ReadLayerOrder("set(SOMETHING_ELSE a b)"), IsEmpty());
}

struct TIncludeCase {
    const char* Includer;
    const char* Include;
    bool Faulty;
};

TEST(IncludeOrder, NamesEachIncludeThatRunsUpOrAcrossAndNoOther)
{
    const TIncludeCase cases[] = {
        {"left/a.cpp", "base/b.h", false},
        {"left/top/c.cpp", "left/a.h", false},
        {"left/top/sub/d.cpp", "left/top/c.h", false},  // a subfolder belongs to its layer
        {"left/core/e.cpp", "left/a.h", false},  // a nested layer stands above its parent
        {"left/f.h", "left/core/e.h", true},
        {"left/g.cpp", "left/top/c.h", true},
        {"base/h.cpp", "left/a.h", true},
        {"right/high/i.cpp", "right/low/j.h", false},
        {"right/low/j.cpp", "right/high/i.h", true},
        {"right/high/k.cpp", "left/a.h", true},  // the two programs include nothing of each other
        {"left/l.cpp", "right/low/j.h", true},
        {"left/m.cpp", "n.h", false},  // found beside the includer
        {"left/o.cpp", "../right/low/j.h", true},
        {"left/p.cpp", "tests/q.h", true},  // test code is no layer
        {"tests/r.cpp", "left/top/c.h", false},  // tests, benchmarks and fuzz targets include anything
        {"bench/s.cpp", "left/top/c.h", false},
        {"fuzz/t.cpp", "left/top/c.h", false},
        {"build/u.cpp", "left/top/c.h", false},
    };
    ScratchFolder root;
    ASSERT_TRUE(root.Ok());
    std::vector<std::string> expected;
    for (const TIncludeCase& c : cases) {
        const std::filesystem::path includer = root / c.Includer;
        std::filesystem::create_directories(includer.parent_path());
        // The include on line 4, after lines that only look like includes.
        root.Write(c.Includer,
                   std::string("// #include \"left/top/c.h\"\n#include <left/top/c.h>\n\n  #  include \"") + c.Include
                       + "\"\n");
        if (c.Faulty)
            expected.push_back(std::string(c.Includer) + ":4");
    }
    for (const char* header : {"base/b.h", "left/a.h", "left/core/e.h", "left/top/c.h", "left/n.h", "right/low/j.h",
                               "right/high/i.h", "tests/q.h"})
        root.Write(header, "");

    const auto check = CheckIncludes(root.Path(), ReadLayerOrder(kFakeCMakeLists));
    std::vector<std::string> found;
    for (const std::string& fault : check.Faults)
        found.push_back(fault.substr(0, fault.find(": ")));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << testing::PrintToString(check.Faults);
}

TEST(IncludeOrder, SaysWhichWayTheIncludeRunsAndFlagsCodeOutsideTheLayers)
{
    ScratchFolder root;
    ASSERT_TRUE(root.Ok());
    for (const char* folder : {"left/core", "right/low", "extra"})
        std::filesystem::create_directories(root / folder);
    root.Write("left/core/e.h", "");
    root.Write("left/a.cpp", "#include \"left/core/e.h\"\n");
    root.Write("right/low/j.cpp", "\n#include \"left/core/e.h\"\n");
    root.Write("extra/v.cpp", "");

    const auto check = CheckIncludes(root.Path(), ReadLayerOrder(kFakeCMakeLists));
    EXPECT_THAT(check.Faults,
                ElementsAre("extra/v.cpp: lies in no layer of MIRVALE_LAYERS",
                            "left/a.cpp:1: #include \"left/core/e.h\" runs up from left to left/core",
                            "right/low/j.cpp:2: #include \"left/core/e.h\" runs across from right/low (RIGHT_LAYERS) "
                            "to left/core (LEFT_LAYERS)"));
}

TEST(IncludeOrder, EveryIncludeOfTheTreeRunsDownwards)
{
    const std::filesystem::path root = MIRVALE_SOURCE_DIR;
    const std::vector<TLayer> layers = ReadLayerOrder(mirvale_test::ReadBytes((root / "CMakeLists.txt").string()));
    ASSERT_FALSE(layers.empty()) << "no MIRVALE_LAYERS in the root CMakeLists.txt";
    const auto check = CheckIncludes(root, layers);
    EXPECT_GT(check.IncludesRead, 1000u);
    EXPECT_THAT(check.Faults, IsEmpty());
}

}  // namespace
