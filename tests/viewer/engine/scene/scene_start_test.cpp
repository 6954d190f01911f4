// What loading and starting a world give every node of the graph, wherever
// it sits: each time-dependent node its start time, each route a fresh
// event time.
#include "scene_core_test_support.h"

#include "../x3d/x3d_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace scene_test;

namespace {

// A place of the graph: the text around a node (NODE stands for it), or
// the Inline whose file holds the node.
struct TPlace {
    const char* Name;
    const char* Text;
    bool InInlineFile = false;
};

const TPlace Places[] = {
    {"a child of the file", "NODE"},
    {"a Switch child not chosen", "Switch { whichChoice -1 choice [ NODE ] }"},
    {"an LOD level not shown", "LOD { level [ Group { } NODE ] }"},
    {"a PROTO body", "PROTO Body [ ] { Group { children [ NODE ] } } Body { }"},
    {"a PROTO interface value the body does not use",
     "PROTO Unused [ field MFNode unused [ ] ] { Group { } } Unused { unused [ NODE ] }"},
    {"a Script's SFNode field", "Script { field SFNode held NODE }"},
    {"an Inline's file", "Inline { url \"inner.wrl\" }", true},
};

// A scene with the node in the place, loaded the way the viewer loads a
// file and started the way it starts a world.
struct TPlacedScene {
    TPlacedScene(const TPlace& place, const std::string& node)
    {
        std::string text = place.Text;
        if (place.InInlineFile)
            Folder.WriteFile("inner.wrl", "#VRML V2.0 utf8\n" + node);
        else
            text.replace(text.find("NODE"), 4, node);
        Folder.WriteFile("scene.wrl", "#VRML V2.0 utf8\n" + text);
        Scene.LoadURL("file://" + (Folder.Path / "scene.wrl").string(), false, true);
        Scene.StartWorld();
    }
    TX3DNode* Find(TX3DNodeClass nodeClass, const char* name)
    {
        return Scene.RootNode()->TryFindNode(nodeClass, name, false);
    }

    // Outlives the scene, which may read an Inline's file from it.
    x3d_test::TScratchFolder Folder;
    TTestScene Scene;
};

struct TTimeDependentKind {
    TX3DNodeClass Class;
    // A node named Timed of the class, looping, as classic text of a child node.
    std::string Text;
};

// Every registered class whose nodes the world time drives and that VRML 97 reads.
std::vector<TTimeDependentKind> TimeDependentKinds()
{
    std::vector<TTimeDependentKind> kinds;
    TNodesManager& registry = NodesManagerInstance();
    for (std::int32_t i = 0; i < registry.RegisteredCount(); ++i) {
        TX3DNodeClass nodeClass = registry.Registered(i);
        const std::unique_ptr<TX3DNode> node(nodeClass->Create("", ""));
        if (!dynamic_cast<IX3DTimeDependentNode*>(node.get()))
            continue;
        const std::string typeName = nodeClass->TypeName;
        EXPECT_EQ(registry.NodeTypeNameToClass(typeName, {2, 0}), nodeClass)
            << typeName << ": give the test a version that reads it";
        std::string text = "DEF Timed " + typeName + " { loop TRUE }";
        if (X3DNodeAs<TAbstractTextureNode>(node.get()))
            text = "Shape { appearance Appearance { texture " + text + " } }";
        kinds.push_back({nodeClass, text});
    }
    return kinds;
}

}  // namespace

TEST(SceneStart, EveryTimeDependentNodeAnywhereInTheGraphStartsWithTheWorld)
{
    const std::vector<TTimeDependentKind> kinds = TimeDependentKinds();
    ASSERT_GE(kinds.size(), 3u) << "TimeSensor, AudioClip and MovieTexture at least";
    for (const TTimeDependentKind& kind : kinds)
        for (const TPlace& place : Places) {
            SCOPED_TRACE(kind.Text + " in " + place.Name);
            TPlacedScene placed(place, kind.Text);
            auto* timed = dynamic_cast<IX3DTimeDependentNode*>(placed.Find(kind.Class, "Timed"));
            ASSERT_NE(timed, nullptr);
            const TTimeDependentNodeHandler& handler = timed->TimeHandler();
            EXPECT_GE(placed.Scene.TimedNodeHandlers().IndexOf(&timed->TimeHandler()), 0);
            EXPECT_EQ(handler.LastTime.Seconds, placed.Scene.WorldTime().Seconds);
            EXPECT_TRUE(handler.ActiveNow());
        }
}

TEST(SceneStart, RestartingTheTimeLetsEveryRoutePassAgainAtTheSameTimeStamp)
{
    const std::string ends = "DEF From Transform { } DEF To Transform { } ";
    const std::string route = "ROUTE From.translation_changed TO To.set_translation";
    // The routes of the file itself, of a PROTO body's own statements, and of a node anywhere.
    std::vector<std::pair<TPlace, std::string>> cases = {
        {{"the file's own routes", "NODE"}, ends + route},
        {{"a PROTO body's own routes", "PROTO Routed [ ] { NODE } Routed { }"}, "Group { } " + ends + route},
    };
    for (const TPlace& place : Places)
        cases.push_back({place, "Group { children [ " + ends + "] " + route + " }"});

    for (const auto& [place, text] : cases) {
        SCOPED_TRACE(place.Name);
        TPlacedScene placed(place, text);
        auto* from = static_cast<TTransformNode*>(placed.Find(&TTransformNode::ClassInfo, "From"));
        auto* to = static_cast<TTransformNode*>(placed.Find(&TTransformNode::ClassInfo, "To"));
        ASSERT_TRUE(from && to);
        const TX3DTime at{placed.Scene.WorldTime().Seconds, 7};
        auto send = [&](float x) {
            TSFVec3f value(nullptr, "translation", {x, 0, 0});
            from->FdTranslation->EventOut()->Send(value, at);
            return to->FdTranslation->Value()[0];
        };
        EXPECT_EQ(send(1), 1);
        EXPECT_EQ(send(2), 1) << "the same time stamp again";
        placed.Scene.RestartWorldTime(at.Seconds);
        EXPECT_EQ(send(3), 3);
    }
}
