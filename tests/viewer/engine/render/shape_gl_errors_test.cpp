// Each shape leaves OpenGL without an error: an error left behind is paid
// for by the next shape, whose uniforms or arrays then fail.
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"

#include <algorithm>

using namespace render_test;

namespace {

class ShapeGLErrors : public GLTest {
protected:
    TRenderScene scene;
};

}  // namespace

// Every scene of the drawing cases, each shape checked as soon as it is drawn.
TEST_F(ShapeGLErrors, NoShapeOfTheDrawingScenesLeavesAnError)
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "view" / "drawing";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        scene_test::TWarningCatcher warnings;
        scene.Renderer.UnprepareAll();
        scene.LoadRootNode(LoadX3DClassicFromUrl(file.string(), false, false), true);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "before the scene";
        int drawn = 0;
        scene.RenderFrame(*Context, {0, 0, 0}, [&](TGLShape& shape) {
            scene.Renderer.DrawShape(shape, nullptr);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after shape " << drawn;
            ++drawn;
        });
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after the frame";
    }
}
