#include "viewer/app/scene_screenshot.h"

#include "viewer/app/image_file_names.h"
#include "viewer/app/viewed_scene.h"

#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/gl/gl_surfaceless_context.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/view/offscreen_container.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <exception>
#include <functional>
#include <memory>

namespace {

void RenderFirstFrame(TOffscreenContainer& container, TZidariSceneManager& manager)
{
    container.EventBeforeDraw();
    container.EventRender();
    glFinish();
}

}  // namespace

bool SaveSceneScreenshot(const TScreenshotOptions& options, std::string& error, const std::function<void()>& saved)
{
    UseViewerTriangulationDetail();
    // The file is read first: one that cannot be read writes nothing.
    std::unique_ptr<TX3DRootNode> node;
    try {
        node.reset(LoadModelFromUrl(options.SceneUrl, false, false));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }

    TGLSurfacelessContext context;
    if (!context.Open(static_cast<int>(options.Width), static_cast<int>(options.Height), error))
        return false;
    context.BindScreen();

    std::unique_ptr<TRGBImage> picture;
    auto scene = std::make_unique<TZidariScene>(nullptr);
    try {
        TOffscreenContainer container(options.Width, options.Height);
        TZidariSceneManager manager(nullptr);
        container.Controls().Add(&manager);
        container.Opened = true;
        container.EventOpen(1);
        // Loaded and started as the window does it: the first frame is the window's first frame.
        manager.LoadMainScene(*scene, node.release(), true, &manager);
        StartViewedScene(*scene);
        RenderFirstFrame(container, manager);
        picture = GrabScreenRGBImage(Rectangle(0, 0, options.Width, options.Height), cbColorAttachment0);
        // The picture is what the user waits for: it is written before the scene is freed.
        if (!SaveImageBeside(*picture, options.ScreenshotFile, error))
            picture.reset();
        else if (saved)
            saved();
        // The scene's GL resources go while the context is current.
        container.EventClose(2);  // the context runs its own close events when it goes
        container.Controls().Remove(&manager);
        manager.SetMainScene(nullptr);
        scene.reset();
    } catch (const std::exception& e) {
        scene.reset();
        error = e.what();
        return false;
    }
    return picture != nullptr;
}
