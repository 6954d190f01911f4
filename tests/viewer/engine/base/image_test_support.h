// Helpers the image tests share.
#pragma once

#include "tests/viewer/engine/base/base_test_support.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <string>
#include <vector>

// A file of the image test data.
inline std::string Fixture(const std::string& name)
{
    // Appended piece by piece: GCC 12 takes a chained sum of these for an overflow.
    std::string path = MIRVALE_TEST_DATA_DIR;
    path += "/images/";
    path += name;
    return path;
}

inline void Fill(TMemoryStream& stream, const std::string& bytes)
{
    MemoryStreamLoadFromString(stream, bytes, true);
}

// Every byte of the pixel block.
inline std::vector<std::uint8_t> Bytes(const TZidariImage& image)
{
    const auto* p = static_cast<const std::uint8_t*>(image.RawPixels());
    return std::vector<std::uint8_t>(p, p + image.Size());
}

// Loaders may answer with any class.
inline const TImageClasses AnyClass{};
