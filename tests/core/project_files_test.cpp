// Opening and saving project files: the recent-file list, the file watch, and what a
// failed open or save leaves in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/core/core_test_support.h"
#include "tests/foundation/zeros_stream.h"
#include "tests/project/many_walls_package.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

class ProjectFilesTest : public CoreTest {
protected:
    // A saved project with one object, opened into the core.
    std::string SavedProject(const std::string& name, double objectX = 10)
    {
        CPlProject project;
        int index = 0;
        project.GetCurrentFloor()->AddPart(&index, true);
        CPlPart& part = project.GetCurrentFloor()->Parts[index];
        part.Present = true;
        part.PosX = objectX;
        part.Width = part.Height = 50;
        const std::string path = root / name;
        EXPECT_TRUE(project.Save(Wide(path), true));
        return path;
    }
    std::vector<std::string> Recent() const
    {
        std::vector<std::string> list;
        for (const CPlStringW& entry : CPlOptions::GetInstance()->Recent)
            list.push_back(Narrow(entry));
        return list;
    }
    void SetRecent(const std::vector<std::string>& list)
    {
        for (size_t i = 0; i < 4; ++i)
            CPlOptions::GetInstance()->Recent[i] = Wide(list[i]);
    }
};

}  // namespace

TEST_F(ProjectFilesTest, RecentFilesMoveTheOpenedFileFirst)
{
    SetRecent({"/p/a.mvp", "/p/b.mvp", "/p/X.mvp", "/p/c.mvp"});
    core->m_projectFileName = u"/p/X.mvp";
    core->AddToRecentFiles();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/p/X.mvp", "/p/a.mvp", "/p/b.mvp", "/p/c.mvp"}));
    core->m_projectFileName = u"/p/Y.mvp";
    core->AddToRecentFiles();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/p/Y.mvp", "/p/X.mvp", "/p/a.mvp", "/p/b.mvp"}));
    EXPECT_TRUE(helper.Called("RefreshRecentFilesMenu"));

    helper.calls.clear();
    core->AddToRecentFiles();
    EXPECT_FALSE(helper.Called("RefreshRecentFilesMenu")) << "already first";
    // Linux names keep their case: another file.
    core->m_projectFileName = u"/p/y.mvp";
    core->AddToRecentFiles();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/p/y.mvp", "/p/Y.mvp", "/p/X.mvp", "/p/a.mvp"}));
}

TEST_F(ProjectFilesTest, OpeningTakesTheFileNameWatchesItAndResetsUndo)
{
    const std::string path = SavedProject("first.mvp", 25);
    core->RecordUndo(true);
    ASSERT_TRUE(core->OpenProject(Wide(path), false));
    EXPECT_EQ(Narrow(core->m_projectFileName), path);
    EXPECT_EQ(Recent().front(), path);
    EXPECT_EQ(Narrow(CPlOptions::GetInstance()->LastOpenFolder), root.Path() + "/");
    EXPECT_TRUE(core->m_fileMonitor.IsActive());
    EXPECT_EQ(Narrow(core->m_fileMonitor.File()), path);
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_FALSE(core->m_project.IsModified());
    ASSERT_EQ(Floor().Parts.size(), 1u);
    EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 25);
    EXPECT_EQ(core->m_currentPart, -1);
    EXPECT_TRUE(helper.Called("UpdateWindowTitle"));
    EXPECT_TRUE(helper.Called("UpdatePlanView 11")) << "OpenInBestFit is on by default";
}

TEST_F(ProjectFilesTest, FailedOpenReportsAndKeepsEverything)
{
    const std::string path = SavedProject("kept.mvp", 40);
    ASSERT_TRUE(core->OpenProject(Wide(path), false));
    const CPlStringW folder = core->m_project.WorkingFolder;
    ASSERT_FALSE(folder.IsEmpty());
    ASSERT_TRUE(fs::is_directory(Narrow(folder)));
    core->m_project.Modified = true;
    const std::vector<std::string> recent = Recent();
    // A package header without the project text.
    const std::string broken =
        root.Write("broken.mvp", "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n");
    // A package whose project text claims to inflate to 600 MB.
    std::string claim = ReadBytes(SavedProject("claim.mvp"));
    const size_t size = claim.find("UncpSize=");
    ASSERT_NE(size, std::string::npos);
    claim.replace(size, claim.find("\r\n", size) - size, "UncpSize=600000000");
    const std::string tooLarge = root.Write("too_large.mvp", claim);
    // A package whose first entry claims 1 MiB and inflates to 2 GiB.
    std::string lie = ReadBytes(SavedProject("lie.mvp"));
    const std::string bomb = ZerosStream(2048);
    lie.insert(lie.find("[File]"),
               "[File]\r\nName=hall.wav\r\nUncpSize=1048576\r\nDataSize=" + std::to_string(bomb.size()) + "\r\n" + bomb
                   + "\r\n\r\n");
    const std::string lying = root.Write("lying.mvp", lie);

    for (const std::string& bad : {root / "missing.mvp", broken, tooLarge, lying}) {
        helper.boxes.clear();
        EXPECT_FALSE(core->OpenProject(Wide(bad), false)) << bad;
        ASSERT_EQ(helper.boxes.size(), 1u);
        // The box comes once the progress is gone.
        EXPECT_EQ(helper.calls.back(), "EndProgress");
        EXPECT_EQ(helper.boxesWhenProgressEnded, 0u);
        EXPECT_EQ(helper.boxes[0].text.find("larger than the limit of 512 MB") != std::string::npos,
                  bad == tooLarge || bad == lying)
            << helper.boxes[0].text;
        EXPECT_EQ(helper.boxes[0].caption, "Cannot open file");
        EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconError);
        EXPECT_NE(helper.boxes[0].text.find(bad), std::string::npos);
        EXPECT_EQ(Narrow(core->m_projectFileName), path);
        EXPECT_EQ(Recent(), recent);
        EXPECT_EQ(Narrow(core->m_fileMonitor.File()), path);
        EXPECT_TRUE(core->m_fileMonitor.IsActive());
        EXPECT_EQ(core->m_project.WorkingFolder, folder);
        EXPECT_TRUE(fs::is_directory(Narrow(folder)));
        EXPECT_TRUE(core->m_project.IsModified());
        ASSERT_EQ(Floor().Parts.size(), 1u);
        EXPECT_DOUBLE_EQ(Floor().Parts[0].PosX, 40);
    }
}

TEST_F(ProjectFilesTest, OpeningAnotherFileDropsTheOldWorkingFolder)
{
    ASSERT_TRUE(core->OpenProject(Wide(SavedProject("one.mvp")), true));
    const std::string first = Narrow(core->m_project.WorkingFolder);
    ASSERT_TRUE(fs::is_directory(first));
    ASSERT_TRUE(core->OpenProject(Wide(SavedProject("two.mvp")), true));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_directory(Narrow(core->m_project.WorkingFolder)));
}

TEST_F(ProjectFilesTest, FailedSaveReportsAndLeavesTheWatchStopped)
{
    ASSERT_TRUE(core->OpenProject(Wide(SavedProject("watched.mvp")), true));
    ASSERT_TRUE(core->m_fileMonitor.IsActive());
    core->m_project.Modified = true;
    core->m_projectFileName = Wide(root / "no-such-folder/p.mvp");
    EXPECT_FALSE(core->SaveProject());
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "Saving of project failed. Try selecting another file or folder.");
    EXPECT_EQ(helper.boxes[0].caption, "Error");
    EXPECT_EQ(helper.boxes[0].flags, 8);
    EXPECT_FALSE(core->m_fileMonitor.IsActive());
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_EQ(Narrow(core->m_projectFileName), root / "no-such-folder/p.mvp");
}

TEST_F(ProjectFilesTest, SavingWritesAPackageAndWatchesTheFileAgain)
{
    core->m_project.Modified = true;
    const std::string path = root / "saved.mvp";
    core->m_projectFileName = Wide(path);
    ASSERT_TRUE(core->SaveProject());
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_TRUE(core->m_fileMonitor.IsActive());
    EXPECT_EQ(Recent().front(), path);
    EXPECT_TRUE(helper.boxes.empty());
    // The package form: the project text is an entry after the package header.
    const std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("Compression=zlib"), std::string::npos);
    EXPECT_NE(bytes.find("[File]"), std::string::npos);
}

TEST_F(ProjectFilesTest, OpeningALargePackageShowsItsProgressToTheEnd)
{
    const std::string path = root / "large.mvp";
    ASSERT_TRUE(SaveManyWallsPackage(path, 20000));

    ASSERT_TRUE(core->OpenProject(Wide(path), false));
    EXPECT_EQ(Floor().RoomWalls.wallCount, 20000);
    EXPECT_TRUE(helper.Called("BeginProgress Opening large.mvp"));
    EXPECT_TRUE(helper.Called("EndProgress"));
    const std::vector<double>& shown = helper.progress;
    ASSERT_GE(shown.size(), 10u);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]) << i;
    EXPECT_GT(shown.front(), 0.0);
    EXPECT_EQ(shown.back(), 1.0);
    // The reading of the text reported as it went: values inside the unpacking and inside
    // the reading of the text.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](double v) { return v > 0.05 && v < 0.4; }));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](double v) { return v > 0.45 && v < 0.8; }));
}
