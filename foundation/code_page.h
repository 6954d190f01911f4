#pragma once
// Conversions between UTF-16 text and 8-bit text in a code page. The system's
// ANSI code page is Windows-1252. Bytes a code page does not define become
// U+FFFD; characters it cannot represent become a single "?" byte. Every result
// ends at the first zero unit of its source.

#include <cstddef>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

// Code-page numbers as stored in files and passed to readers.
constexpr int kPlCodePageAnsi = 0;  // the system's ANSI code page (Windows-1252)
constexpr int kPlCodePageUtf7 = 65000;
constexpr int kPlCodePageUtf8 = 65001;

CPlStringW AnsiToWide(const CPlStringA& text);
CPlStringA WideToAnsi(const CPlStringW& text);

// The text decoded with the code page: 0 (ANSI), 1250 to 1258, 874, 20936 (GB2312),
// 10002 (Big5), 65000 (UTF-7), 65001 (UTF-8). An unknown code page gives the empty text.
CPlStringW CodePageToWide(const CPlStringA& text, int codePage);

// UTF-8 without a byte-order mark; invalid UTF-8 input bytes decode to U+FFFD.
CPlStringA WideToUtf8(const CPlStringW& text);
CPlStringW Utf8ToWide(const CPlStringA& text);

// The same conversions between buffers, for the readers and writers that convert every
// line: no zero ends them. Both return the end of what they wrote. The output holds up to
// kUtf8BytesPerUnit bytes per unit, or one unit per byte.
constexpr size_t kUtf8BytesPerUnit = 3;  // a surrogate pair: four bytes for two units
char* EncodeUtf8(const char16_t* units, size_t length, char* out);
char16_t* DecodeUtf8(const char* bytes, size_t length, char16_t* out);
