#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::unique_ptr<TX3DRootNode> LoadText(const std::string& text)
{
    std::unique_ptr<TPeekCharStream> stream(StreamOver(text));
    return std::unique_ptr<TX3DRootNode>(LoadX3DClassicStream(*stream, ""));
}

// A state whose Coordinate3 holds the points 0 .. count - 1 along X.
struct TCoordinateState {
    explicit TCoordinateState(int count)
    {
        coordinate.FdPoint->Items().Clear();
        for (int i = 0; i < count; ++i)
            coordinate.FdPoint->Items().Add(TVector3Single{float(i), 0, 0});
        state.SetLastNode(snCoordinate3, &coordinate, false);
    }
    TCoordinate3Node_1 coordinate;
    TX3DGraphTraverseState state;
};

}  // namespace

TEST(X3DVrml1DataNodes, PointSetSelectsItsRangeOfTheCurrentCoordinates)
{
    struct TRow {
        std::int32_t StartIndex, NumPoints;
        int First, Count;
        bool WholeField;
    };
    const TRow rows[] = {
        {3, 4, 3, 4, false},  {8, 5, 8, 2, false},  {12, -1, 0, 0, false}, {-2, 5, 0, 3, false},
        {-7, 5, 0, 10, true}, {0, -1, 0, 10, true}, {0, 10, 0, 10, true},  {10, 1, 0, 0, false},
    };
    TCoordinateState setup(10);
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.StartIndex << " " << row.NumPoints);
        TPointSetNode_1 points;
        points.FdStartIndex->SetValue(row.StartIndex);
        points.FdNumPoints->SetValue(row.NumPoints);
        TMFVec3f* coord = nullptr;
        ASSERT_TRUE(points.Coord(setup.state, coord));
        ASSERT_NE(coord, nullptr);
        EXPECT_EQ(coord == setup.coordinate.FdPoint, row.WholeField);
        ASSERT_EQ(coord->Count(), row.Count);
        for (int i = 0; i < row.Count; ++i)
            EXPECT_EQ(coord->Item(i)[0], float(row.First + i));
        EXPECT_FALSE(points.Lit(setup.state));
        EXPECT_EQ(points.VerticesCount(setup.state, false, nullptr, nullptr), std::uint32_t(row.Count));
    }
}

TEST(X3DVrml1DataNodes, InventorHintsSetTheThreeShapeHints)
{
    std::unique_ptr<TX3DRootNode> root = LoadText("#Inventor V1.0 ascii\nShapeHints { hints SOLID }\n");
    auto* hints = dynamic_cast<TShapeHintsNode_1*>(root->FdChildren->GetItem(0));
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->FdShapeType->Value(), SHTYPE_SOLID);
    EXPECT_EQ(hints->FdVertexOrdering->Value(), VERTORDER_UNKNOWN);
    EXPECT_EQ(hints->FdFaceType->Value(), FACETYPE_UNKNOWN);

    root = LoadText("#Inventor V1.0 ascii\nShapeHints { hints (ORDERED | CONVEX) creaseAngle 1 }\n");
    hints = dynamic_cast<TShapeHintsNode_1*>(root->FdChildren->GetItem(0));
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->FdShapeType->Value(), SHTYPE_UNKNOWN);
    EXPECT_EQ(hints->FdVertexOrdering->Value(), VERTORDER_COUNTERCLOCKWISE);
    EXPECT_EQ(hints->FdFaceType->Value(), FACETYPE_CONVEX);
    EXPECT_EQ(hints->FdCreaseAngle->Value(), 1.0f);

    // VRML 1.0 has no such field: the reader's own error, the hints unset.
    TWarningCapture warnings;
    root = LoadText("#VRML V1.0 ascii\nShapeHints { hints SOLID }\n");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("Invalid VRML node content"), std::string::npos) << warnings.Messages()[0];
    hints = root->FdChildren->Count() ? dynamic_cast<TShapeHintsNode_1*>(root->FdChildren->GetItem(0)) : nullptr;
    if (hints) {
        EXPECT_EQ(hints->FdShapeType->Value(), SHTYPE_UNKNOWN);
    }
}

TEST(X3DVrml1DataNodes, Texture2FallsBackToItsInlineImageWithOneWarning)
{
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root = LoadText("#VRML V1.0 ascii\n"
                                                  "Texture2 { filename \"no-such-texture.png\" image 2 1 3 0xFF0000 "
                                                  "0x00FF00 wrapT CLAMP }\n");
    auto* texture = dynamic_cast<TTexture2Node_1*>(root->FdChildren->GetItem(0));
    ASSERT_NE(texture, nullptr);
    warnings.Warnings().clear();
    TEncodedImage* image = texture->TextureImage();
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Category, "Texture");
    EXPECT_EQ(warnings.Warnings()[0].Kind, 0);
    EXPECT_EQ(warnings.Warnings()[0].Message.rfind("Error ", 0), 0u);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 2u);
    EXPECT_EQ(image->Height(), 1u);
    EXPECT_FALSE(texture->IsTextureLoadedFromUrl());
    EXPECT_TRUE(texture->RepeatS());
    EXPECT_FALSE(texture->RepeatT());
    const std::string description = texture->TextureDescription();
    EXPECT_EQ(description.rfind("file \"", 0), 0u) << description;
    EXPECT_NE(description.find("no-such-texture.png\" (and inlined (width = 2; height = 1; with alpha = FALSE))"),
              std::string::npos)
        << description;

    TTexture2Node_1 empty;
    EXPECT_EQ(empty.TextureDescription(), "none");
    empty.SetRepeatS(false);
    EXPECT_EQ(empty.FdWrapS->Value(), TEXWRAP_CLAMP);
}

TEST(X3DVrml1DataNodes, LightsLightTheFollowingNodesUnlessGlobalAndUseTheDiffuseAsAmbient)
{
    TDirectionalLightNode_1 directional;
    TPointLightNode_1 point;
    TSpotLightNode_1 spot;
    for (TAbstractLightNode* light : std::initializer_list<TAbstractLightNode*>{&directional, &point, &spot}) {
        SCOPED_TRACE(light->ClassName());
        EXPECT_EQ(light->FdAmbientIntensity->Value(), -1.0f);
        EXPECT_TRUE(light->FdAmbientIntensity->EqualsDefaultValue());
        EXPECT_EQ(light->Scope(), lsFollowing);
        light->FdGlobal->SetValue(true);
        EXPECT_EQ(light->Scope(), lsWorld);
    }
    EXPECT_TRUE(VectorsPerfectlyEqual(point.FdLocation->Value(), TVector3Single{0, 0, 1}));
    EXPECT_TRUE(VectorsPerfectlyEqual(spot.FdLocation->Value(), TVector3Single{0, 0, 1}));
    EXPECT_FALSE(point.HasRadius());
    EXPECT_FALSE(spot.HasRadius());

    EXPECT_FLOAT_EQ(spot.SpotCutoffDegrees(), 45);
    spot.FdCutOffAngle->SetValue(2);
    EXPECT_EQ(spot.SpotCutoffDegrees(), 90);
    for (auto [rate, exponent] : {std::pair{0.0f, 0.0f}, {0.5f, 64.0f}, {3.0f, 128.0f}, {-1.0f, 0.0f}}) {
        spot.FdDropOffRate->SetValue(rate);
        EXPECT_EQ(spot.SpotExponent(), exponent) << rate;
    }
}

TEST(X3DVrml1DataNodes, NonNegativeFieldsStoreTheAbsoluteValue)
{
    std::unique_ptr<TX3DRootNode> root =
        LoadText("#VRML V1.0 ascii\nGroup { FontStyle { size -5 style (BOLD | ITALIC) family SANS } "
                 "Cube { width -3 } }\n");
    auto* group = root->FdChildren->GetItem(0);
    auto* style = dynamic_cast<TFontStyleNode_1*>(group->GetVrml1Child(0));
    auto* cube = dynamic_cast<TCubeNode_1*>(group->GetVrml1Child(1));
    ASSERT_NE(style, nullptr);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(style->FdSize->Value(), 5.0f);
    EXPECT_TRUE(style->FdStyle->Flags(fs1Bold));
    EXPECT_TRUE(style->FdStyle->Flags(fs1Italic));
    EXPECT_EQ(style->FdFamily->Value(), ff1Sans);
    EXPECT_EQ(&style->SelectFont(), &FontFromStyle(ffSans, true, true));
    EXPECT_EQ(cube->FdWidth->Value(), 3.0f);
}

TEST(X3DVrml1DataNodes, IndexedLineSetIsLitOnlyWithNormalsItsBindingReaches)
{
    TX3DGraphTraverseState state;
    TIndexedLineSetNode_1 lines;
    EXPECT_FALSE(lines.Lit(state)) << "the default Normal holds no vectors";

    TNormalNode normal;
    normal.FdVector->Items().Add(TVector3Single{0, 0, 1});
    state.SetLastNode(snNormal, &normal, false);
    EXPECT_FALSE(lines.Lit(state)) << "DEFAULT binding with normalIndex -1";
    lines.FdNormalIndex->Items().Clear();
    lines.FdNormalIndex->Items().Add(0);
    EXPECT_TRUE(lines.Lit(state));

    TNormalBindingNode_1 binding;
    binding.FdValue->SetValue(BIND_PER_VERTEX);
    state.SetLastNode(snNormalBinding, &binding, false);
    lines.FdNormalIndex->Items().Clear();
    EXPECT_TRUE(lines.Lit(state)) << "a binding without index needs no normalIndex";
    EXPECT_EQ(lines.TrianglesCount(state, false, nullptr, nullptr), 0u);
}

TEST(X3DVrml1DataNodes, IndexedSetsTakeTheStateCoordinatesAndTextureCoordinates)
{
    TCoordinateState setup(8);
    TTextureCoordinate2Node_1 texCoord;
    setup.state.SetLastNode(snTextureCoordinate2, &texCoord, false);
    TIndexedFaceSetNode_1 faces;
    faces.FdCoordIndex->Items().Clear();
    for (std::int32_t i : {0, 1, 2, 3, -1, 4, 5, 6, -1, 7})
        faces.FdCoordIndex->Items().Add(i);
    EXPECT_EQ(faces.Coordinates(setup.state), setup.coordinate.FdPoint);
    TX3DNode* texCoordNode = nullptr;
    EXPECT_TRUE(faces.TexCoord(setup.state, texCoordNode));
    EXPECT_EQ(texCoordNode, &texCoord);
    EXPECT_EQ(faces.TrianglesCount(setup.state, false, nullptr, nullptr), 3u);
    std::vector<std::vector<std::uint32_t>> polygons;
    faces.CoordPolygons(setup.state,
                        [&](std::span<const std::uint32_t> v) { polygons.emplace_back(v.begin(), v.end()); });
    EXPECT_EQ(polygons, (std::vector<std::vector<std::uint32_t>>{{0, 1, 2, 3}, {5, 6, 7}, {9}}));
    EXPECT_EQ(faces.LocalBoundingBox(setup.state, nullptr, nullptr).Data[1][0], 7.0f);

    TIndexedTriangleMeshNode_1 mesh;
    mesh.FdCoordIndex->Items().Clear();
    for (std::int32_t i : {0, 1, 2, 3})
        mesh.FdCoordIndex->Items().Add(i);
    polygons.clear();
    mesh.CoordPolygons(setup.state,
                       [&](std::span<const std::uint32_t> v) { polygons.emplace_back(v.begin(), v.end()); });
    EXPECT_EQ(polygons, (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}, {2, 1, 3}}));
}

TEST(X3DVrml1DataNodes, PrimitiveProxiesCarryTheirOwnStateAndPartMaterials)
{
    TMaterialBindingNode_1 perPart;
    perPart.FdValue->SetValue(BIND_PER_PART);
    TX3DGraphTraverseState state;
    state.SetLastNode(snMaterialBinding, &perPart, false);

    TCylinderNode_1 cylinder;
    TX3DGraphTraverseState* proxyState = &state;
    std::unique_ptr<TAbstractGeometryNode> proxy(cylinder.Proxy(proxyState, false));
    std::unique_ptr<TX3DGraphTraverseState> ownedState(proxyState);
    ASSERT_NE(proxyState, &state);
    auto* faces = dynamic_cast<TIndexedFaceSetNode_1*>(proxy.get());
    ASSERT_NE(faces, nullptr);
    auto* binding = dynamic_cast<TMaterialBindingNode_1*>(proxyState->LastNodes(snMaterialBinding));
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->FdValue->Value(), BIND_PER_FACE_INDEXED);
    auto* normalBinding = dynamic_cast<TNormalBindingNode_1*>(proxyState->LastNodes(snNormalBinding));
    ASSERT_NE(normalBinding, nullptr);
    EXPECT_EQ(normalBinding->FdValue->Value(), BIND_PER_VERTEX);
    auto* hints = dynamic_cast<TShapeHintsNode_1*>(proxyState->LastNodes(snShapeHints));
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->FdVertexOrdering->Value(), VERTORDER_COUNTERCLOCKWISE);
    EXPECT_EQ(hints->FdCreaseAngle->Value(), 4.0f);
    // Slices 30: bottom cap faces first (part 2), then the top cap (1), then the side (0).
    std::vector<int> partCounts(3, 0);
    for (std::int32_t i = 0; i < faces->FdMaterialIndex->Count(); ++i)
        partCounts.at(faces->FdMaterialIndex->Item(i))++;
    EXPECT_EQ(partCounts, (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(faces->FdCoordIndex->Count(), 30 * 4 + 30 * 4 + 30 * 5);
    ASSERT_EQ(faces->FdTextureCoordIndex->Count(), faces->FdCoordIndex->Count());
    for (std::int32_t i = 0; i < faces->FdCoordIndex->Count(); ++i)
        EXPECT_EQ(faces->FdTextureCoordIndex->Item(i), faces->FdCoordIndex->Item(i));
    EXPECT_EQ(faces->Coordinates(*proxyState)->Count(), 124);
    EXPECT_EQ(cylinder.TrianglesCount(state, false, nullptr, nullptr), 120u);
    EXPECT_EQ(faces->TrianglesCount(*proxyState, false, nullptr, nullptr), 120u);
    // The incoming state is untouched.
    EXPECT_EQ(state.LastNodes(snMaterialBinding), &perPart);

    // The sphere has no parts: always one material.
    TSphereNode_1 sphere;
    proxyState = &state;
    proxy.reset(sphere.Proxy(proxyState, true));
    ownedState.reset(proxyState);
    binding = dynamic_cast<TMaterialBindingNode_1*>(proxyState->LastNodes(snMaterialBinding));
    EXPECT_EQ(binding->FdValue->Value(), BIND_OVERALL);
    EXPECT_EQ(proxy->TrianglesCount(*proxyState, false, nullptr, nullptr), 1140u);
    EXPECT_EQ(sphere.TrianglesCount(state, false, nullptr, nullptr), 1140u);
}

TEST(X3DVrml1DataNodes, PrimitiveBoxesAndCountsFollowTheirParts)
{
    TX3DGraphTraverseState state;
    TConeNode_1 cone;
    cone.FdParts->SetFlags(cpSides_1, false);
    cone.FdParts->SetFlags(cpBottom_1, false);
    EXPECT_TRUE(cone.BoundingBox(state, nullptr, nullptr).IsEmpty());
    EXPECT_EQ(cone.TrianglesCount(state, true, nullptr, nullptr), 0u);
    TX3DGraphTraverseState* proxyState = &state;
    std::unique_ptr<TAbstractGeometryNode> proxy(cone.Proxy(proxyState, false));
    std::unique_ptr<TX3DGraphTraverseState> ownedState(proxyState);
    EXPECT_EQ(proxy->TrianglesCount(*proxyState, false, nullptr, nullptr), 0u);

    TCubeNode_1 cube;
    cube.FdDepth->SetValue(4);
    const TBox3D box = cube.LocalBoundingBox(state, nullptr, nullptr);
    EXPECT_EQ(box.Data[0][2], -2.0f);
    EXPECT_EQ(box.Data[1][2], 2.0f);
    EXPECT_EQ(cube.TrianglesCount(state, false, nullptr, nullptr), 12u);
    EXPECT_EQ(cube.TrianglesCount(state, true, nullptr, nullptr), 108u);
    EXPECT_TRUE(cube.Auto3DTexCoords());

    TCylinderNode_1 cylinder;
    cylinder.FdParts->SetFlags(cypSides_1, false);
    cylinder.FdParts->SetFlags(cypTop_1, false);
    const TBox3D bottomOnly = cylinder.LocalBoundingBox(state, nullptr, nullptr);
    EXPECT_EQ(bottomOnly.Data[0][1], -1.0f);
    EXPECT_EQ(bottomOnly.Data[1][1], -1.0f);
    EXPECT_EQ(cylinder.TrianglesCount(state, false, nullptr, nullptr), 30u);
}

TEST(X3DVrml1DataNodes, AsciiTextBoxUsesTheStateFontStyleAndItsJustification)
{
    TX3DGraphTraverseState state;
    TAsciiTextNode_1 text;
    text.FdString->Items().Clear();
    text.FdString->Items().Add("ab");
    text.FdString->Items().Add("abcd");
    TFontStyleNode_1 style;
    style.FdSize->SetValue(2);
    state.SetLastNode(snFontStyle, &style, false);
    const TOutlineFontData& font = style.SelectFont();
    for (auto [justification, expected] :
         {std::pair{JUSTIFICATION_LEFT, fjBegin}, {JUSTIFICATION_CENTER, fjMiddle}, {JUSTIFICATION_RIGHT, fjEnd}}) {
        text.FdJustification->SetValue(justification);
        EXPECT_EQ(text.GetJustify(), expected);
        const TBox3D box = text.LocalBoundingBox(state, nullptr, nullptr);
        const TBox3D wanted = TextBoundingBox(text.FdString->Items(), font, 2, 1, expected, 0);
        EXPECT_TRUE(VectorsPerfectlyEqual(box.Data[0], wanted.Data[0])) << justification;
        EXPECT_TRUE(VectorsPerfectlyEqual(box.Data[1], wanted.Data[1])) << justification;
        if (expected == fjBegin) {
            EXPECT_EQ(box.Data[0][0], 0.0f);
        }
        if (expected == fjEnd) {
            EXPECT_EQ(box.Data[1][0], 0.0f);
        }
    }
    EXPECT_EQ(text.TrianglesCount(state, true, nullptr, nullptr), 0u);
    EXPECT_EQ(text.VerticesCount(state, true, nullptr, nullptr), 0u);
}
