// The update server's version reply on any bytes: reading never fails below the size
// limit, never yields a negative version number, reads the same record twice, and a
// download address it lets through to the browser is a plain http(s) address.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/version_reply.h"

namespace {

bool SameRecord(const CPlUpdateVersionInfo& a, const CPlUpdateVersionInfo& b)
{
    return a.VersionNum == b.VersionNum && a.VersionTxt == b.VersionTxt && a.Download == b.Download
        && a.Description == b.Description && a.MajorVersionNum == b.MajorVersionNum
        && a.MajorVersionDesc == b.MajorVersionDesc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    // The first byte picks the language, so that both sections get read.
    const int languageId = size > 0 && (data[0] & 1) != 0 ? 0x0407 : 0x0409;
    CPlUpdateVersionInfo first;
    const bool read = ReadVersionReply(reply, languageId, first);
    if (read != (size <= kPlMaxVersionReplyBytes))
        std::abort();
    if (first.VersionNum < 0 || first.MajorVersionNum < 0)
        std::abort();
    CPlUpdateVersionInfo second;
    if (ReadVersionReply(reply, languageId, second) != read || !SameRecord(first, second))
        std::abort();
    if (IsWebAddress(first.Download)) {
        const CPlStringA& address = first.Download;
        bool scheme = false;
        for (const char* prefix : {"http://", "https://"}) {
            const std::size_t length = std::char_traits<char>::length(prefix);
            if (address.size() <= length)
                continue;
            bool same = true;
            for (std::size_t i = 0; i < length; ++i)
                same = same && (address[i] | 0x20) == prefix[i];
            scheme = scheme || same;
        }
        if (!scheme)
            std::abort();
        for (const char c : address) {
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) > 0x7E)
                std::abort();
        }
    }
    return 0;
}
