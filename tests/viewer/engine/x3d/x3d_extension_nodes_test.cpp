#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_extension_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

TEST(ExtensionNodes, KnownByTypeNameAndByBothOfTheEngineUrns)
{
    const TNodesManager& manager = NodesManagerInstance();
    for (TX3DNodeClass nodeClass : {&TBlendModeNode::ClassInfo,
                                    &TTovelAppearanceNode::ClassInfo,
                                    &TProjectedTextureCoordinateNode::ClassInfo,
                                    &TMultiGeneratedTextureCoordinateNode::ClassInfo,
                                    &TShaderTextureNode::ClassInfo,
                                    &TTovelNavigationInfoNode::ClassInfo,
                                    &TTovelOctreePropertiesNode::ClassInfo,
                                    &TTovelTriangulationNode::ClassInfo,
                                    &TTovelHeadLightNode::ClassInfo,
                                    &TMatrixTransformNode::ClassInfo,
                                    &TLoggerNode::ClassInfo,
                                    &TConverterNode::ClassInfo,
                                    &TTogglerNode::ClassInfo,
                                    &TText3DNode::ClassInfo,
                                    &TTeapotNode::ClassInfo,
                                    &TPlaneNode::ClassInfo,
                                    &TGeneratedShadowMapNode::ClassInfo,
                                    &TScreenEffectNode::ClassInfo,
                                    &TEffectNode::ClassInfo,
                                    &TEffectPartNode::ClassInfo,
                                    &TRenderedTextureNode::ClassInfo,
                                    &TTovelInlineNode::ClassInfo}) {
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
    EXPECT_FALSE(
        TMultiGeneratedTextureCoordinateNode::ClassInfo.MatchesUrn("urn:web3d:x3d:node:MultiTextureCoordinate"));
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:Appearance"), &TAppearanceNode::ClassInfo);
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:NavigationInfo"), &TNavigationInfoNode::ClassInfo);
    EXPECT_FALSE(TTovelInlineNode::ClassInfo.MatchesUrn("urn:web3d:x3d:node:Inline"));
    EXPECT_EQ(manager.UrnToClass("urn:web3d:x3d:node:Inline"), &TInlineNode::ClassInfo);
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
              std::vector<std::string>{"Node \"PointLight\" is not allowed in the field \"projector\" of the node "
                                       "\"ProjectedTextureCoordinate\""});
}

TEST(ExtensionNodes, GeneratedTexturesHoldTheirValuesAndAreFoundAsGeneratedTextures)
{
    TWarningCapture warnings;
    const std::unique_ptr<TX3DRootNode> root = ReadClassic(
        "#X3D V3.2 utf8\nPROFILE Full\n"
        "Shape { appearance Appearance { texture GeneratedShadowMap { size -64 scale -2 bias -0.5 update \"ALWAYS\"\n"
        "  light DEF L SpotLight { } } } }\n"
        "Shape { appearance Appearance { texture GeneratedShadowMap { light Box { } } } }\n"
        "Shape { appearance Appearance { texture RenderedTexture { } } }\n");
    std::vector<TAbstractTextureNode*> textures;
    for (std::int32_t i = 0; i < 3; ++i) {
        auto* shape = dynamic_cast<TShapeNode*>(root->FdChildren->GetItem(i));
        ASSERT_TRUE(shape);
        auto* appearance = dynamic_cast<TAppearanceNode*>(shape->FdAppearance->Value());
        ASSERT_TRUE(appearance);
        textures.push_back(dynamic_cast<TAbstractTextureNode*>(appearance->FdTexture->Value()));
        ASSERT_TRUE(textures.back());
    }

    auto* shadowMap = dynamic_cast<TGeneratedShadowMapNode*>(textures[0]);
    ASSERT_TRUE(shadowMap);
    // Negative values of the non-negative fields are taken as their size.
    EXPECT_EQ(shadowMap->FdSize->Value(), 64);
    EXPECT_FLOAT_EQ(shadowMap->FdScale->Value(), 2);
    EXPECT_FLOAT_EQ(shadowMap->FdBias->Value(), 0.5f);
    EXPECT_EQ(shadowMap->FdCompareMode->Value(), "COMPARE_R_LEQUAL");
    ASSERT_TRUE(shadowMap->GetLight());
    EXPECT_EQ(shadowMap->GetLight()->NodeName, "L");
    EXPECT_EQ(shadowMap->FdLight->ChangesToExecute(), TX3DChanges{chGeneratedTexture});

    // A node that is no light stays in the field (with the usual warning) but is no light.
    auto* withBox = dynamic_cast<TGeneratedShadowMapNode*>(textures[1]);
    ASSERT_TRUE(withBox);
    EXPECT_TRUE(withBox->FdLight->Value());
    EXPECT_EQ(withBox->GetLight(), nullptr);
    EXPECT_FLOAT_EQ(withBox->FdScale->Value(), 1.1f);
    EXPECT_FLOAT_EQ(withBox->FdBias->Value(), 4);
    EXPECT_EQ(withBox->FdSize->Value(), 128);
    EXPECT_EQ(warnings.Messages(),
              std::vector<std::string>{
                  "Node \"Box\" is not allowed in the field \"light\" of the node \"GeneratedShadowMap\""});

    auto* rendered = dynamic_cast<TRenderedTextureNode*>(textures[2]);
    ASSERT_TRUE(rendered);
    const std::vector<std::int32_t> dimensions(rendered->FdDimensions->Items().begin(),
                                               rendered->FdDimensions->Items().end());
    EXPECT_EQ(dimensions, (std::vector<std::int32_t>{128, 128, 4, 1, 1}));
    EXPECT_EQ(rendered->FdUpdate->Value(), "NONE");
    EXPECT_EQ(rendered->FdFrameBufferMode->Value(), "auto");
    EXPECT_EQ(rendered->FdTriggerName->Value(), "Render");
    EXPECT_TRUE(rendered->FdRepeatS->Value() && rendered->FdRepeatT->Value() && rendered->FdRepeatR->Value());
    EXPECT_TRUE(rendered->FdDescription->ChangesToExecute().Empty());

    // The scene finds both through the generated-texture interface, each
    // handler bound to its node's update field.
    auto* shadowGenerated = dynamic_cast<IX3DGeneratedTextureNode*>(textures[0]);
    auto* renderedGenerated = dynamic_cast<IX3DGeneratedTextureNode*>(textures[2]);
    ASSERT_TRUE(shadowGenerated && renderedGenerated);
    EXPECT_EQ(shadowGenerated->GeneratedTextureHandler().FdUpdate, shadowMap->FdUpdate);
    EXPECT_EQ(renderedGenerated->GeneratedTextureHandler().FdUpdate, rendered->FdUpdate);
    EXPECT_EQ(shadowMap->FdUpdate->ChangesToExecute(), TX3DChanges{chRedrawOnly});
    EXPECT_TRUE(rendered->FdUpdate->ChangesToExecute().Empty());
}

TEST(ExtensionNodes, ScreenEffectReachesItsShadersAndOnlyEnabledUpdatesTheScene)
{
    TWarningCapture warnings;
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                    "ScreenEffect { needsDepth TRUE shaders [ DEF S ComposedShader { } Box { } ] }\n");
    auto* effect = FirstChild<TScreenEffectNode>(*root);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->FdEnabled->Value());
    EXPECT_TRUE(effect->FdNeedsDepth->Value());
    ASSERT_EQ(effect->FdShaders->Count(), 2);
    EXPECT_EQ(
        warnings.Messages(),
        std::vector<std::string>{"Node \"Box\" is not allowed in the field \"shaders\" of the node \"ScreenEffect\""});

    // Only the allowed shader is offered to traversals.
    std::vector<std::string> children;
    effect->EnumerateActiveChildren([&](TX3DNode*, TX3DNode* child) { children.push_back(child->NodeTypeName()); });
    EXPECT_EQ(children, std::vector<std::string>{"ComposedShader"});

    EXPECT_EQ(effect->FdEnabled->ChangesToExecute(), TX3DChanges{chScreenEffectSwitch});
    EXPECT_TRUE(effect->FdNeedsDepth->ChangesToExecute().Empty());
    EXPECT_EQ(effect->FdShaders->ChangesToExecute(), TX3DChanges{chSceneStructure});
    EXPECT_EQ(effect->Shader, nullptr);
    EXPECT_FALSE(effect->ShaderLoaded);
    // A fresh state of its own, ready for the scene to copy into.
    EXPECT_EQ(effect->StateForShaderPrepare().ShapeNode, nullptr);
}

TEST(ExtensionNodes, EffectTakesEffectPartsOnlyAndDeclaredFields)
{
    TWarningCapture warnings;
    const std::unique_ptr<TX3DRootNode> root =
        ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                    "Effect { language \"GLSL\" inputOutput SFFloat strength 0.5\n"
                    "  parts [ EffectPart { type \"FRAGMENT\" url \"void PLUG_main()\n{ }\" } ShaderPart { } ] }\n");
    auto* effect = FirstChild<TEffectNode>(*root);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->FdLanguage->Value(), "GLSL");
    EXPECT_TRUE(effect->FdEnabled->Value());
    EXPECT_EQ(effect->FdEnabled->ChangesToExecute(), TX3DChanges{chRedrawAppearance});
    ASSERT_EQ(effect->FdParts->Count(), 2);
    EXPECT_EQ(
        warnings.Messages(),
        std::vector<std::string>{"Node \"ShaderPart\" is not allowed in the field \"parts\" of the node \"Effect\""});
    EXPECT_TRUE(effect->FindFieldOrEvent("strength"));

    auto* part = dynamic_cast<TEffectPartNode*>(effect->FdParts->GetItem(0));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->DefaultContainerField, "parts");
    TShaderType stage = stVertex;
    EXPECT_TRUE(part->FdType->StageOfType(stage));
    EXPECT_EQ(stage, stFragment);
    EXPECT_EQ(part->SourceText(), "void PLUG_main()\n{ }");
}

TEST(ExtensionNodes, EffectPartReadsItsSourceOnceAndAgainAfterUrlChanges)
{
    TScratchFolder folder;
    folder.WriteFile("first.glsl", "uniform float a;");
    folder.WriteFile("second.glsl", "uniform float b;");
    TEffectPartNode part("", folder.Path.string() + "/");
    EXPECT_EQ(part.FdType->Value(), "VERTEX");
    part.FdUrl->Items().Add("first.glsl");
    TWarningCapture warnings;
    EXPECT_EQ(part.SourceText(), "uniform float a;");
    folder.WriteFile("first.glsl", "changed");
    EXPECT_EQ(part.SourceText(), "uniform float a;");
    TMFString newUrl(nullptr, "url", {std::string("second.glsl")});
    part.FdUrl->EventIn()->Send(newUrl, TX3DTime{1, 0});
    EXPECT_EQ(part.SourceText(), "uniform float b;");
    EXPECT_TRUE(warnings.Messages().empty());
}
