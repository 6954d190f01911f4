// The passes a rebuild runs after its walk over the graph leave the scene
// as they do when run over the whole graph, whether the rebuild ran them or
// found nothing for them to do.
#include "tests/viewer/engine/view/view_test_support.h"

#include "tests/viewer/engine/x3d/x3d_test_support.h"
#include "viewer/engine/render/shadow_map_receivers.h"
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
            cases.push_back({{"a " + typeName + " with shadows", typeName + " { shadows TRUE } Shape { geometry QUAD }"},
                             true});
    }
    ASSERT_GE(cases.size(), 8u) << "the three lights of VRML 97 at least";

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Load.Name);
        scene_test::TTestScene reference;
        reference.LoadRootNode(scene_test::ReadVrml97(c.Load.Text), true);
        if (c.Load.DuringRebuild)
            c.Load.DuringRebuild(*reference.RootNode());
        const std::string unchanged = GraphText(*reference.RootNode());
        ProcessShadowMapsReceivers(reference.RootNode(), reference.ShapeTree(), true, reference.ShadowMapsDefaultSize());
        const std::string processed = GraphText(*reference.RootNode());
        EXPECT_EQ(processed != unchanged, c.Changes);

        const std::unique_ptr<TZidariScene> scene = LoadedScene(c.Load);
        EXPECT_EQ(GraphText(*scene->RootNode()), processed);
    }
}
