// Texture-node renderers: what each texture node uploads, binds and
// enables, the MultiTexture combiner set-up on the texture units, and a
// textured quad against its reference picture.
#include "tests/viewer/engine/render/reference_scenes.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/texture_node_renderers.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

using namespace render_test;

namespace {

const std::string Pixels = "PixelTexture { image 2 2 3 0xFF0000 0x00FF00 0x0000FF 0xFFFF00 }";

class TextureNodeRenderers : public GLTest {
protected:
    void TearDown() override
    {
        for (GLint unit = 0; unit < GLFeatures->TextureUnitCount; ++unit)
            scene.Renderer.ClearTextureUnit(unit);
        scene.Renderer.SelectTextureUnit(0);
    }

    // Loads the shape and prepares its textures as drawing would.
    TGLTextureNode* PreparedTexture(const std::string& texture)
    {
        scene.Load("Shape { appearance Appearance { texture DEF T " + texture + " } geometry QUAD }");
        for (TTestGLShape* shape : scene.Shapes())
            shape->PrepareResources(false);
        return scene.Renderer.TextureRenderers().RendererOfNode(Node("T"));
    }
    TX3DNode* Node(const char* name) { return scene.RootNode()->FindNode(&TX3DNode::ClassInfo, name, false); }

    static bool TextureEnabledOn(GLint unit)
    {
        GLExt.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        const bool enabled = glIsEnabled(GL_TEXTURE_2D);
        GLExt.glActiveTexture(GL_TEXTURE0);
        return enabled;
    }
    static GLint EnvOn(GLint unit, GLenum name)
    {
        GLExt.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
        GLExt.glActiveTexture(GL_TEXTURE0);
        return value;
    }
    static float EnvFloatOn(GLint unit, GLenum name)
    {
        GLExt.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        GLfloat value = 0;
        glGetTexEnvfv(GL_TEXTURE_ENV, name, &value);
        GLExt.glActiveTexture(GL_TEXTURE0);
        return value;
    }

    TRenderScene scene;
};

TEST_F(TextureNodeRenderers, QuadWithTwoByTwoImageShowsEachTexelInItsQuarter)
{
    scene.Load(TwoByTwoTexelsQuad());
    scene.RenderFrame(*Context);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const auto picture = GrabPicture(*Context);
    EXPECT_TRUE(MatchesReference(*picture, "texels_2x2_quad"));
    // Rows of the picture count from the bottom; the image's first row is its top.
    const std::tuple<std::uint32_t, std::uint32_t, TVector3Byte> quarters[] = {
        {70, 186, {255, 0, 0}}, {186, 186, {0, 255, 0}}, {70, 70, {0, 0, 255}}, {186, 70, {255, 255, 0}}};
    for (const auto& [x, y, colour] : quarters) {
        const TVector3Byte pixel = PixelAt(*picture, x, y);
        EXPECT_TRUE(vector_ops::PerfectlyEqual(pixel, colour))
            << x << ", " << y << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
    }
    // Outside the quad the clear colour stays.
    const TVector3Byte outside = PixelAt(*picture, 2, 2);
    EXPECT_TRUE(vector_ops::PerfectlyEqual(outside, TVector3Byte{outside[0], outside[0], outside[0]})
                && std::abs(outside[0] - 127) <= 1)
        << int(outside[0]) << " " << int(outside[1]) << " " << int(outside[2]);
}

TEST_F(TextureNodeRenderers, MultiTextureEnablesNoMoreUnitsThanTheImplementationHas)
{
    TGLTextureNode* multi =
        PreparedTexture("MultiTexture { texture [ " + Pixels + " " + Pixels + " " + Pixels + " ] }");
    ASSERT_NE(multi, nullptr);
    std::int32_t used = -1;
    multi->EnableUnits(2, used);
    EXPECT_EQ(used, 2);
    EXPECT_TRUE(TextureEnabledOn(0));
    EXPECT_TRUE(TextureEnabledOn(1));
    EXPECT_FALSE(TextureEnabledOn(2));
}

TEST_F(TextureNodeRenderers, MultiTextureInsideMultiTextureWarnsAndLeavesItsUnitCleared)
{
    scene_test::TWarningCatcher warnings;
    TGLTextureNode* multi = PreparedTexture("MultiTexture { texture [ " + Pixels + " MultiTexture { texture " + Pixels
                                            + " } " + Pixels + " ] }");
    ASSERT_NE(multi, nullptr);
    std::int32_t used = -1;
    multi->EnableUnits(GLFeatures->TextureUnitCount, used);
    EXPECT_EQ(used, 3);
    EXPECT_TRUE(TextureEnabledOn(0));
    EXPECT_FALSE(TextureEnabledOn(1));
    EXPECT_TRUE(TextureEnabledOn(2));
    ASSERT_FALSE(scene_test::Warnings().empty());
    EXPECT_EQ(scene_test::Warnings()[0], "VRML/X3D: Child of MultiTexture node cannot be another MultiTexture node");
}

TEST_F(TextureNodeRenderers, MultiTextureModesSetTheTextureCombiners)
{
    TGLTextureNode* multi = PreparedTexture("MultiTexture { texture [ " + Pixels + " " + Pixels + " " + Pixels
                                            + " ] mode [ \"MODULATE2X\" \"modulate/replace\" \"BLENDFACTORALPHA\" ] "
                                              "color 0.25 0.5 0.75 alpha 0.5 }");
    ASSERT_NE(multi, nullptr);
    std::int32_t used = 0;
    multi->EnableUnits(3, used);
    ASSERT_EQ(used, 3);
    EXPECT_EQ(EnvOn(0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
    EXPECT_EQ(EnvOn(0, GL_COMBINE_RGB), GL_MODULATE);
    EXPECT_EQ(EnvOn(0, GL_COMBINE_ALPHA), GL_MODULATE);
    EXPECT_EQ(EnvFloatOn(0, GL_RGB_SCALE), 2.0f);
    EXPECT_EQ(EnvFloatOn(0, GL_ALPHA_SCALE), 2.0f);
    EXPECT_EQ(EnvOn(0, GL_SOURCE0_RGB), GL_TEXTURE);
    EXPECT_EQ(EnvOn(0, GL_SOURCE1_RGB), GL_PREVIOUS);

    EXPECT_EQ(EnvOn(1, GL_COMBINE_RGB), GL_MODULATE);
    EXPECT_EQ(EnvOn(1, GL_COMBINE_ALPHA), GL_REPLACE);
    EXPECT_EQ(EnvOn(1, GL_SOURCE0_ALPHA), GL_TEXTURE);
    EXPECT_EQ(EnvFloatOn(1, GL_RGB_SCALE), 1.0f);

    EXPECT_EQ(EnvOn(2, GL_COMBINE_RGB), GL_INTERPOLATE);
    EXPECT_EQ(EnvOn(2, GL_SOURCE2_RGB), GL_CONSTANT);
    EXPECT_EQ(EnvOn(2, GL_OPERAND2_ALPHA), GL_SRC_ALPHA);
    GLExt.glActiveTexture(GL_TEXTURE2);
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    GLExt.glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 0.5f}));
}

TEST_F(TextureNodeRenderers, SingleTextureUsesOneUnitAndItsReleaseGivesTheTextureBack)
{
    const std::int32_t before = SharedContextCache().ImageTextureCount();
    TGLTextureNode* image = PreparedTexture(Pixels);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(SharedContextCache().ImageTextureCount(), before + 1);
    std::int32_t used = 0;
    image->EnableUnits(GLFeatures->TextureUnitCount, used);
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(TextureEnabledOn(0));
    EXPECT_EQ(EnvOn(0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
    image->EnableUnits(0, used);
    EXPECT_EQ(used, 0);
    scene.Renderer.ReleaseTexture(Node("T"));
    EXPECT_EQ(scene.Renderer.TextureRenderers().RendererOfNode(Node("T")), nullptr);
    EXPECT_EQ(SharedContextCache().ImageTextureCount(), before);
}

TEST_F(TextureNodeRenderers, ShaderTextureCountsAsBoundWithoutAnOpenGLTexture)
{
    TGLTextureNode* shader = PreparedTexture("ShaderTexture { }");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->BindToUnit(0));
    std::int32_t used = 0;
    shader->EnableUnits(1, used);
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(TextureEnabledOn(0));
}

TEST_F(TextureNodeRenderers, FilterNamesOfTextureProperties)
{
    struct TRow {
        const char* Min;
        const char* Mag;
        TMinFilterKind MinFilter;
        TMagFilterKind MagFilter;
        std::vector<std::string> Warnings;
    };
    const std::string avalonMin =
        "\" is not allowed texture minification, this is an Avalon-only extension, please fix to \"";
    const std::string avalonMag =
        "\" is not allowed texture magnification, this is an Avalon-only extension, please fix to \"";
    const TRow rows[] = {
        {"AVG_PIXEL", "AVG_PIXEL", minfLinear, magfLinear, {}},
        {"avg_pixel_nearest_mipmap", "nearest_pixel", minfLinearMipNearest, magfNearest, {}},
        {"NEAREST_PIXEL_AVG_MIPMAP", "FASTEST", minfNearestMipLinear, magfNearest, {}},
        {"NICEST", "NICEST", minfLinearMipLinear, magfLinear, {}},
        {"DEFAULT", "DEFAULT", minfNearestMipNearest, magfNearest, {}},
        {"NEAREST",
         "LINEAR",
         minfNearest,
         magfLinear,
         {"VRML/X3D: \"NEAREST" + avalonMin + "NEAREST_PIXEL\"", "VRML/X3D: \"LINEAR" + avalonMag + "AVG_PIXEL\""}},
        {"Blurry",
         "AVG_PIXEL_AVG_MIPMAP",
         minfNearestMipNearest,
         magfNearest,
         {"VRML/X3D: Unknown texture minification filter \"Blurry\"",
          "VRML/X3D: Unknown texture magnification filter \"AVG_PIXEL_AVG_MIPMAP\""}},
    };
    TGLTextureNode* shader = PreparedTexture("ShaderTexture { }");
    ASSERT_NE(shader, nullptr);
    scene.Renderer.Attributes().SetDefaultMinFilter(minfNearestMipNearest);
    scene.Renderer.Attributes().SetDefaultMagFilter(magfNearest);
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Min);
        scene_test::TWarningCatcher warnings;
        TTexturePropertiesNode properties;
        properties.FdMinificationFilter->SetValue(std::string(row.Min));
        properties.FdMagnificationFilter->SetValue(std::string(row.Mag));
        properties.FdAnisotropicDegree->SetValue(4.0f);
        TTextureFilters filters;
        float anisotropy = 0;
        shader->FiltersFrom(&properties, filters, anisotropy);
        EXPECT_EQ(filters.MinFilter, row.MinFilter);
        EXPECT_EQ(filters.MagFilter, row.MagFilter);
        EXPECT_EQ(anisotropy, 4.0f);
        EXPECT_EQ(scene_test::Warnings(), row.Warnings);
    }
    TTextureFilters filters;
    float anisotropy = 0;
    shader->FiltersFrom(nullptr, filters, anisotropy);
    EXPECT_EQ(filters, (TTextureFilters{magfNearest, minfNearestMipNearest}));
    EXPECT_EQ(anisotropy, 1.0f);
}

}  // namespace

// The list finds a node's renderer by the node, also after renderers from
// its middle went and once all went.
TEST_F(TextureNodeRenderers, RenderersAreFoundByNodeAfterOthersAreReleased)
{
    struct TList : TResourceRendererList {
        using TResourceRendererList::Add;
    };
    scene.Load("DEF A Group {} DEF B Group {} DEF C Group {}");
    TX3DNode* nodes[] = {Node("A"), Node("B"), Node("C")};
    TList list;
    std::vector<TResourceRenderer*> renderers;
    for (TX3DNode* node : nodes) {
        auto renderer = std::make_unique<TResourceRenderer>(scene.Renderer, node);
        renderers.push_back(renderer.get());
        list.Add(std::move(renderer));
    }
    EXPECT_EQ(list.FindNodeIndex(nodes[2]), 2);
    list.ReleaseNode(nodes[1]);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindNodeIndex(nodes[1]), -1);
    EXPECT_EQ(list.FindNodeIndex(nodes[2]), 1);
    EXPECT_EQ(list.RendererOfNode(nodes[2]), renderers[2]);
    EXPECT_EQ(list.RendererOfNode(nodes[0]), renderers[0]);
    list.ReleaseAll();
    EXPECT_EQ(list.RendererOfNode(nodes[0]), nullptr);
    EXPECT_EQ(list.FindNodeIndex(nodes[2]), -1);
}
