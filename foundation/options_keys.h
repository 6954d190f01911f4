#pragma once
// The table of the settings keys, in the order in which they are saved: each key with
// its kind and its member of CPlOptions. Defaults live with the members.

#include <vector>

#include "foundation/options.h"

enum class EPlOptionKind {
    Number,  // a 32-bit number
    Flag,  // a number 0 or 1
    Text,  // wide text
    Path,  // wide text held with "/", stored with "\"
    NarrowText,  // narrow text in the ANSI code page, stored as wide text
    WholeNumber,  // a double stored as its integer, truncated toward zero
    LibraryList,  // "LibAddCount", then "LibAddLib" + index for each entry
    RecentFile,  // one of the recent files (a path), by index
};

struct SPlOptionKey {
    const char* Key;
    EPlOptionKind Kind;
    int CPlOptions::*Number = nullptr;
    bool CPlOptions::*Flag = nullptr;
    CPlStringW CPlOptions::*Text = nullptr;
    CPlStringA CPlOptions::*NarrowText = nullptr;
    double CPlOptions::*Real = nullptr;
    int Index = 0;  // of the recent file
    bool SkipWhenMaximised = false;  // the normal placement of the main window
    bool ReadOnly = false;  // read, never saved
};

// Every key in save order; the keys that are read but never saved come last.
const std::vector<SPlOptionKey>& OptionKeyTable();
