// PPM: "P6" (binary) or "P3" (ASCII), width, height and maximum value as
// decimal tokens, then the samples, rows top-down.
#include "viewer/engine/base/image_codecs.h"

#include "viewer/engine/base/image_io.h"
#include "viewer/engine/base/string_utils.h"

#include <vector>

namespace {

bool IsPpmWhiteSpace(int c)
{
    return c == 9 || c == 10 || c == 13 || c == 32;
}

// Reads the stream byte by byte, as the header is mixed with binary samples.
class TPpmTokenReader {
public:
    explicit TPpmTokenReader(TStream& stream) : m_stream(stream) { }

    std::uint8_t ReadByte()
    {
        std::uint8_t b;
        m_stream.ReadBuffer(&b, 1);
        return b;
    }

    // Skips white space and comments, then takes the token and the one white-space byte after it.
    std::string ReadToken()
    {
        std::uint8_t c = ReadByte();
        for (;;) {
            if (IsPpmWhiteSpace(c)) {
                c = ReadByte();
            } else if (c == '#') {
                do
                    c = ReadByte();
                while (c != 10 && c != 13);
            } else {
                break;
            }
        }
        std::string token;
        while (!IsPpmWhiteSpace(c)) {
            token += static_cast<char>(c);
            // A number longer than this cannot be a valid one; it stops a token that never ends.
            Check(token.size() <= 32, "number too long");
            c = ReadByte();
        }
        return token;
    }

    std::int32_t ReadNumber() { return StrToInt(ReadToken()); }

private:
    TStream& m_stream;
};

std::uint8_t Scaled(std::uint32_t value, std::uint32_t maximum)
{
    std::uint32_t v = static_cast<std::uint32_t>(std::uint64_t(value) * 255 / maximum);
    // Samples above the stated maximum would wrap round.
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

std::unique_ptr<TZidariImage> ReadPPM(TStream& stream)
{
    TPpmTokenReader reader(stream);
    std::uint8_t signature[2];
    stream.ReadBuffer(signature, 2);
    Check(signature[0] == 'P' && (signature[1] == '3' || signature[1] == '6'),
          Format("Not a PPM beginning : signature is %s%s (#%d #%d)",
                 {std::string(1, char(signature[0])), std::string(1, char(signature[1])), int(signature[0]),
                  int(signature[1])}));
    const bool binary = signature[1] == '6';
    Check(IsPpmWhiteSpace(reader.ReadByte()), "no whitespace after PPM signature");
    const std::int32_t width = reader.ReadNumber();
    const std::int32_t height = reader.ReadNumber();
    Check(width >= 0 && height >= 0, Format("image size %d x %d is negative", {width, height}));
    const std::uint32_t w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    const std::int32_t maximum = reader.ReadNumber();
    // Every sample is scaled by 255 / maximum.
    Check(maximum >= 1 && maximum <= 65535, Format("maximum value %d is outside 1..65535", {maximum}));
    const std::uint32_t bytesPerSample = maximum <= 255 ? 1 : 2;
    const std::uint64_t samples = std::uint64_t(w) * h * 3;
    // ASCII samples take at least one digit and one separator each.
    const std::uint64_t needed = binary ? samples * bytesPerSample : (samples ? 2 * samples - 1 : 0);
    Check(ImageDataFits(stream, needed, samples), Format("image of %d x %d does not fit in the file", {w, h}));

    auto image = std::make_unique<TRGBImage>(w, h, 1);
    const std::uint32_t max = static_cast<std::uint32_t>(maximum);
    std::vector<std::uint8_t> row(image->IsNull() ? 0
                                                  : static_cast<std::size_t>(3 * std::uint64_t(w) * bytesPerSample));
    for (std::uint32_t i = 0; i < (w ? h : 0); ++i) {
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(image->RowPtr(h - 1 - i));
        const std::size_t n = 3 * std::size_t(w);
        if (binary) {
            stream.ReadBuffer(row.data(), static_cast<std::int64_t>(row.size()));
            if (bytesPerSample == 1) {
                for (std::size_t k = 0; k < n; ++k)
                    out[k] = max == 255 ? row[k] : Scaled(row[k], max);
            } else {
                for (std::size_t k = 0; k < n; ++k)
                    out[k] = Scaled((std::uint32_t(row[2 * k]) << 8) | row[2 * k + 1], max);
            }
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                std::int32_t v = reader.ReadNumber();
                out[k] = Scaled(v < 0 ? 0 : static_cast<std::uint32_t>(v), max);
            }
        }
    }
    return image;
}

}  // namespace

std::unique_ptr<TZidariImage> LoadPPM(TStream& stream, const TImageClasses&)
{
    try {
        return ReadPPM(stream);
    } catch (const EReadError& e) {
        throw EInvalidPPM("Read error : " + e.Message());
    } catch (const ECheckFailed& e) {
        throw EInvalidPPM("Wrong PPM file : " + e.Message());
    } catch (const EConvertError& e) {
        throw EInvalidPPM("Convert error : " + e.Message());
    }
}

void SavePPM(const TZidariImage& image, TStream& stream, bool binary)
{
    if (image.ImageClass() != TRGBImage::Class())
        throw EImageSaveError(Format("Saving to PPM image class %s not possible", {image.ClassName()}));
    const std::uint32_t w = image.Width(), h = image.Height();
    WriteStr(stream, binary ? "P6" : "P3");
    WriteStr(stream, Format("\n%d %d\n%d\n", {w, h, 255}));
    for (std::uint32_t i = 0; i < (image.IsNull() ? 0 : h); ++i) {
        const std::uint8_t* row = image.RowPtr(h - 1 - i);
        if (binary) {
            stream.WriteBuffer(row, 3 * std::int64_t(w));
            continue;
        }
        std::string text;
        for (std::uint32_t x = 0; x < w; ++x) {
            text += Format("%d %d %d ", {int(row[3 * x]), int(row[3 * x + 1]), int(row[3 * x + 2])});
            if (x % 5 == 4)
                text += '\n';
        }
        WriteStr(stream, text);
    }
}
