#include "viewer/engine/base/image_dds.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/image_io.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/string_utils.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t DDSD_CAPS = 0x1;
constexpr std::uint32_t DDSD_HEIGHT = 0x2;
constexpr std::uint32_t DDSD_WIDTH = 0x4;
constexpr std::uint32_t DDSD_PITCH = 0x8;
constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr std::uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr std::uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr std::uint32_t DDSD_DEPTH = 0x800000;

constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr std::uint32_t DDPF_RGB = 0x40;
constexpr std::uint32_t DDPF_LUMINANCE = 0x20000;

constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr std::uint32_t DDSCAPS_MIPMAP = 0x400000;

constexpr std::uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr std::uint32_t DDSCAPS2_CUBEMAP_FIRST_SIDE = 0x400;  // +X; the other five follow bit by bit
constexpr std::uint32_t DDSCAPS2_VOLUME = 0x200000;

constexpr std::uint32_t HeaderSize = 124;
constexpr std::uint32_t PixelFormatSize = 32;

struct TDDSHeader {
    std::uint32_t Size, Flags, Height, Width, PitchOrLinearSize, Depth, MipMapCount;
    TDDSPixelFormat PixelFormat;
    std::uint32_t Caps1, Caps2;
};

TDDSHeader ParseHeader(const std::uint8_t* h)
{
    TDDSHeader r;
    r.Size = GetLE32(h);
    r.Flags = GetLE32(h + 4);
    r.Height = GetLE32(h + 8);
    r.Width = GetLE32(h + 12);
    r.PitchOrLinearSize = GetLE32(h + 16);
    r.Depth = GetLE32(h + 20);
    r.MipMapCount = GetLE32(h + 24);
    r.PixelFormat.Size = GetLE32(h + 72);
    r.PixelFormat.Flags = GetLE32(h + 76);
    std::memcpy(r.PixelFormat.FourCC, h + 80, 4);
    r.PixelFormat.RGBBitCount = GetLE32(h + 84);
    r.PixelFormat.RBitMask = GetLE32(h + 88);
    r.PixelFormat.GBitMask = GetLE32(h + 92);
    r.PixelFormat.BBitMask = GetLE32(h + 96);
    r.PixelFormat.ABitMask = GetLE32(h + 100);
    r.Caps1 = GetLE32(h + 104);
    r.Caps2 = GetLE32(h + 108);
    return r;
}

std::uint32_t Halved(std::uint32_t size, std::uint32_t level)
{
    if (level == 0)
        return size;
    std::uint32_t v = level >= 32 ? 0 : size >> level;
    return v ? v : 1;
}

// The number of levels down to 1 × 1 (× 1).
std::uint32_t LevelsOf(std::uint32_t size)
{
    std::uint32_t levels = 1;
    while (size > 1) {
        size >>= 1;
        ++levels;
    }
    return levels;
}

std::string FourCCText(const char* fourCC)
{
    std::size_t n = 0;
    while (n < 4 && fourCC[n])
        ++n;
    return std::string(fourCC, n);
}

enum class TPixelKind { Rgb, Palette, Compressed, Luminance, AlphaOnly };

// The kind of pixel data the format describes, with its checks in the order of the flags.
TPixelKind PixelKindOf(const TDDSPixelFormat& pf, TS3TCCompression& compression)
{
    if (pf.Flags & DDPF_RGB) {
        Check(!(pf.Flags & DDPF_FOURCC),
              "Invalid DDS pixel format: both uncompressed (DDPF_RGB) and compressed "
              "(DDPF_FOURCC) flags specified");
        Check(!(pf.Flags & DDPF_PALETTEINDEXED8),
              "Invalid DDS pixel format: both non-palette (DDPF_RGB) and "
              "palette (DDPF_PALETTEINDEXED8) flags specified");
        return TPixelKind::Rgb;
    }
    if (pf.Flags & DDPF_PALETTEINDEXED8) {
        Check(!(pf.Flags & DDPF_FOURCC),
              "Invalid DDS pixel format: both uncompressed (palette, "
              "DDPF_PALETTEINDEXED8) and compressed (DDPF_FOURCC) flags specified");
        throw EInvalidDDS("TODO: Unsupported pixel format for DDS: palette images not supported now, please "
                          "report with sample image");
    }
    if (pf.Flags & DDPF_FOURCC) {
        std::string code = FourCCText(pf.FourCC);
        if (code == "DXT1")
            compression = TS3TCCompression::Dxt1Alpha;
        else if (code == "DXT3")
            compression = TS3TCCompression::Dxt3;
        else if (code == "DXT5")
            compression = TS3TCCompression::Dxt5;
        else {
            std::uint32_t number = GetLE32(reinterpret_cast<const std::uint8_t*>(pf.FourCC));
            if (number >= 111 && number <= 116)
                throw EInvalidDDS("Unsupported texture compression for DDS: FourCC indicates float texture, not "
                                  "supported yet");
            throw EInvalidDDS(
                Format("Unsupported texture compression for DDS: FourCC is \"%s%s%s%s\"",
                       {SReadableForm(std::string(1, pf.FourCC[0])), SReadableForm(std::string(1, pf.FourCC[1])),
                        SReadableForm(std::string(1, pf.FourCC[2])), SReadableForm(std::string(1, pf.FourCC[3]))}));
        }
        return TPixelKind::Compressed;
    }
    if (pf.Flags & DDPF_LUMINANCE) {
        Check(pf.RBitMask != 0,
              "Invalid DDS pixel format: luminance image (DDPF_LUMINANCE flag) specified, but "
              "Red mask is zero");
        Check((pf.RBitMask == pf.GBitMask && pf.RBitMask == pf.BBitMask) || (pf.GBitMask == 0 && pf.BBitMask == 0),
              "Invalid DDS pixel format: luminance image (DDPF_LUMINANCE flag) specified, so Red = Green = Blue "
              "masks should be equal or Green = Blue = should be zero, but they are not");
        return TPixelKind::Luminance;
    }
    if (!(pf.Flags & DDPF_ALPHAPIXELS))
        OnWarning(wtMajor, "DDS image",
                  "Invalid DDS pixel format: no flag specified, even not DDPF_ALPHAPIXELS. We will assume this is "
                  "alpha-only image, as GIMP-DDS plugin can write such files");
    Check(pf.RBitMask == 0 && pf.GBitMask == 0 && pf.BBitMask == 0,
          "Invalid DDS pixel format: pure alpha image (only DDPF_ALPHAPIXELS flag) specified, but Red / Green / "
          "Blue makss are not zero");
    return TPixelKind::AlphaOnly;
}

// Checks the bit count of uncompressed data and returns its bytes per pixel.
std::uint32_t UncompressedBytesPerPixel(const TDDSPixelFormat& pf)
{
    Check(pf.RGBBitCount % 8 == 0,
          "Invalid DDS pixel format: only RGBBitCount being multiple of 8 is supported. "
          "Please report with sample image");
    Check(pf.RGBBitCount != 0, "Invalid DDS pixel format: RGBBitCount must be non-zero");
    if (pf.RGBBitCount > 32)
        throw EInvalidDDS(Format("Unsupported DDS pixel format: more than 32 bits per pixel (RGBitCount is %d). "
                                 "Please report with sample image",
                                 {pf.RGBBitCount}));
    return pf.RGBBitCount / 8;
}

// The image class uncompressed data of the format gives.
TImageClass UncompressedClass(const TDDSPixelFormat& pf, TPixelKind kind)
{
    const bool alpha = (pf.Flags & DDPF_ALPHAPIXELS) != 0;
    if (kind == TPixelKind::AlphaOnly) {
        Check(pf.ABitMask != 0, "Invalid DDS pixel format: pure alpha expected, but alpha mask is zero");
        return TGrayscaleAlphaImage::Class();
    }
    if (alpha)
        Check(pf.ABitMask != 0,
              "Invalid DDS pixel format: alpha channel flag specified (DDPF_ALPHAPIXELS), but "
              "alpha mask is zero");
    if (kind == TPixelKind::Rgb)
        return alpha ? TRGBAlphaImage::Class() : TRGBImage::Class();
    return alpha ? TGrayscaleAlphaImage::Class() : TGrayscaleImage::Class();
}

// One level of the file: its dimensions and where it goes in Images.
struct TDDSLevel {
    std::uint32_t Width, Height, Depth, Level;
};

void ReadUncompressed(TStream& stream, const TDDSHeader& header, TPixelKind kind, TImageClass imageClass,
                      const TDDSLevel& level, std::uint32_t rowPadding, TZidariImage& image)
{
    const TDDSPixelFormat& pf = header.PixelFormat;
    const std::uint32_t bpp = pf.RGBBitCount / 8;
    const std::uint32_t w = level.Width;
    const bool alpha = (pf.Flags & DDPF_ALPHAPIXELS) != 0;
    enum { Decode, Copy, CopySwap } mode = Decode;
    if (kind == TPixelKind::Rgb && pf.GBitMask == 0xFF00
        && ((bpp == 4 && alpha && pf.ABitMask == 0xFF000000) || (bpp == 3 && !alpha))) {
        if (pf.RBitMask == 0xFF && pf.BBitMask == 0xFF0000)
            mode = Copy;
        else if (pf.RBitMask == 0xFF0000 && pf.BBitMask == 0xFF)
            mode = CopySwap;
    } else if (kind == TPixelKind::Luminance && pf.RBitMask == 0xFF
               && ((bpp == 1 && !alpha) || (bpp == 2 && alpha && pf.ABitMask == 0xFF00))) {
        mode = Copy;
    }

    if (image.IsNull()) {
        // Rows of no pixels may still carry their padding.
        stream.Seek(static_cast<std::int64_t>(std::uint64_t(rowPadding) * level.Height * level.Depth),
                    TSeekOrigin::soCurrent);
        return;
    }
    TDDSRowReader reader(pf, w, rowPadding);
    for (std::uint32_t z = 0; z < level.Depth; ++z)
        for (std::uint32_t i = 0; i < level.Height; ++i) {
            std::uint8_t* out = image.RowPtr(level.Height - 1 - i, z);
            if (mode != Decode) {
                stream.ReadBuffer(out, std::int64_t(w) * bpp);
                if (rowPadding)
                    stream.Seek(rowPadding, TSeekOrigin::soCurrent);
                if (mode == CopySwap)
                    for (std::uint32_t x = 0; x < w; ++x)
                        std::swap(out[bpp * x], out[bpp * x + 2]);
                continue;
            }
            reader.ReadRow(stream);
            for (std::uint32_t x = 0; x < w; ++x, reader.NextPixel()) {
                if (imageClass == TRGBImage::Class() || imageClass == TRGBAlphaImage::Class()) {
                    const std::size_t ps = image.PixelSize();
                    out[ps * x] = reader.Channel(TDDSRowReader::ChannelRed);
                    out[ps * x + 1] = reader.Channel(TDDSRowReader::ChannelGreen);
                    out[ps * x + 2] = reader.Channel(TDDSRowReader::ChannelBlue);
                    if (ps == 4)
                        out[ps * x + 3] = reader.Channel(TDDSRowReader::ChannelAlpha);
                } else if (imageClass == TGrayscaleImage::Class()) {
                    out[x] = reader.Channel(TDDSRowReader::ChannelRed);
                } else {
                    out[2 * x] = kind == TPixelKind::AlphaOnly ? 255 : reader.Channel(TDDSRowReader::ChannelRed);
                    out[2 * x + 1] = reader.Channel(TDDSRowReader::ChannelAlpha);
                }
            }
        }
}

// The data of one level in the file, and the memory its image takes.
void LevelSizes(const TDDSHeader& header, TPixelKind kind, TS3TCCompression compression, const TDDSLevel& level,
                std::uint32_t rowPadding, std::size_t pixelSize, std::uint64_t& fileBytes, std::uint64_t& imageBytes)
{
    if (kind == TPixelKind::Compressed) {
        fileBytes = imageBytes = TS3TCImage::DataSize(level.Width, level.Height, level.Depth, compression);
        return;
    }
    const std::uint64_t row = std::uint64_t(header.PixelFormat.RGBBitCount / 8) * level.Width + rowPadding;
    fileBytes = row * level.Height * level.Depth;
    imageBytes = std::uint64_t(level.Width) * level.Height * level.Depth * pixelSize;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDDSRowReader

TDDSRowReader::TDDSRowReader(const TDDSPixelFormat& pixelFormat, std::uint32_t width, std::uint32_t rowPadding)
    : m_width(width), m_rowPadding(rowPadding)
{
    m_bytesPerPixel = pixelFormat.RGBBitCount / 8;
    if (m_bytesPerPixel > 4)
        m_bytesPerPixel = 4;
    m_row.resize(std::size_t(m_bytesPerPixel) * width);
    const std::uint32_t masks[4] = {pixelFormat.RBitMask, pixelFormat.GBitMask, pixelFormat.BBitMask,
                                    pixelFormat.ABitMask};
    for (int i = 0; i < 4; ++i) {
        TChannelInfo& c = m_channels[i];
        c.Mask = masks[i];
        if (c.Mask == 0)
            continue;
        int highest = 31;
        while (!(c.Mask & (1u << highest)))
            --highest;
        int lowest = 0;
        while (!(c.Mask & (1u << lowest)))
            ++lowest;
        c.Shift = highest - 7;
        c.LowestBit = lowest;
        c.Length = highest - lowest + 1;
    }
}

void TDDSRowReader::ReadRow(TStream& stream)
{
    if (!m_row.empty())
        stream.ReadBuffer(m_row.data(), static_cast<std::int64_t>(m_row.size()));
    if (m_rowPadding)
        stream.Seek(m_rowPadding, TSeekOrigin::soCurrent);
    m_pixel = 0;
    LoadPixel();
}

void TDDSRowReader::NextPixel()
{
    ++m_pixel;
    LoadPixel();
}

void TDDSRowReader::LoadPixel()
{
    m_pixelValue = 0;
    if (m_pixel >= m_width)
        return;
    const std::uint8_t* p = m_row.data() + std::size_t(m_pixel) * m_bytesPerPixel;
    for (std::uint32_t i = 0; i < m_bytesPerPixel; ++i)
        m_pixelValue |= std::uint32_t(p[i]) << (8 * i);
}

std::uint8_t TDDSRowReader::Channel(int index) const
{
    const TChannelInfo& c = m_channels[index];
    if (c.Mask == 0)
        return 0;
    const std::uint32_t v = m_pixelValue & c.Mask;
    std::uint32_t b = c.Shift >= 0 ? v >> c.Shift : v << -c.Shift;
    b &= 0xFF;
    if (c.Length < 8 && (v >> c.LowestBit) & 1)
        b |= (1u << (8 - c.Length)) - 1;
    return static_cast<std::uint8_t>(b);
}

// ---------------------------------------------------------------------------
// TDDSImage

TDDSImage::TDDSImage() = default;

TDDSImage::~TDDSImage()
{
    Close();
}

void TDDSImage::Close()
{
    for (std::int32_t i = 0; i < Images.Count(); ++i)
        if (i > 0 || OwnsFirstImage)
            delete Images[i];
    Images.Clear();
}

TEncodedImage* TDDSImage::CubeMapImage(TDDSCubeMapSide side, std::uint32_t level) const
{
    if (!(CubeMapSides & (1u << side)))
        return nullptr;
    std::uint32_t before = 0;
    for (int s = 0; s < side; ++s)
        if (CubeMapSides & (1u << s))
            ++before;
    const std::uint64_t index = Mipmaps ? std::uint64_t(before) * MipmapsCount + level : before;
    if (index >= std::uint64_t(Images.Count()))
        return nullptr;
    return Images[static_cast<std::int32_t>(index)];
}

bool TDDSImage::MatchesURL(const std::string& url)
{
    TImageFormat format;
    return FindImageFormatByMime(URIMimeType(url), false, false, format) && format == TImageFormat::ifDDS;
}

void TDDSImage::LoadFromFile(const std::string& url)
{
    std::string mimeType;
    std::unique_ptr<TStream> stream = OpenRecognized(
        url, mimeType, ImageHeadSize,
        [](std::string_view head, const std::string&) { return head.substr(0, 4) == "DDS "; }, MaxImageFileSize);
    LoadFromStream(*stream);
}

void TDDSImage::LoadFromStream(TStream& stream)
{
    Close();
    OwnsFirstImage = true;
    try {
        ReadFromStream(stream);
    } catch (const EReadError& e) {
        throw EInvalidDDS("Read error: " + e.Message());
    } catch (const ECheckFailed& e) {
        throw EInvalidDDS("Wrong DDS file: " + e.Message());
    }
}

void TDDSImage::ReadFromStream(TStream& stream)
{
    char magic[4];
    stream.ReadBuffer(magic, 4);
    Check(std::memcmp(magic, "DDS ", 4) == 0,
          "DDS file beginning (magic number) invalid, maybe this is not really a DDS file");
    std::uint8_t raw[HeaderSize];
    stream.ReadBuffer(raw, HeaderSize);
    const TDDSHeader header = ParseHeader(raw);
    Check(header.Size == HeaderSize, "DDS header size incorrect");
    Check(header.Flags & DDSD_CAPS, "Missing DDSD_CAPS");
    Check(header.Flags & DDSD_HEIGHT, "Missing DDSD_HEIGHT");
    Check(header.Flags & DDSD_WIDTH, "Missing DDSD_WIDTH");
    Check(header.Flags & DDSD_PIXELFORMAT, "Missing DDSD_PIXELFORMAT");

    Height = header.Height;
    Width = header.Width;
    Mipmaps = (header.Caps1 & DDSCAPS_MIPMAP) != 0;
    if (Mipmaps) {
        Check(header.Flags & DDSD_MIPMAPCOUNT,
              "Missing DDSD_MIPMAPCOUNT, but caps indicate that this DDS image has mipmaps");
        Check(header.Caps1 & DDSCAPS_COMPLEX,
              "Missing DDSCAPS_COMPLEX, but caps indicate that this DDS image has mipmaps");
        Check(header.MipMapCount > 0, "Specified mipmaps, but mipmap count is zero");
        MipmapsCount = header.MipMapCount;
    } else {
        MipmapsCount = 1;
    }

    Depth = 1;
    CubeMapSides = 0;
    Check(!((header.Caps2 & DDSCAPS2_CUBEMAP) && (header.Caps2 & DDSCAPS2_VOLUME)),
          "DDS capabilities indicate CUBEMAP and VOLUME texture at the same time");
    if (header.Caps2 & DDSCAPS2_CUBEMAP) {
        DDSType = TDDSType::dtCubeMap;
        for (int side = 0; side < 6; ++side)
            if (header.Caps2 & (DDSCAPS2_CUBEMAP_FIRST_SIDE << side))
                CubeMapSides |= static_cast<TDDSCubeMapSides>(1u << side);
        Check(CubeMapSides != 0, "DDS file is a cube map, but all six sides of the cube are missing");
    } else if (header.Caps2 & DDSCAPS2_VOLUME) {
        DDSType = TDDSType::dtVolume;
        Check(header.Flags & DDSD_DEPTH, "Missing DDSD_DEPTH, but DDS is a VOLUME texture");
        Depth = header.Depth;
    } else {
        DDSType = TDDSType::dtTexture;
    }
    if (DDSType != TDDSType::dtTexture && !(header.Caps1 & DDSCAPS_COMPLEX))
        OnWarning(wtMajor, "DDS image",
                  "Missing DDSCAPS_COMPLEX, but caps indicate that this DDS image has cube map or volume");
    Check(header.PixelFormat.Size == PixelFormatSize, "Incorrect size of DDS pixel format record");

    if (Mipmaps && (!IsPowerOf2(Width) || !IsPowerOf2(Height)))
        throw EInvalidDDS(
            Format("DDS image has mipmaps, but width or height are not a power of 2: %d x %d", {Width, Height}));
    // Levels halve down to 1 × 1, so there cannot be more than that many.
    const std::uint32_t largest = std::max({Width, Height, DDSType == TDDSType::dtVolume ? Depth : 1u});
    Check(MipmapsCount <= LevelsOf(largest),
          Format("Mipmap count %d is larger than the %d levels of a %d x %d image",
                 {MipmapsCount, LevelsOf(largest), Width, Height}));

    // The levels in the order of Images.
    std::vector<TDDSLevel> levels;
    const int faces = DDSType == TDDSType::dtCubeMap ? 6 : 1;
    for (int side = 0; side < faces; ++side) {
        if (DDSType == TDDSType::dtCubeMap && !(CubeMapSides & (1u << side)))
            continue;
        for (std::uint32_t level = 0; level < MipmapsCount; ++level) {
            const std::uint32_t depth = DDSType == TDDSType::dtVolume ? Halved(Depth, level) : 1;
            levels.push_back({Halved(Width, level), Halved(Height, level), depth, level});
        }
    }

    TS3TCCompression compression = TS3TCCompression::Dxt1Alpha;
    const TPixelKind kind = PixelKindOf(header.PixelFormat, compression);
    TImageClass imageClass = nullptr;
    std::uint32_t level0Padding = 0;
    std::size_t pixelSize = 0;
    if (kind != TPixelKind::Compressed) {
        const std::uint32_t bpp = UncompressedBytesPerPixel(header.PixelFormat);
        imageClass = UncompressedClass(header.PixelFormat, kind);
        pixelSize = imageClass->Create()->PixelSize();
        if ((header.Flags & DDSD_PITCH) && header.PitchOrLinearSize != 0) {
            const std::uint64_t row = std::uint64_t(bpp) * Width;
            level0Padding =
                header.PitchOrLinearSize > row ? static_cast<std::uint32_t>(header.PitchOrLinearSize - row) : 0;
        }
    }

    // Everything the header announces must be there, and fit in memory, before anything is allocated.
    std::uint64_t fileTotal = 0, imageTotal = 0;
    for (const TDDSLevel& level : levels) {
        std::uint64_t fileBytes, imageBytes;
        LevelSizes(header, kind, compression, level, level.Level == 0 ? level0Padding : 0, pixelSize, fileBytes,
                   imageBytes);
        fileTotal += fileBytes;
        imageTotal += imageBytes;
    }
    Check(ImageDataFits(stream, fileTotal, imageTotal),
          Format("DDS image of %d x %d x %d with %d images does not fit in the file",
                 {Width, Height, Depth, static_cast<std::uint32_t>(levels.size())}));

    Images.SetCount(static_cast<std::int32_t>(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const TDDSLevel& level = levels[i];
        if (kind == TPixelKind::Compressed) {
            auto image = std::make_unique<TS3TCImage>(level.Width, level.Height, level.Depth, compression);
            if (image->Size())
                stream.ReadBuffer(image->RawPixels(), image->Size());
            if ((header.Flags & DDSD_LINEARSIZE) && header.PitchOrLinearSize != 0
                && header.PitchOrLinearSize != 0xFFFFFFFF && level.Level == 0
                && image->Size() != header.PitchOrLinearSize)
                OnWarning(wtMajor, "DDS",
                          Format("DDS header indicates different S3TC compressed image size (%d) than our image "
                                 "unit (%d)",
                                 {header.PitchOrLinearSize, image->Size()}));
            try {
                image->FlipVertical();
            } catch (const ECannotFlipS3TCImage& e) {
                OnWarning(wtMinor, "S3TC", e.Message());
            }
            Images.SetItems(static_cast<std::int32_t>(i), image.release());
        } else {
            std::unique_ptr<TZidariImage> image = imageClass->Create(level.Width, level.Height, level.Depth);
            TZidariImage* target = image.get();
            Images.SetItems(static_cast<std::int32_t>(i), image.release());
            ReadUncompressed(stream, header, kind, imageClass, level, level.Level == 0 ? level0Padding : 0, *target);
        }
    }
}

void TDDSImage::SaveToStream(TStream& stream)
{
    if (Images.Count() == 0 || !Images[0])
        throw Exception("Cannot save an empty DDS image");
    TEncodedImage* first = Images[0];
    std::uint8_t raw[4 + HeaderSize] = {};
    std::memcpy(raw, "DDS ", 4);
    std::uint8_t* h = raw + 4;
    std::uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    std::uint32_t caps1 = 0, caps2 = 0, depth = 0, mipmapCount = 0, pitch = 0;
    if (Mipmaps) {
        caps1 = DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
        flags |= DDSD_MIPMAPCOUNT;
        mipmapCount = MipmapsCount;
    }
    switch (DDSType) {
    case TDDSType::dtTexture: break;
    case TDDSType::dtCubeMap:
        caps1 |= DDSCAPS_COMPLEX;
        caps2 = DDSCAPS2_CUBEMAP;
        for (int side = 0; side < 6; ++side)
            if (CubeMapSides & (1u << side))
                caps2 |= DDSCAPS2_CUBEMAP_FIRST_SIDE << side;
        break;
    case TDDSType::dtVolume:
        caps1 |= DDSCAPS_COMPLEX;
        caps2 = DDSCAPS2_VOLUME;
        flags |= DDSD_DEPTH;
        depth = Depth;
        break;
    default: throw EInternalError("DDSType");
    }

    TDDSPixelFormat pf;
    pf.Size = PixelFormatSize;
    if (auto* image = dynamic_cast<TZidariImage*>(first)) {
        pitch = static_cast<std::uint32_t>(image->PixelSize() * Width);
        flags |= DDSD_PITCH;
    } else if (auto* s3tc = dynamic_cast<TS3TCImage*>(first)) {
        pitch = s3tc->Size();
        flags |= DDSD_LINEARSIZE;
    } else {
        throw Exception(Format("Cannot save image class %s to DDS file", {first->ClassName()}));
    }
    TImageClass c = first->ImageClass();
    if (c == TGrayscaleImage::Class()) {
        pf.Flags = DDPF_LUMINANCE;
        pf.RGBBitCount = 8;
        pf.RBitMask = pf.GBitMask = pf.BBitMask = 0xFF;
    } else if (c == TGrayscaleAlphaImage::Class()) {
        pf.Flags = DDPF_LUMINANCE | DDPF_ALPHAPIXELS;
        pf.RGBBitCount = 16;
        pf.RBitMask = pf.GBitMask = pf.BBitMask = 0xFF;
        pf.ABitMask = 0xFF00;
    } else if (c == TRGBImage::Class()) {
        pf.Flags = DDPF_RGB;
        pf.RGBBitCount = 24;
        pf.RBitMask = 0xFF;
        pf.GBitMask = 0xFF00;
        pf.BBitMask = 0xFF0000;
    } else if (c == TRGBAlphaImage::Class()) {
        pf.Flags = DDPF_RGB | DDPF_ALPHAPIXELS;
        pf.RGBBitCount = 32;
        pf.RBitMask = 0xFF;
        pf.GBitMask = 0xFF00;
        pf.BBitMask = 0xFF0000;
        pf.ABitMask = 0xFF000000;
    } else if (c == TS3TCImage::Class()) {
        pf.Flags = DDPF_FOURCC;
        switch (static_cast<TS3TCImage*>(first)->Compression()) {
        case TS3TCCompression::Dxt1Opaque:
        case TS3TCCompression::Dxt1Alpha: std::memcpy(pf.FourCC, "DXT1", 4); break;
        case TS3TCCompression::Dxt3: std::memcpy(pf.FourCC, "DXT3", 4); break;
        case TS3TCCompression::Dxt5: std::memcpy(pf.FourCC, "DXT5", 4); break;
        default: throw EInternalError("saving DDS S3TC-Compression?");
        }
    } else {
        throw Exception(Format("Unable to save image class %s to DDS image", {first->ClassName()}));
    }

    PutLE32(h, HeaderSize);
    PutLE32(h + 4, flags);
    PutLE32(h + 8, Height);
    PutLE32(h + 12, Width);
    PutLE32(h + 16, pitch);
    PutLE32(h + 20, depth);
    PutLE32(h + 24, mipmapCount);
    PutLE32(h + 72, pf.Size);
    PutLE32(h + 76, pf.Flags);
    std::memcpy(h + 80, pf.FourCC, 4);
    PutLE32(h + 84, pf.RGBBitCount);
    PutLE32(h + 88, pf.RBitMask);
    PutLE32(h + 92, pf.GBitMask);
    PutLE32(h + 96, pf.BBitMask);
    PutLE32(h + 100, pf.ABitMask);
    PutLE32(h + 104, caps1);
    PutLE32(h + 108, caps2);
    stream.WriteBuffer(raw, sizeof raw);

    for (std::int32_t i = 0; i < Images.Count(); ++i) {
        TEncodedImage* item = Images[i];
        if (!item)
            throw Exception("Cannot save a DDS image with a missing image");
        if (auto* image = dynamic_cast<TZidariImage*>(item)) {
            if (image->IsNull())
                continue;
            const std::int64_t rowBytes = std::int64_t(image->PixelSize()) * image->Width();
            for (std::uint32_t z = 0; z < image->Depth(); ++z)
                for (std::uint32_t y = image->Height(); y-- > 0;)
                    stream.WriteBuffer(image->RowPtr(y, z), rowBytes);
        } else if (auto* s3tc = dynamic_cast<TS3TCImage*>(item)) {
            std::unique_ptr<TS3TCImage> copy = s3tc->MakeCopy();
            copy->FlipVertical();
            if (copy->Size())
                stream.WriteBuffer(copy->RawPixels(), copy->Size());
        }
    }
}
