// A MovieTexture of numbered frames drawn as time passes: a looping one
// starts over after its last frame, one that does not loop stays there.
#include "tests/viewer/engine/render/render_test_support.h"

#include <stdlib.h>

#include <array>
#include <cstdio>

using namespace render_test;

namespace {

class MovieTexture : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "movie-texture-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Three frames, red, green and blue, at the videos' 25 frames a second.
        for (std::size_t frame = 0; frame < Colours.size(); ++frame) {
            TRGBImage image(4, 4);
            for (std::uint32_t i = 0; i < 16; ++i)
                image.RGBPixels()[i] = Colours[frame];
            char name[16];
            std::snprintf(name, sizeof name, "f%04zu.png", frame);
            SaveImage(image, (m_folder / name).string());
        }
    }
    // The frames are read at load: the folder may go while the scene lives.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void Load(bool loop)
    {
        scene.SetProcessEvents(true);
        scene.Load(
            "TovelNavigationInfo { timeOriginAtLoad TRUE } Shape { appearance Appearance { texture MovieTexture { "
            "loop "
            + std::string(loop ? "TRUE" : "FALSE") + " url \"" + (m_folder / "f@counter(4).png").string()
            + "\" } } geometry IndexedFaceSet { coord Coordinate { point [ -4 -4 0, 4 -4 0, 4 4 0, -4 4 0 ] } "
              "coordIndex [ 0 1 2 3 -1 ] } }");
        EXPECT_EQ(scene_test::Warnings(), std::vector<std::string>{}) << "the frames load";
    }
    // The colour in the middle of the picture at the world time.
    TVector3Byte ShownAt(double seconds)
    {
        scene.AdvanceWorldTimeTo(seconds);
        scene.RenderFrame(*Context);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return PixelAt(*GrabPicture(*Context), 128, 128);
    }

    static constexpr std::array<TVector3Byte, 3> Colours{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
    TRenderScene scene;

private:
    scene_test::TWarningCatcher m_warnings;
    std::filesystem::path m_folder;
};

std::string Text(const TVector3Byte& c)
{
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

}  // namespace

TEST_F(MovieTexture, ALoopingMovieStartsOverAfterItsLastFrame)
{
    Load(true);
    // Frames 0, 1, 2, then 3 and 4 are frames 0 and 1 of the second cycle.
    const double times[] = {0.01, 0.05, 0.09, 0.13, 0.17, 1.01};
    const std::size_t frames[] = {0, 1, 2, 0, 1, 1};
    for (std::size_t i = 0; i < std::size(times); ++i)
        EXPECT_EQ(Text(ShownAt(times[i])), Text(Colours[frames[i]])) << "at " << times[i];
}

TEST_F(MovieTexture, AMovieThatDoesNotLoopStaysOnItsLastFrame)
{
    Load(false);
    const double times[] = {0.01, 0.05, 0.13, 1.01};
    const std::size_t frames[] = {0, 1, 2, 2};
    for (std::size_t i = 0; i < std::size(times); ++i)
        EXPECT_EQ(Text(ShownAt(times[i])), Text(Colours[frames[i]])) << "at " << times[i];
}
