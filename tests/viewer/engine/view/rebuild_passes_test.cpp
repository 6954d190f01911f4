// The passes a rebuild runs after its walk over the graph (the shadow-maps
// pass, the list of generated textures) leave the scene as they do when run
// over the whole graph, whether the rebuild ran them or found nothing for
// them to do.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/x3d/x3d_test_support.h"
#include "viewer/engine/render/shadow_map_receivers.h"
#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <functional>

using namespace view_test;

namespace {

std::string GraphText(TX3DRootNode& root)
{
    x3d_test::TStringWriter writer;
    root.SaveToStream(writer.Writer);
    return writer.Text();
}

// Done to the graph while the rebuild of its load runs (from a handler the
// rebuild calls after its walk), or before the reference pass.
using TGraphChange = std::function<void(TX3DRootNode& root)>;

struct TLoadCase {
    std::string Name;
    std::string Text;
    TGraphChange DuringRebuild = nullptr;
};

// The renderable scene loaded from the text, with the change made during the load's rebuild.
std::unique_ptr<TZidariScene> LoadedScene(const TLoadCase& c)
{
    auto scene = std::make_unique<TZidariScene>(nullptr);
    TX3DRootNode* root = scene_test::ReadVrml97(c.Text);
    if (c.DuringRebuild)
        scene->OnViewpointListChange = [&c, root](TZidariSceneCore*) { c.DuringRebuild(*root); };
    scene->LoadRootNode(root, true);
    scene->OnViewpointListChange = nullptr;
    return scene;
}

TX3DNode* Named(TX3DRootNode& root, const char* name)
{
    return root.FindNode(&TX3DNode::ClassInfo, name, false);
}

const std::string Generated = ShadowMapsGeneratedSuffix;
const std::string TexturedQuad = "coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } "
                                 "coordIndex [ 0 1 2 3 -1 ]";

}  // namespace

using RebuildPasses = GLTest;

TEST_F(RebuildPasses, TheShadowMapsPassIsLeftOutOnlyWhereItWouldChangeNothing)
{
    struct TCase {
        TLoadCase Load;
        bool Changes;
    };
    std::vector<TCase> cases = {
        {{"nothing casts shadow maps or receives them",
          "PointLight { } Shape { appearance Appearance { texture ImageTexture { } } geometry QUAD }"},
         false},
        {{"a light with shadows only a Script's field holds",
          "Script { field SFNode held SpotLight { shadows TRUE } } Shape { geometry QUAD }"},
         true},
        {{"a receiver", "DEF L PointLight { } Shape { appearance Appearance { receiveShadows USE L } geometry QUAD }"},
         true},
        {{"the nodes an earlier pass left in the file",
          "Shape { appearance Appearance { texture MultiTexture { texture [ ImageTexture { } DEF Old_ShadowMap"
              + Generated + " GeneratedShadowMap { } ] } } geometry IndexedFaceSet { " + TexturedQuad
              + " texCoord MultiTextureCoordinate { texCoord [ TextureCoordinate { } DEF Old_TexGen" + Generated
              + " ProjectedTextureCoordinate { } ] } } }"},
         true},
        {{"a light given shadows while the rebuild runs", "DEF Sun SpotLight { } Shape { geometry QUAD }",
          [](TX3DRootNode& root) {
              static_cast<TAbstractLightNode*>(Named(root, "Sun"))->FdShadows->Send(TSFBool(nullptr, "", true));
          }},
         true},
    };
    // Every light class the files read, with shadows.
    TNodesManager& registry = NodesManagerInstance();
    for (std::int32_t i = 0; i < registry.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = registry.Registered(i);
        const std::string typeName = nodeClass->TypeName;
        if (nodeClass->InheritsFrom(&TAbstractLightNode::ClassInfo)
            && registry.NodeTypeNameToClass(typeName, x3d_test::Vrml97) == nodeClass)
            cases.push_back(
                {{"a " + typeName + " with shadows", typeName + " { shadows TRUE } Shape { geometry QUAD }"}, true});
    }
    ASSERT_GE(cases.size(), 8u) << "the three lights of VRML 97 at least";

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Load.Name);
        scene_test::TTestScene reference;
        reference.LoadRootNode(scene_test::ReadVrml97(c.Load.Text), true);
        if (c.Load.DuringRebuild)
            c.Load.DuringRebuild(*reference.RootNode());
        const std::string unchanged = GraphText(*reference.RootNode());
        ProcessShadowMapsReceivers(reference.RootNode(), reference.ShapeTree(), true,
                                   reference.ShadowMapsDefaultSize());
        const std::string processed = GraphText(*reference.RootNode());
        EXPECT_EQ(processed != unchanged, c.Changes);

        const std::unique_ptr<TZidariScene> scene = LoadedScene(c.Load);
        EXPECT_EQ(GraphText(*scene->RootNode()), processed);
    }
}

TEST_F(RebuildPasses, TheGeneratedTexturesAreListedAsACollectionOverEveryShapeListsThem)
{
    const struct {
        TLoadCase Load;
        std::size_t Listed;
    } cases[] = {
        {{"no generated texture", "Shape { appearance Appearance { texture ImageTexture { } } geometry QUAD }"}, 0},
        {{"a cube map of a shape",
          "Shape { appearance Appearance { texture GeneratedCubeMapTexture { } } geometry QUAD }"},
         1},
        {{"a rendered texture in a MultiTexture",
          "Shape { appearance Appearance { texture MultiTexture { texture [ RenderedTexture { } ] } } geometry QUAD }"},
         1},
        {{"a shadow map the shadow-maps pass adds", "SpotLight { shadows TRUE } Shape { geometry QUAD }"}, 1},
        {{"a cube map only a Script's field holds",
          "Script { field SFNode held GeneratedCubeMapTexture { } } Shape { geometry QUAD }"},
         0},
        {{"a cube map given to a shape while the rebuild runs",
          "DEF Look Appearance { } Shape { appearance USE Look geometry QUAD }",
          [](TX3DRootNode& root) {
              TSFNode texture(nullptr, "texture", std::initializer_list<TX3DNodeClass>{},
                              new TGeneratedCubeMapTextureNode("Captured"));
              static_cast<TAppearanceNode*>(Named(root, "Look"))->FdTexture->Send(texture);
          }},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Load.Name);
        const std::unique_ptr<TZidariScene> scene = LoadedScene(c.Load);
        TGeneratedTextureList collected;
        collected.CollectFrom(scene->ShapeTree());
        const TGeneratedTextureList& listed = scene->GeneratedTextureEntries();
        ASSERT_EQ(listed.size(), c.Listed);
        ASSERT_EQ(collected.size(), c.Listed);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].TextureNode, collected[i].TextureNode) << i;
            EXPECT_EQ(listed[i].Shape, collected[i].Shape) << i;
        }
    }
}
