// Small readers of our own for formats no Debian library covers in a way
// we can use: TarGA, XPM, PSD (the merged image), PCX and PNM. Each checks
// every size against the bytes present before it allocates; TarGA, PSD and
// PNM read the stream only as far as they parse it, PCX too after the
// palette that ends the file, XPM (text) up to its first NUL byte.
#include "viewer/engine/base/image_delegated.h"
#include "viewer/engine/base/image_io.h"

#include "viewer/engine/base/string_utils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The rest of a text format, which ends before its first NUL byte, so that
// a start followed by zeros costs no more than the start.
std::vector<std::uint8_t> ReadText(TStream& stream)
{
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    for (;;) {
        const std::int64_t n = stream.Read(buffer, sizeof buffer);
        if (n <= 0)
            return data;
        const std::uint8_t* begin = buffer;
        const std::uint8_t* end = begin + n;
        const std::uint8_t* nul = std::find(begin, end, std::uint8_t(0));
        data.insert(data.end(), begin, nul);
        if (nul != end)
            return data;
    }
}

// Bounds-checked reading of a byte block; running past the end is the
// format's "unexpected end of data" error. Over a stream that tells its
// size the bytes are read only as far as the reader takes them, so that a
// header whose sizes do not fit is refused, and a small image drawn,
// without the rest of a large file being read.
class TByteReader {
public:
    TByteReader(std::vector<std::uint8_t> data, const char* format)
        : m_data(std::move(data)),
          m_bytes(std::string_view(reinterpret_cast<const char*>(m_data.data()), m_data.size())), m_format(format)
    {
    }
    TByteReader(TStream& stream, const char* format) : m_bytes(stream), m_format(format) { }

    std::size_t Position() const { return m_position; }
    std::size_t Left() const { return std::size_t(m_bytes.Size()) - m_position; }
    void SetPosition(std::size_t position)
    {
        if (position > std::size_t(m_bytes.Size()))
            Fail("unexpected end of data");
        m_position = position;
    }
    void Skip(std::uint64_t count)
    {
        if (count > Left())
            Fail("unexpected end of data");
        m_position += static_cast<std::size_t>(count);
    }
    // Valid until the next Take.
    const std::uint8_t* Take(std::uint64_t count)
    {
        if (count > Left())
            Fail("unexpected end of data");
        const std::uint8_t* p = m_bytes.Upto(std::int64_t(m_position + count)) + m_position;
        m_position += static_cast<std::size_t>(count);
        return p;
    }
    std::uint8_t U8() { return *Take(1); }
    std::uint16_t LE16()
    {
        const std::uint8_t* p = Take(2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint16_t BE16()
    {
        const std::uint8_t* p = Take(2);
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }
    std::uint32_t BE32()
    {
        const std::uint8_t* p = Take(4);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw EInvalidImageFormat(std::string(m_format) + ": " + message);
    }

private:
    std::vector<std::uint8_t> m_data;  // a block given whole
    TOnDemandBytes m_bytes;
    const char* m_format;
    std::size_t m_position = 0;
};

std::uint8_t Scale5(unsigned v)
{
    return static_cast<std::uint8_t>(v * 255 / 31);
}

// ---------------------------------------------------------------------------
// TarGA

struct TTgaPixelDecoder {
    unsigned Depth;  // bits per stored pixel
    unsigned Type;  // 1 colour-mapped, 2 true colour, 3 grayscale
    bool UseAlpha;
    std::vector<TVector4Byte> ColorMap;
    unsigned ColorMapFirst = 0;
    const TByteReader* Reader = nullptr;

    static TVector4Byte TrueColor(const std::uint8_t* p, unsigned depth, bool useAlpha)
    {
        switch (depth) {
        case 15:
        case 16: {
            unsigned v = p[0] | (p[1] << 8);
            std::uint8_t a = (depth == 16 && useAlpha) ? ((v & 0x8000) ? 255 : 0) : 255;
            return {{Scale5((v >> 10) & 31), Scale5((v >> 5) & 31), Scale5(v & 31), a}};
        }
        case 24: return {{p[2], p[1], p[0], 255}};
        default: return {{p[2], p[1], p[0], useAlpha ? p[3] : std::uint8_t(255)}};
        }
    }

    TVector4Byte Decode(const std::uint8_t* p) const
    {
        if (Type == 3) {
            std::uint8_t a = (Depth == 16 && UseAlpha) ? p[1] : 255;
            return {{p[0], p[0], p[0], a}};
        }
        if (Type == 1) {
            unsigned index = Depth == 8 ? p[0] : unsigned(p[0] | (p[1] << 8));
            if (index < ColorMapFirst || index - ColorMapFirst >= ColorMap.size())
                Reader->Fail("colour index outside the colour map");
            return ColorMap[index - ColorMapFirst];
        }
        return TrueColor(p, Depth, UseAlpha);
    }
};

void ReadTarga(TStream& stream, TFPMemoryImage& image)
{
    TByteReader r(stream, "TGA");
    const unsigned idLength = r.U8();
    const unsigned colorMapType = r.U8();
    const unsigned imageType = r.U8();
    const unsigned mapFirst = r.LE16();
    const unsigned mapLength = r.LE16();
    const unsigned mapEntrySize = r.U8();
    r.Skip(4);  // origin
    const std::uint32_t w = r.LE16();
    const std::uint32_t h = r.LE16();
    const unsigned depth = r.U8();
    const unsigned descriptor = r.U8();
    const unsigned alphaBits = descriptor & 0x0F;
    const bool rightToLeft = descriptor & 0x10;
    const bool topToBottom = descriptor & 0x20;

    const unsigned type = imageType & 7;
    const bool rle = imageType & 8;
    if ((type != 1 && type != 2 && type != 3) || imageType > 11)
        r.Fail(Format("image type %d not supported", {imageType}));
    TTgaPixelDecoder decoder{depth, type, alphaBits > 0, {}, mapFirst, &r};
    bool withAlpha = false;
    if (type == 1) {
        if (depth != 8 && depth != 16)
            r.Fail(Format("colour-mapped pixels of %d bits not supported", {depth}));
        if (colorMapType != 1)
            r.Fail("colour-mapped image without a colour map");
    } else if (type == 2) {
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
            r.Fail(Format("true-colour pixels of %d bits not supported", {depth}));
        withAlpha = alphaBits > 0 && (depth == 32 || depth == 16);
    } else {
        if (depth != 8 && depth != 16)
            r.Fail(Format("grayscale pixels of %d bits not supported", {depth}));
        withAlpha = alphaBits > 0 && depth == 16;
    }
    r.Skip(idLength);
    if (colorMapType == 1) {
        if (mapEntrySize != 15 && mapEntrySize != 16 && mapEntrySize != 24 && mapEntrySize != 32)
            r.Fail(Format("colour map entries of %d bits not supported", {mapEntrySize}));
        const unsigned entryBytes = (mapEntrySize + 7) / 8;
        decoder.ColorMap.resize(mapLength);
        for (unsigned i = 0; i < mapLength; ++i) {
            decoder.ColorMap[i] = TTgaPixelDecoder::TrueColor(r.Take(entryBytes), mapEntrySize, alphaBits > 0);
            withAlpha = withAlpha || (type == 1 && decoder.ColorMap[i][3] < 255);
        }
    }

    const unsigned pixelBytes = (depth + 7) / 8;
    const std::uint64_t pixels = std::uint64_t(w) * h;
    // A run-length packet holds at most 128 pixels in 1 + pixelBytes bytes.
    if (rle ? pixels > (std::uint64_t(r.Left()) / (1 + pixelBytes) + 1) * 128 : pixels * pixelBytes > r.Left())
        r.Fail(Format("image of %d x %d does not fit in the file", {w, h}));
    image.SetSize(w, h, withAlpha);

    std::uint64_t done = 0;
    auto put = [&](const std::uint8_t* p) {
        const std::uint32_t fileRow = static_cast<std::uint32_t>(done / (w ? w : 1));
        const std::uint32_t fileColumn = static_cast<std::uint32_t>(done % (w ? w : 1));
        const std::uint32_t y = topToBottom ? fileRow : h - 1 - fileRow;
        const std::uint32_t x = rightToLeft ? w - 1 - fileColumn : fileColumn;
        image.SetPixel(x, y, decoder.Decode(p));
        ++done;
    };
    while (done < pixels) {
        if (!rle) {
            put(r.Take(pixelBytes));
            continue;
        }
        const unsigned packet = r.U8();
        const std::uint64_t count = std::min<std::uint64_t>((packet & 0x7F) + 1, pixels - done);
        if (packet & 0x80) {
            const std::uint8_t* p = r.Take(pixelBytes);
            for (std::uint64_t i = 0; i < count; ++i)
                put(p);
        } else {
            for (std::uint64_t i = 0; i < count; ++i)
                put(r.Take(pixelBytes));
        }
    }
}

// ---------------------------------------------------------------------------
// PCX

void ReadPcx(TStream& stream, TFPMemoryImage& image)
{
    // The palette of 8-bit images ends the file: its 769 bytes are read
    // first, and the image itself only as far as it goes.
    std::vector<std::uint8_t> tail;
    const std::int64_t start = stream.Position(), left = StreamBytesLeft(stream);
    if (left >= 128 + 769) {
        tail.resize(769);
        stream.SetPosition(start + left - 769);
        stream.ReadBuffer(tail.data(), 769);
        stream.SetPosition(start);
    }
    TByteReader r(stream, "PCX");
    const std::uint8_t* header = r.Take(128);
    if (header[0] != 0x0A)
        r.Fail("not a PCX file");
    const bool encoded = header[2] == 1;
    const unsigned bits = header[3];
    const int xMin = header[4] | (header[5] << 8), yMin = header[6] | (header[7] << 8);
    const int xMax = header[8] | (header[9] << 8), yMax = header[10] | (header[11] << 8);
    const unsigned planes = header[65];
    const unsigned bytesPerLine = header[66] | (header[67] << 8);
    if (xMax < xMin || yMax < yMin)
        r.Fail("wrong image size");
    const std::uint32_t w = std::uint32_t(xMax - xMin + 1), h = std::uint32_t(yMax - yMin + 1);
    const bool supported = (bits == 1 && (planes == 1 || planes == 3 || planes == 4))
        || ((bits == 2 || bits == 4) && planes == 1) || (bits == 8 && planes >= 1 && planes <= 4);
    if (!supported)
        r.Fail(Format("%d planes of %d bits not supported", {planes, bits}));
    if (std::uint64_t(bytesPerLine) * 8 < std::uint64_t(w) * bits)
        r.Fail("bytes per line too few for the width");

    const std::uint64_t lineBytes = std::uint64_t(bytesPerLine) * planes;
    const std::uint64_t total = lineBytes * h;
    // A run packet gives at most 63 bytes from 2.
    if (encoded ? total > (std::uint64_t(r.Left()) / 2 + 1) * 63 : total > r.Left())
        r.Fail(Format("image of %d x %d does not fit in the file", {w, h}));
    image.SetSize(w, h, bits == 8 && planes == 4);

    // The 256-colour palette of 8-bit images is appended at the end after the byte 12.
    std::array<TVector3Byte, 256> palette;
    for (unsigned i = 0; i < 16; ++i)
        palette[i] = {{header[16 + 3 * i], header[17 + 3 * i], header[18 + 3 * i]}};
    if (bits == 8 && planes == 1) {
        if (!tail.empty() && tail[0] == 12) {
            const std::uint8_t* p = tail.data() + 1;
            for (unsigned i = 0; i < 256; ++i)
                palette[i] = {{p[3 * i], p[3 * i + 1], p[3 * i + 2]}};
        } else {
            for (unsigned i = 0; i < 256; ++i)
                palette[i] = {{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)}};
        }
    } else if (bits == 1 && planes == 1) {
        palette[0] = {{0, 0, 0}};
        palette[1] = {{255, 255, 255}};
    }

    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    unsigned runLeft = 0;
    std::uint8_t runValue = 0;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!encoded) {
                line[i] = r.U8();
                continue;
            }
            if (runLeft == 0) {
                std::uint8_t b = r.U8();
                if ((b & 0xC0) == 0xC0) {
                    runLeft = b & 0x3F;
                    runValue = r.U8();
                } else {
                    runLeft = 1;
                    runValue = b;
                }
                if (runLeft == 0) {
                    --i;  // an empty run gives no byte
                    continue;
                }
            }
            line[i] = runValue;
            --runLeft;
        }
        for (std::uint32_t x = 0; x < w; ++x) {
            if (bits == 8 && planes >= 3) {
                const std::uint8_t a = planes == 4 ? line[3 * bytesPerLine + x] : 255;
                image.SetPixel(x, y, {{line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x], a}});
                continue;
            }
            unsigned index = 0;
            if (bits == 8) {
                index = line[x];
            } else if (bits == 1) {
                for (unsigned p = 0; p < planes; ++p)
                    index |= ((line[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
            } else {
                const unsigned perByte = 8 / bits;
                index = (line[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1u << bits) - 1);
            }
            const TVector3Byte& c = palette[index];
            image.SetPixel(x, y, {{c[0], c[1], c[2], 255}});
        }
    }
}

// ---------------------------------------------------------------------------
// PSD (the merged image after the layers)

void UnpackBits(TByteReader& r, std::uint64_t packed, std::uint8_t* out, std::size_t size)
{
    const std::size_t end = r.Position() + static_cast<std::size_t>(std::min<std::uint64_t>(packed, r.Left()));
    std::size_t filled = 0;
    while (filled < size && r.Position() < end) {
        const int n = static_cast<std::int8_t>(r.U8());
        if (n >= 0) {
            const std::size_t count = std::min<std::size_t>(std::size_t(n) + 1, size - filled);
            std::memcpy(out + filled, r.Take(count), count);
            filled += count;
        } else if (n != -128) {
            const std::size_t count = std::min<std::size_t>(std::size_t(1 - n), size - filled);
            std::memset(out + filled, r.U8(), count);
            filled += count;
        }
    }
    if (filled < size)
        r.Fail("compressed row too short");
    r.SetPosition(std::max(end, r.Position()));
}

void ReadPsd(TStream& stream, TFPMemoryImage& image)
{
    TByteReader r(stream, "PSD");
    if (std::memcmp(r.Take(4), "8BPS", 4) != 0)
        r.Fail("not a PSD file");
    if (r.BE16() != 1)
        r.Fail("only version 1 files are supported");
    r.Skip(6);
    const unsigned channels = r.BE16();
    const std::uint32_t h = r.BE32();
    const std::uint32_t w = r.BE32();
    const unsigned depth = r.BE16();
    const unsigned mode = r.BE16();
    if (channels < 1 || channels > 56)
        r.Fail(Format("%d channels not supported", {channels}));
    if (depth != 1 && depth != 8 && depth != 16)
        r.Fail(Format("depth %d not supported", {depth}));
    if (depth == 1 && mode != 0)
        r.Fail("1-bit channels outside bitmap mode");
    unsigned colorChannels;
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 8: colorChannels = 1; break;
    case 3: colorChannels = 3; break;
    case 4: colorChannels = 4; break;
    default: r.Fail(Format("colour mode %d not supported", {mode}));
    }
    if (channels < colorChannels)
        r.Fail("too few channels for the colour mode");
    const bool withAlpha = channels > colorChannels && mode != 0 && mode != 2;

    const std::uint32_t modeDataLength = r.BE32();
    std::array<TVector3Byte, 256> palette{};
    if (mode == 2) {
        if (modeDataLength < 768)
            r.Fail("indexed image without its colour table");
        const std::uint8_t* p = r.Take(768);
        for (unsigned i = 0; i < 256; ++i)
            palette[i] = {{p[i], p[256 + i], p[512 + i]}};
        r.Skip(modeDataLength - 768);
    } else {
        r.Skip(modeDataLength);
    }
    r.Skip(r.BE32());  // image resources
    r.Skip(r.BE32());  // layers and masks
    const unsigned compression = r.BE16();
    if (compression > 1)
        r.Fail(Format("compression %d not supported", {compression}));

    const std::uint64_t rowBytes = depth == 1 ? (std::uint64_t(w) + 7) / 8 : std::uint64_t(w) * (depth / 8);
    const unsigned used = colorChannels + (withAlpha ? 1 : 0);
    // Raw data takes every byte; packed rows take at least one byte per 128.
    const std::uint64_t planeBytes = rowBytes * h;
    if (compression == 0 ? planeBytes * channels > r.Left()
                         : planeBytes / 128 > r.Left() || std::uint64_t(h) * channels * 2 > r.Left())
        r.Fail(Format("image of %d x %d does not fit in the file", {w, h}));
    image.SetSize(w, h, withAlpha);
    if (w == 0 || h == 0)
        return;

    std::vector<std::vector<std::uint8_t>> planes(used,
                                                  std::vector<std::uint8_t>(static_cast<std::size_t>(planeBytes)));
    if (compression == 0) {
        for (unsigned c = 0; c < used; ++c)
            std::memcpy(planes[c].data(), r.Take(planeBytes), static_cast<std::size_t>(planeBytes));
    } else {
        std::vector<std::uint16_t> counts(std::size_t(h) * channels);
        for (std::uint16_t& count : counts)
            count = r.BE16();
        for (unsigned c = 0; c < used; ++c)
            for (std::uint32_t y = 0; y < h; ++y)
                UnpackBits(r, counts[std::size_t(c) * h + y], planes[c].data() + y * rowBytes,
                           static_cast<std::size_t>(rowBytes));
    }

    auto sample = [&](unsigned c, std::uint32_t x, std::uint32_t y) -> std::uint8_t {
        const std::uint8_t* row = planes[c].data() + y * rowBytes;
        return depth == 16 ? row[2 * x] : row[x];
    };
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            TVector4Byte color{{0, 0, 0, 255}};
            switch (mode) {
            case 0: {
                const std::uint8_t bit = (planes[0][y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                const std::uint8_t v = bit ? 0 : 255;
                color = {{v, v, v, 255}};
                break;
            }
            case 2: {
                const TVector3Byte& p = palette[sample(0, x, y)];
                color = {{p[0], p[1], p[2], 255}};
                break;
            }
            case 3: color = {{sample(0, x, y), sample(1, x, y), sample(2, x, y), 255}}; break;
            case 4: {
                // The inks are stored inverted: 255 is no ink.
                const unsigned k = sample(3, x, y);
                color = {{std::uint8_t(sample(0, x, y) * k / 255), std::uint8_t(sample(1, x, y) * k / 255),
                          std::uint8_t(sample(2, x, y) * k / 255), 255}};
                break;
            }
            default: {
                const std::uint8_t v = sample(0, x, y);
                color = {{v, v, v, 255}};
            }
            }
            if (withAlpha)
                color[3] = sample(colorChannels, x, y);
            image.SetPixel(x, y, color);
        }
}

// ---------------------------------------------------------------------------
// XPM

// The quoted strings of the file, outside comments.
std::vector<std::string_view> XpmStrings(std::string_view text)
{
    std::vector<std::string_view> strings;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (text[i] == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos)
                break;
            strings.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return strings;
}

std::vector<std::string_view> SplitWords(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "None", "#RGB" with 1 to 4 hex digits per channel, or one of the common colour names.
TVector4Byte XpmColor(std::string_view value, const TByteReader& r)
{
    std::string lower = AnsiLowerCase(value);
    if (lower == "none")
        return {{0, 0, 0, 0}};
    if (!lower.empty() && lower[0] == '#') {
        const std::size_t digits = lower.size() - 1;
        if (digits == 0 || digits % 3 != 0 || digits > 12)
            r.Fail("wrong colour \"" + std::string(value) + "\"");
        const std::size_t per = digits / 3;
        TVector4Byte color{{0, 0, 0, 255}};
        for (int c = 0; c < 3; ++c) {
            unsigned v = 0;
            for (std::size_t k = 0; k < per; ++k) {
                int d = HexDigit(lower[1 + c * per + k]);
                if (d < 0)
                    r.Fail("wrong colour \"" + std::string(value) + "\"");
                v = v * 16 + unsigned(d);
            }
            // The highest 8 bits; a single digit is repeated.
            color[c] = static_cast<std::uint8_t>(per == 1 ? v * 17 : v >> (4 * (per - 2)));
        }
        return color;
    }
    struct TNamed {
        const char* Name;
        std::uint8_t R, G, B;
    };
    static const TNamed Names[] = {
        {"black", 0, 0, 0},           {"white", 255, 255, 255},     {"red", 255, 0, 0},
        {"green", 0, 255, 0},         {"blue", 0, 0, 255},          {"yellow", 255, 255, 0},
        {"cyan", 0, 255, 255},        {"magenta", 255, 0, 255},     {"gray", 190, 190, 190},
        {"grey", 190, 190, 190},      {"orange", 255, 165, 0},      {"purple", 160, 32, 240},
        {"brown", 165, 42, 42},       {"pink", 255, 192, 203},      {"navy", 0, 0, 128},
        {"maroon", 176, 48, 96},      {"darkgray", 169, 169, 169},  {"darkgrey", 169, 169, 169},
        {"lightgray", 211, 211, 211}, {"lightgrey", 211, 211, 211},
    };
    std::string compact;
    for (char c : lower)
        if (c != ' ')
            compact += c;
    for (const TNamed& n : Names)
        if (compact == n.Name)
            return {{n.R, n.G, n.B, 255}};
    r.Fail("unknown colour name \"" + std::string(value) + "\"");
}

void ReadXpm(TStream& stream, TFPMemoryImage& image)
{
    const std::vector<std::uint8_t> data = ReadText(stream);
    TByteReader r(data, "XPM");
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (text.find("XPM") == std::string_view::npos)
        r.Fail("not an XPM file");
    const std::vector<std::string_view> strings = XpmStrings(text);
    if (strings.empty())
        r.Fail("no values");
    const std::vector<std::string_view> values = SplitWords(strings[0]);
    if (values.size() < 4)
        r.Fail("wrong values");
    std::int32_t w = 0, h = 0, colors = 0, cpp = 0;
    if (!TryStrToInt(values[0], w) || !TryStrToInt(values[1], h) || !TryStrToInt(values[2], colors)
        || !TryStrToInt(values[3], cpp) || w < 0 || h < 0 || colors < 1 || cpp < 1 || cpp > 7)
        r.Fail("wrong values");
    if (std::uint64_t(colors) + 1 > strings.size())
        r.Fail("too few colours");
    if (std::uint64_t(h) + colors + 1 > strings.size())
        r.Fail("too few pixel rows");
    if (std::uint64_t(w) * h * cpp > data.size())
        r.Fail("image does not fit in the file");

    std::unordered_map<std::string_view, TVector4Byte> table;
    bool withAlpha = false;
    for (std::int32_t i = 0; i < colors; ++i) {
        std::string_view line = strings[std::size_t(i) + 1];
        if (line.size() < std::size_t(cpp))
            r.Fail("wrong colour line");
        std::string_view key = line.substr(0, std::size_t(cpp));
        std::vector<std::string_view> words = SplitWords(line.substr(std::size_t(cpp)));
        // Context keys each followed by a colour that may be several words; "c" is preferred.
        auto isKey = [](std::string_view w) { return w == "c" || w == "m" || w == "g" || w == "g4" || w == "s"; };
        std::string chosen;
        int chosenRank = 99;
        for (std::size_t k = 0; k < words.size();) {
            if (!isKey(words[k])) {
                ++k;
                continue;
            }
            std::string_view contextKey = words[k++];
            std::string value;
            while (k < words.size() && !isKey(words[k])) {
                if (!value.empty())
                    value += ' ';
                value += words[k++];
            }
            const int rank = contextKey == "c" ? 0
                : contextKey == "g"            ? 1
                : contextKey == "g4"           ? 2
                : contextKey == "m"            ? 3
                                               : 99;
            if (rank < chosenRank && !value.empty()) {
                chosenRank = rank;
                chosen = value;
            }
        }
        if (chosen.empty())
            r.Fail("colour line without a colour");
        TVector4Byte color = XpmColor(chosen, r);
        withAlpha = withAlpha || color[3] < 255;
        table[key] = color;
    }
    image.SetSize(std::uint32_t(w), std::uint32_t(h), withAlpha);
    for (std::int32_t y = 0; y < h; ++y) {
        std::string_view row = strings[std::size_t(colors) + 1 + std::size_t(y)];
        if (row.size() < std::size_t(w) * std::size_t(cpp))
            r.Fail("pixel row too short");
        for (std::int32_t x = 0; x < w; ++x) {
            auto it = table.find(row.substr(std::size_t(x) * std::size_t(cpp), std::size_t(cpp)));
            if (it == table.end())
                r.Fail("pixel of an undefined colour");
            image.SetPixel(std::uint32_t(x), std::uint32_t(y), it->second);
        }
    }
}

// ---------------------------------------------------------------------------
// PNM: P1 to P6

class TPnmText {
public:
    explicit TPnmText(TByteReader& r) : m_r(r) { }
    void SkipSpace()
    {
        while (m_r.Left()) {
            std::uint8_t c = *PeekPtr();
            if (c == '#') {
                while (m_r.Left() && *PeekPtr() != '\n' && *PeekPtr() != '\r')
                    m_r.Skip(1);
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                m_r.Skip(1);
            } else {
                return;
            }
        }
    }
    std::uint32_t Number()
    {
        SkipSpace();
        std::uint64_t v = 0;
        int digits = 0;
        while (m_r.Left() && *PeekPtr() >= '0' && *PeekPtr() <= '9') {
            v = v * 10 + (m_r.U8() - '0');
            if (++digits > 10 || v > 0xFFFFFFFFu)
                m_r.Fail("number too large");
        }
        if (digits == 0)
            m_r.Fail("number expected");
        return static_cast<std::uint32_t>(v);
    }
    // One "0" or "1" of a P1 file, separators optional.
    unsigned Bit()
    {
        SkipSpace();
        std::uint8_t c = m_r.U8();
        if (c != '0' && c != '1')
            m_r.Fail("bit expected");
        return c - '0';
    }

private:
    const std::uint8_t* PeekPtr()
    {
        const std::size_t p = m_r.Position();
        const std::uint8_t* q = m_r.Take(1);
        m_r.SetPosition(p);
        return q;
    }
    TByteReader& m_r;
};

void ReadPnm(TStream& stream, TFPMemoryImage& image)
{
    TByteReader r(stream, "PNM");
    const std::uint8_t* magic = r.Take(2);
    if (magic[0] != 'P' || magic[1] < '1' || magic[1] > '6')
        r.Fail("not a PNM file");
    const int kind = magic[1] - '0';
    TPnmText text(r);
    const std::uint32_t w = text.Number();
    const std::uint32_t h = text.Number();
    std::uint32_t maximum = 1;
    if (kind != 1 && kind != 4) {
        maximum = text.Number();
        if (maximum < 1 || maximum > 65535)
            r.Fail("maximum value outside 1..65535");
    }
    const bool binary = kind >= 4;
    if (binary)
        r.Skip(1);  // the single white-space byte before the samples
    const unsigned channels = (kind == 3 || kind == 6) ? 3 : 1;
    const unsigned sampleBytes = maximum > 255 ? 2 : 1;
    const std::uint64_t samples = std::uint64_t(w) * h * channels;
    const std::uint64_t needed = kind == 4 ? (std::uint64_t(w) + 7) / 8 * h
        : binary                           ? samples * sampleBytes
        : kind == 1                        ? samples
                                           : (samples ? 2 * samples - 1 : 0);
    if (needed > r.Left())
        r.Fail(Format("image of %d x %d does not fit in the file", {w, h}));
    image.SetSize(w, h, false);
    if (w == 0 || h == 0)
        return;
    auto scaled = [maximum](std::uint32_t v) {
        std::uint64_t s = std::uint64_t(v) * 255 / maximum;
        return static_cast<std::uint8_t>(s > 255 ? 255 : s);
    };
    for (std::uint32_t y = 0; y < h; ++y) {
        TVector3Byte* row = image.RGBRow(y);
        if (kind == 4) {
            const std::uint8_t* bits = r.Take((std::uint64_t(w) + 7) / 8);
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint8_t v = ((bits[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;
                row[x] = {{v, v, v}};
            }
            continue;
        }
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t c[3];
            for (unsigned k = 0; k < channels; ++k) {
                std::uint32_t v;
                if (kind == 1)
                    v = text.Bit() ? 0 : 255;
                else if (!binary)
                    v = scaled(text.Number());
                else if (sampleBytes == 1)
                    v = scaled(r.U8());
                else
                    v = scaled(r.BE16());
                c[k] = static_cast<std::uint8_t>(v);
            }
            row[x] = channels == 3 ? TVector3Byte{{c[0], c[1], c[2]}} : TVector3Byte{{c[0], c[0], c[0]}};
        }
    }
}

}  // namespace

void TFPReaderTarga::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    ReadTarga(stream, image);
}
void TFPReaderPCX::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    ReadPcx(stream, image);
}
void TFPReaderPSD::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    ReadPsd(stream, image);
}
void TFPReaderXPM::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    ReadXpm(stream, image);
}
void TFPReaderPNM::ImageRead(TStream& stream, TFPMemoryImage& image)
{
    ReadPnm(stream, image);
}
