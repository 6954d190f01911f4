#include "foundation/file_helpers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <zlib.h>

#include "foundation/code_page.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

std::string Noise(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Text that compresses well but is not trivial.
std::string Text(size_t count)
{
    std::string text;
    for (int i = 0; text.size() < count; ++i)
        text += "key" + std::to_string(i % 977) + "=value " + std::to_string(i) + "\r\n";
    text.resize(count);
    return text;
}

std::FILE* Open(const std::string& path, const char* mode)
{
    std::FILE* file = std::fopen(path.c_str(), mode);
    EXPECT_NE(file, nullptr) << path;
    return file;
}

std::string Gzip(const std::string& bytes)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(FileHelpers, Crc32IsTheStandardCheck)
{
    ScratchFolder folder;
    std::FILE* check = Open(folder.Write("check", "123456789"), "rb");
    EXPECT_EQ(FileCrc32(check), 0xCBF43926u);
    std::fclose(check);
    std::FILE* empty = Open(folder.Write("empty", ""), "rb");
    EXPECT_EQ(FileCrc32(empty), 0u);
    std::fclose(empty);
    // Several blocks, and a stream that is not at its start: it is rewound.
    const std::string noise = Noise(10000, 1);
    std::FILE* big = Open(folder.Write("big", noise), "rb");
    std::fseek(big, 500, SEEK_SET);
    EXPECT_EQ(FileCrc32(big), crc32(0, reinterpret_cast<const Bytef*>(noise.data()), static_cast<uInt>(noise.size())));
    std::fclose(big);
    // Continued in pieces, without the inversions.
    uint32_t running = Crc32Update(0xFFFFFFFFu, "1234", 4);
    running = Crc32Update(running, "56789", 5);
    EXPECT_EQ(~running, 0xCBF43926u);
}

TEST(FileHelpers, FilesEqualComparesSizeAndCrc)
{
    ScratchFolder folder;
    const std::string noise = Noise(5000, 2);
    const CPlStringW a = Path(folder.Write("a", noise));
    const CPlStringW b = Path(folder.Write("b", noise));
    const CPlStringW shorter = Path(folder.Write("c", noise.substr(1)));
    std::string changed = noise;
    changed[4000] ^= 1;
    const CPlStringW other = Path(folder.Write("d", changed));
    EXPECT_TRUE(FilesEqual(a, b));
    EXPECT_FALSE(FilesEqual(a, shorter));
    EXPECT_FALSE(FilesEqual(a, other));
    EXPECT_FALSE(FilesEqual(a, Path(folder / "missing")));
    EXPECT_FALSE(FilesEqual(Path(folder / "missing"), Path(folder / "missing")));
}

TEST(FileHelpers, DeflatedDataInflatesBackByteForByte)
{
    ScratchFolder folder;
    for (const std::string& data : {std::string(), Text(100), Text(200000), Noise(70000, 3)}) {
        const std::string source = folder.Write("in", data);
        std::FILE* in = Open(source, "rb");
        std::FILE* packed = Open(folder / "packed", "wb");
        uint64_t written = 0;
        uint64_t read = 0;
        ASSERT_TRUE(DeflateFile(in, packed, written, &read));
        std::fclose(in);
        std::fclose(packed);
        const std::string zipped = ReadBytes(folder / "packed");
        EXPECT_EQ(written, zipped.size());
        EXPECT_EQ(read, data.size());
        // Level 1, window 15: a zlib header 78 01.
        ASSERT_GE(zipped.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(zipped[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(zipped[1]), 0x01);

        std::FILE* z = Open(folder / "packed", "rb");
        std::FILE* out = Open(folder / "out", "wb");
        uint64_t produced = 0;
        EXPECT_TRUE(InflateFile(z, zipped.size(), out, data.size(), &produced));
        std::fclose(z);
        std::fclose(out);
        EXPECT_EQ(produced, data.size());
        EXPECT_EQ(ReadBytes(folder / "out"), data);
    }
}

TEST(FileHelpers, InflateAcceptsGzipAndRejectsBrokenStreams)
{
    ScratchFolder folder;
    const std::string data = Text(50000);
    const std::string gzip = Gzip(data);
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string zlib(size, '\0');
    compress2(reinterpret_cast<Bytef*>(zlib.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    zlib.resize(size);
    std::string corrupt = zlib;
    corrupt[zlib.size() / 2] ^= 0x55;
    struct Case {
        const char* rule;
        std::string bytes;
        uint64_t budget;
        uint64_t maxOutput;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"gzip framing", gzip, gzip.size(), UINT64_MAX, true},
        {"zlib framing", zlib, zlib.size(), UINT64_MAX, true},
        {"a budget smaller than the stream", zlib, zlib.size() - 1, UINT64_MAX, false},
        {"a truncated file", zlib.substr(0, zlib.size() / 3), zlib.size(), UINT64_MAX, false},
        {"corrupt data", corrupt, corrupt.size(), UINT64_MAX, false},
        {"not compressed at all", data.substr(0, 1000), 1000, UINT64_MAX, false},
        {"more output than allowed", zlib, zlib.size(), data.size() - 1, false},
        {"exactly the allowed output", zlib, zlib.size(), data.size(), true},
        {"an empty input", "", 0, UINT64_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::FILE* in = Open(folder.Write("in", c.bytes), "rb");
        std::FILE* out = Open(folder / "out", "wb");
        uint64_t produced = 0;
        EXPECT_EQ(InflateFile(in, c.budget, out, c.maxOutput, &produced), c.ok);
        std::fclose(in);
        std::fclose(out);
        if (c.ok) {
            EXPECT_EQ(ReadBytes(folder / "out"), data);
        }
        EXPECT_LE(produced, c.maxOutput);
    }
}

TEST(FileHelpers, StreamErrorsMakeDeflateFail)
{
    ScratchFolder folder;
    std::FILE* in = Open(folder.Write("in", Noise(300000, 4)), "rb");
    std::FILE* full = Open("/dev/full", "wb");
    uint64_t written = 0;
    EXPECT_FALSE(DeflateFile(in, full, written));
    std::fclose(in);
    std::fclose(full);
}

TEST(FileHelpers, UniqueFileNamesAreCreatedAndNeverShared)
{
    ScratchFolder folder;
    const CPlStringW wanted = Path(folder / "plan.mvp");
    // Free: the name itself, created at once.
    EXPECT_EQ(MakeUniqueFileName(wanted), wanted);
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.mvp"));
    std::set<CPlStringW> names;
    for (int i = 0; i < 50; ++i) {
        const CPlStringW name = MakeUniqueFileName(wanted);
        ASSERT_FALSE(name.IsEmpty());
        EXPECT_EQ(name.ExtractFolder(), wanted.ExtractFolder());
        const std::string file = std::string(WideToUtf8(name.ExtractFileName()));
        ASSERT_EQ(file.rfind("plan_", 0), 0u) << file;
        ASSERT_GE(file.size(), 10u);
        EXPECT_EQ(file.substr(file.size() - 4), ".mvp");
        const int n = std::stoi(file.substr(5, file.size() - 9));
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 9999);
        EXPECT_TRUE(std::filesystem::exists(WideToUtf8(name).c_str()));
        EXPECT_TRUE(names.insert(name).second);
    }
    // A folder that cannot take a file gives no name rather than an existing one.
    EXPECT_TRUE(MakeUniqueFileName(Path(folder / "missing/plan.mvp")).IsEmpty());
}

TEST(FileHelpers, UniqueFolderNamesAreCreated)
{
    ScratchFolder folder;
    const CPlStringW wanted = Path(folder / "unpack");
    EXPECT_EQ(MakeUniqueFolderName(wanted), wanted);
    const CPlStringW second = MakeUniqueFolderName(wanted);
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_EQ(second.Left(wanted.Length() + 1), wanted + u"_");
    EXPECT_TRUE(std::filesystem::is_directory(std::string(WideToUtf8(second))));
    EXPECT_TRUE(MakeUniqueFolderName(Path(folder / "missing/unpack")).IsEmpty());
}

TEST(FileHelpers, CreateNewFileRefusesAnythingThatExists)
{
    ScratchFolder folder;
    const std::string taken = folder.Write("taken.txt", "keep");
    EXPECT_EQ(CreateNewFile(Path(taken)), nullptr);
    std::filesystem::create_symlink(folder / "nowhere", folder / "link");
    EXPECT_EQ(CreateNewFile(Path(folder / "link")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
    std::FILE* file = CreateNewFile(Path(folder / "new.txt"));
    ASSERT_NE(file, nullptr);
    // A byte stream whatever the extension.
    std::fputs("a\nb", file);
    std::fclose(file);
    EXPECT_EQ(ReadBytes(folder / "new.txt"), "a\nb");
    EXPECT_EQ(ReadBytes(taken), "keep");
}

TEST(FileHelpers, ReplacingFileCommitsOnlyCompleteWrites)
{
    ScratchFolder folder;
    const std::string target = folder.Write("doc.mvp", "old");
    {
        CPlReplacingFile file;
        ASSERT_TRUE(file.Open(Path(target)));
        ASSERT_TRUE(file.Write("new text", 8));
        // Cut to a given length on commit.
        EXPECT_TRUE(file.Commit(3));
    }
    EXPECT_EQ(ReadBytes(target), "new");
    {
        CPlReplacingFile file;
        ASSERT_TRUE(file.Open(Path(target)));
        ASSERT_TRUE(file.Write("abandoned", 9));
    }
    EXPECT_EQ(ReadBytes(target), "new");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

}  // namespace
