#include "foundation/app_helper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <utility>

#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

// The interface with its default bodies only.
class PortableHelper : public IPlAppHelperCallback { };

CPlStringW Wide(const std::string& utf8)
{
    CPlStringW out;
    // Test paths: decode by the file system's own view (UTF-8), unit by unit through char32_t.
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

void SetModificationTime(const std::string& path, time_t seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

using Hits = std::set<std::pair<std::string, bool>>;

Hits Search(IPlAppHelperCallback& helper, const CPlStringW& pattern, bool includeFolders)
{
    Hits hits;
    SPlSearchRec record;
    if (!helper.FindFirst(pattern, includeFolders, record)) {
        EXPECT_EQ(record.Handle, nullptr);
        return hits;
    }
    EXPECT_NE(record.Handle, nullptr);
    do {
        std::string name;
        for (char16_t unit : record.Name)
            name += unit < 0x80 ? static_cast<char>(unit) : '?';
        hits.insert({name, record.IsFolder});
    } while (helper.FindNext(includeFolders, record));
    EXPECT_FALSE(helper.FindNext(includeFolders, record));
    helper.FindClose(record);
    EXPECT_EQ(record.Handle, nullptr);
    return hits;
}

TEST(AppHelper, CurrentHelperServesDefaultsUntilOneIsInstalled)
{
    IPlAppHelperCallback* defaults = CurrentAppHelper();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->ShowMessageBox(u"Text", u"Mirvale", kPlMsgIconQuestion | kPlMsgYesNo, nullptr),
              kPlMsgResultNoBox);

    struct Answering : PortableHelper {
        int ShowMessageBox(const CPlStringW&, const CPlStringW&, int, void*) override { return kPlMsgResultYes; }
    } installed;
    SetAppHelperCallback(&installed);
    EXPECT_EQ(CurrentAppHelper(), &installed);
    EXPECT_EQ(CurrentAppHelper()->ShowMessageBox(u"Text", u"Mirvale", 0x12, nullptr), 2);
    SetAppHelperCallback(nullptr);
    EXPECT_EQ(CurrentAppHelper(), defaults);
}

TEST(AppHelper, DefaultsOfTheUserInterfaceOperationsDoNothing)
{
    PortableHelper helper;
    EXPECT_FALSE(helper.Hook0());
    EXPECT_FALSE(helper.Hook7());
    EXPECT_EQ(helper.GetTickCount(), 0u);
    EXPECT_FALSE(helper.IsMouseButtonDown(kPlMouseButtonLeft));
    EXPECT_FALSE(helper.IsMouseButtonDown(kPlMouseButtonRight));
    double x = 1.5, y = -2.5;
    helper.GetCursorPlanPos(x, y);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.5);
    uint8_t r = 10, g = 20, b = 30;
    EXPECT_FALSE(helper.Hook8(r, g, b));
    EXPECT_EQ(r + g + b, 60);
    helper.ShellOpen(u"https://example.org/");
    helper.Hook3();
    EXPECT_TRUE(helper.GetLocalAppDataFolder().IsEmpty());
    EXPECT_TRUE(helper.GetCommonAppDataFolder().IsEmpty());
    EXPECT_TRUE(helper.GetDocumentsFolder().IsEmpty());
}

TEST(AppHelper, CommonFolderDefaultsToTheLocalFolder)
{
    struct WithLocal : PortableHelper {
        CPlStringW GetLocalAppDataFolder() override { return u"/data/Mirvale/"; }
    } helper;
    EXPECT_EQ(helper.GetCommonAppDataFolder(), u"/data/Mirvale/");
}

TEST(AppHelper, TextConversionUsesTheAnsiCodePage)
{
    PortableHelper helper;
    EXPECT_EQ(helper.WideToNarrow(u"K\u00fcche \u20ac"),
              CPlStringA("K\xfc"
                         "che \x80"));
    EXPECT_EQ(helper.NarrowToWide(CPlStringA("K\xfc"
                                             "che \x80")),
              u"K\u00fcche \u20ac");
}

TEST(AppHelper, OpenFileUsesTextModeOnlyForLowerCaseTxt)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    PortableHelper helper;
    struct Row {
        std::string name, onDisk;
    } rows[] = {
        {"log.txt", "a\r\nb\r\n"}, {"notes.TXT", "a\nb\n"}, {"log.txt.old", "a\nb\n"},
        {"plan.mvp", "a\nb\n"},    {"txt", "a\nb\n"},
    };
    for (const Row& row : rows) {
        std::FILE* out = helper.OpenFile(Wide(dir / row.name), true);
        ASSERT_NE(out, nullptr) << row.name;
        std::fputs("a\nb\n", out);
        std::fclose(out);
        EXPECT_EQ(ReadBytes(dir / row.name), row.onDisk) << row.name;

        std::FILE* in = helper.OpenFile(Wide(dir / row.name), false);
        ASSERT_NE(in, nullptr) << row.name;
        char back[16] = {};
        size_t got = std::fread(back, 1, sizeof back, in);
        std::fclose(in);
        EXPECT_EQ(std::string(back, got), "a\nb\n") << row.name;
    }
    EXPECT_EQ(helper.OpenFile(Wide(dir / "missing.mvp"), false), nullptr);
}

TEST(AppHelper, PathsReachTheDiskAsUtf8)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    PortableHelper helper;
    std::string utf8 = dir
        / "K\xc3\xbc"
          "che \xe2\x82\xac \xf0\x9f\x8f\xa0.mvp";
    std::FILE* out = helper.OpenFile(Wide(utf8), true);
    ASSERT_NE(out, nullptr);
    std::fputs("plan", out);
    std::fclose(out);
    EXPECT_EQ(ReadBytes(utf8), "plan");
    EXPECT_TRUE(helper.FileExists(Wide(utf8)));
    EXPECT_EQ(Search(helper, Wide(dir / "*.mvp"), false), (Hits{{"K?che ? ??.mvp", false}}));

    SPlSearchRec record;
    ASSERT_TRUE(helper.FindFirst(Wide(dir / "*.mvp"), false, record));
    EXPECT_EQ(record.Name,
              Wide("K\xc3\xbc"
                   "che \xe2\x82\xac \xf0\x9f\x8f\xa0.mvp"));
    helper.FindClose(record);
}

TEST(AppHelper, FileExistsForBothDirectoryExistsForFoldersOnly)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    PortableHelper helper;
    dir.Write("file.mvp", "x");
    ASSERT_EQ(::mkdir((dir / "Folder").c_str(), 0700), 0);
    struct Row {
        std::string path;
        bool file, folder;
    } rows[] = {
        {dir / "file.mvp", true, false}, {dir / "Folder", true, true}, {dir / "Folder/", true, true},
        {dir / "missing", false, false}, {"", false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(helper.FileExists(Wide(row.path)), row.file) << row.path;
        EXPECT_EQ(helper.DirectoryExists(Wide(row.path)), row.folder) << row.path;
    }
}

TEST(AppHelper, PortableFolderAndFileBodies)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    PortableHelper helper;

    helper.CreateFolderPath(Wide(dir / "not/made"));  // the default makes nothing
    EXPECT_FALSE(helper.FileExists(Wide(dir / "not")));

    std::string source = dir.Write("source.mvp", "new");
    EXPECT_FALSE(helper.CopyFile(Wide(source), Wide(dir / "copy.mvp")));
    EXPECT_FALSE(helper.FileExists(Wide(dir / "copy.mvp")));

    std::string target = dir.Write("target.mvp", "old");
    EXPECT_TRUE(helper.MoveFile(Wide(source), Wide(target)));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_FALSE(helper.FileExists(Wide(source)));
    EXPECT_FALSE(helper.MoveFile(Wide(source), Wide(target)));

    EXPECT_TRUE(helper.DeleteFile(Wide(target)));
    EXPECT_FALSE(helper.DeleteFile(Wide(target)));

    ASSERT_EQ(::mkdir((dir / "full").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir / "empty").c_str(), 0700), 0);
    dir.Write("full/inside", "x");
    helper.RemoveFolder(Wide(dir / "full"));
    helper.RemoveFolder(Wide(dir / "empty"));
    EXPECT_TRUE(helper.DirectoryExists(Wide(dir / "full")));
    EXPECT_FALSE(helper.FileExists(Wide(dir / "empty")));
}

TEST(AppHelper, FileTimeIsZeroWhenMissingAndFollowsRewrites)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    PortableHelper helper;
    CPlStringW path = Wide(dir / "texture.jpg");
    EXPECT_EQ(helper.GetFileTime(path), 0);

    std::string file = dir.Write("texture.jpg", "first");
    SetModificationTime(file, 1400000000);
    EXPECT_EQ(helper.GetFileTime(path), 1400000000);

    dir.Write("texture.jpg", "second");
    SetModificationTime(file, 1400000007);
    EXPECT_EQ(helper.GetFileTime(path), 1400000007);
}

TEST(AppHelper, FileTimeCanBeAskedFromAnotherThread)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string file = dir.Write("watched.mvl", "x");
    SetModificationTime(file, 1300000000);
    CPlStringW path = Wide(file);
    int seenByWorker = 0;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            seenByWorker = CurrentAppHelper()->GetFileTime(path);
    });
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(CurrentAppHelper()->GetFileTime(path), 1300000000);
    worker.join();
    EXPECT_EQ(seenByWorker, 1300000000);
}

class AppHelperSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.Ok());
        for (const char* name : {"a.lng", "b.LNG", "c.txt", "mvsave1.mvp", "MVSave.mvp", "MVSav.mvp", "noext"})
            dir.Write(name, "");
        ASSERT_EQ(::mkdir((dir / "d.lng").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir / "Textures").c_str(), 0700), 0);
    }
    CPlStringW In(const char* pattern) { return Wide(dir / pattern); }
    ScratchFolder dir;
    PortableHelper helper;
};

TEST_F(AppHelperSearch, MatchesNamesIgnoringCase)
{
    struct Row {
        const char* pattern;
        Hits files;
    } rows[] = {
        {"*.lng", {{"a.lng", false}, {"b.LNG", false}}},
        {"*.LNG", {{"a.lng", false}, {"b.LNG", false}}},
        {"MVSave*.mvp", {{"mvsave1.mvp", false}, {"MVSave.mvp", false}}},
        {"mvsave.mvp", {{"MVSave.mvp", false}}},
        {"*.txt", {{"c.txt", false}}},
        {"*.mvtl", {}},
        {"noext", {{"noext", false}}},
        {"*.*",
         {{"a.lng", false},
          {"b.LNG", false},
          {"c.txt", false},
          {"mvsave1.mvp", false},
          {"MVSave.mvp", false},
          {"MVSav.mvp", false},
          {"noext", false}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Search(helper, In(row.pattern), false), row.files) << row.pattern;
}

TEST_F(AppHelperSearch, FoldersAreHitsOnlyWhenAskedFor)
{
    EXPECT_EQ(Search(helper, In("*.lng"), true), (Hits{{"a.lng", false}, {"b.LNG", false}, {"d.lng", true}}));
    Hits all = Search(helper, In("*.*"), true);
    EXPECT_EQ(all.size(), 9u);
    EXPECT_TRUE(all.count({"Textures", true}));
    EXPECT_FALSE(all.count({".", true}));
    EXPECT_FALSE(all.count({"..", true}));
}

TEST_F(AppHelperSearch, NothingToListGivesFalseAndNoHandle)
{
    SPlSearchRec record;
    EXPECT_FALSE(helper.FindFirst(In("missing/*.lng"), false, record));
    EXPECT_EQ(record.Handle, nullptr);
    EXPECT_FALSE(helper.FindFirst(In("*.mvtl"), false, record));
    EXPECT_EQ(record.Handle, nullptr);
    EXPECT_FALSE(helper.FindFirst(In("c.txt/*.*"), false, record));
    EXPECT_EQ(record.Handle, nullptr);
}

}  // namespace
