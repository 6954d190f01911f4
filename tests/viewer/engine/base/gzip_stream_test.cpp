#include "viewer/engine/base/gzip_stream.h"

#include "viewer/engine/base/logging.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Bytes that compress poorly, so that they cross several 16 KB buffers.
std::string NoisyText(std::size_t size)
{
    std::string text(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : text) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return text;
}

std::string Bytes(TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::string Compress(const std::string& data)
{
    TMemoryStream target;
    {
        // The trailer is written when the gzip stream is freed; the target
        // outlives it to show what was written.
        TGZFileStream gzip(&target, true);
        gzip.SetSourceOwner(false);
        gzip.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
    }
    return Bytes(target);
}

std::unique_ptr<TGZFileStream> Reader(const std::string& bytes)
{
    return std::make_unique<TGZFileStream>(MemoryStreamLoadFromString(bytes, true), false);
}

std::string ReadAll(TStream& stream)
{
    std::string result;
    char buffer[5000];
    for (;;) {
        std::int64_t n = stream.Read(buffer, sizeof buffer);
        if (n <= 0)
            return result;
        result.append(buffer, static_cast<std::size_t>(n));
    }
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

std::string ErrorOfReadingAll(const std::string& bytes)
{
    try {
        auto reader = Reader(bytes);
        ReadAll(*reader);
    } catch (const EZlibError& e) {
        return e.Message();
    }
    return "no error";
}

TEST(GzipStreamTest, WrittenFileHasHeaderTrailerAndReadsBackEqual)
{
    const std::string data = NoisyText(70000) + std::string(30000, 'a');
    const std::string file = Compress(data);
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(file.substr(0, 10), std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x00", 10));
    EXPECT_EQ(LittleEndian32(file, file.size() - 4), data.size());
    auto reader = Reader(file);
    EXPECT_EQ(ReadAll(*reader), data);

    // The CRC-32 of the trailer is that of the data: a reader accepting it
    // proves nothing, so check one known value too.
    EXPECT_EQ(LittleEndian32(Compress("123456789"), Compress("123456789").size() - 8), 0xCBF43926u);
}

TEST(GzipStreamTest, DataWithoutSignaturePassesThroughUnchanged)
{
    const std::string text = "#VRML V2.0 utf8\nShape { }\n" + NoisyText(40000);
    auto reader = Reader(text);
    EXPECT_EQ(ReadAll(*reader), text);
    EXPECT_EQ(ReadAll(*Reader("\x1F")), "\x1F");
    EXPECT_EQ(ReadAll(*Reader("")), "");
}

TEST(GzipStreamTest, HeaderFieldsAreSkipped)
{
    const std::string plain = "Group { children [ ] }";
    const std::string member = Compress(plain);
    // The same deflate data under a header with extra field, name, comment
    // and header CRC.
    std::string header("\x1F\x8B\x08\x1E\x00\x00\x00\x00\x00\x03", 10);
    header += std::string("\x03\x00xyz", 5);
    header += std::string("room.wrl\0", 9);
    header += std::string("exported\0", 9);
    header += std::string("\xAB\xCD", 2);
    EXPECT_EQ(ReadAll(*Reader(header + member.substr(10))), plain);
}

TEST(GzipStreamTest, MembersFollowingEachOtherAreRead)
{
    EXPECT_EQ(ReadAll(*Reader(Compress("first ") + Compress("second"))), "first second");
    // Bytes after the last member that start no member are not data.
    EXPECT_EQ(ReadAll(*Reader(Compress("only") + "tail")), "only");
}

TEST(GzipStreamTest, DamagedFilesFailWithDecompressionError)
{
    const std::string data = NoisyText(50000);
    std::string file = Compress(data);

    std::string badCrc = file;
    badCrc[badCrc.size() - 6] ^= 0x55;
    EXPECT_EQ(ErrorOfReadingAll(badCrc), "Gzip decompression error: data error");

    std::string badLength = file;
    badLength[badLength.size() - 1] ^= 0x01;
    EXPECT_EQ(ErrorOfReadingAll(badLength), "Gzip decompression error: data error");

    EXPECT_EQ(ErrorOfReadingAll(file.substr(0, file.size() / 2)), "Gzip decompression error: unexpected end of file");
    EXPECT_EQ(ErrorOfReadingAll(file.substr(0, file.size() - 3)), "Gzip decompression error: unexpected end of file");

    std::string badMethod = file;
    badMethod[2] = 7;
    EXPECT_EQ(ErrorOfReadingAll(badMethod), "Gzip decompression error: data error");

    std::string badBlock = file;
    badBlock[10] = '\xFF';
    EXPECT_EQ(ErrorOfReadingAll(badBlock).substr(0, 26), "Gzip decompression error: ");
    EXPECT_EQ(ErrorOfReadingAll(file.substr(0, 6)), "Gzip decompression error: data error");
}

TEST(GzipStreamTest, ErrorIsReportedAfterTheDataThatCameBeforeIt)
{
    std::string file = Compress("abc");
    file[file.size() - 8] ^= 1;
    auto reader = Reader(file);
    char buffer[3];
    EXPECT_EQ(reader->Read(buffer, 3), 3);
    EXPECT_THROW(reader->Read(buffer, 3), EZlibError);
    // The stream keeps refusing.
    EXPECT_THROW(reader->Read(buffer, 3), EZlibError);
    EXPECT_THROW(reader->Seek(0, TSeekOrigin::soBeginning), EZlibError);
}

TEST(GzipStreamTest, SmallBombIsRefusedAtTheOutputLimit)
{
    const std::string bomb = Compress(std::string(4 * 1024 * 1024, '\0'));
    ASSERT_LT(bomb.size(), 10000u);
    auto reader = Reader(bomb);
    EXPECT_EQ(reader->OutputLimit(), GzipOutputLimit);
    reader->SetOutputLimit(1024 * 1024);
    try {
        ReadAll(*reader);
        FAIL() << "no error";
    } catch (const EZlibError& e) {
        EXPECT_EQ(e.Message(), "Gzip decompression error: decompressed data exceed the limit of 1048576 bytes");
    }
    // Exactly the limit is still allowed.
    auto exact = Reader(Compress(std::string(1000, 'z')));
    exact->SetOutputLimit(1000);
    EXPECT_EQ(ReadAll(*exact), std::string(1000, 'z'));

    const std::int64_t saved = GzipOutputLimit;
    GzipOutputLimit = 999;
    EXPECT_EQ(Reader("x")->OutputLimit(), 999);
    GzipOutputLimit = saved;
}

TEST(GzipStreamTest, SeekingInReadingStream)
{
    const std::string data = NoisyText(60000);
    auto reader = Reader(Compress(data));
    char buffer[100];
    ASSERT_EQ(reader->Read(buffer, 100), 100);
    EXPECT_EQ(reader->Seek(0, TSeekOrigin::soCurrent), 100);
    EXPECT_EQ(reader->Position(), 100);
    EXPECT_EQ(reader->Seek(40000, TSeekOrigin::soBeginning), 40000);
    ASSERT_EQ(reader->Read(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), data.substr(40000, 10));
    EXPECT_EQ(reader->Seek(-30000, TSeekOrigin::soCurrent), 10010);
    ASSERT_EQ(reader->Read(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), data.substr(10010, 10));
    EXPECT_EQ(reader->Seek(0, TSeekOrigin::soBeginning), 0);
    EXPECT_EQ(ReadAll(*reader), data);

    EXPECT_THROW(reader->Seek(0, TSeekOrigin::soEnd), EZlibError);
    EXPECT_THROW(reader->Seek(-1, TSeekOrigin::soBeginning), EZlibError);
    EXPECT_THROW(reader->Seek(data.size() + 1, TSeekOrigin::soBeginning), EZlibError);

    auto plain = Reader("0123456789");
    EXPECT_EQ(plain->Seek(6, TSeekOrigin::soBeginning), 6);
    EXPECT_EQ(ReadAll(*plain), "6789");
    EXPECT_EQ(plain->Seek(2, TSeekOrigin::soBeginning), 2);
    EXPECT_EQ(ReadAll(*plain), "23456789");
}

TEST(GzipStreamTest, SeekingForwardWhileWritingAddsZeros)
{
    TMemoryStream target;
    {
        TGZFileStream writer(&target, true);
        writer.SetSourceOwner(false);
        writer.WriteBuffer("ab", 2);
        EXPECT_EQ(writer.Seek(3, TSeekOrigin::soCurrent), 5);
        EXPECT_EQ(writer.Seek(7, TSeekOrigin::soBeginning), 7);
        writer.WriteBuffer("c", 1);
        EXPECT_THROW(writer.Seek(2, TSeekOrigin::soBeginning), EZlibError);
        EXPECT_THROW(writer.Seek(0, TSeekOrigin::soEnd), EZlibError);
    }
    const std::string bytes = Bytes(target);
    EXPECT_EQ(ReadAll(*Reader(bytes)), std::string("ab\0\0\0\0\0c", 8));
}

TEST(GzipStreamTest, WrongDirectionFailsAtOnce)
{
    auto reader = Reader(Compress("x"));
    EXPECT_THROW(reader->Write("x", 1), EZlibError);
    try {
        reader->Write("x", 1);
    } catch (const EZlibError& e) {
        EXPECT_EQ(e.Message(), "Decompression streams are read-only");
    }
    TGZFileStream writer(new TMemoryStream(), true);
    char c;
    try {
        writer.Read(&c, 1);
        FAIL() << "no error";
    } catch (const EZlibError& e) {
        EXPECT_EQ(e.Message(), "Compression streams are write-only");
    }
}

// Accepts a fixed number of bytes, then writes nothing more.
class FullStream : public TMemoryStream {
public:
    explicit FullStream(std::int64_t room) : m_room(room) { }
    std::int64_t Write(const void* buffer, std::int64_t count) override
    {
        std::int64_t n = std::min(count, m_room);
        m_room -= n;
        return TMemoryStream::Write(buffer, n);
    }

private:
    std::int64_t m_room;
};

std::string g_warning;

TEST(GzipStreamTest, MemberThatCannotBeCompletedIsReportedWhenFreed)
{
    TWarningProc previous = SetOnWarning(
        [](int, const std::string& category, const std::string& message) { g_warning = category + ": " + message; });
    for (std::int64_t room : {10, 15}) {
        g_warning.clear();
        {
            TGZFileStream writer(new FullStream(room), true);
            writer.WriteBuffer("abc", 3);
        }
        EXPECT_EQ(g_warning.substr(0, 29), "Gzip: Gzip compression error:") << room;
    }
    g_warning.clear();
    {
        TGZFileStream writer(new FullStream(1000), true);
        writer.WriteBuffer("abc", 3);
    }
    EXPECT_EQ(g_warning, "");
    SetOnWarning(previous);
}

}  // namespace
