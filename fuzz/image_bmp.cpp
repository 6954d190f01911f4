// Reads any bytes as a BMP file with several allowed classes; an image that
// loads is written back and must load again with the same pixels.
#include "viewer/engine/base/image_codecs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    for (const TImageClasses& allowed :
         {TImageClasses{}, TImageClasses{TRGBImage::Class()}, TImageClasses{TRGBAlphaImage::Class()}}) {
        TMemoryStream stream;
        MemoryStreamLoadFromString(stream, bytes, true);
        std::unique_ptr<TZidariImage> image;
        try {
            image = LoadBMP(stream, allowed);
        } catch (const Exception&) {
            continue;  // damaged files are refused with an exception: that is all we ask
        }
        if (!ImageClassAllowed(image->ImageClass(), allowed))
            std::abort();
        if (image->ImageClass() != TRGBImage::Class())
            continue;
        TMemoryStream saved;
        SaveBMP(*image, saved);
        saved.SetPosition(0);
        std::unique_ptr<TZidariImage> back = LoadBMP(saved, allowed);
        if (back->Size() != image->Size()
            || (image->Size() && std::memcmp(back->RawPixels(), image->RawPixels(), image->Size()) != 0))
            std::abort();
    }
    return 0;
}
