// The scene built through Inlines: their shapes join the scene, their
// bindable nodes stay unbound and unlisted, and loading or freeing an
// Inline's file by event rebuilds the scene.
#include "scene_core_test_support.h"

#include "../x3d/x3d_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"

#include <gtest/gtest.h>

#include <string>

using namespace scene_test;

namespace {

// The scratch folder of the reading tests, with scene files written into it.
class TSceneFolder : public x3d_test::TScratchFolder {
public:
    // Classic VRML 97 text; each word QUAD stands for the square.
    void Write(const std::string& name, std::string body) const
    {
        for (std::size_t at = body.find("QUAD"); at != std::string::npos; at = body.find("QUAD", at))
            body.replace(at, 4, Quad);
        WriteFile(name, "#VRML V2.0 utf8\n" + body);
    }
    std::string Url(const std::string& name) const { return "file://" + (Path / name).string(); }
};

std::string Description(TAbstractViewpointNode* viewpoint)
{
    return viewpoint ? static_cast<TViewpointNode*>(viewpoint)->FdDescription->Value() : "none";
}

}  // namespace

TEST(SceneCoreInline, InlinedShapesJoinButInlinedViewpointsAreNeitherBoundNorListed)
{
    TSceneFolder folder;
    folder.Write("inner.wrl", "Viewpoint { description \"inner\" } Shape { geometry QUAD }\n");
    folder.Write("outer.wrl",
                 "Inline { url \"inner.wrl\" } Viewpoint { description \"outer\" }\n"
                 "Shape { geometry QUAD }\n");
    folder.Write("only.wrl", "Transform { children Inline { url \"inner.wrl\" } }\n");

    TTestScene scene;
    scene.LoadURL(folder.Url("outer.wrl"), false, true);
    EXPECT_EQ(scene.Shapes(true), 2);
    EXPECT_EQ(Description(scene.ViewpointStack()->TopNode()), "outer");
    ASSERT_EQ(scene.ViewpointNodes().size(), 1u);
    EXPECT_EQ(Description(scene.ViewpointNodes()[0]), "outer");

    TTestScene inlinedOnly;
    inlinedOnly.LoadURL(folder.Url("only.wrl"), false, true);
    EXPECT_EQ(inlinedOnly.Shapes(true), 1);
    EXPECT_EQ(inlinedOnly.ViewpointStack()->TopNode(), nullptr);
    EXPECT_TRUE(inlinedOnly.ViewpointNodes().empty());
}

TEST(SceneCoreInline, SetLoadLoadsAndFreesTheFileAndTheSceneFollows)
{
    TSceneFolder folder;
    folder.Write("inner.wrl", "Shape { geometry QUAD } Shape { geometry QUAD }\n");
    folder.Write("outer.wrl", "DEF I Inline { load FALSE url \"inner.wrl\" } Shape { geometry QUAD }\n");

    TTestScene scene;
    scene.LoadURL(folder.Url("outer.wrl"), false, true);
    EXPECT_EQ(scene.Shapes(true), 1);
    auto* node = dynamic_cast<TInlineNode*>(scene.RootNode()->FdChildren->GetItem(0));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Scene(), &scene);

    node->FdLoad->Send(TSFBool(nullptr, "", true));
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_EQ(scene.Shapes(true), 3);
    // The loaded nodes belong to the scene too.
    EXPECT_EQ(node->Inlined()->FdChildren->GetItem(0)->Scene(), &scene);

    node->FdLoad->Send(TSFBool(nullptr, "", false));
    EXPECT_EQ(node->Inlined(), nullptr);
    EXPECT_EQ(scene.Shapes(true), 1);
}

// A VRML 1.0 file whose LOD has no children, inlined: the load warns of it and
// keeps the rest, and every later walk of the graph passes the LOD as the load
// did. The main light behind it is found for shadows, and an Anchor naming a
// viewpoint after the Inline binds it.
TEST(SceneCoreInline, AVrml1LodWithoutChildrenIsPassedByEveryLaterWalk)
{
    TSceneFolder folder;
    folder.WriteFile("lod.wrl", "#VRML V1.0 ascii\nSeparator { LOD { range [ 1 ] } Cube { } }\n");
    folder.Write("outer.wrl",
                 "Inline { url \"lod.wrl\" }\n"
                 "Anchor { url \"#Far\" children Shape { geometry QUAD } }\n"
                 "Viewpoint { description \"near\" }\n"
                 "DEF Far Viewpoint { description \"far\" }\n"
                 "PointLight { shadowVolumes TRUE shadowVolumesMain TRUE location 1 2 3 }\n");

    x3d_test::TWarningCapture warnings;
    TTestScene scene;
    scene.LoadURL(folder.Url("outer.wrl"), false, true);
    EXPECT_EQ(warnings.CountContaining("LOD node must have at least one child"), 1);
    ASSERT_EQ(scene.Shapes(true), 2);
    TVector4Single light;
    ASSERT_TRUE(scene.MainLightForShadows(light));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(light, TVector4Single{1, 2, 3, 1}));

    scene.SetProcessEvents(true);
    EXPECT_EQ(Description(scene.ViewpointStack()->TopNode()), "near");
    TShapeList shapes(scene.ShapeTree(), false, false, false);
    ASSERT_EQ(shapes.Count(), 2);
    TTriangle quad;
    quad.Setup({TVector3Single{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, shapes.GetItem(1));
    scene.PointingDeviceMove({&scene, {0, 0, 0}, &quad, {0, 0, 5}, {0, 0, -1}}, 5);
    EXPECT_TRUE(scene.PointingDeviceActivate(true, 5));
    EXPECT_EQ(Description(scene.ViewpointStack()->TopNode()), "far");
}
