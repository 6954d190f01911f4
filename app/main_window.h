#pragma once
// The plan editor's main window. Its constructor is the program's real start-up (the
// platform services, the command line, the core, the language files, the settings, the
// drawing benchmark and the first project); the show event paints the plan and arms the
// one-shot start timer, which finishes start-up once the window is on the screen. It
// also carries the project file commands and the recent-file menu.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/start_up.h"
#include "foundation/string_w.h"

class CPlAppCore;
class CPlAppHelperVCL;
class CPlPlanView;

// What start-up lets a test or a benchmark replace.
struct SPlStartHooks {
    // Ellipses per second of the drawing back end (the benchmark); the real measurement
    // when empty.
    std::function<int()> measureDrawingSpeed;
    // The file a file dialog chose ("/" separators), empty when cancelled; the real dialog
    // when empty. save: the Save As dialog; folder and name preset it.
    std::function<CPlStringW(bool save, const CPlStringW& folder, const CPlStringW& name)> chooseFile;
    // Answers message boxes in place of the user (text, caption, flags); the real box
    // when empty.
    std::function<int(const CPlStringW&, const CPlStringW&, int)> answerMessageBox;
};

class TForm1 : public QMainWindow {
public:
    // arguments: the command line after the program name.
    explicit TForm1(const QStringList& arguments, SPlStartHooks hooks = {});
    ~TForm1() override;

    // ---- Project files
    // Opens a project (.mvp, .kdt or .mvo, compared in capitals; an empty path asks for
    // one). atStart: the quiet form of start-up. True when the core took the file.
    bool OpenProjectFile(const CPlStringW& path, bool atStart);
    bool SaveProject();
    bool SaveProjectAs();
    bool CreateNewProject();
    void ProjectNew1Click();
    void ProjectOpen1Click();
    void Recent1Click(int tag);
    void RefreshRecentFilesMenu();

    // ---- Window refreshes the platform services forward
    void UpdateWindowTitle();
    void RepaintPlan();
    void RepaintStatusBar();
    void SetStatusText(const CPlStringW& text);
    void UpdatePlanView(bool bestFit, bool windowFit);
    void UpdateUndoCommands();

    CPlPlanView* PlanView() const { return m_planView; }
    CPlAppCore& Core() const { return *m_core; }
    const SPlCommandLine& CommandLine() const { return m_commandLine; }
    const SPlStartHooks& Hooks() const { return m_hooks; }
    QAction* RecentItem(int index) const { return m_recent[index]; }
    bool FirstRun() const { return FirstRunFlag; }
    // Set by the start timer once start-up is complete.
    bool StartUpFinished() const { return m_startUpFinished; }
    // The right dock's width chosen from the settings at start.
    int RightDockWidth() const { return m_rightDockWidth; }
    bool BenchmarkRan() const { return m_benchmarkRan; }

    CPlStringW FileArgument;
    bool FirstRunFlag = false;
    uint32_t LastFileActionTick = 0;
    bool ShowCaptions = true;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateMenus();
    void RunDrawingBenchmark();
    void OpenFirstFile();
    void FormShow();
    void StartTimerTimer();
    // The save question of New and Open: false when the command must stop.
    bool AskToSaveChanges();
    CPlStringW ChooseFile(bool save, const CPlStringW& folder, const CPlStringW& name);
    // The autosave file goes when its project is saved or replaced.
    void DeleteAutoSaveFile();

    SPlStartHooks m_hooks;
    SPlCommandLine m_commandLine;
    std::unique_ptr<CPlAppHelperVCL> m_helper;
    CPlAppCore* m_core = nullptr;
    CPlPlanView* m_planView = nullptr;
    QLabel* m_statusLabel = nullptr;
    CPlStringW m_statusText;
    QAction* m_recent[4] = {};
    QAction* m_saveAction = nullptr;
    QTimer m_startTimer;
    bool m_shown = false;
    bool m_startUpFinished = false;
    bool m_benchmarkRan = false;
    int m_rightDockWidth = 0;
};
