// Whole frames of small scenes against their reference pictures, with the
// colours that the lighting, fog and blending rules give checked at chosen pixels.
#include "tests/viewer/engine/render/reference_scenes.h"
#include "tests/viewer/engine/render/render_test_support.h"

using namespace render_test;

namespace {

class RenderPictures : public GLTest {
protected:
    std::unique_ptr<TRGBImage> Render(const std::string& body, const TVector3Single& clear = {0.5f, 0.5f, 0.5f})
    {
        scene.Load(body);
        scene.RenderFrame(*Context, clear);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return GrabPicture(*Context);
    }
    TRenderScene scene;
};

}  // namespace

TEST_F(RenderPictures, RedBoxUnderDirectionalLightOnGrey)
{
    const auto picture = Render(RedBoxUnderDirectionalLight);
    EXPECT_TRUE(MatchesReference(*picture, "red_box_directional_light"));
    EXPECT_TRUE(Near(PixelAt(*picture, 2, 2), 127, 127, 127, 1));
    const TVector3Byte middle = PixelAt(*picture, 128, 128);
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[1], 10);
    EXPECT_LT(middle[2], 10);
}

TEST_F(RenderPictures, TwoLightsOfDifferentColoursLightTheirSides)
{
    const auto picture = Render(TwoColouredLights);
    EXPECT_TRUE(MatchesReference(*picture, "two_coloured_lights"));
    // cos 45° = 0.707: red 0.707, green 0.354.
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 128), 180, 90, 0, 4));
}

TEST_F(RenderPictures, LinearFogAtHalfItsRangeGivesHalfTheFogColour)
{
    const auto picture = Render(LinearFogAtHalfRange, {0, 0, 0});
    EXPECT_TRUE(MatchesReference(*picture, "linear_fog_half_range"));
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 128), 127, 127, 127, 3));
    // Outside the quad the black background is not fogged.
    EXPECT_TRUE(Near(PixelAt(*picture, 2, 2), 0, 0, 0, 0));
}

TEST_F(RenderPictures, HalfTransparentRedOverOpaqueBlueMixes)
{
    const auto picture = Render(TransparentRedOverBlue, {0, 0, 0});
    EXPECT_TRUE(MatchesReference(*picture, "transparent_red_over_blue"));
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 128), 127, 0, 127, 2));
    // Blue alone where the red quad does not reach.
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 104), 0, 0, 255, 1));
}

TEST_F(RenderPictures, ShapeWithoutMaterialIsUnlitWhite)
{
    const auto picture = Render(ShapeWithoutMaterial);
    EXPECT_TRUE(MatchesReference(*picture, "shape_without_material"));
    EXPECT_TRUE(Near(PixelAt(*picture, 128, 128), 255, 255, 255, 0));
}

TEST_F(RenderPictures, DegenerateGeometryLeavesTheOtherShapesDrawnWithOneWarningPerNode)
{
    scene_test::TWarningCatcher warnings;
    const auto picture = Render(DegenerateGeometry, {0, 0, 0});
    scene.RenderFrame(*Context, {0, 0, 0});
    EXPECT_TRUE(MatchesReference(*picture, "degenerate_geometry"));
    // The good face of the bad set and the whole good set are drawn.
    EXPECT_TRUE(Near(PixelAt(*picture, 100, 140), 255, 255, 255, 0));
    EXPECT_TRUE(Near(PixelAt(*picture, 174, 113), 255, 255, 255, 0));
    std::vector<std::string> expected = scene_test::Warnings();
    // The Arc2D holds nothing to draw and says nothing.
    ASSERT_EQ(expected.size(), 1u) << ::testing::PrintToString(expected);
    EXPECT_EQ(
        std::count(expected.begin(), expected.end(), "VRML/X3D: Rendering of node kind \"Arc2D\" not implemented"), 0);
}
