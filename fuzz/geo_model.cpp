// The GEO reader over any text.
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/x3d/loaders/geo_model.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzScratchFolder& folder = model_fuzz::Folder("geo");
    WriteFuzzInput(folder / "model.geo", data, size);
    model_fuzz::LoadAndRoundTrip(folder / "model.geo", &LoadGEO);
    return 0;
}
