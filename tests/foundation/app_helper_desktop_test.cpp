#include "foundation/app_helper_desktop.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "foundation/code_page.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::EnvironmentGuard;
using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

CPlStringW Wide(const std::string& utf8)
{
    return Utf8ToWide(utf8);
}

bool EndsWith(const CPlStringW& text, const char16_t* tail)
{
    CPlStringW end(tail);
    return text.Length() >= end.Length() && text.Mid(text.Length() - end.Length()) == end;
}

class AppHelperDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        env.Set("HOME", home.Path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
            env.Unset(name);
    }
    ScratchFolder home;
    EnvironmentGuard env;
    CPlAppHelperDesktop helper;
};

TEST_F(AppHelperDesktop, LocalDataFolderFollowsXdgDataHome)
{
    EXPECT_EQ(helper.GetLocalAppDataFolder(), Wide(home / ".local/share/Mirvale/"));
    struct Row {
        std::string dataHome;
        std::string expected;
    } rows[] = {
        {"/srv/data", "/srv/data/Mirvale/"},
        {"/srv/data/", "/srv/data/Mirvale/"},
        {"/srv/D\xc3\xa4ten", "/srv/D\xc3\xa4ten/Mirvale/"},
        {"relative", home / ".local/share/Mirvale/"},
        {"/", "/Mirvale/"},
    };
    for (const Row& row : rows) {
        env.Set("XDG_DATA_HOME", row.dataHome);
        CPlStringW folder = helper.GetLocalAppDataFolder();
        EXPECT_EQ(folder, Wide(row.expected)) << row.dataHome;
        EXPECT_TRUE(EndsWith(folder, u"Mirvale/"));
        EXPECT_EQ(helper.GetCommonAppDataFolder(), folder);
    }
}

TEST_F(AppHelperDesktop, DocumentsFolderIsCreatedWhenMissing)
{
    std::string documents = home / "Eigene Dokumente";
    env.Set("XDG_DOCUMENTS_DIR", documents);
    EXPECT_EQ(helper.GetDocumentsFolder(), Wide(documents + "/Mirvale/"));
    struct stat info { };
    EXPECT_EQ(::stat(documents.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    env.Unset("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(helper.GetDocumentsFolder(), Wide(home / "Documents/Mirvale/"));
}

TEST_F(AppHelperDesktop, DocumentsFolderFallsBackToTheLocalFolder)
{
    std::string blocker = home.Write("blocker", "a file, not a folder");
    env.Set("XDG_DOCUMENTS_DIR", blocker + "/Documents");
    env.Set("XDG_DATA_HOME", home / "data");
    EXPECT_EQ(helper.GetDocumentsFolder(), Wide(home / "data/Mirvale/"));
}

TEST_F(AppHelperDesktop, CreateFolderPathMakesDeepPathsAndKeepsExistingLevels)
{
    std::string deep = home
        / "Pl\xc3\xa4ne/2024/K\xc3\xbc"
          "che/";
    helper.CreateFolderPath(Wide(deep));
    EXPECT_TRUE(helper.DirectoryExists(Wide(deep)));

    std::string marker = home.Write("Pl\xc3\xa4ne/2024/keep.mvp", "kept");
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat((home / "Pl\xc3\xa4ne/2024").c_str(), &before), 0);
    helper.CreateFolderPath(Wide(deep));
    ASSERT_EQ(::stat((home / "Pl\xc3\xa4ne/2024").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(ReadBytes(marker), "kept");
}

TEST_F(AppHelperDesktop, CopyAndMoveReplaceTheTarget)
{
    std::string source = home.Write("s\xc3\xb6urce.mvp", "project");
    std::string target = home.Write("target.mvp", "stale");
    EXPECT_TRUE(helper.CopyFile(Wide(source), Wide(target)));
    EXPECT_EQ(ReadBytes(target), "project");
    EXPECT_EQ(ReadBytes(source), "project");
    EXPECT_FALSE(helper.CopyFile(Wide(home / "missing"), Wide(target)));
    EXPECT_EQ(ReadBytes(target), "project");

    std::string moved = home.Write("target2.mvp", "stale");
    EXPECT_TRUE(helper.MoveFile(Wide(source), Wide(moved)));
    EXPECT_EQ(ReadBytes(moved), "project");
    EXPECT_FALSE(helper.FileExists(Wide(source)));
    EXPECT_FALSE(helper.MoveFile(Wide(source), Wide(moved)));
}

TEST_F(AppHelperDesktop, TickCountRunsInMilliseconds)
{
    uint32_t before = helper.GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t elapsed = helper.GetTickCount() - before;
    EXPECT_GE(elapsed, 15u);
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(AppHelperDesktop, ShellOpenHandsTheTargetToXdgOpenAsUtf8)
{
    ScratchFolder bin;
    ASSERT_TRUE(bin.Ok());
    std::string script = bin.Write("xdg-open",
                                   "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/arg.tmp\"\n"
                                   "mv \"$(dirname \"$0\")/arg.tmp\" \"$(dirname \"$0\")/arg\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    env.Set("PATH", bin.Path() + ":/usr/bin:/bin");

    std::string target = "/home/j\xc3\xb6rg/Pl\xc3\xa4ne/$(id) & more.pdf";
    helper.ShellOpen(Wide(target).CStr());
    std::string arg = bin / "arg";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    struct stat info { };
    while (::stat(arg.c_str(), &info) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReadBytes(arg), target);

    helper.ShellOpen(nullptr);  // nothing to open, nothing started
    helper.ShellOpen(u"");
}

}  // namespace
