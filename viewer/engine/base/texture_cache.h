// Caches of loaded texture images and videos: each URL is loaded once and
// the same object handed to every user, counting references, and freed
// when the last user releases it. The alpha-channel kind found for each
// entry is remembered with it, because finding it scans every pixel. The
// scene's node cache derives from TTexturesVideosCache.
#pragma once

#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/videos.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Tolerances of the alpha detection of texture images and videos: what a
// texture's own image finds must match what the cache finds for a file.
inline constexpr std::uint8_t TextureAlphaTolerance = 5;
inline constexpr float TextureWrongPixelsTolerance = 0.01f;

class TVideosCache {
public:
    TVideosCache() = default;
    // Frees the entries still listed, but not the videos they hold: those
    // belong to whoever still references them.
    virtual ~TVideosCache() = default;
    TVideosCache(const TVideosCache&) = delete;
    TVideosCache& operator=(const TVideosCache&) = delete;

    // The loaded video of the URL (exact, case-sensitive text), loaded on the
    // first request; the load's exception passes on and nothing is cached then.
    TVideo* Video_IncReference(const std::string& url, TAlphaChannel& alphaChannel);
    // Releases a video handed out by this cache and sets the variable to null;
    // EInternalError for any other object.
    void Video_DecReference(TVideo*& video);

    // Nothing cached.
    virtual bool Empty() const;
    std::int32_t CachedVideosCount() const { return static_cast<std::int32_t>(m_cachedVideos.size()); }

    // Called when a release leaves the cache empty.
    std::function<void()> OnEmpty;

protected:
    void NotifyIfEmpty();

private:
    struct TCachedVideo {
        std::int32_t References;
        std::string URL;
        TVideo* Video;
        TAlphaChannel AlphaChannel;
    };
    std::vector<std::unique_ptr<TCachedVideo>> m_cachedVideos;
};

class TTexturesVideosCache : public TVideosCache {
public:
    TTexturesVideosCache() = default;
    // As the base: the images and DDS objects still referenced stay with their holders.
    ~TTexturesVideosCache() override = default;

    // The image of the URL: a DDS file's first image (dds is set then, and
    // shares the image), else an image of the four plain classes.
    TEncodedImage* TextureImage_IncReference(const std::string& url, TDDSImage*& dds, TAlphaChannel& alphaChannel);
    // Releases an image handed out by this cache; both variables become null.
    void TextureImage_DecReference(TEncodedImage*& image, TDDSImage*& dds);

    bool Empty() const override;
    std::int32_t CachedTexturesCount() const { return static_cast<std::int32_t>(m_cachedTextures.size()); }

private:
    struct TCachedTexture {
        std::int32_t References;
        std::string URL;
        TEncodedImage* Image;
        TDDSImage* DDS;
        TAlphaChannel AlphaChannel;
    };
    std::vector<std::unique_ptr<TCachedTexture>> m_cachedTextures;
};
