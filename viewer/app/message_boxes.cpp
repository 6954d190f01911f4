#include "viewer/app/message_boxes.h"

#include "viewer/engine/base/core_utils.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace {

QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Error: return QMessageBox::Critical;
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Info: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

void ShowBox(TMessageKind kind, const QString& text)
{
    auto* box = new QMessageBox(IconOf(kind), QString::fromUtf8(MessageCaption(kind)), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    if (kind == TMessageKind::Error)
        box->exec();
    else
        box->show();
}

void WriteToBox(TMessageKind kind, const std::string& text)
{
    QCoreApplication* application = QCoreApplication::instance();
    const QString shown = QString::fromStdString(text);
    if (application && QThread::currentThread() == application->thread()) {
        ShowBox(kind, shown);
        return;
    }
    if (application)
        QMetaObject::invokeMethod(
            application, [kind, shown] { ShowBox(kind, shown); }, Qt::QueuedConnection);
    // An error of another thread may end the program before the box is up.
    if (!application || kind == TMessageKind::Error)
        std::fprintf(stderr, "%s\n", text.c_str());
}

// Windows may overlap (a new one made before the old one goes): the boxes
// stay until the last of them goes, and the writer before the first returns.
int g_windowsShowingBoxes = 0;
TMessageWriter g_writerBeforeBoxes;

}  // namespace

TMessageBoxes::TMessageBoxes()
{
    if (g_windowsShowingBoxes++ == 0)
        g_writerBeforeBoxes = SetMessageWriter(WriteToBox);
}

TMessageBoxes::~TMessageBoxes()
{
    if (--g_windowsShowingBoxes == 0)
        SetMessageWriter(std::move(g_writerBeforeBoxes));
}
