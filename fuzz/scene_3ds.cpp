// The 3DS reader over any bytes.
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/x3d/loaders/scene_3ds.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzScratchFolder& folder = model_fuzz::Folder("3ds");
    WriteFuzzInput(folder / "model.3ds", data, size);
    model_fuzz::LoadAndRoundTrip(folder / "model.3ds", &Load3DS);
    return 0;
}
