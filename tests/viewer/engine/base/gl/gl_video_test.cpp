#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/gl/gl_video.h"
#include "viewer/engine/base/image_files.h"

#include <gtest/gtest.h>

namespace {

TEST(GLVideo, NeedsALoadedVideo)
{
    TVideo video;
    try {
        TGLVideo glVideo(video);
        FAIL();
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "Video must be loaded before using TGLVideo.Create");
    }
}

class GLVideoTest : public GLTest { };

TEST_F(GLVideoTest, EveryFrameBecomesATextureChosenByTime)
{
    std::string folder = PrivateTempFolder() + "glvideoXXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    for (int i = 0; i < 3; ++i) {
        TRGBImage frame(4, 4);
        frame.Clear({static_cast<std::uint8_t>(i * 100), 0, 0, 255});
        SaveImage(frame, folder + "/f" + std::to_string(i) + ".png");
    }
    TVideo video;
    video.LoadFromFile(folder + "/f@counter(1).png");
    video.TimeLoop = true;
    video.FramesPerSecond = 10;
    TGLVideo3D glVideo(video, TextureFilter(minLinear, magLinear), 4, TTextureWrap2D{{GL_REPEAT, GL_REPEAT}});
    EXPECT_EQ(glVideo.Count(), 3);
    EXPECT_EQ(glVideo.Width(), 4u);
    EXPECT_TRUE(glVideo.TimeLoop());
    EXPECT_EQ(glVideo.IndexFromTime(0.25), 2);
    EXPECT_EQ(glVideo.IndexFromTime(0.35), 0);
    const GLuint t0 = glVideo.GLTextureFromTime(0);
    const GLuint t2 = glVideo.GLTextureFromTime(0.2);
    EXPECT_NE(t0, t2);
    glBindTexture(GL_TEXTURE_2D, t2);
    std::uint8_t pixel[4 * 4 * 4];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 200);
    EXPECT_TRUE(glIsTexture(t0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
