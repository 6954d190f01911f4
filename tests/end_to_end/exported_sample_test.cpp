// The sample project exported by the editor's core with every floor, then
// read by the viewer's engine: it must load without a warning, with its
// library prototypes resolved and expanded, have the project's size, and
// draw as a lit house from its "Start" viewpoint.
#include "core/vrml_scene.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/gl/gl_surfaceless_context.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/view/offscreen_container.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/x3d_prototypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using mirvale_test::CoreTest;
using mirvale_test::Wide;

std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void RecordWarning(int, const std::string& category, const std::string& message)
{
    Warnings().push_back(category + ": " + message);
}

class ExportedSample : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        const std::string sample = std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/projects/sample.mvp";
        ASSERT_TRUE(core->OpenProject(Wide(sample), true));
        core->m_project.Viewpoints.AllFloors = true;
        core->RebuildFloorPlan();
        scenePath = root / "scene.wrl";
        const std::string library = "file://" + mirvale_test::Narrow(GetProgramFolder()) + "library_cs.wrl";
        ASSERT_TRUE(core->ExportVrmlScene(Wide(scenePath), Wide(library), 0, true, CPlStringW()));
        Warnings().clear();
        m_previousWarning = SetOnWarning(&RecordWarning);
    }
    void TearDown() override
    {
        SetOnWarning(m_previousWarning);
        CoreTest::TearDown();
    }

    std::string scenePath;

private:
    TWarningProc m_previousWarning = nullptr;
};

TEST_F(ExportedSample, LoadsWithoutWarningsWithEveryPrototypeResolvedAndExpanded)
{
    std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(scenePath, false, false));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();

    int externals = 0;
    for (std::int32_t i = 0; i < root->Prototypes().Count(); ++i)
        if (auto* external = dynamic_cast<TX3DExternalPrototype*>(root->Prototypes().Items(i))) {
            ++externals;
            EXPECT_TRUE(external->ReferencedPrototype || external->ReferencedClass) << external->Name;
        }
    EXPECT_GT(externals, 0) << "the scene uses the shipped library's prototypes";

    int nodes = 0, unexpanded = 0;
    root->EnumerateNodes(
        [&](TX3DNode* node) {
            ++nodes;
            if (dynamic_cast<TX3DPrototypeNode*>(node)) ++unexpanded;
        },
        false);
    EXPECT_EQ(unexpanded, 0);
    EXPECT_GT(nodes, 100);
}

TEST_F(ExportedSample, TheSceneHasTheProjectsSize)
{
    TZidariScene scene(nullptr);
    scene.LoadURL(scenePath);
    ASSERT_TRUE(Warnings().empty()) << Warnings().front();
    const TBox3D box = scene.BoundingBox();
    ASSERT_FALSE(box.IsEmpty());

    const CPlOptions& options = *CPlOptions::GetInstance();
    const SPlSceneLayout layout =
        ComputeSceneLayout(core->m_project, options.Opt3DZoom, options.Opt3DAvatarHeight, 0);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30, thickness = 0;
    for (const auto& floor : core->m_project.Floors) {
        CPlDRect bounds;
        if (!floor->RoomWalls.GetBounds(&bounds)) continue;
        minX = std::min(minX, bounds.left);
        minY = std::min(minY, bounds.top);
        maxX = std::max(maxX, bounds.right);
        maxY = std::max(maxY, bounds.bottom);
        thickness = std::max(thickness, floor->WallThickness);
    }
    ASSERT_LT(minX, maxX) << "the sample has walls";
    const double tolerance = thickness * layout.scale + 1e-3;
    // The plan's x is the scene's x, the plan's y its z.
    EXPECT_NEAR(box.Data[1][0] - box.Data[0][0], (maxX - minX) * layout.scale, tolerance);
    EXPECT_NEAR(box.Data[1][2] - box.Data[0][2], (maxY - minY) * layout.scale, tolerance);
    EXPECT_NEAR(box.Data[1][1], layout.top, tolerance);
}

// The scene drawn through the scene manager into a 640 x 480 picture from
// the bound viewpoint, and once more after the camera stepped forward.
class TSceneFrames {
public:
    bool Open(std::string& error) { return m_context.Open(Width, Height, error); }
    std::unique_ptr<TRGBImage> Draw(TZidariScene& scene, bool stepForward)
    {
        m_context.BindScreen();
        TOffscreenContainer container(Width, Height);
        TZidariSceneManager manager(nullptr);
        container.Controls().Add(&manager);
        container.Opened = true;
        container.EventOpen(1);
        manager.Items().Add(&scene);
        manager.SetMainScene(&scene);
        manager.SetCamera(manager.CreateCameraForWorld());
        if (stepForward) {
            TVector3Single position, direction, up;
            manager.Camera()->GetView(position, direction, up);
            const TVector3Single step{direction[0] * 0.5f, 0, direction[2] * 0.5f};
            manager.Camera()->SetView(position + step, direction, up, false);
        }
        container.EventBeforeDraw();
        container.EventRender();
        glFinish();
        std::unique_ptr<TRGBImage> picture = GrabScreenRGBImage(Rectangle(0, 0, Width, Height), cbColorAttachment0);
        container.EventClose(2);
        container.Controls().Remove(&manager);
        manager.Items().List()->Remove(&scene);
        manager.SetMainScene(nullptr);
        return picture;
    }

    static constexpr std::uint32_t Width = 640, Height = 480;

private:
    TGLSurfacelessContext m_context;
};

TEST_F(ExportedSample, DrawsALitHouseFromItsStartViewpoint)
{
    TSceneFrames frames;
    std::string error;
    ASSERT_TRUE(frames.Open(error)) << error;
    TZidariScene scene(nullptr);
    scene.LoadURL(scenePath);
    ASSERT_NE(scene.ViewpointStack()->TopNode(), nullptr);
    EXPECT_EQ(scene.ViewpointStack()->TopNode()->FdDescription->Value(), "Start");

    std::unique_ptr<TRGBImage> first = frames.Draw(scene, false);
    // The background is the colour of the top-left corner, above the house.
    const TVector3Byte background = render_test::PixelAt(*first, 0, first->Height() - 1);
    std::uint32_t differing = 0, black = 0;
    for (std::uint32_t y = 0; y < first->Height(); ++y)
        for (std::uint32_t x = 0; x < first->Width(); ++x) {
            const TVector3Byte pixel = render_test::PixelAt(*first, x, y);
            if (pixel[0] != background[0] || pixel[1] != background[1] || pixel[2] != background[2]) ++differing;
            if (pixel[0] < 4 && pixel[1] < 4 && pixel[2] < 4) ++black;
        }
    const std::uint32_t all = first->Width() * first->Height();
    EXPECT_GE(differing * 5, all) << "at least a fifth of the picture is the house";
    EXPECT_LT(black * 100, all) << "walls and floors are lit, not black";
    // Rasterisers round differently at edges: at most 0.5 % of the pixels may
    // differ by more than 8 in a channel from the picture checked by eye.
    EXPECT_TRUE(render_test::MatchesReference(*first, "exported_sample_start"));

    std::unique_ptr<TRGBImage> stepped = frames.Draw(scene, true);
    EXPECT_FALSE(render_test::PicturesMatch(*stepped, *first, "the first frame"))
        << "a step forward changes the view";
}

}  // namespace
