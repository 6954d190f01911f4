// The head of the scene the plan editor exports (world information and the
// ground) reads into the real node classes without a warning, and writes
// back to text that reads and writes again to the same bytes.
#include "viewer/engine/x3d/nodes/x3d_core_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace x3d_test;

namespace {

const std::string Header =
    "#VRML V2.0 utf8\r\nWorldInfo {\r\n  title \"Mirvale 3D scene\"\r\n  info [\"Author: Mirvale, "
    "https://mirvale.example/\"]\r\n}\r\n";

// The ground as the export writes it, plain and textured.
const std::string PlainGround =
    "Transform {translation 0 -.02 0\r\n children Shape {appearance DEF PL_WRLAPP_0 Appearance {material Material "
    "{diffuseColor 0.5 0.7 0.3 emissiveColor 1 1 1}}\r\n  geometry IndexedFaceSet {\r\n    coord Coordinate {point "
    "[-5.000 0.00 -5.000, -5.000 0.00 15.000, 15.000 0.00 15.000, 15.000 0.00 -5.000, ]}\r\n    coordIndex [0 1 2 "
    "3 -1]\r\n    ccw TRUE solid TRUE convex FALSE}}}\r\n";
const std::string TexturedGround =
    "Transform {translation 0 -.02 0\r\n children Shape {appearance Appearance {material Material {diffuseColor 1 1 "
    "1} texture ImageTexture {url [\"textures/grass.jpg\"]} textureTransform TextureTransform {scale 4 4}}\r\n  "
    "geometry IndexedFaceSet {\r\n    coord Coordinate {point [-5.000 0.00 -5.000, -5.000 0.00 15.000, 15.000 "
    "0.00 15.000, 15.000 0.00 -5.000, ]}\r\n    texCoord TextureCoordinate { point [0.00000 0.00000, 0.00000 "
    "1.00000, 1.00000 1.00000, 1.00000 0.00000, ]}\r\n    coordIndex [0 1 2 3 -1]\r\n    ccw TRUE solid TRUE "
    "convex FALSE}}}\r\n";

std::unique_ptr<TX3DRootNode> Read(const std::string& text)
{
    std::unique_ptr<TPeekCharStream> stream(StreamOver(text));
    return std::unique_ptr<TX3DRootNode>(LoadX3DClassicStream(*stream, "file:///scene/"));
}

std::string Written(TX3DRootNode& root)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, root.ForcedVersion, TX3DEncoding::xeClassic);
    root.SaveToStream(writer);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

}  // namespace

TEST(X3DExportedScene, HeaderAndGroundReadWithoutWarningIntoTheRealClasses)
{
    for (const std::string& ground : {PlainGround, TexturedGround}) {
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> root = Read(Header + ground);
        EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
        ASSERT_EQ(root->FdChildren->Count(), 2);
        auto* info = dynamic_cast<TWorldInfoNode*>(root->FdChildren->GetItem(0));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->FdTitle->Value(), "Mirvale 3D scene");
        auto* transform = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(1));
        ASSERT_NE(transform, nullptr);
        auto* shape = dynamic_cast<TShapeNode*>(transform->FdChildren->GetItem(0));
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(shape->GetMaterial(), nullptr);
        auto* faceSet = dynamic_cast<TIndexedFaceSetNode*>(shape->FdGeometry->Value());
        ASSERT_NE(faceSet, nullptr);
        EXPECT_FALSE(faceSet->Convex());
        EXPECT_TRUE(faceSet->Solid());
        EXPECT_TRUE(faceSet->FdCcw->Value());
        TX3DGraphTraverseState state;
        EXPECT_EQ(faceSet->VerticesCount(state, false, nullptr, nullptr), 4u);
        EXPECT_EQ(faceSet->TrianglesCount(state, false, nullptr, nullptr), 2u);
    }
}

TEST(X3DExportedScene, WritingWhatWasReadIsStable)
{
    for (const std::string& ground : {PlainGround, TexturedGround}) {
        TWarningCapture warnings;
        std::unique_ptr<TX3DRootNode> first = Read(Header + ground);
        const std::string once = Written(*first);
        // The header line is the reader's; the writer gives the body.
        std::unique_ptr<TX3DRootNode> second = Read("#VRML V2.0 utf8\n" + once);
        const std::string twice = Written(*second);
        EXPECT_EQ(once, twice);
        EXPECT_NE(once.find("convex FALSE"), std::string::npos) << once;
        EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    }
}
