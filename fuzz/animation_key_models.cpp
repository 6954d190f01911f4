// A precalculated animation loaded from key models over any bytes: the
// input is split at lines "====" into classic VRML texts, key i at time i;
// the first byte chooses the frames per second. Keys that differ in
// structure, counts or values meet the frame building, which compares and
// interpolates them; every frame is then built and its box asked.
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/extras/game/precalculated_animation.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    model_fuzz::Folder("keys");
    if (size == 0)
        return 0;
    const std::uint32_t scenesPerTime = 1 + data[0] % 4;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    TX3DNodeList roots(true);
    TSingleList times;
    const std::string separator = "\n====\n";
    for (std::size_t start = 0; start <= input.size() && roots.Count() < 4;) {
        const std::size_t end = std::min(input.find(separator, start), input.size());
        std::unique_ptr<TX3DRootNode> root = FuzzReadClassic(input.substr(start, end - start), "file:///fuzz/");
        if (!root)
            return 0;
        times.Add(static_cast<float>(roots.Count()));
        roots.Add(root.release());
        start = end + separator.size();
    }
    TZidariPrecalculatedAnimation animation(nullptr);
    try {
        animation.Load(roots, true, times, scenesPerTime, 0.001f);
        for (std::int32_t i = 0; i < animation.ScenesCount(); ++i)
            animation.Scenes(i)->BoundingBox();
        animation.BoundingBox();
    } catch (const Exception&) {
    }
    return 0;
}
