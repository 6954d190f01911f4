#include "libraries/texture_download_form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <thread>

#include "drawing/qt_text.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "libraries/texture_library.h"
#include "foundation/help_contexts.h"

namespace {

enum TextIndex { kCaption, kCaptionCheck, kClose, kUpdate };

// Runs the call on the dialog's thread and waits for it; at once when already there.
void RunOnDialogThread(QObject* dialog, const std::function<void()>& call)
{
    if (QThread::currentThread() == dialog->thread())
        call();
    else
        QMetaObject::invokeMethod(dialog, call, Qt::BlockingQueuedConnection);
}

}  // namespace

const std::vector<SPlDialogText>& TFormTextureDownload::TextTable()
{
    static const std::vector<SPlDialogText> table = {
        {"ObjectAdvancedPropertiesDlg", 2, u"Texture"},
        {"Messages", 169, u"Check for Updates"},
        {"Messages", 3, u"Close"},
        {"Messages", 170, u"Update"},
    };
    return table;
}

TFormTextureDownload::TFormTextureDownload(QWidget* parent) : QDialog(parent)
{
    // Shown by the program's own update check too: its topic is installing a newer version.
    setProperty("HelpContext", kPlTopicUpgrade);
    const auto& t = TextTable();
    setWindowTitle(QtText(t[kCaptionCheck].text));
    setFixedSize(489, 297);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(8, 16, 393, 9);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    LsStatus = new QListWidget(this);
    LsStatus->setGeometry(8, 40, 473, 249);
    LsStatus->setEnabled(false);
    BtnUpdate = new QPushButton(QtText(t[kUpdate].text), this);
    QFont bold = BtnUpdate->font();
    bold.setBold(true);
    BtnUpdate->setFont(bold);
    BtnUpdate->setGeometry(QRect(QPoint(160, 8), QSize(113, 25).expandedTo(BtnUpdate->sizeHint())));
    BtnCancel = new QPushButton(QtText(t[kClose].text), this);
    BtnCancel->setGeometry(QRect(QPoint(406, 8), QSize(75, 25).expandedTo(BtnCancel->sizeHint())));
    TimerStart = new QTimer(this);
    TimerStart->setSingleShot(true);
    TimerStart->setInterval(100);
    connect(TimerStart, &QTimer::timeout, this, [this] { TimerStartTimer(); });
    connect(BtnUpdate, &QPushButton::clicked, this, [this] { BtnUpdateClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    LogPrintf("TFormTextureDownload\n");
}

TFormTextureDownload::~TFormTextureDownload() = default;

void TFormTextureDownload::Localize()
{
    const auto& t = TextTable();
    setWindowTitle(QtText(DialogText(t[kCaption]) + u" - " + DialogText(t[kCaptionCheck])));
    if (HasDialogText(t[kClose]))
        BtnCancel->setText(QtText(DialogText(t[kClose])));
    if (HasDialogText(t[kUpdate]))
        BtnUpdate->setText(QtText(DialogText(t[kUpdate])));
}

void TFormTextureDownload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormTextureDownload::FormShow()
{
    librariesUpdated = false;
    ProgressBar1->hide();
    // A check made before the showing found updates: its lines and buttons stay.
    if (updater)
        return;
    LsStatus->clear();
    BtnUpdate->hide();
    TimerStart->start();
}

void TFormTextureDownload::FormClose()
{
    updater.reset();
    LsStatus->clear();
}

void TFormTextureDownload::done(int result)
{
    if (m_running) {
        CancelRunningStep();
        return;
    }
    QDialog::done(result);
}

void TFormTextureDownload::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        CancelRunningStep();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormTextureDownload::CancelRunningStep()
{
    m_closeWhenStepEnds = true;
    if (updater)
        updater->Cancel();
}

bool TFormTextureDownload::RunStep(const std::function<bool()>& step)
{
    m_running = true;
    std::atomic<bool> result{false};
    QEventLoop loop;
    std::thread worker([&] {
        result = step();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    m_running = false;
    // A close asked for while the step ran comes once its handler has finished.
    if (m_closeWhenStepEnds) {
        m_closeWhenStepEnds = false;
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    }
    return result;
}

bool TFormTextureDownload::StartCheck()
{
    updater = std::make_unique<CPlTextureLibraryUpdater>();
    updater->SetProgressCallback(ReportUpdateProgress, this);
    updater->rebuildLibrary = [this] { RunOnDialogThread(this, [] { GetTextureLibrary()->Build(); }); };
    CPlTextureLibraryUpdater* running = updater.get();
    const CPlStringW country = CPlOptions::GetInstance()->Country;
    const bool found = RunStep([running, country] { return running->CheckForUpdates(country); });
    if (!found)
        updater.reset();
    return found;
}

void TFormTextureDownload::TimerStartTimer()
{
    TimerStart->stop();
    setCursor(Qt::WaitCursor);
    const bool found = StartCheck();
    if (found) {
        BtnUpdate->show();
        BtnUpdate->setFocus();
    } else {
        BtnCancel->setFocus();
    }
    unsetCursor();
}

void TFormTextureDownload::BtnUpdateClick()
{
    if (!updater) {
        done(QDialog::Accepted);
        return;
    }
    setCursor(Qt::WaitCursor);
    BtnUpdate->hide();
    repaint();
    CPlTextureLibraryUpdater* running = updater.get();
    const bool installed = RunStep([running] { return running->DownloadAndInstall(); });
    if (installed) {
        updater.reset();
        librariesUpdated = true;
        BtnCancel->setFocus();
    } else {
        BtnUpdate->show();
        BtnUpdate->setFocus();
    }
    ProgressBar1->hide();
    unsetCursor();
}

void TFormTextureDownload::ShowProgress(const CPlStringW& text, double progress)
{
    LsStatus->addItem(QtText(text));
    LsStatus->scrollToItem(LsStatus->item(LsStatus->count() - 1));
    if (progress >= 0) {
        ProgressBar1->setValue(static_cast<int>(std::trunc(progress * 10)));
        ProgressBar1->show();
    }
}

bool ReportUpdateProgress(const CPlStringW& text, double progress, void* dialog)
{
    auto* form = static_cast<TFormTextureDownload*>(dialog);
    if (QThread::currentThread() == form->thread())
        form->ShowProgress(text, progress);
    else
        QMetaObject::invokeMethod(
            form, [form, text, progress] { form->ShowProgress(text, progress); }, Qt::QueuedConnection);
    return true;
}
