// Opening a scene as the viewer's window opens it, to its first frame at
// 1024 x 768 on the test context: the file read, the scene's shapes, boxes
// and octrees for drawing and collisions, events started, one frame drawn,
// the scene freed. Beside each, a plain read of the same file (read and
// freed), measured in the same run: the opening should stay within a small
// multiple of the read as the scenes grow. The scenes: 50,000 USEs of one
// Box shape, and 1,000 instances of a PROTO whose body has 121 nodes.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "bench/frame_baseline.h"
#include "bench/scratch_folder.h"
#include "tests/viewer/engine/x3d/x3d_large_scenes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

enum : int { UsedShapes = 0, PrototypeInstances = 1 };

std::string SceneText(int scene)
{
    return "#VRML V2.0 utf8\n"
        + (scene == UsedShapes ? x3d_large_scenes::UsedShapes() : x3d_large_scenes::ThousandInstances());
}

// The file of the scene, written once per run.
const std::string& SceneFile(int scene)
{
    static std::string paths[2];
    std::string& path = paths[scene];
    if (path.empty()) {
        path = bench::Folder() + (scene == UsedShapes ? "/used_shapes.wrl" : "/prototype_instances.wrl");
        std::ofstream(path, std::ios::binary) << SceneText(scene);
    }
    return path;
}

const char* Label(int scene)
{
    return scene == UsedShapes ? "50,000 USEd shapes" : "1,000 prototype instances";
}

// Argument: 0 the USEd shapes, 1 the prototype instances.
void OpenToFirstFrame(benchmark::State& state)
{
    if (!bench::ContextReady(state))
        return;
    const std::string& file = SceneFile(int(state.range(0)));
    bench::TOffscreen offscreen;
    std::int64_t shapes = 0;
    for (auto _ : state) {
        TGLRendererContextCache cache;
        std::unique_ptr<TZidariScene> scene = TZidariScene::CreateWithCache(nullptr, &cache);
        scene->LoadRootNode(LoadModelFromUrl(file, false, false), true);
        scene->SetSpatial(static_cast<TSceneSpatialStructures>((1u << ssRendering) | (1u << ssDynamicCollisions)));
        scene->SetProcessEvents(true);
        TOffscreenContainer container(bench::FrameWidth, bench::FrameHeight);
        container.Opened = true;
        container.RenderStyle = rs3D;
        TZidariSceneManager manager(nullptr);
        container.Controls().Add(&manager);
        manager.GLContextOpen();
        manager.Items().Add(scene.get());
        manager.SetMainScene(scene.get());
        manager.SetCamera(manager.CreateCameraForWorld());
        container.EventBeforeDraw();
        container.EventRender();
        glFinish();
        shapes = TShapeList(scene->ShapeTree(), true, true, false).Count();
        manager.GLContextClose();
        container.Controls().Remove(&manager);
        manager.Items().List()->Remove(scene.get());
        manager.SetMainScene(nullptr);
        scene.reset();
    }
    state.SetLabel(Label(int(state.range(0))));
    state.counters["shapes"] = double(shapes);
}
BENCHMARK(OpenToFirstFrame)->Arg(UsedShapes)->Arg(PrototypeInstances)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same file read into nodes and freed.
void PlainRead(benchmark::State& state)
{
    const std::string& file = SceneFile(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(file, false, false));
        benchmark::DoNotOptimize(root.get());
    }
    state.SetLabel(Label(int(state.range(0))));
}
BENCHMARK(PlainRead)->Arg(UsedShapes)->Arg(PrototypeInstances)->Unit(benchmark::kMillisecond)->UseRealTime();

const bench::SFigure kOpening("OpenToFirstFrame", "PlainRead",
                              "opening to the first frame: 50,000 USEd shapes (/0), 1,000 prototype instances (/1)");

}  // namespace
