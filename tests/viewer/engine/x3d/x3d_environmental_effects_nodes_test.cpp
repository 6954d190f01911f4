#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"

#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"
#include "x3d_node_test_support.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

TEST(X3DBackground, ExportedBackgroundReadsWithoutWarnings)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "Background { skyColor [0.20 0.40 0.60, 0.48 0.88 0.88, 1 1 1] skyAngle [1.5, 1.57] "
                            "groundColor [0.7 0.8 0, 0.50 0.50 0.50] groundAngle [1.57]}\n");
    auto* background = FirstChild<TBackgroundNode>(*root);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{});
    EXPECT_EQ(background->FdSkyColor->Count(), 3);
    EXPECT_EQ(background->FdSkyAngle->Count(), 2);
    EXPECT_EQ(background->FdGroundColor->Count(), 2);
    EXPECT_EQ(background->FdGroundAngle->Item(0), 1.57f);
}

TEST(X3DBackground, WithoutFieldsTheSkyIsOneBlackColourAndThereIsNoGround)
{
    TBackgroundNode background;
    ASSERT_EQ(background.FdSkyColor->Count(), 1);
    EXPECT_TRUE(VectorsPerfectlyEqual(background.FdSkyColor->Item(0), TVector3Single{0, 0, 0}));
    EXPECT_EQ(background.FdGroundColor->Count(), 0);
    EXPECT_EQ(background.FdGroundAngle->Count(), 0);
    for (int side = bsBack; side <= bsTop; ++side)
        EXPECT_EQ(background.Texture(side), nullptr);
    EXPECT_THROW(background.Texture(6), EInternalError);
    EXPECT_EQ(SavedNode(background), "Background {\r\n}\r\n");
}

TEST(X3DBackground, SideTextureIsANewImageTextureOfTheSideUrls)
{
    TBackgroundNode background("Sky", "file:///scenes/");
    background.FdFrontUrl->Items().Add("front.png");
    background.FdFrontUrl->Items().Add("front.jpg");
    std::unique_ptr<TAbstractTextureNode> front(background.Texture(bsFront));
    auto* image = dynamic_cast<TImageTextureNode*>(front.get());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->FdUrl->Count(), 2);
    EXPECT_EQ(image->FdUrl->Item(0), "front.png");
    EXPECT_EQ(image->FdUrl->Item(1), "front.jpg");
    EXPECT_EQ(image->BaseUrl, "file:///scenes/");
    EXPECT_EQ(image->NodeName, "");
    EXPECT_EQ(image->ParentFieldsCount(), 0);
    // Every call gives a new node.
    std::unique_ptr<TAbstractTextureNode> again(background.Texture(bsFront));
    EXPECT_NE(again.get(), front.get());
    EXPECT_EQ(background.Texture(bsTop), nullptr);
}

TEST(X3DTextureBackground, SideTextureIsTheHeldTextureNode)
{
    TWarningCapture warnings;
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                            "TextureBackground { leftTexture DEF L ImageTexture {} topTexture Group {} }\n");
    auto* background = FirstChild<TTextureBackgroundNode>(*root);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Texture(bsLeft), background->FdLeftTexture->Value());
    EXPECT_EQ(background->Texture(bsLeft)->NodeName, "L");
    EXPECT_EQ(background->Texture(bsTop), nullptr) << "not a texture";
    EXPECT_EQ(background->Texture(bsBack), nullptr);
    try {
        background->Texture(-1);
        ADD_FAILURE() << "no error for side -1";
    } catch (const EInternalError& e) {
        EXPECT_NE(std::string(e.what()).find("TTextureBackgroundNode.Texture:Side?"), std::string::npos) << e.what();
    }
}

TEST(X3DBackground, RotationOnlyTransformDropsTheTranslation)
{
    auto root = ReadClassic("#VRML V2.0 utf8\n"
                            "Transform { translation 5 0 0 rotation 0 0 1 1.5707963 children Background {} }\n");
    TAbstractBackgroundNode* background = nullptr;
    root->Traverse(&TAbstractBackgroundNode::ClassInfo,
                   [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {
                       background = dynamic_cast<TAbstractBackgroundNode*>(node);
                   });
    ASSERT_NE(background, nullptr);
    const TMatrix4Single m = background->RotationOnlyTransform();
    const TVector3Single origin = MatrixMultPoint(m, {0, 0, 0});
    const TVector3Single x = MatrixMultPoint(m, {1, 0, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(origin[i], 0, 1e-6f);
    EXPECT_NEAR(x[0], 0, 1e-6f);
    EXPECT_NEAR(x[1], 1, 1e-6f);
    // The node keeps the whole transformation.
    EXPECT_NEAR(MatrixMultPoint(background->Transform, {0, 0, 0})[0], 5, 1e-6f);
}

TEST(X3DFog, FogTypeIsLinearOrExponentialAndWarnsOnceForOtherNames)
{
    TWarningCapture warnings;
    TFogNode fog;
    EXPECT_EQ(fog.FogType(), ftLinear);
    fog.FdFogType->SetValue("EXPONENTIAL");
    EXPECT_EQ(fog.FogType(), ftExponential);
    fog.FdFogType->SetValue("exponential");
    EXPECT_EQ(fog.FogType(), ftLinear);
    EXPECT_EQ(fog.FogType(), ftLinear);
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{"Unknown fog type \"exponential\""});
    EXPECT_EQ(TWarningCapture::Warnings()[0].Category, "VRML/X3D");

    TLocalFogNode local;
    IAbstractFogObject& object = local;
    local.FdFogType->SetValue("EXPONENTIAL");
    EXPECT_EQ(object.FogType(), ftExponential);
    EXPECT_EQ(object.FogVisibilityRange(), local.FdVisibilityRange);
    EXPECT_TRUE(VectorsPerfectlyEqual(object.FogVolumetricDirection()->Value(), TVector3Single{0, -1, 0}));
}

TEST(X3DLocalFog, RemembersTheScaleWhereItWasTraversed)
{
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Interchange\n"
                            "Transform { scale 2 2 2 children LocalFog { visibilityRange 10 } }\n");
    TLocalFogNode* fog = nullptr;
    root->Traverse(&TLocalFogNode::ClassInfo,
                   [&](TX3DNode* node, TX3DGraphTraverseStateStack&, const TTraverseParentInfo*, bool&) {
                       fog = dynamic_cast<TLocalFogNode*>(node);
                   });
    ASSERT_NE(fog, nullptr);
    EXPECT_FLOAT_EQ(fog->TransformScale, 2);
}

TEST(X3DBindableNodes, BackgroundAndFogBindInTheirStacksAndShowTheChange)
{
    TBindingScene scene;
    TBackgroundNode background;
    TTextureBackgroundNode textureBackground;
    TFogNode fog;
    TSFBool bind(nullptr, "set_bind", true);
    background.EventSet_bind->Send(bind, scene.Time);
    fog.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Backgrounds.Count() + scene.Fogs.Count() + scene.VisibleChanges, 0);

    background.SetScene(&scene);
    textureBackground.SetScene(&scene);
    fog.SetScene(&scene);
    background.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Backgrounds.TopAs<TBackgroundNode>(), &background);
    EXPECT_EQ(scene.VisibleChanges, 1);
    textureBackground.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Backgrounds.Count(), 2);
    fog.EventSet_bind->Send(bind, scene.Time);
    EXPECT_EQ(scene.Fogs.TopAs<TFogNode>(), &fog);
    EXPECT_EQ(scene.VisibleChanges, 3);
    EXPECT_EQ(scene.Viewpoints.Count() + scene.NavigationInfos.Count(), 0);
}

TEST(X3DFogCoordinate, HoldsDepthsInTheFogCoordContainer)
{
    TFogCoordinateNode coordinate;
    EXPECT_EQ(coordinate.DefaultContainerField, "fogCoord");
    EXPECT_EQ(coordinate.FdDepth->Count(), 0);
    EXPECT_TRUE(TFogCoordinateNode::ClassInfo.InheritsFrom(&TAbstractGeometricPropertyNode::ClassInfo));
}
