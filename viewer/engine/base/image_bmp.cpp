// Windows BMP: the 14-byte file header, the information header (40 bytes, or
// 108 or 124 with colour masks and colour space), an optional palette and
// rows padded to 4 bytes.
#include "viewer/engine/base/image_codecs.h"

#include "viewer/engine/base/image_io.h"
#include "viewer/engine/base/logging.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t HeadersSize = 14 + InfoHeaderSize;

struct TBmpPaletteEntry {
    std::uint8_t Red, Green, Blue;
};

std::unique_ptr<TZidariImage> ReadBMP(TStream& stream, const TImageClasses& allowed)
{
    std::uint8_t header[HeadersSize];
    stream.ReadBuffer(header, sizeof header);
    Check(header[0] == 'B' && header[1] == 'M', "not a bitmap file (first two bytes <> BM)");
    const std::uint32_t dataOffset = GetLE32(header + 10);
    const std::uint32_t headerSize = GetLE32(header + 14);
    if (headerSize != InfoHeaderSize)
        OnWarning(wtMajor, "BMP",
                  Format("Wrong size of a bitmap header --- should be %d, is %d", {InfoHeaderSize, headerSize}));
    const std::int32_t width = static_cast<std::int32_t>(GetLE32(header + 18));
    const std::int32_t storedHeight = static_cast<std::int32_t>(GetLE32(header + 22));
    const std::uint16_t bitCount = GetLE16(header + 28);
    const std::uint32_t compression = GetLE32(header + 30);
    const std::uint32_t colorsUsed = GetLE32(header + 46);

    Check(width >= 0, Format("width %d is negative", {width}));
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(storedHeight < 0 ? -std::int64_t(storedHeight) : storedHeight);

    std::uint64_t rowSize;
    switch (bitCount) {
    case 1: rowSize = (std::uint64_t(w) + 7) / 8; break;
    case 4: rowSize = (std::uint64_t(w) + 1) / 2; break;
    case 8: rowSize = w; break;
    case 16: rowSize = 2 * std::uint64_t(w); break;
    case 24: rowSize = 3 * std::uint64_t(w); break;
    case 32: rowSize = 4 * std::uint64_t(w); break;
    default: throw EInvalidBMP("Wrong bitmap : biBitCount doesn't match any allowed value");
    }
    if (compression != 0)
        throw EInvalidBMP("TODO: RLE compressed and bitfields bitmaps not implemented yet");

    // The palette holds the stated number of entries; more than the bit
    // count can index are never used, so they are skipped with the rest of
    // the gap before the pixel data.
    std::vector<TBmpPaletteEntry> palette;
    if (bitCount <= 8) {
        // Larger headers (108 and 124 bytes) keep their colour masks where the
        // palette of the 40-byte one starts: it follows the header as stored.
        if (headerSize > InfoHeaderSize)
            stream.SetPosition(std::int64_t(14) + headerSize);
        std::uint32_t length = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        if (length > (1u << bitCount))
            length = 1u << bitCount;
        std::uint8_t entries[256 * 4];
        stream.ReadBuffer(entries, std::int64_t(length) * 4);
        palette.resize(length);
        for (std::uint32_t i = 0; i < length; ++i)
            palette[i] = {entries[4 * i + 2], entries[4 * i + 1], entries[4 * i]};
    }
    stream.SetPosition(dataOffset);

    const std::uint64_t paddedRow = (rowSize + 3) / 4 * 4;
    const std::size_t pixelSize = bitCount == 32 ? 4 : 3;
    // The last row may lack its padding.
    const std::uint64_t needed = h == 0 ? 0 : paddedRow * (h - 1) + rowSize;
    Check(ImageDataFits(stream, needed, std::uint64_t(w) * h * pixelSize),
          Format("image of %d x %d does not fit in the file", {w, h}));

    std::unique_ptr<TZidariImage> image;
    if (bitCount == 32) {
        if (!ImageClassAllowed(TRGBAlphaImage::Class(), allowed) && !ImageClassAllowed(TRGBImage::Class(), allowed))
            throw EUnableToLoadImage("Cannot load BMP file (with alpha channel) to " + AllowedClassesText(allowed));
        image = std::make_unique<TRGBAlphaImage>(w, h, 1);
    } else {
        if (!ImageClassAllowed(TRGBImage::Class(), allowed) && !ImageClassAllowed(TRGBAlphaImage::Class(), allowed))
            throw EUnableToLoadImage("Cannot load BMP file (without alpha channel) to " + AllowedClassesText(allowed));
        image = std::make_unique<TRGBImage>(w, h, 1);
    }

    auto color = [&palette](std::uint32_t index) -> const TBmpPaletteEntry& {
        Check(index < palette.size(),
              Format("palette index %d is outside the palette of %d colours", {index, std::uint32_t(palette.size())}));
        return palette[index];
    };
    std::vector<std::uint8_t> row(image->IsNull() ? 0 : static_cast<std::size_t>(rowSize));
    // An image without pixels has no rows worth walking through.
    for (std::uint32_t r = 0; r < (w ? h : 0); ++r) {
        if (rowSize)
            stream.ReadBuffer(row.data(), static_cast<std::int64_t>(rowSize));
        if (paddedRow != rowSize && r + 1 < h)
            stream.Seek(static_cast<std::int64_t>(paddedRow - rowSize), TSeekOrigin::soCurrent);
        const std::uint32_t target = storedHeight > 0 ? r : h - 1 - r;
        std::uint8_t* out = image->RowPtr(target);
        const std::uint8_t* in = row.data();
        for (std::uint32_t x = 0; x < w; ++x) {
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                std::uint32_t index = bitCount == 8 ? in[x]
                    : bitCount == 4                 ? ((x % 2 == 0) ? in[x / 2] >> 4 : in[x / 2] & 0x0F)
                                                    : (in[x / 8] >> (7 - x % 8)) & 1;
                const TBmpPaletteEntry& c = color(index);
                out[3 * x] = c.Red;
                out[3 * x + 1] = c.Green;
                out[3 * x + 2] = c.Blue;
                break;
            }
            case 16: {
                std::uint16_t v = GetLE16(in + 2 * x);
                out[3 * x] = static_cast<std::uint8_t>(((v >> 10) & 31) * 255 / 31);
                out[3 * x + 1] = static_cast<std::uint8_t>(((v >> 5) & 31) * 255 / 31);
                out[3 * x + 2] = static_cast<std::uint8_t>((v & 31) * 255 / 31);
                break;
            }
            case 24:
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
                break;
            case 32:
                out[4 * x] = in[4 * x + 2];
                out[4 * x + 1] = in[4 * x + 1];
                out[4 * x + 2] = in[4 * x];
                out[4 * x + 3] = in[4 * x + 3];
                break;
            }
        }
    }

    if (image->ImageClass() == TRGBAlphaImage::Class() && !ImageClassAllowed(TRGBAlphaImage::Class(), allowed))
        image = static_cast<const TRGBAlphaImage&>(*image).ToRGBImage();
    else if (image->ImageClass() == TRGBImage::Class() && !ImageClassAllowed(TRGBImage::Class(), allowed))
        ImageAlphaConstTo1st(image, 255);
    return image;
}

}  // namespace

std::unique_ptr<TZidariImage> LoadBMP(TStream& stream, const TImageClasses& allowed)
{
    try {
        return ReadBMP(stream, allowed);
    } catch (const EReadError& e) {
        throw EInvalidBMP("Read error: " + e.Message());
    } catch (const ECheckFailed& e) {
        throw EInvalidBMP("Wrong bitmap: " + e.Message());
    }
}

void SaveBMP(const TZidariImage& image, TStream& stream)
{
    if (image.ImageClass() != TRGBImage::Class())
        throw EImageSaveError(Format("Saving to BMP image class %s not possible", {image.ClassName()}));
    const std::uint64_t rowBytes = 3 * std::uint64_t(image.Width());
    const std::uint64_t padding = rowBytes % 4 ? 4 - rowBytes % 4 : 0;
    const std::uint64_t rowSize = rowBytes + padding;
    std::uint8_t header[HeadersSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    PutLE32(header + 2, static_cast<std::uint32_t>(rowSize * image.Height() + HeadersSize));
    PutLE32(header + 10, HeadersSize);
    PutLE32(header + 14, InfoHeaderSize);
    PutLE32(header + 18, image.Width());
    PutLE32(header + 22, image.Height());
    PutLE16(header + 26, 1);
    PutLE16(header + 28, 24);
    PutLE32(header + 38, 3779);
    PutLE32(header + 42, 3779);
    stream.WriteBuffer(header, sizeof header);

    std::vector<std::uint8_t> row(image.IsNull() ? 0 : static_cast<std::size_t>(rowSize), 0);
    for (std::uint32_t y = 0; y < (image.IsNull() ? 0 : image.Height()); ++y) {
        const std::uint8_t* in = image.RowPtr(y);
        for (std::uint32_t x = 0; x < image.Width(); ++x) {
            row[3 * x] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x];
        }
        stream.WriteBuffer(row.data(), static_cast<std::int64_t>(rowSize));
    }
}
