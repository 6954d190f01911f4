// The image dispatch on any bytes, once for every format whose reader is not fuzzed on
// its own: JPEG, GIF, TarGA, XPM, PSD, PCX, PNM and IPLab, each chosen by its MIME type
// as a downloaded file is (TIFF, SGI, JPEG 2000 and EXR go to an outside program and are
// left out). An image that loads loads again into every other class the
// dispatch converts to, with the same size and a class the caller allowed; a small JPEG
// is written back and must load again with its size.
#include "viewer/engine/base/image_delegated.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/logging.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

// TarGA has no signature, so every input reaches it as it reaches the others.
const char* const MimeTypes[] = {
    "image/jpeg", "image/gif", "image/x-targa",           "image/x-xpixmap",
    "image/psd",  "image/pcx", "image/x-portable-anymap", "image/x-ipl",
};

std::unique_ptr<TZidariImage> Load(const std::string& bytes, const std::string& mimeType, const TImageClasses& allowed)
{
    TMemoryStream stream;
    MemoryStreamLoadFromString(stream, bytes, true);
    return LoadImage(stream, mimeType, allowed);
}

void CheckJpegRoundTrip(const TZidariImage& image)
{
    // The writer takes RGB pixels; bigger images would only slow the run down.
    if (image.ImageClass() != TRGBImage::Class() || image.IsNull() || image.Size() > 30000)
        return;
    TMemoryStream saved;
    SaveJPEG(image, saved);
    saved.SetPosition(0);
    std::unique_ptr<TZidariImage> back = LoadJPEG(saved, {TRGBImage::Class()});
    if (back->Width() != image.Width() || back->Height() != image.Height())
        std::abort();
}

}  // namespace

// Images up to 16 MiB keep every run fast under the sanitizers (a JPEG header alone
// can ask for a large picture that libjpeg then fills); the size checks themselves work
// the same at any limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MaxLoadedImageSize = std::uint64_t(16) << 20;
    SetOnWarning(&IgnoreWarning);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* mimeType : MimeTypes) {
        std::unique_ptr<TZidariImage> image;
        try {
            image = Load(bytes, mimeType, {});
        } catch (const Exception&) {
            continue;  // damaged files are refused with an exception: that is all we ask
        }
        for (const TImageClasses& allowed :
             {TImageClasses{TRGBImage::Class()}, TImageClasses{TRGBAlphaImage::Class()},
              TImageClasses{TGrayscaleImage::Class()}, TImageClasses{TGrayscaleAlphaImage::Class()},
              TImageClasses{TRGBFloatImage::Class()}}) {
            std::unique_ptr<TZidariImage> converted;
            try {
                converted = Load(bytes, mimeType, allowed);
            } catch (const EUnableToLoadImage&) {
                continue;  // a class this format cannot be turned into
            }
            if (!ImageClassAllowed(converted->ImageClass(), allowed) || converted->Width() != image->Width()
                || converted->Height() != image->Height())
                std::abort();
        }
        if (std::string(mimeType) == "image/jpeg")
            CheckJpegRoundTrip(*image);
    }
    return 0;
}
