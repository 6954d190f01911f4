// Shapes drawn through generated GLSL programs: the reference scenes in the
// "always shaders" mode, which shapes get a program, programs shared by
// equal features, the fog of a program taken from the cache, shader nodes
// and normal maps, and the features that both pipelines must draw alike.
#include "tests/viewer/engine/render/reference_scenes.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/nodes/x3d_shader_nodes.h"

#include <algorithm>
#include <tuple>

using namespace render_test;

namespace {

class ShaderRendering : public GLTest {
protected:
    void TearDown() override { TGLSLProgram::Disable(); }

    std::unique_ptr<TRGBImage> Render(const std::string& body, const TVector3Single& clear = {0.5f, 0.5f, 0.5f})
    {
        scene.Load(body);
        return Frame(clear);
    }
    std::unique_ptr<TRGBImage> Frame(const TVector3Single& clear = {0.5f, 0.5f, 0.5f})
    {
        scene.RenderFrame(*Context, clear);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return GrabPicture(*Context);
    }
    TRenderingAttributes& Attributes() { return scene.Renderer.Attributes(); }
    static TShaderProgramCache::TItem* ItemOf(const TTestGLShape* shape) { return shape->PassPrograms[0]; }
    static TX3DShaderProgram* ProgramOf(const TTestGLShape* shape)
    {
        return ItemOf(shape) ? ItemOf(shape)->Program.get() : nullptr;
    }
    // Warnings that tell of a GLSL program that did not compile or link.
    static std::vector<std::string> ShaderWarnings()
    {
        std::vector<std::string> found;
        for (const std::string& warning : scene_test::Warnings())
            if (warning.find("GLSL") != std::string::npos || warning.find("shader") != std::string::npos)
                found.push_back(warning);
        return found;
    }

    TRenderScene scene;
};

struct TPixelRule {
    std::uint32_t X, Y;
    int R, G, B, Tolerance;
};

struct TReferenceCase {
    const char* Picture;
    std::string Body;
    TVector3Single Clear;
    std::vector<TPixelRule> Pixels;
    // The fixed-function picture must match too.
    bool AlsoFixedFunction;
};

}  // namespace

TEST_F(ShaderRendering, ReferenceScenesDrawnAlwaysWithShadersMatchTheirPictures)
{
    const TVector3Single grey{0.5f, 0.5f, 0.5f}, black{0, 0, 0};
    const std::vector<TReferenceCase> cases = {
        {"red_box_directional_light", RedBoxUnderDirectionalLight, grey, {{2, 2, 127, 127, 127, 1}}, true},
        // cos 45° = 0.707: red 0.707, green 0.354.
        {"two_coloured_lights", TwoColouredLights, grey, {{128, 128, 180, 90, 0, 4}}, false},
        {"linear_fog_half_range",
         LinearFogAtHalfRange,
         black,
         {{128, 128, 127, 127, 127, 3}, {2, 2, 0, 0, 0, 0}},
         false},
        {"transparent_red_over_blue",
         TransparentRedOverBlue,
         black,
         {{128, 128, 127, 0, 127, 2}, {128, 104, 0, 0, 255, 1}},
         false},
        {"shape_without_material", ShapeWithoutMaterial, grey, {{128, 128, 255, 255, 255, 0}}, false},
        {"degenerate_geometry",
         DegenerateGeometry,
         black,
         {{100, 140, 255, 255, 255, 0}, {174, 113, 255, 255, 255, 0}},
         false},
        // Rows of the picture count from the bottom; the image's first row is its top.
        {"texels_2x2_quad",
         TwoByTwoTexelsQuad(),
         grey,
         {{70, 186, 255, 0, 0, 0}, {186, 186, 0, 255, 0, 0}, {70, 70, 0, 0, 255, 0}, {186, 70, 255, 255, 0, 0}},
         false},
    };
    for (const TReferenceCase& c : cases) {
        SCOPED_TRACE(c.Picture);
        TRenderScene local;
        local.Renderer.Attributes().SetShaderUse(suAlways);
        scene_test::TWarningCatcher warnings;
        local.Load(c.Body);
        local.RenderFrame(*Context, c.Clear);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const auto picture = GrabPicture(*Context);
        EXPECT_EQ(ShaderWarnings(), std::vector<std::string>{});
        // Every shape that reached its vertex arrays was drawn with a linked program.
        std::int32_t withPrograms = 0;
        for (TTestGLShape* shape : local.Shapes())
            if (shape->ArraysEntry) {
                EXPECT_NE(ProgramOf(shape), nullptr) << shape->DescribeGeometry();
                ++withPrograms;
            }
        EXPECT_GT(withPrograms, 0);
        EXPECT_TRUE(MatchesReference(*picture, std::string(c.Picture) + "_shader"));
        if (c.AlsoFixedFunction) {
            EXPECT_TRUE(MatchesReference(*picture, c.Picture));
        }
        for (const TPixelRule& p : c.Pixels)
            EXPECT_TRUE(Near(PixelAt(*picture, p.X, p.Y), p.R, p.G, p.B, p.Tolerance)) << p.X << ", " << p.Y;
    }
}

TEST_F(ShaderRendering, ShaderUseAndDrawModeDecideWhichShapesGetAProgram)
{
    const std::tuple<TShaderUse, TDrawMode, const char*, bool> cases[] = {
        {suWhenNeeded, dmComplete, "DEFAULT", false}, {suWhenNeeded, dmComplete, "PHONG", true},
        {suNever, dmComplete, "PHONG", false},        {suAlways, dmComplete, "DEFAULT", true},
        {suAlways, dmOneColor, "PHONG", false},       {suAlways, dmDepthOnly, "PHONG", false},
    };
    for (const auto& [use, mode, shading, expected] : cases) {
        SCOPED_TRACE(std::string(shading) + " use " + std::to_string(use) + " mode " + std::to_string(mode));
        TRenderScene local;
        local.Renderer.Attributes().SetShaderUse(use);
        local.Renderer.Attributes().SetDrawMode(mode);
        local.Load(std::string("DirectionalLight { direction 0 0 -1 } Shape { shading \"") + shading
                   + "\" appearance Appearance { material Material { } } geometry QUAD }");
        local.RenderFrame(*Context);
        ASSERT_EQ(local.Shapes().size(), 1u);
        EXPECT_EQ(ProgramOf(local.Shapes()[0]) != nullptr, expected);
        // The pass leaves no program current.
        EXPECT_EQ(TGLSLProgram::ActiveProgram(), nullptr);
    }
}

TEST_F(ShaderRendering, ShapesWithEqualFeaturesShareOneProgramAndOthersLinkTheirOwn)
{
    Attributes().SetShaderUse(suAlways);
    const std::int32_t before = SharedContextCache().LinkedProgramCount();
    Render("DirectionalLight { direction 0 0 -1 }"
           "Transform { translation -2 0 0 children Shape { appearance Appearance { material Material { "
           "diffuseColor 1 0 0 } } geometry QUAD } }"
           "Transform { translation 2 0 0 children Shape { appearance Appearance { material Material { "
           "diffuseColor 0 1 0 } } geometry QUAD } }"
           "Shape { appearance Appearance { material Material { } texture PixelTexture { image 1 1 3 0x0000FF } } "
           "geometry QUAD }");
    const auto shapes = scene.Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    ASSERT_NE(ProgramOf(shapes[0]), nullptr);
    // Material colours are OpenGL state, not code: the two untextured quads share.
    EXPECT_EQ(ItemOf(shapes[0]), ItemOf(shapes[1]));
    EXPECT_NE(ItemOf(shapes[2]), ItemOf(shapes[0]));
    EXPECT_EQ(SharedContextCache().LinkedProgramCount(), before + 2);
    // A second frame links nothing new and keeps each shape's item.
    TShaderProgramCache::TItem* textured = ItemOf(shapes[2]);
    Frame();
    EXPECT_EQ(ItemOf(shapes[2]), textured);
    EXPECT_EQ(SharedContextCache().LinkedProgramCount(), before + 2);
}

TEST_F(ShaderRendering, ProgramFromTheCacheShowsTheFogOfItsOwnDraw)
{
    // The program is linked while the white fog of the first scene is drawn.
    TRenderScene white;
    white.Renderer.Attributes().SetShaderUse(suAlways);
    white.Load(LinearFogAtHalfRange);
    white.RenderFrame(*Context, {0, 0, 0});
    EXPECT_TRUE(Near(PixelAt(*GrabPicture(*Context), 128, 128), 127, 127, 127, 3));
    TShaderProgramCache::TItem* item = ItemOf(white.Shapes()[0]);
    ASSERT_NE(item, nullptr);

    // Red fog complete at 40 is the same code: the second scene takes that
    // program, and the quad at depth 10 gets a quarter of its own fog.
    Attributes().SetShaderUse(suAlways);
    std::string red = LinearFogAtHalfRange;
    red.replace(red.find("visibilityRange 20 color 1 1 1"), 30, "visibilityRange 40 color 1 0 0");
    const auto picture = Render(red, {0, 0, 0});
    EXPECT_EQ(ItemOf(scene.Shapes()[0]), item);
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 128), 64, 0, 0, 3));

    // Another fog type is other code: another program.
    std::string exponential = red;
    exponential.replace(exponential.find("LINEAR"), 6, "EXPONENTIAL");
    Render(exponential, {0, 0, 0});
    EXPECT_NE(ItemOf(scene.Shapes()[0]), item);
}

namespace {

std::string ComposedShaderQuad(const std::string& fragmentBody)
{
    return "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 0 1 } "
           "shaders ComposedShader { exposedField SFFloat amount 0.25 parts [\n"
           "  ShaderPart { type \"VERTEX\" url \"void main(void)\n{ gl_Position = ftransform(); }\" }\n"
           "  ShaderPart { type \"FRAGMENT\" url \"uniform float amount;\nvoid main(void)\n{ "
        + fragmentBody + " }\" } ] } } geometry QUAD }";
}

}  // namespace

TEST_F(ShaderRendering, ComposedShaderFieldValuesReachThePicture)
{
    // Shader nodes need a program even when shaders are used only when needed.
    ASSERT_EQ(Attributes().ShaderUse(), suWhenNeeded);
    const auto first = Render(ComposedShaderQuad("gl_FragColor = vec4(amount, 0.0, 0.0, 1.0);"), {0, 0, 0});
    EXPECT_TRUE(Near(PixelAt(*first, 128, 128), 64, 0, 0, 2));

    auto* shaderNode =
        dynamic_cast<TComposedShaderNode*>(scene.Shapes()[0]->ShapeNode()->GetAppearance()->FdShaders->GetItem(0));
    ASSERT_NE(shaderNode, nullptr);
    TX3DField* amount = shaderNode->InterfaceDeclarations()->FindFieldByName("amount");
    ASSERT_NE(amount, nullptr);
    amount->EventIn()->Send(TSFFloat(nullptr, "", 1.0f));
    const auto second = Frame({0, 0, 0});
    EXPECT_TRUE(Near(PixelAt(*second, 128, 128), 255, 0, 0, 1));
}

TEST_F(ShaderRendering, TextBetweenTwoShapesOfOneProgramLeavesTheSecondDrawnWithIt)
{
    // Text draws without program; the next shape must get its program back
    // although it is the one the shape before the text used.
    std::string quad = ComposedShaderQuad("gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);");
    quad.replace(quad.find("appearance Appearance"), 21, "appearance DEF A Appearance");
    const auto picture =
        Render("Transform { translation -2 0 0 children " + quad
                   + " }"
                     "Shape { geometry Text { string \"x\" } }"
                     "Transform { translation 2 0 0 children Shape { appearance USE A geometry QUAD } }",
               {0, 0, 0});
    EXPECT_TRUE(Near(PixelAt(*picture, 66, 128), 255, 0, 0, 1));
    EXPECT_TRUE(Near(PixelAt(*picture, 190, 128), 255, 0, 0, 1));
}

TEST_F(ShaderRendering, ShaderThatDoesNotCompileWarnsOnceAndTheShapeIsDrawnWithoutIt)
{
    scene_test::TWarningCatcher warnings;
    const auto first = Render(ComposedShaderQuad("gl_FragColor = not glsl at all;"), {0, 0, 0});
    const auto second = Frame({0, 0, 0});
    const std::vector<std::string> found = ShaderWarnings();
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("VRML/X3D: Cannot use GLSL shader for shape \"IndexedFaceSet\": ", 0), 0u) << found[0];
    // The failed link is remembered as an item without program.
    ASSERT_NE(ItemOf(scene.Shapes()[0]), nullptr);
    EXPECT_EQ(ProgramOf(scene.Shapes()[0]), nullptr);
    // Drawn by the fixed-function pipeline in its emissive blue.
    EXPECT_TRUE(Near(PixelAt(*second, 128, 128), 0, 0, 255, 1));
}

TEST_F(ShaderRendering, BothPipelinesDrawTheFeaturesAlike)
{
    const std::string big = "IndexedFaceSet { coord Coordinate { point [ -4 -4 0, 4 -4 0, 4 4 0, -4 4 0 ] } "
                            "coordIndex [ 0 1 2 3 -1 ] ";
    const std::pair<const char*, std::string> cases[] = {
        {"vertex colours of an unlit shape",
         "Shape { geometry " + big + "color Color { color [ 1 0 0, 0 1 0, 0 0 1, 1 1 0 ] } } }"},
        {"texture modulating a lit material",
         "DirectionalLight { direction 0 -0.5 -1 } Shape { appearance Appearance { material Material { "
         "diffuseColor 1 0.5 0.5 } texture PixelTexture { image 2 1 3 0x00FF00 0xFFFFFF } } geometry "
             + big + "} }"},
        {"clip plane cutting away the left half",
         "Group { children [ ClipPlane { plane 1 0 0 0 } Shape { geometry " + big + "} } ] }"},
        {"alpha-tested texture",
         "Shape { appearance Appearance { texture PixelTexture { image 2 1 2 0xFF00 0xFFFF } } geometry " + big
             + "} }"},
        {"exponential fog",
         "Fog { fogType \"EXPONENTIAL\" visibilityRange 30 color 0 1 0 } Shape { appearance Appearance { "
         "material Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } geometry "
             + big + "} }"},
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        std::unique_ptr<TRGBImage> pictures[2];
        for (int shaders = 0; shaders < 2; ++shaders) {
            TRenderScene local;
            local.Renderer.Attributes().SetShaderUse(shaders ? suAlways : suNever);
            scene_test::TWarningCatcher warnings;
            local.Load(body);
            local.RenderFrame(*Context);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            pictures[shaders] = GrabPicture(*Context);
            EXPECT_EQ(ShaderWarnings(), std::vector<std::string>{});
            EXPECT_EQ(ProgramOf(local.Shapes()[0]) != nullptr, shaders == 1);
        }
        EXPECT_TRUE(PicturesMatch(*pictures[1], *pictures[0], "the fixed-function picture"));
        // The pictures differ from the clear colour where the features act.
        EXPECT_FALSE(Near(PixelAt(*pictures[1], 192, 128), 127, 127, 127, 2));
    }
}

TEST_F(ShaderRendering, VertexColoursReplaceTheDiffuseColourOfALitShape)
{
    // Green vertices on the default grey material, lit head-on: the diffuse
    // term is the vertex colour; the material's own ambient (0.2 x 0.8)
    // under the global ambient 0.2 adds 8 to every channel.
    Attributes().SetShaderUse(suAlways);
    const auto picture = Render("DirectionalLight { direction 0 0 -1 } Shape { appearance Appearance { "
                                "material Material { } } geometry IndexedFaceSet { coord Coordinate { "
                                "point [ -4 -4 0, 4 -4 0, 4 4 0, -4 4 0 ] } coordIndex [ 0 1 2 3 -1 ] "
                                "color Color { color [ 0 1 0 ] } colorPerVertex FALSE colorIndex [ 0 ] } }");
    ASSERT_NE(ProgramOf(scene.Shapes()[0]), nullptr);
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 128), 8, 255, 8, 2));
}

TEST_F(ShaderRendering, NormalMapTurnsTheNormalsOfTheLitFace)
{
    // A white face lit head-on; the normal map's colour is the tangent-space
    // normal mapped to 0..1: (0.5, 0.5, 1) keeps the face's own normal, a
    // normal leaning 45° towards the tangent darkens to cos 45°.
    const auto render = [&](const char* normalColour) {
        TRenderScene local;
        scene_test::TWarningCatcher warnings;
        local.Load(std::string("DirectionalLight { direction 0 0 -1 } Shape { appearance Appearance { "
                               "material Material { diffuseColor 1 1 1 ambientIntensity 0 } texture PixelTexture { "
                               "image 1 1 3 0xFFFFFF } "
                               "normalMap PixelTexture { image 1 1 3 ")
                   + normalColour
                   + " } } geometry IndexedFaceSet { coord Coordinate { point [ -4 -4 0, 4 -4 0, 4 4 0, -4 4 0 ] } "
                     "texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1, 0 1 ] } coordIndex [ 0 1 2 3 -1 ] } }");
        local.RenderFrame(*Context);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(ShaderWarnings(), std::vector<std::string>{});
        EXPECT_NE(ProgramOf(local.Shapes()[0]), nullptr);
        return PixelAt(*GrabPicture(*Context), 128, 128);
    };
    EXPECT_TRUE(Near(render("0x8080FF"), 255, 255, 255, 3));
    // (1, 0.5, 1) is the tangent-space normal (1, 0, 1) / sqrt 2.
    EXPECT_TRUE(Near(render("0xFF80FF"), 180, 180, 180, 4));
}
