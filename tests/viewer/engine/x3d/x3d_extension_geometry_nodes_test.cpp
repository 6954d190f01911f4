#include "viewer/engine/x3d/nodes/x3d_extension_geometry_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_teapot_mesh.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

using namespace x3d_test;

namespace {

struct TFaceCounts {
    int Faces = 0, Quads = 0, Triangles = 0, Other = 0;
};

TFaceCounts CountFaces(const std::vector<std::int32_t>& coordIndex)
{
    TFaceCounts counts;
    int corners = 0;
    for (std::int32_t index : coordIndex) {
        if (index >= 0) {
            ++corners;
            continue;
        }
        ++counts.Faces;
        (corners == 4 ? counts.Quads : corners == 3 ? counts.Triangles : counts.Other)++;
        corners = 0;
    }
    return counts;
}

// The faces as lists of point indexes.
std::vector<std::vector<std::int32_t>> Faces(const TTeapotMesh& mesh)
{
    std::vector<std::vector<std::int32_t>> faces(1);
    for (std::int32_t index : mesh.CoordIndex)
        if (index >= 0)
            faces.back().push_back(index);
        else
            faces.emplace_back();
    faces.pop_back();
    return faces;
}

std::unique_ptr<TIndexedFaceSetNode> TeapotProxy(TTeapotNode& teapot)
{
    TX3DGraphTraverseState state;
    TX3DGraphTraverseState* proxyState = &state;
    return std::unique_ptr<TIndexedFaceSetNode>(dynamic_cast<TIndexedFaceSetNode*>(teapot.Proxy(proxyState, false)));
}

}  // namespace

TEST(TeapotMesh, BothVariantsHaveTheirPointAndFaceCountsAndFillTheirBox)
{
    struct TRow {
        bool Manifold;
        std::size_t Points, IndexItems;
        int Faces, Quads, Triangles;
    };
    for (const TRow& row : {TRow{true, 1895, 9463, 1919, 1787, 132}, TRow{false, 1584, 7714, 1554, 1498, 56}}) {
        SCOPED_TRACE(row.Manifold);
        const TTeapotMesh& mesh = TeapotMesh(row.Manifold);
        EXPECT_EQ(mesh.Points.size(), row.Points);
        EXPECT_EQ(mesh.CoordIndex.size(), row.IndexItems);
        const TFaceCounts counts = CountFaces(mesh.CoordIndex);
        EXPECT_EQ(counts.Faces, row.Faces);
        EXPECT_EQ(counts.Quads, row.Quads);
        EXPECT_EQ(counts.Triangles, row.Triangles);
        EXPECT_EQ(counts.Other, 0);
        for (std::int32_t index : mesh.CoordIndex)
            ASSERT_LT(index, static_cast<std::int32_t>(mesh.Points.size()));

        const TVector3Single half{1.5f, 0.7357f, 0.9342f};
        for (int axis = 0; axis < 3; ++axis) {
            float low = 1e9f, high = -1e9f;
            for (const TVector3Single& p : mesh.Points) {
                low = std::min(low, p[axis]);
                high = std::max(high, p[axis]);
            }
            EXPECT_NEAR(low, -half[axis], 1e-5) << axis;
            EXPECT_NEAR(high, half[axis], 1e-5) << axis;
        }
    }
}

// Welded by position, every edge of the closed teapot is met once in each
// direction: no holes, no folds, and all faces wound the same way.
TEST(TeapotMesh, ClosedVariantIsWatertightAndFacesOutwards)
{
    const TTeapotMesh& mesh = TeapotMesh(true);
    std::map<std::tuple<float, float, float>, int> welded;
    std::vector<int> weldedIndex;
    for (const TVector3Single& p : mesh.Points)
        weldedIndex.push_back(
            welded.emplace(std::make_tuple(p[0], p[1], p[2]), static_cast<int>(welded.size())).first->second);
    std::map<std::pair<int, int>, int> directedEdges;
    double volume = 0;
    for (const std::vector<std::int32_t>& face : Faces(mesh)) {
        for (std::size_t i = 0; i < face.size(); ++i)
            ++directedEdges[{weldedIndex[static_cast<std::size_t>(face[i])],
                             weldedIndex[static_cast<std::size_t>(face[(i + 1) % face.size()])]}];
        // Signed volume of the fan from the origin.
        const TVector3Single& a = mesh.Points[static_cast<std::size_t>(face[0])];
        for (std::size_t i = 1; i + 1 < face.size(); ++i) {
            const TVector3Single& b = mesh.Points[static_cast<std::size_t>(face[i])];
            const TVector3Single& c = mesh.Points[static_cast<std::size_t>(face[i + 1])];
            volume += (double(a[0]) * (b[1] * c[2] - b[2] * c[1]) - double(a[1]) * (b[0] * c[2] - b[2] * c[0])
                       + double(a[2]) * (b[0] * c[1] - b[1] * c[0]))
                / 6;
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : directedEdges) {
        const auto opposite = directedEdges.find({edge.second, edge.first});
        if (count != 1 || opposite == directedEdges.end() || opposite->second != 1)
            ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
    EXPECT_GT(volume, 0.5) << "faces wound inwards";
}

TEST(TeapotNode, ProxyScalesOnlyAGivenSizeAndCarriesSolidAndCreaseAngle)
{
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                    "DEF Pot Teapot { size 6 3 3 solid FALSE manifold TRUE }\nTeapot { }\n");
    auto* wide = dynamic_cast<TTeapotNode*>(root->FdChildren->GetItem(0));
    auto* plain = dynamic_cast<TTeapotNode*>(root->FdChildren->GetItem(1));
    ASSERT_TRUE(wide && plain);

    const std::unique_ptr<TIndexedFaceSetNode> wideProxy = TeapotProxy(*wide);
    ASSERT_TRUE(wideProxy);
    EXPECT_EQ(wideProxy->NodeName, "Pot");
    EXPECT_FALSE(wideProxy->FdSolid->Value());
    EXPECT_FLOAT_EQ(wideProxy->FdCreaseAngle->Value(), 4);
    auto* coord = dynamic_cast<TCoordinateNode*>(wideProxy->FdCoord->Value());
    ASSERT_TRUE(coord);
    const TTeapotMesh& closed = TeapotMesh(true);
    ASSERT_EQ(coord->FdPoint->Count(), static_cast<std::int32_t>(closed.Points.size()));
    for (std::int32_t i = 0; i < coord->FdPoint->Count(); i += 97) {
        const TVector3Single& p = coord->FdPoint->Items().Items(i);
        const TVector3Single& q = closed.Points[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(p[0], q[0] * 2);
        EXPECT_FLOAT_EQ(p[1], q[1]);
        EXPECT_FLOAT_EQ(p[2], q[2]);
    }
    EXPECT_EQ(wideProxy->FdCoordIndex->Count(), static_cast<std::int32_t>(closed.CoordIndex.size()));

    const std::unique_ptr<TIndexedFaceSetNode> plainProxy = TeapotProxy(*plain);
    ASSERT_TRUE(plainProxy);
    EXPECT_TRUE(plainProxy->FdSolid->Value());
    auto* plainCoord = dynamic_cast<TCoordinateNode*>(plainProxy->FdCoord->Value());
    ASSERT_TRUE(plainCoord);
    const TTeapotMesh& open = TeapotMesh(false);
    ASSERT_EQ(plainCoord->FdPoint->Count(), static_cast<std::int32_t>(open.Points.size()));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(plainCoord->FdPoint->Items().Items(5)[axis], open.Points[5][axis]);
    EXPECT_FALSE(plain->ProxyUsesOverTriangulate());
}

TEST(TeapotNode, ATexCoordNodeIsSharedByTheProxyAndStopsAutomatic3DCoordinates)
{
    const std::unique_ptr<TX3DRootNode> root = ReadClassic(
        "#X3D V3.2 utf8\nPROFILE Interchange\nTeapot { texCoord TextureCoordinateGenerator { } }\nTeapot { }\n");
    auto* textured = dynamic_cast<TTeapotNode*>(root->FdChildren->GetItem(0));
    auto* bare = dynamic_cast<TTeapotNode*>(root->FdChildren->GetItem(1));
    ASSERT_TRUE(textured && bare);
    EXPECT_FALSE(textured->Auto3DTexCoords());
    EXPECT_TRUE(bare->Auto3DTexCoords());

    const std::unique_ptr<TIndexedFaceSetNode> proxy = TeapotProxy(*textured);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->FdTexCoord->Value(), textured->FdTexCoord->Value());
    EXPECT_TRUE(dynamic_cast<TTextureCoordinateGeneratorNode*>(proxy->FdTexCoord->Value()));

    std::vector<TX3DNode*> children;
    textured->EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { children.push_back(child); });
    EXPECT_EQ(children, std::vector<TX3DNode*>{textured->FdTexCoord->Value()});
}

TEST(PlaneNode, ProxyIsTheRectangleOfItsSize)
{
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\nPlane { size 4 1 }\nPlane { }\n");
    auto* plane = dynamic_cast<TPlaneNode*>(root->FdChildren->GetItem(0));
    ASSERT_TRUE(plane);
    TX3DGraphTraverseState state;
    TX3DGraphTraverseState* proxyState = &state;
    std::unique_ptr<TAbstractGeometryNode> proxy(plane->Proxy(proxyState, true));
    auto* quads = dynamic_cast<TQuadSetNode*>(proxy.get());
    ASSERT_TRUE(quads);
    EXPECT_TRUE(quads->FdSolid->Value());
    auto* coord = dynamic_cast<TCoordinateNode*>(quads->FdCoord->Value());
    ASSERT_TRUE(coord);
    ASSERT_EQ(coord->FdPoint->Count(), 4);
    const std::set<std::tuple<float, float, float>> expected{
        {-2, -0.5f, 0}, {2, -0.5f, 0}, {2, 0.5f, 0}, {-2, 0.5f, 0}};
    std::set<std::tuple<float, float, float>> corners;
    for (const TVector3Single& p : coord->FdPoint->Items())
        corners.emplace(p[0], p[1], p[2]);
    EXPECT_EQ(corners, expected);
    EXPECT_TRUE(dynamic_cast<TTextureCoordinateNode*>(quads->FdTexCoord->Value()));

    auto* unit = dynamic_cast<TPlaneNode*>(root->FdChildren->GetItem(1));
    ASSERT_TRUE(unit);
    EXPECT_FLOAT_EQ(unit->FdSize->Value()[0], 2);
    EXPECT_FLOAT_EQ(unit->FdSize->Value()[1], 2);
}

TEST(Text3DNode, FontStyleOnlyFromAFontStyleNodeAndDepthNeverNegative)
{
    TWarningCapture warnings;
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                    "Text3D { string \"a\" fontStyle FontStyle { size 2 } depth -0.5 }\n"
                    "Text3D { fontStyle TextureCoordinate { } }\n");
    auto* styled = dynamic_cast<TText3DNode*>(root->FdChildren->GetItem(0));
    auto* other = dynamic_cast<TText3DNode*>(root->FdChildren->GetItem(1));
    ASSERT_TRUE(styled && other);
    ASSERT_TRUE(styled->GetFontStyle());
    EXPECT_FLOAT_EQ(styled->GetFontStyle()->FdSize->Value(), 2);
    EXPECT_FLOAT_EQ(styled->FdDepth->Value(), 0.5f);
    EXPECT_EQ(styled->SolidField(), styled->FdSolid);
    EXPECT_TRUE(styled->FdSolid->Value());
    EXPECT_TRUE(other->FdFontStyle->Value());
    EXPECT_EQ(other->GetFontStyle(), nullptr);
}

TEST(Text3DNode, BoxIsTheTextBoxReachingBackToMinusDepthAndCountsAreZero)
{
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                    "Text3D { string \"AB\" fontStyle FontStyle { size 2 justify \"MIDDLE\" } depth 0.1 }\n"
                    "Text { string \"AB\" fontStyle FontStyle { size 2 justify \"MIDDLE\" } }\n"
                    "Text3D { string \"a\" }\n");
    auto* text3D = dynamic_cast<TText3DNode*>(root->FdChildren->GetItem(0));
    auto* text = dynamic_cast<TTextNode*>(root->FdChildren->GetItem(1));
    auto* plain = dynamic_cast<TText3DNode*>(root->FdChildren->GetItem(2));
    ASSERT_TRUE(text3D && text && plain);
    const TX3DGraphTraverseState state;
    const TBox3D box = text3D->LocalBoundingBox(state, nullptr, nullptr);
    const TBox3D flat = text->LocalBoundingBox(state, nullptr, nullptr);
    ASSERT_FALSE(box.IsEmpty());
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_FLOAT_EQ(box[0][axis], flat[0][axis]);
        EXPECT_FLOAT_EQ(box[1][axis], flat[1][axis]);
    }
    EXPECT_FLOAT_EQ(box[0][2], -0.1f);
    EXPECT_FLOAT_EQ(box[1][2], 0);
    EXPECT_FLOAT_EQ(box[0][0], -box[1][0]);
    EXPECT_FALSE(plain->LocalBoundingBox(state, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(text3D->VerticesCount(state, true, nullptr, nullptr), 0u);
    EXPECT_EQ(text3D->TrianglesCount(state, true, nullptr, nullptr), 0u);
    // The world box is the local one through the state's transformation.
    TX3DGraphTraverseState moved;
    moved.Transform = TranslationMatrix(TVector3Single{0, 0, 5});
    EXPECT_FLOAT_EQ(text3D->BoundingBox(moved, nullptr, nullptr)[0][2], 4.9f);
}
