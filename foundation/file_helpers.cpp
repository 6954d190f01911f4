#include "foundation/file_helpers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <random>
#include <memory>
#include <system_error>

#include <zlib.h>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/progress_scope.h"
#include "platform/file_system.h"

namespace {

constexpr int kMaxFileCandidates = 5000;
constexpr int kMaxFolderCandidates = 500;
constexpr size_t kZlibChunk = 16384;
// Inflating into larger pieces keeps zlib on its fast path and the writes few.
constexpr size_t kInflateIn = 1 << 16;
constexpr size_t kInflateOut = 1 << 18;

// One generator for the run, seeded from the clock at first use, so that two calls in
// the same second do not try the same sequence of names again.
std::minstd_rand& NameGenerator()
{
    static std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
    return generator;
}

int RandomSuffix(int limit)
{
    return std::uniform_int_distribution<int>(0, limit)(NameGenerator());
}

bool CreateNewFolder(const CPlStringW& path)
{
    std::error_code error;
    return std::filesystem::create_directory(DiskPath(path), error);
}

const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

bool WriteAll(std::FILE* output, const unsigned char* bytes, size_t count)
{
    return count == 0 || (std::fwrite(bytes, 1, count, output) == count && !std::ferror(output));
}

}  // namespace

std::string DiskPath(const CPlStringW& path)
{
    return WideToUtf8(path);
}

bool IsRegularFile(const CPlStringW& path)
{
    return platform::IsRegularFile(DiskPath(path));
}

std::FILE* CreateNewFile(const CPlStringW& path)
{
    if (path.IsEmpty())
        return nullptr;
    // "x": fails when anything exists at the path, symbolic links included.
    return std::fopen(WideToUtf8(path).c_str(), "wbx");
}

CPlStringW MakeUniqueFileName(const CPlStringW& wantedPath)
{
    auto tryCreate = [](const CPlStringW& candidate, bool& stop) {
        std::FILE* file = CreateNewFile(candidate);
        if (file != nullptr) {
            std::fclose(file);
            return true;
        }
        // Only a taken name is worth another try; a missing or read-only folder is not.
        stop = errno != EEXIST;
        return false;
    };
    bool stop = false;
    if (tryCreate(wantedPath, stop))
        return wantedPath;
    if (stop || wantedPath.IsEmpty())
        return CPlStringW();
    const CPlStringW folder = wantedPath.ExtractFolder();
    const CPlStringW title = wantedPath.ExtractFileTitle();
    const CPlStringW extension = wantedPath.ExtractExtension();
    for (int attempt = 0; attempt < kMaxFileCandidates; ++attempt) {
        CPlStringW candidate = folder + title + u"_" + CPlStringW(RandomSuffix(9999)) + extension;
        if (tryCreate(candidate, stop))
            return candidate;
        if (stop)
            break;
    }
    return CPlStringW();
}

CPlStringW MakeUniqueFolderName(const CPlStringW& wantedPath)
{
    if (wantedPath.IsEmpty())
        return CPlStringW();
    if (CreateNewFolder(wantedPath))
        return wantedPath;
    CPlStringW base = wantedPath;
    const bool slash = base.CharAt(base.Length() - 1) == u'/';
    if (slash)
        base.pop_back();
    for (int attempt = 0; attempt < kMaxFolderCandidates; ++attempt) {
        CPlStringW candidate = base + u"_" + CPlStringW(RandomSuffix(999));
        if (slash)
            candidate += u'/';
        if (CreateNewFolder(candidate))
            return candidate;
        if (errno != EEXIST && !CurrentAppHelper()->FileExists(candidate))
            break;
    }
    return CPlStringW();
}

CPlReplacingFile::~CPlReplacingFile()
{
    Abandon();
}

bool CPlReplacingFile::Open(const CPlStringW& target)
{
    Abandon();
    m_failed = false;
    m_target = target;
    if (platform::IsReadOnlyFile(WideToUtf8(target).c_str()))
        return false;
    // In the target's folder, so that the rename stays on one file system; ".tmp" keeps
    // it a byte stream whatever the target's extension.
    m_temp = MakeUniqueFileName(target + u".tmp");
    if (m_temp.IsEmpty())
        return false;
    m_file = CurrentAppHelper()->OpenFile(m_temp, true);
    if (m_file == nullptr) {
        CurrentAppHelper()->DeleteFile(m_temp);
        m_temp.Clear();
        return false;
    }
    return true;
}

bool CPlReplacingFile::Write(const void* bytes, size_t count)
{
    if (m_file == nullptr || m_failed)
        return false;
    if (!WriteAll(m_file, static_cast<const unsigned char*>(bytes), count))
        m_failed = true;
    return !m_failed;
}

bool CPlReplacingFile::Commit(int64_t length)
{
    if (m_file == nullptr)
        return false;
    bool ok = !m_failed && std::fflush(m_file) == 0 && !std::ferror(m_file);
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (ok && length >= 0) {
        std::error_code error;
        std::filesystem::resize_file(DiskPath(m_temp), static_cast<uintmax_t>(length), error);
        ok = !error;
    }
    if (ok)
        ok = CurrentAppHelper()->MoveFile(m_temp, m_target);
    if (!ok)
        CurrentAppHelper()->DeleteFile(m_temp);
    m_temp.Clear();
    m_failed = !ok;
    return ok;
}

void CPlReplacingFile::Abandon()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.IsEmpty()) {
        CurrentAppHelper()->DeleteFile(m_temp);
        m_temp.Clear();
    }
}

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t count)
{
    const auto& table = CrcTable();
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t FileCrc32(std::FILE* file)
{
    if (file == nullptr)
        return 0;
    std::rewind(file);
    uint32_t crc = 0xFFFFFFFFu;
    unsigned char block[2048];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        crc = Crc32Update(crc, block, count);
    return ~crc;
}

bool FilesEqual(const CPlStringW& first, const CPlStringW& second)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    std::FILE* a = helper->OpenFile(first, false);
    std::FILE* b = helper->OpenFile(second, false);
    auto sizeOf = [](std::FILE* file) -> long {
        if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0)
            return -1;
        return std::ftell(file);
    };
    const long sizeA = sizeOf(a);
    const long sizeB = sizeOf(b);
    bool equal = false;
    if (a != nullptr && b != nullptr && sizeA >= 0 && sizeA == sizeB)
        equal = FileCrc32(a) == FileCrc32(b);
    if (a != nullptr)
        std::fclose(a);
    if (b != nullptr)
        std::fclose(b);
    return equal;
}

bool DeflateFile(std::FILE* input, std::FILE* output, uint64_t& written, uint64_t* read)
{
    written = 0;
    if (read != nullptr)
        *read = 0;
    if (input == nullptr || output == nullptr)
        return false;
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::array<unsigned char, kZlibChunk> in;
    std::array<unsigned char, kZlibChunk> out;
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const size_t count = std::fread(in.data(), 1, in.size(), input);
        if (std::ferror(input)) {
            ok = false;
            break;
        }
        if (read != nullptr)
            *read += count;
        flush = std::feof(input) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(count);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const size_t produced = out.size() - stream.avail_out;
            if (!WriteAll(output, out.data(), produced)) {
                ok = false;
                break;
            }
            written += produced;
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return ok;
}

bool InflateFile(std::FILE* input, uint64_t compressedCount, std::FILE* output, uint64_t maxOutput, uint64_t* produced,
                 uint64_t measureLimit, uint64_t* measured)
{
    if (produced != nullptr)
        *produced = 0;
    if (input == nullptr || output == nullptr)
        return false;
    z_stream stream{};
    // 15 + 32: a zlib or a gzip header, told apart by the inflater.
    if (inflateInit2(&stream, 47) != Z_OK)
        return false;
    // Sized to the job, so that small entries cost small buffers.
    const size_t inSize = static_cast<size_t>(std::clamp<uint64_t>(compressedCount, 1, kInflateIn));
    const size_t outSize = static_cast<size_t>(std::clamp<uint64_t>(maxOutput, kZlibChunk, kInflateOut));
    std::unique_ptr<unsigned char[]> in(new unsigned char[inSize]);
    std::unique_ptr<unsigned char[]> out(new unsigned char[outSize]);
    uint64_t budget = compressedCount;
    uint64_t total = 0;
    uint64_t inflated = 0;
    bool ended = false;
    bool failed = false;
    bool beyond = false;  // past maxOutput: only counted from here on
    while (!ended && !failed && budget > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(budget, inSize));
        const size_t count = std::fread(in.get(), 1, want, input);
        if (count == 0)
            break;
        budget -= count;
        CPlProgressScope::ReportCurrent(compressedCount - budget, compressedCount);
        stream.next_in = in.get();
        stream.avail_in = static_cast<uInt>(count);
        do {
            stream.next_out = out.get();
            stream.avail_out = static_cast<uInt>(outSize);
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            const size_t have = outSize - stream.avail_out;
            inflated += have;
            if (!beyond && have > maxOutput - total) {
                beyond = true;  // more than the entry claims: nothing more is written
                failed = measured == nullptr;
            }
            if (beyond) {
                if (failed || inflated > measureLimit) {
                    failed = true;
                    break;
                }
            } else if (!WriteAll(output, out.get(), have)) {
                failed = true;
                break;
            } else {
                total += have;
            }
            if (result == Z_STREAM_END) {
                ended = true;
                break;
            }
            // Z_BUF_ERROR: no progress possible until more input arrives.
            if (result == Z_BUF_ERROR)
                break;
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    }
    inflateEnd(&stream);
    if (produced != nullptr)
        *produced = total;
    if (measured != nullptr)
        *measured = inflated;
    return ended && !failed && !beyond;
}

CPlStringW FileInAnyCase(const CPlStringW& folder, const CPlStringW& name)
{
    return Utf8ToWide(
        CPlStringA(platform::PathInAnyCase(WideToUtf8(folder).c_str(), WideToUtf8(name).c_str()).c_str()));
}
