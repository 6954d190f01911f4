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
    return std::string(MIRVALE_TEST_DATA_DIR) + "/images/" + name;
}

inline void Fill(TMemoryStream& stream, const std::string& bytes) { MemoryStreamLoadFromString(stream, bytes, true); }

// Every byte of the pixel block.
inline std::vector<std::uint8_t> Bytes(const TZidariImage& image)
{
    const auto* p = static_cast<const std::uint8_t*>(image.RawPixels());
    return std::vector<std::uint8_t>(p, p + image.Size());
}

// Loaders may answer with any class.
inline const TImageClasses AnyClass{};
