// Radiance RGBE: text header lines up to an empty line, the resolution
// line, then rows top-down of red, green, blue mantissas and a shared
// exponent, flat or run-length encoded per row.
#include "viewer/engine/base/image_codecs.h"

#include "viewer/engine/base/image_io.h"
#include "viewer/engine/base/string_utils.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A line of the text header or the resolution line. The header is text:
// a NUL byte ends the file's reading at once, so that a start followed by
// zeros is refused without the rest of the file taken as one line.
std::string ReadLine(TStream& stream)
{
    char stop = 0;
    std::string line = StreamReadUpto(stream, TSetOfChars{'\n', '\0'}, false, stop);
    if (stop == '\0')
        throw EInvalidRGBE("RGBE header holds a NUL byte");
    return line;
}

std::uint8_t ReadByte(TStream& stream)
{
    std::uint8_t b;
    stream.ReadBuffer(&b, 1);
    return b;
}

// Decodes one row of exactly width pixels into row (width × 4 bytes); a
// run that would pass the end of the row is an error.
void ReadRow(TStream& stream, std::uint8_t* row, std::uint32_t width)
{
    // A row of no pixels has no bytes, as the writer writes it.
    if (width == 0)
        return;
    std::uint8_t first[4];
    stream.ReadBuffer(first, 4);
    if (first[0] == 2 && first[1] == 2 && first[2] < 128) {
        for (int component = 0; component < 4; ++component) {
            std::uint32_t pos = 0;
            while (pos < width) {
                std::uint32_t c = ReadByte(stream);
                if (c == 0)
                    throw EInvalidRGBE("ByteMarker starting RLE run is = 0");
                const bool literal = c <= 128;
                const std::uint32_t count = literal ? c : c - 128;
                if (count > width - pos)
                    throw EInvalidRGBE(Format("RLE run of %d pixels passes the end of the row (%d pixels left)",
                                              {count, width - pos}));
                if (literal) {
                    for (std::uint32_t i = 0; i < count; ++i)
                        row[4 * (pos + i) + component] = ReadByte(stream);
                } else {
                    std::uint8_t v = ReadByte(stream);
                    for (std::uint32_t i = 0; i < count; ++i)
                        row[4 * (pos + i) + component] = v;
                }
                pos += count;
            }
        }
        return;
    }
    std::memcpy(row, first, 4);
    std::uint32_t pos = 1;
    int shift = 0;
    while (pos < width) {
        std::uint8_t p[4];
        stream.ReadBuffer(p, 4);
        if (p[0] == 1 && p[1] == 1 && p[2] == 1) {
            const std::uint64_t count = shift >= 32 ? (p[3] ? UINT64_MAX : 0) : std::uint64_t(p[3]) << shift;
            if (count > width - pos)
                throw EInvalidRGBE(Format("Repeated pixels pass the end of the row (%d pixels left)", {width - pos}));
            for (std::uint64_t i = 0; i < count; ++i, ++pos)
                std::memcpy(row + 4 * pos, row + 4 * (pos - 1), 4);
            shift += 8;
        } else {
            std::memcpy(row + 4 * pos, p, 4);
            ++pos;
            shift = 0;
        }
    }
}

}  // namespace

TVector3Single RGBEToFloat(const TVector4Byte& rgbe)
{
    if (rgbe[3] == 0)
        return {{0, 0, 0}};
    const float f = std::ldexp(1.0f, int(rgbe[3]) - 128 - 8);
    return {{rgbe[0] * f, rgbe[1] * f, rgbe[2] * f}};
}

TVector4Byte FloatToRGBE(const TVector3Single& color)
{
    const float v = std::fmax(std::fmax(color[0], color[1]), color[2]);
    if (!(v >= 1e-7f))
        return {{0, 0, 0, 0}};
    int e;
    const float m = std::frexp(v, &e);
    if (e < -128)
        return {{0, 0, 0, 0}};
    if (e > 127)
        return {{255, 255, 255, 255}};
    const float factor = m * 256 / v;
    return {{RoundClampByte(color[0] * factor), RoundClampByte(color[1] * factor), RoundClampByte(color[2] * factor),
             static_cast<std::uint8_t>(e + 128)}};
}

std::unique_ptr<TZidariImage> LoadRGBE(TStream& stream, const TImageClasses& allowed)
{
    for (;;) {
        std::string line = ReadLine(stream);
        if (line.empty())
            break;
        Check(line != "FORMAT=32-bit_rle_xyze",
              "TODO: reading XYZE images not implemented yet. Convert the image to RGBE first (for example with "
              "the Radiance \"ra_xyze -r\" tool) and load it again.");
    }
    std::int32_t height = 0, width = 0;
    DeFormat(ReadLine(stream), "-Y %d +X %d", {&height, &width}, true, true);
    if (width < 0 || height < 0)
        throw EInvalidRGBE(Format("RGBE image size %d x %d is negative", {width, height}));
    const std::uint32_t w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);

    const bool asFloat = ImageClassAllowed(TRGBFloatImage::Class(), allowed);
    if (!asFloat && !ImageClassAllowed(TRGBImage::Class(), allowed))
        throw EUnableToLoadImage("Cannot load RGBE file to " + AllowedClassesText(allowed));
    // Every row takes at least its first 4 bytes.
    if (!ImageDataFits(stream, std::uint64_t(h) * (w ? 4 : 0), std::uint64_t(w) * h * (asFloat ? 12 : 3)))
        throw EInvalidRGBE(Format("RGBE image of %d x %d does not fit in the file", {w, h}));

    std::unique_ptr<TZidariImage> image;
    if (asFloat)
        image = std::make_unique<TRGBFloatImage>(w, h, 1);
    else
        image = std::make_unique<TRGBImage>(w, h, 1);
    // Every byte of the row is written by the decoder before it is read.
    std::unique_ptr<std::uint8_t[]> row(image->IsNull() ? nullptr : new std::uint8_t[4 * std::size_t(w)]);
    for (std::uint32_t i = 0; i < (w ? h : 0); ++i) {
        ReadRow(stream, row.get(), w);
        const std::uint32_t y = h - 1 - i;
        for (std::uint32_t x = 0; x < w; ++x) {
            TVector3Single c = RGBEToFloat({{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]}});
            if (asFloat) {
                *static_cast<TRGBFloatImage&>(*image).PixelPtr(x, y) = c;
            } else {
                *static_cast<TRGBImage&>(*image).PixelPtr(x, y) = {
                    {FloatToByteChannel(c[0]), FloatToByteChannel(c[1]), FloatToByteChannel(c[2])}};
            }
        }
    }
    return image;
}

void SaveRGBE(const TZidariImage& image, TStream& stream)
{
    const bool isFloat = image.ImageClass() == TRGBFloatImage::Class();
    if (!isFloat && image.ImageClass() != TRGBImage::Class())
        throw EImageSaveError(Format("Saving to RGBE image class %s not possible", {image.ClassName()}));
    const std::uint32_t w = image.Width(), h = image.Height();
    WriteStr(stream, "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\nSOFTWARE=" + ApplicationName() + "\n\n");
    WriteStr(stream, Format("-Y %d +X %d\n", {h, w}));
    std::vector<std::uint8_t> row(image.IsNull() ? 0 : 4 * std::size_t(w));
    for (std::uint32_t i = 0; i < (image.IsNull() ? 0 : h); ++i) {
        const std::uint32_t y = h - 1 - i;
        for (std::uint32_t x = 0; x < w; ++x) {
            TVector3Single c;
            if (isFloat) {
                c = *static_cast<const TRGBFloatImage&>(image).PixelPtr(x, y);
            } else {
                const TVector3Byte& b = *static_cast<const TRGBImage&>(image).PixelPtr(x, y);
                c = {{b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f}};
            }
            TVector4Byte e = FloatToRGBE(c);
            std::memcpy(&row[4 * x], e.Data, 4);
        }
        if (w)
            stream.WriteBuffer(row.data(), static_cast<std::int64_t>(row.size()));
    }
}
