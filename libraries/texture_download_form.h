#pragma once
// "Check for Updates" of the texture libraries: runs the texture library updater, lists
// its progress lines, shows a bar while files download and offers "Update" when the
// check found something. The updater's steps run on a worker thread while the dialog
// keeps painting; its lines come back queued. Closing while a step runs cancels the
// step at once (its transfer stops, nothing is installed) and the dialog closes as soon
// as the step has returned, so the updater lives until then.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "libraries/dialog_texts.h"
#include "libraries/texture_updater.h"

class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormTextureDownload : public QDialog {
public:
    explicit TFormTextureDownload(QWidget* parent = nullptr);
    ~TFormTextureDownload() override;

    static const std::vector<SPlDialogText>& TextTable();
    void Localize();

    // A new updater checks for the Country setting; it is kept only when something was
    // queued. True when updates exist. The main window's automatic check calls it and
    // shows the dialog only then.
    bool StartCheck();

    // ---- Handlers
    void FormShow();
    void FormClose();
    void TimerStartTimer();
    void BtnUpdateClick();
    // Every end of a showing passes here; while a step runs it cancels the step and the
    // dialog ends when the step has returned.
    void done(int result) override;

    // A step of the updater is running.
    bool IsRunning() const { return m_running; }
    // One progress line on the dialog's own thread: the line, and the bar when progress
    // is not negative.
    void ShowProgress(const CPlStringW& text, double progress);

    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* LsStatus = nullptr;
    QPushButton* BtnUpdate = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer* TimerStart = nullptr;

    std::unique_ptr<CPlTextureLibraryUpdater> updater;
    bool librariesUpdated = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the step on a worker thread and waits for it in a local event loop.
    bool RunStep(const std::function<bool()>& step);
    void CancelRunningStep();

    bool m_running = false;
    bool m_closeWhenStepEnds = false;
};

// The updater's progress callback; dialog is the TFormTextureDownload. From another
// thread the line is queued to the dialog's thread. Always true.
bool ReportUpdateProgress(const CPlStringW& text, double progress, void* dialog);
