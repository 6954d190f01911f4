#include "foundation/program_folders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;
namespace fs = std::filesystem;

CPlStringW Path(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

// The desktop bodies with the data folders inside a scratch folder; counts the questions.
class FolderHelper : public CPlAppHelperDesktop {
public:
    explicit FolderHelper(const ScratchFolder& root) : m_root(root.Path()) { }
    CPlStringW GetLocalAppDataFolder() override
    {
        ++localAsked;
        return Path(m_root + "/local/Mirvale/");
    }
    CPlStringW GetCommonAppDataFolder() override { return Path(m_root + "/common/Mirvale/"); }
    CPlStringW GetDocumentsFolder() override { return Path(m_root + "/docs/Mirvale/"); }
    int localAsked = 0;

private:
    std::string m_root;
};

class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Ok());
        SetAppHelperCallback(&helper);
        ResetDataFolderCache();
    }
    void TearDown() override
    {
        SetOtherInstanceProbe(nullptr);
        ResetDataFolderCache();
        SetAppHelperCallback(nullptr);
    }
    std::string Local(const std::string& name = "") const { return root.Path() + "/local/Mirvale/" + name; }

    ScratchFolder root;
    FolderHelper helper{root};
};

TEST_F(ProgramFolders, DataFoldersAreCreatedAndTheSystemFoldersAskedOnce)
{
    EXPECT_EQ(GetLocalDataFolder(), Path(Local()));
    EXPECT_EQ(GetLocalDataFolder(), Path(Local()));
    EXPECT_EQ(helper.localAsked, 1);
    EXPECT_TRUE(fs::is_directory(Local()));
    EXPECT_EQ(GetCommonDataFolder(), Path(root.Path() + "/common/Mirvale/"));
    EXPECT_TRUE(fs::is_directory(root.Path() + "/common/Mirvale"));

    EXPECT_EQ(GetProjUnpackFolder(), Path(Local("ProjUnpack/")));
    EXPECT_TRUE(fs::is_directory(Local("ProjUnpack")));
    EXPECT_EQ(GetTextureCacheFolder(), Path(Local("texcache")));
    EXPECT_TRUE(fs::is_directory(Local("texcache")));
    EXPECT_EQ(GetUserTextureLibFolder(), Path(root.Path() + "/docs/Mirvale/UserTextureLib/"));
    EXPECT_TRUE(fs::is_directory(root.Path() + "/docs/Mirvale/UserTextureLib"));
    // Recreated on every call.
    fs::remove(Local("texcache"));
    GetTextureCacheFolder();
    EXPECT_TRUE(fs::is_directory(Local("texcache")));
}

TEST_F(ProgramFolders, AutoSaveFileLeftByAnEarlierRunIsRecovered)
{
    fs::create_directories(Local());
    root.Write("local/Mirvale/MVSave3.mvp", "[Room]\r\n");
    const CPlStringW found = FindAutoSaveFile();
    EXPECT_EQ(found, Path(Local("MVSave3.mvp")));
    EXPECT_EQ(GetAutoSaveFileName(), found);
}

TEST_F(ProgramFolders, AutoSaveFileIsFreshWithNothingToRecoverOrAnotherInstance)
{
    fs::create_directories(Local());
    EXPECT_TRUE(FindAutoSaveFile().IsEmpty());
    EXPECT_EQ(GetAutoSaveFileName(), Path(Local("MVSave0.mvp")));

    root.Write("local/Mirvale/MVSave0.mvp", "first instance");
    root.Write("local/Mirvale/MVSave1.mvp", "first instance");
    SetOtherInstanceProbe([] { return true; });
    EXPECT_TRUE(IsOtherInstanceRunning());
    EXPECT_TRUE(FindAutoSaveFile().IsEmpty());
    EXPECT_EQ(GetAutoSaveFileName(), Path(Local("MVSave2.mvp")));
}

TEST_F(ProgramFolders, CleanUpEmptiesUnpackedProjectsTheTextureCacheAndTheCopiesHandedOver)
{
    fs::create_directories(Local("ProjUnpack/p1/inner"));
    root.Write("local/Mirvale/keep.mvp", "x");
    fs::create_directories(Local("texcache"));
    root.Write("local/Mirvale/ProjUnpack/loose.jpg", "x");
    root.Write("local/Mirvale/ProjUnpack/p1/a.jpg", "x");
    root.Write("local/Mirvale/ProjUnpack/p1/b.mvp", "x");
    root.Write("local/Mirvale/ProjUnpack/p1/inner/c.jpg", "x");
    fs::create_directories(Local("ProjUnpack/p2"));
    root.Write("local/Mirvale/ProjUnpack/p2/d.wav", "x");
    root.Write("local/Mirvale/texcache/t.png", "x");
    fs::create_directories(Local("HandOver"));
    root.Write("local/Mirvale/HandOver/My Mirvale project.mvp", "x");

    SetOtherInstanceProbe([] { return true; });
    CleanUpTempFolders();  // another instance uses them: nothing goes
    EXPECT_TRUE(fs::exists(Local("ProjUnpack/p2/d.wav")));
    EXPECT_TRUE(fs::exists(Local("texcache/t.png")));
    EXPECT_TRUE(fs::exists(Local("HandOver/My Mirvale project.mvp")));

    SetOtherInstanceProbe(nullptr);
    CleanUpTempFolders();
    EXPECT_FALSE(fs::exists(Local("ProjUnpack/p2")));
    EXPECT_FALSE(fs::exists(Local("ProjUnpack/loose.jpg")));
    EXPECT_FALSE(fs::exists(Local("ProjUnpack/p1/a.jpg")));
    EXPECT_FALSE(fs::exists(Local("texcache")));
    EXPECT_FALSE(fs::exists(Local("HandOver")));
    // Subfolders of an unpacked project are not followed: it stays with them.
    EXPECT_TRUE(fs::exists(Local("ProjUnpack/p1/inner/c.jpg")));
    EXPECT_TRUE(fs::exists(Local("keep.mvp")));
}

TEST_F(ProgramFolders, DeleteFolderFilesKeepsAFolderWithSubfolders)
{
    fs::create_directories(root / "f/sub");
    root.Write("f/a", "x");
    root.Write("f/b.c", "x");
    DeleteFolderFiles(Path(root / "f"));
    EXPECT_FALSE(fs::exists(root / "f/a"));
    EXPECT_FALSE(fs::exists(root / "f/b.c"));
    EXPECT_TRUE(fs::is_directory(root / "f/sub"));
    fs::remove(root / "f/sub");
    DeleteFolderFiles(Path(root / "f"));
    EXPECT_FALSE(fs::exists(root / "f"));
}

TEST(ProgramFoldersWithoutSystemFolders, NothingIsPlacedRelativeToTheWorkingFolder)
{
    // The default bodies name no data folder.
    ResetDataFolderCache();
    EXPECT_TRUE(GetLocalDataFolder().IsEmpty());
    EXPECT_TRUE(GetProjUnpackFolder().IsEmpty());
    EXPECT_TRUE(GetTextureCacheFolder().IsEmpty());
    EXPECT_TRUE(FindAutoSaveFile().IsEmpty());
    EXPECT_TRUE(GetAutoSaveFileName().IsEmpty());
    ResetDataFolderCache();
}

TEST(ProgramFolder, DataBesideTheProgramThenInstalledThenTheSourceTreeOfItsOwnBuild)
{
    // This test program runs from its build folder: until told otherwise, the source tree's data.
    const CPlStringW source = GetProgramFolder();
    ASSERT_FALSE(source.IsEmpty());
    EXPECT_EQ(source.Mid(source.Length() - 6), CPlStringW(u"/data/"));
    EXPECT_TRUE(fs::is_directory(std::string(WideToUtf8(source)) + "Language"));

    ScratchFolder root;
    fs::create_directories(root / "beside/bin/data");
    fs::create_directories(root / "beside/share/mirvale");
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/mirvale");
    fs::create_directories(root / "bare/bin");
    struct Case {
        const char* executableFolder;
        CPlStringW expected;
    };
    const Case cases[] = {
        {"beside/bin", Path(root / "beside/bin/data/")},  // beside it wins over the prefix
        {"prefix/bin", Path(root / "prefix/share/mirvale/")},  // the installed layout
        // Outside its build folder a program never falls back to the source tree.
        {"bare/bin", Path(root / "bare/bin/data/")},
    };
    for (const Case& c : cases) {
        SetProgramFolderFromExecutable(Path(root / c.executableFolder));
        EXPECT_EQ(GetProgramFolder(), c.expected) << c.executableFolder;
    }
    SetProgramFolderFromExecutable(
        Utf8ToWide(CPlStringA(fs::path(fs::read_symlink("/proc/self/exe")).parent_path().c_str())));
    EXPECT_EQ(GetProgramFolder(), source);
    SetProgramFolder(source);
}

}  // namespace
