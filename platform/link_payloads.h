// The payloads of the messages between the plan editor and the 3D viewer that both
// programs read or write: the sender's token, and the viewpoint record the viewer sends
// when the user adds a viewpoint. Numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Four bytes: the token of the sending program's own endpoint. The viewer's start message
// carries it, and so does every command the editor sends the viewer, so that the receiver
// can tell its partner from any other program of the user.
std::string EncodeTokenPayload(std::uint32_t token);
// None unless exactly four bytes.
std::optional<std::uint32_t> DecodeTokenPayload(std::string_view payload);

// The viewpoint record: camera position and direction (not normalised), a navigation code
// (1 walking, 2 examining, 0 any other) and the name in UTF-8.
struct SLinkViewpoint {
    float Position[3] = {};
    float Direction[3] = {};
    std::int32_t Navigation = 0;
    std::string Name;
};

constexpr std::size_t LinkViewpointHeadSize = 32;

// The 32-byte head and the name up to its first zero byte (the length field counts those
// bytes, no terminator follows).
std::string EncodeLinkViewpoint(const SLinkViewpoint& viewpoint);
// None when shorter than the head or when the name length passes the bytes after it; a
// length of 0 or less, read as a signed number, gives a record without a name.
std::optional<SLinkViewpoint> DecodeLinkViewpoint(std::string_view payload);

}  // namespace platform
