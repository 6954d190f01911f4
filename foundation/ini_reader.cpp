#include "foundation/ini_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/line_break_groups.h"
#include "foundation/number_text.h"
#include "foundation/progress_scope.h"

namespace {

// Units of a UTF-16 line up to its first NUL.
CPlStringW WideUpToNul(const std::u16string& units, size_t from, size_t count)
{
    const size_t end = std::min(units.size(), from + count);
    size_t stop = from;
    while (stop < end && units[stop] != 0)
        ++stop;
    return CPlStringW(units.substr(from, stop - from));
}

// The scans of a line take whole groups of 16 bytes, and start with a window of several
// groups taken at once: lines and values are short, and a loop that ends where they end
// costs a mispredicted branch on nearly every line, more than the groups the window adds.
constexpr size_t kGroup = 16;
// The bytes a line's first scan looks at: most lines of a document end within them.
constexpr size_t kLineWindow = 3 * kGroup;
// The bytes a value's widening takes at once: most values are shorter.
constexpr size_t kValueWindow = 2 * kGroup;
// Every buffer a line is read from holds this many readable bytes past its data, so that the
// scans never read outside it.
constexpr size_t kPadding = kLineWindow;
// A value's units have room for this many past its length, which its widening may write.
static_assert(kPadding >= kValueWindow);

// The first byte equal to either in the padded bytes, or null. Inlined with its bytes
// fixed, as it runs for every line.
template <char First, char Second> inline const char* FindEither(const char* bytes, size_t count)
{
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(First);
    const __m128i second = _mm_set1_epi8(Second);
    for (size_t i = 0; i < count; i += kGroup) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        unsigned found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second))));
        if (count - i < kGroup)
            found &= (1u << (count - i)) - 1;
        if (found != 0)
            return bytes + i + std::countr_zero(found);
    }
    return nullptr;
#else
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == First || bytes[i] == Second)
            return bytes + i;
    }
    return nullptr;
#endif
}

// The index of the lowest bit set, or npos when none is.
template <class Bits> inline size_t LowestBit(Bits bits)
{
    return bits != 0 ? static_cast<size_t>(std::countr_zero(bits)) : std::string_view::npos;
}

// The first line end (CR or LF) in the padded bytes, or null. The same pass looks for
// the key's "=": equals becomes the index of the first one before the line end, or npos.
inline const char* FindLineEnd(const char* bytes, size_t count, size_t& equals)
{
#if defined(__SSE2__)
    const __m128i sign = _mm_set1_epi8('=');
    uint64_t ends = 0;
    uint64_t signs = 0;
    for (size_t i = 0; i < kLineWindow; i += kGroup) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        ends |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(LineBreakBytes(chunk)))) << i;
        signs |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, sign)))) << i;
    }
    if (count < kLineWindow) {
        const uint64_t inside = (uint64_t(1) << count) - 1;
        ends &= inside;
        signs &= inside;
    }
    if (ends != 0) {
        const int end = std::countr_zero(ends);
        equals = LowestBit(signs & ((uint64_t(1) << end) - 1));
        return bytes + end;
    }
    equals = LowestBit(signs);
    for (size_t i = kLineWindow; i < count; i += kGroup) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        unsigned groupEnds = static_cast<unsigned>(_mm_movemask_epi8(LineBreakBytes(chunk)));
        unsigned groupSigns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, sign)));
        if (count - i < kGroup) {
            const unsigned inside = (1u << (count - i)) - 1;
            groupEnds &= inside;
            groupSigns &= inside;
        }
        if (groupEnds != 0) {
            const int end = std::countr_zero(groupEnds);
            groupSigns &= (1u << end) - 1;
            if (equals == std::string_view::npos && groupSigns != 0)
                equals = i + static_cast<size_t>(std::countr_zero(groupSigns));
            return bytes + i + end;
        }
        if (equals == std::string_view::npos && groupSigns != 0)
            equals = i + static_cast<size_t>(std::countr_zero(groupSigns));
    }
    return nullptr;
#else
    equals = std::string_view::npos;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r')
            return bytes + i;
        if (bytes[i] == '=' && equals == std::string_view::npos)
            equals = i;
    }
    return nullptr;
#endif
}

// Widens the plain ASCII bytes (padded) at the start into units, which have room for
// count rounded up to 16 and for at least kValueWindow: the number of bytes widened, count
// when all were plain. It stops at the first byte that needs the code page or is a NUL,
// which ends a value; the units from there on are undefined.
size_t WidenAscii(const char* bytes, size_t count, char16_t* units)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto widenGroup = [&](size_t i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + i), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + i + 8), _mm_unpackhi_epi8(chunk, zero));
        // The bytes of 0x80 and above, and the NULs.
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(chunk, _mm_cmpeq_epi8(chunk, zero))));
    };
    unsigned special = 0;
    for (size_t i = 0; i < kValueWindow; i += kGroup)
        special |= widenGroup(i) << i;
    if (count < kValueWindow)
        special &= (1u << count) - 1;
    if (special != 0)
        return static_cast<size_t>(std::countr_zero(special));
    for (size_t i = kValueWindow; i < count; i += kGroup) {
        special = widenGroup(i);
        if (count - i < kGroup)
            special &= (1u << (count - i)) - 1;
        if (special != 0)
            return i + static_cast<size_t>(std::countr_zero(special));
    }
    return count;
#else
    for (size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0 || byte >= 0x80)
            return i;
        units[i] = byte;
    }
    return count;
#endif
}

// The reused strings of a line are set in whole groups: assign and resize to a length known
// only at run time call memcpy and memset, which cost more than the few bytes of a key or a
// value, while the copy of a whole group is inlined. Cutting back afterwards is a store of
// the length.

// The count bytes (padded) as the text of out.
void AssignInGroups(CPlStringA& out, const char* bytes, size_t count)
{
    out.clear();
    for (size_t at = 0; at < count; at += kGroup)
        out.append(bytes + at, kGroup);
    out.resize(count);
}

// Makes out count units long for the caller to overwrite: the units it gains are zeros.
void ResizeForOverwrite(CPlStringW& out, size_t count)
{
    static constexpr char16_t kZeros[kValueWindow] = {};
    while (out.size() < count)
        out.append(kZeros, kValueWindow);
    out.resize(count);
}

}  // namespace

bool IPlReadIniClient::MapStoredFileName(CPlStringW&, const CPlStringW&, const CPlStringW&, EPlFileKind)
{
    return false;
}

bool IPlReadIniClient::MapFileNameForStore(CPlStringW&, const CPlStringW&, const CPlStringW&)
{
    return false;
}

CPlIniFileReader::CPlIniFileReader(const CPlStringW& path, int codePage) : m_codePage(codePage), m_path(path)
{
    m_folder = path.ExtractFolder();
    m_file = CurrentAppHelper()->OpenFile(path, false);
    if (m_file == nullptr)
        return;
    if (std::fseek(m_file, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_file);
        m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    std::fseek(m_file, 0, SEEK_SET);
    if (!CPlIniFileReader::ReadBlock())
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_block);
    if (m_blockLength >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        m_wide = true;
        m_position = 2;
    } else if (m_blockLength >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        m_codePage = kPlCodePageUtf8;
        m_position = 3;
    }
}

CPlIniFileReader::CPlIniFileReader(int codePage) : m_codePage(codePage) { }

CPlIniFileReader::~CPlIniFileReader()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool CPlIniFileReader::ReadBlock()
{
    if (m_file == nullptr || m_noMoreBlocks)
        return false;
    // The file is read in large pieces and handed out in blocks of 2048 bytes, so that a
    // block costs no copy. What the read delivers counts, not the size on disk: a text
    // stream delivers less.
    if (m_chunkUsed >= m_chunkLength) {
        if (m_chunk == nullptr) {
            // No more than a small file needs.
            m_chunkCapacity = static_cast<size_t>(std::clamp<uint64_t>(m_size, kBlockSize, kChunkSize));
            m_chunk.reset(new char[m_chunkCapacity + kPadding]());
        }
        m_chunkLength = std::fread(m_chunk.get(), 1, m_chunkCapacity, m_file);
        m_chunkUsed = 0;
        CPlProgressScope::ReportCurrent(m_consumed, m_size);
    }
    const size_t count = std::min<size_t>(kBlockSize, m_chunkLength - m_chunkUsed);
    if (count == 0) {
        m_noMoreBlocks = true;
        m_blockLength = 0;
        m_position = 0;
        return false;
    }
    m_block = m_chunk.get() + m_chunkUsed;
    m_chunkUsed += count;
    m_consumed += count;
    m_blockLength = static_cast<uint32_t>(count);
    m_position = 0;
    return true;
}

bool CPlIniFileReader::IsOpen() const
{
    return m_file != nullptr;
}

void CPlIniFileReader::SetSingleBlock(std::vector<char> data)
{
    m_blockLength = static_cast<uint32_t>(data.size());
    m_text = std::move(data);
    m_text.resize(m_text.size() + kPadding);
    m_block = m_text.data();
    m_size = m_blockLength;
    m_consumed = m_blockLength;
    m_position = 0;
}

void CPlIniFileReader::SkipLfAfterCr()
{
    if (m_position >= m_blockLength && !ReadBlock())
        return;
    if (m_wide) {
        if (m_blockLength - m_position >= 2 && m_block[m_position] == '\n' && m_block[m_position + 1] == 0)
            m_position += 2;
    } else if (m_block[m_position] == '\n') {
        ++m_position;
    }
}

bool CPlIniFileReader::Read8BitLine(std::string_view& line, size_t& equals)
{
    bool assembling = false;
    for (;;) {
        if (m_position >= m_blockLength && !ReadBlock()) {
            // A last line without an end still counts.
            if (assembling)
                FinishAssembly(line, equals);
            return assembling;
        }
        const char* from = m_block + m_position;
        const size_t available = m_blockLength - m_position;
        const char* end = FindLineEnd(from, available, equals);
        if (end == nullptr) {
            if (!assembling)
                m_assembly.clear();
            assembling = true;
            m_assembly.append(from, available);
            m_position = m_blockLength;
            continue;
        }
        const size_t length = static_cast<size_t>(end - from);
        if (assembling) {
            m_assembly.append(from, length);
            FinishAssembly(line, equals);
        } else {
            line = std::string_view(from, length);
        }
        m_position += static_cast<uint32_t>(length) + 1;
        // A CR at the very end of a block makes the next block be read to look for its LF,
        // which may read over the line: it is kept aside first.
        if (*end == '\r') {
            if (m_position >= m_blockLength && !assembling) {
                m_assembly.assign(from, length);
                line = PadAssembly();
            }
            SkipLfAfterCr();
        }
        return true;
    }
}

void CPlIniFileReader::FinishAssembly(std::string_view& line, size_t& equals)
{
    line = PadAssembly();
    const char* found = FindEither<'=', '='>(line.data(), line.size());
    equals = found == nullptr ? std::string_view::npos : static_cast<size_t>(found - line.data());
}

bool CPlIniFileReader::ReadWideLine(std::u16string& line)
{
    line.clear();
    bool started = false;
    for (;;) {
        if (m_position >= m_blockLength && !ReadBlock())
            return started;
        started = true;
        if (m_blockLength - m_position < 2) {
            // A unit split between two reads (or the lone last byte of an odd file).
            const auto low = static_cast<unsigned char>(m_block[m_position]);
            m_position = m_blockLength;
            if (!ReadBlock())
                return true;  // the lone last byte is dropped
            const auto high = static_cast<unsigned char>(m_block[0]);
            m_position = 1;
            const char16_t unit = static_cast<char16_t>(low | (high << 8));
            if (unit == u'\n')
                return true;
            if (unit == u'\r') {
                SkipLfAfterCr();
                return true;
            }
            line.push_back(unit);
            continue;
        }
        while (m_blockLength - m_position >= 2) {
            const auto low = static_cast<unsigned char>(m_block[m_position]);
            const auto high = static_cast<unsigned char>(m_block[m_position + 1]);
            m_position += 2;
            const char16_t unit = static_cast<char16_t>(low | (high << 8));
            if (unit == u'\n')
                return true;
            if (unit == u'\r') {
                SkipLfAfterCr();
                return true;
            }
            line.push_back(unit);
        }
    }
}

std::string_view CPlIniFileReader::PadAssembly()
{
    const size_t length = m_assembly.size();
    m_assembly.append(kPadding, '\0');
    return std::string_view(m_assembly.data(), length);
}

void CPlIniFileReader::DecodeInto(CPlStringW& out, std::string_view bytes)
{
    // Plain ASCII is the same in every code page but UTF-7: widened directly, in whole
    // groups, which the capacity leaves room for (the terminating zero is put back).
    size_t plain = 0;
    if (m_codePage != kPlCodePageUtf7) {
        if (out.capacity() < bytes.size() + kPadding)
            out.reserve(bytes.size() + kPadding);
        ResizeForOverwrite(out, bytes.size());
        plain = WidenAscii(bytes.data(), bytes.size(), out.data());
        out.data()[bytes.size()] = u'\0';
        if (plain == bytes.size())
            return;
    }
    // UTF-8 never decodes to more units than it has bytes: decoded in place, up to the NUL.
    // The runs of bytes of 0x80 and above go through the converter, the plain runs between
    // them are widened in groups; an ASCII byte ends every sequence, so a run decodes as
    // it would in the whole value.
    if (m_codePage == kPlCodePageUtf8) {
        const char* const text = bytes.data();
        const size_t count = bytes.size();
        char16_t* units = out.data() + plain;
        size_t at = plain;
        while (at < count && text[at] != 0) {
            size_t run = at + 1;
            while (run < count && (text[run] & 0x80) != 0)
                ++run;
            units = DecodeUtf8(text + at, run - at, units);
            const size_t widened = WidenAscii(text + run, count - run, units);
            units += widened;
            at = run + widened;
        }
        // The groups may have overwritten the terminating zero: put back at the new end.
        const auto length = static_cast<size_t>(units - out.data());
        out.resize(length);
        out.data()[length] = u'\0';
        return;
    }
    m_narrow.assign(bytes.data(), bytes.size());
    // Copied rather than moved, so that the reused value keeps its capacity.
    const CPlStringW decoded = CodePageToWide(m_narrow, m_codePage);
    out.assign(decoded);
}

bool CPlIniFileReader::HandleWideLine(const std::u16string& units, IPlReadIniClient* client)
{
    if (units.empty())
        return false;
    if (units[0] == u'[') {
        const size_t close = units.find(u']');
        if (close == std::u16string::npos)
            return false;
        SectionName = WideToAnsi(CPlStringW(units.substr(1, close - 1)));
        return true;
    }
    const size_t equals = units.find(u'=');
    if (equals == std::u16string::npos || equals == 0 || client == nullptr)
        return false;
    m_key = WideToAnsi(CPlStringW(units.substr(0, equals)));
    m_value = WideUpToNul(units, equals + 1, units.size());
    client->OnValue(m_key, m_value, *this);
    return false;
}

bool CPlIniFileReader::Handle8BitLine(std::string_view bytes, size_t equals, IPlReadIniClient* client)
{
    if (bytes.empty())
        return false;
    if (bytes[0] == '[') {
        const size_t close = bytes.find(']');
        if (close == std::string_view::npos)
            return false;
        SectionName.assign(bytes.data() + 1, close - 1);
        return true;
    }
    if (client == nullptr || equals == 0 || equals == std::string_view::npos)
        return false;
    AssignInGroups(m_key, bytes.data(), equals);
    DecodeInto(m_value, bytes.substr(equals + 1));
    client->OnValue(m_key, m_value, *this);
    return false;
}

bool CPlIniFileReader::ReadFirstSection()
{
    return ReadSection(nullptr);
}

// Every line of a document passes through here: what it calls is inlined.
[[gnu::flatten]] bool CPlIniFileReader::ReadSection(IPlReadIniClient* client)
{
    if (m_wide) {
        while (ReadWideLine(m_wideLine)) {
            if (HandleWideLine(m_wideLine, client))
                return true;
        }
    } else {
        std::string_view line;
        size_t equals = 0;
        for (;;) {
            // Most lines end inside their block: taken here without the general reading.
            const char* end = nullptr;
            if (m_position < m_blockLength) {
                const char* from = m_block + m_position;
                end = FindLineEnd(from, m_blockLength - m_position, equals);
                if (end != nullptr && (*end == '\n' || end + 1 < m_block + m_blockLength)) {
                    line = std::string_view(from, static_cast<size_t>(end - from));
                    m_position += static_cast<uint32_t>(line.size()) + 1;
                    if (*end == '\r' && m_block[m_position] == '\n')
                        ++m_position;
                } else {
                    end = nullptr;
                }
            }
            if (end == nullptr && !Read8BitLine(line, equals))
                break;
            if (Handle8BitLine(line, equals, client))
                return true;
        }
    }
    SectionName.Clear();
    return false;
}

void CPlIniFileReader::SetFileNameMapper(IPlReadIniClient* mapper)
{
    m_mapper = mapper;
}

CPlStringW CPlIniFileReader::MapFileName(const CPlStringW& storedName, EPlFileKind kind)
{
    CPlStringW path;
    if (m_mapper != nullptr && m_mapper->MapStoredFileName(path, storedName, m_folder, kind))
        return path;
    return ResolveStoredPath(storedName, m_folder);
}

CPlStringW CPlIniFileReader::ReadLine()
{
    CPlStringW text;
    if (m_wide) {
        std::u16string units;
        if (ReadWideLine(units))
            text = WideUpToNul(units, 0, units.size());
    } else {
        std::string_view line;
        size_t equals = 0;
        if (Read8BitLine(line, equals))
            DecodeInto(text, line);
    }
    return text;
}

double CPlIniFileReader::ValueToDouble(const CPlStringW& value, double def)
{
    return ScanDoubleDef(value, def);
}

int CPlIniFileReader::ValueToInt(const CPlStringW& value, int def)
{
    return value.ToInt(def);
}

uint64_t CPlIniFileReader::RemainingBytes() const
{
    const uint64_t offset = m_consumed - m_blockLength + m_position;
    return m_size > offset ? m_size - offset : 0;
}

bool CPlIniFileReader::SeekFileToPosition(uint64_t& offset)
{
    offset = m_consumed - m_blockLength + m_position;
    // The block and what was read ahead are given up; the next line read starts a new block
    // at the file position.
    m_consumed = offset;
    m_blockLength = 0;
    m_position = 0;
    m_chunkLength = 0;
    m_chunkUsed = 0;
    m_noMoreBlocks = false;
    return std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0;
}

bool CPlIniFileReader::CopyDataToFile(uint64_t count, const CPlStringW& target)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    std::FILE* out = target.IsEmpty() ? nullptr : helper->OpenFile(target, true);
    bool ok = out != nullptr;
    uint64_t left = count;
    // First what the current block still holds, then straight from the file.
    const uint64_t inBlock = std::min<uint64_t>(left, m_blockLength - m_position);
    if (inBlock > 0) {
        if (ok && std::fwrite(m_block + m_position, 1, inBlock, out) != inBlock)
            ok = false;
        m_position += static_cast<uint32_t>(inBlock);
        left -= inBlock;
    }
    if (left > 0 && m_file != nullptr) {
        uint64_t offset = 0;
        if (SeekFileToPosition(offset)) {
            char chunk[16384];
            while (left > 0) {
                const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof chunk));
                const size_t got = std::fread(chunk, 1, want, m_file);
                if (got == 0)
                    break;
                m_consumed += got;
                left -= got;
                if (ok && std::fwrite(chunk, 1, got, out) != got)
                    ok = false;
                CPlProgressScope::ReportCurrent(m_consumed, m_size);
            }
        }
    }
    if (out != nullptr) {
        ok = std::fclose(out) == 0 && ok;
        if (!ok || left > 0)
            helper->DeleteFile(target);
    }
    return ok && left == 0;
}

bool CPlIniFileReader::InflateDataToFile(uint64_t count, const CPlStringW& target, uint64_t uncompressedSize,
                                         uint64_t measureLimit, uint64_t* inflated)
{
    if (m_file == nullptr) {
        SkipData(count);
        return false;
    }
    const bool complete = count <= RemainingBytes();
    uint64_t offset = 0;
    bool ok = SeekFileToPosition(offset) && complete;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    std::FILE* out = ok && !target.IsEmpty() ? helper->OpenFile(target, true) : nullptr;
    if (out != nullptr) {
        // The inflater reports its share of the data; that is this stretch of the file.
        const double size = static_cast<double>(std::max<uint64_t>(m_size, 1));
        CPlProgressScope stretch(static_cast<double>(offset) / size, static_cast<double>(offset + count) / size);
        uint64_t produced = 0;
        ok = InflateFile(m_file, count, out, uncompressedSize, &produced, measureLimit, inflated)
            && produced == uncompressedSize;
        ok = std::fclose(out) == 0 && ok;
        if (!ok)
            helper->DeleteFile(target);
    } else {
        ok = false;
    }
    // Line reading goes on at the first byte after the data, however the inflate went.
    const uint64_t next = complete ? offset + count : m_size;
    m_consumed = next;
    std::fseek(m_file, static_cast<long>(next), SEEK_SET);
    return ok;
}

bool CPlIniFileReader::SkipData(uint64_t count)
{
    const bool complete = count <= RemainingBytes();
    const uint64_t inBlock = std::min<uint64_t>(count, m_blockLength - m_position);
    m_position += static_cast<uint32_t>(inBlock);
    const uint64_t left = count - inBlock;
    if (left > 0 && m_file != nullptr) {
        uint64_t offset = 0;
        SeekFileToPosition(offset);
        const uint64_t next = complete ? offset + left : m_size;
        m_consumed = next;
        std::fseek(m_file, static_cast<long>(next), SEEK_SET);
    } else if (left > 0) {
        m_position = m_blockLength;
    }
    return complete;
}

CPlStringReader::CPlStringReader(const CPlStringA& text, int codePage) : CPlIniFileReader(codePage)
{
    SetSingleBlock(std::vector<char>(text.begin(), text.end()));
}
