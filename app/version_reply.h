#pragma once
// The update server's reply to the version question: an INI-style text with a general
// section "Version" and one section per language, "D-0x" and the language id in four
// lower-case hexadecimal digits. Both sections fill one record in the order in which
// they stand in the reply, a later key overwriting the same key read earlier.

#include <string_view>

#include "app/program_version.h"
#include "foundation/ini_reader.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

// The most of a reply that is read; a longer one is not a version reply.
constexpr size_t kPlMaxVersionReplyBytes = 64 * 1024;

class CPlUpdateVersionInfo final : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    int VersionNum = 0;  // 0 when absent or not a positive number
    CPlStringW VersionTxt;
    CPlStringA Download;  // converted through the ANSI code page
    CPlStringW Description;  // "\n" escapes made line breaks
    int MajorVersionNum = 0;
    CPlStringW MajorVersionDesc;
};

// "D-0x0407" for 1031.
CPlStringA VersionReplyLanguageSection(int languageId);

// Reads the reply bytes (a UTF-8 or UTF-16LE mark is honoured, other text is 8-bit in the
// ANSI code page) into the record. False, with the record untouched, for a reply longer
// than kPlMaxVersionReplyBytes.
[[nodiscard]] bool ReadVersionReply(std::string_view bytes, int languageId, CPlUpdateVersionInfo& info);

// Whether a download address may be handed to the browser: "http://" or "https://"
// (in any case) followed by a host, and nothing in it below the space or above "~".
bool IsWebAddress(const CPlStringA& address);
