#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_triangulation_detail.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace x3d_test;

namespace {

constexpr const char* Header = "#X3D V3.2 utf8\nPROFILE Full\n";

// Records the values an event sends.
struct TBoolListener {
    void Receive(TX3DEvent*, const TX3DField& value, const TX3DTime&)
    {
        Values.push_back(dynamic_cast<const TSFBool&>(value).Value());
    }
    void Listen(TX3DEvent& event)
    {
        event.OnReceive().Add(MakeEventReceive<TBoolListener, &TBoolListener::Receive>(this));
    }
    std::vector<bool> Values;
};

struct TAnyListener {
    void Receive(TX3DEvent*, const TX3DField& value, const TX3DTime& time)
    {
        Values.push_back(value.X3DType());
        Times.push_back(time.Seconds);
    }
    void Listen(TX3DEvent& event)
    {
        event.OnReceive().Add(MakeEventReceive<TAnyListener, &TAnyListener::Receive>(this));
    }
    std::vector<std::string> Values;
    std::vector<double> Times;
};

// Runs the body with the working folder set to the path, restoring it after.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::filesystem::path& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~TWorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

}  // namespace

TEST(TovelOctreePropertiesNode, FieldsAtOrAboveZeroOverrideAndBelowMinusOneWarn)
{
    struct TRow {
        std::string Body;
        TOctreeLimitPair Expected;
        std::vector<std::string> Warnings;
    };
    const TRow rows[] = {
        {"maxDepth -5 leafCapacity 20", {10, 20}, {"TovelOctreeProperties.maxDepth must be >= -1"}},
        {"", {10, 32}, {}},
        {"maxDepth 0 leafCapacity -7", {0, 32}, {"TovelOctreeProperties.leafCapacity must be >= -1"}},
        {"maxDepth 3 leafCapacity 0", {3, 0}, {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Body);
        const std::unique_ptr<TX3DRootNode> root =
            ReadClassic(std::string(Header) + "TovelNavigationInfo { octreeVisibleTriangles TovelOctreeProperties { "
                        + row.Body + " } }\n");
        auto* info = FirstChild<TTovelNavigationInfoNode>(*root);
        ASSERT_TRUE(info);
        TTovelOctreePropertiesNode* properties = info->OctreeProperties(2);
        ASSERT_TRUE(properties);
        EXPECT_EQ(info->OctreeProperties(0), nullptr);
        TWarningCapture warnings;
        TOctreeLimitPair limits{10, 32};
        properties->OctreeLimits(limits);
        EXPECT_EQ(limits.MaxDepth, row.Expected.MaxDepth);
        EXPECT_EQ(limits.LeafCapacity, row.Expected.LeafCapacity);
        EXPECT_EQ(warnings.Messages(), row.Warnings);
    }
}

TEST(TovelNavigationInfoNode, OctreePropertiesOfAnUnknownPurposeIsAnInternalError)
{
    TTovelNavigationInfoNode info;
    EXPECT_THROW(info.OctreeProperties(4), EInternalError);
    EXPECT_THROW(info.OctreeProperties(-1), EInternalError);
    EXPECT_FLOAT_EQ(info.FdHeadBobbing->Value(), 0.02f);
    info.FdHeadBobbingTime->SetValue(-3);
    EXPECT_FLOAT_EQ(info.FdHeadBobbingTime->Value(), 3);
}

TEST(TovelTriangulationNode, AValueBelowTheMinimumWarnsOnceAndTheDefaultHolds)
{
    TTovelTriangulationNode node;
    node.FdQuadricSlices->SetValue(2);
    node.FdQuadricStacks->SetValue(1);
    node.FdRectDivisions->SetValue(0);
    TWarningCapture warnings;
    EXPECT_EQ(node.SlicesToUse(), 30);
    EXPECT_EQ(node.SlicesToUse(), 30);
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{
                  "Node \"TovelTriangulation\" field \"quadricSlices\" value is 2 but must be >= 3 (or = -1)"});
    EXPECT_EQ(node.FdQuadricSlices->Value(), -1);
    EXPECT_EQ(node.StacksToUse(), 1);
    EXPECT_EQ(node.RectDivisionsToUse(), 0);
    EXPECT_EQ(warnings.Messages().size(), 1u);

    node.FdRectDivisions->SetValue(-4);
    EXPECT_EQ(node.RectDivisionsToUse(), 2);
    EXPECT_EQ(warnings.Messages().back(),
              "Node \"TovelTriangulation\" field \"rectDivisions\" value is -4 but must be >= 0 (or = -1)");
}

// The node's detail holds for the primitives after it in its group only.
TEST(TovelTriangulationNode, SetsTheDetailOfTheFollowingPrimitivesWithinItsGroup)
{
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic(std::string(Header)
                    + "Group { children [ TovelTriangulation { quadricSlices 8 quadricStacks 5 } Shape { geometry DEF "
                      "Inner Sphere { } } ] }\n"
                      "Shape { geometry DEF Outer Sphere { } }\n");
    std::map<std::string, TTriangulationDetail> details;
    root->Traverse(&TSphereNode::ClassInfo,
                   [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                       details[node->NodeName] = TriangulationDetail(*stack.Top());
                   });
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details["Inner"].Slices, 8);
    EXPECT_EQ(details["Inner"].Stacks, 5);
    EXPECT_EQ(details["Inner"].Divisions, DefaultTriangulationDetail().Divisions);
    EXPECT_EQ(details["Outer"].Slices, DefaultTriangulationDetail().Slices);
    EXPECT_EQ(details["Outer"].Stacks, DefaultTriangulationDetail().Stacks);
}

TEST(MatrixTransformNode, MultipliesTheStateByItsMatrixAndKeepsTheInverseOfASingularOne)
{
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic(std::string(Header)
                    + "MatrixTransform { matrix 2 0 0 0  0 2 0 0  0 0 2 0  1 0 0 1 children DEF Scaled Group { } }\n"
                      "MatrixTransform { matrix 0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0 children DEF Flat Group { } }\n");
    std::map<std::string, std::string> seen;
    root->Traverse(&TGroupNode::ClassInfo,
                   [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                       const TX3DGraphTraverseState& state = *stack.Top();
                       // The transform's first column and translation, the inverse's as well.
                       const auto column = [](const TMatrix4Single& m, int c) {
                           return VectorToNiceStr(TVector3Single{m[c][0], m[c][1], m[c][2]});
                       };
                       seen[node->NodeName] = column(state.Transform, 0) + column(state.Transform, 3) + " "
                           + column(state.InvertedTransform, 0) + column(state.InvertedTransform, 3) + " "
                           + FloatToNiceStr(state.TransformScale);
                   });
    EXPECT_EQ(seen["Scaled"], "(2.00, 0.00, 0.00)(1.00, 0.00, 0.00) (0.50, 0.00, 0.00)(-0.50, 0.00, 0.00) 2.00");
    EXPECT_EQ(seen["Flat"], "(0.00, 0.00, 0.00)(0.00, 0.00, 0.00) (1.00, 0.00, 0.00)(0.00, 0.00, 0.00) 0.00");
    EXPECT_EQ(TMatrixTransformNode::ClassInfo.TransformationChangeKind(), tcTransform);
}

TEST(LoggerNode, LevelZeroWritesNothingAndAFileNameTakesTheNextFreeNumber)
{
    TScratchFolder folder;
    TWorkingFolder inFolder(folder.Path);
    const std::string prefix = ApplicationName() + "_logger_log_";
    TFakeScene scene;
    TSFBool value(nullptr, "touched", true);

    TLoggerNode silent("Quiet");
    silent.FdLevel->SetValue(0);
    silent.FdLogFile->SetValue("a/b/log.txt");
    silent.SetScene(&scene);
    silent.EventWrite->Send(value, scene.Time);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path));

    folder.WriteFile(prefix + "0.log", "taken");
    TLoggerNode logger("Watch");
    logger.FdLogFile->SetValue("a/b/log.txt");
    logger.SetScene(&scene);
    logger.EventWrite->Send(value, scene.Time);
    logger.FdLevel->SetValue(3);
    logger.EventWrite->Send(value, scene.Time);
    EXPECT_EQ(FileText((folder.Path / (prefix + "0.log")).string()), "taken");
    EXPECT_EQ(FileText((folder.Path / (prefix + "1.log")).string()),
              "Logger \"Watch\": received field \"touched\" (SFBool). Time: 12.500000.\r\n"
              "Logger \"Watch\": received field \"touched\" (SFBool). Time: 12.500000. Value: touched TRUE\r\n");
}

TEST(LoggerNode, LevelThreeNamesTheSendingNode)
{
    TScratchFolder folder;
    TWorkingFolder inFolder(folder.Path);
    TFakeScene scene;
    TLoggerNode sender("Source");
    TLoggerNode logger("Watch");
    logger.FdLevel->SetValue(3);
    logger.FdLogFile->SetValue("run.log");
    logger.SetScene(&scene);
    logger.EventWrite->Send(*sender.FdLevel, scene.Time);
    EXPECT_EQ(FileText((folder.Path / (ApplicationName() + "_logger_run_0.log")).string()),
              "Logger \"Watch\": received field \"level\" (SFInt32). Time: 12.500000. Sending node: \"Source\" "
              "(Logger). Value: level 1\r\n");
}

// A standard output that refuses bytes gives one warning, and the logger
// stays silent instead of throwing out of the event.
TEST(LoggerNode, AWriteErrorOnStandardOutputWarnsOnceAndStopsLogging)
{
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ::dup2(full, 1);
    std::vector<std::string> messages;
    {
        TWarningCapture warnings;
        TFakeScene scene;
        TLoggerNode logger("Out");
        logger.SetScene(&scene);
        TSFBool value(nullptr, "touched", true);
        EXPECT_NO_THROW(logger.EventWrite->Send(value, scene.Time));
        EXPECT_NO_THROW(logger.EventWrite->Send(value, scene.Time));
        messages = warnings.Messages();
    }
    ::dup2(saved, 1);
    ::close(saved);
    ::close(full);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Logger node wants to write on standard output")) << messages[0];
}

TEST(ConverterNode, PassesValuesOnlyWhileEnabled)
{
    TFakeScene scene;
    TConverterNode converter;
    converter.SetScene(&scene);
    TAnyListener out;
    out.Listen(*converter.EventOut);
    TSFInt32 number(nullptr, "n", 4);
    converter.FdEnabled->SetValue(false);
    converter.EventIn->Send(number, scene.Time);
    EXPECT_TRUE(out.Values.empty());
    converter.FdEnabled->SetValue(true);
    converter.EventIn->Send(number, TX3DTime{3.5, 1});
    EXPECT_EQ(out.Values, std::vector<std::string>{"SFInt32"});
    EXPECT_EQ(out.Times, std::vector<double>{3.5});
}

TEST(TogglerNode, ToggleFlipsStatusAndReportsEachChange)
{
    TFakeScene scene;
    TTogglerNode toggler;
    toggler.SetScene(&scene);
    TBoolListener changed, on, off, status;
    changed.Listen(*toggler.EventChanged);
    on.Listen(*toggler.EventOn);
    off.Listen(*toggler.EventOff);
    status.Listen(*toggler.FdStatus->EventOut());
    TSFBool any(nullptr, "x", false);

    toggler.EventToggle->Send(any, scene.Time);
    EXPECT_TRUE(toggler.FdStatus->Value());
    EXPECT_FALSE(toggler.FdNotStatus->Value());
    toggler.EventToggle->Send(any, scene.Time);
    EXPECT_FALSE(toggler.FdStatus->Value());
    EXPECT_TRUE(toggler.FdNotStatus->Value());
    EXPECT_EQ(status.Values, (std::vector<bool>{true, false}));
    EXPECT_EQ(changed.Values.size(), 2u);
    EXPECT_EQ(on.Values.size(), 1u);
    EXPECT_EQ(off.Values.size(), 1u);

    toggler.EventSet->Send(any, scene.Time);
    toggler.EventSet->Send(any, scene.Time);
    EXPECT_TRUE(toggler.FdStatus->Value());
    EXPECT_EQ(changed.Values.size(), 3u) << "a second set changes nothing";

    // Routed from outside, notStatus drives status as well.
    TSFBool truth(nullptr, "notStatus", true);
    toggler.FdNotStatus->EventIn()->Send(truth, scene.Time);
    EXPECT_FALSE(toggler.FdStatus->Value());
    EXPECT_EQ(changed.Values.size(), 4u);
}

TEST(TogglerNode, WhileDisabledItIgnoresItsInputsAndRoutedStatus)
{
    TFakeScene scene;
    TTogglerNode toggler;
    toggler.SetScene(&scene);
    toggler.FdEnabled->SetValue(false);
    TSFBool truth(nullptr, "status", true);
    toggler.EventToggle->Send(truth, scene.Time);
    toggler.EventSet->Send(truth, scene.Time);
    toggler.FdStatus->EventIn()->Send(truth, scene.Time);
    EXPECT_FALSE(toggler.FdStatus->Value());
    EXPECT_TRUE(toggler.FdNotStatus->Value());
    EXPECT_EQ(toggler.FdStatus->ExposedEventsFieldClass(), &TSFBool::ClassInfo);

    // A field with no Toggler above it is never ignored.
    std::unique_ptr<TX3DField> loose(TSFBoolIgnorable::ClassInfo.CreateUndefined(nullptr, "status", true));
    loose->ExposedEventReceive(loose->EventIn(), truth, scene.Time);
    EXPECT_TRUE(dynamic_cast<TSFBool&>(*loose).Value());
}

namespace {

// Names the loaded root before the replacement runs, as a root that came
// named from elsewhere would be.
class TNamedRootInline : public TTovelInlineNode {
public:
    using TTovelInlineNode::TTovelInlineNode;

protected:
    void AfterLoadInlined() override
    {
        Inlined()->NodeName = "Loaded";
        TTovelInlineNode::AfterLoadInlined();
    }
};

class TovelInlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteFile("b.wrl",
                         "#VRML V2.0 utf8\n"
                         "Group { children [ DEF X Shape { } DEF Y Transform { children DEF Z Group { } }\n"
                         "  Group { children USE X } ] }\n");
    }

    std::string BaseUrl() const { return "file://" + folder.Path.string() + "/"; }

    // Type names (and names) of the children of a grouping node.
    static std::vector<std::string> ChildNames(const TX3DNode& node)
    {
        std::vector<std::string> names;
        const auto* group = dynamic_cast<const TAbstractX3DGroupingNode*>(&node);
        if (!group)
            return names;
        for (std::int32_t i = 0; i < group->FdChildren->Count(); ++i)
            names.push_back(group->FdChildren->GetItem(i)->DisplayName());
        return names;
    }

    static TX3DNode* FirstInlinedChild(TInlineNode& node)
    {
        return node.Inlined() && node.Inlined()->FdChildren->Count() > 0 ? node.Inlined()->FdChildren->GetItem(0)
                                                                         : nullptr;
    }

    int WarningsWith(const std::string& text) const { return warnings.CountContaining(text); }

    TScratchFolder folder;
    TWarningCapture warnings;
};

}  // namespace

TEST_F(TovelInlineTest, NamedNodesOfTheLoadedFileAreReplacedPairByPair)
{
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#VRML V2.0 utf8\n"
                    "DEF NEW Transform { }\n"
                    "TovelInline { url \""
                    + BaseUrl()
                    + "b.wrl\"\n"
                      "  replaceNames [ \"X\" \"Y\" \"Z\" ] replaceNodes [ USE NEW DEF NEWY Group { } ] }\n");
    auto* node = dynamic_cast<TTovelInlineNode*>(root->FdChildren->GetItem(1));
    ASSERT_TRUE(node);
    TX3DNode* group = FirstInlinedChild(*node);
    ASSERT_TRUE(group);
    // Every X (also the one reached again by USE) and Y; Z lived below Y and had no pair.
    const std::vector<std::string> top = ChildNames(*group);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], "Transform(NEW)");
    EXPECT_EQ(top[1], "Group(NEWY)");
    auto* inner =
        dynamic_cast<TAbstractX3DGroupingNode*>(dynamic_cast<TAbstractX3DGroupingNode*>(group)->FdChildren->GetItem(2));
    ASSERT_TRUE(inner);
    EXPECT_EQ(ChildNames(*inner), std::vector<std::string>{"Transform(NEW)"});
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{
                  "replaceNames and replaceNodes for TovelInline node should have the same number of items"});
}

TEST_F(TovelInlineTest, ANamedRootIsReplacedWholeAndNothingElse)
{
    TNamedRootInline node("", BaseUrl());
    node.FdUrl->Items().Add("b.wrl");
    node.FdReplaceNames->Items().Add("Loaded");
    node.FdReplaceNames->Items().Add("X");
    auto* replacement = new TGroupNode("R", "");
    node.FdReplaceNodes->Add(replacement);
    node.FdReplaceNodes->Add(new TTransformNode("T", ""));
    node.LoadInlined(false);
    ASSERT_EQ(node.Vrml1ChildrenCount(), 1);
    EXPECT_EQ(node.GetVrml1Child(0), replacement);
    EXPECT_EQ(node.Inlined(), nullptr);
    EXPECT_TRUE(node.Loaded());
    EXPECT_TRUE(ChildNames(*replacement).empty());
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST_F(TovelInlineTest, AReplacementThatWouldCloseACycleIsRefused)
{
    for (const bool namedRoot : {false, true}) {
        SCOPED_TRACE(namedRoot);
        warnings.Warnings().clear();
        TX3DRootNode root;
        auto* ancestor = new TGroupNode("G", "");
        root.FdChildren->Add(ancestor);
        TTovelInlineNode* node = namedRoot ? new TNamedRootInline("", BaseUrl()) : new TTovelInlineNode("", BaseUrl());
        ancestor->FdChildren->Add(node);
        node->FdUrl->Items().Add("b.wrl");
        for (const char* name : {"Loaded", "X", "Y"})
            node->FdReplaceNames->Items().Add(name);
        // The root, then X, would get the Inline's own ancestor; Y gets a harmless node.
        node->FdReplaceNodes->Add(ancestor);
        node->FdReplaceNodes->Add(ancestor);
        node->FdReplaceNodes->Add(new TTransformNode("T", ""));
        node->LoadInlined(false);

        ASSERT_TRUE(node->Inlined());
        EXPECT_EQ(node->GetVrml1Child(0), node->Inlined());
        TX3DNode* group = FirstInlinedChild(*node);
        ASSERT_TRUE(group);
        const std::vector<std::string> top = ChildNames(*group);
        ASSERT_EQ(top.size(), 3u);
        EXPECT_EQ(top[0], "Shape(X)");
        EXPECT_EQ(top[1], "Transform(T)");
        // The root (when named) and both places of X.
        EXPECT_EQ(WarningsWith("would become its own descendant"), namedRoot ? 3 : 2);
        // No reference loop left behind for the root to free.
        node->FdReplaceNodes->Clear();
    }
}
