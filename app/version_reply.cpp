#include "app/version_reply.h"

#include <cstdio>

#include "foundation/code_page.h"
#include "foundation/localize.h"

namespace {

// Negative numbers are no version either.
int VersionNumber(const CPlStringW& value)
{
    const int number = CPlIniFileReader::ValueToInt(value, 0);
    return number > 0 ? number : 0;
}

// The reply as 8-bit text for the reader and the code page it is in.
CPlStringA ReplyText(std::string_view bytes, int& codePage)
{
    codePage = kPlCodePageAnsi;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        codePage = kPlCodePageUtf8;
        return CPlStringA(std::string(bytes.substr(3)));
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        std::u16string units;
        units.reserve((bytes.size() - 2) / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                                  | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        codePage = kPlCodePageUtf8;
        return WideToUtf8(CPlStringW(units));
    }
    return CPlStringA(std::string(bytes));
}

bool StartsWithNoCase(const CPlStringA& text, const char* prefix, size_t& length)
{
    length = 0;
    for (; prefix[length] != 0; ++length) {
        if (length >= text.size())
            return false;
        char c = text[length];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[length])
            return false;
    }
    return true;
}

}  // namespace

void CPlUpdateVersionInfo::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key == "VersionNum")
        VersionNum = VersionNumber(value);
    else if (key == "VersionTxt")
        VersionTxt = value;
    else if (key == "Download")
        Download = WideToAnsi(value);
    else if (key == "Description")
        Description = UnescapeLocText(value, false);
    else if (key == "MajorVersionNum")
        MajorVersionNum = VersionNumber(value);
    else if (key == "MajorVersionDesc")
        MajorVersionDesc = UnescapeLocText(value, false);
}

CPlStringA VersionReplyLanguageSection(int languageId)
{
    char name[24];
    std::snprintf(name, sizeof name, "D-0x%04x", static_cast<unsigned>(languageId) & 0xFFFFu);
    return CPlStringA(name);
}

bool ReadVersionReply(std::string_view bytes, int languageId, CPlUpdateVersionInfo& info)
{
    if (bytes.size() > kPlMaxVersionReplyBytes)
        return false;
    int codePage = kPlCodePageAnsi;
    const CPlStringA text = ReplyText(bytes, codePage);
    CPlStringReader reader(text, codePage);
    const CPlStringA language = VersionReplyLanguageSection(languageId);
    if (!reader.ReadFirstSection())
        return true;
    bool more = true;
    while (more) {
        const bool wanted = reader.SectionName == "Version" || reader.SectionName == language;
        more = reader.ReadSection(wanted ? &info : nullptr);
    }
    return true;
}

bool IsWebAddress(const CPlStringA& address)
{
    size_t scheme = 0;
    if (!StartsWithNoCase(address, "http://", scheme) && !StartsWithNoCase(address, "https://", scheme))
        return false;
    if (scheme >= address.size() || address[scheme] == '/')
        return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}
