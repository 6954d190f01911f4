#include "viewer/engine/x3d/x3d_load_model.h"

#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The vector turned by an axis-angle rotation.
TVector3Single Rotated(const TVector4Single& rotation, const TVector3Single& v)
{
    if (rotation[3] == 0)
        return v;
    return RotatePointAroundAxisRad(rotation[3], v, Vector3SingleCut(rotation));
}

std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.what();
    }
    return "no exception";
}

}  // namespace

// ---------------------------------------------------------------------------
// Camera vectors

TEST(X3DCameraVectors, OrientationTurnsTheDefaultCameraToTheDirectionAndUp)
{
    struct TRow {
        TVector3Single Direction, Up;
        // Up without its part along the direction, unit length.
        TVector3Single ExpectedUp;
    };
    const float h = std::sqrt(0.5f);
    const TRow rows[] = {
        {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}},   {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},    {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}, {0, 0, -1}}, {{0, 5, 0}, {1, 0, 0}, {1, 0, 0}},    {{1, 1, 0}, {0, 1, 0}, {-h, h, 0}},
        {{0, 0, -3}, {0, 2, 2}, {0, 1, 0}},   {{-1, 0, 0}, {0, -1, 0}, {0, -1, 0}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(VectorToNiceStr(row.Direction) + " " + VectorToNiceStr(row.Up));
        const TVector4Single orientation = OrientationFromDirectionUp(row.Direction, row.Up);
        EXPECT_NEAR(VectorLen(Vector3SingleCut(orientation)), 1, 1e-5f);
        EXPECT_GE(orientation[3], 0);
        EXPECT_LE(orientation[3], Pi + 1e-5f);
        ExpectNear(Rotated(orientation, {0, 0, -1}), Normalized(row.Direction));
        ExpectNear(Rotated(orientation, {0, 1, 0}), row.ExpectedUp);
    }
    // The default camera needs no rotation.
    EXPECT_EQ(OrientationFromDirectionUp({0, 0, -1}, {0, 1, 0})[3], 0);
}

TEST(X3DCameraVectors, OrientationStaysFiniteForDegenerateVectors)
{
    // Up along the direction: some up orthogonal to it is chosen.
    const TVector4Single parallel = OrientationFromDirectionUp({0, 1, 0}, {0, 2, 0});
    for (float c : parallel.Data)
        EXPECT_TRUE(std::isfinite(c));
    ExpectNear(Rotated(parallel, {0, 0, -1}), {0, 1, 0});
    EXPECT_NEAR(VectorDotProduct(Rotated(parallel, {0, 1, 0}), {0, 1, 0}), 0, 1e-5f);

    const TVector4Single none = OrientationFromDirectionUp({0, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(none, TVector4Single{0, 0, 1, 0}));
}

TEST(X3DCameraVectors, CameraForBoxStandsTwiceTheAverageSizeBeforeTheFacingSide)
{
    TBox3D box{{{0, 0, 0}, {2, 4, 6}}};  // average size 4
    TVector3Single position, direction, up, gravityUp;
    CameraViewForBox(box, 2, 1, false, true, position, direction, up, gravityUp);
    ExpectNear(position, {1, 2, 14});
    ExpectNear(direction, {0, 0, -1});
    ExpectNear(up, {0, 1, 0});
    ExpectNear(gravityUp, up);

    CameraViewForBox(box, 0, 2, true, false, position, direction, up, gravityUp);
    ExpectNear(position, {-8, 2, 3});
    ExpectNear(direction, {1, 0, 0});
    ExpectNear(up, {0, 0, -1});
    ExpectNear(gravityUp, {0, 0, -1});

    const TBox3D empty{{{1, 1, 1}, {-1, -1, -1}}};
    ASSERT_TRUE(empty.IsEmpty());
    CameraViewForBox(empty, 1, 2, true, true, position, direction, up, gravityUp);
    ExpectNear(position, {0, 0, 0});
    ExpectNear(direction, {0, 1, 0});
    ExpectNear(up, {0, 0, 1});
}

// ---------------------------------------------------------------------------
// Camera nodes

TEST(X3DMakeCameraNode, GravityAlongPlusYGivesABareViewpointAtThePosition)
{
    const TVector3Single direction{1, 0, 0}, up{0, 1, 0};
    TX3DNode* viewpointNode = nullptr;
    std::unique_ptr<TX3DNode> node(
        MakeCameraNode(1, "file:///models/", {1, 2, 3}, direction, up, {0, 1, 0}, viewpointNode));
    auto* viewpoint = dynamic_cast<TViewpointNode*>(node.get());
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_EQ(viewpointNode, node.get());
    EXPECT_EQ(viewpoint->NodeName, "");
    EXPECT_EQ(viewpoint->BaseUrl, "file:///models/");
    ExpectNear(viewpoint->FdPosition->Value(), {1, 2, 3});
    ExpectNear(Rotated(viewpoint->FdOrientation->Value(), {0, 0, -1}), direction);
    ExpectNear(Rotated(viewpoint->FdOrientation->Value(), {0, 1, 0}), up);

    std::unique_ptr<TX3DNode> camera(MakeCameraNode(0, "", {1, 2, 3}, direction, up, {0, 1, 0}, viewpointNode));
    auto* camera1 = dynamic_cast<TPerspectiveCameraNode_1*>(camera.get());
    ASSERT_NE(camera1, nullptr);
    EXPECT_EQ(viewpointNode, camera.get());
    ExpectNear(camera1->FdPosition->Value(), {1, 2, 3});
    ExpectNear(Rotated(camera1->FdOrientation->Value(), {0, 0, -1}), direction);
}

TEST(X3DMakeCameraNode, GravityStraightDownIsTreatedAsGravityAlongPlusY)
{
    std::unique_ptr<TX3DNode> node(MakeCameraNode(1, "", {0, 0, 5}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}));
    auto* viewpoint = dynamic_cast<TViewpointNode*>(node.get());
    ASSERT_NE(viewpoint, nullptr);
    ExpectNear(viewpoint->FdPosition->Value(), {0, 0, 5});
    EXPECT_NEAR(viewpoint->FdOrientation->Value()[3], 0, 1e-6f);
}

TEST(X3DMakeCameraNode, GravityAlongPlusZGivesATransformTurnedAboutXHoldingTheViewpoint)
{
    // In the Z-up world the camera looks along +Y with up +Z.
    const TVector3Single position{4, 5, 6}, direction{0, 1, 0}, up{0, 0, 1};
    TX3DNode* viewpointNode = nullptr;
    std::unique_ptr<TX3DNode> node(MakeCameraNode(1, "base/", position, direction, up, {0, 0, 1}, viewpointNode));
    auto* transform = dynamic_cast<TTransformNode*>(node.get());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->BaseUrl, "base/");
    ExpectNear(transform->FdTranslation->Value(), position);
    const TVector4Single rotation = transform->FdRotation->Value();
    ExpectNear(Vector3SingleCut(rotation), {1, 0, 0});
    EXPECT_NEAR(rotation[3], Pi / 2, 1e-6f);

    ASSERT_EQ(transform->FdChildren->Count(), 1);
    auto* viewpoint = dynamic_cast<TViewpointNode*>(transform->FdChildren->GetItem(0));
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_EQ(viewpointNode, viewpoint);
    EXPECT_EQ(viewpoint->BaseUrl, "base/");
    ExpectNear(viewpoint->FdPosition->Value(), {0, 0, 0});
    // Inside the transform the camera looks along -Z with up +Y: the default view.
    ExpectNear(Rotated(viewpoint->FdOrientation->Value(), {0, 0, -1}), {0, 0, -1});
    // In the world, through the transform's rotation, the given vectors.
    const TVector4Single orientation = viewpoint->FdOrientation->Value();
    ExpectNear(Rotated(rotation, Rotated(orientation, {0, 0, -1})), direction);
    ExpectNear(Rotated(rotation, Rotated(orientation, {0, 1, 0})), up);
}

TEST(X3DMakeCameraNode, TiltedGravityKeepsTheWorldDirectionAndUp)
{
    const TVector3Single gravityUp{1, 1, 0}, direction{0, 0, -1}, up = Normalized(TVector3Single{1, 1, 0});
    std::unique_ptr<TX3DNode> node(MakeCameraNode(1, "", {0, 0, 0}, direction, up, gravityUp));
    auto* transform = dynamic_cast<TTransformNode*>(node.get());
    ASSERT_NE(transform, nullptr);
    const TVector4Single rotation = transform->FdRotation->Value();
    EXPECT_NEAR(rotation[3], Pi / 4, 1e-6f);
    ExpectNear(Rotated(rotation, {0, 1, 0}), Normalized(gravityUp));
    auto* viewpoint = dynamic_cast<TViewpointNode*>(transform->FdChildren->GetItem(0));
    ASSERT_NE(viewpoint, nullptr);
    const TVector4Single orientation = viewpoint->FdOrientation->Value();
    ExpectNear(Rotated(rotation, Rotated(orientation, {0, 0, -1})), direction);
    ExpectNear(Rotated(rotation, Rotated(orientation, {0, 1, 0})), up);
}

TEST(X3DMakeCameraNode, Vrml1VersionPutsTransformAndCameraInASeparator)
{
    TX3DNode* viewpointNode = nullptr;
    std::unique_ptr<TX3DNode> node(MakeCameraNode(0, "b/", {4, 5, 6}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, viewpointNode));
    auto* separator = dynamic_cast<TSeparatorNode_1*>(node.get());
    ASSERT_NE(separator, nullptr);
    ASSERT_EQ(separator->Vrml1ChildrenCount(), 2);
    auto* transform = dynamic_cast<TTransformNode_1*>(separator->GetVrml1Child(0));
    auto* camera = dynamic_cast<TPerspectiveCameraNode_1*>(separator->GetVrml1Child(1));
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(viewpointNode, camera);
    for (TX3DNode* n : std::initializer_list<TX3DNode*>{separator, transform, camera}) {
        EXPECT_EQ(n->NodeName, "");
        EXPECT_EQ(n->BaseUrl, "b/");
    }
    ExpectNear(transform->FdTranslation->Value(), {4, 5, 6});
    ExpectNear(Vector3SingleCut(transform->FdRotation->Value()), {1, 0, 0});
    EXPECT_NEAR(transform->FdRotation->Value()[3], Pi / 2, 1e-6f);
    ExpectNear(camera->FdPosition->Value(), {0, 0, 0});
    ExpectNear(Rotated(camera->FdOrientation->Value(), {0, 0, -1}), {0, 0, -1});
}

TEST(X3DMakeCameraNode, OtherVersionsAreAnInternalErrorOnBothRoads)
{
    for (const TVector3Single& gravityUp : {TVector3Single{0, 1, 0}, TVector3Single{0, 0, 1}}) {
        SCOPED_TRACE(VectorToNiceStr(gravityUp));
        for (int version : {2, -1}) {
            const std::string text = ErrorText([&] {
                std::unique_ptr<TX3DNode> node(
                    MakeCameraNode(version, "", {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, gravityUp));
            });
            EXPECT_EQ(text.rfind("EInternalError: ", 0), 0u) << text;
            EXPECT_NE(text.find("MakeCameraNode Version incorrect"), std::string::npos) << text;
        }
    }
}

TEST(X3DMakeCameraNode, ForBoxPlacesTheCameraThatSeesTheBox)
{
    const TBox3D box{{{0, 0, 0}, {2, 4, 6}}};
    std::unique_ptr<TX3DNode> node(MakeCameraNodeForBox(1, "", box, 2, 1, false, true));
    auto* viewpoint = dynamic_cast<TViewpointNode*>(node.get());
    ASSERT_NE(viewpoint, nullptr);
    ExpectNear(viewpoint->FdPosition->Value(), {1, 2, 14});
    ExpectNear(Rotated(viewpoint->FdOrientation->Value(), {0, 0, -1}), {0, 0, -1});

    // Up along +Z: gravity too, so the camera stands in a transform.
    node.reset(MakeCameraNodeForBox(0, "", box, 0, 2, true, true));
    auto* separator = dynamic_cast<TSeparatorNode_1*>(node.get());
    ASSERT_NE(separator, nullptr);
    auto* transform = dynamic_cast<TTransformNode_1*>(separator->GetVrml1Child(0));
    ASSERT_NE(transform, nullptr);
    ExpectNear(transform->FdTranslation->Value(), {-8, 2, 3});
}

// ---------------------------------------------------------------------------
// Loading by MIME type

namespace {

class LoadModelTest : public ::testing::Test {
protected:
    std::string WriteFile(const std::string& name, const std::string& text, bool compressed)
    {
        return folder.WriteFile(name, text, compressed);
    }

    static std::string Unrecognized(const std::string& mimeType, const std::string& url)
    {
        return "Exception: Unrecognized file type \"" + mimeType + "\" for 3D model file \"" + url + "\"";
    }

    TWarningCapture warnings;
    TScratchFolder folder;
};

std::string FirstChildName(const TX3DRootNode& root)
{
    if (root.FdChildren->Count() == 0)
        return "(none)";
    return root.FdChildren->GetItem(0)->NodeName;
}

}  // namespace

TEST_F(LoadModelTest, ClassicExtensionsGoToTheClassicReaderPlainOrCompressed)
{
    struct TRow {
        const char* Name;
        const char* Header;
        bool Compressed;
    };
    const TRow rows[] = {
        {"scene.wrl", "#VRML V2.0 utf8", false},
        {"SCENE.WRL", "#VRML V2.0 utf8", false},
        {"scene.wrz", "#VRML V2.0 utf8", true},
        {"scene.wrl.gz", "#VRML V2.0 utf8", true},
        {"scene.x3dv", "#X3D V3.2 utf8\nPROFILE Interchange", false},
        {"scene.x3dvz", "#X3D V3.2 utf8\nPROFILE Interchange", true},
        {"scene.x3dv.gz", "#X3D V3.2 utf8\nPROFILE Interchange", true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string path =
            WriteFile(row.Name, std::string(row.Header) + "\nDEF Loaded Group {}\n", row.Compressed);
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(path, false, false));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(FirstChildName(*root), "Loaded");
        EXPECT_EQ(root->BaseUrl, AbsoluteURI(path));
    }
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
}

// What the file holds decides the reader; the name only where the content leaves it open.
TEST_F(LoadModelTest, TheContentChoosesBetweenClassicAndXmlWhateverTheName)
{
    const std::string classic = "#X3D V3.2 utf8\nPROFILE Interchange\nDEF Loaded Group {}\n";
    const std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.2\" "
                            "profile=\"Interchange\"><Scene><Group DEF=\"Loaded\"/></Scene></X3D>\n";
    struct TRow {
        const char* Name;
        const std::string& Text;
        bool Compressed;
    };
    const TRow rows[] = {
        {"xml.wrl", xml, false},
        {"xml.x3dv", xml, false},
        {"classic.x3d", classic, false},
        {"xml.wrz", xml, true},
        {"xml.wrl.gz", xml, true},
        {"classic.x3dz", classic, true},
        {"classic.x3d.gz", classic, true},
        {"packed_xml.wrl", xml, true},
        {"packed_classic.x3d", classic, true},
        {"plain_classic.wrz", classic, false},
        {"plain_xml.x3dz", xml, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        std::unique_ptr<TX3DRootNode> root(
            LoadModelFromUrl(WriteFile(row.Name, row.Text, row.Compressed), false, false));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(FirstChildName(*root), "Loaded");
    }
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    // Content that tells neither: the reader of the name reports it.
    EXPECT_THROW(LoadModelFromUrl(WriteFile("neither.wrl", "Group {}\n", false), false, false), EX3DLexerError);
    EXPECT_THROW(LoadModelFromUrl(WriteFile("neither.x3d", "Group {}\n", false), false, false), EXMLReadError);
}

TEST_F(LoadModelTest, InventorFilesGoToTheClassicReader)
{
    const std::string path = WriteFile("scene.iv", "#Inventor V1.0 ascii\nDEF Loaded Separator {}\n", false);
    std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(path, false, false));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FirstChildName(*root), "Loaded");
    EXPECT_NE(dynamic_cast<TSeparatorNode_1*>(root->FdChildren->GetItem(0)), nullptr);
}

TEST_F(LoadModelTest, DataUriGoesToTheReaderOfItsDeclaredType)
{
    std::unique_ptr<TX3DRootNode> root(
        LoadModelFromUrl("data:model/vrml;base64,I1ZSTUwgVjIuMCB1dGY4CkRFRiBJbmxpbmUgR3JvdXAge30K", false, false));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FirstChildName(*root), "Inline");

    EXPECT_EQ(ErrorText([] { LoadModelFromUrl("data:model/x3d+binary,abc", false, false); }),
              Unrecognized("model/x3d+binary", "data:model/x3d+binary,..."));
}

TEST_F(LoadModelTest, TypesWithoutAReaderFailOrGiveNullOnRequest)
{
    struct TRow {
        const char* Name;
        const char* MimeType;
    };
    // The binary X3D encoding has no reader; nor has an unknown extension.
    const TRow rows[] = {
        {"model.x3db", "model/x3d+binary"},
        {"model.x3db.gz", "model/x3d+binary"},
        {"notes.unknownext", ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // The file exists: the type decides before anything is read.
        const std::string path = WriteFile(row.Name, "#VRML V2.0 utf8\nGroup {}\n", false);
        EXPECT_EQ(ErrorText([&] { LoadModelFromUrl(path, false, false); }), Unrecognized(row.MimeType, path));
        EXPECT_EQ(LoadModelFromUrl(path, true, true), nullptr);
    }
}

TEST_F(LoadModelTest, ReaderAndDownloadErrorsPropagateUnchanged)
{
    const std::string missing = (folder.Path / "missing.wrl").string();
    const std::string missingError = ErrorText([&] { LoadModelFromUrl(missing, false, true); });
    EXPECT_NE(missingError, "no exception");
    EXPECT_EQ(missingError.find("Unrecognized file type"), std::string::npos) << missingError;

    const std::string bad = WriteFile("bad.wrl", "#VRML V9.0 utf8\nGroup {}\n", false);
    EXPECT_THROW(LoadModelFromUrl(bad, false, true), EX3DLexerError);
}

TEST_F(LoadModelTest, DashReadsStandardInputOnlyWhenAllowed)
{
    const std::string data = std::string(MIRVALE_TEST_DATA_DIR) + "/x3d/load/two_groups.wrl";
    const int file = ::open(data.c_str(), O_RDONLY);
    ASSERT_GE(file, 0) << data;
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(file, STDIN_FILENO), STDIN_FILENO);
    ::close(file);
    std::unique_ptr<TX3DRootNode> root;
    std::string error;
    try {
        root.reset(LoadModelFromUrl("-", true, false));
    } catch (const Exception& e) {
        error = e.what();
    }
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);

    ASSERT_EQ(error, "");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->FdChildren->Count(), 2);
    EXPECT_EQ(root->FdChildren->GetItem(0)->NodeName, "First");
    EXPECT_EQ(root->FdChildren->GetItem(1)->NodeName, "Second");

    // Without the permission "-" is a name like any other, of no known type.
    EXPECT_EQ(ErrorText([] { LoadModelFromUrl("-", false, false); }), Unrecognized("", "-"));
    EXPECT_EQ(LoadModelFromUrl("-", false, true), nullptr);
}

// ---------------------------------------------------------------------------
// Sequences

TEST_F(LoadModelTest, SequenceOfAPlainModelIsOneSceneAtTimeZero)
{
    const std::string path = WriteFile("tree.wrl", "#VRML V2.0 utf8\nDEF Tree Group {}\n", false);
    TX3DNodeList roots(true);
    TSingleList times;
    std::int32_t scenesPerTime = -1;
    float epsilon = -1;
    bool loop = true, backwards = true;
    LoadModelSequence(path, false, roots, times, scenesPerTime, epsilon, loop, backwards);
    ASSERT_EQ(roots.Count(), 1);
    auto* root = dynamic_cast<TX3DRootNode*>(roots.Items(0));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FirstChildName(*root), "Tree");
    ASSERT_EQ(times.Count(), 1);
    EXPECT_EQ(times.First(), 0.0f);
    EXPECT_EQ(scenesPerTime, 1);
    EXPECT_EQ(epsilon, 0.0f);
    EXPECT_FALSE(loop);
    EXPECT_FALSE(backwards);
}

TEST_F(LoadModelTest, SequenceOfAFailingModelLeavesTheListsAlone)
{
    TX3DNodeList roots(true);
    TSingleList times;
    std::int32_t scenesPerTime = 0;
    float epsilon = 0;
    bool loop = false, backwards = false;
    EXPECT_ANY_THROW(LoadModelSequence((folder.Path / "missing.wrl").string(), false, roots, times, scenesPerTime,
                                       epsilon, loop, backwards));
    EXPECT_EQ(roots.Count(), 0);
    EXPECT_EQ(times.Count(), 0);
}
