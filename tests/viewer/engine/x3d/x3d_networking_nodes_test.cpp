// Inline loading (while reading, on traversal, on set_load and set_url),
// the exports an Inline offers to IMPORT, the guard against files that
// reach themselves, Anchor activation, InlineLoadControl and WWWInline.
#include "viewer/engine/x3d/nodes/x3d_networking_nodes.h"

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

const std::string Vrml97Header = "#VRML V2.0 utf8\n";
const std::string X3DHeader = "#X3D V3.3 utf8\nPROFILE Interchange\n";

std::string FolderUrl(const TScratchFolder& folder)
{
    return "file://" + folder.Path.string() + "/";
}

// Counts the batches and rebuild requests the Inline makes.
class TRebuildScene : public TFakeScene {
public:
    void BeginChangesSchedule() override { ++Depth; }
    void EndChangesSchedule() override
    {
        --Depth;
        if (Depth == 0 && Pending) {
            Pending = false;
            ++Rebuilds;
        }
    }
    void RequestRebuild() override
    {
        if (Depth == 0)
            ++Rebuilds;
        else
            Pending = true;
    }
    int Depth = 0;
    bool Pending = false;
    int Rebuilds = 0;
};

class InlineTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failed or refused load must not look like one still running.
        EXPECT_EQ(X3DLoadingUrls().Count(), 0);
    }

    std::unique_ptr<TX3DRootNode> Load(const std::string& name)
    {
        return std::unique_ptr<TX3DRootNode>(LoadModelFromUrl(FolderUrl(folder) + name, false, false));
    }

    int WarningsWith(const std::string& text) const { return warnings.CountContaining(text); }

    TScratchFolder folder;
    TWarningCapture warnings;
};

TInlineNode* InlineAt(TX3DRootNode& root, int index)
{
    return dynamic_cast<TInlineNode*>(root.FdChildren->GetItem(index));
}

// Traverses the whole graph as the scene does, counting the shapes met
// inside Inlines.
int TraverseCountingInlinedShapes(TX3DNode& root)
{
    int count = 0;
    root.Traverse(nullptr, [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        if (node->NodeTypeName() == "Shape" && stack.Top()->InsideInline > 0)
            ++count;
    });
    return count;
}

}  // namespace

TEST_F(InlineTest, FileIsLoadedWhileReadingAndHangsBelowTheInline)
{
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { url \"b.wrl\" }\n");
    auto root = Load("a.wrl");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    TInlineNode* node = InlineAt(*root, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Loaded());
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_EQ(node->Vrml1ChildrenCount(), 1);
    EXPECT_EQ(node->GetVrml1Child(0), node->Inlined());
    EXPECT_FALSE(node->Inlined()->WriteAsFile);
    // Traversal descends into the inlined graph, inside an Inline.
    EXPECT_EQ(TraverseCountingInlinedShapes(*root), 1);
}

TEST_F(InlineTest, LoadFalseIsNeverLoadedByTraversalAndSetLoadSwitchesIt)
{
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { load FALSE url \"b.wrl\" }\n");
    auto root = Load("a.wrl");
    TInlineNode* node = InlineAt(*root, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TraverseCountingInlinedShapes(*root), 0);
    EXPECT_FALSE(node->Loaded());
    EXPECT_EQ(node->Inlined(), nullptr);

    TRebuildScene scene;
    node->SetScene(&scene);
    TSFBool on(nullptr, "", true);
    node->FdLoad->EventIn()->Send(on, TX3DTime{1, 0});
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_EQ(TraverseCountingInlinedShapes(*root), 1);
    // Inside one batch, and the scene rebuilds once the batch ends.
    EXPECT_EQ(scene.Depth, 0);
    EXPECT_EQ(scene.Rebuilds, 1);

    TSFBool off(nullptr, "", false);
    node->FdLoad->EventIn()->Send(off, TX3DTime{2, 0});
    EXPECT_FALSE(node->Loaded());
    EXPECT_EQ(node->Inlined(), nullptr);
    EXPECT_EQ(node->Vrml1ChildrenCount(), 0);
    EXPECT_EQ(scene.Rebuilds, 2);
    // Off stays off through traversal.
    EXPECT_EQ(TraverseCountingInlinedShapes(*root), 0);
    node->SetScene(nullptr);
}

TEST_F(InlineTest, SetUrlReloadsFromTheNewUrlOnlyWhileLoadIsTrue)
{
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    folder.WriteFile("c.wrl", Vrml97Header + "Shape {} Shape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { url \"b.wrl\" }\n");
    auto root = Load("a.wrl");
    TInlineNode* node = InlineAt(*root, 0);
    ASSERT_NE(node, nullptr);
    TRebuildScene scene;
    node->SetScene(&scene);

    TMFString url(nullptr, "", {"c.wrl"});
    node->FdUrl->EventIn()->Send(url, TX3DTime{1, 0});
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_EQ(node->Inlined()->FdChildren->Count(), 2);
    EXPECT_EQ(scene.Rebuilds, 1);
    // The same value again still reloads, and the scene still rebuilds:
    // its shapes referred to the graph that was freed.
    node->FdUrl->EventIn()->Send(url, TX3DTime{2, 0});
    EXPECT_EQ(node->Inlined()->FdChildren->Count(), 2);
    EXPECT_EQ(scene.Rebuilds, 2);

    TSFBool off(nullptr, "", false);
    node->FdLoad->EventIn()->Send(off, TX3DTime{3, 0});
    TMFString back(nullptr, "", {"b.wrl"});
    node->FdUrl->EventIn()->Send(back, TX3DTime{4, 0});
    EXPECT_FALSE(node->Loaded());
    EXPECT_EQ(node->Inlined(), nullptr);
    node->SetScene(nullptr);
}

TEST_F(InlineTest, UnreadableItemWarnsOnceAndTheNextItemLoads)
{
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { url [\"missing.wrl\", \"\", \"b.wrl\"] }\n");
    auto root = Load("a.wrl");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].Kind, 0);
    EXPECT_EQ(warnings.Warnings()[0].Category, "VRML/X3D");
    EXPECT_EQ(warnings.Messages()[0].rfind("Error ", 0), 0u) << warnings.Messages()[0];
    EXPECT_NE(warnings.Messages()[0].find(" when loading inline file from URL \""), std::string::npos);
    EXPECT_NE(warnings.Messages()[0].find("missing.wrl"), std::string::npos);
    TInlineNode* node = InlineAt(*root, 0);
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_EQ(node->Inlined()->FdChildren->Count(), 1);
    // Not retried by traversal.
    TraverseCountingInlinedShapes(*root);
    EXPECT_EQ(warnings.Messages().size(), 1u);
}

TEST_F(InlineTest, AllItemsFailingWarnOncePerItemAndAreNotRetried)
{
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { url [\"one.wrl\", \"two.wrl\"] }\n");
    auto root = Load("a.wrl");
    EXPECT_EQ(WarningsWith("when loading inline file"), 2);
    TInlineNode* node = InlineAt(*root, 0);
    EXPECT_TRUE(node->Loaded());
    EXPECT_EQ(node->Inlined(), nullptr);
    EXPECT_EQ(node->Vrml1ChildrenCount(), 0);
    TraverseCountingInlinedShapes(*root);
    TraverseCountingInlinedShapes(*root);
    EXPECT_EQ(warnings.Messages().size(), 2u);
}

TEST_F(InlineTest, ImportOfAnInlinesExportLetsARouteWork)
{
    folder.WriteFile("b.x3dv", X3DHeader + "DEF T Transform {}\nEXPORT T AS E\n");
    folder.WriteFile("a.x3dv",
                     X3DHeader
                         + "DEF A Inline { url \"b.x3dv\" }\n"
                           "IMPORT A.E AS C\n"
                           "DEF S Transform {}\n"
                           "DEF R Transform {}\n"
                           "ROUTE S.translation_changed TO C.set_translation\n"
                           "ROUTE C.scale_changed TO R.set_scale\n");
    auto root = Load("a.x3dv");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    ASSERT_EQ(root->Routes().Count(), 2);
    auto* source = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(1));
    ASSERT_NE(source, nullptr);
    TInlineNode* node = InlineAt(*root, 0);
    ASSERT_NE(node->Inlined(), nullptr);
    auto* target = dynamic_cast<TTransformNode*>(node->Inlined()->FdChildren->GetItem(0));
    ASSERT_NE(target, nullptr);

    TSFVec3f value(nullptr, "", {1, 2, 3});
    source->FdTranslation->EventIn()->Send(value, TX3DTime{1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(target->FdTranslation->Value(), TVector3Single{1, 2, 3}));

    // And from the imported node out.
    auto* receiver = dynamic_cast<TTransformNode*>(root->FdChildren->GetItem(2));
    ASSERT_NE(receiver, nullptr);
    TSFVec3f scale(nullptr, "", {4, 5, 6});
    target->FdScale->EventIn()->Send(scale, TX3DTime{2, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(receiver->FdScale->Value(), TVector3Single{4, 5, 6}));
}

TEST_F(InlineTest, InlineWithoutNameOrExportsOffersNothingToImport)
{
    folder.WriteFile("b.x3dv", X3DHeader + "DEF T Transform {}\nEXPORT T AS E\n");
    folder.WriteFile("c.x3dv", X3DHeader + "DEF T Transform {}\n");
    folder.WriteFile("a.x3dv",
                     X3DHeader
                         + "Inline { url \"b.x3dv\" }\nIMPORT A.E AS C\n"
                           "DEF N Inline { url \"c.x3dv\" }\nIMPORT N.T\n");
    auto root = Load("a.x3dv");
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{
                  "Inline node name \"A\" not found (or nothing was EXPORTed from it), cannot IMPORT",
                  "Inline node name \"N\" not found (or nothing was EXPORTed from it), cannot IMPORT"}));
}

TEST_F(InlineTest, LengthUnitOfTheIncludingFileScalesTheInlinedRoot)
{
    struct TCase {
        const char* Unit;
        float Outer;
        float Inlined;
        std::size_t Warnings;
    };
    // A refused factor stays 1, so the Inline never divides by it.
    const TCase cases[] = {
        {"0.01", 0.01f, 100.0f, 0}, {"2", 2.0f, 0.5f, 0}, {"0", 1.0f, 1.0f, 1}, {"-4", 1.0f, 1.0f, 1}};
    folder.WriteFile("b.x3dv", X3DHeader + "Shape {}\n");
    for (const TCase& c : cases) {
        warnings.Warnings().clear();
        folder.WriteFile("a.x3dv", X3DHeader + "UNIT length u " + c.Unit + "\nInline { url \"b.x3dv\" }\n");
        auto root = Load("a.x3dv");
        EXPECT_EQ(warnings.Messages().size(), c.Warnings) << c.Unit;
        EXPECT_FLOAT_EQ(root->LengthScale, c.Outer) << c.Unit;
        ASSERT_NE(InlineAt(*root, 0)->Inlined(), nullptr);
        EXPECT_FLOAT_EQ(InlineAt(*root, 0)->Inlined()->LengthScale, c.Inlined) << c.Unit;
    }
}

TEST_F(InlineTest, XmlFileInlinesLikeAClassicOne)
{
    folder.WriteFile("b.x3d",
                     "<?xml version=\"1.0\"?>\n<X3D version=\"3.3\" profile=\"Interchange\"><head>"
                     "<unit category=\"length\" name=\"mm\" conversionFactor=\"0.001\"/></head><Scene>"
                     "<Inline url='\"c.x3dv\"'/></Scene></X3D>\n");
    folder.WriteFile("c.x3dv", X3DHeader + "Shape {}\n");
    auto root = Load("b.x3d");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    TInlineNode* node = InlineAt(*root, 0);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_FLOAT_EQ(node->Inlined()->LengthScale, 1000.0f);
}

TEST_F(InlineTest, FilesReachingThemselvesWarnOnceAndTheInnermostInlineStaysEmpty)
{
    // A file inlining itself, and a.wrl -> b.wrl -> a.wrl.
    folder.WriteFile("self.wrl", Vrml97Header + "Inline { url \"self.wrl\" }\nShape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { url \"b.wrl\" }\n");
    folder.WriteFile("b.wrl", Vrml97Header + "Inline { url \"a.wrl\" }\n");
    for (const std::string name : {"self.wrl", "a.wrl"}) {
        warnings.Warnings().clear();
        auto root = Load(name);
        EXPECT_EQ(warnings.Messages().size(), 1u) << name;
        EXPECT_EQ(WarningsWith("3D model references itself (through EXTERNPROTO or Inline), cannot load"), 1) << name;
        // Down to the Inline that was refused.
        TInlineNode* node = InlineAt(*root, 0);
        while (node->Inlined())
            node = InlineAt(*node->Inlined(), 0);
        EXPECT_TRUE(node->Loaded()) << name;
        EXPECT_EQ(node->Vrml1ChildrenCount(), 0) << name;
        // Traversal tries nothing again.
        TraverseCountingInlinedShapes(*root);
        EXPECT_EQ(warnings.Messages().size(), 1u) << name;
    }
}

TEST_F(InlineTest, ChainOfDistinctFilesStopsAtTheNestingLimit)
{
    const int files = MaxNestedModelLoads + 4;
    const auto fileName = [](int n) {
        std::string name(1, 'f');
        name += std::to_string(n);
        return name + ".wrl";
    };
    for (int i = 0; i < files; ++i)
        folder.WriteFile(fileName(i), Vrml97Header + "Inline { url \"" + fileName(i + 1) + "\" }\n");
    auto root = Load("f0.wrl");
    EXPECT_EQ(WarningsWith("3D models nested deeper than 16 files (through EXTERNPROTO or Inline)"), 1);
    int depth = 0;
    for (TInlineNode* node = InlineAt(*root, 0); node->Inlined(); node = InlineAt(*node->Inlined(), 0))
        ++depth;
    EXPECT_EQ(depth, MaxNestedModelLoads);
}

TEST_F(InlineTest, WritingAnInlineWritesItsFieldsOnly)
{
    folder.WriteFile("b.wrl", Vrml97Header + "DEF INSIDE Transform {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "DEF I Inline { url \"b.wrl\" }\n");
    auto root = Load("a.wrl");
    ASSERT_NE(InlineAt(*root, 0)->Inlined(), nullptr);
    const std::string classic = WrittenClassic(*root);
    EXPECT_NE(classic.find("DEF I Inline {"), std::string::npos) << classic;
    EXPECT_NE(classic.find("url \"b.wrl\""), std::string::npos) << classic;
    EXPECT_EQ(classic.find("INSIDE"), std::string::npos) << classic;

    TStringWriter xml(TX3DEncoding::xeXml, X3D32);
    InlineAt(*root, 0)->SaveToStream(xml.Writer);
    EXPECT_EQ(xml.Text().find("INSIDE"), std::string::npos) << xml.Text();
    EXPECT_NE(xml.Text().find("<Inline DEF=\"I\""), std::string::npos) << xml.Text();
}

TEST_F(InlineTest, CopyOfALoadedInlineHasItsOwnCopyOfTheGraph)
{
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "Inline { url \"b.wrl\" }\nInline { load FALSE url \"b.wrl\" }\n");
    auto root = Load("a.wrl");
    std::unique_ptr<TX3DNode> copy(InlineAt(*root, 0)->DeepCopy());
    auto* inlineCopy = dynamic_cast<TInlineNode*>(copy.get());
    ASSERT_NE(inlineCopy, nullptr);
    EXPECT_TRUE(inlineCopy->Loaded());
    ASSERT_NE(inlineCopy->Inlined(), nullptr);
    EXPECT_NE(inlineCopy->Inlined(), InlineAt(*root, 0)->Inlined());
    EXPECT_EQ(inlineCopy->Inlined()->FdChildren->Count(), 1);

    std::unique_ptr<TX3DNode> notLoaded(InlineAt(*root, 1)->DeepCopy());
    EXPECT_FALSE(static_cast<TInlineNode*>(notLoaded.get())->Loaded());
    // The copy's handlers are its own: set_load loads the copy.
    TRebuildScene scene;
    notLoaded->SetScene(&scene);
    TSFBool on(nullptr, "", true);
    static_cast<TInlineNode*>(notLoaded.get())->FdLoad->EventIn()->Send(on, TX3DTime{1, 0});
    EXPECT_NE(static_cast<TInlineNode*>(notLoaded.get())->Inlined(), nullptr);
    EXPECT_EQ(InlineAt(*root, 1)->Inlined(), nullptr);
}

TEST_F(InlineTest, MarkLoadedFromChildrenTakesTheRootPutThereByCode)
{
    TInlineNode node;
    node.MarkLoadedFromChildren();
    EXPECT_TRUE(node.Loaded());
    EXPECT_EQ(node.Inlined(), nullptr);

    TInlineNode filled;
    auto* root = new TX3DRootNode();
    filled.AddVrml1Child(root);
    filled.MarkLoadedFromChildren();
    EXPECT_EQ(filled.Inlined(), root);
    filled.UnloadInlined();
    EXPECT_FALSE(filled.Loaded());
    EXPECT_EQ(filled.Vrml1ChildrenCount(), 0);
}

TEST_F(InlineTest, InlineLoadControlSendsTheLoadedRootToItsReceivers)
{
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    folder.WriteFile("a.wrl", Vrml97Header + "InlineLoadControl { load FALSE url \"b.wrl\" }\n");
    auto root = Load("a.wrl");
    auto* node = dynamic_cast<TInlineLoadControlNode*>(root->FdChildren->GetItem(0));
    ASSERT_NE(node, nullptr);

    struct TReceived {
        std::vector<TX3DNode*> Nodes;
        TX3DTime Time{};
        void Receive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
        {
            const auto& nodes = dynamic_cast<const TMFNode&>(value);
            for (TX3DNode* n : nodes.Items())
                Nodes.push_back(n);
            Time = time;
        }
    } received;
    node->EventChildren->OnReceive().Add(MakeEventReceive<TReceived, &TReceived::Receive>(&received));
    TRebuildScene scene;
    node->SetScene(&scene);
    TSFBool on(nullptr, "", true);
    node->FdLoad->EventIn()->Send(on, TX3DTime{5, 0});
    ASSERT_EQ(received.Nodes.size(), 1u);
    EXPECT_EQ(received.Nodes[0], node->Inlined());
    EXPECT_EQ(received.Time.Seconds, scene.Time.Seconds);
    // The root stays with the Inline after the send.
    ASSERT_NE(node->Inlined(), nullptr);
    EXPECT_EQ(node->Inlined()->FdChildren->Count(), 1);
    node->SetScene(nullptr);
}

TEST_F(InlineTest, FailingHookDuringTraversalPassesOnAfterTheGroupCleanUp)
{
    class TThrowingInline : public TInlineNode {
    public:
        using TInlineNode::TInlineNode;
        int Calls = 0;

    protected:
        void AfterLoadInlined() override
        {
            ++Calls;
            throw EX3DError("hook failed");
        }
    };
    folder.WriteFile("b.wrl", Vrml97Header + "Shape {}\n");
    TThrowingInline node("", FolderUrl(folder) + "a.wrl");
    node.FdUrl->Items().Add("b.wrl");
    TX3DGraphTraverseStateStack stack;
    stack.PushClear();
    auto visit = [](TX3DNode*, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {};
    EXPECT_THROW(node.TraverseWithStack(stack, nullptr, visit), EX3DError);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Top()->InsideInline, 0);
    // Loaded with its content, so the next traversal neither loads again nor fails.
    EXPECT_TRUE(node.Loaded());
    EXPECT_NE(node.Inlined(), nullptr);
    EXPECT_NO_THROW(node.TraverseWithStack(stack, nullptr, visit));
    EXPECT_EQ(node.Calls, 1);
    EXPECT_EQ(node.Vrml1ChildrenCount(), 1);
}

// ---------------------------------------------------------------------------
// Anchor

class AnchorTest : public InlineTest {
protected:
    TAnchorNode& AnchorWithUrls(const std::vector<std::string>& urls)
    {
        anchor = std::make_unique<TAnchorNode>("", FolderUrl(folder) + "current.wrl");
        anchor->FdUrl->Items().Clear();
        for (const std::string& u : urls)
            anchor->FdUrl->Items().Add(u);
        return *anchor;
    }
    std::unique_ptr<TAnchorNode> anchor;
};

TEST_F(AnchorTest, ViewpointOfTheCurrentSceneNeedsNoNewRoot)
{
    auto current = ReadClassic(Vrml97Header + "Group { children DEF Entry Viewpoint {} }\n", "");
    TX3DRootNode* newRoot = nullptr;
    TAbstractViewpointNode* viewpoint = nullptr;
    EXPECT_TRUE(AnchorWithUrls({"#Entry"}).LoadAnchor(current.get(), newRoot, viewpoint));
    EXPECT_EQ(newRoot, nullptr);
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_EQ(viewpoint->NodeName, "Entry");
    EXPECT_TRUE(warnings.Messages().empty());

    auto without = ReadClassic(Vrml97Header + "Group {}\n", "");
    EXPECT_FALSE(AnchorWithUrls({"#Entry"}).LoadAnchor(without.get(), newRoot, viewpoint));
    EXPECT_EQ(newRoot, nullptr);
    EXPECT_EQ(viewpoint, nullptr);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0], "Viewpoint \"Entry\" specified by Anchor not found");
    EXPECT_EQ(warnings.Warnings()[0].Kind, 1);
}

TEST_F(AnchorTest, WorldUrlGivesTheNewRootAndItsNamedViewpoint)
{
    folder.WriteFile("world.wrl", Vrml97Header + "DEF Door Viewpoint {}\n");
    TX3DRootNode* newRoot = nullptr;
    TAbstractViewpointNode* viewpoint = nullptr;
    ASSERT_TRUE(AnchorWithUrls({"missing.wrl", "world.wrl#Door"}).LoadAnchor(nullptr, newRoot, viewpoint));
    std::unique_ptr<TX3DRootNode> owned(newRoot);
    ASSERT_NE(newRoot, nullptr);
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_TRUE(newRoot->IsNodePresent(viewpoint, true));
    ASSERT_EQ(warnings.Messages().size(), 1u);
    const std::string failed = "Loading world from Anchor URL \"" + FolderUrl(folder) + "missing.wrl\" failed: ";
    EXPECT_EQ(warnings.Messages()[0].rfind(failed, 0), 0u) << warnings.Messages()[0];

    // A world without that viewpoint: still the new world, with a warning.
    warnings.Warnings().clear();
    ASSERT_TRUE(AnchorWithUrls({"world.wrl#Nowhere"}).LoadAnchor(nullptr, newRoot, viewpoint));
    owned.reset(newRoot);
    EXPECT_NE(newRoot, nullptr);
    EXPECT_EQ(viewpoint, nullptr);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Viewpoint \"Nowhere\" specified by Anchor not found"});
}

TEST_F(AnchorTest, DocumentTheOpenerRefusesWarnsAndFails)
{
    // Not a model, and executable: never handed to a program.
    const std::string script = folder.WriteFile("run.sh", "#!/bin/sh\ntouch should-not-exist\n");
    ::chmod(script.c_str(), 0755);
    TX3DRootNode* newRoot = nullptr;
    TAbstractViewpointNode* viewpoint = nullptr;
    EXPECT_FALSE(AnchorWithUrls({"run.sh"}).LoadAnchor(nullptr, newRoot, viewpoint));
    EXPECT_EQ(newRoot, nullptr);
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{"Cannot open browser to handle document on this URL: " + FolderUrl(folder)
                                       + "run.sh"});
    EXPECT_EQ(warnings.Warnings()[0].Kind, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path / "should-not-exist"));
}

TEST_F(AnchorTest, EmptyItemSucceedsWithNothing)
{
    TX3DRootNode* newRoot = nullptr;
    TAbstractViewpointNode* viewpoint = nullptr;
    EXPECT_TRUE(AnchorWithUrls({""}).LoadAnchor(nullptr, newRoot, viewpoint));
    EXPECT_EQ(newRoot, nullptr);
    EXPECT_EQ(viewpoint, nullptr);
    EXPECT_FALSE(AnchorWithUrls({}).LoadAnchor(nullptr, newRoot, viewpoint));
}

TEST(X3DAnchor, ActiveChildrenAreItsChildrenField)
{
    TAnchorNode anchor;
    anchor.FdChildren->Add(new TGroupNode());
    std::vector<TX3DNode*> active;
    anchor.EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { active.push_back(child); });
    EXPECT_EQ(active, std::vector<TX3DNode*>{anchor.FdChildren->GetItem(0)});
}

// ---------------------------------------------------------------------------
// WWWInline

TEST_F(InlineTest, WwwInlineReadsItsUrlAsNameAndKeepsStateWhenNotSeparate)
{
    const std::string vrml1 = "#VRML V1.0 ascii\n";
    folder.WriteFile("red.wrl", vrml1 + "Group { Material { diffuseColor 1 0 0 } }\n");
    for (const bool separate : {true, false}) {
        folder.WriteFile("a.wrl",
                         vrml1 + "Group { WWWInline { name \"red.wrl\" separate " + (separate ? "TRUE" : "FALSE")
                             + " } DEF AFTER Group {} }\n");
        auto root = Load("a.wrl");
        EXPECT_EQ(WarningsWith("when loading inline file"), 0);
        TX3DNode* group = root->FdChildren->GetItem(0);
        auto* www = dynamic_cast<TWWWInlineNode_1*>(group->GetVrml1Child(0));
        ASSERT_NE(www, nullptr);
        EXPECT_EQ(www->SeparateGroup(), separate);
        ASSERT_NE(www->Inlined(), nullptr);

        TX3DNode* materialAfter = nullptr;
        root->Traverse(nullptr,
                       [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                           if (node->NodeName == "AFTER")
                               materialAfter = stack.Top()->LastNodes(snMaterial);
                       });
        ASSERT_NE(materialAfter, nullptr);
        EXPECT_EQ(materialAfter != X3DDefaultStateNode(snMaterial), !separate) << separate;
    }
}

TEST(X3DWWWInline, DefaultsDifferFromInline)
{
    TWWWInlineNode_1 node;
    EXPECT_TRUE(VectorsPerfectlyEqual(node.FdBboxSize->Value(), TVector3Single{0, 0, 0}));
    EXPECT_TRUE(node.FdBboxSize->EqualsDefaultValue());
    EXPECT_TRUE(node.SeparateGroup());
    TStringWriter vrml1(TX3DEncoding::xeClassic, Vrml1);
    node.FdUrl->Items().Add("b.wrl");
    node.SaveToStream(vrml1.Writer);
    EXPECT_NE(vrml1.Text().find("name \"b.wrl\""), std::string::npos) << vrml1.Text();
    EXPECT_EQ(vrml1.Text().find("bboxSize"), std::string::npos) << vrml1.Text();
}
