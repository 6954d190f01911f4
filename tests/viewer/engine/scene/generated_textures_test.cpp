#include "viewer/engine/scene/generated_textures.h"

#include "scene_core_test_support.h"

#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scene_test;

TEST(GeneratedTextures, RebuildListsEachGeneratedTextureOnceWithItsFirstShape)
{
    TWarningCatcher catcher;
    TTestScene scene;
    scene.Load(
        "DEF A Shape { appearance Appearance { texture DEF Cube GeneratedCubeMapTexture { } } geometry Box { } }\n"
        "DEF B Shape { appearance Appearance { texture USE Cube } geometry Sphere { } }\n"
        "DEF C Shape { appearance Appearance { texture ImageTexture { } } geometry Cone { } }\n"
        "DEF D Shape { appearance Appearance { texture MultiTexture { texture [ ImageTexture { }\n"
        "  DEF Second GeneratedCubeMapTexture { update \"ALWAYS\" } ] } } geometry Cylinder { } }\n");
    TGeneratedTextureList& entries = scene.GeneratedTextureEntries();
    ASSERT_EQ(entries.size(), 2u);
    auto* cube = dynamic_cast<TGeneratedCubeMapTextureNode*>(entries[0].TextureNode);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->NodeName, "Cube");
    EXPECT_EQ(entries[0].Handler, &cube->GeneratedTextureHandler());
    EXPECT_EQ(entries[0].Shape->ShapeNode()->NodeName, "A");
    EXPECT_EQ(entries[1].TextureNode->NodeName, "Second");
    EXPECT_EQ(entries[1].Shape->ShapeNode()->NodeName, "D");
    EXPECT_EQ(entries.IndexOfTextureNode(entries[1].TextureNode), 1);
    EXPECT_EQ(entries.FindTextureNode(nullptr), nullptr);
    EXPECT_EQ(
        Warnings(),
        std::vector<std::string>{"VRML/X3D: The same GeneratedCubeMapTexture node is used (instanced) within at least "
                                 "two different VRML shapes. This is bad, as we don't know from which shape should "
                                 "environment be captured"});

    // A rebuild asks again for every texture and refers to the new shapes.
    cube->GeneratedTextureHandler().UpdateNeeded = false;
    scene.ChangedAll();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(cube->GeneratedTextureHandler().UpdateNeeded);
    EXPECT_EQ(entries[0].Shape->ShapeNode()->NodeName, "A");
}

TEST(GeneratedTextures, ShadowMapsAndRenderedTexturesAreCollectedToo)
{
    TWarningCatcher catcher;
    TTestScene scene;
    scene.Load(
        "DEF A Shape { appearance Appearance { texture DEF Shadow GeneratedShadowMap { } } geometry Box { } }\n"
        "DEF B Shape { appearance Appearance { texture DEF Rendered RenderedTexture { } } geometry Sphere { } }\n"
        "DEF C Shape { appearance Appearance { texture USE Shadow } geometry Cone { } }\n");
    TGeneratedTextureList& entries = scene.GeneratedTextureEntries();
    ASSERT_EQ(entries.size(), 2u);
    auto* shadow = dynamic_cast<TGeneratedShadowMapNode*>(entries[0].TextureNode);
    auto* rendered = dynamic_cast<TRenderedTextureNode*>(entries[1].TextureNode);
    ASSERT_TRUE(shadow && rendered);
    EXPECT_EQ(entries[0].Handler, &shadow->GeneratedTextureHandler());
    EXPECT_EQ(entries[1].Handler, &rendered->GeneratedTextureHandler());
    EXPECT_EQ(entries[0].Shape->ShapeNode()->NodeName, "A");
    EXPECT_EQ(entries[1].Shape->ShapeNode()->NodeName, "B");
    // Only a cube map is tied to one shape: a shared shadow map is fine.
    EXPECT_TRUE(Warnings().empty());
}
