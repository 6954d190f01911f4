// The main window's notice that the open project was rewritten on disk, files dropped on
// it and the horizontal mouse wheel.
#include <QFocusEvent>
#include <QTimer>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QWheelEvent>

#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"

void TForm1::SPlFileChangeReceiver::PostFileChange(unsigned)
{
    // On the monitor's thread: only queue the question for the window's thread.
    QMetaObject::invokeMethod(
        window,
        [target = QPointer<TForm1>(window)] {
            if (target)
                target->FileChangedOnDisk();
        },
        Qt::QueuedConnection);
}

void TForm1::WatchProjectFile()
{
    m_fileChangeReceiver.window = this;
    m_core->m_fileMonitor.SetTarget(&m_fileChangeReceiver, kPlFileChangedMessage);
}

void TForm1::StopWatchingProjectFile()
{
    // The core outlives the window: no report may reach it once it is gone.
    m_core->m_fileMonitor.Stop();
    m_core->m_fileMonitor.SetTarget(nullptr, 0);
}

void TForm1::FileChangedOnDisk()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW path = m_core->m_projectFileName;
    const CPlStringW text = texts.GetMessageText(186, u"The file has been modified on disk. Do you want to reload it?")
        + CPlStringW(u"\n\n") + path.ExtractFileName();
    const int answer =
        m_helper->ShowMessageBox(text, texts.GetMessageText(33, u"Warning"), kPlMsgIconQuestion | kPlMsgYesNo, nullptr);
    if (answer != kPlMsgResultYes) {
        m_core->m_fileMonitor.Start(path);
        return;
    }
    // No save question for the copy being replaced; a reload that fails keeps its changes.
    const bool wasModified = m_core->m_project.IsModified();
    m_core->m_project.Modified = false;
    if (!OpenProjectFile(path, false))
        m_core->m_project.Modified = wasModified;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    // Only the first file counts; the recovery data goes only when it opened.
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    // A dropped file of another kind may have been meant for another window: ignored.
    const CPlStringW path(urls.front().toLocalFile().toStdU16String());
    if (!IsProjectExtension(path))
        return;
    if (OpenProjectFile(path, false))
        DeleteAutoSaveFile();
}

bool TForm1::HorizontalWheel(int distance, int keyState)
{
    if (distance == 0)
        return false;
    if (m_libPanel != nullptr
        && ((m_libPanel->LibView != nullptr && m_libPanel->LibView->hasFocus())
            || (m_libPanel->CbLibName != nullptr && m_libPanel->CbLibName->hasFocus())))
        return false;
    // A third of the distance, toward zero; taken also when nothing scrolls.
    const int step = distance / 3;
    if (keyState == 0 && m_planView->IsScrollBarVisible(true))
        m_planView->SetScroll(m_planView->ScrollX() + step, m_planView->ScrollY());
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Keys the plan took before another window was active stay the plan's when this one is
    // active again: the toolkit would give the focus to the first control (the library
    // search box) of a window whose keys went to no control.
    if (watched == this && event->type() == QEvent::WindowDeactivate)
        m_keysToPlanOnActivation = focusWidget() == nullptr;
    if (event->type() == QEvent::FocusIn && m_keysToPlanOnActivation
        && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && widget->window() == this) {
            m_keysToPlanOnActivation = false;
            QTimer::singleShot(0, this, [this] { ClearActiveControl(); });
        }
    }
    if (watched == this && event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { m_keysToPlanOnActivation = false; });
    // The horizontal wheel anywhere in this window; the vertical one stays the widgets'.
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (widget != nullptr && widget->window() == this && wheel->angleDelta().x() != 0
            && wheel->angleDelta().y() == 0) {
            // Qt's positive horizontal angle turns the view to the left.
            const int keyState = (wheel->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0
                    || wheel->buttons() != Qt::NoButton
                ? 1
                : 0;
            return HorizontalWheel(-wheel->angleDelta().x(), keyState);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
