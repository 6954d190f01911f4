// Blending factors and per-shape occlusion queries.
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/render_test_support.h"

using namespace render_test;

using BlendingFactors = GLTest;

TEST_F(BlendingFactors, NamesAreLookedUpLowerCasedOnTheirSide)
{
    const struct {
        const char* Name;
        bool Source;
        bool Accepted;
        GLenum Factor;
        bool NeedsColor, NeedsAlpha;
    } cases[] = {
        {"SRC_ALPHA", true, true, GL_SRC_ALPHA, false, false},
        {"one_minus_src_alpha", false, true, GL_ONE_MINUS_SRC_ALPHA, false, false},
        {"src_alpha_saturate", true, true, GL_SRC_ALPHA_SATURATE, false, false},
        {"src_alpha_saturate", false, false, 0, false, false},
        {"none", true, false, 0, false, false},
        {"constant_color", true, true, GL_CONSTANT_COLOR, true, false},
        {"one_minus_constant_alpha", false, true, GL_ONE_MINUS_CONSTANT_ALPHA, false, true},
        {"bogus", false, false, 0, false, false},
    };
    TFeaturesOverride features(*GLFeatures);
    features.Features().HasBlendConstant = true;
    features.Features().HasGL14 = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.Source ? " source" : " destination"));
        scene_test::TWarningCatcher warnings;
        GLenum factor = 0;
        bool needsColor = false, needsAlpha = false;
        EXPECT_EQ(ParseBlendingFactor(c.Name, factor, needsColor, needsAlpha, c.Source), c.Accepted);
        EXPECT_EQ(factor, c.Factor);
        EXPECT_EQ(needsColor, c.NeedsColor);
        EXPECT_EQ(needsAlpha, c.NeedsAlpha);
        if (c.Accepted) {
            EXPECT_TRUE(scene_test::Warnings().empty());
        } else {
            EXPECT_EQ(scene_test::Warnings(),
                      std::vector<std::string>{std::string("VRML/X3D: Unknown blending ")
                                               + (c.Source ? "source" : "destination") + " factor name \"" + c.Name
                                               + "\""});
        }
    }
}

TEST_F(BlendingFactors, FactorsTheContextLacksFallBackSilently)
{
    TFeaturesOverride features(*GLFeatures);
    features.Features().HasBlendConstant = false;
    features.Features().HasGL14 = false;
    scene_test::TWarningCatcher warnings;
    const struct {
        const char* Name;
        bool Source;
    } cases[] = {{"constant_color", true}, {"constant_alpha", false}, {"src_color", true}, {"dst_color", false}};
    for (const auto& c : cases) {
        GLenum factor = 0;
        bool needsColor = false, needsAlpha = false;
        EXPECT_FALSE(ParseBlendingFactor(c.Name, factor, needsColor, needsAlpha, c.Source)) << c.Name;
    }
    EXPECT_TRUE(scene_test::Warnings().empty());
}

TEST_F(BlendingFactors, ShapesWithoutBlendModeUseTheSceneDefaults)
{
    TRenderScene scene;
    scene.Load("Shape { geometry QUAD }");
    TBlendingRenderer blending(GL_ONE, GL_ONE);
    blending.BeginBlendedPass();
    glBlendFunc(GL_ZERO, GL_ZERO);
    // Unchanged factors make no call.
    blending.ApplyShapeBlending(*scene.Shapes()[0]);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_ZERO);
    blending.BeginBlendedPass();
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_ONE);
}

using OcclusionQueries = GLTest;

TEST_F(OcclusionQueries, AShapeHiddenInOneFrameIsDrawnAsItsBoxInTheNext)
{
    TRenderScene scene;
    scene.UsePerShapeQueries = true;
    scene.Load(
        "Shape { geometry QUAD } Transform { translation 0 0 -5 scale 0.2 0.2 1 children Shape { geometry QUAD } }");
    ASSERT_TRUE(GLFeatures->HasOcclusionQuery);
    std::vector<std::vector<std::string>> framesDrawn;
    TRenderParams params;
    const auto frame = [&] {
        std::vector<std::string> drawn;
        scene.RenderFrame(*Context, {0, 0, 0}, [&](TGLShape& shape) {
            RenderShapeWithOcclusionQuery(
                shape,
                [&](TGLShape& s) {
                    scene.Renderer.DrawShape(s, nullptr);
                    drawn.push_back(s.BoundingBox().Data[0][2] < -1 ? "far" : "near");
                },
                params, scene.BoxState);
        });
        framesDrawn.push_back(drawn);
    };
    frame();
    EXPECT_EQ(params.OcclusionBoxesDrawn, 0);
    frame();
    EXPECT_EQ(params.OcclusionBoxesDrawn, 1);
    EXPECT_EQ(framesDrawn[0], (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(framesDrawn[1], (std::vector<std::string>{"near"}));
    // The box draws nothing visible.
    EXPECT_EQ(PixelAt(*GrabPicture(*Context), 128, 128)[0], 255);
}

TEST_F(OcclusionQueries, InsideAStencilTestNoQueryRuns)
{
    TRenderScene scene;
    scene.UsePerShapeQueries = true;
    scene.Load("Shape { geometry QUAD }");
    TRenderParams params;
    params.StencilTestDepth = 1;
    int renders = 0;
    scene.RenderFrame(*Context, {0, 0, 0}, [&](TGLShape& shape) {
        RenderShapeWithOcclusionQuery(
            shape, [&](TGLShape&) { ++renders; }, params, scene.BoxState);
    });
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(scene.Shapes()[0]->OcclusionQueryIssued);
}

using GLShapeChanges = GLTest;

TEST_F(GLShapeChanges, ChangesDropWhatTheyMakeStale)
{
    const struct {
        TX3DChanges Changes;
        bool ArraysDropped;
        TBufferKinds Stale;
        bool Prepared, BlendingKnown;
        int PrepareRequests;
    } cases[] = {
        {{chCoordPoints}, true, BufferKindBit(bkCoordinate), true, true, 0},
        {{chColorValues}, true, AllBufferKinds, true, true, 0},
        {{chTextureSource}, false, 0, false, false, 1},
        {{chTransparencyValue}, false, 0, true, false, 1},
        {{chRedrawOnly}, false, 0, true, true, 0},
    };
    for (const auto& c : cases) {
        TRenderScene scene;
        scene.Load("Shape { geometry QUAD }");
        scene.RenderFrame(*Context);
        TTestGLShape& shape = *scene.Shapes()[0];
        ASSERT_TRUE(shape.ArraysEntry && shape.RendererPrepared && shape.BlendingNeededKnown);
        shape.ApplyChanges(false, c.Changes);
        EXPECT_EQ(shape.ArraysEntry->VertexArrays == nullptr, c.ArraysDropped);
        EXPECT_EQ(shape.ArraysEntry->BuffersStale, c.Stale);
        EXPECT_EQ(shape.RendererPrepared, c.Prepared);
        EXPECT_EQ(shape.BlendingNeededKnown, c.BlendingKnown);
        EXPECT_EQ(shape.PrepareRequests, c.PrepareRequests);
    }
}
