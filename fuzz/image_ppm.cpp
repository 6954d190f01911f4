// Reads any bytes as a PPM file; an image that loads is written back in
// both forms and must load again with the same pixels.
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
    TMemoryStream stream;
    MemoryStreamLoadFromString(stream, std::string(reinterpret_cast<const char*>(data), size), true);
    std::unique_ptr<TZidariImage> image;
    try {
        image = LoadPPM(stream, {});
    } catch (const Exception&) {
        return 0;  // damaged files are refused with an exception: that is all we ask
    }
    // The ASCII form of a large image would only slow the run down.
    for (bool binary : {true, false}) {
        if (!binary && image->Size() > 30000)
            continue;
        TMemoryStream saved;
        SavePPM(*image, saved, binary);
        saved.SetPosition(0);
        std::unique_ptr<TZidariImage> back = LoadPPM(saved, {});
        if (back->Width() != image->Width() || back->Height() != image->Height()
            || (image->Size() && std::memcmp(back->RawPixels(), image->RawPixels(), image->Size()) != 0))
            std::abort();
    }
    return 0;
}
