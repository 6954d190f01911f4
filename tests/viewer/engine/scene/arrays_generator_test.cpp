#include "scene_core_test_support.h"

#include "viewer/engine/scene/geometry_generators.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"

#include "vector_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace scene_test;

namespace {

// A scene of one shape and the arrays of its geometry.
class TArraysFixture {
public:
    explicit TArraysFixture(const std::string& body) { m_scene.Load(body); }

    TShape& FirstShape() { return ShapeAt(0); }
    TShape& ShapeAt(int n)
    {
        TShapeTreeIterator it(m_scene.ShapeTree(), false);
        for (int i = 0; i <= n; ++i)
            EXPECT_TRUE(it.Advance());
        return *it.Current();
    }

    std::unique_ptr<TGeometryArrays> Build(const std::function<void(TArraysGenerator&)>& setUp = nullptr, int n = 0)
    {
        TShape& shape = ShapeAt(n);
        const TGeneratorClassRef make = GeneratorClassFor(shape.Geometry());
        EXPECT_NE(make, nullptr);
        std::unique_ptr<TArraysGenerator> generator = make(shape, true);
        if (setUp)
            setUp(*generator);
        return generator->BuildArrays();
    }

private:
    TTestScene m_scene;
};

std::string Shape(const std::string& geometry)
{
    return "Shape { geometry " + geometry + " }";
}

// Two squares side by side in z = 0 (the first one counter-clockwise).
const std::string EightPoints = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 2 0 0, 3 0 0, 3 1 0, 2 1 0 ] }";

std::vector<std::int32_t> IndexesOf(const TGeometryArrays& arrays)
{
    std::vector<std::int32_t> items;
    for (std::int32_t i = 0; i < arrays.IndexList->Count(); ++i)
        items.push_back((*arrays.IndexList)[i]);
    return items;
}

std::vector<std::uint32_t> RunsOf(const TGeometryArrays& arrays)
{
    std::vector<std::uint32_t> runs;
    for (std::int32_t i = 0; i < arrays.RunCounts->Count(); ++i)
        runs.push_back((*arrays.RunCounts)[i]);
    return runs;
}

bool AllFinite(TGeometryArrays& arrays)
{
    for (std::int32_t i = 0; i < arrays.VertexCount(); ++i)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite((*arrays.PositionAddress(i))[c]) || !std::isfinite((*arrays.NormalAddress(i))[c]))
                return false;
    return true;
}

}  // namespace

TEST(IndexedFaceSetArrays, FacesAreFannedOrTriangulatedWithTheirFaceRanges)
{
    for (const char* convex : {"TRUE", "FALSE"}) {
        TArraysFixture fixture(Shape("IndexedFaceSet { creaseAngle 4 convex " + std::string(convex) + " " + EightPoints
                                     + " coordIndex [ 0 1 2 3 -1 4 5 6 -1 ] }"));
        const auto arrays = fixture.Build([](TArraysGenerator& g) { g.WantFaceIndexes = true; });
        ASSERT_TRUE(arrays->Indexed) << convex;
        std::vector<std::int32_t> indexes = IndexesOf(*arrays);
        ASSERT_EQ(indexes.size(), 9u) << convex;
        EXPECT_EQ(std::vector<std::int32_t>(indexes.begin() + 6, indexes.end()), (std::vector<std::int32_t>{4, 5, 6}));
        if (std::string(convex) == "TRUE") {
            EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
        }
        ASSERT_EQ(arrays->FaceIndexes->Count(), 9);
        for (int i = 0; i < 9; ++i) {
            const TFaceIndex face = (*arrays->FaceIndexes)[i];
            EXPECT_EQ(face.IndexBegin, i < 6 ? 0 : 5);
            EXPECT_EQ(face.IndexEnd, i < 6 ? 4 : 8);
        }
        EXPECT_EQ(arrays->VertexCount(), 8);
    }
}

TEST(IndexedFaceSetArrays, CreaseAngleChoosesFlatOrSmoothNormalsAndTheLayout)
{
    const std::string faces = "IndexedFaceSet { " + EightPoints + " coordIndex [ 0 1 2 3 -1 4 5 6 -1 ] ";
    TArraysFixture flat(Shape(faces + "creaseAngle 0 }"));
    const auto flatArrays = flat.Build();
    EXPECT_FALSE(flatArrays->Indexed);
    ASSERT_EQ(flatArrays->VertexCount(), 9);
    for (std::int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(*flatArrays->NormalAddress(i), (TVector3Single{0, 0, 1})) << i;
    EXPECT_EQ(*flatArrays->PositionAddress(4), (TVector3Single{1, 1, 0}));

    TArraysFixture smooth(Shape(faces + "creaseAngle 4 }"));
    const auto smoothArrays = smooth.Build();
    EXPECT_TRUE(smoothArrays->Indexed);
    EXPECT_EQ(*smoothArrays->NormalAddress(2), (TVector3Single{0, 0, 1}));
    EXPECT_EQ(*smoothArrays->NormalAddress(7), (TVector3Single{0, 0, 0}));  // used by no face
}

// Drawing asks the shape for the normals its collision triangles were made
// with where refining changes nothing; a geometry drawn through its proxy
// gets the proxy's own. Either way the arrays equal those of a shape that
// was never triangulated.
TEST(IndexedFaceSetArrays, ArraysAfterTheTrianglesEqualAFreshBuild)
{
    const std::string folded = "IndexedFaceSet { " + EightPoints + " coordIndex [ 0 1 2 3 -1 1 4 7 2 -1 4 5 6 7 ] ";
    const std::string geometries[] = {
        folded + "creaseAngle 0 }",
        folded + "creaseAngle 0.5 }",
        folded + "creaseAngle 4 }",
        "ElevationGrid { xDimension 3 zDimension 3 height [ 0 1 0 1 2 1 0 1 0 ] creaseAngle 0.5 }",
        "Extrusion { creaseAngle 0.5 spine [ 0 0 0, 0 1 0, 1 2 0 ] }",
        "Extrusion { creaseAngle 4 }",
        "Sphere { }",
        "Cone { }",
    };
    for (const std::string& geometry : geometries) {
        SCOPED_TRACE(geometry);
        TArraysFixture fresh(Shape(geometry));
        const auto expected = fresh.Build();
        TArraysFixture triangulated(Shape(geometry));
        triangulated.FirstShape().LocalTriangulate(false,
                                                   [](TShape*, const TTriangle3Single&, const TTriangle3Single&,
                                                      const TTriangle4Single&, const TFaceIndex&) {});
        const auto actual = triangulated.Build();
        ASSERT_GT(expected->VertexCount(), 0);
        ASSERT_EQ(actual->VertexCount(), expected->VertexCount());
        for (std::int32_t i = 0; i < expected->VertexCount(); ++i) {
            EXPECT_EQ(*actual->PositionAddress(i), *expected->PositionAddress(i)) << i;
            EXPECT_EQ(*actual->NormalAddress(i), *expected->NormalAddress(i)) << i;
        }
    }
}

TEST(IndexedFaceSetArrays, TooLargeIndexWarnsAndGivesNoVertices)
{
    TWarningCatcher warnings;
    TArraysFixture fixture(Shape("IndexedFaceSet { " + EightPoints + " coordIndex [ 0 1 8 -1 ] }"));
    const auto arrays = fixture.Build();
    EXPECT_EQ(arrays->VertexCount(), 0);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0],
              "VRML/X3D: Wrong vertex index in indexed node IndexedFaceSet (not enouch points in "
              "Coordinate node defined: index is 8, we have only 8 vertices)");
}

TEST(IndexedFaceSetArrays, TooFewNormalsWarnWithTheShapeAndKeepThePositions)
{
    TWarningCatcher warnings;
    TArraysFixture fixture(
        Shape("IndexedFaceSet { " + EightPoints
              + " coordIndex [ 0 1 2 3 -1 4 5 6 -1 ] normal Normal { vector [ 0 0 1, 0 0 1, 0 0 1 ] } }"));
    const auto arrays = fixture.Build();
    ASSERT_EQ(Warnings().size(), 1u);
    const std::string expected =
        "VRML/X3D: Invalid number of items in a normal or texture coordinate array for shape \""
        + fixture.FirstShape().DescribeGeometry() + "\": Not enough items: 3, but at least 8 required";
    EXPECT_EQ(Warnings()[0], expected);
    ASSERT_EQ(arrays->VertexCount(), 8);
    EXPECT_EQ(*arrays->PositionAddress(5), (TVector3Single{3, 0, 0}));
}

TEST(IndexedFaceSetArrays, NormalNodeBindings)
{
    struct TCase {
        std::string Fields;
        bool Indexed;
        std::vector<TVector3Single> Normals;  // per array vertex
    };
    const std::string twoTriangles = "coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } "
                                     "coordIndex [ 0 1 2 -1 1 3 2 -1 ] ";
    const TVector3Single up{0, 0, 1}, x{1, 0, 0}, zero{0, 0, 0}, down{0, 0, -1};
    const TCase cases[] = {
        // Per coordinate, turned round for clockwise geometry; indexing stays allowed.
        {"ccw FALSE normal Normal { vector [ 0 0 1, 0 0 1, 0 0 1, 0 0 1 ] }", true, {down, down, down, down}},
        // Per face: the second face has no normal of its own.
        {"normalPerVertex FALSE normal Normal { vector [ 1 0 0 ] }", false, {x, x, x, zero, zero, zero}},
        // A negative normalIndex item reads no normal.
        {"normalIndex [ 0 -5 0 -1 0 0 0 -1 ] normal Normal { vector [ 0 0 1 ] }", false, {up, zero, up, up, up, up}},
    };
    for (const TCase& c : cases) {
        TArraysFixture fixture(Shape("IndexedFaceSet { " + twoTriangles + c.Fields + " }"));
        const auto arrays = fixture.Build();
        EXPECT_EQ(arrays->Indexed, c.Indexed) << c.Fields;
        ASSERT_EQ(arrays->VertexCount(), static_cast<std::int32_t>(c.Normals.size())) << c.Fields;
        for (std::size_t i = 0; i < c.Normals.size(); ++i)
            EXPECT_EQ(*arrays->NormalAddress(static_cast<std::int32_t>(i)), c.Normals[i]) << c.Fields << " " << i;
    }
}

TEST(IndexedFaceSetArrays, PerFaceColoursThroughTheColourIndex)
{
    TWarningCatcher warnings;
    TArraysFixture fixture(Shape(
        "IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } coordIndex [ 0 1 2 -1 1 3 2 ] "
        "colorPerVertex FALSE colorIndex [ 2 0 ] color Color { color [ 1 0 0, 0 1 0, 0 0 1 ] } }"));
    const auto arrays = fixture.Build([](TArraysGenerator& g) { g.ShapeOpacity = 0.5f; });
    ASSERT_TRUE(arrays->HasColors);
    EXPECT_FALSE(arrays->Indexed);
    ASSERT_EQ(arrays->VertexCount(), 6);
    EXPECT_EQ(*arrays->ColorAddress(0), (TVector4Single{0, 0, 1, 0.5f}));
    EXPECT_EQ(*arrays->ColorAddress(5), (TVector4Single{1, 0, 0, 0.5f}));
    // colorIndex counts the faces here: two entries for two faces are right.
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST(ColorArrays, PerVertexColoursWithoutTheirOwnIndexShareTheVertices)
{
    // Colours that follow coordIndex let each coordinate be one vertex, drawn through the
    // index list; an own colorIndex or colours per face need a vertex per corner.
    struct TCase {
        std::string Geometry;
        bool Indexed;
        std::int32_t Vertices;
    };
    const std::string points = "coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } ";
    const std::string colours = "color Color { color [ 1 0 0, 0 1 0, 0 0 1, 1 1 0 ] } ";
    const std::string faces = "coordIndex [ 0 1 2 -1 1 3 2 -1 ] ";
    const TCase cases[] = {
        {"IndexedFaceSet { creaseAngle 4 " + points + faces + colours + "}", true, 4},
        {"IndexedFaceSet { creaseAngle 4 " + points + faces + colours + "colorIndex [ ] }", true, 4},
        {"IndexedFaceSet { creaseAngle 4 " + points + faces + colours + "colorIndex [ 3 2 1 -1 0 1 2 -1 ] }", false, 6},
        {"IndexedFaceSet { creaseAngle 4 " + points + faces + colours + "colorPerVertex FALSE }", false, 6},
    };
    for (const TCase& c : cases) {
        TArraysFixture fixture(Shape(c.Geometry));
        const auto arrays = fixture.Build([](TArraysGenerator& g) { g.ShapeOpacity = 1; });
        ASSERT_TRUE(arrays->HasColors) << c.Geometry;
        EXPECT_EQ(arrays->Indexed, c.Indexed) << c.Geometry;
        EXPECT_EQ(arrays->VertexCount(), c.Vertices) << c.Geometry;
        if (!c.Indexed)
            continue;
        // Vertex i is coordinate i with colour i.
        const TVector4Single expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
        for (std::int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(*arrays->ColorAddress(i), expected[i]) << c.Geometry << " " << i;
            EXPECT_EQ((*arrays->PositionAddress(i))[0], i % 2 == 1 ? 1.0f : 0.0f) << c.Geometry << " " << i;
        }
    }
}

TEST(TextureCoordinateArrays, DefaultMappingFitsTheBoxOnEveryUnit)
{
    TArraysFixture fixture(Shape("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 4 0 0, 4 2 1, 0 2 1 ] } "
                                 "coordIndex [ 0 1 2 3 ] }"));
    const auto arrays = fixture.Build([](TArraysGenerator& g) { g.TexCoordUnits = 2; });
    ASSERT_EQ(arrays->TexCoords.size(), 2u);
    for (const auto& unit : arrays->TexCoords) {
        EXPECT_EQ(unit->GenerationKind, tcgBounds2D);
        EXPECT_EQ(unit->BoundsPlanes[0], (TVector4Single{0.25f, 0, 0, 0}));
        EXPECT_EQ(unit->BoundsPlanes[1], (TVector4Single{0, 0.25f, 0, 0}));
    }
    EXPECT_EQ(arrays->AttributeStride, 0);

    // A flat box divides by no zero size.
    TArraysFixture flat(Shape("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 4 0 0, 4 0 0 ] } "
                              "coordIndex [ 0 1 2 ] }"));
    const auto flatArrays = flat.Build([](TArraysGenerator& g) { g.TexCoordUnits = 1; });
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(std::isfinite(flatArrays->TexCoords[0]->BoundsPlanes[1][c])) << c;
}

TEST(TextureCoordinateArrays, ExplicitCoordinatesFollowTheCoordIndexOrTheirOwn)
{
    const std::string square = "IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] } "
                               "coordIndex [ 0 1 2 3 ] creaseAngle 4 "
                               "texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1, 0 1 ] } ";
    TArraysFixture follow(Shape(square + "}"));
    const auto followArrays = follow.Build([](TArraysGenerator& g) { g.TexCoordUnits = 1; });
    EXPECT_TRUE(followArrays->Indexed);
    EXPECT_EQ(*followArrays->TexCoord2DAddress(0, 2), (TVector2Single{1, 1}));

    TArraysFixture own(Shape(square + "texCoordIndex [ 3 2 1 0 ] }"));
    const auto ownArrays = own.Build([](TArraysGenerator& g) { g.TexCoordUnits = 1; });
    EXPECT_FALSE(ownArrays->Indexed);
    ASSERT_EQ(ownArrays->VertexCount(), 6);
    EXPECT_EQ(*ownArrays->TexCoord2DAddress(0, 0), (TVector2Single{0, 1}));
    EXPECT_EQ(*ownArrays->TexCoord2DAddress(0, 2), (TVector2Single{1, 0}));
}

TEST(LineAndPointArrays, RunsPerPolylineAndFixedColours)
{
    TArraysFixture lines(Shape("IndexedLineSet { " + EightPoints + " coordIndex [ 0 1 -1 -1 2 3 ] }"));
    const auto lineArrays = lines.Build();
    EXPECT_EQ(lineArrays->PrimitiveKind, pkLineStrip);
    EXPECT_EQ(RunsOf(*lineArrays), (std::vector<std::uint32_t>{2, 0, 2}));
    EXPECT_EQ(lineArrays->VertexCount(), 4);
    EXPECT_EQ(*lineArrays->PositionAddress(2), (TVector3Single{1, 1, 0}));
    EXPECT_TRUE(lineArrays->HasFixedColor);

    TWarningCatcher warnings;
    TArraysFixture points("Shape { appearance Appearance { material Material { emissiveColor 1 0 0 } } "
                          "geometry PointSet { coord Coordinate { point [ 0 0 0, 1 0 0, 2 0 0 ] } "
                          "color Color { color [ 0 1 0, 0 0 1 ] } } }");
    const auto pointArrays = points.Build([](TArraysGenerator& g) { g.ShapeOpacity = 1; });
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"VRML/X3D: Not enough colors specified for PointSet"}));
    EXPECT_EQ(pointArrays->PrimitiveKind, pkPoints);
    EXPECT_FALSE(pointArrays->HasColors);
    EXPECT_EQ(pointArrays->FixedColor, (TVector4Single{1, 0, 0, 1}));
    EXPECT_EQ(pointArrays->VertexCount(), 3);
}

TEST(TriangleSetArrays, FansStripsAndTrianglesWithTheirFlatNormals)
{
    TWarningCatcher warnings;
    TArraysFixture fan(
        Shape("IndexedTriangleFanSet { normalPerVertex FALSE " + EightPoints + " index [ 0 1 -1 0 1 2 3 ] }"));
    const auto fanArrays = fan.Build();
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"VRML/X3D: Triangle fan has less than 3 vertexes."}));
    EXPECT_EQ(fanArrays->PrimitiveKind, pkTriangleFan);
    EXPECT_EQ(RunsOf(*fanArrays), (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(fanArrays->FlatShadingRequired);
    ASSERT_EQ(fanArrays->VertexCount(), 4);
    EXPECT_EQ(*fanArrays->NormalAddress(3), (TVector3Single{0, 0, 1}));

    // Points 0 1 3 2 zig-zag: (0 1 2) and the turned (2 1 3) both face +z.
    TArraysFixture strip(
        Shape("TriangleStripSet { normalPerVertex FALSE coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } "
              "stripCount [ 4 ] }"));
    const auto stripArrays = strip.Build();
    EXPECT_EQ(RunsOf(*stripArrays), (std::vector<std::uint32_t>{4}));
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(*stripArrays->NormalAddress(i), (TVector3Single{0, 0, 1})) << i;

    // With normals per vertex the smooth normals follow the coordinates: indexed arrays.
    TArraysFixture smoothFan(Shape("IndexedTriangleFanSet { " + EightPoints + " index [ 0 1 2 3 ] }"));
    const auto smoothFanArrays = smoothFan.Build();
    EXPECT_TRUE(smoothFanArrays->Indexed);
    EXPECT_FALSE(smoothFanArrays->FlatShadingRequired);
    EXPECT_EQ(*smoothFanArrays->NormalAddress(2), (TVector3Single{0, 0, 1}));

    TArraysFixture triangles(
        Shape("IndexedTriangleSet { normalPerVertex FALSE " + EightPoints + " index [ 0 1 2 0 2 3 4 ] }"));
    const auto triangleArrays = triangles.Build([](TArraysGenerator& g) { g.WantFaceIndexes = true; });
    EXPECT_EQ(triangleArrays->VertexCount(), 6);
    EXPECT_EQ((*triangleArrays->FaceIndexes)[4].IndexBegin, 3);
    EXPECT_EQ((*triangleArrays->FaceIndexes)[4].IndexEnd, 5);
}

TEST(TriangleSetArrays, IndexesOutsideTheCoordinatesGiveNoVertices)
{
    for (const char* index : {"0 1 -2", "0 1 8"}) {
        for (const char* node : {"IndexedTriangleSet", "IndexedQuadSet"}) {
            TWarningCatcher warnings;
            TArraysFixture fixture(Shape(std::string(node) + " { " + EightPoints + " index [ " + index + " 3 ] }"));
            const auto arrays = fixture.Build();
            EXPECT_EQ(arrays->VertexCount(), 0) << node << " " << index;
            ASSERT_EQ(Warnings().size(), 1u) << node << " " << index;
            EXPECT_EQ(Warnings()[0].rfind("VRML/X3D: Wrong vertex index in indexed node " + std::string(node), 0), 0u);
        }
    }
}

TEST(DegenerateGeometryArrays, NonFiniteCoordinatesDropTheirFacesBesideGoodShapes)
{
    TWarningCatcher warnings;
    TArraysFixture fixture(
        Shape("IndexedFaceSet { creaseAngle 0 coord Coordinate { point [ 0 0 0, 1 0 0, 1e39 1 0, 0 1 0, 1 1 0 ] } "
              "coordIndex [ 0 1 2 -1 0 1 4 3 -1 ] }")
        + Shape("IndexedFaceSet { coordIndex [ ] coord Coordinate { point [ 0 0 0 ] } }")
        + Shape("IndexedFaceSet { creaseAngle 0 " + EightPoints + " coordIndex [ 0 1 2 3 ] }")
        + Shape("IndexedFaceSet { creaseAngle 0 coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 1e39 0 0 ] } "
                "coordIndex [ 0 1 2 -1 ] }"));
    const auto bad = fixture.Build(nullptr, 0);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(bad->VertexCount(), 6);
    EXPECT_TRUE(AllFinite(*bad));
    EXPECT_EQ(*bad->NormalAddress(0), (TVector3Single{0, 0, 1}));

    const auto empty = fixture.Build(nullptr, 1);
    EXPECT_EQ(empty->VertexCount(), 0);

    const auto good = fixture.Build(nullptr, 2);
    EXPECT_EQ(good->VertexCount(), 6);
    EXPECT_EQ(*good->PositionAddress(2), (TVector3Single{1, 1, 0}));
    EXPECT_EQ(Warnings().size(), 1u);

    // A coordinate that no face uses drops nothing and is not warned about.
    const auto unused = fixture.Build(nullptr, 3);
    EXPECT_EQ(unused->VertexCount(), 3);
    EXPECT_TRUE(AllFinite(*unused));
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST(ArraysGenerator, RadianceTransferWithoutCoordinatesIsDropped)
{
    TArraysFixture fixture(Shape("IndexedFaceSet { coord Coordinate { } coordIndex [ ] radianceTransfer [ 1 1 1 ] }"));
    const auto arrays = fixture.Build([](TArraysGenerator& g) {
        g.RadianceTransferCallback = [](TAbstractGeometryNode&, const TVector3Single*, std::int32_t) {
            return TVector3Single{1, 1, 1};
        };
    });
    EXPECT_FALSE(arrays->HasColors);
}

TEST(ArraysGenerator, VolumetricFogDistanceAlongTheDirection)
{
    // World heights 5, 1 and -4 with the fog starting at 2.
    TArraysFixture faces("Transform { translation 0 1 0 children "
                         + Shape("IndexedFaceSet { creaseAngle 4 coord Coordinate { point [ 0 4 0, 0 0 0, 0 -5 0 ] } "
                                 "coordIndex [ 0 1 2 ] }")
                         + " }");
    const auto arrays = faces.Build([](TArraysGenerator& g) {
        g.FogIsVolumetric = true;
        g.VolumetricFogDirection = {0, 1, 0};
        g.VolumetricFogStart = 2;
    });
    ASSERT_TRUE(arrays->HasFogCoords);
    EXPECT_FALSE(arrays->FogCoordsGiven);
    EXPECT_FLOAT_EQ(*arrays->FogCoordAddress(0), 3);
    EXPECT_FLOAT_EQ(*arrays->FogCoordAddress(1), 0);
    EXPECT_FLOAT_EQ(*arrays->FogCoordAddress(2), 0);
}

TEST(ArraysGenerator, GeneratorsExistOnlyForCoordinateBasedNodes)
{
    TArraysFixture fixture(Shape("IndexedFaceSet { }"));
    EXPECT_TRUE(TIndexedFaceSetGenerator::CanUseNormalMap());
    EXPECT_FALSE(TPointSetGenerator::CanUseNormalMap());
    EXPECT_FALSE(TLineSetGenerator::CanUseNormalMap());
    // Without a coordinate node the arrays are empty.
    const auto arrays = fixture.Build();
    EXPECT_EQ(arrays->VertexCount(), 0);
}

TEST(ColorArrays, RgbaKeepsItsAlphaAndTheCallbackStartsFromWhite)
{
    TArraysFixture rgba(Shape("IndexedTriangleSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } index [ 2 1 0 ] "
                              "color ColorRGBA { color [ 1 0 0 0.25, 0 1 0 0.5, 0 0 1 0.75 ] } }"));
    const auto rgbaArrays = rgba.Build([](TArraysGenerator& g) { g.ShapeOpacity = 1; });
    EXPECT_FALSE(rgbaArrays->Indexed);
    ASSERT_EQ(rgbaArrays->VertexCount(), 3);
    EXPECT_EQ(*rgbaArrays->ColorAddress(0), (TVector4Single{0, 0, 1, 0.75f}));

    TArraysFixture plain(Shape("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } "
                               "coordIndex [ 0 1 2 ] }"));
    std::vector<TVector3Single> received;
    const auto arrays = plain.Build([&](TArraysGenerator& g) {
        g.ShapeOpacity = 0.5f;
        g.VertexColorCallback = [&](TVector3Single& color, TShape&, const TVector3Single& position, std::int32_t) {
            received.push_back(color);
            color = position;
        };
    });
    ASSERT_EQ(received.size(), 3u);
    for (const TVector3Single& color : received)
        EXPECT_EQ(color, (TVector3Single{1, 1, 1}));
    EXPECT_FALSE(arrays->Indexed);
    EXPECT_EQ(*arrays->ColorAddress(1), (TVector4Single{1, 0, 0, 0.5f}));
}

TEST(TextureCoordinateArrays, LastUnitOfAMultiCoordinateServesTheRemainingUnits)
{
    TArraysFixture fixture(
        Shape("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } coordIndex [ 0 1 2 ] creaseAngle 4 "
              "texCoord MultiTextureCoordinate { texCoord TextureCoordinate { point [ 0 0, 1 0, 0 1 ] } } }"));
    const auto arrays = fixture.Build([](TArraysGenerator& g) { g.TexCoordUnits = 3; });
    ASSERT_EQ(arrays->TexCoords.size(), 3u);
    EXPECT_EQ(arrays->AttributeStride, 24);
    for (std::int32_t unit = 0; unit < 3; ++unit) {
        EXPECT_EQ(arrays->TexCoords[unit]->SlotOffset, unit * 8);
        EXPECT_EQ(*arrays->TexCoord2DAddress(unit, 1), (TVector2Single{1, 0})) << unit;
    }
}

TEST(TextureCoordinateArrays, GeneratorModesAreExactNames)
{
    TWarningCatcher warnings;
    EXPECT_EQ(ModeToGeneration("BOUNDS", true), tcgBounds3D);
    EXPECT_EQ(ModeToGeneration("BOUNDS", false), tcgBounds2D);
    EXPECT_EQ(ModeToGeneration("CAMERASPACEPOSITION", false), tcgEyeLinear);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(ModeToGeneration("bounds", false), tcgObjectLinear);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "VRML/X3D: Unsupported TextureCoordinateGenerator.mode: \"bounds\", will use \"COORD\" "
                  "instead"}));
}

namespace {

void ExpectVectorNear(const TVector3Single& actual, const TVector3Single& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

}  // namespace

TEST(ShaderAttribArrays, FloatAttributesAreReadPerCoordinateWithTheirComponents)
{
    TWarningCatcher catcher;
    TArraysFixture fixture(Shape("IndexedFaceSet { " + EightPoints
                                 + " coordIndex [ 0 1 2 3 ] creaseAngle 4 attrib [\n"
                                   "  FloatVertexAttribute { name \"weights\" numComponents 2 value [ 1 2 3 4 ] }\n"
                                   "  FloatVertexAttribute { name \"bad\" numComponents 5 value [ 1 ] }\n"
                                   "  Matrix3VertexAttribute { name \"m3\" value [ 2 0 0 0 2 0 0 0 2 ] } ] }"));
    const auto arrays = fixture.Build();
    // The bad count first; then the matrix list, shorter than the coordinates, warns as its field does.
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings()[0], "VRML/X3D: Invalid FloatVertexAttribute.numComponents: 5 (should be between 1..4)");
    EXPECT_EQ(arrays->Attribs.Find("bad"), nullptr);
    ASSERT_NE(arrays->Attribs.Find("weights"), nullptr);
    // Indexed arrays: vertex i is coordinate i. Coordinate 1 gets items 2
    // and 3; coordinates past the values get zero.
    ASSERT_TRUE(arrays->Indexed);
    EXPECT_EQ(*arrays->GLSLVec2Address("weights", 1), (TVector2Single{3, 4}));
    EXPECT_EQ(*arrays->GLSLVec2Address("weights", 3), (TVector2Single{0, 0}));
    EXPECT_EQ((*arrays->GLSLMat3Address("m3", 0))[1][1], 2.0f);
}

TEST(ShaderAttribArrays, ANameUsedWithTwoTypesWarnsAndSkipsTheSecondNode)
{
    TWarningCatcher catcher;
    TArraysFixture fixture(Shape("IndexedFaceSet { " + EightPoints
                                 + " coordIndex [ 0 1 2 ] attrib [\n"
                                   "  FloatVertexAttribute { name \"w\" numComponents 1 value [ 7 8 9 ] }\n"
                                   "  FloatVertexAttribute { name \"w\" numComponents 3 value [ 1 2 3 ] } ] }"));
    std::unique_ptr<TGeometryArrays> arrays;
    ASSERT_NO_THROW(arrays = fixture.Build());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0],
              "VRML/X3D: GLSL attribute \"w\" is already allocated but for different type (float) "
              "than currently requested (vec3)");
    // One triangle, vertices in coordinate order.
    ASSERT_EQ(arrays->VertexCount(), 3);
    EXPECT_EQ(*arrays->GLSLFloatAddress("w", 2), 9.0f);
}

TEST(BumpMappingArrays, TangentsFollowTheTextureAxesOrFallBack)
{
    struct TCase {
        const char* TexCoords;
        TVector3Single Tangent, Bitangent;
    };
    const TCase cases[] = {
        {"0 0, 1 0, 1 1, 0 1", {1, 0, 0}, {0, 1, 0}},
        // Turned a quarter: s grows along y, t against x.
        {"0 1, 0 0, 1 0, 1 1", {0, 1, 0}, {-1, 0, 0}},
        // One texture point for all corners: no mapping to follow.
        {"0.5 0.5, 0.5 0.5, 0.5 0.5, 0.5 0.5", {1, 0, 0}, {0, 1, 0}},
    };
    for (const TCase& c : cases) {
        TArraysFixture fixture(Shape(std::string("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, "
                                                 "0 1 0 ] } coordIndex [ 0 1 2 3 ] normal Normal { vector 0 0 1 } "
                                                 "normalPerVertex FALSE texCoord TextureCoordinate { point [ ")
                                     + c.TexCoords + " ] } }"));
        const auto arrays = fixture.Build([](TArraysGenerator& g) {
            g.TexCoordUnits = 1;
            g.NormalMapActive = true;
        });
        const TGeometryAttrib* attrib = arrays->Attribs.Find(TangentToObjectSpaceAttrib);
        ASSERT_NE(attrib, nullptr) << c.TexCoords;
        EXPECT_TRUE(attrib->Internal);
        for (std::int32_t i = 0; i < arrays->VertexCount(); ++i) {
            const TMatrix3Single& m = *arrays->GLSLMat3Address(TangentToObjectSpaceAttrib, i);
            ExpectVectorNear(m[0], c.Tangent);
            ExpectVectorNear(m[1], c.Bitangent);
            ExpectVectorNear(m[2], TVector3Single{0, 0, 1});
        }
    }
    // Without bump mapping no matrix is made.
    TArraysFixture plain(Shape("IndexedFaceSet { " + EightPoints + " coordIndex [ 0 1 2 ] }"));
    EXPECT_EQ(plain.Build()->Attribs.Find(TangentToObjectSpaceAttrib), nullptr);
}

TEST(TextureCoordinateArrays, VolumeTexturesTakeThreeDimensionalCoordinates)
{
    const std::string box =
        "Shape { appearance Appearance { texture PixelTexture3D { } } geometry Box { size 2 4 8 } }";
    TArraysFixture primitive(box);
    const auto boxArrays = primitive.Build([](TArraysGenerator& g) { g.TexCoordUnits = 2; });
    ASSERT_EQ(boxArrays->TexCoords.size(), 2u);
    for (const auto& unit : boxArrays->TexCoords) {
        EXPECT_EQ(unit->GenerationKind, tcgBounds3D);
        EXPECT_EQ(unit->BoundsPlanes[0], (TVector4Single{0.5f, 0, 0, 0.5f}));
        // r = 0 at the front (z = 4), 1 at the back.
        EXPECT_EQ(unit->BoundsPlanes[2], (TVector4Single{0, 0, -0.125f, 0.5f}));
    }

    TArraysFixture explicitCoords(
        Shape("IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 ] creaseAngle 4 "
              "texCoord MultiTextureCoordinate { texCoord [ TextureCoordinate3D { point [ 0 0 1, 1 0 1, 1 1 1 ] } "
              "TextureCoordinate4D { point [ 0 0 0 2, 1 0 0 2, 1 1 0 2 ] } ] } }"));
    const auto arrays = explicitCoords.Build([](TArraysGenerator& g) { g.TexCoordUnits = 2; });
    ASSERT_EQ(arrays->TexCoords.size(), 2u);
    EXPECT_EQ(arrays->TexCoords[0]->Dimensions, 3);
    EXPECT_EQ(arrays->TexCoords[1]->Dimensions, 4);
    EXPECT_EQ(*arrays->TexCoord3DAddress(0, 1), (TVector3Single{1, 0, 1}));
    EXPECT_EQ(*arrays->TexCoord4DAddress(1, 2), (TVector4Single{1, 1, 0, 2}));
    EXPECT_EQ(arrays->AttributeStride, 12 + 16);

    // The generator's BOUNDS mode follows the texture's dimensions.
    TArraysFixture generated("Shape { appearance Appearance { texture PixelTexture3D { } } geometry IndexedFaceSet { "
                             "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 ] "
                             "texCoord TextureCoordinateGenerator { mode \"BOUNDS\" } } }");
    EXPECT_EQ(generated.Build([](TArraysGenerator& g) { g.TexCoordUnits = 1; })->TexCoords[0]->GenerationKind,
              tcgBounds3D);
}

TEST(TextureCoordinateArrays, ProjectionTakesItsMatrixFromTheProjectedLight)
{
    TWarningCatcher catcher;
    const std::string triangle = "coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 ] ";
    TArraysFixture fixture(
        Shape("IndexedFaceSet { " + triangle
              + "texCoord MultiTextureCoordinate { texCoord [\n"
                "  TextureCoordinateGenerator { mode \"PROJECTION\" projectedLight DEF L SpotLight { "
                "location 0 0 5 } }\n"
                "  TextureCoordinateGenerator { mode \"PROJECTION\" } ] } }"));
    const auto arrays = fixture.Build([](TArraysGenerator& g) { g.TexCoordUnits = 2; });
    ASSERT_EQ(arrays->TexCoords.size(), 2u);
    EXPECT_EQ(arrays->TexCoords[0]->GenerationKind, tcgProjection);
    ASSERT_TRUE(arrays->TexCoords[0]->ProjectorMatrix);
    auto* light = dynamic_cast<TAbstractLightNode*>(
        fixture.FirstShape().Geometry()->TryFindNode(&TAbstractLightNode::ClassInfo, "L", false));
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(MatricesEqualEpsilon(arrays->TexCoords[0]->ProjectorMatrix(), light->ProjectionModelviewMatrix(), 0));
    EXPECT_FALSE(arrays->TexCoords[1]->ProjectorMatrix);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"VRML/X3D: Using TextureCoordinateGenerator.mode = \"PROJECTION\", "
                                       "but TextureCoordinateGenerator.projectedLight is NULL or "
                                       "incorrect"});
}

namespace {

// Every address of arrays without vertices is null; the arrays of other
// shapes give addresses inside their blocks.
void ExpectAddressesWithinTheBlocks(TGeometryArrays& arrays)
{
    const std::int32_t units = static_cast<std::int32_t>(arrays.TexCoords.size());
    if (arrays.VertexCount() == 0) {
        EXPECT_EQ(arrays.AttributeBase(), nullptr);
        EXPECT_EQ(arrays.ColorAddress(0), nullptr);
        EXPECT_EQ(arrays.FogCoordAddress(0), nullptr);
        for (std::int32_t unit = 0; unit < units; ++unit)
            EXPECT_EQ(arrays.TexCoordAddress(unit, 0), nullptr) << unit;
        return;
    }
    const auto* first = static_cast<const std::uint8_t*>(arrays.AttributeBase());
    const std::uint8_t* end = first + static_cast<std::ptrdiff_t>(arrays.VertexCount()) * arrays.AttributeStride;
    for (std::int32_t unit = 0; unit < units; ++unit) {
        if (const void* at = arrays.TexCoordAddress(unit, arrays.VertexCount() - 1)) {
            EXPECT_GE(static_cast<const std::uint8_t*>(at), first) << unit;
            EXPECT_LT(static_cast<const std::uint8_t*>(at), end) << unit;
        }
    }
    if (arrays.IndexList) {
        for (std::int32_t i = 0; i < arrays.IndexList->Count(); ++i)
            EXPECT_LT((*arrays.IndexList)[i], arrays.VertexCount());
    }
}

// Arrays of every shape of a classic file, built with each of a few
// settings, the last one as the fuzz target of the vertex arrays builds them
// (two texture units, face indexes, volumetric fog and a colour callback,
// so that every level of the generator runs).
// The runs of triangles a draw keeps where some repeat lie in order within
// the positions, each of whole triangles but for the end.
void ExpectUnrepeatedRunsInOrder(TGeometryArrays& arrays)
{
    arrays.NoteRepeatedTriangles();
    const std::int32_t positions = arrays.Indexed ? arrays.IndexCount : arrays.VertexCount();
    for (const auto* runs : {&arrays.UnrepeatedRuns, &arrays.UnrepeatedInTurnsRuns}) {
        std::int32_t end = 0;
        for (const TGeometryArrays::TTriangleRun& run : *runs) {
            EXPECT_GE(run.First, end);
            EXPECT_EQ(run.First % 3, 0);
            EXPECT_GT(run.Count, 0);
            EXPECT_LE(run.First + run.Count, positions);
            end = run.First + run.Count;
        }
    }
}

void BuildEveryShapeOf(const std::string& text)
{
    TWarningCatcher warnings;
    TX3DRootNode* root = nullptr;
    try {
        TBufferedReadStream stream(MemoryStreamLoadFromString(text, true), true, 256);
        root = LoadX3DClassicStream(stream, "");
    } catch (const Exception&) {
        return;  // a seed that does not read has no arrays
    }
    TTestScene scene;
    scene.LoadRootNode(root, true);
    struct TSetting {
        std::int32_t Units;
        bool Everything;
    };
    for (const TSetting setting : {TSetting{0, false}, TSetting{1, false}, TSetting{2, true}}) {
        TShapeTreeIterator it(scene.ShapeTree(), false);
        while (it.Advance()) {
            TShape& shape = *it.Current();
            const TGeneratorClassRef make = GeneratorClassFor(shape.Geometry());
            if (!GeneratorClassFor(shape.SourceGeometry()) || !make)
                continue;
            std::unique_ptr<TArraysGenerator> generator = make(shape, true);
            generator->TexCoordUnits = setting.Units;
            if (setting.Everything) {
                generator->WantFaceIndexes = generator->FogIsVolumetric = true;
                generator->ShapeOpacity = 0.5f;
                generator->VolumetricFogDirection = {0, 1, 0};
                generator->VertexColorCallback = [](TVector3Single& color, TShape&, const TVector3Single&,
                                                    std::int32_t) { color[0] = 1 - color[0]; };
            }
            try {
                const std::unique_ptr<TGeometryArrays> arrays = generator->BuildArrays();
                ExpectAddressesWithinTheBlocks(*arrays);
                ExpectUnrepeatedRunsInOrder(*arrays);
            } catch (const Exception&) {
                // slot conflicts of the content are reported to the caller
            }
        }
    }
}

}  // namespace

TEST(TextureCoordinateArrays, FacesOfFewerThanThreeIndexesGiveNoVerticesAndNullAddresses)
{
    struct TCase {
        const char* Name;
        std::string Geometry;
    };
    const std::vector<TCase> cases = {
        {"one index",
         "IndexedFaceSet { coord Coordinate { point [0 0 0] } texCoord TextureCoordinate { point [0 0] } "
         "coordIndex [0 -1] }"},
        {"two indexes",
         "IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0] } "
         "texCoord TextureCoordinate { point [0 0, 1 0, 1 1] } coordIndex [0 1 -1] }"},
        {"own texCoordIndex",
         "IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0] } "
         "texCoord TextureCoordinate { point [0 0, 1 0] } texCoordIndex [0 1 -1] "
         "coordIndex [0 1 -1] }"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TArraysFixture fixture(Shape(c.Geometry));
        const auto arrays = fixture.Build([](TArraysGenerator& g) {
            g.TexCoordUnits = 2;
            g.FogIsVolumetric = true;
        });
        EXPECT_EQ(arrays->VertexCount(), 0);
        ASSERT_FALSE(arrays->TexCoords.empty());
        ExpectAddressesWithinTheBlocks(*arrays);
    }
}

TEST(GeometryArraysSeeds, EverySeedOfTheFuzzTargetBuildsArraysWithinTheirBlocks)
{
    const std::filesystem::path folder = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "fuzz" / "geometry_arrays";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        BuildEveryShapeOf(text.str());
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}
