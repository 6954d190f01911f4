#include "foundation/ini_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/string_tokenizer.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

const std::string kStart = "\xEF\xBB\xBF\r\n";

std::vector<std::string> FilesIn(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every key line of a file, as "section|key|value" in UTF-8.
class RecordingClient : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override
    {
        lines.push_back(std::string(reader.SectionName) + "|" + std::string(key) + "|"
                        + std::string(WideToUtf8(value)));
    }
    std::vector<std::string> lines;
};

// The key lines of one section, in order.
class CollectingClient : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&) override
    {
        keys.emplace_back(key, value);
    }
    std::vector<std::pair<CPlStringA, CPlStringW>> keys;
};

constexpr size_t kGeneratedSize = 1079646;
constexpr uint32_t kGeneratedCrc = 0x668880D3;

std::vector<std::string> ReadBack(CPlIniFileReader&& reader)
{
    RecordingClient client;
    if (reader.ReadFirstSection()) {
        while (!reader.SectionName.IsEmpty())
            reader.ReadSection(&client);
    }
    return client.lines;
}

TEST(IniWriter, WritesTheDocumentByteForByte)
{
    ScratchFolder folder;
    const std::string path = folder / "doc.mvp";
    {
        CPlIniWriter writer(Path(path));
        ASSERT_TRUE(writer.IsOpen());
        writer.WriteSection("A");
        writer.WriteInt("i", 5);
        writer.WriteDouble("d", 2.5);
        writer.WriteDouble("e", 3.0);
        writer.WriteSection("B");
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF\r\n[A]\r\ni=5\r\nd=2.5\r\ne=3\r\n\r\n[B]\r\n");
    // Nothing but the document is left in the folder.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"doc.mvp"});
}

TEST(IniWriter, LineFormsOfEveryValueKind)
{
    struct Case {
        const char* rule;
        std::function<void(CPlIniWriter&)> write;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"no section: the start bytes only", [](CPlIniWriter&) {}, kStart},
        {"a section without keys, then another",
         [](CPlIniWriter& w) {
             w.WriteSection("A");
             w.WriteSection("B");
         },
         kStart + "[A]\r\n\r\n[B]\r\n"},
        {"an empty section name brings no empty line before the next",
         [](CPlIniWriter& w) {
             w.WriteSection("");
             w.WriteSection("B");
         },
         kStart + "[]\r\n[B]\r\n"},
        {"numbers",
         [](CPlIniWriter& w) {
             w.WriteInt("n", -17);
             w.WriteDouble("x", 0.123456789);
             w.WriteDouble("y", -0.5);
             w.WriteBool("t", true);
             w.WriteBool("f", false);
         },
         kStart + "n=-17\r\nx=0.123457\r\ny=-0.5\r\nt=1\r\nf=0\r\n"},
        {"text in UTF-8", [](CPlIniWriter& w) { w.WriteString("s", u"\u00E9\u4E2D \"q\" "); },
         kStart + "s=\xC3\xA9\xE4\xB8\xAD \"q\" \r\n"},
        {"an empty text", [](CPlIniWriter& w) { w.WriteString("s", u""); }, kStart + "s=\r\n"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string path = folder / "case.mvp";
        CPlIniWriter writer(Path(path));
        c.write(writer);
        ASSERT_TRUE(writer.Close());
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

TEST(IniWriter, LineBreaksInTextCannotAddKeysOrSections)
{
    ScratchFolder folder;
    const std::string path = folder / "doc.mvp";
    // A caption as a user could type it, and one in the callers' own escaped form.
    const CPlStringW injected = u"Hall\r\n[Room]\r\nFileVersion=1";
    const CPlStringW escaped = u"two\\nlines";
    {
        CPlIniWriter writer(Path(path));
        writer.WriteSection("Part");
        writer.WriteString("Caption", injected);
        writer.WriteString("Note", escaped);
        writer.WriteString("Lone", u"a\rb\nc");
        // Breaks right after converted characters and inside groups of plain ones.
        writer.WriteString("Mixed", u"\u00E9\r\u4E2D\nabcdefgh\rijklmnopq\u00E9\n[Room]");
        writer.WriteSection("Other\r\n[Room]");
        writer.WriteInt("k\nFileVersion", 3);
        // A key longer than keys usually are, its break far from its start.
        writer.WriteInt((std::string(60, 'k') + "\r\nFileVersion").c_str(), 4);
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(ReadBack(CPlIniFileReader(Path(path), 0)),
              (std::vector<std::string>{
                  "Part|Caption|Hall  [Room]  FileVersion=1",
                  "Part|Note|two\\nlines",
                  "Part|Lone|a b c",
                  "Part|Mixed|\xC3\xA9 \xE4\xB8\xAD abcdefgh ijklmnopq\xC3\xA9 [Room]",
                  "Other  [Room|k FileVersion|3",
                  "Other  [Room|" + std::string(60, 'k') + "  FileVersion|4",
              }));
}

// Keys, names and texts of every length up to a few machine words and groups, each with
// a line break, or a character beyond ASCII, at every place: the words and groups the
// writer copies at once overlap at their ends, and none may drop, repeat or miss a byte.
TEST(IniWriter, EveryLengthAndPlaceOfALineBreakStaysOnOneLine)
{
    auto blanked = [](std::u16string text) {
        for (char16_t& unit : text) {
            if (unit == u'\r' || unit == u'\n')
                unit = u' ';
        }
        return std::string(WideToUtf8(CPlStringW(text)));
    };
    CPlStringWriter writer;
    std::string expected = "[Mirvale Clipboard]\r\n\r\n";
    for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            std::u16string key(length, u'k');
            std::u16string text(length, u't');
            key[at] = at % 2 == 0 ? u'\n' : u'\r';
            text[at] = at % 2 == 0 ? u'\r' : u'\n';
            // The same text with a character beyond ASCII at the place, and one with both.
            std::u16string wide(length, u'w');
            wide[at] = u'\u00E9';
            std::u16string both = text;
            both[length - 1 - at] = both[length - 1 - at] == u't' ? u'\u4E2D' : both[length - 1 - at];
            const std::string keyBytes = std::string(WideToUtf8(CPlStringW(key)));
            writer.WriteSection(CPlStringA(keyBytes));
            expected += (length == 1 ? "[" : "\r\n[") + blanked(key) + "]\r\n";
            writer.WriteInt(keyBytes.c_str(), static_cast<int>(at));
            expected += blanked(key) + "=" + std::to_string(at) + "\r\n";
            for (const std::u16string& value : {text, wide, both}) {
                writer.WriteString(keyBytes.c_str(), CPlStringW(value));
                expected += blanked(key) + "=" + blanked(value) + "\r\n";
            }
        }
    }
    EXPECT_EQ(std::string(writer.GetText()), expected);
}

// A writer that keeps the pieces it is given.
class PieceRecorder : public CPlIniWriter {
public:
    std::vector<std::string> pieces;
    std::string Rest() const { return std::string(Pending()); }

protected:
    void Put(const char* bytes, size_t count) override { pieces.emplace_back(bytes, count); }
};

// The text leaves in whole pieces of the page size or its multiples, so that each write
// of a file starts on a page; lines longer than a piece and lines across a piece's end
// arrive whole in their order.
TEST(IniWriter, PutsTheTextInPiecesOfWholePages)
{
    PieceRecorder recorder;
    CPlStringWriter reference;
    for (CPlIniWriter* writer : {static_cast<CPlIniWriter*>(&recorder), static_cast<CPlIniWriter*>(&reference)}) {
        for (int n = 0; n < 20000; ++n) {
            writer->WriteSection("Part");
            writer->WriteDouble("PosX", n * 0.5);
            writer->WriteString("Caption", CPlStringW(n));
            if (n == 5000)
                writer->WriteString("Long", CPlStringW(std::u16string(300000, u'\u00E9')));
        }
    }
    ASSERT_GT(recorder.pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : recorder.pieces) {
        EXPECT_EQ(piece.size() % 4096, 0u) << piece.size();
        joined += piece;
    }
    EXPECT_EQ(joined + recorder.Rest(),
              std::string(reference.GetText()).substr(std::strlen("[Mirvale Clipboard]\r\n\r\n")));
}

// A long text leaves in pieces that grow from a small first one to large writes, each
// starting in the file at a multiple of its own size, so that the file's pages are filled
// in whole large runs.
TEST(IniWriter, PiecesGrowWithTheTextAndStartAtMultiplesOfTheirSize)
{
    PieceRecorder recorder;
    for (int n = 0; n < 200000; ++n) {
        recorder.WriteSection("Part");
        recorder.WriteDouble("PosX", n * 0.25);
        recorder.WriteString("Caption", CPlStringW(u"Schrank Nr. ") + CPlStringW(n));
    }
    ASSERT_GT(recorder.pieces.size(), 3u);
    EXPECT_LE(recorder.pieces.front().size(), size_t{1} << 16);
    size_t offset = 0;
    size_t largest = 0;
    for (const std::string& piece : recorder.pieces) {
        const size_t size = piece.size();
        EXPECT_EQ(offset % (size & (~size + 1)), 0u) << offset << " " << size;
        offset += size;
        largest = std::max(largest, size);
    }
    EXPECT_GE(largest, size_t{1} << 20);
}

TEST(IniWriter, TextRoundTripsThroughTheReader)
{
    ScratchFolder folder;
    const std::string path = folder / "doc.mvp";
    const CPlStringW name = u"K\u00FCche \u4E2D\u6587 \U0001F600 \u20AC";
    {
        CPlIniWriter writer(Path(path));
        writer.WriteSection("Room");
        writer.WriteString("Name", name);
        writer.WriteDouble("Height", 2.75);
        writer.WriteSection("Floor");
        writer.WriteInt("Level", 2);
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(ReadBack(CPlIniFileReader(Path(path), 0)),
              (std::vector<std::string>{
                  "Room|Name|" + std::string(WideToUtf8(name)),
                  "Room|Height|2.75",
                  "Floor|Level|2",
              }));
}

// A project-like document touching every path of the writer: numbers of every size
// (ties, negative zero, tiny and huge, no numbers), integers at the ends of their range,
// texts in ASCII and beyond, with line breaks, NULs and lone surrogates, long texts.
void WriteGeneratedDocument(CPlIniWriter& writer)
{
    const CPlStringW texts[] = {
        u"",
        u"{$BT}/wood/oak_light.jpg",
        u"K\u00FCchenschrank Nr. ",
        u"line\rbreak\nand\r\n[Section]",
        u"\u4E2D\u6587 \U0001F600 \u20AC\r",
        CPlStringW(u"nul\0after", 9),
        u"lone \xD800 high, lone \xDC00 low",
        CPlStringW(u"pure ascii text that is longer than one group of sixteen\n"),
    };
    uint64_t state = 0x2545F4914F6CDD1Du;
    for (int n = 0; n < 3000; ++n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        writer.WriteSection(n % 50 == 0 ? CPlStringA("Floor") : CPlStringA(n % 7 == 0 ? "Part\r\nX" : "Part"));
        writer.WriteInt("ObjType", n % 40);
        writer.WriteInt("Range", n % 2 == 0 ? 2147483647 : -2147483647 - 1);
        writer.WriteBool("Visible", n % 3 == 0);
        writer.WriteDouble("PosX", 123.456789 + n);
        writer.WriteDouble("PosY", -45.5 + n * 0.25);
        writer.WriteDouble("Scaled", static_cast<double>(state % 2000000000001u) / 1e7 - 1e5);
        writer.WriteDouble("Binary", std::ldexp(static_cast<double>(state >> 11), -static_cast<int>(state % 80)));
        writer.WriteDouble("Bits", std::bit_cast<double>(state));
        writer.WriteDouble("Tie", std::ldexp(2 * n + 1, -(n % 30)));
        writer.WriteString("Caption", texts[n % 8] + CPlStringW(n));
        writer.WriteString(n % 11 == 0 ? "Key\rBreak" : "Texture", texts[(n + 3) % 8]);
    }
    for (double special : {0.0, -0.0, 1e-9, -1e-9, 5e-9, 1e10, -1e300, 4.9e-324, HUGE_VAL, -HUGE_VAL})
        writer.WriteDouble("Special", special);
    writer.WriteDouble("NoNumber", std::numeric_limits<double>::quiet_NaN());
    writer.WriteString("Long", CPlStringW(std::u16string(100000, u'\u00E9')) + texts[3]);
}

// The bytes of the generated document as the writer wrote them before its lines were
// built in place; any change to the project text shows here.
TEST(IniWriter, GeneratedProjectTextKeepsItsBytes)
{
    ScratchFolder folder;
    const std::string path = folder / "generated.mvp";
    {
        CPlIniWriter writer(Path(path));
        WriteGeneratedDocument(writer);
        ASSERT_TRUE(writer.Close());
    }
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), kGeneratedSize);
    EXPECT_EQ(Crc32Update(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu, kGeneratedCrc);

    // The clipboard text gathers the same lines after its header.
    CPlStringWriter clipboard;
    WriteGeneratedDocument(clipboard);
    EXPECT_EQ(std::string(clipboard.GetText()), "[Mirvale Clipboard]\r\n\r\n" + bytes.substr(kStart.size()));
}

// Every shipped project, read key by key and written back as texts, is the same file.
TEST(IniWriter, ShippedProjectsRoundTripByteForByte)
{
    ScratchFolder folder;
    const std::filesystem::path projects = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / "../../data/projects";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(projects)) {
        const std::string source = entry.path().string();
        const std::string copy = folder / entry.path().filename().string();
        {
            CPlIniFileReader reader(Path(source), 0);
            CPlIniWriter writer(Path(copy));
            CollectingClient client;
            if (reader.ReadFirstSection()) {
                while (!reader.SectionName.IsEmpty()) {
                    writer.WriteSection(reader.SectionName);
                    client.keys.clear();
                    reader.ReadSection(&client);
                    for (const auto& [key, value] : client.keys)
                        writer.WriteString(key.c_str(), value);
                }
            }
            ASSERT_TRUE(writer.Close());
        }
        EXPECT_EQ(ReadBytes(copy), ReadBytes(source)) << source;
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(IniWriter, ReplacesTheOldFileOnlyWhenComplete)
{
    ScratchFolder folder;
    const std::string path = folder.Write("doc.mvp", "old document");
    {
        CPlIniWriter writer(Path(path));
        writer.WriteSection("New");
        // Until it is closed, the old document is still in place.
        EXPECT_EQ(ReadBytes(path), "old document");
        ASSERT_TRUE(writer.Close());
        writer.WriteInt("late", 1);  // after Close: nothing
    }
    EXPECT_EQ(ReadBytes(path), kStart + "[New]\r\n");
}

TEST(IniWriter, DestructorFinishesAnUnclosedDocument)
{
    ScratchFolder folder;
    const std::string path = folder / "doc.mvp";
    {
        CPlIniWriter writer(Path(path));
        writer.WriteSection("A");
    }
    EXPECT_EQ(ReadBytes(path), kStart + "[A]\r\n");
}

// Write errors: the temporary document is a stream on /dev/full, or the rename fails.
class FailingHelper : public CPlAppHelperDesktop {
public:
    std::FILE* OpenFile(const CPlStringW& path, bool write) override
    {
        if (write && failWrites)
            return std::fopen("/dev/full", "wb");
        return CPlAppHelperDesktop::OpenFile(path, write);
    }
    bool MoveFile(const CPlStringW& source, const CPlStringW& target) override
    {
        return !failMove && CPlAppHelperDesktop::MoveFile(source, target);
    }
    bool failWrites = false;
    bool failMove = false;
};

class IniWriterFailure : public ::testing::Test {
protected:
    void SetUp() override { SetAppHelperCallback(&helper); }
    void TearDown() override { SetAppHelperCallback(nullptr); }
    FailingHelper helper;
};

TEST_F(IniWriterFailure, FailedWritesAreReportedAndTheOldFileStays)
{
    ScratchFolder folder;
    const std::string path = folder.Write("doc.mvp", "old document");
    helper.failWrites = true;
    CPlIniWriter writer(Path(path));
    ASSERT_TRUE(writer.IsOpen());
    writer.WriteSection("A");
    for (int i = 0; i < 20000; ++i)
        writer.WriteString("key", u"a value long enough to fill the stream's buffer");
    EXPECT_FALSE(writer.Close());
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(ReadBytes(path), "old document");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"doc.mvp"});
}

TEST_F(IniWriterFailure, FailedRenameIsReportedAndTheOldFileStays)
{
    ScratchFolder folder;
    const std::string path = folder.Write("doc.mvp", "old document");
    helper.failMove = true;
    CPlIniWriter writer(Path(path));
    writer.WriteSection("A");
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadBytes(path), "old document");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"doc.mvp"});
}

TEST(IniWriter, MissingFolderGivesAClosedWriter)
{
    CPlIniWriter writer(u"/nonexistent/folder/doc.mvp");
    EXPECT_FALSE(writer.IsOpen());
    writer.WriteSection("A");
    writer.WriteInt("k", 1);
    EXPECT_FALSE(writer.Close());
}

TEST(IniWriter, MapFileNameStoresPathsRelativeToTheDocument)
{
    ScratchFolder folder;
    const CPlStringW base = Path(folder.Path() + "/");
    CPlIniWriter writer(base + u"doc.mvp");
    EXPECT_EQ(writer.GetFolder(), base);
    CPlStringW below = base + u"tex/oak.jpg";
    CPlStringW elsewhere = u"/srv/shared/oak.jpg";
    CPlStringW url = u"http://h/x.jpg";
    EXPECT_EQ(writer.MapFileName(below), CPlStringW(u"tex/oak.jpg"));
    EXPECT_EQ(writer.MapFileName(elsewhere), elsewhere);
    EXPECT_EQ(writer.MapFileName(url), url);

    class Mapper : public IPlReadIniClient {
    public:
        void OnValue(const CPlStringA&, const CPlStringW&, CPlIniFileReader&) override { }
        bool MapFileNameForStore(CPlStringW& stored, const CPlStringW& full, const CPlStringW&) override
        {
            stored = u"lib:" + full.ExtractFileName();
            return full.ExtractExtension() == u".png";
        }
    } mapper;
    writer.SetFileNameMapper(&mapper);
    CPlStringW png = base + u"a.png";
    EXPECT_EQ(writer.MapFileName(png), CPlStringW(u"lib:a.png"));
    EXPECT_EQ(writer.MapFileName(below), CPlStringW(u"tex/oak.jpg"));
    EXPECT_TRUE(writer.Close());
}

TEST(StringWriter, BuildsTheClipboardTextReadBackByTheStringReader)
{
    SetBuiltInTexturesFolder(u"/opt/mirvale/data/textures");
    CPlStringWriter writer;
    EXPECT_TRUE(writer.IsOpen());
    writer.WriteSection("Part");
    writer.WriteString("Name", u"\u00E9t\u00E9\r\n[X]");
    writer.WriteDouble("W", 0.8);
    writer.WriteSection("Part");
    writer.WriteBool("On", true);
    // No folder: full paths stay full, built-in textures still get their prefix.
    CPlStringW texture = u"/opt/mirvale/data/textures/wood/oak.jpg";
    CPlStringW file = u"/home/u/a.jpg";
    EXPECT_EQ(writer.MapFileName(texture), CPlStringW(u"{$BT}/wood/oak.jpg"));
    EXPECT_EQ(writer.MapFileName(file), file);
    const CPlStringA text = writer.GetText();
    EXPECT_EQ(
        text,
        CPlStringA(
            "[Mirvale Clipboard]\r\n\r\n[Part]\r\nName=\xC3\xA9t\xC3\xA9  [X]\r\nW=0.8\r\n\r\n[Part]\r\nOn=1\r\n"));
    EXPECT_EQ(ReadBack(CPlStringReader(text, kPlCodePageUtf8)),
              (std::vector<std::string>{
                  "Part|Name|\xC3\xA9t\xC3\xA9  [X]",
                  "Part|W|0.8",
                  "Part|On|1",
              }));
    SetBuiltInTexturesFolder(u"");
}

TEST(StringTokenizer, SplitsAtEverySeparator)
{
    struct Case {
        std::u16string text;
        char16_t separator;
        std::vector<std::u16string> tokens;
    };
    const std::vector<Case> cases = {
        {u"", u'|', {}},
        {u"a", u'|', {u"a"}},
        {u"a|b|c", u'|', {u"a", u"b", u"c"}},
        {u"a|b|", u'|', {u"a", u"b"}},
        {u"a||b", u'|', {u"a", u"", u"b"}},
        {u"|a", u'|', {u"", u"a"}},
        {u"1031;de", u';', {u"1031", u"de"}},
    };
    for (const auto& c : cases) {
        CPlStringTokenizer tokenizer(c.text, c.separator);
        std::vector<std::u16string> tokens;
        while (tokenizer.HasMoreTokens())
            tokens.push_back(tokenizer.NextToken());
        EXPECT_EQ(tokens, c.tokens) << WideToUtf8(c.text);
        EXPECT_TRUE(tokenizer.NextToken().IsEmpty());
    }
}

}  // namespace
