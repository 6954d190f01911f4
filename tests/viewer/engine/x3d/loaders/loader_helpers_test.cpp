#include "viewer/engine/x3d/loaders/animation_file.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"

#include "loader_test_support.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/x3d_load_model.h"

#include <memory>

using namespace loader_test;
using namespace x3d_test;

TEST(LoaderHelpers, MakeX3DNameKeepsOnlyAsciiLettersAndDigits)
{
    const std::pair<std::string, std::string> rows[] = {
        {"Body 2.b", "Body_2_b"},
        {"caf\xc3\xa9", "caf__"},
        {"", ""},
        {"A-z_9", "A_z_9"},
    };
    for (const auto& [text, name] : rows)
        EXPECT_EQ(MakeX3DName(text), name) << text;
}

TEST(LoaderHelpers, AverageComponentRatioSkipsZeroDivisorsButDividesByThree)
{
    EXPECT_FLOAT_EQ(AverageComponentRatio({0.2f, 0.4f, 0.6f}, {0.4f, 0.8f, 0}), (0.5f + 0.5f) / 3);
    EXPECT_FLOAT_EQ(AverageColorRatio({1, 1, 1, 0}, {2, 4, 4, 1}), (0.5f + 0.25f + 0.25f) / 3);
}

TEST(LoaderHelpers, TextureFoundUnderAnotherCaseOrFolderIsReported)
{
    TScratchFolder folder;
    std::filesystem::create_directories(folder.Path / "textures");
    folder.WriteFile("textures/skin.jpg", "x");
    folder.WriteFile("Stone.PNG", "x");
    std::filesystem::create_directories(folder.Path / "Marble.jpg");
    const std::string model = FilenameToURISafe((folder.Path / "model.obj").string());
    struct TRow {
        const char* Name;
        const char* Result;
        const char* Warning;  // empty: none
    };
    const TRow rows[] = {
        {"Skin.JPG", "textures/skin.jpg",
         "Exact texture URL \"Skin.JPG\" not found, using instead \"textures/skin.jpg\""},
        {"C:\\art\\stone.png", "Stone.PNG",
         "Exact texture URL \"C:\\art\\stone.png\" not found, using instead \"Stone.PNG\""},
        {"Stone.PNG", "Stone.PNG", ""},
        {"nowhere.png", "nowhere.png", ""},
        // A folder of that name is no texture.
        {"marble.JPG", "marble.JPG", ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TWarningCapture warnings;
        EXPECT_EQ(FindTextureFile(model, row.Name), row.Result);
        if (*row.Warning) {
            EXPECT_EQ(warnings.Messages(), std::vector<std::string>{row.Warning});
            EXPECT_EQ(TWarningCapture::Warnings()[0].Category, "Texture");
        } else {
            EXPECT_TRUE(warnings.Messages().empty());
        }
    }
}

TEST(LoaderHelpers, SplitTextLinesTreatsEveryLineEndAlike)
{
    const std::vector<std::string_view> expected{"a", "", "b"};
    for (const char* text : {"a\n\nb", "a\r\n\r\nb\r\n", "a\r\rb\r"})
        EXPECT_EQ(SplitTextLines(text), expected) << text;
}

// ---------------------------------------------------------------------------
// Animation files

namespace {

struct TTanimResult {
    std::vector<std::string> Urls;
    TSingleList Times;
    TTanimSettings Settings;
};

TTanimResult ReadTanim(const std::string& xml)
{
    std::unique_ptr<pugi::xml_document> document = ReadXMLText(xml, "test.tanim");
    TTanimResult result;
    ReadTanimElement(document->document_element(), "file:///anim/walk.tanim", result.Urls, result.Times,
                     result.Settings);
    return result;
}

}  // namespace

TEST(AnimationFile, DefaultsAndResolvedFrames)
{
    const TTanimResult result = ReadTanim("<animation><!-- c --><frame time=\"0\" url=\"a.wrl\"/>text<frame "
                                          "time=\"0.5\" file_name=\"sub/b.obj\"/></animation>");
    EXPECT_EQ(result.Settings.ScenesPerTime, 30);
    EXPECT_FLOAT_EQ(result.Settings.EqualityEpsilon, 0.001f);
    EXPECT_FALSE(result.Settings.TimeLoop);
    EXPECT_FALSE(result.Settings.TimeBackwards);
    EXPECT_EQ(result.Urls, (std::vector<std::string>{"file:///anim/a.wrl", "file:///anim/sub/b.obj"}));
    ASSERT_EQ(result.Times.Count(), 2);
    EXPECT_FLOAT_EQ(result.Times.Items(1), 0.5f);

    const TTanimResult set = ReadTanim(
        "<animation scenes_per_time=\"10\" equality_epsilon=\"0.5\" loop=\"TRUE\" backwards=\"1\" optimization=\"x\">"
        "<frame time=\"1\" url=\"a.wrl\"/></animation>");
    EXPECT_EQ(set.Settings.ScenesPerTime, 10);
    EXPECT_FLOAT_EQ(set.Settings.EqualityEpsilon, 0.5f);
    EXPECT_TRUE(set.Settings.TimeLoop);
    EXPECT_TRUE(set.Settings.TimeBackwards);
}

TEST(AnimationFile, FormatErrors)
{
    struct TRow {
        const char* Xml;
        const char* Error;
    };
    const TRow rows[] = {
        {"<anim/>", "ECheckFailed: Root node of an animation XML file must be <animation>"},
        {"<animation speed=\"2\"/>", "Exception: Unknown attribute of <animation> element: \"speed\""},
        {"<animation><frames/></animation>",
         "ECheckFailed: Each child of <animation> element must be a <frame> element"},
        {"<animation><frame url=\"a\"/></animation>", "Exception: <frame> element must have a \"time\" attribute"},
        {"<animation><frame time=\"1\"/></animation>",
         "Exception: <frame> element must have an \"url\" (or deprecated \"file_name\") attribute"},
        {"<animation><frame time=\"1\" url=\"a\"/><frame time=\"1\" url=\"b\"/></animation>",
         "Exception: Frames within <animation> element must be specified in increasing time order"},
        {"<animation></animation>", "Exception: At least one <frame> is required within <animation> element"},
        {"<animation loop=\"maybe\"><frame time=\"1\" url=\"a\"/></animation>", "EConvertError: "},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Xml);
        const std::string error = ErrorText([&] { ReadTanim(row.Xml); });
        EXPECT_EQ(error.substr(0, std::string(row.Error).size()), row.Error) << error;
    }
}

TEST(AnimationFile, SequenceLoadsEveryFrameOrNone)
{
    TScratchFolder folder;
    folder.WriteFile("a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    folder.WriteFile("b.geo", "3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    const std::string good = folder.WriteFile(
        "good.tanim",
        "<animation loop=\"true\"><frame time=\"0\" url=\"a.obj\"/><frame time=\"2\" url=\"b.geo\"/></animation>");
    TX3DNodeList roots(true);
    TSingleList times;
    std::int32_t scenesPerTime = 0;
    float epsilon = 0;
    bool loop = false, backwards = true;
    LoadModelSequence(good, false, roots, times, scenesPerTime, epsilon, loop, backwards);
    ASSERT_EQ(roots.Count(), 2);
    EXPECT_EQ(Shapes(*dynamic_cast<TX3DRootNode*>(roots[1])).size(), 1u);
    EXPECT_FLOAT_EQ(times.Items(1), 2.0f);
    EXPECT_EQ(scenesPerTime, 30);
    EXPECT_TRUE(loop);
    EXPECT_FALSE(backwards);

    const std::string bad = folder.WriteFile(
        "bad.tanim", "<animation><frame time=\"0\" url=\"a.obj\"/><frame time=\"1\" url=\"missing.obj\"/></animation>");
    TX3DNodeList badRoots(true);
    TSingleList badTimes;
    EXPECT_ANY_THROW(LoadModelSequence(bad, false, badRoots, badTimes, scenesPerTime, epsilon, loop, backwards));
    EXPECT_EQ(badRoots.Count(), 0);
}

TEST(ModelLoading, OtherFormatsReachTheirReaders)
{
    TScratchFolder folder;
    struct TRow {
        const char* Name;
        const char* Content;
        const char* Error;
    };
    const TRow rows[] = {
        {"m.obj", "f\n", "EInvalidOBJFile: "},
        {"m.3ds", "\x01\x02\x03\x04\x05\x06\x07", "EInvalid3dsFile: First chunk id <> CHUNK_MAIN"},
        {"M.MAX", "\x01\x02\x03\x04\x05\x06\x07", "EInvalid3dsFile: First chunk id <> CHUNK_MAIN"},
        {"m.md3", "IDP4", "EInvalidMD3: Identifier of MD3 file must be \"IDP3\""},
        {"m.geo", "3DG1\nmany\n", "EConvertError: "},
        {"m.dae", "<collada/>", "ECheckFailed: Root node of Collada file must be <COLLADA>"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string path = folder.WriteFile(row.Name, row.Content);
        const std::string error =
            ErrorText([&] { std::unique_ptr<TX3DRootNode>(LoadModelFromUrl(path, false, false)); });
        EXPECT_EQ(error.substr(0, std::string(row.Error).size()), row.Error) << error;
    }
}

TEST(ModelLoading, FuzzSeedsOfEveryReaderLoadWhole)
{
    // The seeds start the fuzzers deep inside each reader: they must load
    // without failing (their malformed twins are what the fuzzers damage).
    const std::string seeds = std::string(MIRVALE_TEST_DATA_DIR) + "/fuzz/";
    struct TRow {
        const char* File;
        std::int32_t Children;  // of the root
    };
    const TRow rows[] = {
        {"scene_3ds/box.3ds", 4},  // camera, light, a shape without and one with material
        {"md3_model/torso.md3", 2},  // the surface and the camera
        {"geo_model/quad_3dg1.geo", 1}, {"geo_model/quad_counted.geo", 1},
        {"collada_model/scene.dae", 2},  // the visual scene library and the instanced scene
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.File);
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(seeds + row.File, false, false));
        EXPECT_EQ(root->FdChildren->Count(), row.Children);
    }
    // The OBJ seed holds its material library after a "#mtl" line.
    TScratchFolder folder;
    const std::string text = FileText(seeds + "wavefront_obj/quad.txt");
    const std::size_t split = text.find("\n#mtl\n");
    ASSERT_NE(split, std::string::npos);
    folder.WriteFile("model.mtl", text.substr(split + 6));
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root(
        LoadModelFromUrl(folder.WriteFile("model.obj", text.substr(0, split)), false, false));
    EXPECT_EQ(Shapes(*root).size(), 2u);
    EXPECT_EQ(warnings.CountContaining("Unknown material name"), 0);
}
