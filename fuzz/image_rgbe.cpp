// Reads any bytes as a Radiance RGBE file as floats and as bytes; an image
// that loads is written back and must load again with its size.
#include "viewer/engine/base/image_codecs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Images up to 64 MiB keep every run fast and far below the memory limit;
// the size checks themselves work the same at any limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MaxLoadedImageSize = std::uint64_t(64) << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const TImageClasses& allowed : {TImageClasses{}, TImageClasses{TRGBImage::Class()}}) {
        TMemoryStream stream;
        MemoryStreamLoadFromString(stream, bytes, true);
        std::unique_ptr<TZidariImage> image;
        try {
            image = LoadRGBE(stream, allowed);
        } catch (const Exception&) {
            continue;  // damaged files are refused with an exception: that is all we ask
        }
        if (!ImageClassAllowed(image->ImageClass(), allowed))
            std::abort();
        if (image->Size() > (std::uint64_t(1) << 24))
            continue;
        TMemoryStream saved;
        SaveRGBE(*image, saved);
        saved.SetPosition(0);
        std::unique_ptr<TZidariImage> back = LoadRGBE(saved, allowed);
        if (back->Width() != image->Width() || back->Height() != image->Height()
            || back->ImageClass() != image->ImageClass())
            std::abort();
    }
    return 0;
}
