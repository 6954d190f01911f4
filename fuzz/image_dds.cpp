// Reads any bytes as a DDS file; a file that loads has every cube-map face
// and level looked up, is written back and must load again with the same
// images.
#include "viewer/engine/base/image_dds.h"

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
    TDDSImage dds;
    try {
        dds.LoadFromStream(stream);
    } catch (const EInvalidDDS&) {
        return 0;  // damaged files are refused with this one exception: that is all we ask
    } catch (const EOutOfMemory&) {
        return 0;  // an allocation the fuzzer's malloc limit refused: refused, not crashed
    }
    for (int side = 0; side < 6; ++side)
        for (std::uint32_t level = 0; level < dds.MipmapsCount + 1 && level < 40; ++level)
            if (TEncodedImage* image = dds.CubeMapImage(static_cast<TDDSCubeMapSide>(side), level))
                if (dds.Images.IndexOf(image) < 0)
                    std::abort();

    TMemoryStream saved;
    try {
        dds.SaveToStream(saved);
    } catch (const ECannotFlipS3TCImage&) {
        return 0;  // compressed data of such a height cannot be written
    }
    saved.SetPosition(0);
    TDDSImage back;
    back.LoadFromStream(saved);
    if (back.Images.Count() != dds.Images.Count())
        std::abort();
    for (int i = 0; i < dds.Images.Count(); ++i) {
        TEncodedImage* a = dds.Images[i];
        TEncodedImage* b = back.Images[i];
        if (a->ImageClass() != b->ImageClass() || a->Width() != b->Width() || a->Height() != b->Height()
            || a->Depth() != b->Depth())
            std::abort();
        std::size_t bytes = 0;
        if (auto* z = dynamic_cast<TZidariImage*>(a))
            bytes = static_cast<std::size_t>(z->Size());
        else if (auto* s = dynamic_cast<TS3TCImage*>(a); s && (s->Height() % 4 == 0 || s->Height() < 4))
            bytes = s->Size();
        if (bytes && std::memcmp(a->RawPixels(), b->RawPixels(), bytes) != 0)
            std::abort();
    }
    return 0;
}
