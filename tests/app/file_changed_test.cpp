// The main window's question when another program rewrites the open project file, and
// files dropped on the window.
#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <thread>

#include "app_test_support.h"
#include "core/application_core.h"
#include "foundation/app_helper.h"
#include "foundation/program_folders.h"

namespace {

class FileChangedOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = apptest::NewFolder("changed") + "/plan.mvp";
        apptest::CopyFile(apptest::SampleProject(), path);
        run = apptest::StartWindow(apptest::UsualSettings(), {QString::fromStdString(path)}, true);
        core = &run->window->Core();
        ASSERT_EQ(QString::fromStdU16String(core->m_projectFileName).toStdString(), path);
    }
    // An autosave file as a crash would leave it; its path.
    static std::string PlantAutoSave()
    {
        if (GetAutoSaveFileName().IsEmpty())
            FindAutoSaveFile();
        const std::string autoSave = QString::fromStdU16String(GetAutoSaveFileName()).toStdString();
        if (!autoSave.empty()) {
            std::filesystem::create_directories(std::filesystem::path(autoSave).parent_path());
            apptest::CopyFile(apptest::SampleProject(), autoSave);
        }
        return autoSave;
    }
    // Another program writes the file anew; gone: it removes it again before the window
    // gets to the question, so that the reload fails.
    void Rewrite(bool gone = false)
    {
        std::filesystem::remove(path);
        apptest::CopyFile(apptest::SampleProject(), path);
        if (gone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            std::filesystem::remove(path);
        }
    }
    bool Asked(std::size_t count)
    {
        return QTest::qWaitFor([&] { return run->boxes.size() >= count; }, testtime::Scaled(testtime::ReactionMs));
    }
    bool IsQuestion(const apptest::SBox& box)
    {
        return box.text == CPlStringW(u"The file has been modified on disk. Do you want to reload it?\n\nplan.mvp")
            && box.caption == CPlStringW(u"Warning") && (box.flags & kPlMsgIconQuestion) != 0
            && (box.flags & kPlMsgYesNo) != 0;
    }

    std::string path;
    std::unique_ptr<apptest::CStartedWindow> run;
    CPlAppCore* core = nullptr;
};

TEST_F(FileChangedOnDisk, NoWatchesOnAndYesReloads)
{
    run->answer = kPlMsgResultNo;
    Rewrite();
    ASSERT_TRUE(Asked(1));
    EXPECT_TRUE(IsQuestion(run->boxes[0]));
    // Answered No, the next change is asked about again.
    Rewrite();
    ASSERT_TRUE(Asked(2));
    EXPECT_TRUE(IsQuestion(run->boxes[1]));

    run->answer = kPlMsgResultYes;
    core->m_project.Modified = true;
    Rewrite();
    ASSERT_TRUE(Asked(3));
    EXPECT_TRUE(IsQuestion(run->boxes[2]));
    QTest::qWait(50);
    EXPECT_EQ(run->boxes.size(), 3u) << "no save question before the reload";
    EXPECT_FALSE(core->m_project.IsModified());
    EXPECT_TRUE(core->m_fileMonitor.IsActive());
}

TEST_F(FileChangedOnDisk, AFailedReloadKeepsTheChanges)
{
    run->answer = kPlMsgResultYes;
    core->m_project.Modified = true;
    Rewrite(true);
    ASSERT_TRUE(Asked(1));
    EXPECT_TRUE(IsQuestion(run->boxes[0]));
    QTest::qWait(50);
    EXPECT_GE(run->boxes.size(), 2u) << "the failed open is reported";
    EXPECT_TRUE(core->m_project.IsModified());
}

TEST_F(FileChangedOnDisk, ADropThatOpensNothingKeepsTheAutosave)
{
    const std::string folder = apptest::NewFolder("refused");
    apptest::CopyFile(apptest::SampleProject(), folder + "/notes.txt");
    const std::string autoSave = PlantAutoSave();
    ASSERT_FALSE(autoSave.empty());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder + "/notes.txt"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(run->window.get(), &drop);
    EXPECT_EQ(QString::fromStdU16String(core->m_projectFileName).toStdString(), path);
    EXPECT_TRUE(std::filesystem::exists(autoSave)) << "recovery data outlives a drop that did nothing";
    std::filesystem::remove(autoSave);
}

TEST_F(FileChangedOnDisk, OfDroppedFilesTheFirstOpensAndTheAutosaveGoes)
{
    const std::string folder = apptest::NewFolder("dropped");
    QList<QUrl> urls;
    for (const char* name : {"first.mvp", "second.mvp", "third.mvp"}) {
        apptest::CopyFile(apptest::SampleProject(), folder + "/" + name);
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(folder + "/" + name)));
    }
    const std::string autoSave = PlantAutoSave();
    ASSERT_FALSE(autoSave.empty());

    QMimeData data;
    data.setUrls(urls);
    ASSERT_TRUE(run->window->acceptDrops());
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(run->window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(run->window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(QString::fromStdU16String(core->m_projectFileName).toStdString(), folder + "/first.mvp");
    EXPECT_FALSE(std::filesystem::exists(autoSave));
}

}  // namespace
