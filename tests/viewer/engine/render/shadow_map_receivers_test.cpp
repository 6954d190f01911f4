// The graph edits that give shadow-receiving shapes their lights' shadow
// maps and projected texture coordinates.
#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/render/shadow_map_receivers.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <gtest/gtest.h>

namespace {

const std::string Pixels = "PixelTexture { image 1 1 3 0xFF0000 }";
const std::string Face = "coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 -1 ]";

// Type and name of each item: "ImageTexture:", "GeneratedShadowMap:Sun_ShadowMap...".
std::vector<std::string> Items(const TMFNode& field)
{
    std::vector<std::string> items;
    for (std::int32_t i = 0; i < field.Count(); ++i)
        items.push_back(field.GetItem(i)->NodeTypeName() + ":" + field.GetItem(i)->NodeName);
    return items;
}

class ShadowMapReceivers : public ::testing::Test {
protected:
    void Load(const std::string& body) { scene.Load(body); }
    void Run(bool on = true) { ProcessShadowMapsReceivers(scene.RootNode(), scene.ShapeTree(), on, 256); }
    template <class T> T* Node(const char* name)
    {
        return dynamic_cast<T*>(scene.RootNode()->FindNode(&TX3DNode::ClassInfo, name, false));
    }
    TMultiTextureNode* Texture(const char* shape)
    {
        return dynamic_cast<TMultiTextureNode*>(Node<TShapeNode>(shape)->GetAppearance()->FdTexture->Value());
    }
    TMultiTextureCoordinateNode* TexCoord(const char* geometry)
    {
        return dynamic_cast<TMultiTextureCoordinateNode*>(Node<TIndexedFaceSetNode>(geometry)->FdTexCoord->Value());
    }

    scene_test::TTestScene scene;
};

TEST_F(ShadowMapReceivers, LightWithShadowsWrapsTextureAndCoordinatesOfEveryShape)
{
    Load("DEF Sun SpotLight { shadows TRUE location 0 0 5 direction 0 0 -1 } "
         "DEF S Shape { appearance Appearance { texture DEF Img "
         + Pixels + " } geometry DEF G IndexedFaceSet { " + Face
         + " texCoord DEF TC TextureCoordinate { point [ 0 0, 1 0, 1 1, 0 1 ] } } }");
    Run();
    TMultiTextureNode* texture = Texture("S");
    ASSERT_NE(texture, nullptr);
    const std::vector<std::string> textures = {
        "PixelTexture:Img", "GeneratedShadowMap:Sun_ShadowMap_generated_by_ProcessShadowMapsReceivers"};
    EXPECT_EQ(Items(*texture->FdTexture), textures);
    TMultiTextureCoordinateNode* texCoord = TexCoord("G");
    ASSERT_NE(texCoord, nullptr);
    const std::vector<std::string> coords = {
        "TextureCoordinate:TC", "ProjectedTextureCoordinate:Sun_TexGen_generated_by_ProcessShadowMapsReceivers"};
    EXPECT_EQ(Items(*texCoord->FdTexCoord), coords);

    auto* map = static_cast<TGeneratedShadowMapNode*>(texture->FdTexture->GetItem(1));
    auto* light = Node<TAbstractLightNode>("Sun");
    EXPECT_EQ(map->FdUpdate->Value(), "ALWAYS");
    EXPECT_EQ(map->FdSize->Value(), 256);
    EXPECT_EQ(map->FdLight->Value(), light);
    EXPECT_EQ(static_cast<TProjectedTextureCoordinateNode*>(texCoord->FdTexCoord->GetItem(1))->FdProjector->Value(),
              light);
    // The shape is caster and receiver: its distance 5 from the light bounds both planes.
    EXPECT_NEAR(light->FdProjectionFar->Value(), 5, 1e-4);
    EXPECT_NEAR(light->FdProjectionNear->Value(), 5, 1e-4);

    // A second run removes what the first made and makes it again, in the same wrappers.
    Run();
    EXPECT_EQ(Texture("S"), texture);
    EXPECT_EQ(TexCoord("G"), texCoord);
    EXPECT_EQ(Items(*texture->FdTexture), textures);
    EXPECT_EQ(Items(*texCoord->FdTexCoord), coords);

    // Shadow maps off: the generated nodes go, the wrappers stay.
    Run(false);
    EXPECT_EQ(Texture("S"), texture);
    EXPECT_EQ(Items(*texture->FdTexture), std::vector<std::string>{"PixelTexture:Img"});
    EXPECT_EQ(Items(*TexCoord("G")->FdTexCoord), std::vector<std::string>{"TextureCoordinate:TC"});
}

TEST_F(ShadowMapReceivers, UnnamedLightsGetDistinctNamesThatRepeatFromRunToRun)
{
    Load("DirectionalLight { shadows TRUE direction 0 0 -1 } DirectionalLight { shadows TRUE direction 0 -1 0 } "
         "DEF S Shape { geometry DEF G IndexedFaceSet { "
         + Face + " } }");
    Run();
    ASSERT_NE(Texture("S"), nullptr);
    const std::vector<std::string> textures = {
        "GeneratedShadowMap:Light0_ShadowMap_generated_by_ProcessShadowMapsReceivers",
        "GeneratedShadowMap:Light1_ShadowMap_generated_by_ProcessShadowMapsReceivers"};
    EXPECT_EQ(Items(*Texture("S")->FdTexture), textures);
    const std::vector<std::string> coords = {
        "ProjectedTextureCoordinate:Light0_TexGen_generated_by_ProcessShadowMapsReceivers",
        "ProjectedTextureCoordinate:Light1_TexGen_generated_by_ProcessShadowMapsReceivers"};
    EXPECT_EQ(Items(*TexCoord("G")->FdTexCoord), coords);
    Run();
    EXPECT_EQ(Items(*Texture("S")->FdTexture), textures);
    EXPECT_EQ(Items(*TexCoord("G")->FdTexCoord), coords);
}

TEST_F(ShadowMapReceivers, CoordinatesAreFilledSoThatTheProjectionSitsAtTheShadowMapsUnit)
{
    Load("DEF L PointLight { location 0 0 3 projectionNear 0.5 } "
         "DEF S Shape { appearance Appearance { receiveShadows USE L texture MultiTexture { texture [ "
         + Pixels + " " + Pixels + " " + Pixels
         + " ] } textureTransform DEF TT TextureTransform { } } "
           "geometry DEF G IndexedFaceSet { "
         + Face + " texCoord DEF TC TextureCoordinate { point [ 0 0 ] } } }");
    Run();
    const std::vector<std::string> coords = {
        "TextureCoordinate:TC", "TextureCoordinateGenerator:", "TextureCoordinateGenerator:",
        "ProjectedTextureCoordinate:L_TexGen_generated_by_ProcessShadowMapsReceivers"};
    ASSERT_NE(TexCoord("G"), nullptr);
    EXPECT_EQ(Items(*TexCoord("G")->FdTexCoord), coords);
    EXPECT_EQ(static_cast<TTextureCoordinateGeneratorNode*>(TexCoord("G")->FdTexCoord->GetItem(1))->FdMode->Value(),
              "BOUNDS");
    EXPECT_EQ(Texture("S")->FdTexture->Count(), 4);
    // A single texture transformation moves into a MultiTextureTransform.
    auto* transform =
        dynamic_cast<TMultiTextureTransformNode*>(Node<TShapeNode>("S")->GetAppearance()->FdTextureTransform->Value());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(Items(*transform->FdTextureTransform), std::vector<std::string>{"TextureTransform:TT"});
    // The author's near distance stays; only the far one is computed.
    EXPECT_EQ(Node<TAbstractLightNode>("L")->FdProjectionNear->Value(), 0.5f);
    EXPECT_GT(Node<TAbstractLightNode>("L")->FdProjectionFar->Value(), 0);
}

TEST_F(ShadowMapReceivers, OwnDefaultShadowMapIsTakenOffTheLightAndItsSettingsKept)
{
    Load("DEF L DirectionalLight { shadows TRUE defaultShadowMap GeneratedShadowMap { update \"NEXT_FRAME_ONLY\" "
         "size 512 } } DEF S Shape { geometry DEF G IndexedFaceSet { "
         + Face + " } }");
    Run();
    auto* light = Node<TAbstractLightNode>("L");
    EXPECT_EQ(light->FdDefaultShadowMap->Value(), nullptr);
    auto* map = static_cast<TGeneratedShadowMapNode*>(Texture("S")->FdTexture->GetItem(0));
    EXPECT_EQ(map->FdSize->Value(), 512);
    // Later runs make a new map with the remembered settings.
    Run();
    auto* again = static_cast<TGeneratedShadowMapNode*>(Texture("S")->FdTexture->GetItem(0));
    EXPECT_EQ(again->FdSize->Value(), 512);
    EXPECT_EQ(again->FdUpdate->Value(), "NEXT_FRAME_ONLY");
    EXPECT_EQ(again->NodeName, "L_ShadowMap_generated_by_ProcessShadowMapsReceivers");
}

TEST_F(ShadowMapReceivers, GeometryWithoutTextureCoordinatesWarnsAndReceivesNothing)
{
    scene_test::TWarningCatcher warnings;
    Load("DirectionalLight { shadows TRUE } DEF S Shape { appearance Appearance { } geometry IndexedLineSet { "
         "coord Coordinate { point [ 0 0 0, 1 0 0 ] } coordIndex [ 0 1 ] } }");
    Run();
    EXPECT_EQ(Texture("S"), nullptr);
    ASSERT_FALSE(scene_test::Warnings().empty());
    EXPECT_EQ(scene_test::Warnings().back(),
              "VRML/X3D: Geometry node \"IndexedLineSet\" does not have a texCoord, cannot be shadow maps receiver.");
}

}  // namespace
