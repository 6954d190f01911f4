// The animation file reader over any XML text. The frames it names are only
// resolved, never loaded: they could lie anywhere.
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/loaders/animation_file.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    model_fuzz::Folder("tanim");
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<pugi::xml_document> document = ReadXMLText(text, "fuzz.tanim");
        std::vector<std::string> urls;
        TSingleList times;
        TTanimSettings settings;
        ReadTanimElement(document->document_element(), "file:///fuzz/walk.tanim", urls, times, settings);
        if (urls.size() != std::size_t(times.Count()))
            std::abort();
        for (std::int32_t i = 1; i < times.Count(); ++i)
            if (!(times.Items(i - 1) < times.Items(i)))
                std::abort();
    } catch (const Exception&) {
    }
    return 0;
}
