#include "viewer/engine/base/texture_cache.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TextureCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        Folder = PrivateTempFolder() + "cacheXXXXXX";
        ASSERT_NE(mkdtemp(Folder.data()), nullptr);
        Folder += "/";
    }
    // An RGB image, or with alphaCutOut an RGBA one whose pixels are opaque or clear.
    std::string WriteImage(const std::string& name, bool alphaCutOut = false)
    {
        if (alphaCutOut) {
            TRGBAlphaImage image(2, 2);
            image.Clear({10, 20, 30, 0});
            image.PixelPtr(0, 0)->Data[3] = 255;
            SaveImage(image, Folder + name);
        } else {
            TRGBImage image(2, 2);
            image.Clear({10, 20, 30, 255});
            SaveImage(image, Folder + name);
        }
        return Folder + name;
    }
    std::string Folder;
};

TEST_F(TextureCacheTest, SharedUntilTheLastRelease)
{
    const std::string url = WriteImage("a.png");
    TTexturesVideosCache cache;
    int emptyCalls = 0;
    cache.OnEmpty = [&emptyCalls] { ++emptyCalls; };

    TDDSImage* dds1 = reinterpret_cast<TDDSImage*>(1);
    TDDSImage* dds2 = nullptr;
    TAlphaChannel alpha1 = acAuto, alpha2 = acAuto;
    TEncodedImage* first = cache.TextureImage_IncReference(url, dds1, alpha1);
    TEncodedImage* second = cache.TextureImage_IncReference(url, dds2, alpha2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(dds1, nullptr);
    EXPECT_EQ(alpha1, acNone);
    EXPECT_EQ(alpha2, acNone);
    EXPECT_EQ(cache.CachedTexturesCount(), 1);

    cache.TextureImage_DecReference(first, dds1);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(cache.CachedTexturesCount(), 1);
    EXPECT_EQ(second->Width(), 2u);  // still alive
    EXPECT_EQ(emptyCalls, 0);
    EXPECT_FALSE(cache.Empty());

    cache.TextureImage_DecReference(second, dds2);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(cache.Empty());
    EXPECT_EQ(emptyCalls, 1);
}

TEST_F(TextureCacheTest, URLsAreComparedExactly)
{
    const std::string lower = WriteImage("a.png");
    const std::string upper = WriteImage("A.png");
    TTexturesVideosCache cache;
    TDDSImage* dds = nullptr;
    TAlphaChannel alpha;
    TEncodedImage* a = cache.TextureImage_IncReference(lower, dds, alpha);
    TEncodedImage* b = cache.TextureImage_IncReference(upper, dds, alpha);
    EXPECT_NE(a, b);
    EXPECT_EQ(cache.CachedTexturesCount(), 2);
    cache.TextureImage_DecReference(a, dds);
    cache.TextureImage_DecReference(b, dds);
}

TEST_F(TextureCacheTest, ReleasingAStrangerIsAnInternalErrorAndChangesNothing)
{
    const std::string url = WriteImage("a.png");
    TTexturesVideosCache cache;
    TDDSImage* dds = nullptr;
    TAlphaChannel alpha;
    TEncodedImage* image = cache.TextureImage_IncReference(url, dds, alpha);
    TRGBImage stranger(1, 1);
    TEncodedImage* strangerPointer = &stranger;
    try {
        cache.TextureImage_DecReference(strangerPointer, dds);
        FAIL();
    } catch (const EInternalError& e) {
        EXPECT_NE(
            e.Message().find("TTexturesVideosCache.TextureImage_DecReference: no reference found for texture image "),
            std::string::npos);
    }
    EXPECT_EQ(strangerPointer, &stranger);
    EXPECT_EQ(cache.CachedTexturesCount(), 1);
    cache.TextureImage_DecReference(image, dds);
    // Released once already: a second release is refused too.
    TEncodedImage* again = strangerPointer;
    EXPECT_THROW(cache.TextureImage_DecReference(again, dds), EInternalError);
}

TEST_F(TextureCacheTest, LoadFailuresCacheNothing)
{
    TTexturesVideosCache cache;
    TDDSImage* dds = nullptr;
    TAlphaChannel alpha;
    EXPECT_ANY_THROW(cache.TextureImage_IncReference(Folder + "missing.png", dds, alpha));
    EXPECT_ANY_THROW(cache.TextureImage_IncReference(Folder + "missing.dds", dds, alpha));
    EXPECT_TRUE(cache.Empty());
    TVideo* video = nullptr;
    EXPECT_ANY_THROW(video = cache.Video_IncReference(Folder + "none@counter(1).png", alpha));
    EXPECT_EQ(video, nullptr);
    EXPECT_TRUE(cache.Empty());
}

TEST_F(TextureCacheTest, DDSTextureSharesItsFirstImage)
{
    {
        TDDSImage dds;
        auto* image = new TRGBImage(4, 4);
        image->Clear({1, 2, 3, 255});
        dds.Images.Add(image);
        dds.Width = dds.Height = 4;
        TFileStream file(Folder + "t.dds", TFileMode::fmCreate);
        dds.SaveToStream(file);
    }
    TTexturesVideosCache cache;
    TDDSImage* dds = nullptr;
    TAlphaChannel alpha;
    TEncodedImage* image = cache.TextureImage_IncReference(Folder + "t.dds", dds, alpha);
    ASSERT_NE(dds, nullptr);
    EXPECT_EQ(image, dds->Images[0]);
    EXPECT_FALSE(dds->OwnsFirstImage);
    cache.TextureImage_DecReference(image, dds);  // frees both, each once
    EXPECT_EQ(dds, nullptr);
    EXPECT_TRUE(cache.Empty());
}

TEST_F(TextureCacheTest, AlphaDetectionIsLoggedOnlyForImagesWithAlpha)
{
    const std::string opaque = WriteImage("opaque.png");
    const std::string cutOut = WriteImage("cut.png", true);
    TMemoryStream logStream;
    SetLog(true, &logStream);
    TTexturesVideosCache cache;
    TDDSImage* dds = nullptr;
    TAlphaChannel alpha;
    TEncodedImage* a = cache.TextureImage_IncReference(opaque, dds, alpha);
    TEncodedImage* b = cache.TextureImage_IncReference(cutOut, dds, alpha);
    EXPECT_EQ(alpha, acSimpleYesNo);
    SetLog(false);
    const std::string log(reinterpret_cast<const char*>(logStream.Memory()),
                          static_cast<std::size_t>(logStream.Size()));
    EXPECT_EQ(log, "Alpha Detection: Texture image " + cutOut + " detected as simple yes/no alpha channel: TRUE\r\n");
    cache.TextureImage_DecReference(a, dds);
    cache.TextureImage_DecReference(b, dds);
}

TEST_F(TextureCacheTest, VideosAreSharedAndFreedWithTheLastReference)
{
    WriteImage("f0.png");
    WriteImage("f1.png");
    TTexturesVideosCache cache;
    int emptyCalls = 0;
    cache.OnEmpty = [&emptyCalls] { ++emptyCalls; };
    TAlphaChannel alpha;
    TVideo* v1 = cache.Video_IncReference(Folder + "f@counter(1).png", alpha);
    TVideo* v2 = cache.Video_IncReference(Folder + "f@counter(1).png", alpha);
    EXPECT_EQ(v1, v2);
    EXPECT_EQ(v1->Count(), 2);
    EXPECT_EQ(cache.CachedVideosCount(), 1);
    // A texture keeps the cache from being empty.
    TDDSImage* dds = nullptr;
    TEncodedImage* image = cache.TextureImage_IncReference(Folder + "f0.png", dds, alpha);
    cache.Video_DecReference(v1);
    cache.Video_DecReference(v2);
    EXPECT_EQ(v2, nullptr);
    EXPECT_EQ(cache.CachedVideosCount(), 0);
    EXPECT_EQ(emptyCalls, 0);
    cache.TextureImage_DecReference(image, dds);
    EXPECT_EQ(emptyCalls, 1);
    TVideo stranger;
    TVideo* strangerPointer = &stranger;
    EXPECT_THROW(cache.Video_DecReference(strangerPointer), EInternalError);
}

}  // namespace
