// Generated texture coordinates of the mesh drawer: what is on while the
// shape draws and what is off afterwards.
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/coordinate_renderers.h"

using namespace render_test;

namespace {

// Looks at the texture generation of units 0 and 1 just before the drawer cleans up.
class TSpyRenderer : public TCoordinateRenderer {
public:
    using TCoordinateRenderer::TCoordinateRenderer;
    GLint Mode[2] = {0, 0};
    bool GenR[2] = {false, false}, GenQ[2] = {false, false};

protected:
    void DrawEnd() override
    {
        for (int unit = 0; unit < 2; ++unit) {
            GLExt.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            Mode[unit] = glIsEnabled(GL_TEXTURE_GEN_S) ? 0 : -1;
            if (Mode[unit] == 0)
                glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &Mode[unit]);
            GenR[unit] = glIsEnabled(GL_TEXTURE_GEN_R);
            GenQ[unit] = glIsEnabled(GL_TEXTURE_GEN_Q);
        }
        TCoordinateRenderer::DrawEnd();
    }
};

}  // namespace

using CoordinateRenderers = GLTest;

TEST_F(CoordinateRenderers, GeneratedCoordinatesAreOnOnlyWhileTheShapeDraws)
{
    const struct {
        TTexCoordGeneration Generation;
        bool CubeMaps;
        GLint Mode;
        bool R, Q;
        const char* Warning;
    } cases[] = {
        {tcgObjectLinear, true, GL_OBJECT_LINEAR, true, false, nullptr},
        {tcgBounds2D, true, GL_OBJECT_LINEAR, false, false, nullptr},
        {tcgSphereMap, true, GL_SPHERE_MAP, false, false, nullptr},
        {tcgEyeLinear, true, GL_EYE_LINEAR, true, false, nullptr},
        {tcgWorldSpaceReflection, true, GL_REFLECTION_MAP, true, false, nullptr},
        {tcgWorldSpaceNormal, false, GL_OBJECT_LINEAR, true, false,
         "VRML/X3D: ARB_texture_cube_map not supported by your OpenGL implementation, cannot generate texture "
         "coordinates with mode = \"CAMERASPACENORMAL\", will do \"COORD\" instead"},
    };
    ASSERT_TRUE(GLFeatures->MultiTextureEnabled && GLFeatures->TextureUnitCount >= 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Generation));
        TFeaturesOverride features(*GLFeatures);
        if (!c.CubeMaps)
            features.Features().CubeMapSupport = TGLSupportLevel::None;
        scene_test::TWarningCatcher warnings;
        TRenderScene scene;
        scene.Load("Shape { geometry QUAD }");
        TGeometryArrays arrays;
        arrays.ReserveGeneratedTexCoord(c.Generation, 1);
        arrays.SetVertexCount(3);
        Context->BindScreen();
        scene.Renderer.BeginPass(nullptr, nullptr, 0);
        TSpyRenderer drawer(scene.Renderer, *scene.Shapes()[0]);
        drawer.VertexArrays = &arrays;
        drawer.Draw();
        EXPECT_EQ(drawer.Mode[0], -1);
        EXPECT_EQ(drawer.Mode[1], c.Mode);
        EXPECT_EQ(drawer.GenR[1], c.R);
        EXPECT_EQ(drawer.GenQ[1], c.Q);
        GLExt.glActiveTexture(GL_TEXTURE1);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));
        scene.Renderer.EndPass();
        if (c.Warning) {
            EXPECT_EQ(scene_test::Warnings(), std::vector<std::string>{c.Warning});
        } else {
            EXPECT_TRUE(scene_test::Warnings().empty());
        }
    }
}
