#include "drawing/texture_colors.h"

#include "drawing/pic_repos.h"

bool AveragePictureColor(const CPlPicBuf& picture, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    const uint8_t* pixels = picture.Pixels();
    const int width = picture.Width();
    const int height = picture.Height();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    const int step = picture.BytesPerPixel();
    uint32_t sumBlue = 0;
    uint32_t sumGreen = 0;
    uint32_t sumRed = 0;
    uint32_t visited = 0;
    for (int y = 0; y < height; y += 4) {
        const uint8_t* pixel = pixels + static_cast<size_t>(y) * static_cast<size_t>(picture.RowLength());
        for (int x = 0; x < width; ++x, pixel += step) {
            sumBlue += pixel[0];
            sumGreen += pixel[1];
            sumRed += pixel[2];
            ++visited;
        }
    }
    red = static_cast<uint8_t>(sumRed / visited);
    green = static_cast<uint8_t>(sumGreen / visited);
    blue = static_cast<uint8_t>(sumBlue / visited);
    return true;
}

CPlTextureColorCache& CPlTextureColorCache::Instance()
{
    static CPlTextureColorCache* cache = new CPlTextureColorCache();
    return *cache;
}

bool CPlTextureColorCache::GetAverageColor(const CPlStringW& path, uint32_t& colour)
{
    colour = kPlTextureNoColor;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const int time = helper->GetFileTime(path);
    if (time == 0)
        return false;
    int64_t nanoseconds = 0;
    int64_t size = 0;
    if (!helper->GetFileStamp(path, nanoseconds, size))
        return false;

    SPlTextureColor* stale = nullptr;
    for (SPlTextureColor& entry : m_entries) {
        if (entry.file.Equals(path)) {
            if (entry.time == time && entry.nanoseconds == nanoseconds && entry.size == size) {
                colour = entry.colour;
                return true;
            }
            stale = &entry;
            break;
        }
    }

    CPlPicBuf* picture = LoadPicture(path.CStr(), false, false);
    if (picture == nullptr)
        return false;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    const bool averaged = AveragePictureColor(*picture, red, green, blue);
    picture->Release();
    if (!averaged)
        return false;
    helper->Hook8(red, green, blue);
    colour = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;

    if (stale == nullptr) {
        m_entries.push_back(SPlTextureColor());
        stale = &m_entries.back();
        stale->file = path;
    }
    stale->colour = colour;
    stale->time = time;
    stale->nanoseconds = nanoseconds;
    stale->size = size;
    return true;
}

bool GetTextureAverageColor(const CPlStringW& path, uint32_t& colour)
{
    return CPlTextureColorCache::Instance().GetAverageColor(path, colour);
}
