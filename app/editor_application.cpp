#include "app/editor_application.h"

#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <exception>

#include "foundation/log_file.h"

bool DeliverReportingExceptions(const std::function<bool()>& deliver, const std::function<void(const QString&)>& show)
{
    QString message;
    try {
        return deliver();
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("unknown exception");
    }
    LogPrintf("Exception - %s\n", message.toUtf8().constData());
    show(message);
    return false;
}

void PrepareHint(QObject* receiver, const QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return;
    if (auto* control = qobject_cast<QWidget*>(receiver); control != nullptr && control->toolTipDuration() < 0)
        control->setToolTipDuration(kPlHintHidePauseMs);
}

CPlEditorApplication::CPlEditorApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool CPlEditorApplication::notify(QObject* receiver, QEvent* event)
{
    PrepareHint(receiver, event);
    return DeliverReportingExceptions([&] { return QApplication::notify(receiver, event); },
                                      [](const QString& message) {
                                          QMessageBox::critical(QApplication::activeWindow(),
                                                                QApplication::applicationName(), message);
                                      });
}
