#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "x3d_node_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace x3d_test;

TEST(X3DVrml1Nodes, NewNodesHoldTheVrml1Defaults)
{
    TPerspectiveCameraNode_1 camera;
    EXPECT_TRUE(VectorsPerfectlyEqual(camera.FdPosition->Value(), TVector3Single{0, 0, 1}));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(camera.FdOrientation->Value(), TVector4Single{0, 0, 1, 0}));
    EXPECT_EQ(camera.FdFocalDistance->Value(), 5.0f);
    EXPECT_EQ(camera.FdHeightAngle->Value(), static_cast<float>(std::numbers::pi / 4));
    // The viewpoint base gives the camera its bindable events and view vectors.
    EXPECT_NE(camera.FindField("gravityUp"), nullptr);
    EXPECT_NE(camera.FindEvent("set_bind"), nullptr);
    EXPECT_EQ(camera.ProjectionType(), ptPerspective);
    EXPECT_EQ(camera.PositionField(), camera.FdPosition);

    TTransformNode_1 transform;
    EXPECT_TRUE(VectorsPerfectlyEqual(transform.FdTranslation->Value(), TVector3Single{0, 0, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(transform.FdRotation->Value(), TVector4Single{0, 0, 1, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(transform.FdScaleFactor->Value(), TVector3Single{1, 1, 1}));
    EXPECT_TRUE(VectorsPerfectlyEqual4Single(transform.FdScaleOrientation->Value(), TVector4Single{0, 0, 1, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(transform.FdCenter->Value(), TVector3Single{0, 0, 0}));
    EXPECT_FALSE(transform.Vrml1ChildrenAllowed);

    TSeparatorNode_1 separator;
    EXPECT_EQ(separator.FdRenderCulling->Value(), rcAuto);
    EXPECT_EQ(separator.FdRenderCulling->EnumNames(rcAuto), "AUTO");
    EXPECT_TRUE(separator.FdRenderCulling->EqualsDefaultValue());
    EXPECT_TRUE(separator.Vrml1ChildrenAllowed);
    EXPECT_TRUE(separator.Vrml1ChildrenParsed);
    // A child node, with the metadata field of the child-node base.
    EXPECT_NE(dynamic_cast<IX3DChildNode*>(&separator), nullptr);
    EXPECT_NE(separator.FindField("metadata"), nullptr);
}

TEST(X3DVrml1Nodes, RegistryGivesTransformOnlyToVrml1AndTheOthersToEveryVersion)
{
    TNodesManager& manager = NodesManagerInstance();
    struct TRow {
        const char* TypeName;
        TX3DVersionNumber Version;
        const char* ClassName;
    };
    const TRow rows[] = {
        {"Transform", Vrml1, "TTransformNode_1"},
        {"Transform", Vrml97, "TTransformNode"},
        {"Transform", X3D33, "TTransformNode"},
        {"Separator", Vrml1, "TSeparatorNode_1"},
        {"Separator", Vrml97, "TSeparatorNode_1"},
        {"PerspectiveCamera", Vrml1, "TPerspectiveCameraNode_1"},
        {"PerspectiveCamera", X3D33, "TPerspectiveCameraNode_1"},
        {"Group", Vrml1, "TGroupNode_1"},
        {"Group", Vrml97, "TGroupNode"},
        {"Switch", Vrml1, "TSwitchNode_1"},
        {"Switch", X3D33, "TSwitchNode"},
        {"LOD", Vrml1, "TLODNode_1"},
        {"MatrixTransform", Vrml1, "TMatrixTransformNode_1"},
        {"Scale", Vrml97, "TScaleNode_1"},
        {"TransformSeparator", Vrml1, "TTransformSeparatorNode_1"},
        {"RotationXYZ", X3D33, "TRotationXYZNode"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.TypeName) + " " + std::to_string(row.Version.Major));
        TX3DNodeClass c = manager.NodeTypeNameToClass(row.TypeName, row.Version);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->ClassName, row.ClassName);
    }
    // VRML 1.0 classes have no URNs.
    EXPECT_EQ(manager.UrnToClass("urn:web3d:vrml97:node:Separator"), nullptr);
}

TEST(X3DVrml1Nodes, SeparatorWritesItsChildrenAndOnlyChangedFields)
{
    TSeparatorNode_1 separator("Camera");
    auto* transform = new TTransformNode_1();
    transform->FdTranslation->SetValue({1, 2, 3});
    separator.AddVrml1Child(transform);
    auto* camera = new TPerspectiveCameraNode_1();
    camera->FdPosition->SetValue({0, 0, 0});
    separator.AddVrml1Child(camera);
    EXPECT_EQ(SavedNode(separator, TX3DEncoding::xeClassic, Vrml1),
              "DEF Camera Separator {\r\n"
              "\tTransform {\r\n"
              "\t\ttranslation 1 2 3\r\n"
              "\t}\r\n"
              "\tPerspectiveCamera {\r\n"
              "\t\tposition 0 0 0\r\n"
              "\t}\r\n"
              "}\r\n");

    separator.FdRenderCulling->SetValue(rcOff);
    EXPECT_NE(SavedNode(separator, TX3DEncoding::xeClassic, Vrml1).find("\trenderCulling OFF\r\n"), std::string::npos);
}

// A child USEd in several places is written in each of them, in the order
// of the file: in VRML 1.0 the order of the children is the meaning (a
// Transform or Material acts on what follows it).
TEST(X3DVrml1Nodes, ChildrenUsedInSeveralPlacesAreWrittenInTheOrderOfTheFile)
{
    TWarningCapture warnings;
    const std::string text = "#VRML V1.0 ascii\n"
                             "Separator { DEF T Translation { translation 1 0 0 } Separator { USE T Cube { } } "
                             "Sphere { } USE T Cone { } }\n";
    std::unique_ptr<TX3DRootNode> root = ReadClassic(text, "");
    const std::string written = WrittenClassic(*root);
    EXPECT_EQ(written,
              "Separator {\r\n"
              "\tDEF T Translation {\r\n"
              "\t\ttranslation 1 0 0\r\n"
              "\t}\r\n"
              "\tSeparator {\r\n"
              "\t\tUSE T\r\n"
              "\t\tCube {\r\n"
              "\t\t}\r\n"
              "\t}\r\n"
              "\tSphere {\r\n"
              "\t}\r\n"
              "\tUSE T\r\n"
              "\tCone {\r\n"
              "\t\tparts ALL\r\n"
              "\t}\r\n"
              "}\r\n");
    // Read again, it writes the same.
    EXPECT_EQ(WrittenClassic(*ReadClassic("#VRML V1.0 ascii\n" + written, "")), written);
}

TEST(X3DVrml1Nodes, ClassicFileReadsSeparatorChildrenAndFieldValues)
{
    TWarningCapture warnings;
    std::unique_ptr<TPeekCharStream> stream(StreamOver("#VRML V1.0 ascii\n"
                                                       "Separator {\n"
                                                       "  renderCulling ON\n"
                                                       "  Transform { translation 1 2 3 scaleFactor 2 2 2 }\n"
                                                       "  PerspectiveCamera { position 0 0 5 heightAngle 0.5 }\n"
                                                       "}\n"));
    std::unique_ptr<TX3DRootNode> root(LoadX3DClassicStream(*stream, ""));
    // A VRML 1.0 node is a child node: the top-level check passes it.
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    ASSERT_EQ(root->FdChildren->Count(), 1);
    auto* separator = dynamic_cast<TSeparatorNode_1*>(root->FdChildren->GetItem(0));
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->FdRenderCulling->Value(), rcOn);
    ASSERT_EQ(separator->Vrml1ChildrenCount(), 2);
    auto* transform = dynamic_cast<TTransformNode_1*>(separator->GetVrml1Child(0));
    auto* camera = dynamic_cast<TPerspectiveCameraNode_1*>(separator->GetVrml1Child(1));
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdTranslation->Value(), TVector3Single{1, 2, 3}));
    EXPECT_TRUE(VectorsPerfectlyEqual(transform->FdScaleFactor->Value(), TVector3Single{2, 2, 2}));
    EXPECT_TRUE(VectorsPerfectlyEqual(camera->FdPosition->Value(), TVector3Single{0, 0, 5}));
    EXPECT_EQ(camera->FdHeightAngle->Value(), 0.5f);
}

// Each class the VRML 1.0 registration holds, written alone in a VRML 1.0
// file, is read as a child node: no top-level warning, and an X3D group takes
// it among its children.
TEST(X3DVrml1Nodes, EveryVrml1ClassIsAChildNodeAtTheTopOfAFileAndInAGroup)
{
    TNodesManager vrml1;
    RegisterVrml1Nodes(vrml1);
    ASSERT_GT(vrml1.RegisteredCount(), 0);
    for (std::int32_t i = 0; i < vrml1.RegisteredCount(); ++i) {
        const TX3DNodeClass nodeClass = vrml1.Registered(i);
        SCOPED_TRACE(nodeClass->ClassName);
        TWarningCapture warnings;
        const std::unique_ptr<TX3DRootNode> root =
            ReadClassic("#VRML V1.0 ascii\n" + nodeClass->NodeTypeName() + " { }\n", "");
        ASSERT_EQ(root->FdChildren->Count(), 1);
        TX3DNode* node = root->FdChildren->GetItem(0);
        EXPECT_EQ(node->NodeClass(), nodeClass);
        TGroupNode group;
        group.FdChildren->WarnIfChildNotAllowed(node);
        for (const std::string& message : warnings.Messages())
            EXPECT_EQ(message.find("is not allowed"), std::string::npos) << message;
    }
}

TEST(X3DVrml1Nodes, TransformActsOnTheFollowingSiblingsUpToTheEndOfItsSeparator)
{
    TSeparatorNode_1 root;
    auto* separator = new TSeparatorNode_1();
    auto* before = new TTestShapeNode("Before");
    auto* transform = new TTransformNode_1();
    transform->FdTranslation->SetValue({1, 2, 3});
    transform->FdRotation->SetValue({0, 1, 0, std::numbers::pi_v<float> / 2});
    transform->FdScaleFactor->SetValue({2, 2, 2});
    auto* inside = new TTestShapeNode("Inside");
    auto* after = new TTestShapeNode("After");
    root.AddVrml1Child(separator);
    separator->AddVrml1Child(before);
    separator->AddVrml1Child(transform);
    separator->AddVrml1Child(inside);
    root.AddVrml1Child(after);

    std::vector<std::string> seen;
    auto handler = [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        const TX3DGraphTraverseState& state = *stack.Top();
        const TVector3Single p = MatrixMultPoint(state.Transform, {1, 0, 0});
        const TVector3Single back = MatrixMultPoint(state.InvertedTransform, p);
        EXPECT_TRUE(VectorsEqualEpsilon(back, TVector3Single{1, 0, 0}, 1e-5f)) << node->NodeName;
        seen.push_back(node->NodeName + ":" + VectorToNiceStr(p) + ":" + FloatToNiceStr(state.TransformScale));
    };
    root.Traverse(&TTestShapeNode::ClassInfo, handler);
    // (1, 0, 0) scaled by 2, turned about +Y to (0, 0, -2), moved by (1, 2, 3).
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Before:(1.00, 0.00, 0.00):1.00", "Inside:(1.00, 2.00, 1.00):2.00",
                                        "After:(1.00, 0.00, 0.00):1.00"}));
}

namespace {

// What the probes see of the state: the name, where (1, 0, 0) goes, the
// mean scale, the texture point (1, 0.5) and whether a local fog is in effect.
std::vector<std::string> ProbeStates(TX3DNode& root)
{
    std::vector<std::string> seen;
    root.Traverse(&TTestShapeNode::ClassInfo,
                  [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
                      const TX3DGraphTraverseState& state = *stack.Top();
                      seen.push_back(node->NodeName + ":" + VectorToNiceStr(MatrixMultPoint(state.Transform, {1, 0, 0}))
                                     + ":" + FloatToNiceStr(state.TransformScale) + ":"
                                     + VectorToNiceStr(MatrixMultPoint(state.TextureTransform(), {1, 0.5f, 0}))
                                     + (state.LocalFog ? ":fog" : ""));
                  });
    return seen;
}

}  // namespace

TEST(X3DVrml1Nodes, TransformSeparatorRestoresOnlyTheTransformation)
{
    TGroupNode_1 root;
    auto* transformSeparator = new TTransformSeparatorNode_1();
    auto* translation = new TTranslationNode_1();
    translation->FdTranslation->SetValue({1, 0, 0});
    auto* texture = new TTexture2TransformNode_1();
    texture->FdTranslation->SetValue({1, 0});
    transformSeparator->AddVrml1Child(translation);
    transformSeparator->AddVrml1Child(texture);
    transformSeparator->AddVrml1Child(new TTestShapeNode("Inside"));
    root.AddVrml1Child(transformSeparator);
    root.AddVrml1Child(new TTestShapeNode("After"));
    EXPECT_EQ(ProbeStates(root),
              (std::vector<std::string>{"Inside:(2.00, 0.00, 0.00):1.00:(2.00, 0.50, 0.00)",
                                        "After:(1.00, 0.00, 0.00):1.00:(2.00, 0.50, 0.00)"}));
}

TEST(X3DVrml1Nodes, GroupKeepsTheChangesOfItsChildrenAndSeparatorDropsThem)
{
    TGroupNode_1 root;
    auto* group = new TGroupNode_1();
    auto* scale = new TScaleNode_1();
    scale->FdScaleFactor->SetValue({3, 3, 3});
    group->AddVrml1Child(scale);
    auto* separator = new TSeparatorNode_1();
    auto* rotation = new TRotationXYZNode();
    rotation->FdAxis->SetValue(raZ);
    rotation->FdAngle->SetValue(std::numbers::pi_v<float> / 2);
    separator->AddVrml1Child(new TLocalFogNode());
    separator->AddVrml1Child(rotation);
    separator->AddVrml1Child(new TTestShapeNode("InSeparator"));
    root.AddVrml1Child(group);
    root.AddVrml1Child(separator);
    root.AddVrml1Child(new TTestShapeNode("After"));
    EXPECT_EQ(ProbeStates(root),
              (std::vector<std::string>{"InSeparator:(-0.00, 3.00, 0.00):3.00:(1.00, 0.50, 0.00):fog",
                                        "After:(3.00, 0.00, 0.00):3.00:(1.00, 0.50, 0.00)"}));
}

TEST(X3DVrml1Nodes, ScaleWithAZeroFactorHasTheIdentityInverse)
{
    TScaleNode_1 scale;
    scale.FdScaleFactor->SetValue({2, 0, 1});
    TMatrix4Single matrix, inverted;
    scale.LocalMatrices(matrix, inverted);
    EXPECT_TRUE(MatricesPerfectlyEqual(inverted, IdentityMatrix4Single));
    EXPECT_EQ(matrix[0][0], 2);
    EXPECT_EQ(matrix[1][1], 0);
    EXPECT_EQ(scale.MeanScaleFactor(), 1);
}

TEST(X3DVrml1Nodes, TransformWithoutScaleIgnoresTheScaleOrientation)
{
    TTransformNode_1 transform;
    transform.FdTranslation->SetValue({1, 2, 3});
    transform.FdCenter->SetValue({0, 1, 0});
    transform.FdRotation->SetValue({0, 0, 1, 0.5f});
    transform.FdScaleOrientation->SetValue({1, 0, 0, 1.2f});
    TMatrix4Single matrix, inverted;
    transform.LocalMatrices(matrix, inverted);
    const TMatrix4Single expected =
        TranslationMatrix({1, 3, 3}) * RotationMatrixRad(0.5f, {0, 0, 1}) * TranslationMatrix({0, -1, 0});
    EXPECT_TRUE(MatricesEqualEpsilon(matrix, expected, 1e-6f));
    EXPECT_TRUE(MatricesEqualEpsilon(matrix * inverted, IdentityMatrix4Single, 1e-5f));
    EXPECT_EQ(transform.MeanScaleFactor(), 1);
}

TEST(X3DVrml1Nodes, Texture2TransformRotatesAboutItsCenter)
{
    TTexture2TransformNode_1 texture;
    texture.FdRotation->SetValue(std::numbers::pi_v<float> / 2);
    texture.FdCenter->SetValue({0.5f, 0.5f});
    const TVector3Single p = MatrixMultPoint(texture.TextureMatrix(), {1, 0.5f, 0});
    EXPECT_TRUE(VectorsEqualEpsilon(p, TVector3Single{0.5f, 1, 0}, 1e-5f)) << VectorToNiceStr(p);
}

TEST(X3DVrml1Nodes, SwitchAndLodChooseTheirActiveChildren)
{
    struct TCase {
        std::int32_t WhichChild;
        std::vector<std::string> Active;
    };
    const TCase cases[] = {{-3, {"a", "b", "c"}}, {-1, {}}, {-2, {}}, {7, {}}, {1, {"b"}}};
    for (const TCase& c : cases) {
        TSwitchNode_1 switchNode;
        for (const char* name : {"a", "b", "c"})
            switchNode.AddVrml1Child(new TTestShapeNode(name));
        switchNode.FdWhichChild->SetValue(c.WhichChild);
        std::vector<std::string> active;
        switchNode.EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { active.push_back(child->NodeName); });
        EXPECT_EQ(active, c.Active) << c.WhichChild;
    }

    TLODNode_1 lod;
    try {
        lod.EnumerateActiveChildren([](TX3DNode*, TX3DNode*) {});
        ADD_FAILURE() << "a LOD without children enumerated";
    } catch (const EX3DError& e) {
        EXPECT_STREQ(e.what(), "LOD node must have at least one child");
    }
    lod.AddVrml1Child(new TTestShapeNode("near"));
    lod.AddVrml1Child(new TTestShapeNode("far"));
    std::vector<std::string> active;
    lod.EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { active.push_back(child->NodeName); });
    EXPECT_EQ(active, std::vector<std::string>{"near"});
}

TEST(X3DVrml1Nodes, MaterialAccessorsClampTheIndexToEachList)
{
    TMaterialNode_1 material;
    material.FdDiffuseColor->Items().Clear();
    material.FdDiffuseColor->Items().Add({1, 0, 0});
    material.FdDiffuseColor->Items().Add({0, 1, 0});
    EXPECT_TRUE(VectorsPerfectlyEqual(material.DiffuseColorAt(5), TVector3Single{0, 1, 0}));
    EXPECT_TRUE(VectorsPerfectlyEqual(material.DiffuseColorAt(-1), TVector3Single{1, 0, 0}));
    material.FdDiffuseColor->Items().Clear();
    EXPECT_TRUE(VectorsPerfectlyEqual(material.DiffuseColorAt(0), TVector3Single{0.8f, 0.8f, 0.8f}));

    struct TCase {
        float Shininess;
        float Exponent;
    };
    for (const TCase& c : {TCase{0.5f, 64}, TCase{50, 50}, TCase{500, 128}, TCase{-1, 0}}) {
        material.FdShininess->Items().Clear();
        material.FdShininess->Items().Add(c.Shininess);
        EXPECT_FLOAT_EQ(material.ShininessExponentAt(3), c.Exponent) << c.Shininess;
    }

    material.FdTransparency->Items().Clear();
    EXPECT_FALSE(material.IsFullyTransparent());
    EXPECT_EQ(material.Opacity(0), 1);
    material.FdTransparency->Items().Add(1);
    material.FdTransparency->Items().Add(0.5f);
    EXPECT_TRUE(material.IsFullyTransparent());
    EXPECT_FLOAT_EQ(material.DiffuseColorRgbaAt(1)[3], 0.5f);
    material.FdTransparency->Items().Add(0);
    EXPECT_FALSE(material.IsFullyTransparent());
}

TEST(X3DVrml1Nodes, AMaterialInsideASeparatorIsCurrentOnlyThere)
{
    std::unique_ptr<TPeekCharStream> stream(
        StreamOver("#VRML V1.0 ascii\n"
                   "Group {\n"
                   "  Separator { Material { diffuseColor 1 0 0 } PerspectiveCamera {} }\n"
                   "  PerspectiveCamera {}\n"
                   "}\n"));
    TWarningCapture warnings;
    std::unique_ptr<TX3DRootNode> root(LoadX3DClassicStream(*stream, ""));
    std::vector<std::string> colors;
    root->Traverse(nullptr, [&](TX3DNode* node, TX3DGraphTraverseStateStack& stack, const TTraverseParentInfo*, bool&) {
        if (node->NodeTypeName() != "PerspectiveCamera")
            return;
        auto* material = dynamic_cast<TMaterialNode_1*>(stack.Top()->LastNodes(snMaterial));
        colors.push_back(material ? VectorToNiceStr(material->DiffuseColorAt(0)) : "none");
    });
    EXPECT_EQ(colors, (std::vector<std::string>{"(1.00, 0.00, 0.00)", "(0.80, 0.80, 0.80)"}));
}
