// GIF through giflib: the first image of the file on its logical screen.
// Screen pixels the image does not cover, and pixels of the transparent
// colour, are transparent.
#include "viewer/engine/base/image_delegated.h"

#include <gif_lib.h>

#include <vector>

namespace {

int GifRead(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* stream = static_cast<TStream*>(gif->UserData);
    try {
        std::int64_t n = stream->Read(buffer, count);
        return n > 0 ? static_cast<int>(n) : 0;
    } catch (...) {
        return 0;
    }
}

[[noreturn]] void RaiseGifError(int code)
{
    const char* text = GifErrorString(code);
    throw EImageLoadError(std::string("GIF error: ") + (text ? text : "unknown error"));
}

class TGifFile {
public:
    explicit TGifFile(TStream& stream)
    {
        int error = 0;
        m_gif = DGifOpen(&stream, &GifRead, &error);
        if (!m_gif)
            RaiseGifError(error);
    }
    ~TGifFile()
    {
        int error = 0;
        DGifCloseFile(m_gif, &error);
    }
    TGifFile(const TGifFile&) = delete;
    TGifFile& operator=(const TGifFile&) = delete;

    GifFileType* operator->() const { return m_gif; }
    GifFileType* Get() const { return m_gif; }
    void Check(int result) const
    {
        if (result != GIF_OK)
            RaiseGifError(m_gif->Error);
    }

private:
    GifFileType* m_gif = nullptr;
};

}  // namespace

void TFPReaderGif::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    TGifFile gif(stream);
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        gif.Check(DGifGetRecordType(gif.Get(), &record));
        if (record == TERMINATE_RECORD_TYPE)
            throw EImageLoadError("GIF error: the file holds no image");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* data = nullptr;
            gif.Check(DGifGetExtension(gif.Get(), &code, &data));
            if (code == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(data[0], data + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            while (data)
                gif.Check(DGifGetExtensionNext(gif.Get(), &data));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;

        gif.Check(DGifGetImageDesc(gif.Get()));
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map)
            throw EImageLoadError("GIF error: the image has no colour map");
        if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0)
            throw EImageLoadError("GIF error: wrong image size");
        std::uint32_t screenWidth =
            gif->SWidth > 0 ? std::uint32_t(gif->SWidth) : std::uint32_t(desc.Left + desc.Width);
        std::uint32_t screenHeight =
            gif->SHeight > 0 ? std::uint32_t(gif->SHeight) : std::uint32_t(desc.Top + desc.Height);
        image.SetSize(screenWidth, screenHeight, true);
        if (!image.Image()->IsNull())
            static_cast<TRGBAlphaImage&>(*image.Image()).Clear({{0, 0, 0, 0}});

        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        static const int InterlaceStart[] = {0, 4, 2, 1};
        static const int InterlaceStep[] = {8, 8, 4, 2};
        auto readRow = [&](int row) {
            gif.Check(DGifGetLine(gif.Get(), line.data(), desc.Width));
            const std::uint32_t y = std::uint32_t(desc.Top + row);
            if (y >= screenHeight)
                return;
            TVector4Byte* out = image.RGBARow(y);
            for (int x = 0; x < desc.Width; ++x) {
                const std::uint32_t sx = std::uint32_t(desc.Left + x);
                const int index = line[static_cast<std::size_t>(x)];
                if (index >= map->ColorCount)
                    throw EImageLoadError("GIF error: colour index outside the colour map");
                if (sx >= screenWidth || index == transparent)
                    continue;
                const GifColorType& c = map->Colors[index];
                out[sx] = {{c.Red, c.Green, c.Blue, 255}};
            }
        };
        if (desc.Interlace) {
            for (int pass = 0; pass < 4; ++pass)
                for (int row = InterlaceStart[pass]; row < desc.Height; row += InterlaceStep[pass])
                    readRow(row);
        } else {
            for (int row = 0; row < desc.Height; ++row)
                readRow(row);
        }
        return;
    }
}
