#include "viewer/engine/x3d/nodes/x3d_texturing3d_nodes.h"

#include "x3d_dds_test_files.h"
#include "x3d_scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace x3d_test;

namespace {

std::unique_ptr<TPixelTexture3DNode> PixelTexture(std::vector<std::int32_t> items)
{
    auto node = std::make_unique<TPixelTexture3DNode>();
    node->FdImage->Items().Clear();
    for (std::int32_t item : items)
        node->FdImage->Items().Add(item);
    return node;
}

}  // namespace

TEST(X3DTexturing3D, PixelTextureUnpacksItsItemsIntoAVolume)
{
    TWarningCapture warnings;
    auto gray = PixelTexture({1, 2, 2, 1, 0, 255, 0, 255});
    gray->SetTextureLoaded(true);
    auto* image = dynamic_cast<TGrayscaleImage*>(gray->TextureImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 2u);
    EXPECT_EQ(image->Height(), 2u);
    EXPECT_EQ(image->Depth(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(image->GrayscalePixels(), image->GrayscalePixels() + 4),
              (std::vector<std::uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(gray->AlphaChannelData(), acNone);

    auto rgba = PixelTexture({4, 1, 1, 1, -16777216});
    rgba->SetTextureLoaded(true);
    auto* pixel = dynamic_cast<TRGBAlphaImage*>(rgba->TextureImage());
    ASSERT_NE(pixel, nullptr);
    const TVector4Byte p = *pixel->PixelPtr(0, 0, 0);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 0}));
    EXPECT_NE(rgba->AlphaChannelData(), acNone);

    // Two components: intensity in bits 15-8, alpha in 7-0; x fastest, then y, then z.
    auto volume = PixelTexture({2, 1, 1, 2, 0x1020, 0x3040});
    volume->SetTextureLoaded(true);
    auto* ga = dynamic_cast<TGrayscaleAlphaImage*>(volume->TextureImage());
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ((*ga->PixelPtr(0, 0, 1))[0], 0x30);
    EXPECT_EQ((*ga->PixelPtr(0, 0, 1))[1], 0x40);
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(X3DTexturing3D, PixelTextureRefusesBadImagesWithAWarning)
{
    struct TCase {
        std::vector<std::int32_t> Items;
        std::string Warning;  // empty: none
    };
    const TCase cases[] = {
        {{0, 0, 0, 0}, ""},
        {{1, 2, 2}, "PixelTexture3D.image has too few items (must have at least 4)"},
        {{1, 2, 2, 1, 0, 255},
         "PixelTexture3D.image has too few items, must have at least 8 (= 4 + Width * Height * Depth = 4 + 2 * 2 * 1)"},
        {{1, -1, -1, 1, 0},
         "PixelTexture3D.image has too few items, must have at least 5 (= 4 + Width * Height * "
         "Depth = 4 + -1 * -1 * 1)"},
        {{1, 65536, 65536, 1, 0},
         "PixelTexture3D.image has too few items, must have at least 4294967300 (= 4 + Width * Height * Depth = 4 + "
         "65536 * 65536 * 1)"},
        {{1, 100000, 100000, 100000, 0},
         "PixelTexture3D.image has too few items, must have at least 1000000000000004 (= 4 + Width * Height * Depth "
         "= 4 + 100000 * 100000 * 100000)"},
        {{1, 2147483647, 2147483647, 2147483647}, ""},
        {{5, 1, 1, 1, 0}, "PixelTexture3D.image has invalid components count (must be between 0..4)"},
    };
    for (const TCase& c : cases) {
        TWarningCapture warnings;
        auto node = PixelTexture(c.Items);
        node->SetTextureLoaded(true);
        EXPECT_EQ(node->TextureImage(), nullptr) << c.Warning;
        EXPECT_TRUE(node->TextureLoaded());
        if (c.Warning.empty() && c.Items.size() == 4 && c.Items[0] == 0) {
            EXPECT_TRUE(warnings.Messages().empty());
        } else if (!c.Warning.empty()) {
            EXPECT_EQ(warnings.Messages(), std::vector<std::string>{c.Warning});
        } else {
            EXPECT_EQ(warnings.Messages().size(), 1u) << "huge sizes warn";
        }
    }
}

TEST(X3DTexturing3D, ComposedTextureStacksEqualSlicesAndRefusesOthers)
{
    auto root = ReadClassic("#X3D V3.2 utf8\nPROFILE Full\n"
                            "Shape { appearance Appearance { texture DEF Good ComposedTexture3D { texture [\n"
                            "  PixelTexture { image 2 1 1 0x10 0x20 } PixelTexture { image 2 1 1 0x30 0x40 } ] } } }\n"
                            "Shape { appearance Appearance { texture DEF Sizes ComposedTexture3D { texture [\n"
                            "  PixelTexture { image 2 1 1 0x10 0x20 } PixelTexture { image 1 1 1 0x30 } ] } } }\n"
                            "Shape { appearance Appearance { texture DEF Empty ComposedTexture3D { } } }\n");
    auto find = [&](const char* name) {
        return dynamic_cast<TComposedTexture3DNode*>(
            root->TryFindNode(&TComposedTexture3DNode::ClassInfo, name, false));
    };
    TWarningCapture warnings;
    TComposedTexture3DNode* good = find("Good");
    ASSERT_NE(good, nullptr);
    good->SetTextureLoaded(true);
    auto* volume = dynamic_cast<TGrayscaleImage*>(good->TextureImage());
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Depth(), 2u);
    EXPECT_EQ(*volume->PixelPtr(1, 0, 1), 0x40);
    EXPECT_TRUE(warnings.Messages().empty());

    find("Sizes")->SetTextureLoaded(true);
    EXPECT_EQ(find("Sizes")->TextureImage(), nullptr);
    find("Empty")->SetTextureLoaded(true);
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{"ComposedTexture3D slice 1 doesn't have matching size/type (1 x 1 of "
                                        "TGrayscaleImage), all slices must have the same size/type (first slice had "
                                        "2 x 1 of TGrayscaleImage)",
                                        "ComposedTexture3D has no textures"}));
    // Released and made again on request.
    good->SetTextureLoaded(false);
    EXPECT_EQ(good->TextureImage(), nullptr);
    good->SetTextureLoaded(true);
    EXPECT_NE(good->TextureImage(), nullptr);
}

TEST(X3DTexturing3D, ImageTextureTakesOnlyADdsVolume)
{
    TScratchFolder folder;
    const std::string plain = WriteDds(folder, "plain.dds", TDDSType::dtTexture);
    const std::string volume = WriteDds(folder, "volume.dds", TDDSType::dtVolume);
    const std::string png = std::string(MIRVALE_TEST_DATA_DIR) + "/images/rgba.png";
    TImageTexture3DNode node;
    for (const std::string& url : {png, plain, volume})
        node.FdUrl->Items().Add(url);
    TWarningCapture warnings;
    node.SetTextureLoaded(true);
    ASSERT_NE(node.TextureImage(), nullptr);
    ASSERT_NE(node.TextureComposite(), nullptr);
    EXPECT_EQ(node.TextureComposite()->DDSType, TDDSType::dtVolume);
    EXPECT_EQ(node.TextureImage()->Depth(), 2u);
    EXPECT_EQ(
        warnings.Messages(),
        (std::vector<std::string>{
            "Only DDS format is supported for ImageTexture3D node, but URL is \"file://" + png + "\"",
            "DDS image \"file://" + plain + "\" given for ImageTexture3D doesn't describe a volume (3d) texture"}));
    // The cache holds the volume while the node uses it.
    EXPECT_FALSE(X3DTexturesCache().Empty());
    node.SetTextureLoaded(false);
    EXPECT_EQ(node.TextureImage(), nullptr);
}

TEST(X3DTexturing3D, TransformTurnsCoordinatesAboutTheCentre)
{
    TTextureTransform3DNode node;
    node.FdCenter->SetValue({0.5f, 0.5f, 0.5f});
    node.FdRotation->SetValue({0, 0, 1, 1.5707963f});
    node.FdTranslation->SetValue({0, 0, 1});
    const TVector3Single p = MatrixMultPoint(node.TransformMatrix(), {1, 0.5f, 0.5f});
    EXPECT_NEAR(p[0], 0.5f, 1e-5f);
    EXPECT_NEAR(p[1], 1.0f, 1e-5f);
    EXPECT_NEAR(p[2], 1.5f, 1e-5f);
    // Scale applies before the turn, about the centre.
    node.FdScale->SetValue({2, 1, 1});
    const TVector3Single q = MatrixMultPoint(node.TransformMatrix(), {1, 0.5f, 0.5f});
    EXPECT_NEAR(q[1], 1.5f, 1e-5f);

    TTextureTransformMatrix3DNode matrix;
    EXPECT_TRUE(MatricesEqualEpsilon(matrix.TransformMatrix(), IdentityMatrix4Single, 0));
}
