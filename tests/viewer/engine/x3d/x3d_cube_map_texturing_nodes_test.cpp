#include "viewer/engine/x3d/nodes/x3d_cube_map_texturing_nodes.h"

#include "x3d_dds_test_files.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

TEST(X3DCubeMapTexturing, ComposedCubeMapNeedsSixUncompressedSides)
{
    const std::string rgba = std::string(MIRVALE_TEST_DATA_DIR) + "/images/rgba.png";
    const std::string sides =
        "back DEF T ImageTexture { url \"" + rgba + "\" } bottom USE T front USE T left USE T right USE T";
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                            "Shape { appearance Appearance { texture DEF Full ComposedCubeMapTexture { "
                            + sides
                            + " top USE T } } }\n"
                              "Shape { appearance Appearance { texture DEF NoTop ComposedCubeMapTexture { "
                            + sides + " } } }\n");
    auto find = [&](const char* name) {
        return dynamic_cast<TComposedCubeMapTextureNode*>(
            root->TryFindNode(&TComposedCubeMapTextureNode::ClassInfo, name, false));
    };
    TWarningCapture warnings;
    ASSERT_NE(find("Full"), nullptr);
    EXPECT_TRUE(find("Full")->CheckSides());
    // The sides' alpha kind (RGBA with a varying alpha).
    auto* side = dynamic_cast<TAbstractTextureNode*>(find("Full")->FdBack->Value());
    EXPECT_EQ(find("Full")->AlphaChannelData(), side->EffectiveAlphaChannel());
    EXPECT_NE(find("Full")->AlphaChannelData(), acNone);
    EXPECT_FALSE(find("NoTop")->CheckSides());
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(X3DCubeMapTexturing, ImageCubeMapUsesTheFirstCompleteDdsCubeMap)
{
    TScratchFolder folder;
    const std::string png = std::string(MIRVALE_TEST_DATA_DIR) + "/images/rgba.png";
    const std::string volume = WriteDds(folder, "volume.dds", TDDSType::dtVolume);
    const std::string partial = WriteDds(folder, "partial.dds", TDDSType::dtCubeMap, 0x21);
    const std::string missing = (folder.Path / "missing.dds").string();
    const std::string cube = WriteDds(folder, "cube.dds", TDDSType::dtCubeMap);
    TImageCubeMapTextureNode node;
    for (const std::string& url : {png, volume, partial, missing, cube})
        node.FdUrl->Items().Add(url);
    TWarningCapture warnings;
    std::unique_ptr<TDDSImage> dds = node.LoadCubeMapFile();
    ASSERT_NE(dds, nullptr);
    EXPECT_EQ(dds->CubeMapSides, AllDDSCubeMapSides);
    EXPECT_EQ(dds->Images.Count(), 6);
    const std::vector<std::string> messages = warnings.Messages();
    ASSERT_EQ(messages.size(), 4u) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0],
              "Only DDS format is supported for ImageCubeMapTexture node, but URL is \"file://" + png + "\"");
    EXPECT_EQ(messages[1],
              "DDS image \"file://" + volume + "\" given for ImageCubeMapTexture doesn't describe a cube map texture");
    EXPECT_EQ(messages[2],
              "DDS image \"file://" + partial + "\" given for ImageCubeMapTexture doesn't contain all cube map sides");
    EXPECT_EQ(messages[3].rfind("Error when loading DDS file \"file://" + missing + "\": ", 0), 0u);

    TImageCubeMapTextureNode none;
    none.FdUrl->Items().Add(volume);
    EXPECT_EQ(none.LoadCubeMapFile(), nullptr);
}

TEST(X3DCubeMapTexturing, GeneratedCubeMapKeepsANonNegativeSizeAndAHandler)
{
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                            "Shape { appearance Appearance { texture DEF G GeneratedCubeMapTexture { size -64 } } }");
    auto* node = dynamic_cast<TGeneratedCubeMapTextureNode*>(
        root->TryFindNode(&TGeneratedCubeMapTextureNode::ClassInfo, "G", false));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->FdSize->Value(), 64);
    node->FdSize->SetValue(-256);
    EXPECT_EQ(node->FdSize->Value(), 256);
    TGeneratedCubeMapTextureNode fresh;
    EXPECT_EQ(fresh.FdSize->Value(), 128);

    IX3DGeneratedTextureNode& generated = *node;
    EXPECT_TRUE(generated.GeneratedTextureHandler().UpdateNeeded);
    EXPECT_EQ(generated.GeneratedTextureHandler().FdUpdate, node->FdUpdate);
}

TEST(X3DCubeMapTexturing, UpdateAsksForARedrawUnlessItIsExactlyNone)
{
    struct TCase {
        const char* Value;
        bool Redraw;
    };
    const TCase cases[] = {{"NONE", false}, {"ALWAYS", true}, {"NEXT_FRAME_ONLY", true}, {"none", true}};
    for (const TCase& c : cases) {
        TGeneratedCubeMapTextureNode node;
        node.FdUpdate->SetValue(c.Value);
        EXPECT_EQ(node.FdUpdate->ChangesToExecute(), c.Redraw ? TX3DChanges{chRedrawOnly} : TX3DChanges{}) << c.Value;
    }
}
