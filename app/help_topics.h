#pragma once
// Help requests and the About text: the help page of the current language in the program
// folder, the anchor a help context opens it at, and the text of the About box.

#include <cstdint>
#include <vector>

#include "foundation/string_w.h"

// The commands of a help request.
constexpr int kPlHelpContext = 1;  // data: the help context
constexpr int kPlHelpQuit = 2;
constexpr int kPlHelpContents = 3;

// The help page: the language's "HelpFile" when it names a file (no folder part), else
// "Mirval.html", in the program folder (with its closing "/").
CPlStringW HelpPagePath(const CPlStringW& programFolder, const CPlStringW& languageHelpFile);

// The anchor ("#installation" ...) of a help context other than 0; empty for a context
// without one.
CPlStringW HelpTopicAnchor(int context);

// The anchor of context 0 by the editing modes that are active, the later test winning:
// the wall editor, the side editor, the polygon editor; empty in none of them.
CPlStringW HelpModeAnchor(bool wallEditor, bool sideEditor, bool polygonEditor);

// Every anchor a help request can open the page at: those of the help contexts and of the
// editing modes, each once.
std::vector<CPlStringW> EveryHelpAnchor();

// The About box: "Mirvale, <version word> 7.4", the file version as "  (a.b.c.d)" or
// three blanks without one, a line break, the program's second line, the language's
// credits with a line break when there are any, and a closing line break. version: null
// when the program file carries none.
CPlStringW AboutBoxText(const CPlStringW& versionWord, const unsigned* version, const CPlStringW& credits);
