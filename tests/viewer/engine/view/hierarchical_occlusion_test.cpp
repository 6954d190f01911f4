// Hierarchical occlusion culling as the scene's attributes switch it on:
// a shape behind a wall stops being drawn, the shapes the camera sees are
// drawn in every frame.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/render/render_test_support.h"

using namespace view_test;

namespace {

// A white wall before the camera, a red square hidden behind it and a
// green one beside it, each in a leaf of its own.
const std::string WallHidingASquare =
    "Viewpoint { position 0 0 10 } "
    "Transform { scale 3 3 1 children Shape { appearance Appearance { material Material { diffuseColor 0 0 0 "
    "emissiveColor 1 1 1 } } geometry QUAD } } "
    "Transform { translation 0 0 -6 scale 0.5 0.5 1 children Shape { appearance Appearance { material Material { "
    "diffuseColor 0 0 0 emissiveColor 1 0 0 } } geometry QUAD } } "
    "Transform { translation 6 0 -6 scale 0.5 0.5 1 children Shape { appearance Appearance { material Material { "
    "diffuseColor 0 0 0 emissiveColor 0 1 0 } } geometry QUAD } }";

class HierarchicalOcclusion : public TManagerFixture {
protected:
    void ShowWall(bool hierarchical)
    {
        Show(WallHidingASquare);
        Scene->ShapeOctreeLimits = {5, 1};
        Scene->SetSpatial(1u << ssRendering);
        Scene->Attributes().HierarchicalOcclusionQueries = hierarchical;
    }
    // The shapes drawn in the last of the frames; Picture is its picture.
    std::int32_t DrawnInFrames(int frames)
    {
        std::vector<TPassRecord> passes;
        WatchPasses(*Manager, passes);
        for (int frame = 0; frame < frames; ++frame) {
            passes.clear();
            Frame();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
        }
        Picture = render_test::GrabPicture(*Context);
        std::int32_t drawn = 0;
        for (const TPassRecord& pass : passes)
            drawn += pass.ShapesRendered;
        return drawn;
    }
    std::array<int, 3> MiddlePixel() const
    {
        return Rgb(render_test::PixelAt(*Picture, Picture->Width() / 2, Picture->Height() / 2));
    }
    std::unique_ptr<TRGBImage> Picture;
};

}  // namespace

TEST_F(HierarchicalOcclusion, AHiddenShapeIsNotDrawnWhileTheSeenOnesAre)
{
    ASSERT_TRUE(GLFeatures->HasOcclusionQuery && GLFeatures->OcclusionQueryBits > 0);
    const struct {
        bool Hierarchical;
        std::int32_t Drawn;
    } cases[] = {{false, 3}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hierarchical " << c.Hierarchical);
        TearDown();
        SetUp();
        ShowWall(c.Hierarchical);
        EXPECT_EQ(DrawnInFrames(4), c.Drawn);
        ASSERT_NE(Scene->OctreeRendering(), nullptr);
        // The wall in the middle, the green square right of it.
        EXPECT_EQ(MiddlePixel(), (std::array<int, 3>{255, 255, 255}));
        const std::uint32_t middle = Picture->Height() / 2;
        int green = 0;
        for (std::uint32_t x = Picture->Width() / 2; x < Picture->Width(); ++x)
            green += Rgb(render_test::PixelAt(*Picture, x, middle)) == std::array<int, 3>{0, 255, 0};
        EXPECT_GT(green, 0);
    }
}

// With the camera past the wall, the square once hidden is drawn in the first frame.
TEST_F(HierarchicalOcclusion, AShapeNoLongerHiddenIsDrawnAtOnce)
{
    ShowWall(true);
    ASSERT_EQ(DrawnInFrames(4), 2);
    Manager->Camera()->SetView({0, 0, -3}, {0, 0, -1}, {0, 1, 0});
    EXPECT_EQ(DrawnInFrames(1), 1);
    EXPECT_EQ(MiddlePixel(), (std::array<int, 3>{255, 0, 0}));
}
