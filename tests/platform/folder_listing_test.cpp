#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

#include "platform/file_system.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;

std::map<std::string, bool> ListAll(const std::string& folder)
{
    std::map<std::string, bool> found;
    platform::FolderListing listing;
    if (!listing.Open(folder))
        return found;
    platform::FolderEntry entry;
    while (listing.Next(entry))
        found[entry.name] = entry.isFolder;
    return found;
}

TEST(FolderListing, ListsEveryEntryAndMarksFolders)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    dir.Write("a.lng", "");
    dir.Write("Ärger.mvp", "");
    ASSERT_TRUE(platform::MakeDirectoryPath(dir / "Textures"));
    ASSERT_EQ(::symlink((dir / "Textures").c_str(), (dir / "to-folder").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "a.lng").c_str(), (dir / "to-file").c_str()), 0);

    std::map<std::string, bool> expected = {
        {"a.lng", false}, {"Ärger.mvp", false}, {"Textures", true}, {"to-folder", true}, {"to-file", false}};
    EXPECT_EQ(ListAll(dir.Path()), expected);
    EXPECT_EQ(ListAll(dir.Path() + "/"), expected);
}

TEST(FolderListing, EmptyAndMissingFoldersGiveNothing)
{
    ScratchFolder dir;
    ASSERT_TRUE(dir.Ok());
    platform::FolderListing listing;
    platform::FolderEntry entry;
    ASSERT_TRUE(listing.Open(dir.Path()));
    EXPECT_FALSE(listing.Next(entry));
    listing.Close();
    EXPECT_FALSE(listing.Next(entry));
    EXPECT_FALSE(listing.Open(dir / "missing"));
    EXPECT_FALSE(listing.Next(entry));
}

}  // namespace
