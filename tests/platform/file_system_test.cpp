#include "platform/file_system.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/irregular_entries.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;

ino_t InodeOf(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

int EntryCount(const std::string& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(FileSystem, ExistenceTellsFoldersFromFiles)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string file = dir.Write("plan.mvp", "x");
    std::string folder = dir / "Language";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::string linkToFolder = dir / "link";
    ASSERT_EQ(::symlink(folder.c_str(), linkToFolder.c_str()), 0);

    struct Row {
        std::string path;
        bool exists;
        bool directory;
    } rows[] = {
        {file, true, false},
        {folder, true, true},
        {folder + "/", true, true},
        {linkToFolder, true, true},
        {dir / "missing", false, false},
        {file + "/inner", false, false},
        {"", false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(platform::PathExists(row.path), row.exists) << row.path;
        EXPECT_EQ(platform::IsDirectory(row.path), row.directory) << row.path;
    }
}

// A file marked read-only is one to keep whoever may write it: the mode alone tells, so
// that the rule holds for a user who may write anything too.
TEST(FileSystem, ReadOnlyFilesAreThoseNobodyMayWrite)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    const auto file = [&](const char* name, mode_t mode) {
        const std::string path = dir.Write(name, "x");
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    };
    const std::pair<std::string, bool> rows[] = {
        {file("plain.mvp", 0644), false}, {file("owner.mvp", 0200), false},
        {file("none.mvp", 0), true},      {dir.Path(), false},
        {dir / "missing.mvp", false},     {"", false},
    };
    for (const auto& [path, readOnly] : rows)
        EXPECT_EQ(platform::IsReadOnlyFile(path), readOnly) << path;
}

TEST(FileSystem, MakeDirectoryPathCreatesDeepPathsAndLeavesExistingLevels)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string deep = dir / "a/b/c/d";
    EXPECT_TRUE(platform::MakeDirectoryPath(deep));
    EXPECT_TRUE(platform::IsDirectory(deep));

    std::string marker = dir.Write("a/b/keep.txt", "kept");
    ino_t levelBefore = InodeOf(dir / "a/b");
    EXPECT_TRUE(platform::MakeDirectoryPath(deep + "/"));
    EXPECT_EQ(InodeOf(dir / "a/b"), levelBefore);
    EXPECT_EQ(ReadBytes(marker), "kept");
    EXPECT_EQ(EntryCount(dir / "a/b"), 2);
}

TEST(FileSystem, MakeDirectoryPathFailsBelowAFile)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string file = dir.Write("blocker", "x");
    EXPECT_FALSE(platform::MakeDirectoryPath(file + "/sub/folder"));
    EXPECT_EQ(ReadBytes(file), "x");
    EXPECT_FALSE(platform::MakeDirectoryPath(""));
}

TEST(FileSystem, RemoveEmptyDirectoryKeepsFoldersWithContent)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "empty"));
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "full"));
    dir.Write("full/file", "x");
    EXPECT_TRUE(platform::RemoveEmptyDirectory(dir / "empty"));
    EXPECT_FALSE(platform::PathExists(dir / "empty"));
    EXPECT_FALSE(platform::RemoveEmptyDirectory(dir / "full"));
    EXPECT_TRUE(platform::PathExists(dir / "full/file"));
}

TEST(FileSystem, CopyReplacesTheTargetAndLeavesNoTemporaryFile)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    std::string source = dir.Write("source.bin", big);
    ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    std::string target = dir.Write("target.bin", "old and longer than nothing");

    EXPECT_TRUE(platform::CopyFileReplacing(source, target));
    EXPECT_EQ(ReadBytes(target), big);
    EXPECT_EQ(ReadBytes(source), big);
    struct stat info { };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(dir.Path()), 2);
}

TEST(FileSystem, FailedCopyLeavesTheTargetAlone)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string target = dir.Write("target", "old");
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "folder"));
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "missing", target));
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "folder", target));
    {
        mirvale_test::IrregularEntries entries(dir / "folder");
        for (const auto& entry : entries.All())
            EXPECT_FALSE(platform::CopyFileReplacing(entry.path, target)) << entry.kind;
        EXPECT_FALSE(entries.PipeWasOpened());
    }
    std::filesystem::remove_all(dir / "folder");
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "folder"));
    EXPECT_FALSE(platform::CopyFileReplacing(target, dir / "no/such/folder/copy"));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(EntryCount(dir.Path()), 2);
}

TEST(FileSystem, CopyOntoItselfKeepsTheContent)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string file = dir.Write("same", "content");
    EXPECT_TRUE(platform::CopyFileReplacing(file, file));
    EXPECT_EQ(ReadBytes(file), "content");
}

TEST(FileSystem, MoveRenamesReplacingTheTarget)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string source = dir.Write("new", "fresh");
    std::string target = dir.Write("old", "stale");
    EXPECT_TRUE(platform::MoveFileReplacing(source, target));
    EXPECT_FALSE(platform::PathExists(source));
    EXPECT_EQ(ReadBytes(target), "fresh");
    EXPECT_FALSE(platform::MoveFileReplacing(dir / "missing", target));
    EXPECT_EQ(ReadBytes(target), "fresh");
}

TEST(FileSystem, MoveAcrossFileSystemsCopiesAndKeepsTheModificationTime)
{
    ScratchFolder here;
    ScratchFolder there("/dev/shm");
    ASSERT_TRUE(here.Ok());
    struct stat a {
    }, b{};
    if (!there.Ok() || ::stat(here.Path().c_str(), &a) != 0 || ::stat(there.Path().c_str(), &b) != 0
        || a.st_dev == b.st_dev) {
        GTEST_SKIP() << "no second file system to move across";
    }
    std::string source = here.Write("plan.mvp", "across");
    const timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    std::string target = there.Write("plan.mvp", "to be replaced");

    EXPECT_TRUE(platform::MoveFileReplacing(source, target));
    EXPECT_FALSE(platform::PathExists(source));
    EXPECT_EQ(ReadBytes(target), "across");
    EXPECT_EQ(platform::LastWriteTime(target), 1200000000);
    EXPECT_EQ(EntryCount(there.Path()), 1);
}

TEST(FileSystem, DeleteRemovesFilesOnly)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    std::string file = dir.Write("file", "x");
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "folder"));
    EXPECT_TRUE(platform::DeleteFile(file));
    EXPECT_FALSE(platform::PathExists(file));
    EXPECT_FALSE(platform::DeleteFile(file));
    EXPECT_FALSE(platform::DeleteFile(dir / "folder"));
    EXPECT_TRUE(platform::IsDirectory(dir / "folder"));
}

TEST(FileSystem, LastWriteTimeFollowsTheFileAndIsZeroWhenMissing)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    EXPECT_EQ(platform::LastWriteTime(dir / "missing"), 0);
    EXPECT_EQ(platform::LastWriteTime(""), 0);
    std::string file = dir.Write("texture.jpg", "one");
    const timespec first[2] = {{0, UTIME_OMIT}, {1500000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), first, 0), 0);
    EXPECT_EQ(platform::LastWriteTime(file), 1500000000);

    dir.Write("texture.jpg", "two");  // rewriting sets the time to now
    EXPECT_NE(platform::LastWriteTime(file), 1500000000);
    EXPECT_GT(platform::LastWriteTime(file), 1500000000);
}

}  // namespace

namespace {

// Names the program knows in one case find their file in another case on disk; an exact
// name wins, and a missing one stays as written.
TEST(FileSystem, KnownNamesAreFoundWhateverTheirCase)
{
    ScratchFolder dir;
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "language"));
    for (const char* name : {"library.mvl", "language/COUNTRIES.ini", "Splash.png", "splash.PNG"})
        std::ofstream(dir / name) << "x";
    const std::string base = dir.Path();
    struct Case {
        const char* relative;
        const char* found;
    } cases[] = {
        {"Library.mvl", "library.mvl"},
        {"LIBRARY.MVL", "library.mvl"},
        {"Language/countries.ini", "language/COUNTRIES.ini"},
        {"Splash.png", "Splash.png"},  // as written, though another case exists too
        {"SPLASH.png", "Splash.png"},  // the first in byte order of several
        {"Textures.mvtl", "Textures.mvtl"},
        {"Missing/countries.ini", "Missing/countries.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PathInAnyCase(base, c.relative), base + "/" + c.found) << c.relative;
        EXPECT_EQ(platform::PathInAnyCase(base + "/", c.relative), base + "/" + c.found) << c.relative;
    }
}

}  // namespace
