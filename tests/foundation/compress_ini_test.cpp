#include "foundation/compress_ini.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "foundation/progress_scope.h"
#include "tests/foundation/progress_recorder.h"
#include "tests/foundation/string_printers.h"
#include "tests/foundation/zeros_stream.h"
#include "tests/platform/irregular_entries.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;
namespace fs = std::filesystem;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

std::string Utf8(const CPlStringW& text)
{
    return std::string(WideToUtf8(text));
}

std::string Noise(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// A sound clip: compressible, with CR and LF bytes among its samples.
std::string Wave(size_t count)
{
    std::string bytes = "RIFF\r\n\r\nWAVEfmt ";
    for (size_t i = 0; bytes.size() < count; ++i)
        bytes += static_cast<char>((i * i / 7) % 32 + 1);
    return bytes;
}

// The project's side: local copies in its temporary folder, made once per source path.
class FakeProject : public IPlPackageProject {
public:
    explicit FakeProject(std::string temp) : m_temp(std::move(temp)) { fs::create_directories(m_temp); }
    CPlStringW ImportFileToTemp(const CPlStringW& path) override
    {
        const std::string source = Utf8(path);
        if (source.rfind(m_temp, 0) == 0 || !fs::exists(source))
            return path;
        auto known = m_copies.find(source);
        if (known != m_copies.end())
            return Path(known->second);
        const std::string copy = m_temp + "/" + fs::path(source).filename().string();
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        m_copies[source] = copy;
        return Path(copy);
    }
    CPlStringW GetTempFolder() override { return Path(m_temp + "/"); }
    int imports = 0;

private:
    std::string m_temp;
    std::map<std::string, std::string> m_copies;
};

struct Entry {
    std::string name;
    bool hasUncompressedSize = false;
    std::string uncompressedSize;
    std::string dataSizeLine;  // with its CR LF
    std::string data;
};

// An independent reading of the layout: the header, then entries taken by count.
bool ParsePackage(const std::string& bytes, std::string& header, std::vector<Entry>& entries)
{
    const size_t first = bytes.find("[File]\r\n");
    header = bytes.substr(0, first);
    size_t at = first;
    while (at != std::string::npos && at < bytes.size()) {
        if (bytes.compare(at, 8, "[File]\r\n") != 0)
            return false;
        at += 8;
        Entry entry;
        for (;;) {
            const size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos)
                return false;
            const std::string line = bytes.substr(at, end - at);
            at = end + 2;
            if (line.rfind("Name=", 0) == 0) {
                entry.name = line.substr(5);
            } else if (line.rfind("UncpSize=", 0) == 0) {
                entry.hasUncompressedSize = true;
                entry.uncompressedSize = line.substr(9);
            } else if (line.rfind("DataSize=", 0) == 0) {
                entry.dataSizeLine = line + "\r\n";
                const size_t count = std::stoul(line.substr(9));
                entry.data = bytes.substr(at, count);
                at += count;
                break;
            }
        }
        if (bytes.compare(at, 4, "\r\n\r\n") != 0)
            return false;
        at += 4;
        entries.push_back(entry);
    }
    return true;
}

std::string Inflate(const std::string& zipped)
{
    std::string out(1 << 22, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(zipped.data()),
                   static_cast<uLong>(zipped.size()))
        != Z_OK)
        return "<not zlib>";
    out.resize(size);
    return out;
}

class CompressIni : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.Ok()); }

    // Writes a file below the scratch folder, its folders created.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        fs::create_directories(fs::path(root / name).parent_path());
        return root.Write(name, bytes);
    }

    // Writes a package whose project text refers to the given files (each path once per
    // reference, in order) and returns the stored names.
    std::vector<std::string> WritePackage(const std::string& package, const std::vector<std::string>& references,
                                          IPlPackageProject* project, bool* closed = nullptr)
    {
        CPlCompressIniWriter writer(Path(package), Path(root / "project.mvp"), 720, project);
        EXPECT_TRUE(writer.IsOpen());
        writer.WriteSection("Room");
        writer.WriteInt("FileVersion", 720);
        std::vector<std::string> stored;
        for (const std::string& reference : references) {
            writer.WriteSection("Part");
            CPlStringW path = Path(reference);
            const CPlStringW name = writer.MapFileName(path);
            writer.WriteString("Texture", name);
            stored.push_back(Utf8(name));
        }
        const bool ok = writer.Close();
        if (closed != nullptr)
            *closed = ok;
        else
            EXPECT_TRUE(ok);
        return stored;
    }

    ScratchFolder root;
};

TEST_F(CompressIni, PackageLayoutOfRawCompressedAndProjectEntries)
{
    const std::string jpg = Noise(7000, 1);
    const std::string wav = Wave(30000);
    const std::string oak = Put("src/oak.jpg", jpg);
    const std::string hall = Put("src/hall.wav", wav);
    FakeProject project(root / "temp");
    const std::string package = root / "house.mvp";
    const auto stored = WritePackage(package, {oak, hall, oak}, &project);
    EXPECT_EQ(stored, (std::vector<std::string>{"oak.jpg", "hall.wav", "oak.jpg"}));

    std::string header;
    std::vector<Entry> entries;
    ASSERT_TRUE(ParsePackage(ReadBytes(package), header, entries));
    EXPECT_EQ(header, "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n");
    // The texture referenced twice is embedded once; the project text comes last.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "oak.jpg");
    EXPECT_FALSE(entries[0].hasUncompressedSize);
    EXPECT_EQ(entries[0].dataSizeLine, "DataSize=7000\r\n");
    EXPECT_EQ(entries[0].data, jpg);

    EXPECT_EQ(entries[1].name, "hall.wav");
    EXPECT_TRUE(entries[1].hasUncompressedSize);
    EXPECT_EQ(entries[1].uncompressedSize, "30000");
    EXPECT_EQ(entries[1].dataSizeLine.size(), 23u);
    EXPECT_EQ(entries[1].dataSizeLine,
              "DataSize=" + std::to_string(entries[1].data.size())
                  + std::string(12 - std::to_string(entries[1].data.size()).size(), ' ') + "\r\n");
    EXPECT_EQ(static_cast<unsigned char>(entries[1].data[0]), 0x78);
    EXPECT_EQ(Inflate(entries[1].data), wav);

    EXPECT_EQ(entries[2].name, "project.mvp");
    const std::string text = Inflate(entries[2].data);
    EXPECT_EQ(text, ReadBytes(root / "project.mvp"));
    EXPECT_EQ(text.substr(0, 5), "\xEF\xBB\xBF\r\n");
    EXPECT_NE(text.find("Texture=hall.wav\r\n"), std::string::npos);
    // The writer leaves nothing but the package and the project text beside them.
    EXPECT_FALSE(fs::exists(package + ".tmp"));
}

TEST_F(CompressIni, PackageReadsBackByteForByte)
{
    const std::string jpg = Noise(100000, 2);
    const std::string wav = Wave(200000);
    const std::string png = Noise(3, 3);
    const std::string oak = Put("src/oak.jpg", jpg);
    const std::string hall = Put("src/hall.wav", wav);
    const std::string dot = Put("src/dot.png", png);
    const std::string none = Put("src/empty.wrl", "");
    const std::string notes = Put("src/notes.txt", "line one\r\nline two\r\n");
    FakeProject project(root / "temp");
    const std::string package = root / "house.mvp";
    WritePackage(package, {oak, hall, dot, none, notes, oak}, &project);

    CPlCompressIniReader reader;
    fs::create_directories(root / "unpacked");
    ASSERT_TRUE(reader.Extract(Path(package), Path(root / "unpacked")));
    EXPECT_TRUE(reader.IsPackage());
    EXPECT_EQ(reader.GetFileVersion(), 720);
    EXPECT_EQ(ReadBytes(root / "unpacked/oak.jpg"), jpg);
    EXPECT_EQ(ReadBytes(root / "unpacked/hall.wav"), wav);
    EXPECT_EQ(ReadBytes(root / "unpacked/dot.png"), png);
    EXPECT_TRUE(fs::exists(root / "unpacked/empty.wrl"));
    EXPECT_EQ(ReadBytes(root / "unpacked/empty.wrl"), "");
    EXPECT_EQ(ReadBytes(root / "unpacked/notes.txt"), "line one\r\nline two\r\n");
    EXPECT_EQ(reader.GetProjectTextPath(), Path(root / "unpacked/project.mvp"));
    EXPECT_EQ(ReadBytes(root / "unpacked/project.mvp"), ReadBytes(root / "project.mvp"));
    EXPECT_EQ(reader.GetExtractedFiles().size(), 6u);
    EXPECT_EQ(reader.GetExtractedFiles().back(), reader.GetProjectTextPath());
}

TEST_F(CompressIni, ProjectWithoutFilesHoldsOnlyItsText)
{
    const std::string package = root / "plain.mvp";
    WritePackage(package, {}, nullptr);
    std::string header;
    std::vector<Entry> entries;
    ASSERT_TRUE(ParsePackage(ReadBytes(package), header, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "project.mvp");
}

TEST_F(CompressIni, MissingFileKeepsAStoredPathAndIsNotEmbedded)
{
    FakeProject project(root / "temp");
    const std::string package = root / "house.mvp";
    const auto stored = WritePackage(package, {root / "gone/oak.jpg", ""}, &project);
    EXPECT_EQ(stored, (std::vector<std::string>{"gone/oak.jpg", ""}));  // relative to the text
    std::string header;
    std::vector<Entry> entries;
    ASSERT_TRUE(ParsePackage(ReadBytes(package), header, entries));
    EXPECT_EQ(entries.size(), 1u);
}

// A pipe, folder, link loop or device named as a texture is a missing file: its reference
// keeps a stored path, nothing waits on it, and the rest of the package is written.
TEST_F(CompressIni, EntriesThatAreNoRegularFileAreNotEmbedded)
{
    fs::create_directories(root / "odd");
    mirvale_test::IrregularEntries odd(root / "odd");
    const std::string oak = Put("src/oak.jpg", Noise(3000, 3));
    std::vector<std::string> references{oak};
    std::vector<std::string> expected{"oak.jpg"};
    for (const auto& entry : odd.All()) {
        references.push_back(entry.path);
        expected.push_back(entry.path.rfind(root.Path(), 0) == 0 ? entry.path.substr(root.Path().size() + 1)
                                                                 : entry.path);
    }
    const std::string package = root / "odd.mvp";
    EXPECT_EQ(WritePackage(package, references, nullptr), expected);
    EXPECT_FALSE(odd.PipeWasOpened());
    std::string header;
    std::vector<Entry> entries;
    ASSERT_TRUE(ParsePackage(ReadBytes(package), header, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "oak.jpg");
    EXPECT_EQ(entries[1].name, "project.mvp");
}

TEST_F(CompressIni, FilesOfOneNameFromTwoFoldersKeepApart)
{
    const std::string a = Put("a/oak.jpg", "first");
    const std::string b = Put("b/oak.jpg", "second");
    const std::string package = root / "house.mvp";
    const auto stored = WritePackage(package, {a, b, a}, nullptr);
    EXPECT_EQ(stored, (std::vector<std::string>{"oak.jpg", "oak_1.jpg", "oak.jpg"}));
    CPlCompressIniReader reader;
    fs::create_directories(root / "unpacked");
    ASSERT_TRUE(reader.Extract(Path(package), Path(root / "unpacked")));
    EXPECT_EQ(ReadBytes(root / "unpacked/oak.jpg"), "first");
    EXPECT_EQ(ReadBytes(root / "unpacked/oak_1.jpg"), "second");
}

TEST_F(CompressIni, MapFileNamePointsTheCallerAtTheLocalCopy)
{
    const std::string oak = Put("src/oak.jpg", "bytes");
    FakeProject project(root / "temp");
    CPlCompressIniWriter writer(Path(root / "house.mvp"), Path(root / "project.mvp"), 720, &project);
    CPlStringW path = Path(oak);
    EXPECT_EQ(writer.MapFileName(path), CPlStringW(u"oak.jpg"));
    EXPECT_EQ(path, Path(root / "temp/oak.jpg"));
    EXPECT_TRUE(writer.Close());
}

// Package files of the unhappy kind.
class PackageFailures : public CompressIni {
protected:
    std::string Good()
    {
        Put("src/oak.jpg", Noise(5000, 4));
        Put("src/hall.wav", Wave(20000));
        const std::string package = root / "good.mvp";
        WritePackage(package, {root / "src/oak.jpg", root / "src/hall.wav"}, nullptr);
        return ReadBytes(package);
    }
    // False for the reason, and nothing left behind in the target folder.
    void ExpectRejected(const std::string& bytes, const char* rule, EPlPackageFault fault,
                        uint64_t limit = CPlCompressIniReader::kDefaultOutputLimit)
    {
        SCOPED_TRACE(rule);
        const std::string path = root.Write("bad.mvp", bytes);
        const std::string out = root / "out";
        fs::remove_all(out);
        fs::create_directories(out);
        CPlCompressIniReader reader(limit);
        EXPECT_FALSE(reader.Extract(Path(path), Path(out)));
        EXPECT_EQ(reader.GetFault(), fault);
        EXPECT_TRUE(reader.GetProjectTextPath().IsEmpty());
        EXPECT_TRUE(fs::is_empty(out));
        EXPECT_FALSE(fs::exists(root / "evil.txt"));
    }
    static std::string Replace(std::string text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(PackageFailures, CorruptPackagesFailWhole)
{
    const std::string good = Good();
    ASSERT_GT(good.size(), 5200u);
    const std::string head = "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n";
    const std::string text = "[File]\r\nName=p.mvp\r\nDataSize=5\r\n[R]\r\n\r\n\r\n";
    using F = EPlPackageFault;
    for (size_t cut : {good.size() - 5, good.size() - 40, good.size() / 2, size_t(80)})
        ExpectRejected(good.substr(0, cut), ("cut at " + std::to_string(cut)).c_str(), F::DamagedEntry);
    // Cut between two entries: nothing tells that more was to come.
    ExpectRejected(good.substr(0, 5100), "cut after the first entry", F::NoProjectText);
    ExpectRejected(Replace(good, "Name=oak.jpg", "Name=.."), "a name that is the parent", F::UnusableName);
    ExpectRejected(Replace(good, "Name=oak.jpg", "Name=sub/.."), "a folder and the parent", F::UnusableName);
    ExpectRejected(Replace(good, "Name=oak.jpg", "Name=sub/"), "a folder alone", F::UnusableName);
    ExpectRejected(Replace(good, "Name=oak.jpg", "Name=o\x01k.jpg"), "a name with a control character",
                   F::UnusableName);
    ExpectRejected(Replace(good, "Name=oak.jpg\r\n", ""), "an entry without a name", F::UnusableName);
    ExpectRejected(Replace(good, "DataSize=5000", "DataSize=-5000"), "a negative size", F::DamagedEntry);
    ExpectRejected(Replace(good, "DataSize=5000", "DataSize=5000x"), "a size with text after it", F::DamagedEntry);
    ExpectRejected(Replace(good, "DataSize=5000", "DataSize=99999999999999999999"), "a size that overflows",
                   F::DamagedEntry);
    ExpectRejected(Replace(good, "UncpSize=20000", "UncpSize=19999"), "a stream longer than its stated size",
                   F::DamagedEntry);
    ExpectRejected(Replace(good, "UncpSize=20000", "UncpSize=20001"), "a stream shorter than its stated size",
                   F::DamagedEntry);
    ExpectRejected(Replace(good, "Compression=zlib", "Compression=none"), "not a package", F::NotPackage);
    ExpectRejected(head + "[File]\r\nName=a.wav\r\nUncpSize=10\r\nDataSize=5\r\nnot z\r\n\r\n" + text,
                   "compressed data that is no zlib stream", F::DamagedEntry);
    ExpectRejected(head + "[File]\r\nName=a.jpg\r\nDataSize=1000\r\nshort\r\n\r\n", "a size beyond the end",
                   F::DamagedEntry);
    ExpectRejected(head + "[File]\r\nName=a.jpg\r\nDataSize=3\r\nabc\r\n\r\n", "no project text", F::NoProjectText);
    ExpectRejected(Replace(good, "Name=project.mvp", "Name=PROJECT.MVP"), "the project text in capitals",
                   F::NoProjectText);
    ExpectRejected(good, "more output than the limit", F::TooLarge, 20000);
    ExpectRejected("", "an empty file", F::NotPackage);
}

// As the format reads names: an entry lands under the text after its last "/" or "\"
// directly in the folder, whatever folders or climbs its name has, and a name met again
// (case ignored, as the systems that write packages ignore it) keeps the first entry.
TEST_F(PackageFailures, EntriesLandUnderTheirBareNamesAndTheFirstOfANameStays)
{
    const std::string good = Good();
    struct SRow {
        const char* rule;
        std::string bytes;
        std::vector<std::pair<std::string, std::string>> files;  // in the folder, and their first bytes
    };
    const std::string oak = ReadBytes(root / "src/oak.jpg");
    const std::vector<SRow> rows = {
        {"a name that climbs out of the folder",
         Replace(good, "Name=oak.jpg", "Name=../evil.jpg"),
         {{"evil.jpg", oak}}},
        {"a name with a folder", Replace(good, "Name=oak.jpg", "Name=Sub/Tex.JPG"), {{"Tex.JPG", oak}}},
        {"a name with a backslash", Replace(good, "Name=oak.jpg", "Name=..\\evil.jpg"), {{"evil.jpg", oak}}},
        {"a root path", Replace(good, "Name=oak.jpg", "Name=/etc/evil.jpg"), {{"evil.jpg", oak}}},
        {"two entries of one name", Replace(good, "Name=hall.wav", "Name=oak.jpg"), {{"oak.jpg", oak}}},
        {"one name in two cases", Replace(good, "Name=hall.wav", "Name=OAK.JPG"), {{"oak.jpg", oak}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.rule);
        const std::string out = root / "out";
        fs::remove_all(out);
        fs::create_directories(out);
        CPlCompressIniReader reader;
        ASSERT_TRUE(reader.Extract(Path(root.Write("names.mvp", row.bytes)), Path(out)));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected{"project.mvp"};
        for (const auto& [name, bytes] : row.files) {
            expected.push_back(name);
            EXPECT_TRUE(ReadBytes(out + "/" + name) == bytes) << name;
        }
        if (row.bytes.find("Name=hall.wav") != std::string::npos)
            expected.push_back("hall.wav");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        EXPECT_FALSE(fs::exists(root / "evil.jpg"));
        EXPECT_FALSE(fs::exists("/etc/evil.jpg"));
    }
    // The entry is found by the name the package gives it, in any case and with either slash.
    CPlCompressIniReader reader;
    const std::string out = root / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    ASSERT_TRUE(reader.Extract(Path(root.Write("sub.mvp", rows[1].bytes)), Path(out)));
    EXPECT_EQ(reader.FindEntry(u"Sub/Tex.JPG"), Path(out + "/Tex.JPG"));
    EXPECT_EQ(reader.FindEntry(u"sub\\tex.jpg"), Path(out + "/Tex.JPG"));
    EXPECT_TRUE(reader.FindEntry(u"Tex.JPG").IsEmpty()) << "the bare name is a name of the folder, not of the entry";
}

// An entry may inflate to no more than the entry limit: beyond it the whole package fails,
// says why, and leaves nothing behind, even where the total output would be allowed.
TEST_F(PackageFailures, AnEntryBeyondTheEntryLimitFailsTheWholePackage)
{
    const std::string good = Good();  // hall.wav inflates to 20000 bytes
    const std::string path = root.Write("limit.mvp", good);
    const std::string out = root / "out";
    for (const uint64_t limit : {uint64_t(20000), uint64_t(19999)}) {
        SCOPED_TRACE(limit);
        fs::remove_all(out);
        fs::create_directories(out);
        CPlCompressIniReader reader(CPlCompressIniReader::kDefaultOutputLimit, limit);
        const bool fits = limit >= 20000;
        EXPECT_EQ(reader.Extract(Path(path), Path(out)), fits);
        EXPECT_EQ(reader.EntryTooLarge(), !fits);
        EXPECT_EQ(fs::is_empty(out), !fits);
    }
    // A stated size beyond the default limit, well inside the total one, is refused
    // before anything is inflated.
    const std::string claimed = Replace(good, "UncpSize=20000", "UncpSize=600000000");
    fs::remove_all(out);
    fs::create_directories(out);
    CPlCompressIniReader reader;
    EXPECT_LT(uint64_t(600000000), CPlCompressIniReader::kDefaultOutputLimit);
    EXPECT_FALSE(reader.Extract(Path(root.Write("claimed.mvp", claimed)), Path(out)));
    EXPECT_TRUE(reader.EntryTooLarge());
    EXPECT_TRUE(fs::is_empty(out));
    // A stated size that lies: the stream is measured against the limit all the same.
    const std::string lying = Replace(good, "UncpSize=20000", "UncpSize=1000");
    for (const uint64_t limit : {uint64_t(20000), uint64_t(19999)}) {
        SCOPED_TRACE(limit);
        fs::remove_all(out);
        fs::create_directories(out);
        CPlCompressIniReader liar(CPlCompressIniReader::kDefaultOutputLimit, limit);
        EXPECT_FALSE(liar.Extract(Path(root.Write("lying.mvp", lying)), Path(out)));
        EXPECT_EQ(liar.EntryTooLarge(), limit < 20000);
        EXPECT_TRUE(fs::is_empty(out));
    }
    // Other faults are not the entry limit.
    EXPECT_FALSE(reader.Extract(Path(root.Write("cut.mvp", good.substr(0, good.size() / 2))), Path(out)));
    EXPECT_FALSE(reader.EntryTooLarge());
}

TEST_F(CompressIni, InflatingALargeEntryReportsProgressAsItGoes)
{
    // 8 MB of four letters at random: zlib packs them into some 2 MB, read 64 KB at a time.
    std::mt19937 generator(7);
    std::string samples(8 << 20, 'a');
    for (char& c : samples)
        c = static_cast<char>('a' + generator() % 4);
    Put("src/long.wav", samples);
    const std::string package = root / "long.mvp";
    WritePackage(package, {root / "src/long.wav"}, nullptr);
    mirvale_test::ProgressRecorder helper;
    SetAppHelperCallback(&helper);
    fs::create_directories(root / "out");
    {
        CPlProgressScope opening(Path("Opening long.mvp"));
        CPlCompressIniReader reader;
        EXPECT_TRUE(reader.Extract(Path(package), Path(root / "out")));
    }
    SetAppHelperCallback(nullptr);
    EXPECT_EQ(ReadBytes(root / "out/long.wav"), samples);
    helper.ExpectRisingToTheEnd(20);
    EXPECT_EQ(helper.ended, 1);
}

TEST_F(PackageFailures, APlainProjectFileIsNoPackage)
{
    const std::string path = root.Write("plain.mvp", "\xEF\xBB\xBF\r\n[Room]\r\nFileVersion=720\r\n");
    CPlCompressIniReader reader;
    EXPECT_FALSE(reader.Extract(Path(path), Path(root.Path())));
    EXPECT_FALSE(reader.IsPackage());
}

TEST_F(PackageFailures, OtherSectionsAreSkippedAndTheLastProjectTextWins)
{
    const std::string head = "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n";
    const std::string bytes = head + "[File]\r\nName=a.mvp\r\nDataSize=3\r\nabc\r\n\r\n"
        + "[Other]\r\nDataSize=99999\r\n" + "[File]\r\nName=b.mvp\r\nDataSize=2\r\nde\r\n\r\n";
    const std::string path = root.Write("p.mvp", bytes);
    CPlCompressIniReader reader;
    ASSERT_TRUE(reader.Extract(Path(path), Path(root / "")));
    EXPECT_EQ(reader.GetProjectTextPath(), Path(root / "b.mvp"));
    EXPECT_EQ(ReadBytes(root / "a.mvp"), "abc");
}

// The package temp file on /dev/full, or a package that is never closed.
class FullDiskHelper : public CPlAppHelperDesktop {
public:
    std::FILE* OpenFile(const CPlStringW& path, bool write) override
    {
        if (write && path.Find(u"house") >= 0)
            return std::fopen("/dev/full", "wb");
        return CPlAppHelperDesktop::OpenFile(path, write);
    }
};

TEST_F(CompressIni, FailedPackageWriteIsReportedAndTheOldPackageStays)
{
    const std::string package = root.Write("house.mvp", "old package");
    Put("src/big.wav", Noise(300000, 5));
    FullDiskHelper helper;
    SetAppHelperCallback(&helper);
    bool closed = true;
    WritePackage(package, {root / "src/big.wav"}, nullptr, &closed);
    SetAppHelperCallback(nullptr);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ReadBytes(package), "old package");
    EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 3);  // house, project, src
}

TEST_F(CompressIni, PackageNeverClosedDoesNotReplaceTheOldOne)
{
    const std::string package = root.Write("house.mvp", "old package");
    {
        CPlCompressIniWriter writer(Path(package), Path(root / "project.mvp"), 720, nullptr);
        writer.WriteSection("Room");
    }
    EXPECT_EQ(ReadBytes(package), "old package");
    EXPECT_FALSE(fs::exists(package + ".tmp"));
}

TEST(CompressIniNames, AnEntryIsStoredUnderItsBareFileName)
{
    const std::vector<std::pair<const char16_t*, const char16_t*>> rows = {
        {u"oak.jpg", u"oak.jpg"},
        {u"K\u00FCche.mvp", u"K\u00FCche.mvp"},
        {u"a b", u"a b"},
        {u"a/b", u"b"},
        {u"a\\b", u"b"},
        {u"/etc", u"etc"},
        {u"../x", u"x"},
        {u"", u""},
        {u".", u""},
        {u"..", u""},
        {u"a/..", u""},
        {u"a/", u""},
        {u"a\tb", u""},
        {u"x\x7F", u""},
    };
    for (const auto& [name, stored] : rows)
        EXPECT_EQ(CPlCompressIniReader::EntryFileName(name), CPlStringW(stored)) << Utf8(name);
}

}  // namespace
