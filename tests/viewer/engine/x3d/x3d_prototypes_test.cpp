// PROTO and EXTERNPROTO declarations, prototype instances and their
// expansion, read by the classic reader.
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"

#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_nodes_cache.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_routes.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_unknown_nodes.h"
#include "x3d_large_scenes.h"
#include "x3d_node_test_support.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using namespace x3d_test;

namespace {

const std::string Header = "#VRML V2.0 utf8\n";

std::unique_ptr<TX3DRootNode> Read(const std::string& text, const std::string& baseUrl = "file:///scenes/")
{
    return ReadClassic(text, baseUrl);
}

TX3DNode* Child(TX3DRootNode& root, int index)
{
    return root.FdChildren->GetItem(index);
}

std::string FileUrl(const std::filesystem::path& folder)
{
    return "file://" + folder.string() + "/";
}

const std::string DoorProto = "PROTO Door [exposedField SFVec3f size 1 1 1] { Transform { scale IS size } Group {} }\n";

class PrototypeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Every test gives back what it loaded.
        EXPECT_TRUE(X3DNodesCache().Empty());
        EXPECT_EQ(X3DLoadingUrls().Count(), 0);
    }
    TWarningCapture warnings;
};

}  // namespace

TEST_F(PrototypeTest, InstanceBecomesTheFirstBodyNodeWithTheInstanceValues)
{
    auto root = Read(Header + DoorProto + "DEF FRONT Door { size 2 2 2 }\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    ASSERT_EQ(root->FdChildren->Count(), 1);
    auto* transform = dynamic_cast<TTransformNode*>(Child(*root, 0));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->NodeName, "FRONT");
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdScale->Value(), TVector3Single{2, 2, 2}));
    EXPECT_TRUE(transform->IsPrototypeInstance());
    auto* instance = dynamic_cast<TX3DPrototypeNode*>(transform->InstanceSourceNode());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->NodeTypeName(), "Door");

    // The second body node lives in the helpers, a child of nothing.
    auto* helpers = dynamic_cast<TX3DRootNode*>(transform->InstanceHelpers());
    ASSERT_NE(helpers, nullptr);
    ASSERT_EQ(helpers->FdChildren->Count(), 1);
    EXPECT_EQ(helpers->FdChildren->GetItem(0)->NodeTypeName(), "Group");
    EXPECT_EQ(helpers->FdChildren->GetItem(0)->ParentFieldsCount(), 1);

    // set_size sent to the instance reaches the body, not the instance's own field.
    TSFVec3f value(nullptr, "size", {5, 6, 7});
    instance->FindEvent("set_size")->Send(value, TX3DTime{1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdScale->Value(), TVector3Single{5, 6, 7}));
    EXPECT_TRUE(
        VectorsPerfectlyEqual(static_cast<TSFVec3f*>(instance->FindField("size"))->Value(), TVector3Single{2, 2, 2}));
}

TEST_F(PrototypeTest, OutputOfTheBodyLeavesThroughTheInstance)
{
    auto root = Read(Header + DoorProto + "Door {}\n");
    auto* transform = dynamic_cast<TTransformNode*>(Child(*root, 0));
    ASSERT_NE(transform, nullptr);
    int heard = 0;
    auto count = [](void* data, TX3DEvent*, const TX3DField&, const TX3DTime&) { ++*static_cast<int*>(data); };
    transform->InstanceSourceNode()->FindEvent("size_changed")->OnReceive().Add({count, &heard});
    TSFVec3f value(nullptr, "scale", {3, 3, 3});
    transform->FdScale->EventIn()->Send(value, TX3DTime{1, 0});
    EXPECT_EQ(heard, 1);
}

TEST_F(PrototypeTest, EmptyBodyWarnsAndKeepsThePrototypeNode)
{
    auto root = Read(Header + "PROTO Door [exposedField SFVec3f size 1 1 1] { }\nDoor { size 2 2 2 }\nGroup {}\n");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0], "Prototype \"Door\" has no nodes, cannot instantiate");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    auto* node = dynamic_cast<TX3DPrototypeNode*>(Child(*root, 0));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(
        VectorsPerfectlyEqual(static_cast<TSFVec3f*>(node->FindField("size"))->Value(), TVector3Single{2, 2, 2}));
}

TEST_F(PrototypeTest, NestedPrototypeTakesTheOuterValueAndNamesTheOuterField)
{
    auto root = Read(Header
                     + "PROTO Inner [field SFVec3f s 1 1 1] { Transform { scale IS s } }\n"
                       "PROTO Outer [field SFVec3f outerSize 1 1 1] { Inner { s IS outerSize } }\n"
                       "Outer { outerSize 3 3 3 }\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    auto* transform = dynamic_cast<TTransformNode*>(Child(*root, 0));
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdScale->Value(), TVector3Single{3, 3, 3}));
    EXPECT_EQ(transform->InstanceSourceNode()->NodeTypeName(), "Outer");

    // Inside the Outer body, the Inner instance waits for the copies of the
    // body and refers to Outer's interface directly.
    auto* outer = dynamic_cast<TX3DPrototype*>(root->Prototypes()[1]);
    ASSERT_NE(outer, nullptr);
    auto* bodyInner = dynamic_cast<TX3DPrototypeNode*>(outer->Node->FdChildren->GetItem(0));
    ASSERT_NE(bodyInner, nullptr);
    EXPECT_TRUE(bodyInner->ExpansionDeferred());
    TX3DField* s = bodyInner->FindField("s");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->IsClauseNamesCount(), 1);
    EXPECT_EQ(s->IsClauseNames(0), "outerSize");
}

TEST_F(PrototypeTest, InstancesInsideABodyExpandWithEachInstanceOfIt)
{
    // Leaf gets its colour from Room through two levels of IS; Holder passes
    // nodes given to it into its body; the Holder instance is used twice
    // inside Room, and a route of the body reaches it.
    auto root = Read(Header
                     + "PROTO Leaf [exposedField SFColor c 1 1 1] { Shape { appearance Appearance { material "
                       "Material { diffuseColor IS c } } geometry Box {} } }\n"
                       "PROTO Holder [field MFNode items [] eventIn SFColor set_tint] { Group { children IS items } }\n"
                       "PROTO Room [field SFColor wall 0 0 1] { Group { children [\n"
                       "  DEF H Holder { items [ DEF L Leaf { c IS wall } ] }\n"
                       "  Transform { children USE H }\n"
                       "  DEF C ColorInterpolator {} ] }\n"
                       "  ROUTE C.value_changed TO L.c\n"
                       "}\n"
                       "Room { wall 1 0 0 }\nRoom { wall 0 1 0 }\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    ASSERT_EQ(root->FdChildren->Count(), 2);
    const TVector3Single colours[2] = {{1, 0, 0}, {0, 1, 0}};
    TX3DNode* holders[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        auto* room = dynamic_cast<TGroupNode*>(Child(*root, i));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->InstanceSourceNode()->NodeTypeName(), "Room");
        auto* holder = dynamic_cast<TGroupNode*>(room->FdChildren->GetItem(0));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->InstanceSourceNode()->NodeTypeName(), "Holder");
        // The same expansion in both places.
        auto* transform = dynamic_cast<TTransformNode*>(room->FdChildren->GetItem(1));
        ASSERT_NE(transform, nullptr);
        EXPECT_EQ(transform->FdChildren->GetItem(0), holder);
        auto* shape = dynamic_cast<TShapeNode*>(holder->FdChildren->GetItem(0));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->InstanceSourceNode()->NodeTypeName(), "Leaf");
        auto* material = shape->GetMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_TRUE(VectorsPerfectlyEqual(material->FdDiffuseColor->Value(), colours[i]));
        // The route of the body is bound to the Leaf instance of this copy.
        bool routed = false;
        for (std::int32_t r = 0; r < room->InstanceHelpers()->Routes().Count(); ++r)
            routed = routed || room->InstanceHelpers()->Routes()[r]->DestinationNode() == shape->InstanceSourceNode();
        EXPECT_TRUE(routed);
        holders[i] = holder;
    }
    EXPECT_NE(holders[0], holders[1]);
    // Written back, the body keeps its instances as instances.
    const std::string text = WrittenClassic(*root);
    EXPECT_NE(text.find("DEF H Holder {"), std::string::npos) << text;
    EXPECT_NE(text.find("USE H"), std::string::npos) << text;
}

namespace {

std::size_t DistinctNodes(TX3DNode& root)
{
    std::unordered_set<TX3DNode*> nodes;
    root.EnumerateNodes([&](TX3DNode* node) { nodes.insert(node); }, false);
    return nodes.size();
}

}  // namespace

TEST_F(PrototypeTest, ThousandInstancesOfALargeBodyExpandWhole)
{
    auto root = Read(Header + x3d_large_scenes::ThousandInstances());
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    ASSERT_EQ(root->FdChildren->Count(), 1000);
    std::int32_t shapes = 0;
    for (int i = 0; i < 1000; ++i) {
        TX3DNode* instance = Child(*root, i);
        ASSERT_TRUE(instance->IsPrototypeInstance()) << i;
        const TVector3Single colour{i % 10 / 10.0f, i / 10 % 10 / 10.0f, i / 100 / 10.0f};
        instance->EnumerateNodes(
            &TMaterialNode::ClassInfo,
            [&](TX3DNode* node) {
                ++shapes;
                EXPECT_TRUE(
                    VectorsEqualEpsilon(static_cast<TMaterialNode*>(node)->FdDiffuseColor->Value(), colour, 1e-6f))
                    << i;
            },
            false);
    }
    EXPECT_EQ(shapes, 24000);
    // Each instance copies the 25 Transforms and, of the 24 placed Shapes
    // with their Appearances and Materials that an IS clause reaches, one:
    // they are twins. It adds its prototype node and the copied body root;
    // the first of the 24 equal Boxes is the body's own, shared by all.
    EXPECT_EQ(DistinctNodes(*root), 1u + 1000u * (25u + 3u + 2u) + 1u);
}

namespace {

// The first node of that type in the node and below it; null when none.
TX3DNode* FirstOfType(TX3DNode& node, const std::string& type)
{
    TX3DNode* found = nullptr;
    node.EnumerateNodes(
        [&](TX3DNode* n) {
            if (!found && n->NodeTypeName() == type)
                found = n;
        },
        false);
    return found;
}

}  // namespace

TEST_F(PrototypeTest, InstancesShareOnlyTheBodyPartsNoInstanceCanTellApart)
{
    const std::string placedBox = "Shape { geometry Box { size 2 2 2 } }";
    const struct {
        std::string body;
        std::string type;
        bool shared;
    } cases[] = {
        {"Transform { children " + placedBox + " }", "Box", true},
        {"Transform { children " + placedBox + " }", "Shape", true},
        // The first body node becomes the instance.
        {"Transform { children " + placedBox + " }", "Transform", false},
        {"Shape { geometry Box {} }", "Box", true},
        {"Shape { geometry Box {} }", "Shape", false},
        // An IS clause reaches the Material and what holds it, not the Box beside it.
        {"Transform { children Shape { appearance Appearance { material Material { diffuseColor IS color } } "
         "geometry Box {} } }",
         "Material", false},
        {"Transform { children Shape { appearance Appearance { material Material { diffuseColor IS color } } "
         "geometry Box {} } }",
         "Appearance", false},
        {"Transform { children Shape { appearance Appearance { material Material { diffuseColor IS color } } "
         "geometry Box {} } }",
         "Box", true},
        // Routes reach nodes by name.
        {"Group { children [ DEF B " + placedBox + " Group {} ] }", "Shape", false},
        // Nodes with a behaviour of their own, and what holds them.
        {"Group { children Group { children [ TouchSensor {} " + placedBox + " ] } }", "TouchSensor", false},
        {"Group { children Group { children [ TouchSensor {} " + placedBox + " ] } }", "Shape", true},
        {"Transform { children Group { children [ TimeSensor {} ] } }", "TimeSensor", false},
        {"Transform { children Group { children [ TimeSensor {} ] } }", "Group", false},
        {"Group { children [ PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0 1 1 1 ] } ] }", "PositionInterpolator",
         false},
        {"Group { children [ Viewpoint {} ] }", "Viewpoint", false},
        {"Group { children [ Inline {} ] }", "Inline", false},
        // A generated texture and a light's shadow map are rendered from their own places.
        {"Transform { children Shape { appearance Appearance { texture GeneratedCubeMapTexture {} } } }",
         "GeneratedCubeMapTexture", false},
        {"Transform { children Group { children SpotLight { shadows TRUE } } }", "SpotLight", false},
        {"Transform { children Group { children SpotLight { shadows TRUE } } }", "Group", false},
        // A Script may change any node it holds: nothing of its body is shared.
        {"Group { children [ Script { field SFNode n NULL } " + placedBox + " ] }", "Box", false},
        // An instance inside the body is an instance of its own; its parts may still be shared.
        {"Group { children Inner {} }", "Shape", false},
        {"Group { children Inner {} }", "Box", true},
    };
    for (const auto& c : cases) {
        warnings.Warnings().clear();
        auto root = Read(Header
                         + "PROTO Inner [] { Shape { geometry Box {} } }\n"
                           "PROTO P [ field SFColor color 1 1 1 ] { "
                         + c.body + " }\nP {}\nP { color 1 0 0 }\n");
        ASSERT_TRUE(warnings.Messages().empty()) << c.body << ": " << warnings.Messages().front();
        TX3DNode* first = FirstOfType(*Child(*root, 0), c.type);
        TX3DNode* second = FirstOfType(*Child(*root, 1), c.type);
        ASSERT_TRUE(first && second) << c.body << " " << c.type;
        EXPECT_EQ(first == second, c.shared) << c.body << " " << c.type;
    }
}

namespace {

// The nodes of that type in the node and below it, once per place.
std::vector<TX3DNode*> PlacesOfType(TX3DNode& node, const std::string& type)
{
    std::vector<TX3DNode*> places;
    node.EnumerateNodes(
        [&](TX3DNode* n) {
            if (n->NodeTypeName() == type)
                places.push_back(n);
        },
        false);
    return places;
}

}  // namespace

TEST_F(PrototypeTest, TwinsOfOneInstanceAreOneNodeWhenNothingTellsThemApart)
{
    const auto twoParts = [](const std::string& first, const std::string& second) {
        return "Transform { children [ Transform { translation 1 0 0 children " + first
            + " } Transform { translation 2 0 0 children " + second + " } ] }";
    };
    const auto part = [](const std::string& material, const std::string& geometry = "Box {}") {
        return "Shape { appearance Appearance { material Material { " + material + " } } geometry " + geometry + " }";
    };
    const std::string coloured = part("diffuseColor IS color");
    const struct {
        std::string interface;
        std::string body;
        std::string type;
        bool twins;
    } cases[] = {
        // The instance's colour, brought in by an initializeOnly field, is the same in both places.
        {"field SFColor color 1 1 1", twoParts(coloured, coloured), "Material", true},
        {"field SFColor color 1 1 1", twoParts(coloured, coloured), "Appearance", true},
        {"field SFColor color 1 1 1", twoParts(coloured, coloured), "Shape", true},
        {"field SFColor color 1 1 1", twoParts(part("shininess 0.5"), part("shininess 0.5")), "Shape", true},
        // What holds them differs by its value.
        {"field SFColor color 1 1 1", twoParts(coloured, coloured), "Transform", false},
        {"field SFColor color 1 1 1", twoParts(coloured, part("diffuseColor IS color shininess 0.5")), "Material",
         false},
        {"field SFColor color 1 1 1 field SFColor other 1 1 1", twoParts(coloured, part("diffuseColor IS other")),
         "Material", false},
        // A different Box below makes different Shapes above, the same Materials beside it.
        {"field SFColor color 1 1 1", twoParts(coloured, part("diffuseColor IS color", "Box { size 1 1 1 }")), "Shape",
         false},
        {"field SFColor color 1 1 1", twoParts(coloured, part("diffuseColor IS color", "Box { size 1 1 1 }")),
         "Material", true},
        // An exposed interface field sends events to each place of its own.
        {"exposedField SFColor color 1 1 1", twoParts(coloured, coloured), "Material", false},
        // Names are reached by routes; sensors and nodes brought in by an IS clause are the instance's own.
        {"field SFColor color 1 1 1",
         twoParts(
             coloured,
             "Shape { appearance Appearance { material DEF M Material { diffuseColor IS color } } geometry Box {} }"),
         "Shape", false},
        {"field SFColor color 1 1 1", twoParts("TouchSensor {}", "TouchSensor {}"), "TouchSensor", false},
        {"field SFColor color 1 1 1",
         twoParts("Shape { appearance Appearance { texture GeneratedCubeMapTexture {} } }",
                  "Shape { appearance Appearance { texture GeneratedCubeMapTexture {} } }"),
         "GeneratedCubeMapTexture", false},
        {"field SFNode material NULL",
         twoParts("Shape { appearance Appearance { material IS material } }",
                  "Shape { appearance Appearance { material IS material } }"),
         "Appearance", false},
    };
    for (const auto& c : cases) {
        warnings.Warnings().clear();
        auto root = Read(Header + "PROTO P [ " + c.interface + " ] { " + c.body + " }\nP {}\n");
        ASSERT_TRUE(warnings.Messages().empty()) << c.body << ": " << warnings.Messages().front();
        const std::vector<TX3DNode*> places = PlacesOfType(*Child(*root, 0), c.type);
        ASSERT_GE(places.size(), 2u) << c.body << " " << c.type;
        EXPECT_EQ(places[places.size() - 2] == places.back(), c.twins) << c.interface << " " << c.body << " " << c.type;
    }
}

TEST_F(PrototypeTest, TwinsTakeTheValuesOfTheirOwnInstanceAndEventsReachEveryPlace)
{
    // Leg's colour is initializeOnly: its twins are one node in every
    // instance, also where an outer body passes its own interface on to it
    // (what an exposed outer field later receives never reaches a field).
    // Moving's colour is exposed: its twins stay two nodes, each told of a
    // new colour.
    const std::string twinLegs = "Transform { children [\n"
                                 "  Transform { translation 1 0 0 children Shape { appearance Appearance {\n"
                                 "    material Material { diffuseColor IS color } } geometry Box {} } }\n"
                                 "  Transform { translation 2 0 0 children Shape { appearance Appearance {\n"
                                 "    material Material { diffuseColor IS color } } geometry Box {} } } ] }\n";
    const std::string text = Header + "PROTO Leg [ field SFColor color 1 1 1 ] { " + twinLegs
        + "}\nPROTO Moving [ exposedField SFColor color 1 1 1 ] { " + twinLegs
        + "}\n"
          "PROTO Fixed [ field SFColor tint 0 0 1 ] { Group { children Leg { color IS tint } } }\n"
          "PROTO Passed [ exposedField SFColor tint 0 0 1 ] { Group { children Leg { color IS tint } } }\n"
          "Leg { color 1 0 0 }\nLeg { color 0 1 0 }\nFixed { tint 0 1 1 }\nPassed { tint 1 1 0 }\n"
          "Moving { color 1 0 1 }\n";
    auto root = Read(text);
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    const auto materials = [&](int instance) {
        std::vector<TMaterialNode*> found;
        for (TX3DNode* node : PlacesOfType(*Child(*root, instance), "Material"))
            found.push_back(static_cast<TMaterialNode*>(node));
        return found;
    };
    const TVector3Single colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}};
    for (int i = 0; i < 5; ++i) {
        const std::vector<TMaterialNode*> placed = materials(i);
        ASSERT_EQ(placed.size(), 2u) << i;
        for (TMaterialNode* material : placed)
            EXPECT_TRUE(VectorsEqualEpsilon(material->FdDiffuseColor->Value(), colours[i], 0.0f)) << i;
        EXPECT_EQ(placed[0] == placed[1], i < 4) << i;
    }
    EXPECT_NE(materials(0)[0], materials(1)[0]);

    TX3DNode* moving = Child(*root, 4)->InstanceSourceNode();
    ASSERT_NE(moving, nullptr);
    TSFColor value(nullptr, "color", {0, 0, 1});
    moving->FindEvent("set_color")->Send(value, TX3DTime{1, 0});
    for (TMaterialNode* material : materials(4))
        EXPECT_TRUE(VectorsEqualEpsilon(material->FdDiffuseColor->Value(), TVector3Single{0, 0, 1}, 0.0f));
}

TEST_F(PrototypeTest, SharedBodyPartsAreWrittenAndFreedAsBefore)
{
    const std::string text = Header
        + "PROTO Many [ field SFColor color 1 1 1 ] {\n"
          "  Transform { children [ Shape { geometry Box { size 2 2 2 } }\n"
          "    Shape { appearance Appearance { material Material { diffuseColor IS color } } "
          "geometry Box { size 1 1 1 } } ] }\n}\n"
          "Many {}\nGroup { children Many { color 1 0 0 } }\n";
    auto root = Read(text);
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    TX3DNode* shape = FirstOfType(*Child(*root, 0), "Shape");
    ASSERT_EQ(shape, FirstOfType(*Child(*root, 1), "Shape"));
    // The body and both instances hold the first Shape, it alone its Box.
    EXPECT_EQ(shape->ParentFieldsCount(), 3);
    EXPECT_EQ(FirstOfType(*shape, "Box")->ParentFieldsCount(), 1);
    // Instances are written as instances, the body once, without names made up for the shared nodes.
    const std::string written = WrittenClassic(*root);
    EXPECT_EQ(written.find("DEF"), std::string::npos) << written;
    EXPECT_EQ(written.find("USE"), std::string::npos) << written;
    auto again = Read(Header + written);
    EXPECT_EQ(WrittenClassic(*again), written);
    // A copy of the graph keeps the sharing; it and the source go in either order.
    std::unique_ptr<TX3DNode> copy(Child(*root, 1)->DeepCopy());
    root.reset();
    TX3DNode* copiedBox = FirstOfType(*copy, "Box");
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(copiedBox->ParentFieldsCount(), 1);
}

TEST_F(PrototypeTest, MemoryBudgetRefusesTheInstancesPastItWithOneWarning)
{
    const std::string text = Header + x3d_large_scenes::ThousandInstances();
    std::int32_t expanded = 0;
    {
        // A budget that holds some of the instances.
        const TX3DExpansionLimits limits(std::int64_t(4) << 20);
        auto root = Read(text);
        ASSERT_EQ(warnings.Messages().size(), 1u);
        EXPECT_EQ(warnings.Messages()[0],
                  "Prototype \"Many\" would expand the file beyond 4 MB of nodes, cannot instantiate");
        ASSERT_EQ(root->FdChildren->Count(), 1000);
        while (expanded < 1000 && Child(*root, expanded)->IsPrototypeInstance())
            ++expanded;
        EXPECT_GT(expanded, 0);
        EXPECT_LT(expanded, 1000);
        // Past the budget, every instance stays its prototype node.
        for (std::int32_t i = expanded; i < 1000; ++i)
            ASSERT_NE(dynamic_cast<TX3DPrototypeNode*>(Child(*root, i)), nullptr) << i;
    }
    // The next reading has the whole budget again.
    warnings.Warnings().clear();
    auto again = Read(text);
    EXPECT_TRUE(warnings.Messages().empty());
    EXPECT_TRUE(Child(*again, 999)->IsPrototypeInstance());
}

TEST_F(PrototypeTest, ChainOfTwoThousandPrototypesOpensWithoutWarning)
{
    for (const bool wrapped : {false, true}) {
        warnings.Warnings().clear();
        auto root = Read(Header + x3d_large_scenes::PrototypeChain(2000, wrapped));
        ASSERT_TRUE(warnings.Messages().empty()) << wrapped << ": " << warnings.Messages().front();
        ASSERT_EQ(root->FdChildren->Count(), 1);
        TX3DNode* expanded = Child(*root, 0);
        ASSERT_TRUE(expanded->IsPrototypeInstance());
        EXPECT_EQ(expanded->InstanceSourceNode()->NodeTypeName(), "P1999");
        EXPECT_EQ(expanded->NodeTypeName(), "Transform");
        // What the scene holds grows with the links: the instance's nodes and
        // the declarations' bodies.
        std::int64_t declared = 0;
        for (TX3DFileItem* item : root->Prototypes())
            declared += static_cast<TX3DPrototype*>(item)->BodyNodeCount();
        EXPECT_LT(declared, 3 * 2000 + 10) << wrapped;
        EXPECT_LT(DistinctNodes(*root), (wrapped ? 3u : 2u) * 2000u + 10u) << wrapped;
    }
}

TEST_F(PrototypeTest, ChainDeeperThanTheDepthLimitIsRefusedWithOneWarning)
{
    auto root = Read(Header + x3d_large_scenes::PrototypeChain(6000, false) + "Transform {}\n");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_EQ(warnings.Messages()[0],
              "Prototype \"P5999\" nests nodes deeper than " + std::to_string(MaxX3DNodeNesting)
                  + " levels, cannot instantiate");
    ASSERT_EQ(root->FdChildren->Count(), 2);
    EXPECT_NE(dynamic_cast<TX3DPrototypeNode*>(Child(*root, 0)), nullptr);
}

TEST_F(PrototypeTest, IsClauseProblemsWarnAndKeepTheBodyValue)
{
    struct TCase {
        std::string Interface, Body, Warning;
    };
    const TCase cases[] = {
        {"field SFVec3f size 2 2 2", "Transform { scale 4 4 4 scale IS missing }",
         "Within prototype \"P\", exposed field \"scale\" references (by \"IS\" clause) non-existing field/event "
         "name \"missing\""},
        {"field SFFloat size 2", "Transform { scale 4 4 4 scale IS size }",
         "Within prototype \"P\", field of type SFVec3f (named \"scale\") references (by \"IS\" clause) field of "
         "different type SFFloat (named \"size\")"},
        {"eventOut SFVec3f moved", "Transform { scale 4 4 4 set_scale IS moved }",
         "When expanding prototype \"P\": \"input\" event references (by \"IS\" clause) \"output\" event"},
    };
    for (const TCase& c : cases) {
        warnings.Warnings().clear();
        auto root = Read(Header + "PROTO P [" + c.Interface + "] { " + c.Body + " }\nP {}\n");
        ASSERT_EQ(warnings.Messages().size(), 1u) << c.Body;
        EXPECT_EQ(warnings.Messages()[0], c.Warning);
        auto* transform = dynamic_cast<TTransformNode*>(Child(*root, 0));
        ASSERT_NE(transform, nullptr);
        EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdScale->Value(), TVector3Single{4, 4, 4})) << c.Body;
        EXPECT_EQ(transform->InstanceSourceNode()->Routes().Count(), 0) << c.Body;
    }
}

namespace {

// The routes an instance's IS clauses made, in order: "source>destination".
std::string IsRoutes(const TX3DNode& instance)
{
    std::string text;
    for (std::int32_t i = 0; i < instance.Routes().Count(); ++i) {
        const TX3DRoute& route = *instance.Routes()[i];
        text += route.SourceEvent()->NiceName() + ">" + route.DestinationEvent()->NiceName() + " ";
    }
    return text;
}

// The node of that DEF name in the expansion (its first node or its helpers).
TX3DNode* ExpandedNode(TX3DNode& expansion, const std::string& name)
{
    if (TX3DNode* node = expansion.TryFindNode(&TX3DNode::ClassInfo, name, false))
        return node;
    return expansion.InstanceHelpers()->TryFindNode(&TX3DNode::ClassInfo, name, false);
}

}  // namespace

// Every IS clause of a copied body, wherever it lies, takes the instance's
// value or connects its event, in the order of the body; a node the
// instance's value replaces is not expanded.
TEST_F(PrototypeTest, IsClausesOfEveryKindAndPlaceConnectTheInstance)
{
    struct TCase {
        std::string Scene;
        bool Xml = false;
        // "DEF name.field value": the field holds the value (an SFNode: the DEF name of its node).
        std::vector<std::string> Values;
        std::string Routes;
    };
    const TCase cases[] = {
        // Fields deep in the body and at its first node, an exposed one with its events.
        {Header
             + "PROTO P [exposedField SFColor c 1 0 0 field SFVec3f t 1 2 3 field SFVec3f top 4 5 6] {\n"
               "Transform { translation IS top children [\n"
               "  Transform { children Shape { appearance Appearance { material DEF M Material { diffuseColor IS c "
               "} } } }\n"
               "  DEF T Transform { translation IS t } ] } }\n"
               "DEF TOP P { c 0 1 0 t 7 8 9 }\n",
         false,
         {"TOP.translation 4 5 6", "M.diffuseColor 0 1 0", "T.translation 7 8 9", "M.transparency 0"},
         "P(TOP).set_c>Material(M).set_diffuseColor Material(M).diffuseColor_changed>P(TOP).c_changed "},
        // Events: an exposed field's input, a node's output, a Script's own events.
        {Header
             + "PROTO P [eventIn SFVec3f moveTo eventOut SFBool active exposedField SFTime go 0 eventIn SFFloat in] "
               "{\n"
               "DEF G Group { children [ DEF X Transform { set_translation IS moveTo }\n"
               "  DEF TS TimeSensor { isActive IS active startTime IS go }\n"
               "  DEF S Script { eventIn SFFloat f IS in } ] } }\n"
               "P { go 5 }\n",
         false,
         {"TS.startTime 5"},
         "P.moveTo>Transform(X).set_translation P.set_go>TimeSensor(TS).set_startTime "
         "TimeSensor(TS).startTime_changed>P.go_changed TimeSensor(TS).isActive>P.active P.in>Script(S).f "},
        // A node brought in by an SFNode field; what lies below it is the instance's.
        {Header
             + "PROTO P [field SFNode app NULL exposedField SFColor c 0 0 1] {\n"
               "Shape { appearance IS app geometry Box { } } }\n"
               "DEF SH P { app DEF A Appearance { material DEF AM Material { } } }\n",
         false,
         {"SH.appearance A"},
         ""},
        // A nested instance's field tied to the outer interface.
        {Header
             + "PROTO Inner [exposedField SFVec3f s 1 1 1] { Transform { scale IS s } }\n"
               "PROTO Outer [exposedField SFVec3f outerSize 1 1 1] { Group { children DEF IT Inner { s IS outerSize } "
               "} }\n"
               "Outer { outerSize 3 3 3 }\n",
         false,
         {"IT.scale 3 3 3"},
         "Outer.set_outerSize>Inner(IT).set_s Inner(IT).s_changed>Outer.outerSize_changed "},
        // The instance's children replace the body's, whose IS clauses are then never expanded.
        {"<?xml version=\"1.0\"?>\n<X3D version=\"3.2\" profile=\"Interchange\"><Scene>\n"
         "<ProtoDeclare name=\"P\"><ProtoInterface>\n"
         "<field name=\"kids\" type=\"MFNode\" accessType=\"initializeOnly\"><Shape DEF=\"KID\"/></field>\n"
         "<field name=\"c\" type=\"SFColor\" accessType=\"inputOutput\" value=\"1 0 0\"/>\n"
         "</ProtoInterface><ProtoBody><Group><IS><connect nodeField=\"children\" protoField=\"kids\"/></IS>\n"
         "<Transform><Shape><Appearance><Material><IS><connect nodeField=\"diffuseColor\" protoField=\"c\"/></IS>"
         "</Material></Appearance></Shape></Transform>\n"
         "</Group></ProtoBody></ProtoDeclare>\n"
         "<ProtoInstance DEF=\"G\" name=\"P\"/>\n</Scene></X3D>\n",
         true,
         {"G.children KID"},
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Scene);
        warnings.Warnings().clear();
        std::unique_ptr<TX3DRootNode> root(c.Xml ? LoadX3DXmlDocument(c.Scene, "file:///scenes/")
                                                 : Read(c.Scene).release());
        ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
        TX3DNode& expansion = *Child(*root, 0);
        ASSERT_TRUE(expansion.IsPrototypeInstance());
        for (const std::string& value : c.Values) {
            SCOPED_TRACE(value);
            const std::size_t dot = value.find('.'), space = value.find(' ');
            TX3DNode* node = ExpandedNode(expansion, value.substr(0, dot));
            ASSERT_NE(node, nullptr);
            TX3DField* field = node->FindField(value.substr(dot + 1, space - dot - 1));
            ASSERT_NE(field, nullptr);
            const std::string text = value.substr(space + 1);
            if (auto* sf = dynamic_cast<TSFNode*>(field)) {
                ASSERT_NE(sf->Value(), nullptr);
                EXPECT_EQ(sf->Value()->NodeName, text);
            } else if (auto* mf = dynamic_cast<TMFNode*>(field)) {
                ASSERT_EQ(mf->Count(), 1);
                EXPECT_EQ(mf->GetItem(0)->NodeName, text);
            } else {
                std::unique_ptr<TX3DField> expected(
                    field->FieldClass()->CreateUndefined(nullptr, field->Name(), false));
                ParseInto(*expected, text);
                EXPECT_TRUE(field->Equals(*expected, 0));
            }
        }
        EXPECT_EQ(IsRoutes(*expansion.InstanceSourceNode()), c.Routes);
        // A new instance made after the reading: its nodes come from the heap,
        // not the reading's shared memory, where a node freed too early shows.
        auto* instance = static_cast<TX3DPrototypeNode*>(expansion.InstanceSourceNode());
        std::unique_ptr<TX3DNode> again(
            TX3DPrototypeNode::CreatePrototypeNode("", "", instance->Prototype())->Instantiate());
        EXPECT_EQ(again->InstanceSourceNode()->Routes().Count(), instance->Routes().Count());
    }
}

TEST_F(PrototypeTest, BodyNamesAreTheirOwnScope)
{
    auto root =
        Read(Header + "DEF X Group {}\nPROTO P [] { DEF X Transform {} }\nP {}\nTransform { children USE X }\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    auto* last = dynamic_cast<TTransformNode*>(Child(*root, 2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->FdChildren->GetItem(0), Child(*root, 0));

    warnings.Warnings().clear();
    auto outside = Read(Header + "DEF OUT Group {}\nPROTO P [] { Group { children USE OUT } }\n");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("node name \"OUT\" undefined"), std::string::npos);
}

TEST_F(PrototypeTest, PrototypeIsUnknownInsideItsOwnBody)
{
    auto root = Read(Header + "PROTO P [] { Group { children P {} } }\nP {}\n");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("Unknown VRML node of type 'P'"), std::string::npos);
    auto* group = dynamic_cast<TGroupNode*>(Child(*root, 0));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(X3DNodeIsUnknown(group->FdChildren->GetItem(0)));
}

TEST_F(PrototypeTest, PrototypeIsWrittenWithItsInterfaceAndABodyOfItsOwnNames)
{
    auto root = Read(Header
                     + "DEF T Group {}\n"
                       "PROTO Door [exposedField SFVec3f size 1 1 1] { DEF T Transform { scale IS size } }\n"
                       "Door { size 2 2 2 }\nTransform { children USE T }\n");
    const std::string text = WrittenClassic(*root);
    EXPECT_NE(
        text.find("PROTO Door [\r\n\texposedField SFVec3f size 1 1 1\r\n]\r\n{\r\n\tDEF T Transform {\r\n\t\tscale IS "
                  "size\r\n\t}\r\n}\r\n"),
        std::string::npos)
        << text;
    // The instance is written as the instance, the USE after the body names the Group again.
    EXPECT_NE(text.find("Door {\r\n\tsize 2 2 2\r\n}"), std::string::npos) << text;
    EXPECT_NE(text.find("USE T"), std::string::npos) << text;
    auto again = Read(Header + text);
    EXPECT_EQ(WrittenClassic(*again), text);
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
}

// An interface declaration of a type no field class has is a warning: it
// is passed over, whatever its value looks like, up to the next declaration,
// and the rest of the interface and of the file is read.
TEST_F(PrototypeTest, ADeclarationOfAnUnknownTypeIsPassedOverAndTheRestRead)
{
    const char* const values[] = {
        "1", "[ 1 2, 3 ]", "\"text\"", "Script { field SFFloat inner 1 url [ \"a\" ] }", "",
    };
    for (const char* value : values)
        for (const bool external : {false, true}) {
            const std::string unknown = std::string("exposedField SFNoSuchType f ") + (external ? "" : value);
            const std::string text = external
                ? "EXTERNPROTO P [ " + unknown + " exposedField SFVec3f size ] \"urn:web3d:x3d:node:Group\"\n"
                : "PROTO P [ " + unknown + " exposedField SFVec3f size 1 1 1 ] { Group { } }\n";
            SCOPED_TRACE(text);
            warnings.Warnings().clear();
            auto root = Read(Header + text + "DEF After Group { }\n");
            ASSERT_EQ(warnings.Messages().size(), 1u);
            EXPECT_NE(warnings.Messages()[0].find("Expected field type name (like SFVec2f etc.) but found "
                                                  "\"SFNoSuchType\""),
                      std::string::npos)
                << warnings.Messages()[0];
            ASSERT_EQ(root->Prototypes().Count(), 1);
            const TX3DInterfaceDeclarationList& declarations = root->Prototypes()[0]->InterfaceDeclarations();
            ASSERT_EQ(declarations.Count(), 1);
            EXPECT_EQ(declarations[0]->FieldOrEvent->Name(), "size");
            ASSERT_EQ(root->FdChildren->Count(), 1);
            EXPECT_EQ(Child(*root, 0)->NodeName, "After");
        }
}

// A writer of neither encoding is a fault of the program, named by the
// place that met it.
TEST_F(PrototypeTest, AnEncodingOfNeitherKindIsAnInternalErrorOfItsPlace)
{
    auto root = Read(Header + DoorProto + "EXTERNPROTO Far [] \"far.wrl\"\n");
    const auto unknown = static_cast<TX3DEncoding>(2);
    const auto message = [&](const std::function<void()>& write) -> std::string {
        try {
            write();
        } catch (const EInternalError& e) {
            // The texts follow the prefix every internal error has.
            const std::string what = e.what();
            return what.rfind(InternalErrorPrefix, 0) == 0 ? what.substr(std::strlen(InternalErrorPrefix)) : what;
        }
        return "no error";
    };
    TMemoryStream stream;
    TX3DWriter writer(stream, {2, 0}, unknown);
    EXPECT_EQ(message([&] { root->Prototypes()[0]->SaveToStream(writer); }), "TX3DPrototype.SaveToStream Encoding?");
    EXPECT_EQ(message([&] { root->Prototypes()[1]->SaveToStream(writer); }),
              "TX3DExternalPrototype.SaveToStream Encoding?");
    EXPECT_EQ(message([&] { PrototypeBodyOpening(unknown); }), "TX3DPrototype.SaveToStream 2 Encoding?");
    EXPECT_EQ(message([&] { PrototypeBodyClosing(unknown); }), "TX3DPrototype.SaveToStream 3 Encoding?");
    EXPECT_STREQ(PrototypeBodyOpening(TX3DEncoding::xeXml), "<ProtoBody>");
    EXPECT_STREQ(PrototypeBodyClosing(TX3DEncoding::xeClassic), "}");
    warnings.Warnings().clear();
}

TEST_F(PrototypeTest, ExternalPrototypeTakesTheLibraryDefaultsAndSkipsTheUrn)
{
    TScratchFolder folder;
    folder.WriteFile("lib.wrl",
                     Header + "PROTO Door [exposedField SFVec3f size 4 4 4] { Transform { scale IS size } }\n");
    auto root =
        Read(Header
                 + "EXTERNPROTO Door [exposedField SFVec3f size] [\"lib.wrl#Door\", \"urn:web3d:vrml97:node:Group\"]\n"
                   "Door {}\n",
             FileUrl(folder.Path));
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    auto* external = dynamic_cast<TX3DExternalPrototype*>(root->Prototypes()[0]);
    ASSERT_NE(external, nullptr);
    ASSERT_NE(external->ReferencedPrototype, nullptr);
    EXPECT_EQ(external->ReferencedClass, nullptr);
    EXPECT_TRUE(VectorsPerfectlyEqual(static_cast<TSFVec3f*>(external->InterfaceDeclarations()[0]->Field)->Value(),
                                      TVector3Single{4, 4, 4}));
    auto* transform = dynamic_cast<TTransformNode*>(Child(*root, 0));
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdScale->Value(), TVector3Single{4, 4, 4}));
    const TCachedNode* entry = X3DNodesCache().FindUrl(FileUrl(folder.Path) + "lib.wrl");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->References, 1);
}

TEST_F(PrototypeTest, LibraryWithoutThePrototypeWarnsAndIsReleased)
{
    TScratchFolder folder;
    folder.WriteFile("lib.wrl", Header + "PROTO Window [] { Group {} }\n");
    auto root = Read(Header + "EXTERNPROTO Door [] \"lib.wrl#Door\"\nDoor {}\n", FileUrl(folder.Path));
    ASSERT_EQ(warnings.Messages().size(), 2u);
    EXPECT_EQ(warnings.Messages()[0],
              "Cannot load external prototype from URL \"" + FileUrl(folder.Path)
                  + "lib.wrl\": No PROTO named \"Door\" found");
    EXPECT_EQ(warnings.Warnings()[0].Kind, wtMinor);
    EXPECT_EQ(warnings.Messages()[1],
              "External prototype \"Door\" cannot be loaded, so cannot instantiate nodes using it");
    EXPECT_TRUE(X3DNodesCache().Empty());
    EXPECT_NE(dynamic_cast<TX3DPrototypeNode*>(Child(*root, 0)), nullptr);
}

TEST_F(PrototypeTest, UnloadableUrlsWarnAndLeaveNothingBeingLoaded)
{
    TScratchFolder folder;
    folder.WriteFile("broken.wrl", "not a VRML file\n");
    auto root = Read(Header + "EXTERNPROTO A [] [\"missing.wrl#A\", \"broken.wrl#A\", \"urn:example:none\"]\n",
                     FileUrl(folder.Path));
    ASSERT_EQ(warnings.Messages().size(), 3u);
    EXPECT_EQ(warnings.Messages()[0].rfind(
                  "Cannot load external prototype from URL \"" + FileUrl(folder.Path) + "missing.wrl\": ", 0),
              0u);
    EXPECT_EQ(warnings.Messages()[1].rfind(
                  "Cannot load external prototype from URL \"" + FileUrl(folder.Path) + "broken.wrl\": ", 0),
              0u);
    EXPECT_EQ(warnings.Messages()[2], "Unknown node URN \"urn:example:none\"");
}

TEST_F(PrototypeTest, UrnOfABuiltInNodeMakesANodeOfThatClass)
{
    auto root = Read(Header + "EXTERNPROTO G [] \"urn:web3d:vrml97:node:Group\"\nG { children Transform {} }\n");
    ASSERT_TRUE(warnings.Messages().empty()) << warnings.Messages().front();
    auto* group = dynamic_cast<TGroupNode*>(Child(*root, 0));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsPrototypeInstance());
    EXPECT_EQ(group->FdChildren->Count(), 1);
}

TEST_F(PrototypeTest, FileReachingItselfEndsWithTheSelfReferenceWarning)
{
    TScratchFolder folder;
    // Own file's "#name", and a.wrl -> b.wrl -> a.wrl.
    folder.WriteFile("self.wrl", Header + "EXTERNPROTO X [] \"self.wrl#X\"\nPROTO Y [] { Group {} }\nY {}\n");
    folder.WriteFile("a.wrl", Header + "EXTERNPROTO B [] \"b.wrl#B\"\nPROTO A [] { Group {} }\nB {}\nGroup {}\n");
    folder.WriteFile("b.wrl", Header + "EXTERNPROTO A [] \"a.wrl#A\"\nPROTO B [] { A {} }\n");
    for (const std::string name : {"self.wrl", "a.wrl"}) {
        warnings.Warnings().clear();
        std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(FileUrl(folder.Path) + name, false, false));
        int selfReferences = 0;
        for (const std::string& m : warnings.Messages())
            if (m.find("3D model references itself (through EXTERNPROTO or Inline), cannot load") != std::string::npos)
                ++selfReferences;
        EXPECT_EQ(selfReferences, 1) << name;
        // The rest of the file is read.
        EXPECT_EQ(root->FdChildren->Count(), name == "a.wrl" ? 2 : 1) << name;
        EXPECT_TRUE(root->FdChildren->GetItem(root->FdChildren->Count() - 1)->NodeTypeName() == "Group") << name;
    }
}

TEST_F(PrototypeTest, CopyOfAnInstanceOutlivesTheGraphThatDeclaredItsPrototype)
{
    auto root = Read(Header + DoorProto + "Group { children Door { size 2 2 2 } }\n");
    std::unique_ptr<TX3DNode> copy(Child(*root, 0)->DeepCopy());
    root.reset();
    auto* group = dynamic_cast<TGroupNode*>(copy.get());
    ASSERT_NE(group, nullptr);
    TX3DNode* transform = group->FdChildren->GetItem(0);
    ASSERT_TRUE(transform->IsPrototypeInstance());
    auto* instance = dynamic_cast<TX3DPrototypeNode*>(transform->InstanceSourceNode());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->NodeTypeName(), "Door");
    // Its declaration still expands new instances, with its own defaults.
    std::unique_ptr<TX3DNode> again(
        TX3DPrototypeNode::CreatePrototypeNode("", "", instance->Prototype())->Instantiate());
    EXPECT_TRUE(
        VectorsPerfectlyEqual(static_cast<TTransformNode*>(again.get())->FdScale->Value(), TVector3Single{1, 1, 1}));
    EXPECT_NE(SavedNode(*copy).find("Door {"), std::string::npos) << SavedNode(*copy);
}

TEST_F(PrototypeTest, DoublingPrototypesStopAtTheNodeBudgetWithOneWarning)
{
    std::string text = Header + "PROTO A0 [] { Group {} }\n";
    for (int level = 1; level <= 40; ++level)
        text += "PROTO A" + std::to_string(level) + " [] { Group { children [ A" + std::to_string(level - 1) + " {} A"
            + std::to_string(level - 1) + " {} ] } }\n";
    text += "A40 {}\nTransform {}\n";
    ASSERT_LT(text.size(), 3000u);
    auto root = Read(text);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("cannot instantiate"), std::string::npos) << warnings.Messages()[0];
    ASSERT_EQ(root->FdChildren->Count(), 2);
    EXPECT_EQ(Child(*root, 1)->NodeTypeName(), "Transform");
}

TEST_F(PrototypeTest, NodesNestedTooDeeplyEndTheReadingWithOneWarning)
{
    std::string text = Header + "Transform {}\n";
    for (int i = 0; i < MaxX3DNodeNesting; ++i)
        text += "Group { children ";
    text += "Group {}";
    for (int i = 0; i < MaxX3DNodeNesting; ++i)
        text += " }";
    auto root = Read(text + "\n");
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find(X3DNodeNestingMessage()), std::string::npos);
    EXPECT_EQ(root->FdChildren->Count(), 1);
}

TEST_F(PrototypeTest, InstanceWhoseBodyStartsWithAnUnloadableExternalInstanceIsWrittenAsItself)
{
    TScratchFolder folder;
    const std::string scene = Header
        + "EXTERNPROTO Missing [ ] \"absent.wrl\"\n"
          "PROTO Wrapper [ exposedField SFNode texture NULL ] { Missing { } Shape { } }\n"
          "Wrapper { texture ImageTexture { url \"flame.png\" } }\n";
    auto root = Read(scene, FileUrl(folder.Path));
    ASSERT_EQ(root->FdChildren->Count(), 1);
    const std::string text = WrittenClassic(*root);
    // The declarations, then the instance with its value; the body's nodes stay in the declaration.
    const std::size_t instance = text.find("Wrapper {");
    ASSERT_NE(instance, std::string::npos) << text;
    EXPECT_NE(text.find("url \"flame.png\"", instance), std::string::npos) << text;
    EXPECT_EQ(text.find("Missing", instance), std::string::npos) << text;

    auto again = Read(Header + text, FileUrl(folder.Path));
    const std::string second = WrittenClassic(*again);
    EXPECT_EQ(second, text);
    auto third = Read(Header + second, FileUrl(folder.Path));
    EXPECT_EQ(WrittenClassic(*third), text);
}
