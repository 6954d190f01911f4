#include <cmath>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/vrml_scene.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"
#include "tests/foundation/within_seconds.h"
#include "tests/objects/vrml_test_support.h"

namespace {

using mirvale_test::CoreTest;
using mirvale_test::Wide;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t CountOf(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// Prototype name -> its interface as "type name" pairs, from PROTO or EXTERNPROTO
// statements (EXTERNPROTO names by the prototype its URL points to).
using Interfaces = std::map<std::string, std::vector<std::string>>;

Interfaces ReadInterfaces(const std::string& text, bool external)
{
    Interfaces found;
    const std::string keyword = external ? "EXTERNPROTO " : "PROTO ";
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
        if (!external && at >= 6 && text.compare(at - 6, 6, "EXTERN") == 0)
            continue;
        const size_t nameStart = at + keyword.size();
        const size_t open = text.find('[', nameStart);
        std::string name = text.substr(nameStart, open - nameStart - 1);
        int depth = 0;
        size_t close = open;
        for (; close < text.size(); ++close) {
            depth += text[close] == '[' ? 1 : text[close] == ']' ? -1 : 0;
            if (depth == 0)
                break;
        }
        const std::string fields = text.substr(open + 1, close - open - 1);
        std::vector<std::string> list;
        static const std::regex field(R"(field\s+(\w+)\s+(\w+))");
        for (auto it = std::sregex_iterator(fields.begin(), fields.end(), field); it != std::sregex_iterator(); ++it)
            list.push_back((*it)[1].str() + " " + (*it)[2].str());
        if (external) {
            const size_t quote = text.find('"', close);
            if (text.compare(quote + 1, 8, "file:///") != 0
                || text.find("library_cs.wrl#", quote) > text.find('"', quote + 1))
                continue;
            const size_t hash = text.find('#', quote);
            name = text.substr(hash + 1, text.find('"', hash) - hash - 1);
        }
        found[name] = list;
    }
    return found;
}

class SceneExportTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlOptions& options = *CPlOptions::GetInstance();
        options.Opt3DZoom = 100;
        options.Opt3DAvatarHeight = 160;
        options.Opt3DViewRotatedDown = true;
        options.Opt3DWallsTransp = 0;
        core->m_project.SetUnit(kPlUnitCm);
        core->m_project.Width = 400;
        core->m_project.Height = 300;
        core->m_project.Viewpoints.Viewpoints.clear();
        core->m_project.Viewpoints.IncludeStandardViews = false;
    }
    std::string Export(bool expectSuccess = true)
    {
        core->RebuildFloorPlan();
        const std::string path = root / "scene.wrl";
        EXPECT_EQ(core->ExportVrmlScene(Wide(path), Wide("file://" + LibraryFolder() + "library_cs.wrl"), 0, true,
                                        CPlStringW()),
                  expectSuccess);
        return ReadFile(path);
    }
    static std::string LibraryFolder() { return mirvale_test::Narrow(GetProgramFolder()); }
    void StackTwoFloors()
    {
        core->m_project.Floors[0]->RoomWalls.MakeRectangle(400, 300, 10, 250);
        CPlFloor& upper = *core->m_project.AddFloor();
        upper.RoomWalls.MakeRectangle(400, 300, 10, 250);
        upper.FloorThickness = 20;
        core->m_project.Viewpoints.AllFloors = true;
    }
};

TEST_F(SceneExportTest, ScaleFollowsTheUnitAndTheZoom)
{
    struct SRow {
        int unit;
        int zoom;
        double scale;
    };
    for (const SRow& row : {SRow{kPlUnitCm, 100, 0.01}, SRow{kPlUnitInch, 100, 0.0254}, SRow{kPlUnitM, 100, 1.0},
                            SRow{kPlUnitCm, 50, 0.005}, SRow{kPlUnitMm, 100, 0.001}}) {
        core->m_project.SetUnit(row.unit);
        EXPECT_DOUBLE_EQ(ComputeSceneLayout(core->m_project, row.zoom, 160, 0).scale, row.scale) << row.unit;
    }
}

TEST_F(SceneExportTest, UpperFloorsAreLiftedOnTopOfTheFloorsBelow)
{
    StackTwoFloors();
    const std::string text = Export();
    EXPECT_EQ(CountOf(text, "\r\n#next floor\r\nTransform {translation 0 2.700 0 children [\r\n"), 1u);
    EXPECT_EQ(CountOf(text, "#next floor"), 1u);
    // Floor 1 is closed after its last slab, which ends this scene without routes.
    EXPECT_TRUE(text.ends_with("endCap FALSE}\r\n}}\r\n]}\r\n"));

    core->m_project.Viewpoints.AllFloors = false;
    EXPECT_EQ(CountOf(Export(), "#next floor"), 0u);
}

TEST_F(SceneExportTest, FloorWithoutWallsAddsNoHeightToTheStack)
{
    core->m_project.Floors[0]->RoomWalls = CPlRoomWalls();
    core->m_project.AddFloor()->FloorThickness = 20;
    core->m_project.Viewpoints.AllFloors = true;
    const SPlSceneLayout layout = ComputeSceneLayout(core->m_project, 100, 160, 0);
    ASSERT_EQ(layout.base.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.base[1], 0.2);
}

TEST_F(SceneExportTest, ProjectWithoutViewpointsGetsAWalkingStartView)
{
    const std::string text = Export();
    EXPECT_NE(text.find("DEF USER_VIEW1 Viewpoint {description \"Start\" jump FALSE position 2.00 1.60 1.50 "
                        "orientation -1.000 0.000 0.000 0.175 fieldOfView .9}\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("DEF WALK_NAV1 NavigationInfo { headlight FALSE avatarSize [.05, 1.60, .60] type [\"WALK\", "
                        "\"ANY\"]}\r\n"),
              std::string::npos);
    EXPECT_EQ(core->m_project.Viewpoints.Viewpoints.size(), 1u);
}

TEST_F(SceneExportTest, ViewpointOrientationsCombineHeadingAndTilt)
{
    struct SRow {
        double heading;
        double tilt;
        int navigation;
        const char* orientation;
    };
    for (const SRow& row : {SRow{90, -1, 0, "orientation 0.000 1.000 0.000 -1.571"},
                            SRow{90, 10, 0, "orientation -0.087 -0.992 -0.087 1.578"},
                            SRow{0, 0, 1, "orientation 0.000 1.000 0.000 -0.000"}}) {
        CPlViewpoint vp(CPlDPoint(100, 100), row.heading, 0, false, row.navigation == 1, 0, u"View");
        vp.Pitch = row.tilt;
        core->m_project.Viewpoints.Viewpoints = {vp};
        const std::string text =
            SceneViewpointsText(core->m_project, ComputeSceneLayout(core->m_project, 100, 160, 0), true, true);
        EXPECT_NE(text.find(row.orientation), std::string::npos) << text;
    }
}

TEST_F(SceneExportTest, ViewpointNamesAreQuotedSafely)
{
    core->m_project.Viewpoints.Viewpoints = {
        CPlViewpoint(CPlDPoint(100, 100), 0, 0, false, false, 0, u"Hall \"A\" \\ }"),
        CPlViewpoint(CPlDPoint(100, 100), 0, 0, false, false, 1, u"Upstairs"),
        CPlViewpoint(CPlDPoint(100, 100), 0, 0, false, false, 0, u""),
    };
    core->m_project.Viewpoints.IncludeStandardViews = true;
    const std::string text = Export();
    EXPECT_NE(text.find("description \"Hall \\\"A\\\" \\\\ }\""), std::string::npos);
    // A viewpoint of another floor is left out and keeps its number free.
    EXPECT_EQ(CountOf(text, "USER_VIEW2 Viewpoint"), 0u);
    EXPECT_NE(text.find("DEF USER_VIEW3 Viewpoint {description \"Viewpoint 3\""), std::string::npos);
    EXPECT_NE(text.find("DEF MV_VIEW6 Viewpoint {description \"Center View\""), std::string::npos);
}

TEST_F(SceneExportTest, SceneReplacesTheTargetOnlyWhenComplete)
{
    const std::string path = root / "scene.wrl";
    std::ofstream(path) << "old scene";
    const std::string missing = root / "no-such-folder/scene.wrl";
    EXPECT_FALSE(core->ExportVrmlScene(Wide(missing), u"library.wrl", 0, true, CPlStringW()));
    EXPECT_FALSE(std::filesystem::exists(missing));

    EXPECT_TRUE(core->ExportVrmlScene(Wide(path), u"library.wrl", 0, true, CPlStringW()));
    EXPECT_EQ(ReadFile(path).rfind("#VRML V2.0 utf8\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(SceneExportTest, LibraryReferenceIsAWellFormedFileUrl)
{
    const std::string text = Export();
    const std::string folder = LibraryFolder();
    ASSERT_EQ(folder[0], '/');
    EXPECT_NE(text.find("\"file:///" + folder.substr(1) + "library_cs.wrl#TriWall\""), std::string::npos);
    ASSERT_TRUE(core->ExportVrmlScene(Wide(root / "odd.wrl"), Wide("file:///tmp/My \"Library\"/library.wrl"), 0, true,
                                      CPlStringW()));
    EXPECT_NE(ReadFile(root / "odd.wrl").find("\"file:///tmp/My%20%22Library%22/library.wrl#Wall\""),
              std::string::npos);
}

TEST_F(SceneExportTest, WallsCanBeLeftOutOfTheScene)
{
    EXPECT_NE(Export().find("children TriWall {"), std::string::npos);
    CPlOptions::GetInstance()->Opt3DWallsTransp = 1;
    const std::string text = Export();
    EXPECT_EQ(text.find("children TriWall {"), std::string::npos);
    EXPECT_NE(text.find("geometry IndexedFaceSet { coord Coordinate { point [\r\n"), std::string::npos);
}

TEST_F(SceneExportTest, GroundLosesTheBuildingsOutline)
{
    core->m_project.Floors[0]->RoomWalls = CPlRoomWalls();
    std::string text = Export();
    EXPECT_NE(text.find("coordIndex [0 1 2 3 -1]\r\n    ccw TRUE solid TRUE convex FALSE}}}"), std::string::npos);
    core->m_project.Floors[0]->RoomWalls.MakeRectangle(400, 300, 10, 250);
    text = Export();
    EXPECT_EQ(text.find("coordIndex [0 1 2 3 -1]\r\n    ccw TRUE"), std::string::npos);
}

// Every prototype a scene declares is in both shipped library files, with the same
// fields.
TEST_F(SceneExportTest, ShippedLibrariesDefineEveryDeclaredPrototype)
{
    ASSERT_TRUE(core->OpenProject(GetProgramFolder() + u"projects/sample.mvp", true));
    core->m_project.Viewpoints.AllFloors = true;
    const std::string sample = Export();
    CPlFloor& floor = *core->m_project.GetCurrentFloor();
    for (int number = 1; number < kPlVrmlLibraryPrototypes; ++number) {
        int index = 0;
        CPlPart& part = *floor.AddPart(&index, true);
        part = mirvale_test::ScenePart(EPlPartType::Library, 10, 10, 20, 20, 20);
        part.LibObjID = number;
    }
    const std::string scene = Export();
    Interfaces declared = ReadInterfaces(sample, true);
    declared.merge(ReadInterfaces(scene, true));
    EXPECT_GT(declared.size(), 1000u);
    for (const char* file : {"library.wrl", "library_cs.wrl"}) {
        const std::string library = ReadFile(LibraryFolder() + file);
        const Interfaces defined = ReadInterfaces(library, false);
        for (const auto& [name, fields] : declared) {
            const auto found = defined.find(name);
            ASSERT_NE(found, defined.end()) << file << ": " << name;
            EXPECT_EQ(found->second, fields) << file << ": " << name;
        }
    }
}

}  // namespace

namespace {

using mirvale_test::CoreTest;

class SceneViewpointHeightTest : public CoreTest { };

TEST_F(SceneViewpointHeightTest, AutomaticHeightStandsOnTheFirstSolidObjectHit)
{
    const int table = AddObject(EPlPartType::Rectangle, 100, 100, 80, 60);
    Floor().Parts[table].PosZ = 10;
    Floor().Parts[table].ZHeight = 65;
    EXPECT_DOUBLE_EQ(GetObjectTopAt(120.7, 130.2, Floor()), 75.0);
    EXPECT_DOUBLE_EQ(GetObjectTopAt(300, 300, Floor()), 0.0);
    // A door over the table hides it; so does a hollow object.
    const int door = AddObject(EPlPartType::Door, 90, 90, 100, 100);
    Floor().Parts[door].ZHeight = 200;
    Floor().Parts.insert(Floor().Parts.begin(), Floor().Parts[door]);
    Floor().Parts.pop_back();
    Floor().PartCount = static_cast<int>(Floor().Parts.size());
    EXPECT_DOUBLE_EQ(GetObjectTopAt(120, 130, Floor()), 0.0);
}

TEST_F(SceneViewpointHeightTest, APositionBeyondTheIntegerRangeMeetsNoObject)
{
    const int table = AddObject(EPlPartType::Rectangle, 100, 100, 80, 60);
    Floor().Parts[table].ZHeight = 65;
    EXPECT_DOUBLE_EQ(GetObjectTopAt(120, 130, Floor()), 65.0);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {1e70, 130}, {120, 2.27778e70}, {-1e300, 130}, {9.3e18, 130}, {120, -9.3e18}, {NAN, 130}})
        EXPECT_DOUBLE_EQ(GetObjectTopAt(x, y, Floor()), 0.0) << x << " " << y;
}

TEST_F(SceneViewpointHeightTest, NumbersUseAPointUnderAnyLocale)
{
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (german == nullptr)
        GTEST_SKIP() << "no German locale";
    core->m_project.Width = 400;
    core->m_project.Height = 300;
    core->m_project.Viewpoints.Viewpoints.clear();
    const std::string path = root / "scene.wrl";
    const bool written = core->ExportVrmlScene(Wide(path), u"library.wrl", 0, true, CPlStringW());
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(written);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("position 2.00 1.60 1.50"), std::string::npos);
    EXPECT_EQ(text.find("2,00"), std::string::npos);
}

}  // namespace

TEST_F(SceneExportTest, EveryExportedFloorGetsItsWallSidesAssigned)
{
    StackTwoFloors();
    for (int i = 0; i < 2; ++i)
        for (CPlWall& wall : core->m_project.Floors[static_cast<size_t>(i)]->RoomWalls.walls)
            wall.leftAppearance = wall.rightAppearance = -1;
    Export();
    for (int i = 0; i < 2; ++i) {
        const CPlRoomWalls& walls = core->m_project.Floors[static_cast<size_t>(i)]->RoomWalls;
        for (const CPlWall& wall : walls.walls) {
            EXPECT_GE(wall.leftAppearance, 0) << "floor " << i;
            EXPECT_GE(wall.rightAppearance, 0) << "floor " << i;
            EXPECT_LT(wall.leftAppearance, static_cast<int32_t>(walls.appearances.size()));
            EXPECT_LT(wall.rightAppearance, static_cast<int32_t>(walls.appearances.size()));
        }
    }
}

// Every project the scene-export fuzz target keeps (among them projects whose floor
// openings meet the rooms and the walls' outlines in degenerate ways) opens and exports
// in time.
TEST_F(SceneExportTest, EveryKeptFuzzProjectExportsInTime)
{
    const std::filesystem::path seeds = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "fuzz" / "vrml_scene";
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        mirvale_test::WithinSeconds(30, entry.path().string(), [&] {
            core->ResetProject();
            ASSERT_TRUE(core->m_project.Load(Wide(entry.path().string())));
            core->m_project.RelinkWalls();
            EXPECT_EQ(Export().rfind("#VRML V2.0 utf8\r\n", 0), 0u);
        });
    }
}

// The start viewpoint of a room whose size or start the file gives beyond plan numbers
// stands in the room of the default size, and one of a huge room made in the editor is
// written without its height ever reaching an integer.
TEST_F(SceneExportTest, AStartViewpointBeyondPlanNumbersStandsInTheRoom)
{
    const std::filesystem::path seeds = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "fuzz" / "vrml_scene";
    const std::pair<const char*, const char*> kept[] = {
        {"room_height_1e70.mvp", "position 3.00 1.60 1.50"},
        {"start_position_1e70.mvp", "position 3.00 1.60 2.00"},
        {"room_height_71_digits.mvp", "position 3.00 1.60 1.50"},
    };
    for (const auto& [name, position] : kept) {
        core->ResetProject();
        ASSERT_TRUE(core->m_project.Load(Wide((seeds / name).string()))) << name;
        core->m_project.RelinkWalls();
        const std::string scene = Export();
        EXPECT_NE(scene.find(std::string("DEF USER_VIEW1 Viewpoint {description \"Start\" jump FALSE ") + position),
                  std::string::npos)
            << name;
    }
    core->ResetProject();
    core->m_project.Viewpoints.Viewpoints.clear();
    core->m_project.Height = 1e70;
    EXPECT_EQ(Export().rfind("#VRML V2.0 utf8\r\n", 0), 0u);
}

// Wall groups standing apart are cut out of the ground one after the other, each joined
// to the ground's outline by a bridge; a group across an earlier bridge is one the walk
// cannot go round, and the ground stays as it was for it rather than take a ring that
// repeats the bridge until the walk's bound (which the next group would cut and repeat
// again). The ground's ring then holds at most its 4 corners and, per group, the group's
// corners, the group's first corner again and the ground corner the bridge starts from.
TEST_F(SceneExportTest, TheGroundStaysSoundAroundWallGroupsAcrossItsBridges)
{
    CPlRoomWalls& walls = core->m_project.Floors[0]->RoomWalls;
    walls = CPlRoomWalls();
    const double squares[][2] = {{100, 100}, {40, 20}, {20, 10}, {45, 10}, {10, 5}, {42, 16}};
    for (const auto& square : squares) {
        const double x0 = square[0], x1 = square[0] + square[1];
        walls.AppendWall().Set(x0, x0, x1, x0, kPlWallBodyCentred, 1, 250, 250);
        walls.AppendWall().Set(x1, x0, x1, x1, kPlWallBodyCentred, 1, 250, 250);
        walls.AppendWall().Set(x1, x1, x0, x1, kPlWallBodyCentred, 1, 250, 250);
        walls.AppendWall().Set(x0, x1, x0, x0, kPlWallBodyCentred, 1, 250, 250);
    }
    walls.UpdateJoins();
    const std::string text = Export();
    const size_t ground = text.find("Transform {translation 0 -.02 0");
    ASSERT_NE(ground, std::string::npos);
    const size_t from = text.find("coordIndex [", ground) + 12;
    const std::string indices = text.substr(from, text.find("-1]", from) - from);
    EXPECT_LE(CountOf(indices, " "), 4 + std::size(squares) * 6) << indices;
}
