// DirectDraw Surface (DDS) files: plain 2D images, cube maps and volumes,
// each optionally with mipmaps, uncompressed or S3TC-compressed. A loaded
// DDS is a list of engine images, one per face, slice set and level.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <string>
#include <vector>

ZIDARI_EXCEPTION_CLASS(EInvalidDDS, EInvalidImageFormat);

enum class TDDSType : std::uint8_t { dtTexture = 0, dtCubeMap = 1, dtVolume = 2 };

enum TDDSCubeMapSide : std::uint8_t {
    dcsPositiveX = 0,
    dcsNegativeX = 1,
    dcsPositiveY = 2,
    dcsNegativeY = 3,
    dcsPositiveZ = 4,
    dcsNegativeZ = 5
};
// A set of sides as bits 1 << side.
using TDDSCubeMapSides = std::uint8_t;
inline constexpr TDDSCubeMapSides AllDDSCubeMapSides = 0x3F;

// The DDS pixel format record as the file holds it.
struct TDDSPixelFormat {
    std::uint32_t Size = 0;
    std::uint32_t Flags = 0;
    char FourCC[4] = {};
    std::uint32_t RGBBitCount = 0;
    std::uint32_t RBitMask = 0;
    std::uint32_t GBitMask = 0;
    std::uint32_t BBitMask = 0;
    std::uint32_t ABitMask = 0;
};

// Decodes rows of uncompressed pixels of any layout described by channel masks.
class TDDSRowReader {
public:
    // Channel indexes of Channel.
    static constexpr int ChannelRed = 0, ChannelGreen = 1, ChannelBlue = 2, ChannelAlpha = 3;

    TDDSRowReader(const TDDSPixelFormat& pixelFormat, std::uint32_t width, std::uint32_t rowPadding);

    // Reads one row and skips the padding after it; the first pixel becomes current.
    void ReadRow(TStream& stream);
    void NextPixel();
    // The current pixel's channel as a byte (the mask's 8 highest bits; a
    // shorter mask's value is widened by repeating its lowest bit).
    std::uint8_t Channel(int index) const;

private:
    struct TChannelInfo {
        std::uint32_t Mask = 0;
        int Shift = 0;  // brings the mask's highest bit to bit 7; negative shifts left
        int LowestBit = 0;  // position of the mask's lowest set bit
        int Length = 0;  // bits from the highest to the lowest set bit
    };
    void LoadPixel();

    std::uint32_t m_width;
    std::uint32_t m_rowPadding;
    std::uint32_t m_bytesPerPixel;
    std::vector<std::uint8_t> m_row;
    std::uint32_t m_pixel = 0;
    std::uint32_t m_pixelValue = 0;
    TChannelInfo m_channels[4];
};

class TDDSImage {
public:
    TDDSImage();
    ~TDDSImage();
    TDDSImage(const TDDSImage&) = delete;
    TDDSImage& operator=(const TDDSImage&) = delete;

    // Frees the images the object owns and empties the list.
    void Close();

    // Throws EInvalidDDS, and only that.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const std::string& url);
    void SaveToStream(TStream& stream);

    // The image of the side and level, or null when the file has no such
    // side. The images hold only the sides present, so an index of all six
    // would point past the others.
    TEncodedImage* CubeMapImage(TDDSCubeMapSide side, std::uint32_t level) const;

    // Whether the URL's MIME type is the DDS format's.
    static bool MatchesURL(const std::string& url);

    // Not owning its items: index 0 is owned when OwnsFirstImage, the others always.
    TEncodedImageList Images{false};
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    TDDSType DDSType = TDDSType::dtTexture;
    bool Mipmaps = false;
    std::uint32_t MipmapsCount = 1;
    TDDSCubeMapSides CubeMapSides = 0;
    std::uint32_t Depth = 1;
    // Cleared by a caller that takes the first image and keeps it after the DDS is freed.
    bool OwnsFirstImage = true;

private:
    void ReadFromStream(TStream& stream);
};
