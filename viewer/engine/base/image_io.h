// Small helpers the image readers and writers share: little-endian fields
// and the test that a header's pixel data can be there at all.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <cstdint>

inline std::uint16_t GetLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline void PutLE16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLE32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The bytes between the position and the end, or -1 when the stream cannot tell.
inline std::int64_t StreamBytesLeft(TStream& stream)
{
    std::int64_t size = stream.Size();
    std::int64_t position = stream.Position();
    if (size < 0 || position < 0)
        return -1;
    return size > position ? size - position : 0;
}

// Whether a header's pixel data of neededBytes (computed in 64 bits) fits
// the limit of one image and the bytes the stream still holds.
inline bool ImageDataFits(TStream& stream, std::uint64_t neededBytes, std::uint64_t imageBytes)
{
    if (imageBytes > MaxLoadedImageSize)
        return false;
    std::int64_t left = StreamBytesLeft(stream);
    return left < 0 || neededBytes <= std::uint64_t(left);
}
