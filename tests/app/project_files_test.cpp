#include <gtest/gtest.h>

#include <QAction>
#include <QProgressDialog>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "app_test_support.h"
#include "app/app_helper_vcl.h"
#include "core/application_core.h"
#include "foundation/app_helper.h"
#include "foundation/program_folders.h"
#include "tests/project/many_walls_package.h"

namespace {

CPlStringW W(const std::string& text)
{
    return CPlStringW(QString::fromStdString(text).toStdU16String());
}

TEST(ProjectFiles, ExtensionsAreComparedInCapitalsAndOthersRefusedSilently)
{
    const std::string folder = apptest::NewFolder("extensions");
    apptest::CopyFile(apptest::SampleProject(), folder + "/X.MVP");
    apptest::CopyFile(apptest::SampleProject(), folder + "/x.txt");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    EXPECT_TRUE(run->window->OpenProjectFile(W(folder + "/X.MVP"), false));
    EXPECT_EQ(run->window->Core().m_projectFileName, W(folder + "/X.MVP"));
    EXPECT_FALSE(run->window->OpenProjectFile(W(folder + "/x.txt"), false));
    EXPECT_TRUE(run->boxes.empty());
    EXPECT_EQ(run->window->Core().m_projectFileName, W(folder + "/X.MVP"));
}

TEST(ProjectFiles, UnreadableFileIsReportedWithItsPath)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    EXPECT_FALSE(run->window->OpenProjectFile(u"/nowhere/gone.mvp", false));
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Cannot open file"));
    EXPECT_EQ(run->boxes[0].text,
              CPlStringW(u"The file doesn't exist or you don't have the permission to read it.\n\\nowhere\\gone.mvp"));
}

TEST(ProjectFiles, RecentMenuShowsNumberedNamesOrOneDisabledEntry)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    EXPECT_EQ(window.RecentItem(0)->text(), QStringLiteral("Recent File"));
    EXPECT_FALSE(window.RecentItem(0)->isEnabled());
    EXPECT_TRUE(window.RecentItem(0)->isVisible());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(window.RecentItem(i)->isVisible());

    CPlOptions& options = *CPlOptions::GetInstance();
    options.Recent[0] = u"/p/a.mvp";
    options.Recent[1] = u"/q/b.mvp";
    window.RefreshRecentFilesMenu();
    EXPECT_EQ(window.RecentItem(0)->text(), QStringLiteral("&1  a.mvp"));
    EXPECT_EQ(window.RecentItem(1)->text(), QStringLiteral("&2  b.mvp"));
    EXPECT_TRUE(window.RecentItem(1)->isEnabled());
    EXPECT_FALSE(window.RecentItem(2)->isVisible());
    EXPECT_FALSE(window.RecentItem(3)->isVisible());
}

TEST(ProjectFiles, FailedRecentEntryLeavesTheListAndTheLaterOnesMoveUp)
{
    const std::string folder = apptest::NewFolder("recent");
    apptest::CopyFile(apptest::SampleProject(), folder + "/c.mvp");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Recent[0] = u"/gone/a.mvp";
    options.Recent[1] = u"/gone/b.mvp";
    options.Recent[2] = W(folder + "/c.mvp");
    run->window->Recent1Click(2);
    EXPECT_EQ(options.Recent[0], CPlStringW(u"/gone/a.mvp"));
    EXPECT_EQ(options.Recent[1], W(folder + "/c.mvp"));
    EXPECT_TRUE(options.Recent[2].IsEmpty());
    EXPECT_TRUE(options.Recent[3].IsEmpty());
    EXPECT_EQ(run->window->RecentItem(1)->text(), QStringLiteral("&2  c.mvp"));
}

TEST(ProjectFiles, CancelledSaveQuestionKeepsTheRecentEntry)
{
    const std::string folder = apptest::NewFolder("recent_cancel");
    apptest::CopyFile(apptest::SampleProject(), folder + "/a.mvp");
    apptest::CopyFile(apptest::SampleProject(), folder + "/b.mvp");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/b.mvp"), false));
    window.Core().m_project.Modified = true;
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Recent[0] = W(folder + "/a.mvp");
    options.Recent[1] = W(folder + "/b.mvp");
    run->answer = kPlMsgResultCancel;
    run->boxes.clear();
    window.Recent1Click(1);
    ASSERT_EQ(run->boxes.size(), 1u) << "the save question";
    EXPECT_EQ(options.Recent[0], W(folder + "/a.mvp"));
    EXPECT_EQ(options.Recent[1], W(folder + "/b.mvp"));
    EXPECT_EQ(window.Core().m_projectFileName, W(folder + "/b.mvp"));
    EXPECT_TRUE(window.Core().m_project.IsModified());
}

TEST(ProjectFiles, OpenSaveAsReopenSaveKeepsTheBytes)
{
    const std::string folder = apptest::NewFolder("roundtrip");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
    run->chosen = W(folder + "/first.mvp");
    ASSERT_TRUE(window.SaveProjectAs());
    EXPECT_EQ(CPlOptions::GetInstance()->LastOpenFolder, W(folder + "/"));
    const std::string saved = apptest::ReadAll(folder + "/first.mvp");
    ASSERT_FALSE(saved.empty());

    ASSERT_TRUE(window.OpenProjectFile(W(folder + "/first.mvp"), false));
    ASSERT_TRUE(window.SaveProject());
    EXPECT_EQ(apptest::ReadAll(folder + "/first.mvp"), saved);
}

TEST(ProjectFiles, FailedSaveAsKeepsThePathAndTheFolder)
{
    const std::string folder = apptest::NewFolder("saveas");
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
    const CPlStringW path = window.Core().m_projectFileName;
    const CPlStringW lastFolder = CPlOptions::GetInstance()->LastOpenFolder;
    run->chosen = W(folder + "/no/such/folder/x.mvp");
    EXPECT_FALSE(window.SaveProjectAs());
    EXPECT_EQ(window.Core().m_projectFileName, path);
    EXPECT_EQ(CPlOptions::GetInstance()->LastOpenFolder, lastFolder);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("sample.mvp")));
}

TEST(ProjectFiles, AutosaveFileGoesOnlyWhenItsProjectIsReplaced)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    FindAutoSaveFile();
    const std::string autoSave = QString::fromStdU16String(GetAutoSaveFileName()).toStdString();
    ASSERT_FALSE(autoSave.empty());
    const auto writeAutoSave = [&] { apptest::CopyFile(apptest::SampleProject(), autoSave); };

    writeAutoSave();
    run->chosen.clear();  // the open dialog is cancelled
    window.ProjectOpen1Click();
    EXPECT_TRUE(std::filesystem::exists(autoSave)) << "cancelled Open";

    CPlOptions::GetInstance()->Recent[0] = u"/gone/a.mvp";
    window.Recent1Click(1);
    EXPECT_TRUE(std::filesystem::exists(autoSave)) << "failed recent open";

    run->chosen = apptest::SampleProject();
    window.ProjectOpen1Click();
    EXPECT_FALSE(std::filesystem::exists(autoSave)) << "a project was opened over it";
}

}  // namespace

// Long work shows a progress window over the main window once it has run a second by the
// window's clock, and only then; opening a large project is such work.
TEST(ProjectFiles, LongWorkShowsProgressAfterASecond)
{
    uint32_t now = 1000;
    auto run =
        apptest::StartWindowPrepared(apptest::UsualSettings(), {}, true, [&now](apptest::CStartedWindow& record) {
            record.clock = [&now] { return now; };
        });
    auto* helper = dynamic_cast<CPlAppHelperVCL*>(CurrentAppHelper());
    ASSERT_NE(helper, nullptr);
    helper->BeginProgress(u"Opening large.mvp");
    now += 900;
    helper->ShowProgress(0.3);
    EXPECT_EQ(helper->ProgressWindow(), nullptr) << "shown before a second had passed";
    now += 200;
    helper->ShowProgress(0.4);
    QProgressDialog* progress = helper->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->labelText(), QStringLiteral("Opening large.mvp"));
    EXPECT_EQ(progress->value(), 400);
    EXPECT_EQ(progress->parentWidget(), run->window.get());
    helper->ShowProgress(1.0);
    EXPECT_EQ(progress->value(), 1000);
    helper->EndProgress();
    EXPECT_EQ(helper->ProgressWindow(), nullptr);
    EXPECT_FALSE(progress->isVisible());

    // A project of 20,000 walls read while the clock runs fast: the bar went to its end.
    const std::string path = apptest::NewFolder("progress") + "/large.mvp";
    ASSERT_TRUE(mirvale_test::SaveManyWallsPackage(path, 20000));
    progress->setValue(0);
    run->window->Core().m_project.Modified = false;
    int shown = 0;
    run->clock = [&now, &shown, helper] {
        now += 100;
        shown += helper->ProgressWindow() != nullptr;
        return now;
    };
    EXPECT_TRUE(run->window->OpenProjectFile(W(path), false));
    EXPECT_EQ(run->window->Core().CurrentFloor().RoomWalls.wallCount, 20000);
    EXPECT_GT(shown, 3);
    EXPECT_EQ(progress->value(), 1000);
    EXPECT_EQ(helper->ProgressWindow(), nullptr);
}

// A save that fails (the file is read-only) tells so and offers the Save As dialog, so the
// work can go into another file; cancelled, nothing changes.
TEST(ProjectFiles, FailedSaveOffersSaveAs)
{
    const std::string folder = apptest::NewFolder("read_only");
    const std::string project = folder + "/locked.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    ASSERT_TRUE(window.OpenProjectFile(W(project), false));
    std::filesystem::permissions(project,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                     | std::filesystem::perms::others_read);
    const std::string before = apptest::ReadAll(project);
    window.Core().m_project.Modified = true;

    run->chosen.clear();  // the Save As dialog is cancelled
    EXPECT_FALSE(window.SaveProject());
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, CPlStringW(u"Saving of project failed. Try selecting another file or folder."));
    EXPECT_EQ(window.Core().m_projectFileName, W(project));
    EXPECT_TRUE(window.Core().m_project.IsModified());

    const std::string copy = folder + "/copy.mvp";
    run->chosen = W(copy);
    run->boxes.clear();
    EXPECT_TRUE(window.SaveProject());
    EXPECT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(window.Core().m_projectFileName, W(copy));
    EXPECT_FALSE(window.Core().m_project.IsModified());
    EXPECT_EQ(apptest::ReadAll(project), before);
    CPlProject saved;
    EXPECT_TRUE(saved.Load(W(copy)));
    EXPECT_EQ(saved.GetFloorCount(), 2);
    saved.DeleteTempFolder();
}
