// A message between the editor and the viewer on any bytes: the frame decoder takes only
// a head and exactly the payload it announces (and encodes it back to the same bytes),
// and the payloads the editor reads (the viewer's token, the viewpoint record) are
// decoded within their length.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/viewer_messages.h"
#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<platform::SEndpointFrameHead> head = platform::DecodeEndpointFrameHead(bytes);
    std::optional<platform::SEndpointMessage> message = platform::DecodeEndpointFrame(bytes);
    if (message) {
        if (!head || head->Length != message->Payload.size() || head->Command != message->Command)
            std::abort();
        if (platform::EncodeEndpointFrame(message->Command, message->Payload) != bytes)
            std::abort();
    }
    if (head && head->Length > platform::MaxMessagePayload)
        std::abort();
    // The payload as the editor reads it, whichever command the frame names.
    const std::string_view payload = message ? std::string_view(message->Payload) : bytes;
    if (std::optional<std::uint32_t> token = platform::DecodeTokenPayload(payload); token && payload.size() != 4)
        std::abort();
    std::optional<platform::SLinkViewpoint> record = platform::DecodeLinkViewpoint(payload);
    if (record && (payload.size() < 32 || record->Name.size() > payload.size() - 32))
        std::abort();
    return 0;
}
