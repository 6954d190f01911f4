#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/text_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A source that counts its reads, to see when the buffer goes to it.
class TCountingStream : public TMemoryStream {
public:
    explicit TCountingStream(const std::string& text) { MemoryStreamLoadFromString(*this, text, true); }
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        ++reads;
        lastCount = count;
        return TMemoryStream::Read(buffer, count);
    }
    int reads = 0;
    std::int64_t lastCount = 0;
};

// A stream that delivers at most one byte per read, like a slow pipe.
class TTrickleStream : public TMemoryStream {
public:
    explicit TTrickleStream(const std::string& text) { MemoryStreamLoadFromString(*this, text, true); }
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        return TMemoryStream::Read(buffer, count > 0 ? 1 : count);
    }
};

TEST(BufferedReadStreamTest, PeekReadUptoAndPosition)
{
    auto* source = new TCountingStream("abcdefghij");
    TBufferedReadStream s(source, true, 4);
    EXPECT_EQ(source->reads, 0);  // nothing is read at creation
    EXPECT_EQ(s.PeekChar(), 97);
    EXPECT_EQ(s.PeekChar(), 97);
    EXPECT_EQ(s.ReadUpto(TSetOfChars{'f'}), "abcde");
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.ReadChar(), 'f');
    std::string rest;
    for (int c; (c = s.ReadChar()) >= 0;)
        rest += static_cast<char>(c);
    EXPECT_EQ(rest, "ghij");
    EXPECT_EQ(s.ReadChar(), -1);
    EXPECT_EQ(s.PeekChar(), -1);
    EXPECT_EQ(s.Position(), 10);
    EXPECT_EQ(s.Size(), 10);
}

TEST(BufferedReadStreamTest, ReadUptoRunsToTheEndWithoutAStop)
{
    TBufferedReadStream s(new TCountingStream("abcdefghij"), true, 3);
    EXPECT_EQ(s.ReadUpto(TSetOfChars{'z'}), "abcdefghij");
    EXPECT_EQ(s.ReadUpto(TSetOfChars{'z'}), "");
}

TEST(BufferedReadStreamTest, AppendAndSkipConsumeWhatReadUptoReturnsAcrossRefills)
{
    // Runs that end inside the buffer, at its last byte and after several refills.
    TBufferedReadStream s(new TCountingStream("ab  12345;x  y"), true, 3);
    std::string text = "<";
    s.AppendUpto(TSetOfChars{' '}, text);
    EXPECT_EQ(text, "<ab");
    s.SkipUpto(TSetOfChars::All() - TSetOfChars{' '});
    EXPECT_EQ(s.Position(), 4);
    s.AppendUpto(TSetOfChars{';'}, text);
    EXPECT_EQ(text, "<ab12345");
    EXPECT_EQ(s.ReadChar(), ';');
    EXPECT_EQ(s.ReadUpto(TSetOfChars{' '}), "x");
    s.SkipUpto(TSetOfChars{'z'});
    EXPECT_EQ(s.Position(), 14);
    EXPECT_EQ(s.PeekChar(), -1);
    s.AppendUpto(TSetOfChars{'z'}, text);
    EXPECT_EQ(text, "<ab12345");
}

TEST(BufferedReadStreamTest, BufferedBytesShowTheUnreadBytesInPlace)
{
    TBufferedReadStream s(new TCountingStream("abcdefg"), true, 3);
    EXPECT_EQ(s.BufferedBytes(), "abc");  // the first look fills the buffer
    s.ConsumeBuffered(2);
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.PeekChar(), 'c');
    EXPECT_EQ(s.BufferedBytes(), "c");
    s.ConsumeBuffered(5);  // no further than the buffered bytes
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(s.BufferedBytes(), "def");
    EXPECT_EQ(s.ReadChar(), 'd');
    EXPECT_EQ(s.BufferedBytes(), "ef");
    s.ConsumeBuffered(2);
    EXPECT_EQ(s.BufferedBytes(), "g");
    s.ConsumeBuffered(1);
    EXPECT_EQ(s.BufferedBytes(), "");
    EXPECT_EQ(s.Position(), 7);
    EXPECT_EQ(s.ReadChar(), -1);
}

TEST(BufferedReadStreamTest, LargeReadBypassesTheBuffer)
{
    auto* source = new TCountingStream("abcdefghij");
    TBufferedReadStream s(source, true, 4);
    s.ReadUpto(TSetOfChars{'f'});
    ASSERT_EQ(s.Position(), 5);
    char out[10] = {};
    // "fgh" is still buffered; the other 7 go straight to the source, which has 2 more.
    EXPECT_EQ(s.Read(out, 10), 5);
    EXPECT_EQ(std::string(out, 5), "fghij");
    EXPECT_EQ(source->lastCount, 7);
    EXPECT_EQ(s.Position(), 10);
}

TEST(BufferedReadStreamTest, ReadOfTenOverSixBytesDeliversSix)
{
    TBufferedReadStream s(new TCountingStream("abcdef"), true, 4);
    char out[10];
    EXPECT_EQ(s.Read(out, 10), 6);
    EXPECT_EQ(std::string(out, 6), "abcdef");
    EXPECT_EQ(s.Read(out, -3), 0);
}

TEST(BufferedReadStreamTest, SmallReadsRefillTheBuffer)
{
    auto* source = new TCountingStream("abcdefghij");
    TBufferedReadStream s(source, true, 4);
    char out[3];
    EXPECT_EQ(s.Read(out, 3), 3);  // refill of 4, copy 3
    EXPECT_EQ(s.Read(out, 3), 3);  // 1 buffered + refill, copy 2
    EXPECT_EQ(std::string(out, 3), "def");
    EXPECT_EQ(source->reads, 2);
    EXPECT_EQ(s.Position(), 6);
}

TEST(BufferedReadStreamTest, RefusesSeekWriteAndSetSize)
{
    TMemoryStream source;
    TBufferedReadStream s(&source, false, 4);
    EXPECT_THROW(s.Seek(0, TSeekOrigin::soBeginning), EStreamNotImplementedSeek);
    EXPECT_THROW(s.Write("x", 1), EStreamNotImplementedWrite);
    EXPECT_THROW(s.SetSize(3), EStreamNotImplementedSetSize);
    try {
        s.Seek(0, TSeekOrigin::soBeginning);
    } catch (const EStreamNotImplemented& e) {
        EXPECT_EQ(e.Message(), "TPeekCharStream.Seek not supported");
    }
}

TEST(StreamHelpersTest, ZeroEndStringAndReadUpto)
{
    std::unique_ptr<TMemoryStream> s(MemoryStreamLoadFromString(std::string("ab\0c", 4), true));
    EXPECT_EQ(StreamReadZeroEndString(*s), "ab");
    EXPECT_EQ(StreamReadChar(*s), 'c');
    EXPECT_THROW(StreamReadChar(*s), EReadError);

    std::unique_ptr<TMemoryStream> t(MemoryStreamLoadFromString("key=value;", true));
    char stop = 0;
    EXPECT_EQ(StreamReadUpto(*t, TSetOfChars{'=', ';'}, true, stop), "key");
    EXPECT_EQ(stop, '=');
    EXPECT_EQ(StreamReadChar(*t), '=');  // moved back onto the stop byte
    EXPECT_EQ(StreamReadUpto(*t, TSetOfChars{';'}), "value");
    EXPECT_THROW(StreamReadUpto(*t, TSetOfChars{';'}), EReadError);
}

TEST(StreamHelpersTest, MemoryStreamFromStringAndGrowingCopy)
{
    TMemoryStream empty;
    MemoryStreamLoadFromString(empty, "", true);
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(empty.Position(), 0);

    std::string big(25000, 'x');
    big[24999] = 'y';
    TTrickleStream trickle("ab");
    EXPECT_EQ(ReadGrowingStreamToString(trickle), "ab");
    std::unique_ptr<TMemoryStream> source(MemoryStreamLoadFromString(big, true));
    TMemoryStream destination;
    ReadGrowingStream(*source, destination, true);
    EXPECT_EQ(destination.Size(), 25000);
    EXPECT_EQ(destination.Position(), 0);
    EXPECT_EQ(destination.Memory()[24999], 'y');

    TMemoryStream line;
    WritelnStr(line, "a");
    WriteStr(line, "");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line.Memory()), line.Size()), "a\r\n");
}

TEST(StreamHelpersTest, ReadBufferFailsOnShortData)
{
    std::unique_ptr<TMemoryStream> s(MemoryStreamLoadFromString("abc", true));
    char out[4];
    try {
        s->ReadBuffer(out, 4);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

TEST(FileStreamTest, WritesReadsAndReportsMissingFiles)
{
    char folder[] = "/tmp/zidari-streams-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string name = std::string(folder) + "/f.bin";
    {
        TFileStream f(name, TFileMode::fmCreate);
        WriteStr(f, "hello");
        EXPECT_EQ(f.Size(), 5);
    }
    {
        TMemoryStream m;
        m.LoadFromFile(name);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(m.Memory()), m.Size()), "hello");
        StreamSaveToFile(m, std::string(folder) + "/copy.bin");
    }
    {
        TFileStream f(std::string(folder) + "/copy.bin", TFileMode::fmOpenRead);
        StreamSaveToFile(f, std::string(folder) + "/copy2.bin");  // not a memory stream: copied by chunks
    }
    TFileStream copy(std::string(folder) + "/copy2.bin", TFileMode::fmOpenRead);
    EXPECT_EQ(ReadGrowingStreamToString(copy), "hello");
    EXPECT_THROW(TFileStream(std::string(folder) + "/missing", TFileMode::fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(std::string(folder) + "/no/such/dir", TFileMode::fmCreate), EFCreateError);
    for (const char* f : {"/f.bin", "/copy.bin", "/copy2.bin"})
        std::remove((std::string(folder) + f).c_str());
    rmdir(folder);
}

TEST(TextReaderTest, LineEndsOfEveryKind)
{
    struct Row {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Row& r : {
             Row{"a\r\nb\n\nc", {"a", "b", "c"}},
             Row{"a\n\rb", {"a", "b"}},
             Row{"a\r\rb\r\n", {"a", "b"}},
             Row{"a\n\n\nb", {"a", "", "b"}},
             Row{"only", {"only"}},
             Row{"", {}},
         }) {
        TTextReader reader(new TTrickleStream(r.text), true);
        std::vector<std::string> lines;
        while (!reader.Eof())
            lines.push_back(reader.Readln());
        EXPECT_EQ(lines, r.lines) << r.text;
    }
}

TEST(TextReaderTest, LineEndSplitAcrossReadsStaysOneLineEnd)
{
    std::string text(99, 'x');
    text += "\r\nz";  // CR is byte 100, the end of the first read of 100 bytes
    TTextReader reader(MemoryStreamLoadFromString(text, true), true);
    EXPECT_EQ(reader.Readln(), std::string(99, 'x'));
    EXPECT_EQ(reader.Readln(), "z");
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.Readln(), "");
}

TEST(TextReaderTest, OpensAUrlThroughDownload)
{
    char name[] = "/tmp/zidari-reader-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "one\ntwo", 7), 7);
    close(fd);
    {
        TTextReader reader{std::string(name)};
        EXPECT_EQ(reader.Readln(), "one");
        EXPECT_EQ(reader.Readln(), "two");
        EXPECT_TRUE(reader.Eof());
    }
    std::remove(name);
}

}  // namespace
