#include "foundation/file_refs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/code_page.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

class FileRefs : public ::testing::Test {
protected:
    void SetUp() override { SetBuiltInTexturesFolder(kBuiltIn); }
    void TearDown() override { SetBuiltInTexturesFolder(u""); }
    static constexpr const char16_t* kBuiltIn = u"/opt/mirvale/data/textures";
    static constexpr const char16_t* kBase = u"/home/u/plans/";
};

struct Row {
    const char16_t* in;
    const char16_t* out;
};

TEST_F(FileRefs, ResolveStoredPathExpandsBuiltInsAndPlacesRelativeNames)
{
    const std::vector<Row> rows = {
        {u"", u""},
        {u"http://h/x", u"http://h/x"},
        {u"://x", u"/home/u/plans/://x"},  // "://" at the very start is no URL
        {u"{$BT}/wood/oak.jpg", u"/opt/mirvale/data/textures/wood/oak.jpg"},
        {u"{$BT}\\wood\\oak.jpg", u"/opt/mirvale/data/textures/wood/oak.jpg"},
        {u"{$BT}/a", u"/opt/mirvale/data/textures/a"},
        {u"{$bt}/wood/oak.jpg", u"/home/u/plans/{$bt}/wood/oak.jpg"},  // the prefix is case-sensitive
        {u"{$BT}/", u"/home/u/plans/{$BT}/"},  // too short to name a file
        {u"/srv/tex/a.jpg", u"/srv/tex/a.jpg"},  // a Linux absolute path stays absolute
        {u"//server/share/a.jpg", u"//server/share/a.jpg"},
        {u"C:\\tex\\a.jpg", u"C:\\tex\\a.jpg"},  // as given, backslashes included
        {u"tex\\a.jpg", u"/home/u/plans/tex/a.jpg"},
        {u"a.jpg", u"/home/u/plans/a.jpg"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ResolveStoredPath(row.in, kBase), CPlStringW(row.out)) << WideToUtf8(row.in);
}

TEST_F(FileRefs, MakeStoredPathIsTheInverseBelowTheFolders)
{
    const std::vector<Row> rows = {
        {u"", u""},
        {u"http://h/x", u"http://h/x"},
        {u"/opt/mirvale/data/textures/wood/oak.jpg", u"{$BT}/wood/oak.jpg"},
        {u"/home/u/plans/tex/a.jpg", u"tex/a.jpg"},
        {u"/home/u/plans/", u"/home/u/plans/"},  // the folder itself is not below it
        {u"/home/u/other/a.jpg", u"/home/u/other/a.jpg"},
        // Another case names another folder on Linux: stored as it is.
        {u"/home/u/Plans/a.jpg", u"/home/u/Plans/a.jpg"},
        {u"/OPT/mirvale/data/textures/a.jpg", u"/OPT/mirvale/data/textures/a.jpg"},
    };
    for (const Row& row : rows) {
        const CPlStringW stored = MakeStoredPath(row.in, kBase);
        EXPECT_EQ(stored, CPlStringW(row.out)) << WideToUtf8(row.in);
        // Every path comes back from what was stored.
        EXPECT_EQ(ResolveStoredPath(stored, kBase), CPlStringW(row.in)) << WideToUtf8(row.in);
    }
}

TEST_F(FileRefs, BuiltInPrefixNeedsAFolderToStandFor)
{
    SetBuiltInTexturesFolder(u"");
    EXPECT_EQ(MakeStoredPath(u"/opt/mirvale/data/textures/a.jpg", u""),
              CPlStringW(u"/opt/mirvale/data/textures/a.jpg"));
    EXPECT_EQ(GetBuiltInTexturesFolder(), CPlStringW());
}

TEST(FileRefPaths, AbsoluteAndInFolderTests)
{
    const std::vector<std::pair<const char16_t*, bool>> absolute = {
        {u"C:", false}, {u"C:/", true}, {u"//server/x", true}, {u"/home/u", true}, {u"a/b", false}, {u"", false},
    };
    for (const auto& [path, expected] : absolute)
        EXPECT_EQ(IsAbsolutePath(path), expected) << WideToUtf8(path);
    EXPECT_TRUE(IsPathInFolder(u"/tmp/p/a.jpg", u"/tmp/p/"));
    EXPECT_FALSE(IsPathInFolder(u"/tmp/p/", u"/tmp/p/"));
    EXPECT_FALSE(IsPathInFolder(u"/tmp/P/a.jpg", u"/tmp/p/"));
    EXPECT_FALSE(IsPathInFolder(u"/tmp/q/a.jpg", u"/tmp/p/"));
    EXPECT_FALSE(IsPathInFolder(u"/tmp/p/a.jpg", u"/"));
}

TEST(FileRefPaths, DotNamesAreTakenOutWithoutLookingAtTheFolders)
{
    const std::vector<Row> rows = {
        {u"/home/u/plans/sub/../oak.jpg", u"/home/u/plans/oak.jpg"},
        {u"/home/u/plans/./a/./b.jpg", u"/home/u/plans/a/b.jpg"},
        {u"/home/u/plans/a/b/../../c.jpg", u"/home/u/plans/c.jpg"},
        {u"/../../etc/x", u"/etc/x"},  // nothing above the root
        {u"//server/share/../x", u"//server/x"},
        {u"a/../../x", u"../x"},  // a relative path keeps its climb
        {u"../a/./b", u"../a/b"},
        {u"/home//u/", u"/home/u"},
        {u"C:/tex/../a.jpg", u"C:/a.jpg"},
        {u"", u""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WithoutDotNames(row.in), CPlStringW(row.out)) << WideToUtf8(row.in);
}

// As the systems the documents come from find a stored name: as it is, through ".." that
// needs no folder before it, and in any case below the folder it is relative to (or the
// built-in textures), never in any case elsewhere on the machine.
TEST(FileRefPaths, StoredNamesFindTheirFileAsTheirSystemFoundIt)
{
    mirvale_test::ScratchFolder root;
    std::filesystem::create_directories(root / "plans/Tex");
    std::filesystem::create_directories(root / "builtin/wood");
    std::filesystem::create_directories(root / "Other");
    for (const char* name : {"plans/Tex/oak.jpg", "plans/tex_oak.jpg", "builtin/wood/pine.jpg", "Other/a.jpg"})
        root.Write(name, "x");
    const std::string plans = root / "plans/";
    const CPlStringW base = Utf8ToWide(CPlStringA(plans.c_str()));
    SetBuiltInTexturesFolder(Utf8ToWide(CPlStringA((root / "builtin").c_str())));
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"tex_oak.jpg", plans + "tex_oak.jpg"},
        {"TEX_OAK.JPG", plans + "tex_oak.jpg"},
        {"tex\\OAK.jpg", plans + "Tex/oak.jpg"},
        {"sub/../tex_oak.jpg", plans + "tex_oak.jpg"},
        {".\\sub\\..\\TEX\\Oak.JPG", plans + "Tex/oak.jpg"},
        {"{$BT}/WOOD/Pine.jpg", root / "builtin/wood/pine.jpg"},
        {"../Other/a.jpg", plans + "../Other/a.jpg"},
        // Out of the folder, and absolute names, keep their case.
        {"../other/a.jpg", plans + "../other/a.jpg"},
        {root / "other/a.jpg", root / "other/a.jpg"},
        {"gone/../../missing.jpg", plans + "gone/../../missing.jpg"},
        {"http://h/x.jpg", "http://h/x.jpg"},
    };
    for (const auto& [stored, found] : rows) {
        const CPlStringA path = WideToUtf8(FindStoredFile(Utf8ToWide(CPlStringA(stored.c_str())), base));
        EXPECT_EQ(std::string(path.CStr()), found) << stored;
    }
    SetBuiltInTexturesFolder(u"");
}

TEST(FileRefPaths, FilePutTextWritesTheBytesUnchanged)
{
    mirvale_test::ScratchFolder folder;
    const std::string path = folder / "scene.wrl";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(FilePutText(file, "#VRML V2.0 utf8\r\n\xC3\xA9"));
    std::fclose(file);
    EXPECT_EQ(mirvale_test::ReadBytes(path), "#VRML V2.0 utf8\r\n\xC3\xA9");
}

}  // namespace
