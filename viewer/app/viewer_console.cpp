#include "viewer/app/viewer_console.h"

#include "viewer/engine/base/logging.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

TVrmlConsole* g_warningConsole = nullptr;

}  // namespace

TVrmlConsole::TVrmlConsole()
{
    setWindowTitle(QStringLiteral("VRML Log"));
    // An open console does not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(713, 381);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

void TVrmlConsole::AddLine(const std::string& line)
{
    Memo1->appendPlainText(QString::fromStdString(line));
}

void TVrmlConsole::BeginLoad(const std::string& url)
{
    WarningLogged = false;
    AddLine("--- Loading " + url + " ---");
}

void TVrmlConsole::EndLoad()
{
    AddLine("--- Loading done ---");
    if (WarningLogged)
        show();
}

std::string TVrmlConsole::Text() const
{
    return Memo1->toPlainText().toStdString();
}

void SetWarningConsole(TVrmlConsole* console)
{
    g_warningConsole = console;
}

TVrmlConsole* WarningConsole()
{
    return g_warningConsole;
}

void LogWarningToConsole(int, const std::string& category, const std::string& message)
{
    if (category == "Triangulator" || !g_warningConsole)
        return;
    g_warningConsole->AddLine(WarningLine(category, message));
    g_warningConsole->WarningLogged = true;
}
