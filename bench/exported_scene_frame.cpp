// The scenes the editor exports, drawn as the viewer draws them at 1024 x 768
// on the test context: the sample project (every floor) and a generated
// three-floor project with 500 objects, each exported by the core with the
// shipped prototype library. Each frame figure stands beside a plain draw of
// the same triangles from one vertex buffer, measured in the same run.

#include <benchmark/benchmark.h>

#include "bench/figure.h"
#include "bench/frame_baseline.h"
#include "bench/generated_project.h"
#include "bench/scratch_folder.h"
#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <memory>
#include <string>
#include <vector>

namespace {

enum : int { SampleProject = 0, GeneratedProject = 1 };

// The scene file of the project, exported once per run.
const std::string& SceneFile(int project)
{
    static std::string paths[2];
    std::string& path = paths[project];
    if (!path.empty())
        return path;
    CPlAppCore core;
    core.InstallServices();
    if (project == SampleProject) {
        const CPlStringW sample = GetProgramFolder() + CPlStringW(u"projects/sample.mvp");
        if (!core.OpenProject(sample, true))
            return path;
        core.m_project.Viewpoints.AllFloors = true;
        core.RebuildFloorPlan();
    } else {
        bench::GenerateThreeFloorProject(core);
    }
    const std::string file = bench::Folder() + (project == SampleProject ? "/sample.wrl" : "/generated.wrl");
    const CPlStringW library = CPlStringW(u"file://") + GetProgramFolder() + CPlStringW(u"library_cs.wrl");
    if (core.ExportVrmlScene(Utf8ToWide(CPlStringA(file)), library, 0, true, CPlStringW()))
        path = file;
    return path;
}

// The scene loaded as the viewer loads it, handed to the frames on the offscreen
// framebuffer; the benchmark is skipped without a context or when the export failed.
template <typename TFrames> void WithExportedScene(benchmark::State& state, const TFrames& frames)
{
    if (!bench::ContextReady(state))
        return;
    const std::string& file = SceneFile(int(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("the project could not be exported");
        return;
    }
    bench::TOffscreen offscreen;
    TGLRendererContextCache cache;
    std::unique_ptr<TZidariScene> scene = TZidariScene::CreateWithCache(nullptr, &cache);
    scene->LoadURL(file);
    state.SetLabel(state.range(0) == SampleProject ? "sample project" : "3 floors, 500 objects");
    frames(*scene);
}

// Argument: 0 the sample project, 1 the generated one.
void ExportedSceneFrame(benchmark::State& state)
{
    WithExportedScene(state, [&](TZidariScene& scene) { bench::DrawThroughSceneManager(state, scene); });
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("ExportedSceneFrame/0", "ExportedScenePlainVertexBuffer/0",
                              "the exported sample project drawn by the viewer at 1024x768", "60 fps");
const bench::SFigure kFigure2("ExportedSceneFrame/1", "ExportedScenePlainVertexBuffer/1",
                              "a generated 3-floor project of 500 objects exported and drawn the same way", "30 fps");

BENCHMARK(ExportedSceneFrame)->Arg(SampleProject)->Arg(GeneratedProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shown shapes' triangles of the same scene, from the bound viewpoint.
void ExportedScenePlainVertexBuffer(benchmark::State& state)
{
    WithExportedScene(state, [&](TZidariScene& scene) {
        std::vector<TShape*> shapes;
        TShapeList list(scene.ShapeTree(), true, true, false);
        for (std::int32_t i = 0; i < list.Count(); ++i)
            shapes.push_back(list.GetItem(i));
        TAbstractViewpointNode* viewpoint = scene.ViewpointStack()->TopNode();
        const TMatrix4Single view = viewpoint ? viewpoint->GetViewMatrix() : IdentityMatrix4Single;
        bench::DrawFromOneBuffer(state, bench::WorldTriangles(shapes), view);
    });
}
BENCHMARK(ExportedScenePlainVertexBuffer)
    ->Arg(SampleProject)
    ->Arg(GeneratedProject)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
