#include "scene_core_test_support.h"

#include "viewer/engine/scene/geometry_generators.h"
#include "viewer/engine/scene/shape.h"

#include "vector_comparison.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace scene_test;

namespace {

// A VRML 1.0 scene and the arrays of one of its shapes.
class TVrml1ArraysFixture {
public:
    explicit TVrml1ArraysFixture(const std::string& body)
    {
        std::unique_ptr<TPeekCharStream> stream(
            new TBufferedReadStream(MemoryStreamLoadFromString("#VRML V1.0 ascii\n" + body, true), true, 4096));
        m_scene.LoadRootNode(LoadX3DClassicStream(*stream, ""), true);
    }

    std::unique_ptr<TGeometryArrays> Build(int n = 0)
    {
        TShapeTreeIterator it(m_scene.ShapeTree(), false);
        for (int i = 0; i <= n; ++i)
            EXPECT_TRUE(it.Advance());
        TShape& shape = *it.Current();
        const TGeneratorClassRef make = GeneratorClassFor(shape.Geometry());
        EXPECT_NE(make, nullptr);
        std::unique_ptr<TArraysGenerator> generator = make(shape, true);
        generator->ShapeOpacity = 1;
        return generator->BuildArrays();
    }

private:
    TTestScene m_scene;
};

// Three triangles side by side, counter-clockwise seen from +Z.
const std::string ThreeTriangles =
    "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 2 0 0, 3 0 0, 2 1 0, 4 0 0, 5 0 0, 4 1 0 ] }\n";
const std::string ThreeColours = "Material { diffuseColor [ 1 0 0, 0 1 0, 0 0 1 ] transparency [ 0, 0.5 ] }\n";
const std::string ThreeFaces = "IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1 ] }\n";

}  // namespace

TEST(Vrml1Arrays, PerFaceBindingGivesEachFaceItsMaterialWithoutIndexedArrays)
{
    TVrml1ArraysFixture fixture("Separator {\n" + ThreeTriangles + ThreeColours + "MaterialBinding { value PER_FACE }\n"
                                + ThreeFaces + "}");
    const auto arrays = fixture.Build();
    ASSERT_TRUE(arrays->HasColors);
    EXPECT_FALSE(arrays->Indexed);
    ASSERT_EQ(arrays->VertexCount(), 9);
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{1, 0, 0, 1}));
    EXPECT_EQ(*arrays->ColorAddress(4), (TVector4Single{0, 1, 0, 0.5f}));
    // The last transparency serves the materials past its list.
    EXPECT_EQ(*arrays->ColorAddress(8), (TVector4Single{0, 0, 1, 0.5f}));
}

TEST(Vrml1Arrays, MaterialIndexBindingsReadOnlyAUsableIndex)
{
    TVrml1ArraysFixture indexed("Separator {\n" + ThreeTriangles + ThreeColours
                                + "MaterialBinding { value PER_FACE_INDEXED }\n"
                                  "IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1 ] "
                                  "materialIndex [ 2, 0 ] }\n}");
    auto arrays = indexed.Build();
    ASSERT_TRUE(arrays->HasColors);
    ASSERT_EQ(arrays->VertexCount(), 9);
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{0, 0, 1, 0.5f}));
    EXPECT_EQ(*arrays->ColorAddress(3), (TVector4Single{1, 0, 0, 1}));
    // A face past the materialIndex keeps its last item.
    EXPECT_EQ(*arrays->ColorAddress(6), (TVector4Single{1, 0, 0, 1}));

    // The default materialIndex (a single -1) names no material: no colour slot.
    TVrml1ArraysFixture unusable("Separator {\n" + ThreeTriangles + ThreeColours
                                 + "MaterialBinding { value PER_VERTEX_INDEXED }\n" + ThreeFaces
                                 + "ShapeHints { creaseAngle 4 }\n" + ThreeFaces + "}");
    arrays = unusable.Build();
    EXPECT_FALSE(arrays->HasColors);
    // Smooth normals per coordinate leave the arrays indexed.
    arrays = unusable.Build(1);
    EXPECT_FALSE(arrays->HasColors);
    EXPECT_TRUE(arrays->Indexed);
}

TEST(Vrml1Arrays, PerVertexBindingFollowsTheCoordinateIndex)
{
    TVrml1ArraysFixture fixture("Separator {\n" + ThreeTriangles + ThreeColours
                                + "MaterialBinding { value PER_VERTEX }\n"
                                  "ShapeHints { creaseAngle 4 }\n"
                                  "IndexedFaceSet { coordIndex [ 2, 1, 0, -1 ] }\n}");
    const auto arrays = fixture.Build();
    ASSERT_TRUE(arrays->HasColors);
    EXPECT_TRUE(arrays->Indexed);
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{1, 0, 0, 1}));
    EXPECT_EQ(*arrays->ColorAddress(1), (TVector4Single{0, 1, 0, 0.5f}));
    EXPECT_EQ(*arrays->ColorAddress(2), (TVector4Single{0, 0, 1, 0.5f}));
}

TEST(Vrml1Arrays, ShapeHintsGiveWindingCullingAndConvexity)
{
    TVrml1ArraysFixture fixture("Separator {\n"
                                "Coordinate3 { point [ 0 4 0, -1 0 0, 0 1 0, 1 0 0 ] }\n"
                                "ShapeHints { vertexOrdering CLOCKWISE shapeType SOLID faceType UNKNOWN_FACE_TYPE }\n"
                                "IndexedFaceSet { coordIndex [ 0, 1, 2, 3, -1 ] }\n"
                                "ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType SOLID }\n"
                                "IndexedFaceSet { coordIndex [ 0, 1, 2, 3, -1 ] }\n}");
    auto arrays = fixture.Build();
    EXPECT_FALSE(arrays->CounterClockwiseFront);
    EXPECT_TRUE(arrays->BackFaceCulling);
    // The concave quad is cut through its reflex corner (0, 1): two triangles.
    EXPECT_EQ(arrays->VertexCount(), 6);
    arrays = fixture.Build(1);
    EXPECT_TRUE(arrays->CounterClockwiseFront);
    EXPECT_FALSE(arrays->BackFaceCulling) << "solid needs a known ordering";
}

TEST(Vrml1Arrays, LinesTakeTheirNormalsByBindingAndPointsTheFirstColour)
{
    TVrml1ArraysFixture fixture("Separator {\n" + ThreeTriangles + ThreeColours
                                + "Normal { vector [ 0 0 1, 0 1 0 ] }\n"
                                  "NormalBinding { value PER_PART }\n"
                                  "IndexedLineSet { coordIndex [ 0, 1, -1, 2, 3 ] }\n"
                                  "PointSet { startIndex 1 numPoints 2 }\n}");
    auto arrays = fixture.Build();
    EXPECT_EQ(arrays->PrimitiveKind, pkLineStrip);
    ASSERT_EQ(arrays->VertexCount(), 4);
    EXPECT_FALSE(arrays->HasFixedColor);
    EXPECT_EQ(*arrays->NormalAddress(0), (TVector3Single{0, 0, 1}));
    EXPECT_EQ(*arrays->NormalAddress(3), (TVector3Single{0, 1, 0}));

    arrays = fixture.Build(1);
    EXPECT_EQ(arrays->PrimitiveKind, pkPoints);
    ASSERT_EQ(arrays->VertexCount(), 2);
    EXPECT_EQ(*arrays->PositionAddress(0), (TVector3Single{1, 0, 0}));
    EXPECT_TRUE(arrays->HasFixedColor);
    EXPECT_EQ(arrays->FixedColor, (TVector4Single{1, 0, 0, 1}));
}

TEST(Vrml1Arrays, PrimitiveProxyArraysCarryTheirPartMaterials)
{
    TVrml1ArraysFixture fixture("Separator {\n" + ThreeColours
                                + "MaterialBinding { value PER_PART }\nCylinder { parts (SIDES | TOP) }\n}");
    const auto arrays = fixture.Build();
    ASSERT_TRUE(arrays->HasColors);
    // Top cap (part 1) first: 30 triangles in green, then the side (part 0,
    // 20 stacks of 30 quads when refined) in red.
    ASSERT_EQ(arrays->VertexCount(), 3 * (30 + 2 * 30 * 20));
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{0, 1, 0, 0.5f}));
    EXPECT_EQ(*arrays->ColorAddress(3 * 30), (TVector4Single{1, 0, 0, 1}));
}

TEST(Vrml1Arrays, EverySetOfAMixedFileBuildsArraysWithinItsVertices)
{
    std::ifstream in(std::string(MIRVALE_TEST_DATA_DIR) + "/fuzz/geometry_arrays/vrml1_sets.wrl", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    body.erase(0, body.find('\n') + 1);
    TWarningCatcher warnings;
    TVrml1ArraysFixture fixture(body);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const auto arrays = fixture.Build(n);
        if (arrays->IndexList)
            for (std::int32_t i = 0; i < arrays->IndexList->Count(); ++i) {
                EXPECT_GE((*arrays->IndexList)[i], 0);
                EXPECT_LT((*arrays->IndexList)[i], arrays->VertexCount());
            }
    }
    // The line naming coordinate 9 of 6 warns about it.
    bool wrongIndexWarned = false;
    for (const std::string& w : Warnings())
        wrongIndexWarned = wrongIndexWarned || w.find("index is 9") != std::string::npos;
    EXPECT_TRUE(wrongIndexWarned);
}

namespace {

// Two strips: a unit square (two triangles facing +Z) and one triangle.
const std::string TwoStrips = "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0, 2 0 0, 3 0 0, 2 1 0 ] }\n";
const std::string TwoStripsMesh = "IndexedTriangleMesh { coordIndex [ 0, 1, 2, 3, -1, 4, 5, 6 ] }\n";

}  // namespace

TEST(Vrml1Arrays, TriangleMeshTakesItsMaterialsByTheBindingInForce)
{
    TVrml1ArraysFixture fixture("Separator {\n" + TwoStrips + ThreeColours + "MaterialBinding { value PER_FACE }\n"
                                + TwoStripsMesh + "MaterialBinding { value PER_VERTEX }\n"
                                + "IndexedTriangleMesh { coordIndex [ 2, 1, 0 ] }\n"
                                  "MaterialBinding { value PER_FACE_INDEXED }\n"
                                  "IndexedTriangleMesh { coordIndex [ 0, 1, 2, 3, -1, 4, 5, 6 ] "
                                  "materialIndex [ 2, 0 ] }\n}");
    // Each strip is one face.
    auto arrays = fixture.Build();
    EXPECT_EQ(arrays->PrimitiveKind, pkTriangleStrip);
    ASSERT_TRUE(arrays->HasColors);
    EXPECT_FALSE(arrays->Indexed);
    ASSERT_EQ(arrays->VertexCount(), 7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*arrays->ColorAddress(i), (TVector4Single{1, 0, 0, 1})) << i;
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(*arrays->ColorAddress(i), (TVector4Single{0, 1, 0, 0.5f})) << i;

    // Per vertex: the material of each vertex's coordinate.
    arrays = fixture.Build(1);
    ASSERT_TRUE(arrays->HasColors);
    ASSERT_EQ(arrays->VertexCount(), 3);
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{0, 0, 1, 0.5f}));
    EXPECT_EQ(*arrays->ColorAddress(2), (TVector4Single{1, 0, 0, 1}));

    arrays = fixture.Build(2);
    ASSERT_TRUE(arrays->HasColors);
    ASSERT_EQ(arrays->VertexCount(), 7);
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{0, 0, 1, 0.5f}));
    EXPECT_EQ(*arrays->ColorAddress(6), (TVector4Single{1, 0, 0, 1}));
}

TEST(Vrml1Arrays, TriangleMeshTakesWindingCullingAndNormalsFromTheStateInForce)
{
    TVrml1ArraysFixture fixture("Separator {\n"
                                "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] }\n"
                                "Normal { vector [ 0 0 1, 0 1 0, 1 0 0, 0 0 -1 ] }\n"
                                "NormalBinding { value PER_VERTEX }\n"
                                "ShapeHints { vertexOrdering CLOCKWISE shapeType SOLID }\n"
                                "IndexedTriangleMesh { coordIndex [ 0, 1, 2, 3 ] }\n"
                                "ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType SOLID }\n"
                                "NormalBinding { value PER_FACE }\n"
                                + TwoStrips + TwoStripsMesh
                                + "Normal { vector [ ] }\n"
                                  "ShapeHints { vertexOrdering COUNTERCLOCKWISE shapeType UNKNOWN_SHAPE_TYPE }\n"
                                + TwoStripsMesh + "}");
    // Normals per coordinate keep the arrays indexed; clockwise faces turn them.
    auto arrays = fixture.Build();
    EXPECT_FALSE(arrays->CounterClockwiseFront);
    EXPECT_TRUE(arrays->BackFaceCulling);
    EXPECT_FALSE(arrays->FlatShadingRequired);
    EXPECT_TRUE(arrays->Indexed);
    EXPECT_EQ(*arrays->NormalAddress(0), (TVector3Single{0, 0, -1}));
    EXPECT_EQ(*arrays->NormalAddress(3), (TVector3Single{0, 0, 1}));

    // One normal per strip asks for flat shading; culling needs a known ordering.
    arrays = fixture.Build(1);
    EXPECT_TRUE(arrays->CounterClockwiseFront);
    EXPECT_FALSE(arrays->BackFaceCulling);
    EXPECT_TRUE(arrays->FlatShadingRequired);
    ASSERT_EQ(arrays->VertexCount(), 7);
    EXPECT_EQ(*arrays->NormalAddress(3), (TVector3Single{0, 0, 1}));
    EXPECT_EQ(*arrays->NormalAddress(4), (TVector3Single{0, 1, 0}));

    // Without normals every triangle gets its own, flat shaded.
    arrays = fixture.Build(2);
    EXPECT_TRUE(arrays->CounterClockwiseFront);
    EXPECT_TRUE(arrays->FlatShadingRequired);
    ASSERT_EQ(arrays->VertexCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(*arrays->NormalAddress(i), (TVector3Single{0, 0, 1})) << i;
}
