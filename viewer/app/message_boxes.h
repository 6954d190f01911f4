// The engine's messages to the user (ErrorWrite, WarningWrite, InfoWrite) in
// the windowed viewer: a box without owner window, captioned "Error",
// "Warning" or "Information" with the icon of its kind, that keeps the
// program's windows from input until it is answered. A warning or an
// information box leaves the caller going, so the view keeps drawing
// behind it; an error box waits for its answer, since the program may end
// right after it (an exception that nothing caught). Runs without a window
// keep the console.
#pragma once

class TMessageBoxes {
public:
    // The engine's message writer while an object lives.
    TMessageBoxes();
    ~TMessageBoxes();
    TMessageBoxes(const TMessageBoxes&) = delete;
    TMessageBoxes& operator=(const TMessageBoxes&) = delete;
};
