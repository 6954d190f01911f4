// The viewer's log console "VRML Log": the engine's warnings of each load between the
// lines that start and end it. The engine's warning callback writes to the console
// made current with SetWarningConsole.
#pragma once

#include <QWidget>

#include <string>

class QPlainTextEdit;

class TVrmlConsole : public QWidget {
public:
    TVrmlConsole();

    QPlainTextEdit* Memo1 = nullptr;
    // A warning was logged since the last load began.
    bool WarningLogged = false;

    void AddLine(const std::string& line);
    // Clears WarningLogged and adds "--- Loading <url> ---".
    void BeginLoad(const std::string& url);
    // Adds "--- Loading done ---" and shows the console when the load logged a warning.
    void EndLoad();
    // The console's text, one entry per line.
    std::string Text() const;
};

// The console LogWarningToConsole writes to (none: warnings are dropped).
void SetWarningConsole(TVrmlConsole* console);
TVrmlConsole* WarningConsole();
// The engine's warning callback: "Triangulator" warnings are dropped, every other becomes
// the line "category: message" and sets WarningLogged.
void LogWarningToConsole(int kind, const std::string& category, const std::string& message);
