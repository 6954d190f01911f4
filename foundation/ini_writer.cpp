#include "foundation/ini_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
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
// The text is put in whole pieces, so that every write of a document file starts at a
// multiple of the piece: a piece off the stream's block goes out as two writes, the first
// through the stream's buffer. The piece grows with the text, from the first size to the
// largest, each the size of all put before it; a short text needs no large room, and a
// long one goes out in large writes, for which the kernel keeps the file in large pages
// of its cache and does far less work per byte.
constexpr size_t kLargestPiece = 1 << 20;

// The byte itself, or a space for a line break: a line break inside a key, a value or a
// name would end the line early and let the rest of the text be read as keys or sections
// of its own.
constexpr char OneLineByte(char byte)
{
    return byte == '\n' || byte == '\r' ? ' ' : byte;
}

// Names and long keys: a plain loop, which reads the source rather than fresh stores.
void CopyOnOneLine(char* out, const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = OneLineByte(bytes[i]);
}

// The longest key copied while it is measured.
constexpr size_t kShortKey = 24;

// The key on one line at out, which has room for kShortKey bytes: its length, or kShortKey
// when it has that many bytes or more. Its first sixteen bytes are read at once when they
// lie on the key's page, where reading past its end cannot fault (the address sanitizer
// is told so); what is stored past its end is overwritten by the rest of the line.
[[gnu::no_sanitize_address]] size_t CopyShortKey(const char* key, char* out)
{
    size_t length = 0;
#if defined(__SSE2__)
    constexpr uintptr_t kPage = 4096;
    constexpr size_t kGroup = 16;
    static_assert(kGroup <= kShortKey);
    if ((reinterpret_cast<uintptr_t>(key) & (kPage - 1)) <= kPage - kGroup) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_setzero_si128())));
        const __m128i breaks =
            _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')));
        chunk = _mm_or_si128(_mm_andnot_si128(breaks, chunk), _mm_and_si128(breaks, _mm_set1_epi8(' ')));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        if (ends != 0)
            return static_cast<size_t>(std::countr_zero(ends));
        length = kGroup;
    }
#endif
    for (; length < kShortKey; ++length) {
        const char byte = key[length];
        if (byte == '\0')
            break;
        out[length] = OneLineByte(byte);
    }
    return length;
}

// Narrows the plain ASCII units at the start (line breaks blanked) to bytes at out,
// sixteen or eight at a time where the processor offers it: the number of units
// narrowed. It stops at the first unit that needs more than one byte or is a NUL. The
// group stores stay within count bytes but may write up to sixteen past what was narrowed.
size_t NarrowPlainUnits(const char16_t* units, size_t count, char* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i upperBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i space = _mm_set1_epi16(' ');
    // The eight units at "at" with their line breaks blanked, still in 16 bits; plain
    // marks the plain ones.
    auto blankGroup = [&](size_t at, __m128i& plain) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
        plain = _mm_andnot_si128(_mm_cmpeq_epi16(chunk, zero), _mm_cmpeq_epi16(_mm_and_si128(chunk, upperBits), zero));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, cr));
        return _mm_or_si128(_mm_andnot_si128(breaks, chunk), _mm_and_si128(breaks, space));
    };
    // The eight units at "at" narrowed: how many of them, from the first, are plain.
    auto narrowGroup = [&](size_t at) {
        __m128i plain;
        const __m128i chunk = blankGroup(at, plain);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(chunk, chunk));
        return static_cast<size_t>(std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(plain)))) / 2;
    };
    // Two groups a step while both are plain, then one.
    for (; i + 16 <= count; i += 16) {
        __m128i firstPlain;
        __m128i secondPlain;
        const __m128i first = blankGroup(i, firstPlain);
        const __m128i second = blankGroup(i + 8, secondPlain);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
        const auto plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(firstPlain, secondPlain)));
        if (plain != 0xFFFF)
            return i + static_cast<size_t>(std::countr_one(plain));
    }
    for (; i + 8 <= count; i += 8) {
        const size_t plain = narrowGroup(i);
        if (plain < 8)
            return i + plain;
    }
    // The last units as one more group that overlaps the plain units before them.
    if (i < count && count >= 8) {
        const size_t at = count - 8;
        return at + narrowGroup(at);
    }
#endif
    for (; i < count; ++i) {
        const char16_t unit = units[i];
        if (unit >= 0x80 || unit == 0)
            break;
        out[i] = OneLineByte(static_cast<char>(unit));
    }
    return i;
}

// The text in UTF-8 on one line at out, which holds kUtf8BytesPerUnit bytes per unit; it
// ends at the first NUL. Runs of plain ASCII are narrowed directly, the runs between them
// go through the converter; their bytes are all 0x80 or above, so no line break among them.
char* WriteOneLineUtf8(const CPlStringW& value, char* out)
{
    const char16_t* units = value.data();
    const size_t length = value.size();
    size_t i = 0;
    while (i < length) {
        const size_t plain = NarrowPlainUnits(units + i, length - i, out);
        i += plain;
        out += plain;
        if (i == length || units[i] == 0)
            break;
        // A surrogate pair lies within one run, so the converter sees it whole.
        size_t run = i + 1;
        while (run < length && units[run] >= 0x80)
            ++run;
        out = EncodeUtf8(units + i, run - i, out);
        i = run;
    }
    return out;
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
    // commits its text file. A destructor has no one to tell: an owner that needs to know
    // whether the file was written calls Close itself.
    if (m_file.IsOpen() && !m_closed)
        static_cast<void>(CPlIniWriter::Close());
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
        PutWholePieces();
        if (m_pending.size() - m_pendingLength < count)
            m_pending.resize(std::max(m_pendingLength + count, m_piece + m_piece / 4));
    }
    return m_pending.data() + m_pendingLength;
}

void CPlIniWriter::Gather(const char* end)
{
    m_pendingLength = static_cast<size_t>(end - m_pending.data());
    if (m_pendingLength >= m_piece)
        PutWholePieces();
}

void CPlIniWriter::Append(const char* bytes, size_t count)
{
    char* at = Reserve(count);
    std::memcpy(at, bytes, count);
    Gather(at + count);
}

void CPlIniWriter::PutWholePieces()
{
    const size_t whole = m_pendingLength - m_pendingLength % m_piece;
    if (whole == 0)
        return;
    Put(m_pending.data(), whole);
    m_pendingLength -= whole;
    std::memmove(m_pending.data(), m_pending.data() + whole, m_pendingLength);
    // The largest power of two that divides all put so far: the next write starts at a
    // multiple of it.
    m_put += whole;
    m_piece = std::clamp<size_t>(m_put & (~m_put + 1), kFirstPiece, kLargestPiece);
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
    // Keys are short: measured while they are copied, within room for a short key. A
    // longer one is measured first and copied again.
    char* line = Reserve(kShortKey + 1 + valueCapacity + 2);
    size_t length = CopyShortKey(key, line);
    if (length == kShortKey && key[length] != '\0') {
        length = std::strlen(key);
        line = Reserve(length + 1 + valueCapacity + 2);
        CopyOnOneLine(line, key, length);
    }
    line[length] = '=';
    return line + length + 1;
}

void CPlIniWriter::FinishLine(char* valueEnd)
{
    std::memcpy(valueEnd, "\r\n", 2);
    Gather(valueEnd + 2);
}

// Every line of a document is written through these three: what they call is inlined.
[[gnu::flatten]] void CPlIniWriter::WriteInt(const char* key, int value)
{
    constexpr size_t kDigits = 11;  // "-2147483648"
    char* digits = StartLine(key, kDigits);
    FinishLine(std::to_chars(digits, digits + kDigits, value).ptr);
}

[[gnu::flatten]] void CPlIniWriter::WriteString(const char* key, const CPlStringW& value)
{
    FinishLine(WriteOneLineUtf8(value, StartLine(key, value.size() * kUtf8BytesPerUnit)));
}

[[gnu::flatten]] void CPlIniWriter::WriteDouble(const char* key, double value)
{
    FinishLine(FormatDoubleTo(StartLine(key, kStoredNumberCapacity), value));
}

void CPlIniWriter::WriteBool(const char* key, bool value)
{
    WriteInt(key, value ? 1 : 0);
}

CPlStringW CPlIniWriter::MapFileName(CPlStringW& path, EPlFileKind)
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
