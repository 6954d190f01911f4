#include "platform/link_payloads.h"

#include <cstring>

namespace platform {

namespace {

void AppendUint32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::uint32_t ReadUint32(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

void AppendFloat(std::string& out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendUint32(out, bits);
}

float ReadFloat(std::string_view bytes, std::size_t offset)
{
    std::uint32_t bits = ReadUint32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

std::string EncodeTokenPayload(std::uint32_t token)
{
    std::string payload;
    AppendUint32(payload, token);
    return payload;
}

std::optional<std::uint32_t> DecodeTokenPayload(std::string_view payload)
{
    if (payload.size() != 4)
        return std::nullopt;
    return ReadUint32(payload, 0);
}

std::string EncodeLinkViewpoint(const SLinkViewpoint& viewpoint)
{
    std::string_view name = viewpoint.Name;
    name = name.substr(0, name.find('\0'));
    std::string payload;
    payload.reserve(LinkViewpointHeadSize + name.size());
    for (float value : viewpoint.Position)
        AppendFloat(payload, value);
    for (float value : viewpoint.Direction)
        AppendFloat(payload, value);
    AppendUint32(payload, static_cast<std::uint32_t>(viewpoint.Navigation));
    AppendUint32(payload, static_cast<std::uint32_t>(name.size()));
    payload.append(name);
    return payload;
}

std::optional<SLinkViewpoint> DecodeLinkViewpoint(std::string_view payload)
{
    if (payload.size() < LinkViewpointHeadSize)
        return std::nullopt;
    SLinkViewpoint viewpoint;
    for (std::size_t i = 0; i < 3; ++i) {
        viewpoint.Position[i] = ReadFloat(payload, 4 * i);
        viewpoint.Direction[i] = ReadFloat(payload, 12 + 4 * i);
    }
    viewpoint.Navigation = static_cast<std::int32_t>(ReadUint32(payload, 24));
    // A length of 0 or less (as a signed number) means the record has no name.
    const auto length = static_cast<std::int32_t>(ReadUint32(payload, 28));
    if (length <= 0)
        return viewpoint;
    if (static_cast<std::size_t>(length) > payload.size() - LinkViewpointHeadSize)
        return std::nullopt;
    std::string_view name = payload.substr(LinkViewpointHeadSize, static_cast<std::size_t>(length));
    viewpoint.Name.assign(name.substr(0, name.find('\0')));
    return viewpoint;
}

}  // namespace platform
