// A viewport's screen effects: the chain of the main scene's effects after
// the built-in ambient occlusion, the occlusion's darkening of creases, its
// failure at context open, the effect textures per viewport size.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"

#include <algorithm>

using namespace view_test;

namespace {

// A ScreenEffect whose fragment code makes the colour c of the image into the given expression.
std::string Effect(const std::string& expression, bool needsDepth = false)
{
    std::string node = "ScreenEffect { needsDepth ";
    node += needsDepth ? "TRUE" : "FALSE";
    node += " shaders ComposedShader { language \"GLSL\" parts ShaderPart { type \"FRAGMENT\" url \"";
    node += "void main(void)\n{ vec4 c = screen_get_color(screen_position()); gl_FragColor = ";
    node += expression;
    node += "; }\" } } } ";
    return node;
}

// Turns r, g, b into g, b, r.
const std::string Rotate = Effect("vec4(c.g, c.b, c.r, 1.0)");
// Inverts red only.
const std::string InvertRed = Effect("vec4(1.0 - c.r, c.g, c.b, 1.0)");

// The frame's pixels, bottom row first.
std::vector<TVector3Byte> Pixels(TGLTestContext& context)
{
    std::vector<TVector3Byte> pixels(static_cast<std::size_t>(context.Width() * context.Height()));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, context.Width(), context.Height(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

::testing::AssertionResult Near(const TVector3Byte& pixel, std::array<int, 3> expected)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - expected[i]) > 2)
            return ::testing::AssertionFailure()
                << "pixel " << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]) << " expected "
                << expected[0] << "," << expected[1] << "," << expected[2];
    return ::testing::AssertionSuccess();
}

class ViewportScreenEffects : public TManagerFixture {
protected:
    void SetUp() override
    {
        TManagerFixture::SetUp();
        // Clear colour (0.2, 0.4, 0.6) in bytes.
        Manager->ClearColor = {0.2f, 0.4f, 0.6f, 1};
    }
    TVector3Byte Corner() { return Pixels(*Context)[0]; }
};

}  // namespace

TEST_F(ViewportScreenEffects, OcclusionAndTwoSceneEffectsRunAsThreePassesOcclusionFirst)
{
    Show(Rotate + InvertRed + "Transform { translation 0 0 -5 children Shape { geometry QUAD } }");
    ASSERT_TRUE(Manager->AmbientOcclusionAvailable());
    Manager->SetScreenSpaceAmbientOcclusion(true);
    Frame();
    EXPECT_EQ(Manager->CurrentEffectCount(), 3);
    EXPECT_TRUE(Manager->CurrentEffectsNeedDepth());
    ASSERT_EQ(Scene->ScreenEffectsCount(), 2);
    EXPECT_NE(&Manager->ScreenEffectAt(0), &Scene->ScreenEffects(0));
    EXPECT_EQ(&Manager->ScreenEffectAt(1), &Scene->ScreenEffects(0));
    EXPECT_EQ(&Manager->ScreenEffectAt(2), &Scene->ScreenEffects(1));
    // The flat background is not occluded; then rotate (0.4, 0.6, 0.2), then invert red.
    EXPECT_TRUE(Near(Corner(), {153, 153, 51}));

    // Without the occlusion the same two effects, in the same order.
    Manager->SetScreenSpaceAmbientOcclusion(false);
    Frame();
    EXPECT_EQ(Manager->CurrentEffectCount(), 2);
    EXPECT_FALSE(Manager->CurrentEffectsNeedDepth());
    EXPECT_EQ(&Manager->ScreenEffectAt(0), &Scene->ScreenEffects(0));
    EXPECT_TRUE(Near(Corner(), {153, 153, 51}));
    EXPECT_THROW(Scene->ScreenEffects(2), EInternalError);
}

TEST_F(ViewportScreenEffects, SceneEffectsCountOnlyWithShadersAllowedAndLinked)
{
    const struct {
        std::string Body;
        TShaderUse ShaderUse;
        std::int32_t Count;
        bool Warns;
        bool NeedsDepth = false;
    } rows[] = {
        {Rotate, suWhenNeeded, 1, false},
        {Rotate, suNever, 0, false},
        {Rotate + Effect("undefined_call(c)"), suWhenNeeded, 1, true},
        {Rotate + Effect("vec4(vec3(screen_get_depth(screen_position())), 1.0)", true), suWhenNeeded, 2, false, true},
        // A disabled effect is never linked.
        {"ScreenEffect { enabled FALSE shaders ComposedShader { language \"GLSL\" parts ShaderPart { type "
         "\"FRAGMENT\" url \"void main(void)\n{ gl_FragColor = vec4(1.0); }\" } } }",
         suWhenNeeded, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Body);
        Manager->SetMainScene(nullptr);
        Manager->Items().Clear();
        TWarningCatcher warnings;
        Show(row.Body + "Shape { geometry QUAD }");
        Scene->Attributes().SetShaderUse(row.ShaderUse);
        Frame();
        EXPECT_EQ(Scene->ScreenEffectsCount(), row.Count);
        EXPECT_EQ(Manager->CurrentEffectCount(), row.Count);
        EXPECT_EQ(Manager->CurrentEffectsNeedDepth(), row.NeedsDepth);
        const auto& messages = TWarningCatcher::Messages();
        const bool warned = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
            return m.find("Cannot use GLSL shader for ScreenEffect: ") != std::string::npos;
        });
        EXPECT_EQ(warned, row.Warns) << (messages.empty() ? "" : messages[0]);
        // Without effects the frame is drawn directly: the clear colour stays.
        if (row.Count == 0) {
            EXPECT_TRUE(Near(Corner(), {51, 102, 153}));
        }
    }
}

TEST_F(ViewportScreenEffects, OcclusionDarkensTheCreaseAndLeavesFlatPartsWhite)
{
    // A square in front of a larger one, a little behind it, that fills the view.
    Show("Shape { geometry QUAD } "
         "Transform { translation 0 0 -2 scale 20 20 1 children Shape { geometry QUAD } }");
    const auto darkPixels = [&] {
        Frame();
        const std::vector<TVector3Byte> pixels = Pixels(*Context);
        std::int32_t dark = 0;
        // The white squares darkened to grey; the clear colour around them is no grey.
        for (const TVector3Byte& p : pixels)
            if (p[0] == p[1] && p[1] == p[2] && p[0] < 235)
                ++dark;
        return dark;
    };
    const std::int32_t without = darkPixels();

    Manager->SetScreenSpaceAmbientOcclusion(true);
    const std::int32_t with = darkPixels();
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 0);
    // The middle of the front square stays white.
    const std::vector<TVector3Byte> pixels = Pixels(*Context);
    const std::int32_t w = Context->Width(), h = Context->Height();
    EXPECT_GE(pixels[static_cast<std::size_t>((h / 2) * w + w / 2)][0], 250);
}

TEST_F(ViewportScreenEffects, AFailedOcclusionShaderTurnsThePropertyOffAndLogs)
{
    Manager->GLContextClose();
    Show("Shape { geometry QUAD }");
    {
        // Six samples leave the library without a depth lookup the shader can compile.
        TFeaturesOverride features(*GLFeatures);
        features.Features().FramebufferMultisampling = true;
        features.Features().CurrentSampleCount = 6;
        TWarningCatcher warnings;
        TLogCatcher log;
        Manager->SetScreenSpaceAmbientOcclusion(true);
        Manager->GLContextOpen();
        EXPECT_NE(log.Text().find("GLSL: Error when initializing GLSL shader for ScreenSpaceAmbientOcclusionShader: "),
                  std::string::npos);
    }
    EXPECT_FALSE(Manager->AmbientOcclusionAvailable());
    EXPECT_FALSE(Manager->ScreenSpaceAmbientOcclusion());
    Frame();
    EXPECT_EQ(Manager->CurrentEffectCount(), 0);
    // The frame was drawn directly: the white square in the middle.
    const std::vector<TVector3Byte> pixels = Pixels(*Context);
    EXPECT_GE(pixels[static_cast<std::size_t>((Context->Height() / 2) * Context->Width() + Context->Width() / 2)][0],
              250);
}

TEST_F(ViewportScreenEffects, TexturesFollowTheViewportSizeAndTheLastPassFillsItsRectangle)
{
    Show(Rotate + InvertRed + "Transform { translation 0 0 -5 children Shape { geometry QUAD } }");
    TLogCatcher log;
    const auto created = [&log](const std::string& size) {
        const std::string line =
            "Screen effects: Created texture for screen effects, with size " + size + ", with depth texture: False";
        std::int32_t count = 0;
        for (std::size_t at = log.Text().find(line); at != std::string::npos; at = log.Text().find(line, at + 1))
            ++count;
        return count;
    };
    Frame();
    Frame();
    EXPECT_EQ(created("256 x 256"), 1);

    // A smaller viewport: new textures, the intermediate pass at the texture's
    // origin and the last one inside the viewport's own rectangle.
    Manager->FullSize = false;
    Manager->SetLeft(40);
    Manager->SetBottom(30);
    Manager->Width = 100;
    Manager->Height = 80;
    Context->BindScreen();
    ClearBuffers(cbClearColor, {1, 0, 1, 1});
    Frame();
    EXPECT_EQ(created("100 x 80"), 1);
    const std::vector<TVector3Byte> pixels = Pixels(*Context);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * Context->Width() + x)]; };
    EXPECT_TRUE(Near(at(41, 31), {153, 153, 51}));
    EXPECT_TRUE(Near(at(138, 108), {153, 153, 51}));
    // Outside the rectangle the earlier picture stays.
    EXPECT_TRUE(Near(at(39, 31), {255, 0, 255}));
    EXPECT_TRUE(Near(at(41, 111), {255, 0, 255}));
    EXPECT_TRUE(Near(at(5, 5), {255, 0, 255}));
}

TEST_F(ViewportScreenEffects, EffectProgramsGoBackWithTheScenesRendererSide)
{
    auto owner = SceneFrom("Shape { geometry QUAD }");
    auto sharing = TZidariScene::CreateWithRenderer(nullptr, &owner->Renderer());
    sharing->LoadRootNode(scene_test::ReadVrml97(Rotate + "Shape { geometry QUAD }"), true);
    const TGLRenderer& renderer = owner->Renderer();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sharing->PrepareResources(prScreenEffects, false, nullptr);
        sharing->PrepareResources(prScreenEffects, false, nullptr);
        // Linked once, also after the context closed and opened again.
        EXPECT_EQ(renderer.EffectProgramCount(), 1);
        EXPECT_EQ(sharing->ScreenEffectsCount(), 1);
        // The shared renderer stays for the other scene, without this scene's program.
        sharing->GLContextClose();
        EXPECT_EQ(renderer.EffectProgramCount(), 0);
    }

    // Switching the effect off drops it and its program; on again links it once more.
    auto* effect = static_cast<TScreenEffectNode*>(sharing->ScreenEffects().Items(0));
    sharing->SetProcessEvents(true);
    for (const bool enabled : {false, true}) {
        effect->FdEnabled->Send(enabled);
        EXPECT_EQ(sharing->ScreenEffectsCount(), enabled ? 1 : 0);
        EXPECT_EQ(renderer.EffectProgramCount(), enabled ? 1 : 0);
    }
    sharing->GLContextClose();
}
