#include "viewer/engine/x3d/x3d_extension_nodes.h"

#include "viewer/engine/x3d/x3d_extension_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/x3d_vrml1_nodes.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace x3d_test;

TEST(ExtensionNodes, KnownByTypeNameAndByBothOfTheEngineUrns)
{
    const TNodesManager& manager = NodesManagerInstance();
    for (TX3DNodeClass nodeClass :
         {&TBlendModeNode::ClassInfo, &TTovelAppearanceNode::ClassInfo, &TProjectedTextureCoordinateNode::ClassInfo,
          &TMultiGeneratedTextureCoordinateNode::ClassInfo, &TShaderTextureNode::ClassInfo,
          &TTovelNavigationInfoNode::ClassInfo, &TTovelOctreePropertiesNode::ClassInfo,
          &TTovelTriangulationNode::ClassInfo, &TTovelHeadLightNode::ClassInfo, &TMatrixTransformNode::ClassInfo,
          &TLoggerNode::ClassInfo, &TConverterNode::ClassInfo, &TTogglerNode::ClassInfo, &TText3DNode::ClassInfo,
          &TTeapotNode::ClassInfo, &TPlaneNode::ClassInfo}) {
        SCOPED_TRACE(nodeClass->ClassName);
        const std::string type = nodeClass->TypeName;
        EXPECT_EQ(manager.NodeTypeNameToClass(type, X3D32), nodeClass);
        EXPECT_EQ(manager.UrnToClass(UrnEngineNodes + type), nodeClass);
        EXPECT_EQ(manager.UrnToClass(UrnFormerEngineNodes + type), nodeClass);
        EXPECT_FALSE(nodeClass->MatchesOwnUrn(UrnX3DNodes + type));
        EXPECT_EQ(manager.UrnToClass(UrnX3DNodes + type), nullptr);
    }
    // The standard URNs keep naming the standard classes, never their extensions.
    EXPECT_FALSE(TTovelAppearanceNode::ClassInfo.MatchesUrn("urn:web3d:x3d:node:Appearance"));
    EXPECT_FALSE(TTovelNavigationInfoNode::ClassInfo.MatchesUrn("urn:web3d:vrml97:node:NavigationInfo"));
    EXPECT_FALSE(TMultiGeneratedTextureCoordinateNode::ClassInfo.MatchesUrn("urn:web3d:x3d:node:MultiTextureCoordinate"));
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:Appearance"), &TAppearanceNode::ClassInfo);
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:NavigationInfo"), &TNavigationInfoNode::ClassInfo);
    // MatrixTransform of VRML 1.0 files is the older class.
    EXPECT_EQ(manager.NodeTypeNameToClass("MatrixTransform", Vrml1), &TMatrixTransformNode_1::ClassInfo);
    EXPECT_EQ(manager.NodeTypeNameToClass("MatrixTransform", Vrml97), &TMatrixTransformNode::ClassInfo);
}

TEST(ExtensionNodes, ATovelAppearanceServesWhereAnAppearanceIsAsked)
{
    TWarningCapture warnings;
    const std::unique_ptr<TX3DRootNode> root = ReadClassic(
        "#X3D V3.2 utf8\nPROFILE Full\n"
        "Shape { appearance TovelAppearance { blendMode BlendMode { srcFactor \"one\" } } geometry Box { } }\n");
    auto* shape = FirstChild<TShapeNode>(*root);
    ASSERT_TRUE(shape);
    EXPECT_TRUE(warnings.Messages().empty());
    EXPECT_TRUE(shape->FdAppearance->ValueAllowed());
    auto* appearance = dynamic_cast<TTovelAppearanceNode*>(shape->FdAppearance->Value());
    ASSERT_TRUE(appearance);
    auto* blendMode = dynamic_cast<TBlendModeNode*>(appearance->FdBlendMode->Value());
    ASSERT_TRUE(blendMode);
    EXPECT_EQ(blendMode->FdSrcFactor->Value(), "one");
    EXPECT_EQ(blendMode->FdDestFactor->Value(), "one_minus_src_alpha");
    EXPECT_EQ(blendMode->DefaultContainerField, "blendMode");

    TX3DGraphTraverseState state;
    state.ShapeNode = shape;
    EXPECT_EQ(state.BlendMode(), blendMode);
}

TEST(ExtensionNodes, AProjectorOfAnotherKindStaysInTheFieldWithAWarning)
{
    TWarningCapture warnings;
    const std::unique_ptr<TX3DRootNode> root = ReadClassic(
        "#X3D V3.2 utf8\nPROFILE Full\n"
        "Shape { geometry IndexedFaceSet { texCoord ProjectedTextureCoordinate { projector PointLight { } } } }\n"
        "Shape { geometry IndexedFaceSet { texCoord ProjectedTextureCoordinate { projector SpotLight { } } } }\n");
    std::vector<TProjectedTextureCoordinateNode*> coords;
    for (std::int32_t i = 0; i < 2; ++i) {
        auto* shape = dynamic_cast<TShapeNode*>(root->FdChildren->GetItem(i));
        ASSERT_TRUE(shape);
        auto* geometry = dynamic_cast<TAbstractGeometryNode*>(shape->FdGeometry->Value());
        ASSERT_TRUE(geometry && geometry->TexCoordField());
        EXPECT_TRUE(geometry->TexCoordField()->ValueAllowed());
        coords.push_back(dynamic_cast<TProjectedTextureCoordinateNode*>(geometry->TexCoordField()->Value()));
        ASSERT_TRUE(coords.back());
    }
    EXPECT_TRUE(coords[0]->FdProjector->Value());
    EXPECT_FALSE(coords[0]->FdProjector->ValueAllowed());
    EXPECT_TRUE(coords[1]->FdProjector->ValueAllowed());
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{
                  "Node \"PointLight\" is not allowed in the field \"projector\" of the node \"ProjectedTextureCoordinate\""});
}
