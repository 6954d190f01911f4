// Shape, Appearance, Material and the texture nodes: the accessors, the
// warnings given once, texture loading through the cache, alpha kinds and
// the texture transformation.
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/x3d/nodes/material_properties.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

TEST(X3DMaterial, ShininessExponentAndOpacity)
{
    struct TRow {
        float Shininess, Exp;
    };
    const TRow rows[] = {{0.2f, 25.6f}, {2, 128}, {0, 0}, {1, 128}};
    for (const TRow& row : rows) {
        TMaterialNode material;
        material.FdShininess->SetValue(row.Shininess);
        EXPECT_FLOAT_EQ(material.ShininessExp(), row.Exp) << row.Shininess;
    }
    TMaterialNode material;
    material.FdTransparency->SetValue(0.25f);
    EXPECT_FLOAT_EQ(material.Opacity(), 0.75f);
}

TEST(X3DShape, ShadingWarnsOncePerFieldAboutAValueItDoesNotKnow)
{
    TWarningCapture warnings;
    TShapeNode shape;
    EXPECT_FALSE(shape.FdShading->IsPhong());
    shape.FdShading->SetValue("phong");
    EXPECT_FALSE(shape.FdShading->IsPhong());
    EXPECT_FALSE(shape.FdShading->IsPhong());
    shape.FdShading->SetValue("PHONG");
    EXPECT_TRUE(shape.FdShading->IsPhong());
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Unknown \"shading\" value: \"phong\""});
    TShapeNode other;
    other.FdShading->SetValue("flat");
    other.FdShading->IsPhong();
    EXPECT_EQ(warnings.Messages().size(), 2u);
}

TEST(X3DShape, SettingAPartMakesTheAppearanceOnlyForANode)
{
    TFakeScene scene;
    TShapeNode shape("S", "file:///scene/");
    shape.SetScene(&scene);
    shape.SetTexture(nullptr);
    EXPECT_EQ(shape.FdAppearance->Value(), nullptr);
    auto* texture = new TImageTextureNode();
    shape.SetTexture(texture);
    ASSERT_NE(shape.GetAppearance(), nullptr);
    EXPECT_EQ(shape.GetAppearance()->BaseUrl, "file:///scene/");
    EXPECT_EQ(shape.GetAppearance()->Scene(), &scene);
    EXPECT_EQ(shape.GetTexture(), texture);
    auto* material = new TMaterialNode();
    shape.SetMaterial(material);
    EXPECT_EQ(shape.GetMaterial(), material);
    shape.SetMaterial(new TTwoSidedMaterialNode());
    EXPECT_EQ(shape.GetMaterial(), nullptr);
    auto* transform = new TTextureTransformNode();
    shape.SetTextureTransform(transform);
    EXPECT_EQ(shape.GetTextureTransform(), transform);
    EXPECT_EQ(shape.GetLineProperties(), nullptr);
}

TEST(X3DShape, OnlyAShapeWithGeometryHasActiveChildren)
{
    TShapeNode shape;
    shape.SetMaterial(new TMaterialNode());
    std::vector<std::string> children;
    auto collect = [&](TX3DNode*, TX3DNode* child) { children.push_back(child->NodeTypeName()); };
    shape.EnumerateActiveChildren(collect);
    EXPECT_TRUE(children.empty());
    shape.FdGeometry->SetValue(new TBoxNode());
    shape.EnumerateActiveChildren(collect);
    EXPECT_EQ(children, (std::vector<std::string>{"Appearance", "Box"}));
    children.clear();
    shape.GetAppearance()->EnumerateActiveChildren(collect);
    EXPECT_EQ(children, std::vector<std::string>{"Material"});
}

TEST(X3DShape, TraversalMakesTheShapeTheCurrentOne)
{
    TShapeNode shape;
    auto* texture = new TImageTextureNode();
    shape.SetTexture(texture);
    shape.FdGeometry->SetValue(new TBoxNode());
    std::vector<TX3DNode*> seenShapes;
    TX3DNode* seenTexture = nullptr;
    shape.Traverse(&TBoxNode::ClassInfo,
                   [&](TX3DNode*, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                       seenShapes.push_back(stack.Top()->ShapeNode);
                       seenTexture = stack.Top()->GetTexture();
                   });
    EXPECT_EQ(seenShapes, std::vector<TX3DNode*>{&shape});
    EXPECT_EQ(seenTexture, texture);
}

TEST(X3DAppearance, MaterialPropertiesOfTheTextureNameGiveNormalMapAndAlphaChannel)
{
    auto* property = new TMaterialProperty();
    property->TextureBaseName = "Brick";
    property->NormalMap = "brick_normal.png";
    property->AlphaChannel = "SIMPLE_YES_NO";
    MaterialPropertiesInstance().Add(property);

    TAppearanceNode appearance("", "file:///scene/");
    auto* texture = new TImageTextureNode();
    texture->FdUrl->Items().Add("textures/brick.png");
    appearance.SetTexture(texture);
    EXPECT_EQ(appearance.MaterialProperty(), property);
    TX3DReaderNames names(false, "file:///scene/", {2, 0});
    appearance.ParseAfter(names);
    auto* normalMap = dynamic_cast<TImageTextureNode*>(appearance.FdNormalMap->Value());
    ASSERT_NE(normalMap, nullptr);
    EXPECT_EQ(normalMap->FdUrl->Item(0), "brick_normal.png");
    EXPECT_EQ(normalMap->BaseUrl, "file:///scene/");
    EXPECT_EQ(texture->FdAlphaChannel->Value(), "SIMPLE_YES_NO");

    texture->FdUrl->Items().Clear();
    texture->FdUrl->Items().Add("");
    EXPECT_EQ(appearance.MaterialProperty(), nullptr);
    MaterialPropertiesInstance().Clear();
}

TEST(X3DTexture, AlphaChannelNamesAKindOrWarnsOncePerNode)
{
    TWarningCapture warnings;
    TImageTextureNode texture;
    struct TRow {
        const char* Text;
        TAlphaChannel Expected;
    };
    const TRow rows[] = {{"simple_yes_no", acSimpleYesNo},
                         {"FULL_RANGE", acFullRange},
                         {"None", acNone},
                         {"AUTO", acNone},
                         {"foo", acNone},
                         {"bar", acNone}};
    for (const TRow& row : rows) {
        texture.FdAlphaChannel->SetValue(row.Text);
        EXPECT_EQ(texture.EffectiveAlphaChannel(), row.Expected) << row.Text;
    }
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Invalid \"alphaChannel\" field value \"FOO\""});
}

TEST(X3DTexture, MultiTextureTakesTheGreatestKindOfItsTextures)
{
    TMultiTextureNode multi;
    EXPECT_EQ(multi.AlphaChannelData(), acNone);
    auto* full = new TImageTextureNode();
    full->FdAlphaChannel->SetValue("FULL_RANGE");
    auto* none = new TImageTextureNode();
    none->FdAlphaChannel->SetValue("NONE");
    multi.FdTexture->Add(full);
    multi.FdTexture->Add(none);
    EXPECT_EQ(multi.EffectiveAlphaChannel(), acFullRange);
}

TEST(X3DTexture, ImageTextureSkipsEmptyUrlsAndLoadsTheFirstThatWorks)
{
    TScratchFolder folder;
    TRGBImage image(2, 3);
    SaveImage(image, (folder.Path / "a.png").string());
    TWarningCapture warnings;
    const std::string base = "file://" + folder.Path.string() + "/";
    {
        TImageTextureNode texture("", base);
        texture.FdUrl->Items().Add("");
        texture.FdUrl->Items().Add("missing.png");
        texture.FdUrl->Items().Add("a.png");
        EXPECT_EQ(texture.TextureDescription(), "none");
        ASSERT_TRUE(texture.IsTextureImage());
        EXPECT_EQ(texture.TextureImage()->Width(), 2u);
        EXPECT_TRUE(texture.IsTextureLoaded());
        EXPECT_NE(texture.TextureUsedFullUrl().find("a.png"), std::string::npos);
        EXPECT_EQ(texture.TextureDescription(), "image from file \"" + texture.TextureUsedFullUrl() + "\"");
        ASSERT_EQ(warnings.Warnings().size(), 2u);
        EXPECT_EQ(warnings.Messages()[0], "Empty URL for ImageTexture ignored");
        EXPECT_EQ(warnings.Warnings()[1].Category, "Texture");
        EXPECT_EQ(X3DTexturesCache().CachedTexturesCount(), 1);
        // Unloaded, then loaded again on the next request.
        texture.SetIsTextureLoaded(false);
        EXPECT_EQ(X3DTexturesCache().CachedTexturesCount(), 0);
        EXPECT_TRUE(texture.IsTextureImage());
    }
    EXPECT_EQ(X3DTexturesCache().CachedTexturesCount(), 0);
    // The reload went through the list again; an empty list warns about nothing.
    TImageTextureNode empty;
    EXPECT_FALSE(empty.IsTextureImage());
    EXPECT_EQ(warnings.Warnings().size(), 4u);
}

TEST(X3DTexture, PixelTextureOwnsACopyOfItsImage)
{
    TPixelTextureNode texture;
    EXPECT_FALSE(texture.IsTextureImage());
    EXPECT_EQ(texture.TextureDescription(), "none");
    texture.FdImage->SetValue(std::make_unique<TRGBImage>(4, 2));
    texture.SetIsTextureLoaded(false);
    ASSERT_TRUE(texture.IsTextureImage());
    EXPECT_NE(texture.TextureImage(), &texture.FdImage->Value());
    EXPECT_EQ(texture.TextureDescription(), "inlined image (width = 4; height = 2; with alpha = FALSE)");
}

TEST(X3DTexture, MovieTextureCycleFollowsTheSpeed)
{
    TMovieTextureNode movie;
    movie.Duration = 10;
    movie.FdSpeed->SetValue(-2);
    EXPECT_DOUBLE_EQ(movie.CycleInterval(), 5);
    movie.FdSpeed->SetValue(0);
    EXPECT_DOUBLE_EQ(movie.CycleInterval(), 0);
}

TEST(X3DTextureTransform, TheMatrixMovesThenRotatesThenScalesThenMovesBack)
{
    TTextureTransformNode transform;
    transform.FdCenter->SetValue({0.5f, 0.5f});
    transform.FdRotation->SetValue(std::numbers::pi_v<float> / 2);
    const TVector3Single p = MatrixMultPoint(transform.TransformMatrix(), {0, 0, 0});
    EXPECT_NEAR(p[0], -1, 1e-6);
    EXPECT_NEAR(p[1], 0, 1e-6);
    transform.FdRotation->SetValue(0);
    transform.FdScale->SetValue({2, 3});
    transform.FdTranslation->SetValue({1, 0});
    const TVector3Single q = MatrixMultPoint(transform.TransformMatrix(), {0, 0, 0});
    EXPECT_NEAR(q[0], 2.5, 1e-6);
    EXPECT_NEAR(q[1], 1, 1e-6);

    TMultiTextureTransformNode multi;
    try {
        multi.TransformMatrix();
        FAIL() << "no exception";
    } catch (const EInternalError& e) {
        EXPECT_NE(e.Message().find("You cannot get single TransformMatrix from MultiTextureTransform node"),
                  std::string::npos);
    }
}
