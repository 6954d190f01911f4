#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QFile>
#include <filesystem>
#include <vector>

#include "app/status_bar.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/program_folders.h"

namespace {

constexpr uint32_t kTick = 20000;

std::string Narrow(const CPlStringW& text)
{
    return QString::fromStdU16String(text).toStdString();
}

CPlStringW W(const std::string& text)
{
    return CPlStringW(QString::fromStdString(text).toStdU16String());
}

// The local data folder the windows use, and no autosave file left in it before or after.
class Autosave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder the windows' platform services give.
        run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
        folder = Narrow(GetLocalDataFolder());
        run.reset();
        ASSERT_FALSE(folder.empty());
        RemoveAutoSaveFiles();
    }
    void TearDown() override
    {
        SetOtherInstanceProbe(nullptr);
        if (run && run->window->Core().ActiveEditor() != nullptr)
            run->window->Core().LeaveSpecialEditor(true);
        run.reset();
        RemoveAutoSaveFiles();
    }
    void RemoveAutoSaveFiles()
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("MVSave", 0) == 0)
                std::filesystem::remove(entry.path());
        }
    }
    // A shown window on the sample, modified, whose clock is `now`; the last file action
    // is at `start`.
    TForm1& StartModified(int interval, uint32_t start)
    {
        CPlOptions settings = apptest::UsualSettings();
        settings.AutoSaveInterval = interval;
        // The window that goes takes the platform services with it.
        run.reset();
        run = apptest::StartWindow(settings, {}, true);
        run->clock = [this] { return now; };
        now = start;
        TForm1& window = *run->window;
        EXPECT_TRUE(window.OpenProjectFile(apptest::SampleProject(), false));
        EXPECT_EQ(window.LastFileActionTick, start);
        window.Core().m_project.SetModified(true);
        autoSave = Narrow(GetAutoSaveFileName());
        EXPECT_FALSE(autoSave.empty());
        return window;
    }
    // The ticks (counted from 1) at which the file was written, over `ticks` timer ticks.
    std::vector<int> SavingTicks(TForm1& window, int ticks)
    {
        std::vector<int> saved;
        for (int k = 1; k <= ticks; ++k) {
            now += kTick;
            window.AutoSaveTimerTimer();
            if (std::filesystem::exists(autoSave)) {
                saved.push_back(k);
                std::filesystem::remove(autoSave);
            }
        }
        return saved;
    }
    // Writes a leftover autosave file of the name with the bytes of the file.
    std::string Leftover(const std::string& name, const CPlStringW& from)
    {
        const std::string path = folder + name;
        apptest::CopyFile(from, path);
        return path;
    }

    std::string folder;
    std::string autoSave;
    uint32_t now = 0;
    std::unique_ptr<apptest::CStartedWindow> run;
};

TEST_F(Autosave, TimerTicksEveryTwentySecondsFromTheStart)
{
    run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    EXPECT_TRUE(run->window->AutoSaveTimer().isActive());
    EXPECT_EQ(run->window->AutoSaveTimer().interval(), 20000);
}

TEST_F(Autosave, IntervalDecidesAtWhichTicksTheModifiedProjectIsWritten)
{
    struct Row {
        int interval;
        bool modified;
        uint32_t start;
        std::vector<int> saved;
    };
    std::vector<int> everyTick;
    for (int k = 1; k <= 32; ++k)
        everyTick.push_back(k);
    const Row rows[] = {
        // 300 000 ms are 15 ticks; an autosave starts the interval again.
        {5, true, 1000000, {15, 30}},
        // The tick count wraps round within the interval.
        {5, true, 0xFFFFFFFFu - 100000u, {15, 30}},
        {5, false, 1000000, {}},
        {-1, true, 1000000, {}},
        {0, true, 1000000, everyTick},
        {1, true, 1000000, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
    };
    for (const Row& row : rows) {
        TForm1& window = StartModified(row.interval, row.start);
        window.Core().m_project.SetModified(row.modified);
        EXPECT_EQ(SavingTicks(window, 32), row.saved) << row.interval << " " << row.modified << " " << row.start;
        EXPECT_EQ(window.Core().m_project.IsModified(), row.modified) << row.interval;
        EXPECT_EQ(window.Core().m_projectFileName, apptest::SampleProject()) << "the project keeps its own path";
    }
}

TEST_F(Autosave, WrittenFileHoldsTheProjectAndTheStatusBarSaysSoOnce)
{
    TForm1& window = StartModified(5, 5000);
    CPlAppCore& core = window.Core();
    const size_t floors = core.m_project.Floors.size();
    const size_t parts = core.CurrentFloor().Parts.size();
    const CPlStringW recent0 = CPlOptions::GetInstance()->Recent[0];
    // The panel's class has no meta object of its own: found by its C++ type.
    CPlStatusPanel* panel = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<CPlStatusPanel*>(child))
            panel = found;
    }
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testtime::Scaled(testtime::ReactionMs)));
    std::vector<CPlStringW> painted;
    const auto compose = panel->composeTexts;
    panel->composeTexts = [&](CPlStringW& left, CPlStringW& right) {
        const bool drawn = compose(left, right);
        painted.push_back(left);
        return drawn;
    };
    now += 300000;
    window.AutoSaveTimerTimer();
    ASSERT_TRUE(std::filesystem::exists(autoSave));
    EXPECT_EQ(window.LastFileActionTick, now);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), CPlStringW(u"Autosave: The project was saved."));
    CPlStringW left;
    CPlStringW right;
    ASSERT_TRUE(window.ComposeStatusTexts(left, right));
    EXPECT_NE(left, CPlStringW(u"Autosave: The project was saved.")) << "gone at the next repaint";
    EXPECT_EQ(CPlOptions::GetInstance()->Recent[0], recent0) << "the recent list is left alone";

    CPlProject copy;
    ASSERT_TRUE(copy.Load(W(autoSave)));
    EXPECT_EQ(copy.Floors.size(), floors);
    EXPECT_EQ(copy.Floors[copy.CurrentFloor]->Parts.size(), parts);
    panel->composeTexts = compose;
}

TEST_F(Autosave, NothingIsWrittenWhileASpecialModeRuns)
{
    TForm1& window = StartModified(0, 1000);
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_F8);
    ASSERT_NE(window.Core().ActiveEditor(), nullptr);
    window.Core().m_project.SetModified(true);
    EXPECT_TRUE(SavingTicks(window, 3).empty());
    window.Core().LeaveSpecialEditor(true);
    window.Core().m_project.SetModified(true);
    EXPECT_EQ(SavingTicks(window, 1), std::vector<int>{1});
}

TEST_F(Autosave, FileCommandsStartTheIntervalAgain)
{
    TForm1& window = StartModified(5, 0);
    now = 290000;
    run->chosen = W(apptest::NewFolder("autosave-saveas") + "/saved.mvp");
    ASSERT_TRUE(window.SaveProjectAs());
    EXPECT_EQ(window.LastFileActionTick, now);
    window.Core().m_project.SetModified(true);
    // 290 000 + 15 ticks is the first tick 300 000 ms after the save.
    EXPECT_EQ(SavingTicks(window, 15), std::vector<int>{15});
}

TEST_F(Autosave, LeftoverFileIsOfferedAtStart)
{
    const std::string other = apptest::NewFolder("autosave-recent") + "/recent.mvp";
    apptest::CopyFile(apptest::SampleProject(), other);
    struct Row {
        const char* name;
        int answer;
        bool readable;
        bool otherInstance;
        bool recovered;  // the leftover became the project
    };
    const Row rows[] = {
        {"Yes", kPlMsgResultYes, true, false, true},
        {"No", kPlMsgResultNo, true, false, false},
        {"unreadable", kPlMsgResultYes, false, false, false},
        {"second instance", kPlMsgResultYes, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveAutoSaveFiles();
        std::string leftover = folder + "MVSave3.mvp";
        if (row.readable) {
            Leftover("MVSave3.mvp", apptest::SampleProject());
        } else {
            // A name whose file is gone cannot be opened.
            std::filesystem::create_symlink(folder + "gone.mvp", leftover);
        }
        SetOtherInstanceProbe([&row] { return row.otherInstance; });
        CPlOptions settings = apptest::UsualSettings();
        settings.Recent[0] = W(other);
        run.reset();
        run = apptest::StartWindowPrepared(settings, {}, false,
                                           [&row](apptest::CStartedWindow& state) { state.answer = row.answer; });
        TForm1& window = *run->window;
        CPlAppCore& core = window.Core();
        const bool asked = !row.otherInstance;
        ASSERT_EQ(run->boxes.size(), (asked ? 1u : 0u) + (row.readable ? 0u : 1u));
        if (asked) {
            EXPECT_EQ(run->boxes[0].text,
                      CPlStringW(u"Automatically saved project was found. Do you want to load it?"));
            EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Mirvale"));
            EXPECT_EQ(run->boxes[0].flags, kPlMsgIconWarning | kPlMsgYesNo);
        }
        if (!row.readable) {
            EXPECT_EQ(run->boxes[1].caption, CPlStringW(u"Cannot open file."));
        }
        EXPECT_TRUE(std::filesystem::is_symlink(leftover) || std::filesystem::exists(leftover))
            << "the leftover stays until a file command";
        if (row.otherInstance) {
            EXPECT_EQ(Narrow(GetAutoSaveFileName()), folder + "MVSave0.mvp") << "a fresh name of its own";
        } else {
            EXPECT_EQ(Narrow(GetAutoSaveFileName()), leftover);
        }
        if (row.recovered) {
            EXPECT_TRUE(core.m_projectFileName.IsEmpty());
            EXPECT_TRUE(core.m_project.IsModified());
            EXPECT_FALSE(core.CurrentFloor().Parts.empty()) << "the sample's objects";
            // Save has no file to write to: it asks for a name.
            const std::string named = apptest::NewFolder("autosave-named") + "/named.mvp";
            run->chosen = W(named);
            ASSERT_TRUE(window.SaveProject());
            EXPECT_TRUE(std::filesystem::exists(named));
            EXPECT_FALSE(std::filesystem::exists(leftover)) << "saving the project deletes its autosave";
        } else {
            EXPECT_EQ(core.m_projectFileName, W(other)) << "the usual first file";
        }
        run.reset();
        SetOtherInstanceProbe(nullptr);
    }
}

// The end of the desktop session (SIGTERM) ends the editor as Exit does, asking nothing:
// the changed plan goes into the autosave file, which stays for the next start, and the
// settings are written; a plain Exit afterwards would have deleted the file.
TEST_F(Autosave, TheSessionsEndKeepsTheChangedPlanForTheNextStart)
{
    TForm1& window = StartModified(5, 1000);
    window.Core().CurrentFloor().Parts.clear();
    window.Core().m_project.SetModified(true);
    ASSERT_FALSE(std::filesystem::exists(autoSave));
    const std::vector<apptest::SBox>& boxes = run->boxes;
    const std::size_t before = boxes.size();
    // The close ends the process-wide core: it runs in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            window.EndSession();
            if (boxes.size() != before)
                _exit(2);  // something was asked
            CPlProject saved;
            if (!std::filesystem::exists(autoSave) || !saved.Load(W(autoSave)) || saved.GetCurrentFloor() == nullptr
                || !saved.GetCurrentFloor()->Parts.empty())
                _exit(3);
            CPlOptions stored;
            stored.Load();
            if (stored.MainWndWidth <= 0)
                _exit(4);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
