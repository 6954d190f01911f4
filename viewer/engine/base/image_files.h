// The table of image file formats and the two entry points every image
// file passes through: LoadImage converts between pixel kinds so that the
// caller gets one of the classes it accepts, SaveImage picks the writer by
// the URL's MIME type. The table also gives the open and save dialogs'
// file filters.
#pragma once

#include "viewer/engine/base/file_filters.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The rows of the format table, in the order it is searched.
enum class TImageFormat : std::uint8_t {
    ifPNG,
    ifBMP,
    ifPPM,
    ifJPEG,
    ifGIF,
    ifTGA,
    ifXPM,
    ifPSD,
    ifPCX,
    ifPNM,
    ifDDS,
    ifRGBE,
    ifIPL,
    ifTIFF,
    ifSGI,
    ifJP2,
    ifEXR
};
inline constexpr int ImageFormatsCount = 17;

// The kinds a reader produces.
enum class TLoadedClasses : std::uint8_t { RgbOnly = 0, RgbOrRgba = 1, AnyByteImage = 2, RgbOrFloat = 3 };
// The kinds a writer accepts.
enum class TSavedClasses : std::uint8_t { RgbOnly = 0, AnyByteImage = 1, RgbOrFloat = 2 };

using TImageLoadFunc = std::unique_ptr<TZidariImage> (*)(TStream& stream, const TImageClasses& allowed);
using TImageSaveFunc = void (*)(const TZidariImage& image, TStream& stream);

struct TImageFormatInfo {
    const char* FormatName;
    int MimeTypesCount;
    const char* MimeTypes[6];
    int ExtsCount;
    // Without the dot; the first is the usual one.
    const char* Exts[3];
    TImageLoadFunc Load;  // null: cannot be read
    TLoadedClasses LoadedClasses;
    TImageSaveFunc Save;  // null: cannot be written
    TSavedClasses SavedClasses;
};

const TImageFormatInfo& ImageFormatInfo(TImageFormat format);

// The first row whose MIME types hold the type exactly, among those with a
// reader and/or writer as asked.
bool FindImageFormatByMime(const std::string& mimeType, bool onlyWithReader, bool onlyWithWriter, TImageFormat& format);

// The first bytes an image file is recognised by, and the largest image
// file read: beyond it the file is refused without being read.
inline constexpr std::size_t ImageHeadSize = 16;
inline constexpr std::int64_t MaxImageFileSize = std::int64_t(1) << 30;
// Whether the first bytes can start an image of the MIME type's format
// (false for a type without a reader).
bool ImageStartFits(std::string_view head, const std::string& mimeType);

// Opens the URL (once its start and size fit its format; a local file is
// read only as far as its reader goes) and reads it by its MIME type. Load errors leave with
// "Error loading image from URL ..." in front.
std::unique_ptr<TZidariImage> LoadImage(const std::string& url, const TImageClasses& allowed = {});
// Then Resize to the new size (0 keeps a dimension).
std::unique_ptr<TZidariImage> LoadImage(const std::string& url, const TImageClasses& allowed, std::uint32_t resizeWidth,
                                        std::uint32_t resizeHeight,
                                        TResizeInterpolation interpolation = TResizeInterpolation::Bilinear);
std::unique_ptr<TZidariImage> LoadImage(TStream& stream, const std::string& mimeType, const TImageClasses& allowed);
std::unique_ptr<TZidariImage> LoadImageOfFormat(TStream& stream, TImageFormat format, const TImageClasses& allowed);

// Writes the image to the local file of the URL in the format of its MIME type.
void SaveImage(const TZidariImage& image, const std::string& url);
void SaveImageOfFormat(const TZidariImage& image, TImageFormat format, TStream& stream);

// The open and save dialogs' filters: "All Files", "All Images", then one
// filter per format with a reader (or writer). Made on first use.
const TFileFilterList& LoadImageFileFilters();
const TFileFilterList& SaveImageFileFilters();
