// The viewer link's frames and payloads on any bytes: the frame decoder accepts exactly
// a head and the payload it announces, never past the size limit; a viewpoint record it
// accepts has a name that fits the bytes after its head and encodes back to the bytes it
// came from (up to the name's first zero byte).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/link_payloads.h"
#include "platform/message_endpoint.h"

namespace {

void CheckViewpoint(std::string_view payload)
{
    std::optional<platform::SLinkViewpoint> record = platform::DecodeLinkViewpoint(payload);
    if (!record)
        return;
    if (payload.size() < platform::LinkViewpointHeadSize
        || record->Name.size() > payload.size() - platform::LinkViewpointHeadSize
        || record->Name.find('\0') != std::string::npos)
        std::abort();
    const std::string again = platform::EncodeLinkViewpoint(*record);
    // The head's bytes come back except the length, which counts the name as kept.
    if (again.compare(0, 28, payload.substr(0, 28)) != 0 || again.substr(32) != record->Name)
        std::abort();
    if (payload.substr(32, record->Name.size()) != record->Name)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<platform::SEndpointMessage> message = platform::DecodeEndpointFrame(bytes);
    if (message) {
        if (message->Payload.size() > platform::MaxMessagePayload
            || message->Payload.size() + platform::EndpointFrameHeadSize != size
            || platform::EncodeEndpointFrame(message->Command, message->Payload) != bytes)
            std::abort();
        CheckViewpoint(message->Payload);
        if (std::optional<std::uint32_t> token = platform::DecodeTokenPayload(message->Payload))
            if (platform::EncodeTokenPayload(*token) != message->Payload)
                std::abort();
    }
    // The payload alone, as the receiver of a frame reads it.
    CheckViewpoint(bytes);
    return 0;
}
