// The sample project exported by the editor's core with every floor, then
// read by the viewer's engine: it must load without a warning, with its
// library prototypes resolved and expanded, have the house's size, and
// draw as a lit house from the project's first viewpoint.
#include "core/vrml_scene.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"
#include "tests/end_to_end/sample_export.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/gl/gl_surfaceless_context.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/view/offscreen_container.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using mirvale_test::CoreTest;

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
        scenePath = root / "scene.wrl";
        ASSERT_TRUE(end_to_end::ExportSample(*core, scenePath));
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

// Every node below the node, each reached along every path, with the node
// it was reached from (null for the start).
void WalkAll(TX3DNode* parent, TX3DNode* node, const std::function<void(TX3DNode*, TX3DNode*)>& visit)
{
    visit(parent, node);
    node->EnumerateChildren([&](TX3DNode* from, TX3DNode* child) { WalkAll(from, child, visit); }, false);
}

TEST_F(ExportedSample, WritesOnlyFiniteNumbers)
{
    std::ifstream in(scenePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(end_to_end::FirstNonFiniteNumber(text), "");
}

TEST_F(ExportedSample, LoadsWithoutWarningsWithEveryPrototypeResolvedAndExpanded)
{
    std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(scenePath, false, false));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();

    const std::string library = std::filesystem::canonical(end_to_end::ShippedLibraryPath()).string();
    int externals = 0;
    for (std::int32_t i = 0; i < root->Prototypes().Count(); ++i)
        if (auto* external = dynamic_cast<TX3DExternalPrototype*>(root->Prototypes().Items(i))) {
            ++externals;
            ASSERT_NE(external->ReferencedPrototype, nullptr) << external->Name;
            EXPECT_NE(external->ReferencedPrototype->BaseUrl.find(library), std::string::npos)
                << external->Name << " from " << external->ReferencedPrototype->BaseUrl;
        }
    EXPECT_GT(externals, 0) << "the scene uses the shipped library's prototypes";

    // An expanded instance keeps the node it was made from beside its body: the
    // walk of all children meets that source, and only there.
    int instances = 0, unexpanded = 0;
    WalkAll(nullptr, root.get(), [&](TX3DNode* parent, TX3DNode* node) {
        if (node->IsPrototypeInstance())
            ++instances;
        if (dynamic_cast<TX3DPrototypeNode*>(node)
            && !(parent && parent->IsPrototypeInstance() && parent->InstanceSourceNode() == node))
            ++unexpanded;
    });
    EXPECT_EQ(unexpanded, 0);
    EXPECT_GT(instances, 0);

    // The graph as it is drawn holds no prototype node at all.
    int shown = 0;
    root->EnumerateNodes(
        [&](TX3DNode* node) {
            EXPECT_EQ(dynamic_cast<TX3DPrototypeNode*>(node), nullptr) << node->NodeTypeName();
            ++shown;
        },
        true);
    EXPECT_GT(shown, 100);
}

// The geometry nodes of what the export adds around the house on purpose: the
// ground (the top-level Transform lowered by 2 cm around one Shape) and the
// invisible marker above the lights (a top-level Transform whose shapes are
// all wholly transparent).
std::set<const TX3DNode*> GroundAndMarkerGeometry(TX3DRootNode& root)
{
    std::set<const TX3DNode*> added;
    for (std::int32_t i = 0; i < root.FdChildren->Count(); ++i) {
        auto* transform = dynamic_cast<TTransformNode*>(root.FdChildren->GetItem(i));
        if (!transform)
            continue;
        std::vector<const TX3DNode*> geometry;
        bool transparent = true;
        transform->EnumerateNodes(
            [&](TX3DNode* node) {
                if (auto* shape = dynamic_cast<TShapeNode*>(node)) {
                    const TMaterialNode* material = shape->GetMaterial();
                    transparent = transparent && material && material->FdTransparency->Value() >= 1.0f;
                    if (shape->FdGeometry->Value())
                        geometry.push_back(shape->FdGeometry->Value());
                }
            },
            true);
        const TVector3Single t = transform->FdTranslation->Value();
        const bool ground = t[0] == 0 && std::fabs(t[1] + 0.02f) < 1e-6f && t[2] == 0 && geometry.size() == 1;
        if (ground || (transparent && !geometry.empty()))
            added.insert(geometry.begin(), geometry.end());
    }
    return added;
}

TEST_F(ExportedSample, TheHouseHasTheProjectsSize)
{
    TZidariScene scene(nullptr);
    scene.LoadURL(scenePath);
    ASSERT_TRUE(Warnings().empty()) << Warnings().front();
    const std::set<const TX3DNode*> added = GroundAndMarkerGeometry(*scene.RootNode());
    ASSERT_EQ(added.size(), 2u) << "the ground and the marker";
    TBox3D house = EmptyBox3D;
    std::size_t shapes = 0;
    // Instances of one prototype share the geometry that none of them changes, so a
    // geometry node may give several shapes: the ground and the marker are left out by theirs.
    std::set<const TX3DNode*> left;
    TShapeList list(scene.ShapeTree(), true, false, false);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        TShape* shape = list.GetItem(i);
        if (added.count(shape->SourceGeometry())) {
            left.insert(shape->SourceGeometry());
            continue;
        }
        ++shapes;
        house.Add(shape->BoundingBox());
    }
    EXPECT_EQ(left, added);
    ASSERT_FALSE(house.IsEmpty());

    const CPlOptions& options = *CPlOptions::GetInstance();
    const SPlSceneLayout layout = ComputeSceneLayout(core->m_project, options.Opt3DZoom, options.Opt3DAvatarHeight, 0);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30, thickness = 0;
    std::size_t pieces = 0;
    double floors = 0;  // each floor's slab and walls, stacked
    for (const auto& floor : core->m_project.Floors) {
        pieces += floor->RoomWalls.walls.size() + floor->Parts.size();
        floors += floor->FloorThickness + floor->RoomWalls.MaxHeight();
        CPlDRect bounds;
        if (!floor->RoomWalls.GetBounds(&bounds))
            continue;
        minX = std::min(minX, bounds.left);
        minY = std::min(minY, bounds.top);
        maxX = std::max(maxX, bounds.right);
        maxY = std::max(maxY, bounds.bottom);
        thickness = std::max(thickness, floor->WallThickness);
    }
    ASSERT_LT(minX, maxX) << "the sample has walls";
    // Every wall and every object gives at least one shape of its own.
    EXPECT_GE(shapes, pieces);
    // One wall thickness, and what the scene's three decimals and floats round away.
    const double tolerance = thickness * layout.scale + 1e-3;
    // The house covers the wall lines and stands out of them by a wall thickness at
    // most (walls lie on one side of their lines, door handles stand out of the leaf).
    // The plan's x is the scene's x, the plan's y its z.
    const auto spans = [&](int axis, double from, double to) {
        EXPECT_LE(house.Data[0][axis], from * layout.scale + 1e-3) << "axis " << axis;
        EXPECT_GE(house.Data[0][axis], from * layout.scale - tolerance) << "axis " << axis;
        EXPECT_GE(house.Data[1][axis], to * layout.scale - 1e-3) << "axis " << axis;
        EXPECT_LE(house.Data[1][axis], to * layout.scale + tolerance) << "axis " << axis;
    };
    spans(0, minX, maxX);
    spans(2, minY, maxY);
    // The ground floor's slab lies below the ground, the top floor's walls end the house.
    EXPECT_NEAR(house.Data[1][1] - house.Data[0][1], floors * layout.scale, tolerance);
    EXPECT_NEAR(house.Data[1][1], layout.top, tolerance);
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

// The scene's file with only its sky and ground colours and its viewpoints:
// what the viewer draws where the house is not.
TX3DRootNode* BackgroundOnly(const std::string& path)
{
    TX3DRootNode* root = LoadModelFromUrl(path, false, false);
    for (std::int32_t i = root->FdChildren->Count() - 1; i >= 0; --i) {
        TX3DNode* child = root->FdChildren->GetItem(i);
        if (!dynamic_cast<TAbstractBackgroundNode*>(child) && !dynamic_cast<TAbstractViewpointNode*>(child)
            && !dynamic_cast<TNavigationInfoNode*>(child))
            root->FdChildren->Delete(i);
    }
    return root;
}

TEST_F(ExportedSample, DrawsALitHouseFromItsFirstViewpoint)
{
    TSceneFrames frames;
    std::string error;
    ASSERT_TRUE(frames.Open(error)) << error;
    TZidariScene scene(nullptr);
    scene.LoadURL(scenePath);
    ASSERT_NE(scene.ViewpointStack()->TopNode(), nullptr);
    // The viewer starts from the project's first viewpoint ("Start" only names
    // the one a project without viewpoints gets).
    ASSERT_FALSE(core->m_project.Viewpoints.Viewpoints.empty());
    EXPECT_EQ(scene.ViewpointStack()->TopNode()->FdDescription->Value(),
              mirvale_test::Narrow(core->m_project.Viewpoints.Viewpoints.front().Caption));

    std::unique_ptr<TRGBImage> first = frames.Draw(scene, false);
    TZidariScene sky(nullptr);
    sky.LoadRootNode(BackgroundOnly(scenePath), true);
    std::unique_ptr<TRGBImage> background = frames.Draw(sky, false);
    std::uint32_t house = 0, black = 0;
    for (std::uint32_t y = 0; y < first->Height(); ++y)
        for (std::uint32_t x = 0; x < first->Width(); ++x) {
            const TVector3Byte pixel = render_test::PixelAt(*first, x, y);
            const TVector3Byte behind = render_test::PixelAt(*background, x, y);
            if (!render_test::Near(pixel, behind[0], behind[1], behind[2], 2))
                ++house;
            if (pixel[0] < 4 && pixel[1] < 4 && pixel[2] < 4)
                ++black;
        }
    const std::uint32_t all = first->Width() * first->Height();
    EXPECT_GE(house * 5, all) << "at least a fifth of the picture is the house, not the sky or ground colours";
    EXPECT_LT(black * 100, all) << "walls and floors are lit, not black";
    // Tolerance: at most 0.5 % of the pixels may differ by more than 8 in a
    // channel from the picture checked by eye (rasterisers round edges apart).
    EXPECT_TRUE(render_test::MatchesReference(*first, "exported_sample_first_viewpoint"));

    std::unique_ptr<TRGBImage> stepped = frames.Draw(scene, true);
    EXPECT_FALSE(render_test::PicturesMatch(*stepped, *first, "the first frame")) << "a step forward changes the view";
}

}  // namespace
