// The geometry base, the Rendering and Geometry3D classes and the
// polygonizers: ranges, polygons and counts of the coordinate-based sets,
// boxes, texture axes, and the flags of the primitives and the grid.
#include "viewer/engine/x3d/nodes/x3d_coord_polygonizers.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

using TPolygons = std::vector<std::vector<std::uint32_t>>;
using TRanges = std::vector<std::vector<std::int32_t>>;

// A Coordinate node of count points (i, 0, 0) in the node's coord field.
void SetPoints(TSFNode& coord, std::int32_t count)
{
    auto* coordinate = new TCoordinateNode();
    for (std::int32_t i = 0; i < count; ++i)
        coordinate->FdPoint->Items().Add({float(i), 0, 0});
    coord.SetValue(coordinate);
}

void SetInts(TMFLong& field, std::initializer_list<std::int32_t> values)
{
    field.Items().Clear();
    for (std::int32_t v : values)
        field.Items().Add(v);
}

TPolygons Polygons(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state)
{
    TPolygons result;
    node.CoordPolygons(
        state, [&](std::span<const std::uint32_t> polygon) { result.emplace_back(polygon.begin(), polygon.end()); });
    return result;
}

TRanges Ranges(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state)
{
    TRanges result;
    node.MakeCoordRanges(state, [&](std::uint32_t number, std::int32_t begin, std::int32_t end) {
        result.push_back({std::int32_t(number), begin, end});
    });
    return result;
}

// Geometry that answers nothing itself: no coordinates, no proxy, no box.
class TBareGeometryNode : public TAbstractX3DGeometryNode {
public:
    TBareGeometryNode() : TAbstractX3DGeometryNode("", "") { }
};

// Geometry that answers only its local box, a unit cube at the origin.
class TLocalBoxGeometryNode : public TAbstractX3DGeometryNode {
public:
    TLocalBoxGeometryNode() : TAbstractX3DGeometryNode("", "") { }
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*,
                            const TX3DGraphTraverseState*) override
    {
        return TBox3D{{{0, 0, 0}, {1, 1, 1}}};
    }
};

class X3DGeometryTest : public ::testing::Test {
protected:
    TX3DGraphTraverseState State;
    TWarningCapture Warnings;
};

}  // namespace

TEST_F(X3DGeometryTest, FaceSetPolygonsKeepShortAndEmptyFacesButCountOnlyTriangles)
{
    TIndexedFaceSetNode faceSet;
    SetPoints(*faceSet.FdCoord, 7);
    SetInts(*faceSet.FdCoordIndex, {0, 1, 2, 3, -1, 4, 5, -1, -1});
    EXPECT_EQ(Polygons(faceSet, State), (TPolygons{{0, 1, 2, 3}, {5, 6}, {}}));
    EXPECT_EQ(faceSet.TrianglesCount(State, false, nullptr, nullptr), 2u);
    // Only -1 ends a face in the count; another negative value counts as a vertex.
    SetInts(*faceSet.FdCoordIndex, {0, 1, -2, 3, -1});
    EXPECT_EQ(faceSet.TrianglesCount(State, false, nullptr, nullptr), 2u);
}

TEST_F(X3DGeometryTest, IndexRangesEndAtAnyNegativeValue)
{
    TIndexedLineSetNode lineSet;
    SetPoints(*lineSet.FdCoord, 9);
    struct TRow {
        std::initializer_list<std::int32_t> Index;
        TRanges Expected;
    };
    const TRow rows[] = {
        {{0, 1, 2, -1, -1, 3, 4, 5}, {{0, 0, 3}, {1, 4, 4}, {2, 5, 8}}},
        {{0, 1, 2, -1}, {{0, 0, 3}}},
        {{-1, 0, 1}, {{0, 0, 0}, {1, 1, 3}}},
        {{0, -5, 1}, {{0, 0, 1}, {1, 2, 3}}},
        {{}, {}},
    };
    for (const TRow& row : rows) {
        SetInts(*lineSet.FdCoordIndex, row.Index);
        EXPECT_EQ(Ranges(lineSet, State), row.Expected);
    }
    EXPECT_TRUE(Warnings.Messages().empty());
    EXPECT_EQ(lineSet.TrianglesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_FALSE(lineSet.Lit(State));
}

TEST_F(X3DGeometryTest, CountedRangesWarnAboutShortRangesAndMissingCoordinates)
{
    TLineSetNode lineSet;
    SetInts(*lineSet.FdVertexCount, {2, 1, 3});
    SetPoints(*lineSet.FdCoord, 6);
    EXPECT_EQ(Ranges(lineSet, State), (TRanges{{0, 0, 2}, {2, 3, 6}}));
    EXPECT_EQ(Warnings.Messages(), std::vector<std::string>{"Vertex count is less than 2 in LineSet"});

    // The short range was reported by the node already: only the new fault is.
    TWarningCapture fewPoints;
    SetPoints(*lineSet.FdCoord, 4);
    EXPECT_EQ(Ranges(lineSet, State), (TRanges{{0, 0, 2}}));
    EXPECT_EQ(Ranges(lineSet, State), (TRanges{{0, 0, 2}}));
    EXPECT_EQ(fewPoints.Messages(), (std::vector<std::string>{"Too much lines (not enough coordinates) in LineSet"}));
}

TEST_F(X3DGeometryTest, NegativeCountsAreEmptyRangesSoIndexesNeverGoBack)
{
    TTriangleFanSetNode fanSet;
    SetPoints(*fanSet.FdCoord, 6);
    SetInts(*fanSet.FdFanCount, {3, -2, 3});
    EXPECT_EQ(Ranges(fanSet, State), (TRanges{{0, 0, 3}, {2, 3, 6}}));
    EXPECT_EQ(Warnings.Messages(), std::vector<std::string>{"Fan count is less than 3 in TriangleFanSet"});
    EXPECT_EQ(fanSet.TrianglesCount(State, false, nullptr, nullptr), 2u);
    // A count past the 32-bit range of positions stops the ranges instead of wrapping.
    SetInts(*fanSet.FdFanCount, {3, 2147483647, 3});
    EXPECT_EQ(Ranges(fanSet, State), (TRanges{{0, 0, 3}}));
}

TEST_F(X3DGeometryTest, FansAndStripsBecomeTriangles)
{
    TTriangleFanSetNode fanSet;
    SetPoints(*fanSet.FdCoord, 9);
    SetInts(*fanSet.FdFanCount, {5});
    EXPECT_EQ(Polygons(fanSet, State), (TPolygons{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}));
    EXPECT_EQ(fanSet.TrianglesCount(State, false, nullptr, nullptr), 3u);
    SetInts(*fanSet.FdFanCount, {2, 3});
    EXPECT_EQ(Polygons(fanSet, State), (TPolygons{{2, 3, 4}}));
    EXPECT_EQ(fanSet.TrianglesCount(State, false, nullptr, nullptr), 1u);
    EXPECT_EQ(Warnings.Messages(), std::vector<std::string>{"Fan count is less than 3 in TriangleFanSet"});

    TIndexedTriangleStripSetNode strip;
    SetPoints(*strip.FdCoord, 5);
    SetInts(*strip.FdIndex, {0, 1, 2, 3, 4});
    EXPECT_EQ(Polygons(strip, State), (TPolygons{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}));
    EXPECT_EQ(strip.TrianglesCount(State, false, nullptr, nullptr), 3u);

    TTriangleStripSetNode stripSet;
    SetPoints(*stripSet.FdCoord, 9);
    SetInts(*stripSet.FdStripCount, {4, 2, 3});
    EXPECT_EQ(Polygons(stripSet, State), (TPolygons{{0, 1, 2}, {2, 1, 3}, {6, 7, 8}}));
    EXPECT_EQ(Warnings.Messages().back(), "Strip count is less than 3 in TriangleStripSet");
}

TEST_F(X3DGeometryTest, TriangleSetsTakeWholeTriplesOnly)
{
    TIndexedTriangleSetNode indexed;
    SetPoints(*indexed.FdCoord, 3);
    SetInts(*indexed.FdIndex, {0, 1, 2, 2, 1, 0, 1});
    EXPECT_EQ(Polygons(indexed, State), (TPolygons{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(indexed.TrianglesCount(State, false, nullptr, nullptr), 2u);

    TTriangleSetNode triangles;
    SetPoints(*triangles.FdCoord, 8);
    EXPECT_EQ(Polygons(triangles, State), (TPolygons{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(triangles.TrianglesCount(State, false, nullptr, nullptr), 2u);
}

TEST_F(X3DGeometryTest, WithoutACoordinateNodeThereIsNothing)
{
    TIndexedFaceSetNode faceSet;
    SetInts(*faceSet.FdCoordIndex, {0, 1, 2, -1});
    EXPECT_TRUE(faceSet.BoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(faceSet.VerticesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_EQ(faceSet.TrianglesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_TRUE(Ranges(faceSet, State).empty());
    EXPECT_TRUE(Polygons(faceSet, State).empty());
    // Another coordinate class: coordinate-based, but no coordinates.
    TTriangleSetNode triangles;
    triangles.FdCoord->SetValue(new TColorNode());
    EXPECT_FALSE(triangles.FdCoord->ValueAllowed());
    EXPECT_EQ(triangles.VerticesCount(State, false, nullptr, nullptr), 0u);
    EXPECT_TRUE(Polygons(triangles, State).empty());
}

TEST_F(X3DGeometryTest, BoxesOfIndexedCoordinatesSkipSeparatorsAndWarnAboutWrongIndexes)
{
    TIndexedFaceSetNode faceSet;
    auto* coordinate = new TCoordinateNode();
    coordinate->FdPoint->Items().Add({1, 2, 3});
    coordinate->FdPoint->Items().Add({-1, 5, 0});
    coordinate->FdPoint->Items().Add({9, 9, 9});
    faceSet.FdCoord->SetValue(coordinate);
    SetInts(*faceSet.FdCoordIndex, {0, -1, 1});
    const TBox3D local = faceSet.LocalBoundingBox(State, nullptr, nullptr);
    EXPECT_TRUE(VectorsPerfectlyEqual(local.Data[0], TVector3Single{-1, 2, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(local.Data[1], TVector3Single{1, 5, 3}));
    State.Transform = TranslationMatrix({10, 0, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(faceSet.BoundingBox(State, nullptr, nullptr).Data[0], TVector3Single{9, 2, 0}));

    // Only wrong indexes: an empty box, with one warning for each wrong index, whichever
    // box asks, up to the field's limit.
    SetInts(*faceSet.FdCoordIndex, {});
    for (int i = 0; i < 30; ++i)
        faceSet.FdCoordIndex->Items().Add(100);
    EXPECT_TRUE(faceSet.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_TRUE(faceSet.BoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(Warnings.Messages().size(), 1u);
    for (int i = 0; i < 30; ++i)
        faceSet.FdCoordIndex->Items()[i] = 100 + i;
    EXPECT_TRUE(faceSet.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(Warnings.Messages().size(), 10u);
    EXPECT_NE(Warnings.Messages().back().find("reported for the 10th time"), std::string::npos);
}

TEST_F(X3DGeometryTest, NodesThatAreNotCoordinateBasedSaySo)
{
    TBoxNode box;
    try {
        box.Coordinates(State);
        FAIL() << "no exception";
    } catch (const ENotCoordinateBasedNode& e) {
        EXPECT_EQ(e.Message(), "Node Box is not a coordinate-based node");
    }
    EXPECT_THROW(box.VerticesCount(State, false, nullptr, nullptr), EInternalError);
    TBareGeometryNode bare;
    EXPECT_THROW(bare.TrianglesCount(State, false, nullptr, nullptr), EInternalError);
    // A point set has coordinates but neither an index nor counts to split them.
    TPointSetNode points;
    SetPoints(*points.FdCoord, 2);
    EXPECT_THROW(Ranges(points, State), EInternalError);
}

TEST_F(X3DGeometryTest, GeometryWithoutCoordinatesProxyOrBoxOfItsOwnHasAnEmptyBox)
{
    TranslationMatrices({5, 0, 0}, State.Transform, State.InvertedTransform);
    TBareGeometryNode bare;
    // Both defaults, asked in either order and more than once, end.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(bare.BoundingBox(State, nullptr, nullptr).IsEmpty());
        EXPECT_TRUE(bare.LocalBoundingBox(State, nullptr, nullptr).IsEmpty());
    }
    // A class answering one of the two still gets the other from it.
    TLocalBoxGeometryNode local;
    const TBox3D box = local.BoundingBox(State, nullptr, nullptr);
    EXPECT_FLOAT_EQ(box[0][0], 5);
    EXPECT_FLOAT_EQ(box[1][0], 6);
    EXPECT_FALSE(local.BoundingBox(State, nullptr, nullptr).IsEmpty());
}

TEST_F(X3DGeometryTest, TextureAxesAreComputedOnceFromTheFirstSize)
{
    struct TRow {
        TVector3Single Size;
        int S, T;
    };
    const TRow rows[] = {{{2, 5, 5}, 1, 2}, {{1, 1, 1}, 0, 1}, {{3, 1, 2}, 0, 2}, {{1, 2, 9}, 2, 1}};
    for (const TRow& row : rows) {
        TIndexedFaceSetNode node;
        int s = -1, t = -1;
        node.TextureBoundsAxes(row.Size, s, t);
        EXPECT_EQ(s, row.S);
        EXPECT_EQ(t, row.T);
    }
    TIndexedFaceSetNode node;
    int s = -1, t = -1;
    node.TextureBoundsAxes({2, 5, 5}, s, t);
    node.TextureBoundsAxes({9, 1, 1}, s, t);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(t, 2);
}

TEST_F(X3DGeometryTest, FlagsAndFieldsOfThePrimitives)
{
    TBoxNode box;
    EXPECT_TRUE(box.Solid());
    EXPECT_TRUE(box.Convex());
    EXPECT_TRUE(box.Auto3DTexCoords());
    // A plain TextureCoordinate stays in the field but is not allowed there.
    box.FdTexCoord->SetValue(new TTextureCoordinateNode());
    TX3DNode* texCoord = &box;
    EXPECT_TRUE(box.TexCoord(State, texCoord));
    EXPECT_EQ(texCoord, nullptr);
    EXPECT_TRUE(box.Auto3DTexCoords());
    box.FdTexCoord->SetValue(new TTextureCoordinateGeneratorNode());
    EXPECT_FALSE(box.Auto3DTexCoords());
    box.FdSolid->SetValue(false);
    EXPECT_FALSE(box.Solid());

    TExtrusionNode extrusion;
    struct TRow {
        std::vector<TVector3Single> Spine;
        bool Closed;
    };
    const TRow rows[] = {
        {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, true}, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0.000001f}}, false}, {{}, false}};
    for (const TRow& row : rows) {
        extrusion.FdSpine->Items().Clear();
        for (const TVector3Single& p : row.Spine)
            extrusion.FdSpine->Items().Add(p);
        EXPECT_EQ(extrusion.SpineClosed(), row.Closed);
    }
    EXPECT_TRUE(extrusion.CrossSectionClosed());
    EXPECT_TRUE(VectorsPerfectlyEqual(extrusion.CrossSection3D(1), TVector3Single{1, 0, -1}));
}

TEST_F(X3DGeometryTest, ElevationGridIsEmptyWithoutAHeightForEveryPoint)
{
    struct TRow {
        std::int32_t X, Z, Heights;
        float XSpacing;
        bool NotEmpty;
    };
    const TRow rows[] = {
        {2, 3, 5, 1, false},
        {2, 3, 6, 1, true},
        {2, 3, 6, 0, false},
        {1, 3, 6, 1, false},
        // 65536 x 65536 wraps to 0 in 32 bits: 4 heights must not be enough.
        {65536, 65536, 4, 1, false},
    };
    for (const TRow& row : rows) {
        TElevationGridNode grid;
        grid.FdXDimension->SetValue(row.X);
        grid.FdZDimension->SetValue(row.Z);
        grid.FdXSpacing->SetValue(row.XSpacing);
        for (std::int32_t i = 0; i < row.Heights; ++i)
            grid.FdHeight->Items().Add(0);
        EXPECT_EQ(grid.IsNotEmpty(), row.NotEmpty) << row.X << " " << row.Z << " " << row.Heights;
    }
}

TEST_F(X3DGeometryTest, SetCoordIndexReplacesTheIndexAndTellsTheScene)
{
    TFakeScene scene;
    TIndexedLineSetNode lineSet;
    lineSet.SetScene(&scene);
    std::unique_ptr<TMFInt32> value(TMFInt32::CreateUndefined(nullptr, "", false));
    SetInts(*value, {0, 1, -1});
    lineSet.EventSet_coordIndex->Send(*value, {1, 0});
    EXPECT_EQ(lineSet.FdCoordIndex->Count(), 3);
    EXPECT_EQ(scene.Changed, std::vector<TX3DField*>{lineSet.FdCoordIndex});
}

TEST_F(X3DGeometryTest, ComposedGeometryEnumeratesOnlyAllowedPropertyNodes)
{
    TIndexedFaceSetNode faceSet;
    SetPoints(*faceSet.FdCoord, 3);
    faceSet.FdNormal->SetValue(new TNormalNode());
    faceSet.FdColor->SetValue(new TCoordinateNode());
    std::vector<std::string> children;
    faceSet.EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { children.push_back(child->NodeTypeName()); });
    EXPECT_EQ(children, (std::vector<std::string>{"Coordinate", "Normal"}));
    EXPECT_NE(faceSet.GetNormal(), nullptr);
    EXPECT_EQ(faceSet.GetColor(), nullptr);
}
