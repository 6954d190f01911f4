#include "viewer/engine/base/texture_cache.h"

#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"

namespace {

void LogAlphaDetection(const std::string& what, TAlphaChannel kind)
{
    if (Log() && kind != acNone)
        WritelnLog("Alpha Detection",
                   what + " detected as simple yes/no alpha channel: " + (kind == acSimpleYesNo ? "TRUE" : "FALSE"));
}

}  // namespace

// ---------------------------------------------------------------------------
// TVideosCache

TVideo* TVideosCache::Video_IncReference(const std::string& url, TAlphaChannel& alphaChannel)
{
    for (const auto& entry : m_cachedVideos)
        if (entry->URL == url) {
            ++entry->References;
            alphaChannel = entry->AlphaChannel;
            return entry->Video;
        }

    auto video = std::make_unique<TVideo>();
    video->LoadFromFile(url);
    const TAlphaChannel kind = video->AlphaChannel(TextureAlphaTolerance, TextureWrongPixelsTolerance);
    m_cachedVideos.push_back(std::make_unique<TCachedVideo>(TCachedVideo{1, url, video.get(), kind}));
    LogAlphaDetection("Video " + url, kind);
    alphaChannel = kind;
    return video.release();
}

void TVideosCache::Video_DecReference(TVideo*& video)
{
    for (auto it = m_cachedVideos.begin(); it != m_cachedVideos.end(); ++it) {
        TCachedVideo& entry = **it;
        if (entry.Video != video)
            continue;
        video = nullptr;
        if (entry.References == 1) {
            delete entry.Video;
            m_cachedVideos.erase(it);
            NotifyIfEmpty();
        } else {
            --entry.References;
        }
        return;
    }
    throw EInternalError("TVideosCache.Video_DecReference: no reference found for video " + PointerToStr(video));
}

bool TVideosCache::Empty() const
{
    return m_cachedVideos.empty();
}

void TVideosCache::NotifyIfEmpty()
{
    if (OnEmpty && Empty())
        OnEmpty();
}

// ---------------------------------------------------------------------------
// TTexturesVideosCache

TEncodedImage* TTexturesVideosCache::TextureImage_IncReference(const std::string& url, TDDSImage*& dds,
                                                               TAlphaChannel& alphaChannel)
{
    for (const auto& entry : m_cachedTextures)
        if (entry->URL == url) {
            ++entry->References;
            dds = entry->DDS;
            alphaChannel = entry->AlphaChannel;
            return entry->Image;
        }

    std::unique_ptr<TDDSImage> loadedDDS;
    std::unique_ptr<TEncodedImage> image;
    if (TDDSImage::MatchesURL(url)) {
        loadedDDS = std::make_unique<TDDSImage>();
        loadedDDS->LoadFromFile(url);
        if (loadedDDS->Images.Count() == 0 || !loadedDDS->Images[0])
            throw EInvalidDDS("DDS image has no images");
        // From here the entry frees the first image, separately from the DDS.
        image.reset(loadedDDS->Images[0]);
        loadedDDS->OwnsFirstImage = false;
    } else {
        static const TImageClasses classes = {TRGBImage::Class(), TRGBAlphaImage::Class(), TGrayscaleImage::Class(),
                                              TGrayscaleAlphaImage::Class()};
        image = LoadImage(url, classes);
    }

    const TAlphaChannel kind = image->AlphaChannel(TextureAlphaTolerance, TextureWrongPixelsTolerance);
    m_cachedTextures.push_back(
        std::make_unique<TCachedTexture>(TCachedTexture{1, url, image.get(), loadedDDS.get(), kind}));
    LogAlphaDetection("Texture image " + URIDisplay(url), kind);
    dds = loadedDDS.release();
    alphaChannel = kind;
    return image.release();
}

void TTexturesVideosCache::TextureImage_DecReference(TEncodedImage*& image, TDDSImage*& dds)
{
    for (auto it = m_cachedTextures.begin(); it != m_cachedTextures.end(); ++it) {
        TCachedTexture& entry = **it;
        if (entry.Image != image)
            continue;
        image = nullptr;
        dds = nullptr;
        if (entry.References == 1) {
            delete entry.Image;
            delete entry.DDS;
            m_cachedTextures.erase(it);
            NotifyIfEmpty();
        } else {
            --entry.References;
        }
        return;
    }
    throw EInternalError("TTexturesVideosCache.TextureImage_DecReference: no reference found for texture image "
                         + PointerToStr(image));
}

bool TTexturesVideosCache::Empty() const
{
    return TVideosCache::Empty() && m_cachedTextures.empty();
}
