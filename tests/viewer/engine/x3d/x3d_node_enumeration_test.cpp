#include "viewer/engine/x3d/x3d_node.h"

#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::vector<std::string> Walk(TX3DNode& root, bool onlyActive)
{
    std::vector<std::string> names;
    auto collect = [&](TX3DNode* node) { names.push_back(node->NodeTypeName() + ":" + node->NodeName); };
    root.EnumerateNodes(collect, onlyActive);
    return names;
}

}  // namespace

TEST(X3DNodeEnumeration, SharedNodesAreReportedOncePerPath)
{
    TGroupNode group("G");
    auto* shape = new TTestShapeNode("S");
    shape->FdGeometry->SetValue(new TTestPlainNode("Box", "B"));
    group.FdChildren->Add(shape);
    group.FdChildren->Add(shape);
    EXPECT_EQ(Walk(group, true), (std::vector<std::string>{"Group:G", "Shape:S", "Box:B", "Shape:S", "Box:B"}));
    int shapes = 0;
    auto count = [&](TX3DNode*) { ++shapes; };
    group.EnumerateNodes(&TTestShapeNode::ClassInfo, count, true);
    EXPECT_EQ(shapes, 2);
}

TEST(X3DNodeEnumeration, OnlyActiveFollowsTheSwitch)
{
    TSwitchNode sw("Sw");
    sw.FdChildren->Add(new TTestShapeNode("A"));
    sw.FdChildren->Add(new TTestShapeNode("B"));
    sw.FdWhichChoice->SetValue(1);
    EXPECT_EQ(Walk(sw, true), (std::vector<std::string>{"Switch:Sw", "Shape:B"}));
    EXPECT_EQ(Walk(sw, false), (std::vector<std::string>{"Switch:Sw", "Shape:A", "Shape:B"}));
}

TEST(X3DNodeEnumeration, AllChildrenOfAnExpandedInstanceIncludeItsPrototypeParts)
{
    TGroupNode instance("I");
    instance.FdChildren->Add(new TTestShapeNode("Body"));
    instance.SetInstanceLinks(
        {.IsPrototypeInstance = true, .SourceNode = new TGroupNode("Source"), .Helpers = new TGroupNode("Helpers")});
    EXPECT_EQ(Walk(instance, false),
              (std::vector<std::string>{"Group:I", "Shape:Body", "Group:Source", "Group:Helpers"}));
    EXPECT_EQ(Walk(instance, true), (std::vector<std::string>{"Group:I", "Shape:Body"}));
}

// Every place a node holds children, in the walk's order: VRML 1.0
// children, the class table's node-valued fields, then fields added while
// reading (a Script's or a prototype's interface) of any node-valued class,
// descendants too; empty values are passed over, other fields hold none.
TEST(X3DNodeEnumeration, AllChildrenComeFromEveryNodeValuedFieldInFieldOrder)
{
    TGroupNode group("G");
    auto* separator = new TTestSeparatorNode("Sep");
    separator->AddVrml1Child(new TTestPlainNode("Material", "Old"));
    group.FdChildren->Add(separator);
    auto* shape = new TTestShapeNode("S");
    shape->FdGeometry->SetValue(new TTestPlainNode("Box", "B"));
    shape->Fields().Add(new TSFFloat(shape, "size", 1));
    auto* single = new TSFNode(shape, "single", std::initializer_list<TX3DNodeClass>{});
    single->SetValue(new TTestPlainNode("Box", "Single"));
    shape->Fields().Add(single);
    shape->Fields().Add(new TSFNode(shape, "empty", std::initializer_list<TX3DNodeClass>{}));
    auto* multiple = new TMFNode(shape, "multiple", std::initializer_list<TX3DNodeClass>{});
    multiple->Add(new TTestPlainNode("Box", "M1"));
    multiple->Add(new TTestPlainNode("Box", "M2"));
    shape->Fields().Add(multiple);
    auto* shaders = new TMFNodeShaders(shape, "shaders");
    shaders->Add(new TTestPlainNode("Material", "Shader"));
    shape->Fields().Add(shaders);
    group.FdChildren->Add(shape);

    const std::vector<std::string> expected{"Group:G",    "Separator:Sep", "Material:Old", "Shape:S",        "Box:B",
                                            "Box:Single", "Box:M1",        "Box:M2",       "Material:Shader"};
    EXPECT_EQ(Walk(group, false), expected);
}

TEST(X3DNodeSearch, FindNodeByClassAndName)
{
    TGroupNode root("Root");
    auto* shallow = new TTransformNode("T");
    auto* deep = new TTransformNode("T");
    auto* viewpoint = new TTestViewpointNode("Entry");
    shallow->FdChildren->Add(deep);
    root.FdChildren->Add(shallow);
    root.FdChildren->Add(viewpoint);

    EXPECT_EQ(root.TryFindNode(&TTransformNode::ClassInfo, "T", true), shallow);
    EXPECT_EQ(root.TryFindNode(&TGroupNode::ClassInfo, "T", true), nullptr) << "Transform is no Group";
    EXPECT_EQ(root.TryFindNode(&TAbstractX3DGroupingNode::ClassInfo, "T", true), shallow);
    EXPECT_EQ(root.FindNode(&TTestViewpointNode::ClassInfo, "Entry", true), viewpoint);
    try {
        root.FindNode(&TTestViewpointNode::ClassInfo, "Missing", true);
        FAIL() << "no exception";
    } catch (const EX3DNotFound& e) {
        EXPECT_EQ(e.Message(), "Node name \"Missing\" not found");
    }

    EXPECT_TRUE(root.IsNodePresent(&root, true));
    EXPECT_TRUE(root.IsNodePresent(deep, true));
    TGroupNode stranger;
    EXPECT_FALSE(root.IsNodePresent(&stranger, false));

    // Other exceptions of a handler pass through.
    auto failing = [](TX3DNode*) { throw EX3DError("stop"); };
    EXPECT_THROW(root.EnumerateNodes(failing, true), EX3DError);
}

TEST(X3DNodeReplace, HandlerRemovesOrReplacesChildrenEverywhere)
{
    TDestructionLog log;
    TGroupNode root;
    auto* shared = log.Watch(new TTestPlainNode("Material", "Shared"));
    auto* s1 = new TTestShapeNode("S1");
    auto* s2 = new TTestShapeNode("S2");
    auto* separator = new TTestSeparatorNode("Sep");
    s1->FdAppearance->SetValue(shared);
    s2->FdAppearance->SetValue(shared);
    separator->AddVrml1Child(log.Watch(new TTestPlainNode("Material", "Old")));
    separator->AddVrml1Child(new TTestShapeNode("Kept"));
    root.FdChildren->Add(s1);
    root.FdChildren->Add(s2);
    root.FdChildren->Add(log.Watch(new TTestPlainNode("Material", "Loose")));
    root.FdChildren->Add(separator);

    auto removeMaterials = [](TX3DNode*, TX3DNode*& node) {
        if (node->NodeTypeName() == "Material")
            node = nullptr;
    };
    EXPECT_EQ(root.ReplaceChildNodes(removeMaterials), 4) << "the shared Material counts twice";
    EXPECT_EQ(s1->FdAppearance->Value(), nullptr);
    EXPECT_EQ(root.FdChildren->Count(), 3);
    EXPECT_EQ(separator->Vrml1ChildrenCount(), 1);
    EXPECT_EQ(separator->GetVrml1Child(0)->NodeName, "Kept");
    EXPECT_EQ(log.Count(), 3);

    // A replacement that lives only below the replaced node survives it.
    auto* wrapper = new TGroupNode("Wrapper");
    auto* content = new TTestShapeNode("Content");
    wrapper->FdChildren->Add(content);
    root.FdChildren->Add(wrapper);
    auto unwrap = [&](TX3DNode*, TX3DNode*& node) {
        if (node == wrapper)
            node = content;
    };
    EXPECT_EQ(root.ReplaceChildNodes(unwrap), 1);
    EXPECT_EQ(root.FdChildren->GetItem(3), content);
    EXPECT_EQ(content->ParentFieldsCount(), 1);
}
