// Normal maps of appearances bound for bump mapping.
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/bump_mapping_renderer.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

using namespace render_test;

namespace {

class BumpMapping : public GLTest {
protected:
    // The shape's state and its prepared normal-map item.
    TBumpMappingRenderer* Prepare(const std::string& normalMap)
    {
        scene.Load("Shape { appearance Appearance { normalMap " + normalMap + " heightMapScale 0.25 } geometry QUAD }");
        scene.Shapes()[0]->PrepareResources(false);
        state = scene.Shapes()[0]->State(true);
        return static_cast<TBumpMappingRenderer*>(scene.Renderer.NormalMapRenderers().RendererOfNode(
            dynamic_cast<TAbstractShapeNode*>(state->ShapeNode)->GetAppearance()));
    }
    TRenderScene scene;
    TX3DGraphTraverseState* state = nullptr;
};

}  // namespace

TEST_F(BumpMapping, NormalMapTakesTheNextUnitAndSetsUpTheShader)
{
    ASSERT_NE(Prepare("PixelTexture { image 1 1 4 0x8080FF80 alphaChannel \"FULL_RANGE\" }"), nullptr);
    ASSERT_EQ(scene.Renderer.NormalMappingInEffect(), nmBasic);
    scene.Renderer.NormalMapSupported = true;
    TShader shader;
    std::int32_t unit = 1;
    EXPECT_NE(scene.Renderer.NormalMapRenderers().EnableAppearance(*state, unit, shader), nullptr);
    EXPECT_EQ(unit, 2);
    EXPECT_TRUE(scene.Renderer.NormalMapActive);
    EXPECT_EQ(shader.BumpMethod, bmBasic);
    EXPECT_EQ(shader.NormalMapUnit, 1);
    EXPECT_TRUE(shader.HeightsInAlpha);
    EXPECT_EQ(shader.HeightMapScale, 0.25f);
    GLExt.glActiveTexture(GL_TEXTURE0);

    // Arrays without tangents: nothing.
    scene.Renderer.NormalMapSupported = false;
    TShader other;
    EXPECT_EQ(scene.Renderer.NormalMapRenderers().EnableAppearance(*state, unit, other), nullptr);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(other.BumpMethod, bmNone);
}

TEST_F(BumpMapping, NothingButAStillImageIsANormalMap)
{
    const struct {
        const char* What;
        const char* NormalMap;
        bool Item;
    } cases[] = {
        {"a movie", "MovieTexture { }", true},
        // A scene of a hundred thousand plain appearances would hold as many items.
        {"none: no item either", "NULL", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Prepare(c.NormalMap) != nullptr, c.Item);
        scene.Renderer.NormalMapSupported = true;
        TShader shader;
        std::int32_t unit = 0;
        EXPECT_EQ(scene.Renderer.NormalMapRenderers().EnableAppearance(*state, unit, shader), nullptr);
        EXPECT_EQ(unit, 0);
        EXPECT_EQ(shader.BumpMethod, bmNone);
    }
}

TEST_F(BumpMapping, NoNormalMappingWithoutGLSLOrMultiTexturing)
{
    TGLFeatures features = *GLFeatures;
    features.HasGL20 = true;
    features.MultiTextureEnabled = false;
    TFeaturesOverride without(features);
    EXPECT_EQ(scene.Renderer.NormalMappingInEffect(), nmNone);
    scene.Renderer.Attributes().SetNormalMapMethod(nmSteepParallax);
    without.Features().MultiTextureEnabled = true;
    EXPECT_EQ(scene.Renderer.NormalMappingInEffect(), nmSteepParallax);
}
