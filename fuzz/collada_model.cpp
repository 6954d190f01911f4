// The Collada reader over any XML text; images are only named, never read.
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/loaders/collada_model.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    model_fuzz::Folder("dae");
    const std::string text(reinterpret_cast<const char*>(data), size);
    model_fuzz::LoadAndRoundTrip(text, [](const std::string& xml) -> TX3DRootNode* {
        std::unique_ptr<pugi::xml_document> document = ReadXMLText(xml, "fuzz.dae");
        return LoadColladaDocument(*document, "file:///fuzz/model.dae");
    });
    return 0;
}
