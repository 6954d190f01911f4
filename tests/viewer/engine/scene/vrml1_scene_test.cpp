#include "scene_core_test_support.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace scene_test;

namespace {

TX3DRootNode* ReadVrml1(const std::string& body)
{
    std::unique_ptr<TPeekCharStream> stream(
        new TBufferedReadStream(MemoryStreamLoadFromString("#VRML V1.0 ascii\n" + body, true), true, 4096));
    return LoadX3DClassicStream(*stream, "");
}

std::vector<TShape*> ShapesOf(TZidariSceneCore& scene)
{
    std::vector<TShape*> shapes;
    TShapeTreeIterator it(scene.ShapeTree(), false);
    while (it.Advance())
        shapes.push_back(it.Current());
    return shapes;
}

TVector3Single DiffuseOf(TShape& shape, bool refined)
{
    auto* material = dynamic_cast<TMaterialNode_1*>(shape.State(refined)->LastNodes(snMaterial));
    return material ? material->DiffuseColorAt(0) : TVector3Single{-1, -1, -1};
}

}  // namespace

TEST(Vrml1Scene, SeparatorScopesTheMaterialOfItsPrimitiveAndProxiesKeepIt)
{
    TTestScene scene;
    scene.LoadRootNode(ReadVrml1("Group { Separator { Material { diffuseColor 1 0 0 } Cube {} } Sphere {} }"), true);
    std::vector<TShape*> shapes = ShapesOf(scene);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->SourceGeometry()->NodeTypeName(), "Cube");
    EXPECT_EQ(shapes[1]->SourceGeometry()->NodeTypeName(), "Sphere");
    for (bool refined : {false, true}) {
        SCOPED_TRACE(refined);
        // The proxies draw with states of their own that keep the material in force.
        EXPECT_NE(shapes[0]->State(refined), shapes[0]->SourceState());
        EXPECT_TRUE(VectorsPerfectlyEqual(DiffuseOf(*shapes[0], refined), TVector3Single{1, 0, 0}));
        EXPECT_TRUE(VectorsPerfectlyEqual(DiffuseOf(*shapes[1], refined), TVector3Single{0.8f, 0.8f, 0.8f}));
        EXPECT_NE(dynamic_cast<TIndexedFaceSetNode_1*>(shapes[0]->Geometry(refined)), nullptr);
    }
    EXPECT_EQ(scene.SceneTriangleCount(false), 12 + 1140);
    EXPECT_FLOAT_EQ(scene.BoundingBox()[1][0], 1);
}

TEST(Vrml1Scene, PointSetAndIndexedSetsUseTheCoordinatesInForce)
{
    TTestScene scene;
    scene.LoadRootNode(ReadVrml1("Separator {\n"
                                 " Coordinate3 { point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0, 5 0 0 ] }\n"
                                 " PointSet { startIndex 2 numPoints 3 }\n"
                                 " IndexedFaceSet { coordIndex [ 0, 1, 5, -1 ] }\n"
                                 " IndexedLineSet { coordIndex [ 3, 4 ] }\n"
                                 "}"),
                       true);
    std::vector<TShape*> shapes = ShapesOf(scene);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0]->Geometry(false)->Coordinates(*shapes[0]->State(false))->Count(), 3);
    const TBox3D pointsBox = shapes[0]->BoundingBox();
    EXPECT_EQ(pointsBox[0][0], 2.0f);
    EXPECT_EQ(pointsBox[1][0], 4.0f);
    EXPECT_EQ(shapes[1]->TriangleCount(false), 1);
    EXPECT_EQ(shapes[1]->BoundingBox()[1][0], 5.0f);
    EXPECT_EQ(shapes[2]->TriangleCount(false), 0);
    EXPECT_EQ(shapes[2]->BoundingBox()[0][0], 3.0f);
}

TEST(Vrml1Scene, AListWithoutCommasStopsTheReadingWithAWarningNotSilently)
{
    // VRML 1.0 separates the values of a list by commas; without them the
    // reading ends at the second value and the statement is lost, which the
    // user must be told.
    TWarningCatcher warnings;
    TTestScene scene;
    scene.LoadRootNode(ReadVrml1("Separator {\n"
                                 " Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
                                 " IndexedFaceSet { coordIndex [ 0 1 2 3 -1 ] }\n"
                                 "}"),
                       true);
    EXPECT_TRUE(ShapesOf(scene).empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("Error when reading, will skip the rest of VRML/X3D file"), std::string::npos)
        << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("Expected \",\", got integer 1"), std::string::npos) << Warnings()[0];
}
