#include "platform/file_stream.h"

#include <gtest/gtest.h>

#include "tests/platform/irregular_entries.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

std::string WriteThroughStream(const std::string& path, const std::string& text, bool textMode)
{
    std::FILE* stream = platform::OpenFileStream(path, true, textMode);
    if (stream == nullptr)
        return "<not opened>";
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fclose(stream);
    return ReadBytes(path);
}

std::string ReadThroughStream(const std::string& path, bool textMode, size_t chunk = 1000)
{
    std::FILE* stream = platform::OpenFileStream(path, false, textMode);
    if (stream == nullptr)
        return "<not opened>";
    std::string result;
    std::string buffer(chunk, '\0');
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0)
        result.append(buffer, 0, got);
    std::fclose(stream);
    return result;
}

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(FileStream, TextModeWritesEveryLfAsCrLf)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    struct Row {
        std::string written, onDisk;
    } rows[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"no line end", "no line end"},
        {"", ""},
        {"kept\r\n", "kept\r\r\n"},  // as the C runtime's text mode does
        {Repeat("line of text\n", 3000), Repeat("line of text\r\n", 3000)},
        {Repeat("\n", 9000), Repeat("\r\n", 9000)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(WriteThroughStream(dir / "log.txt", row.written, true), row.onDisk) << row.written.substr(0, 20);
    }
}

TEST(FileStream, ByteModeWritesBytesUnchanged)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    const std::string bytes("a\nb\r\n\0c\n\r", 9);
    EXPECT_EQ(WriteThroughStream(dir / "data.bin", bytes, false), bytes);
}

TEST(FileStream, TextModeReadsCrLfAsLf)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string crAtBlockEnd = std::string(4095, 'x') + "\r\n" + "after";
    struct Row {
        std::string onDisk, read;
    } rows[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"lf only\nhere\n", "lf only\nhere\n"},
        {"lone\rcr", "lone\rcr"},
        {"cr at end\r", "cr at end\r"},
        {"\r\r\n", "\r\n"},
        {"", ""},
        {crAtBlockEnd, std::string(4095, 'x') + "\nafter"},
        {Repeat("row\r\n", 5000), Repeat("row\n", 5000)},
    };
    for (const Row& row : rows) {
        std::string path = dir.Write("in.txt", row.onDisk);
        EXPECT_EQ(ReadThroughStream(path, true), row.read) << row.onDisk.substr(0, 20);
        EXPECT_EQ(ReadThroughStream(path, true, 1), row.read) << row.onDisk.substr(0, 20);
    }
}

TEST(FileStream, TextRoundTripGivesTheTextBack)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string text = Repeat("[Section]\nKey=Value\n\n", 700);
    WriteThroughStream(dir / "round.txt", text, true);
    EXPECT_EQ(ReadThroughStream(dir / "round.txt", true), text);
}

TEST(FileStream, TextModeSizeFromTheEndIsTheSizeOnDisk)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string path = dir.Write("sized.txt", "one\r\ntwo\r\n");
    std::FILE* stream = platform::OpenFileStream(path, false, true);
    ASSERT_NE(stream, nullptr);
    char first[4] = {};
    ASSERT_EQ(std::fread(first, 1, 3, stream), 3u);
    ASSERT_EQ(std::fseek(stream, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(stream), 10);
    ASSERT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(std::ftell(stream), 0);
    char all[16] = {};
    EXPECT_EQ(std::fread(all, 1, sizeof all, stream), 8u);
    EXPECT_EQ(std::string(all, 8), "one\ntwo\n");
    std::fclose(stream);
}

TEST(FileStream, WritingEmptiesAnExistingFile)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    for (bool text : {true, false}) {
        std::string path = dir.Write("existing", "a long old content");
        EXPECT_EQ(WriteThroughStream(path, "new", text), "new");
    }
}

TEST(FileStream, OpenFailsWithoutAFile)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    for (bool text : {true, false}) {
        EXPECT_EQ(platform::OpenFileStream(dir / "missing.txt", false, text), nullptr);
        EXPECT_EQ(platform::OpenFileStream(dir / "no/folder.txt", true, text), nullptr);
        EXPECT_EQ(platform::OpenFileStream("", false, text), nullptr);
    }
}

TEST(FileStream, OnlyRegularFilesAreOpenedForReading)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    mirvale_test::IrregularEntries entries(dir.Path());
    for (const auto& entry : entries.All()) {
        for (bool text : {true, false}) {
            SCOPED_TRACE(entry.kind + (text ? " as text" : " as bytes"));
            std::FILE* stream = platform::OpenFileStream(entry.path, false, text);
            EXPECT_EQ(stream, nullptr);
            if (stream != nullptr)
                std::fclose(stream);
        }
    }
    EXPECT_FALSE(entries.PipeWasOpened());
    // A link to a regular file is that file.
    const std::string file = dir.Write("plain.txt", "a\r\nb");
    ASSERT_EQ(::symlink(file.c_str(), (dir / "link.txt").c_str()), 0);
    EXPECT_EQ(ReadThroughStream(dir / "link.txt", true), "a\nb");
    EXPECT_EQ(ReadThroughStream(dir / "link.txt", false), "a\r\nb");
}

}  // namespace
