#pragma once
// The editor's application object: hints stay 8 seconds, and an exception that an event handler lets out is written
// to the log as "Exception - <message>" and shown, and the program goes on with the next
// event instead of ending with the unsaved project.

#include <QApplication>
#include <QString>
#include <functional>

// Runs the delivery of one event; an exception it raises is logged and shown (by `show`,
// given its message) and the answer is false, as for an event nobody took.
bool DeliverReportingExceptions(const std::function<bool()>& deliver, const std::function<void(const QString&)>& show);

// How long a hint stays, unless its control asks for another time.
constexpr int kPlHintHidePauseMs = 8000;
// Gives the control of a hint about to show the program's hint pause.
void PrepareHint(QObject* receiver, const QEvent* event);

class CPlEditorApplication : public QApplication {
public:
    CPlEditorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
