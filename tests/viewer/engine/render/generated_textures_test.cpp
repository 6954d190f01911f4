// Generated textures: their sizes, when their update field makes them
// render again, and the six-face capture of a cube map.
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/base/gl/render_to_texture.h"
#include "viewer/engine/render/cube_map_capture.h"
#include "viewer/engine/render/generated_textures.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"

using namespace render_test;

namespace {

class GeneratedTextures : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Context->BindScreen();
    }

    TX3DNode* Load(const std::string& texture)
    {
        scene.Load("Shape { appearance Appearance { texture DEF T " + texture + " } geometry QUAD }");
        for (TTestGLShape* shape : scene.Shapes())
            shape->PrepareResources(false);
        return scene.RootNode()->FindNode(&TX3DNode::ClassInfo, "T", false);
    }

    // Regenerates the texture of the only shape; how many times the scene was drawn.
    int Regenerate(TX3DNode* texture)
    {
        int renders = 0;
        bool restoreViewport = false;
        scene.Renderer.RegenerateTexture(
            *scene.Shapes().at(0), texture, [&] { ++renders; }, 0.1f, 100, restoreViewport, TCurrentCameraView{});
        EXPECT_EQ(restoreViewport, renders > 0);
        return renders;
    }

    TRenderScene scene;
};

TEST_F(GeneratedTextures, RenderedTextureOfAnIncorrectSizeWarnsAndTakesAPowerOfTwo)
{
    scene_test::TWarningCatcher warnings;
    TX3DNode* node = Load("RenderedTexture { dimensions [ 100 100 ] }");
    auto* item = dynamic_cast<TGLRenderedTextureNode*>(scene.Renderer.TextureRenderers().RendererOfNode(node));
    ASSERT_NE(item, nullptr);
    const std::int32_t size = item->TargetWidth;
    EXPECT_TRUE(size == 64 || size == 128) << size;
    EXPECT_EQ(item->TargetHeight, size);
    ASSERT_EQ(scene_test::Warnings().size(), 1u);
    EXPECT_EQ(scene_test::Warnings()[0],
              "VRML/X3D: Rendered texture size 100 x 100 is incorrect (texture size must be a power of two, > 0 and "
              "<= GL_MAX_TEXTURE_SIZE = "
                  + std::to_string(GLFeatures->MaxTextureEdge) + "), corrected to " + std::to_string(size) + " x "
                  + std::to_string(size));

    // Without dimensions both sides are 128, without a warning.
    scene_test::Warnings().clear();
    TX3DNode* plain = Load("RenderedTexture { dimensions [ ] }");
    auto* plainItem = dynamic_cast<TGLRenderedTextureNode*>(scene.Renderer.TextureRenderers().RendererOfNode(plain));
    ASSERT_NE(plainItem, nullptr);
    EXPECT_EQ(plainItem->TargetWidth, 128);
    EXPECT_EQ(plainItem->TargetHeight, 128);
    EXPECT_TRUE(scene_test::Warnings().empty());
}

TEST_F(GeneratedTextures, AbsurdSizesAreCutToWhatTheRendererAffordsWithOneWarningNamingTheNode)
{
    // Colour and depth with stencil, four bytes a pixel each, on every face.
    constexpr std::uint64_t budget = std::uint64_t{64} << 20, bytesPerPixel = 8;
    const auto warnedOnce = [](const std::string& name, const std::string& asked) {
        ASSERT_EQ(scene_test::Warnings().size(), 1u);
        EXPECT_EQ(scene_test::Warnings()[0].rfind("VRML/X3D: " + name + ": a generated texture of " + asked
                                                      + " is more than the renderer affords (64 MiB), reduced to ",
                                                  0),
                  0u)
            << scene_test::Warnings()[0];
    };
    {
        scene_test::TWarningCatcher warnings;
        TX3DNode* node = Load("RenderedTexture { dimensions [ 1000000 1000000 ] }");
        auto* item = dynamic_cast<TGLRenderedTextureNode*>(scene.Renderer.TextureRenderers().RendererOfNode(node));
        ASSERT_NE(item, nullptr);
        const auto pixels =
            static_cast<std::uint64_t>(item->TargetWidth) * static_cast<std::uint64_t>(item->TargetHeight);
        EXPECT_LE(pixels * bytesPerPixel, budget);
        EXPECT_GE(pixels * bytesPerPixel * 4, budget) << "no more than needed is cut";
        EXPECT_LE(item->TargetWidth, GLFeatures->MaxTextureEdge);
        warnedOnce("RenderedTexture(T)", "1000000 x 1000000");
        const std::string taken = std::to_string(item->TargetWidth) + " x " + std::to_string(item->TargetHeight);
        EXPECT_TRUE(scene_test::Warnings()[0].ends_with("reduced to " + taken)) << scene_test::Warnings()[0];
        EXPECT_EQ(Regenerate(node), 0);
    }
    if (GLFeatures->CubeMapSupport != TGLSupportLevel::None) {
        scene_test::TWarningCatcher warnings;
        TX3DNode* node = Load("GeneratedCubeMapTexture { size 1000000000 }");
        auto* item =
            dynamic_cast<TGLGeneratedCubeMapTextureNode*>(scene.Renderer.TextureRenderers().RendererOfNode(node));
        ASSERT_NE(item, nullptr);
        const auto edge = static_cast<std::uint64_t>(item->EdgeSize);
        EXPECT_LE(6 * edge * edge * bytesPerPixel, budget);
        EXPECT_GT(edge, 0u);
        warnedOnce("GeneratedCubeMapTexture(T)", "1000000000");
    }
    {
        scene_test::TWarningCatcher warnings;
        TX3DNode* node = Load("GeneratedShadowMap { size 1000000 }");
        auto* item = scene.Renderer.TextureRenderers().RendererOfNode(node);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->BindToUnit(0));
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_GT(width, 0);
        EXPECT_LE(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(width) * bytesPerPixel, budget);
        warnedOnce("GeneratedShadowMap(T)", "1000000");
    }
    // Sizes within the budget are left as they are, without a warning.
    scene_test::TWarningCatcher warnings;
    const auto* item = dynamic_cast<TGLRenderedTextureNode*>(
        scene.Renderer.TextureRenderers().RendererOfNode(Load("RenderedTexture { dimensions [ 512 256 ] }")));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::make_pair(item->TargetWidth, item->TargetHeight), std::make_pair(512, 256));
    EXPECT_TRUE(scene_test::Warnings().empty());
}

TEST_F(GeneratedTextures, NextFrameOnlyRendersOnceAndThenReadsNone)
{
    auto* node =
        static_cast<TRenderedTextureNode*>(Load("RenderedTexture { update \"NEXT_FRAME_ONLY\" dimensions [ 16 16 ] }"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Regenerate(node), 1);
    EXPECT_EQ(node->FdUpdate->Value(), "NONE");
    EXPECT_EQ(Regenerate(node), 0);
}

TEST_F(GeneratedTextures, RenderedTextureHoldsWhatItsRenderDrew)
{
    auto* node =
        static_cast<TRenderedTextureNode*>(Load("RenderedTexture { update \"NEXT_FRAME_ONLY\" dimensions [ 16 16 ] }"));
    ASSERT_NE(node, nullptr);
    const auto texel = [&] {
        scene.Renderer.TextureRenderers().BindNode(node, 0);
        std::vector<std::uint8_t> pixels(16 * 16 * 3);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return std::vector<int>{pixels[0], pixels[1], pixels[2]};
    };
    // Magenta until the first update.
    EXPECT_EQ(texel(), (std::vector<int>{255, 0, 255}));
    bool restoreViewport = false;
    TRenderingTargetKind kind = ctScreen;
    scene.Renderer.RegenerateTexture(
        *scene.Shapes().at(0), node,
        [&] {
            kind = ActiveRenderingCamera().TargetKind;
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        },
        0.1f, 100, restoreViewport, TCurrentCameraView{});
    EXPECT_EQ(kind, ctRenderedTexture);
    EXPECT_EQ(texel(), (std::vector<int>{0, 255, 0}));
    Context->BindScreen();
}

TEST_F(GeneratedTextures, AlwaysRendersOnlyWhenAnUpdateIsNeeded)
{
    auto* node = static_cast<TRenderedTextureNode*>(Load("RenderedTexture { update \"always\" dimensions [ 16 16 ] }"));
    ASSERT_NE(node, nullptr);
    TGeneratedTextureHandler& handler = node->GeneratedTextureHandler();
    handler.UpdateNeeded = false;
    EXPECT_EQ(Regenerate(node), 0);
    handler.UpdateNeeded = true;
    EXPECT_EQ(Regenerate(node), 1);
    EXPECT_FALSE(handler.UpdateNeeded);
    EXPECT_EQ(node->FdUpdate->Value(), "always");
}

TEST_F(GeneratedTextures, UnknownUpdateValueWarnsAndCountsAsNone)
{
    scene_test::TWarningCatcher warnings;
    auto* node =
        static_cast<TRenderedTextureNode*>(Load("RenderedTexture { update \"Sometimes\" dimensions [ 16 16 ] }"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Regenerate(node), 0);
    ASSERT_FALSE(scene_test::Warnings().empty());
    EXPECT_EQ(scene_test::Warnings().back(),
              "VRML/X3D: RenderedTexture.update invalid field value \"Sometimes\", will be treated like \"NONE\"");
}

TEST_F(GeneratedTextures, ShadowMapWithoutLightWarnsAndIsNotRendered)
{
    scene_test::TWarningCatcher warnings;
    TX3DNode* node = Load("GeneratedShadowMap { update \"ALWAYS\" size 64 }");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Regenerate(node), 0);
    ASSERT_FALSE(scene_test::Warnings().empty());
    EXPECT_EQ(scene_test::Warnings().back(),
              "VRML/X3D: GeneratedShadowMap(T) needs updating, but light = NULL or incorrect");
}

TEST_F(GeneratedTextures, CubeMapCaptureLooksAlongEachAxisAndRestoresTheProjection)
{
    const TMatrix4Single before = SetPerspectiveProjection(45, 1.5f, 0.5f, 50);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (int side = 0; side < 6; ++side)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(side), 0, GL_RGB, 16, 16, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TGLRenderToTexture target(16, 16);
    target.SetTexture(texture, GL_TEXTURE_CUBE_MAP_POSITIVE_X);
    target.GLContextOpen();

    const TVector3Single point{1, 2, 3};
    std::vector<TMatrix4Single> views;
    std::vector<TRenderingTargetKind> kinds;
    CaptureCubeMapFaces(
        texture, 16, point,
        [&] {
            views.push_back(ActiveRenderingCamera().ViewMatrix());
            kinds.push_back(ActiveRenderingCamera().TargetKind);
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        },
        0.1f, 10, target);
    target.GLContextClose();

    EXPECT_TRUE(matrix_ops::PerfectlyEqual(CurrentProjectionMatrix(), before));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 16);
    ASSERT_EQ(views.size(), 6u);
    const auto apply = [](const TMatrix4Single& m, const TVector4Single& v) {
        TVector4Single r{0, 0, 0, 0};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r[row] += m[col][row] * v[col];
        return r;
    };
    // The camera sits at the point; the face's direction is view -Z and its up view +Y.
    const TVector3Single directions[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int side = 0; side < 6; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(kinds[side], ctCubeMapEnvironment);
        const TVector4Single eye = apply(views[side], {point[0], point[1], point[2], 1});
        EXPECT_NEAR(std::abs(eye[0]) + std::abs(eye[1]) + std::abs(eye[2]), 0, 1e-5);
        const TVector3Single& d = directions[side];
        const TVector4Single forward = apply(views[side], {d[0], d[1], d[2], 0});
        EXPECT_NEAR(forward[2], -1, 1e-6);
    }
    const TVector4Single upOfTop = apply(views[2], {0, 0, 1, 0});
    EXPECT_NEAR(upOfTop[1], 1, 1e-6);

    // Every face holds what its render drew.
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    std::vector<std::uint8_t> face(16 * 16 * 3);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_RGB, GL_UNSIGNED_BYTE, face.data());
    EXPECT_EQ(face[0], 0);
    EXPECT_EQ(face[1], 255);
    glDeleteTextures(1, &texture);
    Context->BindScreen();
}

}  // namespace
