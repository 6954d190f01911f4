// One frame of an exported-house-like scene (three floors of subdivided
// boxes and extrusions, about 300,000 triangles, lit by one light) drawn
// by the renderer offscreen at 1024 x 768, beside a plain draw of the same
// triangles from one vertex buffer, and beside the whole frame of the
// viewer (scene manager, projection, headlight, four passes), measured in
// the same run. All report frames per second and triangles per second.
// The viewer's window control (its engine half) then walks a scripted path
// through the house with collisions and gravity, and opens a generated
// 10 MB scene file up to its first frame, each stage timed.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "bench/frame_baseline.h"
#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/render/test_gl_shape.h"
#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/render/gl_shape.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/view/offscreen_container.h"
#include "viewer/engine/view/zidari_control.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = bench::FrameWidth, Height = bench::FrameHeight;

// A box of side 1 around the origin, each face cut into n x n cells.
std::string SubdividedBox(int n)
{
    std::string points, indexes;
    int base = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    float p[3];
                    const float u = float(i) / n - 0.5f, v = float(j) / n - 0.5f;
                    p[axis] = side ? 0.5f : -0.5f;
                    p[(axis + 1) % 3] = side ? u : v;
                    p[(axis + 2) % 3] = side ? v : u;
                    points += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + ",";
                }
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const int a = base + j * (n + 1) + i;
                    indexes += std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + n + 2) + " "
                        + std::to_string(a + n + 1) + " -1 ";
                }
            base += (n + 1) * (n + 1);
        }
    return "IndexedFaceSet { creaseAngle 0.5 coord Coordinate { point [ " + points + " ] } coordIndex [ " + indexes
        + " ] }";
}

// A pipe: 16-point circle along a 20-point curved spine (570 triangles).
std::string Pipe()
{
    std::string cross, spine;
    for (int i = 0; i <= 15; ++i) {
        const float a = 6.2831853f * float(i % 15) / 15;
        cross += std::to_string(0.2f * std::cos(a)) + " " + std::to_string(0.2f * std::sin(a)) + ",";
    }
    for (int i = 0; i < 20; ++i)
        spine += std::to_string(0.05f * i) + " " + std::to_string(0.1f * i) + " " + std::to_string(0.02f * i * i) + ",";
    return "Extrusion { creaseAngle 1 crossSection [ " + cross + " ] spine [ " + spine + " ] }";
}

// With textured, the boxes carry a small image texture as exported walls do.
// With unique, every shape has its own geometry (as in an exported file),
// and floors sets the number of storeys.
std::string HouseScene(bool textured, bool unique = false, int floors = 3)
{
    const std::string texture =
        textured ? "texture PixelTexture { image 2 2 3 0xCC9966 0xAA7744 0xAA7744 0xCC9966 } " : "";
    const std::string box = "DEF B Shape { appearance Appearance { material Material { diffuseColor 0.8 0.7 0.6 } "
        + texture + "} geometry " + SubdividedBox(7) + " }";
    const std::string pipe = "DEF P Shape { appearance Appearance { material Material { diffuseColor 0.4 0.5 0.8 } } "
                             "geometry "
        + Pipe() + " }";
    std::string body =
        "Viewpoint { position 10 14 34 orientation -1 0 0 0.35 } DirectionalLight { direction -0.3 -1 -0.5 }";
    bool boxDefined = false, pipeDefined = false;
    for (int floor = 0; floor < floors; ++floor)
        for (int k = 0; k < 168; ++k) {
            const float x = float(k % 14) * 1.5f, z = float(k / 14) * 1.5f - 8, y = floor * 3.0f;
            const bool isBox = k % 2 == 0;
            std::string shape = isBox ? (boxDefined ? "USE B" : box) : (pipeDefined ? "USE P" : pipe);
            if (unique)
                shape = (isBox ? box : pipe).substr(6);  // without "DEF B "
            (isBox ? boxDefined : pipeDefined) = true;
            body += "Transform { translation " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z)
                + " scale 1 " + std::to_string(1 + 0.1f * (k % 5)) + " 1 children " + shape + " }";
        }
    return body;
}

class TBenchScene : public TZidariSceneCore {
public:
    explicit TBenchScene(bool textured = false)
        : TZidariSceneCore(nullptr), Renderer(&TRenderingAttributes::Create, &m_cache)
    {
        LoadRootNode(scene_test::ReadVrml97(HouseScene(textured)), true);
        TShapeList list(ShapeTree(), true, true, false);
        for (std::int32_t i = 0; i < list.Count(); ++i)
            Shapes.push_back(static_cast<render_test::TTestGLShape*>(list.GetItem(i)));
    }
    ~TBenchScene() override { LoadRootNode(nullptr, true); }
    TShape* MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                      const TTraverseParentInfo* parentInfo) override
    {
        return new render_test::TTestGLShape(this, geometry, state, parentInfo, Renderer);
    }

    void RenderFrame()
    {
        Renderer.BeginPass(nullptr, nullptr, 0);
        for (render_test::TTestGLShape* shape : Shapes) {
            shape->PrepareResources(false);
            Renderer.DrawShape(*shape, nullptr);
        }
        Renderer.EndPass();
    }

    TGLRendererContextCache m_cache;
    TGLRenderer Renderer;
    std::vector<render_test::TTestGLShape*> Shapes;
};

using bench::ClearFrame;
using bench::ContextReady;
using bench::TOffscreen;

TMatrix4Single ViewOf(TBenchScene& scene)
{
    return scene.ViewpointStack()->TopNode()->GetViewMatrix();
}

std::int64_t SceneTriangles(TBenchScene& scene)
{
    return scene.SceneTriangleCount(true);
}

// Argument 1: the boxes are textured.
void RendererFrame(benchmark::State& state)
{
    if (!ContextReady(state))
        return;
    TOffscreen offscreen;
    TBenchScene scene(state.range(0) != 0);
    const TMatrix4Single view = ViewOf(scene);
    ClearFrame();
    GLLoadMatrix(view);
    scene.RenderFrame();  // arrays and buffers made outside the timing
    for (auto _ : state) {
        ClearFrame();
        GLLoadMatrix(view);
        scene.RenderFrame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(SceneTriangles(scene));
    state.SetItemsProcessed(state.iterations() * SceneTriangles(scene));
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("RendererFrame/0", "PlainVertexBuffer",
                              "a renderer frame of a 298k-triangle house at 1024x768, untextured", "30 fps");
const bench::SFigure kFigure2("RendererFrame/1", "PlainVertexBuffer",
                              "a renderer frame of the 298k-triangle house with textured boxes");
const bench::SFigure kFigure3("SceneManagerFrame", "RendererFrame/0",
                              "the viewer's frame of the house through the scene manager, beside the renderer frame");
const bench::SFigure kFigure4("WalkThroughHouse", "",
                              "the viewer's window control walking a scripted 10-s path through the house (1: soft "
                              "shadows; frames per second in its output)");
const bench::SFigure kFigure5("FirstFrameOfLargeScene", "",
                              "opening a generated 11 MB scene file to its first frame (stages in its output)");

BENCHMARK(RendererFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same triangles, transformed to world space once, from one buffer.
void PlainVertexBuffer(benchmark::State& state)
{
    if (!ContextReady(state))
        return;
    TOffscreen offscreen;
    TBenchScene scene;
    bench::DrawFromOneBuffer(state, bench::WorldTriangles({scene.Shapes.begin(), scene.Shapes.end()}), ViewOf(scene));
}
BENCHMARK(PlainVertexBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer's frame of the same scene: the scene manager prepares, sets
// up the projection from the viewpoint, clears and draws the passes.
void SceneManagerFrame(benchmark::State& state)
{
    if (!ContextReady(state))
        return;
    TOffscreen offscreen;
    TGLRendererContextCache cache;
    std::unique_ptr<TZidariScene> scene = TZidariScene::CreateWithCache(nullptr, &cache);
    // The same lights as the renderer's frame: no headlight.
    scene->LoadRootNode(scene_test::ReadVrml97(HouseScene(false) + " NavigationInfo { headlight FALSE }"), true);
    bench::DrawThroughSceneManager(state, *scene);
    scene.reset();
}
BENCHMARK(SceneManagerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer's window control on the test context: its frames go to the
// bound offscreen framebuffer, idle steps count a fixed time.
class TBenchControl : public TZidariControl {
public:
    TBenchControl() : TZidariControl(nullptr) { FixedSecondsPassed = 1.0f / 30; }
    ~TBenchControl() override { FreeScene(); }
    bool PlatformMakeCurrent() override { return TGLTestContext::Get() != nullptr; }
    void PlatformSwapBuffers() override { glFinish(); }
    void PlatformInvalidate() override { }
    std::uint32_t Width() override { return ::Width; }
    std::uint32_t Height() override { return ::Height; }
    void PlatformSetCursor(TMouseCursor) override { }
    void PlatformSetMousePosition(std::int32_t, std::int32_t) override { }
    // What the viewer sets up after loading a scene; the seconds of its
    // octrees and of turning events on are added to the two when given.
    void PrepareScene(double* octreeSeconds = nullptr, double* eventSeconds = nullptr)
    {
        const auto start = std::chrono::steady_clock::now();
        MainScene()->SetSpatial(
            static_cast<TSceneSpatialStructures>((1u << ssRendering) | (1u << ssDynamicCollisions)));
        const auto octreesBuilt = std::chrono::steady_clock::now();
        MainScene()->SetProcessEvents(true);
        if (octreeSeconds)
            *octreeSeconds += std::chrono::duration<double>(octreesBuilt - start).count();
        if (eventSeconds)
            *eventSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - octreesBuilt).count();
    }
};

void HoldKey(TBenchControl& control, std::uint32_t virtualKey, bool down)
{
    std::uint32_t key = virtualKey;
    if (down)
        control.KeyDown(key, 0);
    else
        control.KeyUp(key, 0);
}

// Ten seconds at 30 steps a second: forward into the house along the
// ground floor, turning right for a second and left for another, with
// gravity holding the eye above the ground and the boxes stopping it.
// Argument 1: soft shadows (the viewport's screen-space ambient occlusion).
void WalkThroughHouse(benchmark::State& state)
{
    if (!ContextReady(state))
        return;
    TOffscreen offscreen;
    // The first viewpoint is bound: the walk starts in front of the house.
    const std::string scene = "NavigationInfo { type \"WALK\" speed 2 } Viewpoint { position 10 1.6 16 } "
        + HouseScene(false) + " Transform { translation 10 -0.5 0 children Shape { geometry Box { size 60 1 60 } } }";
    constexpr int Steps = 300;
    enum : std::uint32_t { VkLeft = 37, VkUp = 38, VkRight = 39 };
    double frames = 0, travelled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBenchControl control;
        control.LoadRootNode(scene_test::ReadVrml97(scene), true);
        control.PrepareScene();
        control.SceneManager().SetScreenSpaceAmbientOcclusion(state.range(0) != 0);
        control.Paint();  // arrays and buffers made outside the timing
        TVector3Single start, direction, up;
        control.Camera()->GetView(start, direction, up);
        state.ResumeTiming();
        HoldKey(control, VkUp, true);
        for (int step = 0; step < Steps; ++step) {
            if (step == 100)
                HoldKey(control, VkRight, true);
            if (step == 130)
                HoldKey(control, VkRight, false);
            if (step == 200)
                HoldKey(control, VkLeft, true);
            if (step == 230)
                HoldKey(control, VkLeft, false);
            control.DoUpdate();
            control.Paint();
        }
        HoldKey(control, VkUp, false);
        frames += Steps;
        state.PauseTiming();
        TVector3Single end;
        control.Camera()->GetView(end, direction, up);
        travelled = PointsDistance(start, end);
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["travelled_m"] = travelled;
}
BENCHMARK(WalkThroughHouse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

double SecondsSince(std::chrono::steady_clock::time_point& since)
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - since).count();
    since = now;
    return seconds;
}

// A generated scene file of at least 10 MB, opened as the viewer opens one:
// reading, the scene, the octrees and the first frame (GL preparation).
void FirstFrameOfLargeScene(benchmark::State& state)
{
    if (!ContextReady(state))
        return;
    TOffscreen offscreen;
    std::string text = "#VRML V2.0 utf8\n";
    for (int floors = 3; text.size() < 10u << 20; ++floors)
        text = "#VRML V2.0 utf8\n" + HouseScene(false, true, floors);
    const std::string path = "/tmp/mirvale-bench-large-" + std::to_string(::getpid()) + ".wrl";
    std::ofstream(path, std::ios::binary) << text;
    double reading = 0, building = 0, octrees = 0, firstFrame = 0, shapeOctrees = 0, events = 0;
    for (auto _ : state) {
        TBenchControl control;
        auto clock = std::chrono::steady_clock::now();
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(path, false, false));
        reading += SecondsSince(clock);
        control.LoadRootNode(root.release(), true);
        building += SecondsSince(clock);
        control.PrepareScene(&shapeOctrees, &events);
        octrees += SecondsSince(clock);
        control.Paint();
        firstFrame += SecondsSince(clock);
    }
    std::remove(path.c_str());
    const double n = double(state.iterations());
    state.counters["file_MB"] = double(text.size()) / (1 << 20);
    state.counters["reading_s"] = reading / n;
    state.counters["scene_s"] = building / n;
    state.counters["octrees_s"] = octrees / n;
    // The two parts of the octrees stage: the shapes' trees, and turning events on.
    state.counters["octrees_trees_s"] = shapeOctrees / n;
    state.counters["octrees_events_s"] = events / n;
    state.counters["first_frame_s"] = firstFrame / n;
}
BENCHMARK(FirstFrameOfLargeScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
