#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::EnvironmentGuard;
using mirvale_test::ScratchFolder;

class UserFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        env.Set("HOME", home.Path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "TMPDIR"})
            env.Unset(name);
    }
    ScratchFolder home;
    EnvironmentGuard env;
};

TEST_F(UserFolders, BaseFoldersComeFromTheEnvironmentElseFromHome)
{
    EXPECT_EQ(platform::HomeFolder(), home.Path());
    EXPECT_EQ(platform::DataHomeFolder(), home / ".local/share");
    EXPECT_EQ(platform::ConfigHomeFolder(), home / ".config");
    EXPECT_EQ(platform::TemporaryFolder(), "/tmp");

    env.Set("XDG_DATA_HOME", "/srv/data/");
    env.Set("XDG_CONFIG_HOME", "/srv/config");
    env.Set("TMPDIR", "/var/tmp//");
    EXPECT_EQ(platform::DataHomeFolder(), "/srv/data");
    EXPECT_EQ(platform::ConfigHomeFolder(), "/srv/config");
    EXPECT_EQ(platform::TemporaryFolder(), "/var/tmp");
}

TEST_F(UserFolders, RelativeValuesAreIgnored)
{
    env.Set("XDG_DATA_HOME", "relative/data");
    env.Set("XDG_CONFIG_HOME", "");
    env.Set("TMPDIR", "tmp");
    EXPECT_EQ(platform::DataHomeFolder(), home / ".local/share");
    EXPECT_EQ(platform::ConfigHomeFolder(), home / ".config");
    EXPECT_EQ(platform::TemporaryFolder(), "/tmp");
}

TEST_F(UserFolders, HomeFallsBackToTheAccountEntry)
{
    env.Unset("HOME");
    std::string fromAccount = platform::HomeFolder();
    EXPECT_FALSE(fromAccount.empty());
    EXPECT_EQ(fromAccount[0], '/');
    EXPECT_EQ(platform::DataHomeFolder(), (fromAccount == "/" ? "" : fromAccount) + "/.local/share");
}

TEST_F(UserFolders, DocumentsFolderFromTheVariableThenUserDirsThenHome)
{
    EXPECT_EQ(platform::DocumentsFolder(), home / "Documents");

    ASSERT_TRUE(platform::MakeDirectoryPath(home / ".config"));
    home.Write(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "#XDG_DOCUMENTS_DIR=\"$HOME/Commented\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Eigene \\\"Dateien\\\"\"\n");
    EXPECT_EQ(platform::DocumentsFolder(), home / "Eigene \"Dateien\"");

    home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n");
    EXPECT_EQ(platform::DocumentsFolder(), "/data/docs");

    home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\nXDG_DOCUMENTS_DIR=\"$HOME/Unclosed\n");
    EXPECT_EQ(platform::DocumentsFolder(), home / "Documents");

    // A zero byte cannot stand in a path: such an entry is passed over like a bad one.
    const char withZeros[] = "XDG_DOCUMENTS_DIR=\"$HOME/w\\\0\0\"/\"\nXDG_DOCUMENTS_DIR=\"/a\0b\"\n";
    home.Write(".config/user-dirs.dirs", std::string(withZeros, sizeof withZeros - 1));
    EXPECT_EQ(platform::DocumentsFolder(), home / "Documents");

    ScratchFolder config;
    ASSERT_TRUE(config.Ok());
    config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromConfigHome\"\n");
    env.Set("XDG_CONFIG_HOME", config.Path());
    EXPECT_EQ(platform::DocumentsFolder(), home / "FromConfigHome");

    env.Set("XDG_DOCUMENTS_DIR", "/mnt/Documents");
    EXPECT_EQ(platform::DocumentsFolder(), "/mnt/Documents");
}

}  // namespace
