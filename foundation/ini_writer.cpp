#include "foundation/ini_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/number_text.h"

namespace {

constexpr char kFileStart[] = "\xEF\xBB\xBF\r\n";
constexpr char kClipboardHeader[] = "[Mirvale Clipboard]\r\n\r\n";
// Lines are gathered and written in pieces of this size.
constexpr size_t kWritePiece = 1 << 16;

// The byte itself, or a space for a line break: a line break inside a key, a value or a
// name would end the line early and let the rest of the text be read as keys or sections
// of its own.
constexpr char OneLineByte(char byte)
{
    return byte == '\n' || byte == '\r' ? ' ' : byte;
}

// Keys and names are short: a plain loop, which reads the source rather than fresh
// stores, costs less than a copy and a scan.
void CopyOnOneLine(char* out, const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = OneLineByte(bytes[i]);
}

// The text in UTF-8 on one line at out, which holds kUtf8BytesPerUnit bytes per unit; it
// ends at the first NUL. Plain ASCII is narrowed directly, eight units at a time where
// the processor offers it, anything else goes through the converter.
char* WriteOneLineUtf8(const CPlStringW& value, char* out)
{
    const char16_t* units = value.data();
    const size_t length = value.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i upperBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i space = _mm_set1_epi16(' ');
    for (; i + 8 <= length; i += 8) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(chunk, zero),
                                               _mm_cmpeq_epi16(_mm_and_si128(chunk, upperBits), zero));
        if (_mm_movemask_epi8(plain) != 0xFFFF)
            break;
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, cr));
        chunk = _mm_or_si128(_mm_andnot_si128(breaks, chunk), _mm_and_si128(breaks, space));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(chunk, chunk));
    }
#endif
    for (; i < length; ++i) {
        const char16_t unit = units[i];
        if (unit >= 0x80 || unit == 0)
            break;
        out[i] = OneLineByte(static_cast<char>(unit));
    }
    if (i == length)
        return out + length;
    const char16_t* nul = std::char_traits<char16_t>::find(units + i, length - i, 0);
    const size_t end = nul == nullptr ? length : static_cast<size_t>(nul - units);
    char* const rest = out + i;
    char* const stop = EncodeUtf8(units + i, end - i, rest);
    // Only ASCII bytes encode CR and LF.
    CopyOnOneLine(rest, rest, static_cast<size_t>(stop - rest));
    return stop;
}

}  // namespace

CPlIniWriter::CPlIniWriter(const CPlStringW& path) : m_path(path), m_folder(path.ExtractFolder())
{
    if (!m_file.Open(path)) {
        m_failed = true;
        return;
    }
    Append(kFileStart, sizeof kFileStart - 1);
}

CPlIniWriter::CPlIniWriter() = default;

CPlIniWriter::~CPlIniWriter()
{
    // Derived writers have finished their own part in their destructors; this one only
    // commits its text file.
    if (m_file.IsOpen() && !m_closed)
        CPlIniWriter::Close();
}

bool CPlIniWriter::IsOpen() const
{
    return m_file.IsOpen();
}

bool CPlIniWriter::Close()
{
    if (m_closed)
        return !m_failed;
    m_closed = true;
    if (!m_file.IsOpen())
        return false;
    Flush();
    if (!m_file.Commit())
        m_failed = true;
    return !m_failed;
}

void CPlIniWriter::Put(const char* bytes, size_t count)
{
    if (m_file.IsOpen() && !m_file.Write(bytes, count))
        m_failed = true;
}

char* CPlIniWriter::Reserve(size_t count)
{
    if (m_pending.size() - m_pendingLength < count) {
        Flush();
        if (m_pending.size() < count)
            m_pending.resize(std::max(count, kWritePiece + kWritePiece / 4));
    }
    return m_pending.data() + m_pendingLength;
}

void CPlIniWriter::Gather(const char* end)
{
    m_pendingLength = static_cast<size_t>(end - m_pending.data());
    if (m_pendingLength >= kWritePiece)
        Flush();
}

void CPlIniWriter::Append(const char* bytes, size_t count)
{
    char* at = Reserve(count);
    std::memcpy(at, bytes, count);
    Gather(at + count);
}

void CPlIniWriter::Flush()
{
    if (m_pendingLength > 0)
        Put(m_pending.data(), m_pendingLength);
    m_pendingLength = 0;
}

void CPlIniWriter::WriteSection(const CPlStringA& name)
{
    char* at = Reserve(name.size() + 5);
    if (!m_currentSection.IsEmpty()) {
        std::memcpy(at, "\r\n", 2);
        at += 2;
    }
    *at++ = '[';
    CopyOnOneLine(at, name.data(), name.size());
    at += name.size();
    std::memcpy(at, "]\r\n", 3);
    m_currentSection = name;
    Gather(at + 3);
}

char* CPlIniWriter::StartLine(const char* key, size_t valueCapacity)
{
    const size_t keyLength = std::strlen(key);
    char* line = Reserve(keyLength + 1 + valueCapacity + 2);
    CopyOnOneLine(line, key, keyLength);
    line[keyLength] = '=';
    return line + keyLength + 1;
}

void CPlIniWriter::FinishLine(char* valueEnd)
{
    std::memcpy(valueEnd, "\r\n", 2);
    Gather(valueEnd + 2);
}

void CPlIniWriter::WriteInt(const char* key, int value)
{
    constexpr size_t kDigits = 11;  // "-2147483648"
    char* digits = StartLine(key, kDigits);
    FinishLine(std::to_chars(digits, digits + kDigits, value).ptr);
}

void CPlIniWriter::WriteString(const char* key, const CPlStringW& value)
{
    FinishLine(WriteOneLineUtf8(value, StartLine(key, value.size() * kUtf8BytesPerUnit)));
}

void CPlIniWriter::WriteDouble(const char* key, double value)
{
    FinishLine(FormatDoubleTo(StartLine(key, kStoredNumberCapacity), value));
}

void CPlIniWriter::WriteBool(const char* key, bool value)
{
    WriteInt(key, value ? 1 : 0);
}

CPlStringW CPlIniWriter::MapFileName(CPlStringW& path)
{
    CPlStringW stored;
    if (m_mapper != nullptr && m_mapper->MapFileNameForStore(stored, path, m_folder))
        return stored;
    return MakeStoredPath(path, m_folder);
}

CPlStringWriter::CPlStringWriter() : m_text(kClipboardHeader) { }

CPlStringA CPlStringWriter::GetText() const
{
    const std::string_view pending = Pending();
    return m_text + CPlStringA(std::string(pending));
}

void CPlStringWriter::Put(const char* bytes, size_t count)
{
    m_text.append(bytes, count);
}
