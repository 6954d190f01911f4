// The viewer's viewpoint record on any bytes: decoding never reads past the payload, a
// record it accepts has a name no longer than the bytes after its 32-byte head, and
// converting it gives finite angles.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/viewer_messages.h"
#include "project/project.h"
#include "platform/link_payloads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view payload(reinterpret_cast<const char*>(data), size);
    std::optional<platform::SLinkViewpoint> record = platform::DecodeLinkViewpoint(payload);
    if (!record)
        return 0;
    if (size < 32 || record->Name.size() > size - 32)
        std::abort();
    static CPlProject project;
    CPlViewpoint viewpoint = ViewpointFromViewer(*record, project, 160);
    bool finiteDirection = true;
    for (float value : record->Direction)
        finiteDirection = finiteDirection && std::isfinite(value);
    if (finiteDirection && (std::isnan(viewpoint.Heading) || std::isnan(viewpoint.Pitch)))
        std::abort();
    return 0;
}
