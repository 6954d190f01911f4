#include "foundation/ini_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

constexpr size_t kBlock = CPlIniFileReader::kBlockSize;
constexpr size_t kChunk = CPlIniFileReader::kChunkSize;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

// Every key line a reader delivers, as "section|key|value" in UTF-8.
class RecordingClient : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override
    {
        lines.push_back(std::string(reader.SectionName) + "|" + std::string(key) + "|"
                        + std::string(WideToUtf8(value)));
        if (onValue)
            onValue(key, value, reader);
    }
    std::vector<std::string> lines;
    std::function<void(const CPlStringA&, const CPlStringW&, CPlIniFileReader&)> onValue;
};

// The owner's loop: every section gets the client.
std::vector<std::string> ReadAll(CPlIniFileReader& reader, RecordingClient& client)
{
    if (reader.ReadFirstSection()) {
        while (!reader.SectionName.IsEmpty())
            reader.ReadSection(&client);
    }
    return client.lines;
}

std::vector<std::string> ReadFile(const std::string& path, int codePage = 0)
{
    CPlIniFileReader reader(Path(path), codePage);
    RecordingClient client;
    return ReadAll(reader, client);
}

// A section header and a filler key whose line ends exactly where the interesting bytes
// must begin, at the given file offset.
std::string PadTo(size_t offset, const std::string& head = "[S]\r\n")
{
    const std::string key = "pad=";
    const size_t used = head.size() + key.size() + 2;
    return head + key + std::string(offset - used, 'x') + "\r\n";
}

std::string PadValue(size_t offset, const std::string& head = "[S]\r\n")
{
    return std::string(offset - head.size() - 4 - 2, 'x');
}

std::string Utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct BoundaryCase {
    const char* rule;
    std::string bytes;
    std::vector<std::string> expected;
};

TEST(IniReader, LineEndsAcrossTheBlockBoundaryLoseNothing)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string longValue(5000, 'L');
    auto pad = [](size_t offset) { return "S|pad|" + PadValue(offset); };
    const std::vector<BoundaryCase> cases = {
        // The pad line's CR is the last byte of the first block, its LF the first of the next.
        {"CR LF split between blocks", PadTo(kBlock + 1) + "b=2\r\n", {pad(kBlock + 1), "S|b|2"}},
        {"lone CR as the last byte of a block",
         PadTo(kBlock + 1).substr(0, kBlock) + "b=2\rc=3",
         {pad(kBlock + 1), "S|b|2", "S|c|3"}},
        {"lone CR inside a block", "[S]\rb=2\rc=3\r", {"S|b|2", "S|c|3"}},
        {"LF-only lines around the boundary",
         "[S]\npad=" + std::string(kBlock - 9, 'x') + "\nb=2\nc=3\n",
         {"S|pad|" + std::string(kBlock - 9, 'x'), "S|b|2", "S|c|3"}},
        {"a line longer than 4 KB over three blocks",
         "[S]\r\nlong=" + longValue + "\r\nb=2",
         {"S|long|" + longValue, "S|b|2"}},
        {"a last line without an end, ending at the boundary", PadTo(kBlock - 3) + "b=2", {pad(kBlock - 3), "S|b|2"}},
        {"a last line without an end, crossing the boundary",
         PadTo(kBlock - 2) + "key=value",
         {pad(kBlock - 2), "S|key|value"}},
        {"a header split between blocks", PadTo(kBlock - 2) + "[Next]\r\nb=2\r\n", {pad(kBlock - 2), "Next|b|2"}},
        // The file is read ahead in larger pieces; their seams must not show either.
        {"CR LF split between read-ahead pieces", PadTo(kChunk + 1) + "b=2\r\n", {pad(kChunk + 1), "S|b|2"}},
        {"lone CR at the end of a read-ahead piece",
         PadTo(kChunk + 1).substr(0, kChunk) + "b=2\rc=3",
         {pad(kChunk + 1), "S|b|2", "S|c|3"}},
        {"a line crossing read-ahead pieces",
         PadTo(kChunk - 5) + "key=" + longValue + "\r\n",
         {pad(kChunk - 5), "S|key|" + longValue}},
        {"key and value untrimmed, split at the first = across the boundary",
         PadTo(kBlock - 3) + " k = a=b \r\n",
         {pad(kBlock - 3), "S| k | a=b "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string path = folder.Write("case.mvp", c.bytes);
        EXPECT_EQ(ReadFile(path), c.expected);
    }
}

TEST(IniReader, LineRulesTakeKeysAndValuesAsTheyStand)
{
    ScratchFolder folder;
    const std::string text = "before=header\r\n"  // no section yet: reaches no client
                             "[A] trailing text\r\n"  // the name is what stands between the brackets
                             " k = v \r\n"  // neither side trimmed
                             "a=b=c\r\n"  // split at the first "="
                             "empty=\r\n"  // empty value
                             "=starts with equals\r\n"  // ignored
                             "no equals sign\r\n"  // ignored
                             "\r\n"  // empty line
                             "[broken header\r\n"  // "[" without "]": ignored
                             "Key=case\r\n"
                             "\t\"q\"=\"quoted\"\r\n"
                             "[]\r\n"  // an empty name ends the owner's loop
                             "after=empty\r\n";
    const std::string path = folder.Write("rules.mvp", text);
    EXPECT_EQ(ReadFile(path),
              (std::vector<std::string>{
                  "A| k | v ",
                  "A|a|b=c",
                  "A|empty|",
                  "A|Key|case",
                  "A|\t\"q\"|\"quoted\"",
              }));
}

TEST(IniReader, EmptyFileAndFileWithoutHeaderYieldNoSection)
{
    ScratchFolder folder;
    for (const std::string& text : {std::string(), std::string("a=1\r\nb=2"), std::string("\xEF\xBB\xBF\r\n")}) {
        CPlIniFileReader reader(Path(folder.Write("x.mvp", text)), 0);
        EXPECT_TRUE(reader.IsOpen());
        RecordingClient client;
        EXPECT_FALSE(reader.ReadFirstSection());
        EXPECT_TRUE(reader.SectionName.IsEmpty());
        EXPECT_FALSE(reader.ReadSection(&client));
        EXPECT_TRUE(client.lines.empty());
    }
}

TEST(IniReader, MissingFileGivesClosedReader)
{
    CPlIniFileReader reader(u"/nonexistent/folder/file.mvp", 0);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadFirstSection());
    EXPECT_TRUE(reader.ReadLine().IsEmpty());
    EXPECT_EQ(reader.GetFolder(), u"/nonexistent/folder/");
}

TEST(IniReader, EncodingIsChosenByTheFirstBytes)
{
    ScratchFolder folder;
    // "é" and "中" as UTF-8 bytes.
    const std::string utf8Value = "\xC3\xA9\xE4\xB8\xAD";
    // The UTF-8 mark wins over the ANSI code page the opener asked for.
    EXPECT_EQ(ReadFile(folder.Write("a.mvp", "\xEF\xBB\xBF\r\n[S]\r\nv=" + utf8Value + "\r\n"), 0),
              std::vector<std::string>{"S|v|" + utf8Value});
    // Without a mark the ANSI code page (Windows-1252) decodes each byte.
    EXPECT_EQ(ReadFile(folder.Write("b.mvp", "[S]\r\nv=\xE9\r\n"), 0), std::vector<std::string>{"S|v|\xC3\xA9"});
    // Without a mark, code page 65001 reads UTF-8.
    EXPECT_EQ(ReadFile(folder.Write("c.mvp", "[S]\r\nv=" + utf8Value + "\r\n"), kPlCodePageUtf8),
              std::vector<std::string>{"S|v|" + utf8Value});
}

TEST(IniReader, Utf16FileLongerThanABlockIsReadToItsLastLine)
{
    ScratchFolder folder;
    std::u16string text = u"[S]\r\nfirst=\u4E2D\r\n";
    std::vector<std::string> expected = {"S|first|\xE4\xB8\xAD"};
    for (int i = 0; static_cast<int>(text.size()) * 2 < static_cast<int>(3 * kBlock); ++i) {
        const std::string n = std::to_string(i);
        text += u'k';
        text.append(n.begin(), n.end());
        text += u"=v\u00E9\r\n";
        expected.push_back("S|k" + n + "|v\xC3\xA9");
    }
    text += u"[T]\nlast=\u4E2D\u6587";  // an LF-only header and a last line without an end
    expected.push_back("T|last|\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(ReadFile(folder.Write("wide.mvp", Utf16(text))), expected);
}

TEST(IniReader, Utf16KeysArriveInTheAnsiCodePageAndValuesUnchanged)
{
    ScratchFolder folder;
    CPlIniFileReader reader(Path(folder.Write("wide.lng", Utf16(u"[S]\r\n\u00E9t\u00E9=\u4E2D\r\nodd=1"))), 0);
    RecordingClient client;
    CPlStringA key;
    CPlStringW value;
    client.onValue = [&](const CPlStringA& k, const CPlStringW& v, CPlIniFileReader&) {
        if (key.IsEmpty()) {
            key = k;
            value = v;
        }
    };
    ReadAll(reader, client);
    EXPECT_EQ(key, CPlStringA("\xE9t\xE9"));
    EXPECT_EQ(value, CPlStringW(u"\u4E2D"));
    EXPECT_EQ(client.lines.back(), "S|odd|1");
}

TEST(IniReader, Utf16FileWithAnOddLastByteDropsIt)
{
    ScratchFolder folder;
    EXPECT_EQ(ReadFile(folder.Write("odd.mvp", Utf16(u"[S]\r\na=1") + "X")), std::vector<std::string>{"S|a|1"});
}

TEST(IniReader, CodePageChangeAppliesToLaterValues)
{
    ScratchFolder folder;
    CPlIniFileReader reader(
        Path(folder.Write("cp.lng", "[S]\r\nbefore=\xC3\xA9\r\nEncoding=65001\r\nafter=\xC3\xA9\r\n")), 0);
    RecordingClient client;
    client.onValue = [](const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& r) {
        if (key == "Encoding")
            r.SetCodePage(CPlIniFileReader::ValueToInt(value, 0));
    };
    EXPECT_EQ(ReadAll(reader, client),
              (std::vector<std::string>{
                  "S|before|\xC3\x83\xC2\xA9",  // two Windows-1252 characters
                  "S|Encoding|65001",
                  "S|after|\xC3\xA9",
              }));
    EXPECT_EQ(reader.GetCodePage(), kPlCodePageUtf8);
}

TEST(IniReader, ValueEndsAtItsFirstNul)
{
    ScratchFolder folder;
    EXPECT_EQ(ReadFile(folder.Write("nul.mvp", std::string("[S]\r\nv=ab\0cd\r\nw=1\r\n", 20))),
              (std::vector<std::string>{"S|v|ab", "S|w|1"}));
}

// UTF-8 values whose plain ASCII start is taken in groups: whatever stands after that
// start, at any offset in or across a group, decodes as the converter decodes the whole value.
TEST(IniReader, Utf8ValuesAfterAPlainStartDecodeAsAWhole)
{
    const std::string middles[] = {
        "\xC3\xA9",
        "\xE4\xB8\xAD",
        "\xF0\x9F\x98\x80",
        "\xFF",
        "\xE4\xB8",
        std::string("\xC3\xA9\0nul", 6),
        std::string("\0\xC3\xA9", 3),
    };
    std::string text = "\xEF\xBB\xBF[S]\r\n";
    std::vector<std::string> expected;
    for (size_t plain : {0, 1, 15, 16, 17, 40}) {
        for (const std::string& middle : middles) {
            const std::string value = std::string(plain, 'a') + middle + "tail";
            text += "k=" + value + "\r\n";
            expected.push_back("S|k|" + std::string(WideToUtf8(Utf8ToWide(CPlStringA(value)))));
        }
    }
    ScratchFolder folder;
    EXPECT_EQ(ReadFile(folder.Write("utf8.mvp", text)), expected);
}

// What the owner's loop gets from an 8-bit text, read the plain way: byte by byte, each value
// decoded whole by the converter. The reader's scans take groups and windows of bytes; none
// of their edges may show in what it delivers.
std::vector<std::string> ReadPlainly(const std::string& text, int codePage)
{
    std::vector<std::string> lines;
    std::string section;
    bool inSection = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string line = text.substr(at, end - at);
        at = end + (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        const size_t close = line.find(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos) {
            section = line.substr(1, close - 1);
            if (section.empty())
                break;  // an empty name ends the owner's loop
            inSection = true;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || line.empty() || line[0] == '[' || equals == 0 || equals == std::string::npos)
            continue;
        const CPlStringA value(line.substr(equals + 1));
        const CPlStringW wide = codePage == kPlCodePageUtf8 ? Utf8ToWide(value) : CodePageToWide(value, codePage);
        lines.push_back(section + "|" + line.substr(0, equals) + "|" + std::string(WideToUtf8(wide)));
    }
    return lines;
}

// Lines of every length up to past the longest window and across blocks, with "=", brackets,
// NULs, characters of the code page and line ends of each kind at every offset.
std::string MixedLines(unsigned seed)
{
    const std::vector<std::string> pieces = {
        "a", "b", "=", "[", "]", " ", std::string(1, '\0'), "\xC3\xA9", "\xE9", "\xE4\xB8\xAD", "\x80", "\xC3"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    std::string text = "[Start]\r\n";
    unsigned state = seed;
    const auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    while (text.size() < 2 * CPlIniFileReader::kChunkSize + 100) {
        // Mostly short lines, as in a document, some of them long enough to cross blocks.
        const unsigned length = next(40) == 0 ? next(5000) : next(100);
        std::string line = next(12) == 0 ? "[" : "";
        while (line.size() < length)
            line += next(3) == 0 ? pieces[next(static_cast<unsigned>(pieces.size()))] : std::string(1, 'k');
        if (line.rfind("[]", 0) == 0)
            line[1] = 'h';  // an empty name would end the reading
        text += line + ends[next(static_cast<unsigned>(ends.size()))];
    }
    return text + "last=line without an end";
}

// Texts whose first block ends inside a line, at every distance from its start up to past
// the reader's widest scan, the line's end and its "=" just before or after the seam.
std::vector<std::string> LinesAtTheBlockEnd()
{
    std::vector<std::string> texts;
    for (size_t length = 1; length <= 80; ++length) {
        for (const std::string& line :
             {"k=" + std::string(length, 'v'), std::string(length, 'k') + "=v", std::string(length, 'k')}) {
            for (const char* end : {"\r\n", "\n", "\r"})
                texts.push_back(PadTo(kBlock - length) + line + end + "=x\r\nafter=1\r\n");
        }
    }
    return texts;
}

TEST(IniReader, EightBitTextReadsAsAPlainReadingOfItsBytesDoes)
{
    struct SCase {
        const char* reader;
        const char* mark;
        int codePage;
        bool fromString;
    };
    const SCase cases[] = {
        {"a file with the UTF-8 mark", "\xEF\xBB\xBF", kPlCodePageAnsi, false},
        {"a file in the ANSI code page", "", kPlCodePageAnsi, false},
        {"a file in UTF-8 by its opener's choice", "", kPlCodePageUtf8, false},
        {"a text in memory in UTF-8", "", kPlCodePageUtf8, true},
        {"a text in memory in the ANSI code page", "", kPlCodePageAnsi, true},
    };
    std::vector<std::string> texts = LinesAtTheBlockEnd();
    for (unsigned seed : {1u, 2u, 3u})
        texts.push_back(MixedLines(seed));
    ScratchFolder folder;
    for (const SCase& c : cases) {
        for (size_t index = 0; index < texts.size(); ++index) {
            SCOPED_TRACE(std::string(c.reader) + ", text " + std::to_string(index));
            const std::string& text = texts[index];
            const int codePage = *c.mark != 0 ? kPlCodePageUtf8 : c.codePage;
            const std::vector<std::string> expected = ReadPlainly(text, codePage);
            ASSERT_GE(expected.size(), 2u);
            if (c.fromString) {
                CPlStringReader reader(CPlStringA(text), c.codePage);
                RecordingClient client;
                EXPECT_EQ(ReadAll(reader, client), expected);
            } else {
                EXPECT_EQ(ReadFile(folder.Write("mixed.mvp", c.mark + text), c.codePage), expected);
            }
        }
    }
}

TEST(IniReader, OwnerChoosesTheClientSectionBySection)
{
    ScratchFolder folder;
    CPlIniFileReader reader(
        Path(folder.Write("p.mvp", "[Room]\r\nFileVersion=720\r\n[Skip]\r\nx=1\r\n[Floor]\r\ny=2\r\n")), 0);
    RecordingClient room;
    RecordingClient floor;
    room.onValue = [](const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& r) {
        if (key == "FileVersion")
            r.FileVersion = CPlIniFileReader::ValueToInt(value, 0);
    };
    ASSERT_TRUE(reader.ReadFirstSection());
    EXPECT_EQ(reader.SectionName, "Room");
    EXPECT_TRUE(reader.ReadSection(&room));
    EXPECT_EQ(reader.SectionName, "Skip");
    EXPECT_TRUE(reader.ReadSection(nullptr));
    EXPECT_EQ(reader.SectionName, "Floor");
    EXPECT_FALSE(reader.ReadSection(&floor));
    EXPECT_TRUE(reader.SectionName.IsEmpty());
    EXPECT_FALSE(reader.ReadSection(&floor));  // ended: stays ended
    EXPECT_EQ(reader.FileVersion, 720);
    EXPECT_EQ(room.lines, std::vector<std::string>{"Room|FileVersion|720"});
    EXPECT_EQ(floor.lines, std::vector<std::string>{"Floor|y|2"});
}

TEST(IniReader, ReadLineDeliversPlainLinesAndEmptyTextsAtTheEnd)
{
    ScratchFolder folder;
    CPlIniFileReader reader(Path(folder.Write("list.mvp", "one\r\n\r\ntwo\rthree\nfour")), 0);
    const std::vector<std::u16string> expected = {u"one", u"", u"two", u"three", u"four", u"", u""};
    for (const auto& line : expected)
        EXPECT_EQ(reader.ReadLine(), CPlStringW(line));
}

TEST(IniReader, TextStreamFileIsReadLikeAnyOther)
{
    ScratchFolder folder;
    // A ".txt" file is opened as a text stream: CR LF pairs arrive as LF.
    std::string text = "[S]\r\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        text += "k=" + std::to_string(i) + "\r\n";
        expected.push_back("S|k|" + std::to_string(i));
    }
    EXPECT_EQ(ReadFile(folder.Write("update.txt", text)), expected);
}

TEST(IniReader, MapFileNameAsksTheMapperThenResolvesUnderTheFolder)
{
    ScratchFolder folder;
    const std::string path = folder.Write("doc.mvp", "[S]\r\n");
    class Mapper : public IPlReadIniClient {
    public:
        void OnValue(const CPlStringA&, const CPlStringW&, CPlIniFileReader&) override { }
        bool MapStoredFileName(CPlStringW& out, const CPlStringW& stored, const CPlStringW& base, EPlFileKind) override
        {
            seenFolder = base;
            if (stored != u"mapped.jpg")
                return false;
            out = u"/elsewhere/mapped.jpg";
            return true;
        }
        CPlStringW seenFolder;
    } mapper;
    CPlIniFileReader reader(Path(path), 0);
    const CPlStringW base = Path(folder.Path() + "/");
    EXPECT_EQ(reader.MapFileName(u"tex/a.jpg"), base + u"tex/a.jpg");
    reader.SetFileNameMapper(&mapper);
    EXPECT_EQ(reader.MapFileName(u"mapped.jpg"), CPlStringW(u"/elsewhere/mapped.jpg"));
    EXPECT_EQ(reader.MapFileName(u"other.jpg"), base + u"other.jpg");
    EXPECT_EQ(mapper.seenFolder, base);
}

TEST(IniReader, ValueHelpersReadCNumbersOrTheDefault)
{
    EXPECT_EQ(CPlIniFileReader::ValueToInt(u"42", 7), 42);
    EXPECT_EQ(CPlIniFileReader::ValueToInt(u"0x1F", 7), 31);
    EXPECT_EQ(CPlIniFileReader::ValueToInt(u"abc", 7), 7);
    EXPECT_DOUBLE_EQ(CPlIniFileReader::ValueToDouble(u"2.5", 1.0), 2.5);
    EXPECT_DOUBLE_EQ(CPlIniFileReader::ValueToDouble(u"x", 1.0), 1.0);
}

TEST(IniReader, StringReaderReadsItsTextAsOneBlock)
{
    const CPlStringA text("[Mirvale Clipboard]\r\n\r\n[Part]\r\nName=\xC3\xA9t\xC3\xA9\r\n" + std::string(3000, ' ')
                          + "\r\nlast=1");
    CPlStringReader reader(text, kPlCodePageUtf8);
    EXPECT_FALSE(reader.IsOpen());
    RecordingClient client;
    EXPECT_EQ(ReadAll(reader, client), (std::vector<std::string>{"Part|Name|\xC3\xA9t\xC3\xA9", "Part|last|1"}));
}

// Data that follows a key line, taken by count: the package's entries.
class DataClient : public IPlReadIniClient {
public:
    explicit DataClient(std::string target) : m_target(std::move(target)) { }
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override
    {
        const uint64_t count = static_cast<uint64_t>(value.ToInt(0));
        if (key == "Raw")
            results.push_back(reader.CopyDataToFile(count, Path(m_target)));
        else if (key == "Zip")
            results.push_back(reader.InflateDataToFile(count, Path(m_target), uncompressed));
        else
            lines.push_back(std::string(key) + "=" + std::string(WideToUtf8(value)));
    }
    std::vector<bool> results;
    std::vector<std::string> lines;
    uint64_t uncompressed = 0;

private:
    std::string m_target;
};

std::string Compress(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 1);
    out.resize(size);
    return out;
}

TEST(IniReader, CopiedDataAcrossBlocksIsExactAndReadingGoesOnAfterIt)
{
    ScratchFolder folder;
    std::string data;
    for (int i = 0; i < 5000; ++i)
        data += static_cast<char>(i * 7 % 256);  // CR and LF bytes among them
    // The data starts a few bytes before the first block boundary.
    const std::string head = PadTo(kBlock - 10) + "Raw=" + std::to_string(data.size()) + "\r\n";
    const std::string path = folder.Write("p.pkg", head + data + "\r\n\r\nafter=1\r\n");
    CPlIniFileReader reader(Path(path), 0);
    DataClient client(folder / "out.bin");
    ASSERT_TRUE(reader.ReadFirstSection());
    reader.ReadSection(&client);
    EXPECT_EQ(client.results, std::vector<bool>{true});
    EXPECT_EQ(ReadBytes(folder / "out.bin"), data);
    EXPECT_EQ(client.lines.back(), "after=1");
}

TEST(IniReader, InflatedDataIsExactAndReadingGoesOnAfterIt)
{
    ScratchFolder folder;
    std::string data;
    for (int i = 0; i < 20000; ++i)
        data += "line " + std::to_string(i) + "\r\n";
    const std::string zipped = Compress(data);
    const std::string head = PadTo(kBlock - 7) + "Zip=" + std::to_string(zipped.size()) + "\r\n";
    CPlIniFileReader reader(Path(folder.Write("p.pkg", head + zipped + "\r\n\r\nafter=1\r\n")), 0);
    DataClient client(folder / "out.wav");
    client.uncompressed = data.size();
    ASSERT_TRUE(reader.ReadFirstSection());
    reader.ReadSection(&client);
    EXPECT_EQ(client.results, std::vector<bool>{true});
    EXPECT_EQ(ReadBytes(folder / "out.wav"), data);
    EXPECT_EQ(client.lines.back(), "after=1");
}

TEST(IniReader, ExtractionFailsWithoutLeavingAFile)
{
    ScratchFolder folder;
    const std::string zipped = Compress(std::string(10000, 'z'));
    struct Case {
        const char* rule;
        std::string bytes;
        uint64_t uncompressed;
    };
    const std::vector<Case> cases = {
        {"raw data longer than the file", "[S]\r\nRaw=100\r\nshort", 0},
        {"compressed data longer than the file", "[S]\r\nZip=" + std::to_string(zipped.size() + 1) + "\r\n" + zipped,
         10000},
        {"a truncated stream", "[S]\r\nZip=20\r\n" + zipped.substr(0, 20) + "\r\n", 10000},
        {"a stream that inflates beyond its stated size",
         "[S]\r\nZip=" + std::to_string(zipped.size()) + "\r\n" + zipped, 9999},
        {"a stream that inflates to less than its stated size",
         "[S]\r\nZip=" + std::to_string(zipped.size()) + "\r\n" + zipped, 10001},
        {"no zlib data", "[S]\r\nZip=10\r\n0123456789\r\n", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CPlIniFileReader reader(Path(folder.Write("bad.pkg", c.bytes)), 0);
        DataClient client(folder / "out.bin");
        client.uncompressed = c.uncompressed;
        ASSERT_TRUE(reader.ReadFirstSection());
        reader.ReadSection(&client);
        EXPECT_EQ(client.results, std::vector<bool>{false});
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
    }
}

}  // namespace
