// The MD3 reader over any bytes (the skin file it looks for is never there).
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/x3d/loaders/md3_model.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzScratchFolder& folder = model_fuzz::Folder("md3");
    WriteFuzzInput(folder / "model.md3", data, size);
    model_fuzz::LoadAndRoundTrip(folder / "model.md3", &LoadMD3);
    return 0;
}
